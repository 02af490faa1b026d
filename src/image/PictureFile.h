#pragma once
// A picture file of the program's own, read the first time it is wanted, so that
// a control can be given every picture it may show and decode only those it
// does show. Copies share the one decoded picture.
#include <QImage>
#include <QString>
#include <memory>

class PictureFile {
public:
    // No file: the picture is null.
    PictureFile() = default;
    explicit PictureFile(const QString& path);
    // A picture already at hand, with no file behind it.
    explicit PictureFile(const QImage& image);

    // The decoded picture, read now if it has not been yet; null when the file
    // cannot be read.
    const QImage& Image() const;
    // Whether the picture has been decoded (or was given decoded).
    bool IsRead() const { return !m_shared || m_shared->read; }

private:
    struct Shared {
        QString path;
        bool read = false;
        QImage image;
    };
    std::shared_ptr<Shared> m_shared;
};
