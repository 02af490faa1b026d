/*
 * Builds the record all copies share; Image decodes its file on the first call.
 */
#include "image/PictureFile.h"

#include "image/ImageFile.h"

PictureFile::PictureFile(const QString& path) : m_shared(std::make_shared<Shared>(Shared{path, false, QImage()}))
{
}

PictureFile::PictureFile(const QImage& image) : m_shared(std::make_shared<Shared>(Shared{QString(), true, image}))
{
}

const QImage& PictureFile::Image() const
{
    static const QImage none;
    if (!m_shared)
        return none;
    // Marked read even when decoding fails, so a bad file is tried only once.
    if (!m_shared->read) {
        m_shared->image = LoadImageFile(m_shared->path);
        m_shared->read = true;
    }
    return m_shared->image;
}
