#pragma once
// The only road between picture files and bitmaps: decoding, the image file
// list of a data folder, and JPEG encoding with the camera's Make and Model.
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

// Decoded pictures may take at most this many bytes (about 50 megapixels at 4 bytes
// a pixel); larger ones are refused from their header, before any decoding. A JPEG
// stored on its side counts twice: turning it upright holds two copies.
inline constexpr std::int64_t kMaxDecodeBytes = std::int64_t(200) << 20;
// A JPEG may claim at most this many pixels even when it is decoded at a reduced scale.
inline constexpr std::int64_t kMaxJpegSourcePixels = 400'000'000;

// Decodes a JPEG, PNG or BMP file (chosen from the file's first bytes) into a
// 32-bit ARGB picture. Missing, corrupt, unsupported or oversized files give a
// null (0 x 0) picture. A JPEG comes upright: turned and mirrored as its EXIF
// orientation says. A JPEG larger than `fitWidth` x `fitHeight` (when given) upright
// is decoded at 1/2, 1/4 or 1/8 scale as long as the result still covers its
// FitInside size. A JPEG's Make and Model tags come with it as property items.
QImage LoadImageFile(const QString& path, int fitWidth = 0, int fitHeight = 0);

// The size a picture file declares in its header (JPEG, PNG or BMP), without
// decoding it, a JPEG's turned upright as LoadImageFile turns it; invalid when
// the file cannot be read as one of those.
QSize ImageFileSize(const QString& path);

// `size` scaled down, proportions kept (truncating), to fit inside the box; a size
// that already fits is returned unchanged.
QSize FitInside(QSize size, int boxWidth, int boxHeight);

// EXIF property items carried by a bitmap (ids 271 Make and 272 Model; type 2 is
// ASCII text whose value ends with its terminating zero). They travel with the
// picture's copies; a null picture carries none.
struct PropertyItem {
    std::uint32_t id = 0;
    std::uint16_t type = 0;
    QByteArray value;
    bool operator==(const PropertyItem&) const = default;
};
inline constexpr std::uint32_t kPropertyMake = 271;
inline constexpr std::uint32_t kPropertyModel = 272;
inline constexpr std::uint16_t kPropertyTypeAscii = 2;

std::optional<PropertyItem> GetPropertyItem(const QImage& bitmap, std::uint32_t id);
void SetPropertyItem(QImage& bitmap, const PropertyItem& item);

// Why a file could not be written, in the terms a user is told.
enum class SaveError {
    None,
    NoPermission,   // the folder or the file may not be written
    DiskFull,       // no room left, or the file grew beyond the allowed size
    FolderMissing,  // the folder is gone, or part of the path is a file
    NameIsFolder,   // a folder has the file's name
    Other,
};

// Writes the bitmap as a JPEG of quality 96 whatever the path's extension, with
// the Make and Model items when they are set on it. The file is replaced only
// when the new one is complete. Returns 1 on success, 0 otherwise, and then
// sets `error`, when given, to the reason.
int SaveJpeg(const QImage& bitmap, const QString& path, SaveError* error = nullptr);

// Writes `data` into a new file beside `path` and renames it over `path` (or what a
// link there names), so the file is always either the old one or the whole new one.
SaveError ReplaceFileWith(const QString& path, const QByteArray& data);

// Removes what saves killed before they finished left in the folder: our own
// temporary files, older than a minute, for `targetName` or, when it is empty,
// for any target.
void RemoveSaveLeftovers(const QString& folder, const QString& targetName = QString());

// A detached 32-bit ARGB copy of a listed file, with the path it came from.
class NamedPicture : public QImage {
public:
    NamedPicture(QImage image, QString name) : QImage(std::move(image)), m_name(std::move(name)) {}
    QString m_name;
};

// The list of picture files of a data folder, in a preferred order. Pattern paths
// are a folder, "/", and a wildcard pattern such as "*.png" (matched ignoring
// case); a path without "/" is a folder listed whole. Folders are listed in
// name order and searched recursively when their names match the pattern.
class PictureFolder {
public:
    bool LoadFolder(const QString& patternPath);
    bool LoadFolderOrdered(const QString& patternPath, const QStringList& names);
    int GetCount() const { return m_count; }
    QString GetPath(int i) const;
    std::unique_ptr<NamedPicture> GetImage(int i) const;
    int FindPath(const QString& path) const;

private:
    QStringList m_paths;
    int m_count = 0;
};
