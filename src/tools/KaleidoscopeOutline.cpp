/*
 * Places the picked shape's outline for a tile centred on a point, decoding the outline picture
 * only when its path changes; OutlineRect reads it through Mask, so both share that one cached
 * picture.
 */
#include "tools/KaleidoscopeOutline.h"

#include "effects/Kaleidoscope/KaleidoscopePattern.h"
#include "image/ImageFile.h"


const QImage& KaleidoscopeOutline::Mask(const QString& maskPath)
{
    if (maskPath != m_maskPath) {
        m_maskPath = maskPath;
        m_mask = maskPath.isEmpty() ? QImage() : LoadImageFile(maskPath);
    }
    return m_mask;
}

QRect KaleidoscopeOutline::OutlineRect(const QString& maskPath, QPoint centre, QSize canvas, int size)
{
    const QImage& mask = Mask(maskPath);
    if (mask.isNull())
        return {};
    const PixelSize tile = KaleidoscopePattern::TileSize(canvas.width(), canvas.height(), mask.width(), mask.height(), size);
    if (tile.cx <= 0 || tile.cy <= 0)
        return {};
    // Halving rounds down, so an even 40-pixel tile centred at x 100 spans 80 to 119.
    return QRect(centre.x() - tile.cx / 2, centre.y() - tile.cy / 2, tile.cx, tile.cy);
}
