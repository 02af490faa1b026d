#include "KaleidoscopePattern.h"

#include "image/ImageFile.h"
#include "port/AppGlobals.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

const char* const kShapeNames[kKaleidoscopeShapeCount] = {
    "00E9C3Ftriangle.png", "0391833round.png", "08DCC4Cling.png", "20AD83Fheart.png",
    "prism.png",           "square.png",       "Lad.png",         "octagon.png",
};

// The tile: the shape's alpha over the colours of the photo under it. Positions
// past the photo's edge (an odd tile pressed against the right or bottom edge)
// repeat the edge pixel.
QImage CutTile(const QImage& shape, const QImage& photo, int left, int top)
{
    QImage tile(shape.size(), QImage::Format_ARGB32);
    const int maxX = photo.width() - 1;
    const int maxY = photo.height() - 1;
    for (int y = 0; y < tile.height(); ++y) {
        const QRgb* alpha = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        const QRgb* src = reinterpret_cast<const QRgb*>(photo.constScanLine(std::clamp(top + y, 0, maxY)));
        QRgb* dst = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < tile.width(); ++x)
            dst[x] = (alpha[x] & 0xFF000000u) | (src[std::clamp(left + x, 0, maxX)] & 0x00FFFFFFu);
    }
    return tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage MirrorTile(const QImage& tile) { return tile.mirrored(true, false); }
QImage FlipTile(const QImage& tile) { return tile.mirrored(false, true); }

// The tile turned clockwise by a multiple of 90 degrees and fitted back into its box.
QImage RotatedTile(const QImage& tile, int degrees)
{
    const QImage turned = tile.transformed(QTransform().rotate(degrees));
    if (turned.size() == tile.size())
        return turned;
    return turned.scaled(tile.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Six tiles turned about the tile's top-middle corner point into a hexagon.
QImage Hexagon(const QImage& tile)
{
    const int tw = tile.width();
    const int th = tile.height();
    const int g = int(std::sqrt(double(tw) * tw + double(th) * th)) + 2;
    const int k = int(g * 2.5);
    QImage hexagon(k, k, QImage::Format_ARGB32_Premultiplied);
    hexagon.fill(Qt::transparent);
    const QImage mirror = MirrorTile(tile);
    QPainter painter(&hexagon);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF pivot(k / 2 + tw / 2, k / 2);
    for (int i = 0; i < 6; ++i) {
        painter.setTransform(QTransform().translate(pivot.x(), pivot.y()).rotate(i * 60).translate(-pivot.x(), -pivot.y()));
        painter.drawImage(QPoint(k / 2, k / 2), i % 2 == 0 ? tile : mirror);
    }
    return hexagon;
}

// Row and column of every point: a row ends where the next point's y differs.
template <typename Visit>
void ForEachCell(const std::vector<PixelPoint>& points, Visit visit)
{
    int row = 0;
    int col = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            if (points[i].y != points[i - 1].y) {
                ++row;
                col = 0;
            } else {
                ++col;
            }
        }
        visit(points[i], row, col);
    }
}

}  // namespace

QString KaleidoscopePattern::ShapeName(int type)
{
    return type >= 0 && type < kKaleidoscopeShapeCount ? QString::fromLatin1(kShapeNames[type]) : QString();
}

QString KaleidoscopePattern::ShapeFolder()
{
    return QStringLiteral("data/merge/");
}

QString KaleidoscopePattern::ShapePath(int type)
{
    const QString name = ShapeName(type);
    return name.isEmpty() ? QString() : g_appFolder + ShapeFolder() + name;
}

QStringList KaleidoscopePattern::ShapeNames()
{
    QStringList names;
    for (int type = 0; type < kKaleidoscopeShapeCount; ++type)
        names << ShapeName(type);
    return names;
}

PixelSize KaleidoscopePattern::TileSize(int width, int height, int shapeWidth, int shapeHeight, int size)
{
    const int bw = int(width / 16 + (width * 0.5 - width / 16) * size * 0.01);
    const int bh = int(height / 16 + (height * 0.5 - height / 16) * size * 0.01);
    if (shapeWidth <= 0 || shapeHeight <= 0)
        return {};
    if ((long long)bw * shapeHeight > (long long)bh * shapeWidth) {
        const int th = bh;
        return {int((long long)th * shapeWidth / shapeHeight), th};
    }
    const int tw = bw;
    return {tw, int((long long)tw * shapeHeight / shapeWidth)};
}

