/*
 * Creates transparent premultiplied ARGB surfaces and copies between them with the Source
 * composition mode, so copied pixels, alpha included, replace the destination.
 */
#include "port/Surface.h"

#include <QPainter>

QImage MakeSurface(int width, int height)
{
    // Negative sizes are clamped to zero, giving a null image that the copies then ignore.
    QImage surface(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    return surface;
}

void BlockCopy(QImage& dst, PixelPoint at, const QImage& src, const PixelRect& srcRect)
{
    if (dst.isNull() || src.isNull() || srcRect.IsRectEmpty())
        return;
    QPainter p(&dst);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(at.ToQt(), src, srcRect.ToQt());
}

void StretchCopy(QImage& dst, const PixelRect& dstRect, const QImage& src, const PixelRect& srcRect)
{
    if (dst.isNull() || src.isNull() || srcRect.IsRectEmpty() || dstRect.IsRectEmpty())
        return;
    QPainter p(&dst);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(dstRect.ToQt(), src, srcRect.ToQt());
}
