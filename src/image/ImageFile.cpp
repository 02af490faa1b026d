#include "image/ImageFile.h"

#include "image/ExifTags.h"
#include "image/PngReader.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTransform>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kJpegQuality = 96;
// What the JPEG decoder shows for the rows of a cut-short file.
constexpr QRgb kMissingRowsGrey = qRgb(128, 128, 128);
// Qt's own limit only backs up the header checks below; it is set a little above
// our budget for the odd libjpeg output that is one pixel larger than asked.
constexpr int kQtAllocationLimitMb = int(kMaxDecodeBytes >> 20) + 56;

// The decoder is chosen from the first bytes only: a file named ".jpg" that holds
// anything else (SVG, XPM, GIF ...) never reaches another decoder.
QByteArray SniffFormat(QIODevice& file)
{
    const QByteArray head = file.peek(8);
    if (head.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    if (head == QByteArray("\x89PNG\r\n\x1A\n", 8))
        return QByteArrayLiteral("png");
    if (head.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    return {};
}

// Opens the file and readies the reader for the format its first bytes show.
// Returns that format, or nothing for a file that cannot be read or holds another one.
QByteArray PrepareReader(QFile& file, QImageReader& reader)
{
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(kQtAllocationLimitMb);
        return true;
    }();
    Q_UNUSED(limitSet);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray format = SniffFormat(file);
    if (format.isEmpty())
        return {};
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setDevice(&file);
    reader.setFormat(format);
    return format;
}

// The largest reduction libjpeg's scaled DCT offers (1/2, 1/4, 1/8) whose result
// still covers the picture's size fitted into the box.
int JpegReduction(QSize size, int fitWidth, int fitHeight)
{
    if (fitWidth <= 0 || fitHeight <= 0)
        return 1;
    const QSize fitted = FitInside(size, fitWidth, fitHeight);
    int reduction = 8;
    while (reduction > 1 && (size.width() / reduction < fitted.width() || size.height() / reduction < fitted.height()))
        reduction /= 2;
    return reduction;
}

// The picture as the camera meant it to be shown, from the way it is stored
// (EXIF orientation: 2 to 4 mirror or half-turn, 5 to 8 lie on a side). The
// mirroring is done in place; a quarter turn takes one new picture.
QImage TurnUpright(QImage image, int orientation)
{
    switch (orientation) {
    case 2:
        return std::move(image).mirrored(true, false);
    case 3:
        return std::move(image).mirrored(true, true);
    case 4:
        return std::move(image).mirrored(false, true);
    case 5:
        return std::move(image).mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return std::move(image).mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

// Whether `copies` pictures of this size, each at least 4 bytes a pixel, keep to the budget.
bool WithinBudget(QSize size, QImage::Format format, int copies)
{
    const int bytesPerPixel = std::max(4, QImage::toPixelFormat(format).bitsPerPixel() / 8);
    // Sizes up to 2^31 on each side: the pixel count fits, the byte count might not.
    return std::int64_t(size.width()) * size.height() <= kMaxDecodeBytes / (bytesPerPixel * copies);
}

QString PropertyKey(std::uint32_t id)
{
    return QStringLiteral("ZpPropertyItem%1").arg(id);
}

SaveError SaveErrorFromErrno(int code)
{
    switch (code) {
    case EACCES:
    case EPERM:
    case EROFS:
        return SaveError::NoPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return SaveError::DiskFull;
    case ENOENT:
    case ENOTDIR:
        return SaveError::FolderMissing;
    case EISDIR:
        return SaveError::NameIsFolder;
    default:
        return SaveError::Other;
    }
}

// The temporary file a save writes beside its target: hidden, named after the
// target, with a random tag (".party.jpg.zpsave-3k9x2m"). A save killed between
// writing it and the rename leaves it behind.
const QString kSaveTempTag = QStringLiteral(".zpsave-");

QString SaveTempName(const QString& targetName)
{
    return u'.' + targetName + kSaveTempTag + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Writes the data into a new file beside the target and renames it over the
// target, so the target is always either the old file or the whole new one.
// Returns 0, or the errno of the step that failed: the caller tells the user why.
int ReplaceFile(const QString& path, const QByteArray& data)
{
    // A link is followed: the file it names is the one replaced.
    QString finalPath = path;
    QFileInfo link(path);
    for (int depth = 0; link.isSymLink() && depth < 32; ++depth) {
        finalPath = link.symLinkTarget();
        link.setFile(finalPath);
    }
    const QByteArray target = QFile::encodeName(finalPath);

    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return EISDIR;
    // A file that may not be written is not replaced behind its back either.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return errno;

    const QFileInfo targetInfo(finalPath);
    RemoveSaveLeftovers(targetInfo.path(), targetInfo.fileName());
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = QFile::encodeName(targetInfo.path() + u'/' + SaveTempName(targetInfo.fileName()));
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 16))
            return errno;
    }
    // The new file keeps the old one's permissions where the file system has any.
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    int error = 0;
    for (qsizetype done = 0; error == 0 && done < data.size();) {
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (written >= 0)
            done += written;
        else if (errno != EINTR)
            error = errno;
    }
    // A file system that cannot sync (EINVAL) has still taken the data.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temp.constData());
    return error;
}

SaveError WriteJpeg(const QImage& bitmap, const QString& path)
{
    if (bitmap.isNull())
        return SaveError::Other;
    QImage source = bitmap;
    switch (source.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_Grayscale8:
        break;
    default:
        source = source.convertToFormat(QImage::Format_ARGB32);
        break;
    }
    // The encoder writes a picture's texts as comments; a bare view of the pixels
    // keeps the property items out of them.
    const QImage pixels(source.constBits(), source.width(), source.height(), source.bytesPerLine(), source.format());

    QByteArray encoded;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(kJpegQuality);
        if (!writer.write(pixels))
            return SaveError::Other;
    }

    QList<PropertyItem> items;
    for (std::uint32_t id : {kPropertyMake, kPropertyModel}) {
        if (const std::optional<PropertyItem> item = GetPropertyItem(bitmap, id))
            items.append(*item);
    }
    return ReplaceFileWith(path, InsertAfterSoi(encoded, ExifSegment(items)));
}

} // namespace