bool KaleidoscopePattern::Rerender(const QImage& source, QImage& destination)
{
    m_points.clear();
    return Render(source, destination, m_centre.x, m_centre.y, m_size);
}

bool KaleidoscopePattern::Render(const QImage& source, QImage& destination, int x, int y, int size)
{
    m_centre = PixelPoint(x, y);
    m_size = size;
    // The picture the tile is cut from: the destination may be the source itself.
    const QImage photo = source.convertToFormat(QImage::Format_ARGB32);
    if (photo.isNull())
        return false;
    const int w = photo.width();
    const int h = photo.height();

    const QString path = ShapePath(m_type);
    const QImage shape = path.isEmpty() ? QImage() : LoadImageFile(path);
    if (shape.width() <= 0 || shape.height() <= 0)
        return false;
    const PixelSize ts = TileSize(w, h, shape.width(), shape.height(), size);
    const int tw = ts.cx;
    const int th = ts.cy;
    // A photo too small for a tile of at least one pixel has nothing to repeat.
    if (tw <= 0 || th <= 0)
        return false;

    if (x - tw / 2 < 0)
        x = tw / 2;
    if (y - th / 2 < 0)
        y = th / 2;
    if (w < x + tw / 2)
        x = w - tw / 2 - 1;
    if (h < y + th / 2)
        y = h - th / 2 - 1;

    const QImage scaledShape = shape.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_ARGB32);
    const QImage tile = CutTile(scaledShape, photo, x - tw / 2, y - th / 2);

    m_points.clear();
    LayoutPoints(m_type, w, h, tw, th);

    // A destination shared with the clone (or sized or laid out otherwise) gets a
    // fresh picture: copying pixels about to be painted white would be wasted.
    if (destination.size() != photo.size() || destination.format() != QImage::Format_ARGB32
        || !destination.isDetached())
        destination = QImage(w, h, QImage::Format_ARGB32);
    destination.fill(0xFFFFFFFFu);
    if (m_points.empty())
        return false;
    // The white ground is opaque and stays so under every tile, where premultiplied
    // and straight pixels are the same words: paint through a premultiplied view.
    QImage view(destination.bits(), w, h, destination.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    DrawTiles(view, tile);
    m_rendered = true;
    return true;
}

void KaleidoscopePattern::DrawTiles(QImage& target, const QImage& tile) const
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int tw = tile.width();
    const int th = tile.height();
    switch (static_cast<KaleidoscopeShape>(m_type)) {
    case KaleidoscopeShape::Triangle: {
        const QImage hexagon = Hexagon(tile);
        const int half = hexagon.width() / 2;
        for (const PixelPoint& p : m_points)
            painter.drawImage(QPoint(p.x - half, p.y - half), hexagon);
        break;
    }
    case KaleidoscopeShape::Prism: {
        const QImage turned[4] = {tile, RotatedTile(tile, 90), RotatedTile(tile, 180), RotatedTile(tile, 270)};
        // Only exactly 90, 180 and 270 pick a turned copy; 0 and 360 on show the tile.
        const auto pick = [&](int angle) -> const QImage& {
            return angle == 90 || angle == 180 || angle == 270 ? turned[angle / 90] : tile;
        };
        ForEachCell(m_points, [&](PixelPoint p, int row, int col) {
            const int a1 = row % 2 == 0 ? 180 * col : 180 * col + 180;
            painter.drawImage(QPoint(p.x, p.y), pick(a1));
            painter.drawImage(QPoint(p.x + tw / 2, p.y + th / 2), pick(a1 + 90));
        });
        break;
    }
    case KaleidoscopeShape::Square: {
        const QImage mirror = MirrorTile(tile);
        const QImage flip = FlipTile(tile);
        const QImage flipMirror = FlipTile(mirror);
        ForEachCell(m_points, [&](PixelPoint p, int row, int col) {
            const QImage& picture = row % 2 == 1 ? (col % 2 == 0 ? tile : mirror) : (col % 2 == 0 ? flip : flipMirror);
            painter.drawImage(QPoint(p.x, p.y), picture);
        });
        break;
    }
    case KaleidoscopeShape::Lad: {
        const QImage mirror = MirrorTile(tile);
        ForEachCell(m_points, [&](PixelPoint p, int row, int col) {
            painter.drawImage(QPoint(p.x, p.y), (row + col) % 2 == 0 ? tile : mirror);
        });
        break;
    }
    default:
        for (const PixelPoint& p : m_points)
            painter.drawImage(QPoint(p.x, p.y), tile);
        break;
    }
}
