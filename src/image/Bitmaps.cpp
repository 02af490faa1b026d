#include "image/Bitmaps.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Runs are gathered in blocks and merged into the region a block at a time, so
// that a large picture never builds one huge rectangle list.
constexpr std::size_t kRegionBlockRects = 2000;

int Channel(unsigned rgb, int shift)
{
    return int((rgb >> shift) & 0xFF);
}

void FlushBlock(std::vector<QRect>& block, QRegion& region)
{
    if (block.empty())
        return;
    QRegion part;
    part.setRects(block.data(), int(block.size()));
    region |= part;
    block.clear();
}

} // namespace

QImage ScaleBitmap(const QImage& bitmap, int width, int height)
{
    if (bitmap.isNull() || width <= 0 || height <= 0)
        return {};
    return bitmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

QImage CloneRgb24(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    if (!bitmap.hasAlphaChannel())
        return bitmap.convertToFormat(QImage::Format_RGB888);
    // Premultiplied colours are the colours over black; read as RGB32 they stay so.
    QImage overBlack = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    overBlack.reinterpretAsFormat(QImage::Format_RGB32);
    return overBlack.convertToFormat(QImage::Format_RGB888);
}

QRegion BitmapToRegion(const QImage& bitmap, unsigned keyRgb, unsigned toleranceRgb)
{
    if (bitmap.isNull())
        return {};
    const QImage rgb = bitmap.format() == QImage::Format_RGB32 || bitmap.format() == QImage::Format_ARGB32
        ? bitmap
        : bitmap.convertToFormat(QImage::Format_RGB32);

    int low[3], high[3];
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c; // red, green, blue
        low[c] = Channel(keyRgb, shift);
        high[c] = std::min(low[c] + Channel(toleranceRgb, shift), 255);
    }
    const auto isKey = [&](QRgb p) {
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        return r >= low[0] && r <= high[0] && g >= low[1] && g <= high[1] && b >= low[2] && b <= high[2];
    };

    QRegion region;
    std::vector<QRect> block;
    block.reserve(kRegionBlockRects);
    const int width = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        int x = 0;
        while (x < width) {
            while (x < width && isKey(row[x]))
                ++x;
            const int start = x;
            while (x < width && !isKey(row[x]))
                ++x;
            if (x > start) {
                block.emplace_back(start, y, x - start, 1);
                if (block.size() == kRegionBlockRects)
                    FlushBlock(block, region);
            }
        }
    }
    FlushBlock(block, region);
    return region;
}

QRegion RegionFromBitmap(const QImage& bitmap)
{
    if (bitmap.isNull())
        return {};
    // The picture over the marker colour: fully transparent pixels become the
    // marker, which the region leaves out together with pixels of that colour.
    QImage overMarker(bitmap.size(), QImage::Format_RGB32);
    overMarker.fill(QColor::fromRgb(kMarkerRgb));
    {
        QPainter painter(&overMarker);
        painter.drawImage(0, 0, bitmap);
    }
    return BitmapToRegion(overMarker, kMarkerRgb, 0);
}

void CopyOpaquePixels(QImage& dst, const QImage& src)
{
    if (dst.isNull() || src.isNull())
        return;
    if (dst.size() != src.size()) {
        dst = CloneRgb24(src);
        return;
    }
    // The colours of src, opaque, written into dst's own pixels and format.
    const QImage opaque = src.convertToFormat(QImage::Format_RGB32).convertToFormat(dst.format());
    const int rowBytes = static_cast<int>(std::min(opaque.bytesPerLine(), dst.bytesPerLine()));
    for (int y = 0; y < dst.height(); ++y)
        std::memcpy(dst.scanLine(y), opaque.constScanLine(y), rowBytes);
}

void CopyCanvasArea(QImage& target, const QImage& source, const QRect& area)
{
    const QRect part = area & source.rect() & target.rect();
    if (part.isEmpty())
        return;
    // The area's rows as a picture of their own, converted as painting them in
    // the source mode would: colours over black first, then the target's format.
    const int sourceBytes = source.depth() / 8;
    QImage rows(source.constScanLine(part.top()) + part.left() * sourceBytes, part.width(), part.height(),
                source.bytesPerLine(), source.format());
    if (rows.hasAlphaChannel() && rows.format() != QImage::Format_ARGB32_Premultiplied
        && target.format() != rows.format())
        rows = rows.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (rows.format() != target.format())
        rows = rows.convertToFormat(target.format());
    const int targetBytes = target.depth() / 8;
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(target.scanLine(part.top() + y) + part.left() * targetBytes, rows.constScanLine(y),
                    std::size_t(part.width()) * targetBytes);
}