void RemoveSaveLeftovers(const QString& folder, const QString& targetName)
{
    static const QRegularExpression ours(QStringLiteral("^\\.(.+)\\.zpsave-[0-9a-z]{1,13}$"));
    const QDateTime settled = QDateTime::currentDateTime().addSecs(-60);
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral(".*.zpsave-*")},
                                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = ours.match(entry.fileName());
        // A save still running has a new file; a link is never ours.
        if (!match.hasMatch() || entry.isSymLink() || entry.lastModified() > settled)
            continue;
        if (targetName.isEmpty() || match.captured(1) == targetName)
            QFile::remove(entry.filePath());
    }
}

QSize FitInside(QSize size, int boxWidth, int boxHeight)
{
    const std::int64_t w = size.width();
    const std::int64_t h = size.height();
    if (w <= boxWidth && h <= boxHeight)
        return size;
    if (w * boxHeight > h * boxWidth)
        return QSize(boxWidth, int(std::max<std::int64_t>(1, h * boxWidth / w)));
    return QSize(int(std::max<std::int64_t>(1, w * boxHeight / h)), boxHeight);
}

QSize ImageFileSize(const QString& path)
{
    QFile file(path);
    QImageReader reader;
    const QByteArray format = PrepareReader(file, reader);
    if (format.isEmpty())
        return {};
    if (format == "png")
        return ScanPng(file);
    const QSize size = reader.size();
    return format == "jpeg" && SwapsSides(ReadCameraExif(path).orientation) ? size.transposed() : size;
}

QImage LoadImageFile(const QString& path, int fitWidth, int fitHeight)
{
    QFile file(path);
    QImageReader reader;
    const QByteArray format = PrepareReader(file, reader);
    if (format.isEmpty())
        return {};
    // The toolkit's PNG reader would read the chunks before the image data
    // without any limit, even just for the size: PNG files go to our own.
    const bool png = format == "png";
    const QSize size = png ? ScanPng(file) : reader.size();
    if (size.isEmpty())
        return {};

    const bool jpeg = format == "jpeg";
    const CameraExif exif = jpeg ? ReadCameraExif(path) : CameraExif();
    QSize decoded = size;
    if (jpeg) {
        if (std::int64_t(size.width()) * size.height() > kMaxJpegSourcePixels)
            return {};
        // The box holds the upright picture: one stored on its side fits it turned.
        const int reduction = SwapsSides(exif.orientation) ? JpegReduction(size, fitHeight, fitWidth)
                                                           : JpegReduction(size, fitWidth, fitHeight);
        if (reduction > 1) {
            decoded = QSize(size.width() / reduction, size.height() / reduction);
            reader.setScaledSize(decoded);
        }
    }
    const QImage::Format decodedFormat = png ? QImage::Format_ARGB32 : reader.imageFormat();
    // A quarter turn holds the decoded picture and the turned one at once.
    if (!WithinBudget(decoded, decodedFormat, SwapsSides(exif.orientation) ? 2 : 1))
        return {};

    QImage image;
    if (png) {
        file.seek(0);
        image = ReadPng(file, decoded);
        if (image.isNull())
            return {};
    } else {
        // A picture of the exact size and format is decoded into as it stands, so
        // the checks above and not the QT_IMAGEIO_MAXALLOC variable decide what
        // opens. Rows a cut-short file does not hold keep the grey they start
        // with, as a cut-short JPEG's do, and never show what the memory held.
        if (decodedFormat != QImage::Format_Invalid) {
            image = QImage(decoded, decodedFormat);
            if (image.isNull())
                return {};
            image.fill(kMissingRowsGrey);
        }
        if (!reader.read(&image) || image.isNull())
            return {};
    }

    // Turned before the conversion, while a grey picture still takes a byte a pixel.
    QImage result = TurnUpright(std::move(image), exif.orientation).convertToFormat(QImage::Format_ARGB32);
    for (const PropertyItem& item : exif.makerItems)
        SetPropertyItem(result, item);
    return result;
}

std::optional<PropertyItem> GetPropertyItem(const QImage& bitmap, std::uint32_t id)
{
    // Stored as "type:base64 value" among the picture's texts.
    const QString text = bitmap.text(PropertyKey(id));
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const uint type = text.left(colon).toUInt(&ok);
    if (!ok || type > 0xFFFF)
        return std::nullopt;
    return PropertyItem{id, std::uint16_t(type), QByteArray::fromBase64(text.mid(colon + 1).toLatin1())};
}

void SetPropertyItem(QImage& bitmap, const PropertyItem& item)
{
    bitmap.setText(PropertyKey(item.id),
                   QString::number(item.type) + u':' + QString::fromLatin1(item.value.toBase64()));
}

SaveError ReplaceFileWith(const QString& path, const QByteArray& data)
{
    const int failure = ReplaceFile(path, data);
    return failure == 0 ? SaveError::None : SaveErrorFromErrno(failure);
}

int SaveJpeg(const QImage& bitmap, const QString& path, SaveError* error)
{
    const SaveError result = WriteJpeg(bitmap, path);
    if (error)
        *error = result;
    return result == SaveError::None ? 1 : 0;
}
