/*
 * A stamp picture placed on the canvas: the source is scaled to a share of the canvas width,
 * mirrored, rotated inside a square large enough for any angle, and cached as the display picture
 * with its hit region and the crop of its visible pixels. Setters that change scale, angle or
 * flips call Rebuild, which recomputes those caches and recentres m_rect on the square, while
 * MoveTo only moves the rectangle. Drawing uses the visible crop unless the rectangle no longer
 * matches the display size; then the whole display is stretched into it.
 */
#include "document/Stamp.h"

#include "image/Bitmaps.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

Stamp::Stamp(const QImage& source, int scale, int canvasWidth) : m_canvasWidth(canvasWidth)
{
    if (source.isNull())
        return;
    m_source = source.copy();
    m_scale = (scale >= kStampMinScale && scale <= kStampMaxScale) ? scale : kStampDefaultScale;
    // This only gives Rebuild a starting centre, e.g. a 200 by 100 source at 50 gives
    // (0,0,100,50), centred at (50,25).
    m_rect = PixelRect(0, 0, source.width() * m_scale / 100, source.height() * m_scale / 100);
    Rebuild();
}

void Stamp::Draw(QPainter& painter) const
{
    if (m_display.isNull())
        return;
    painter.drawImage(m_rect.ToQt(), m_display);
}

void Stamp::DrawShown(QPainter& painter) const
{
    // A rectangle set to another size, for instance by SetRect, no longer matches the square
    // display.
    if (m_rect.Width() != m_display.width() || m_rect.Height() != m_display.height()) {
        Draw(painter);  // stretched: the whole picture
        return;
    }
    if (!m_shown.isNull())
        painter.drawImage(m_shownRect.topLeft() + QPoint(m_rect.left, m_rect.top), m_shown);
}

const QImage& Stamp::ShownPicture() const
{
    const bool stretched = m_rect.Width() != m_display.width() || m_rect.Height() != m_display.height();
    return stretched ? m_display : m_shown;
}

QRect Stamp::ShownRect() const
{
    if (m_display.isNull())
        return {};
    if (m_rect.Width() != m_display.width() || m_rect.Height() != m_display.height())
        return m_rect.ToQt().normalized();
    return m_shownRect.translated(m_rect.left, m_rect.top);
}

bool Stamp::HitTest(int x, int y) const
{
    if (m_region.isEmpty())
        return false;
    // The region is in display coordinates, so the point is moved by the rectangle's top-left.
    return m_region.contains(QPoint(x - m_rect.left, y - m_rect.top));
}

void Stamp::SetHotspotFraction(double fx, double fy)
{
    if (m_display.isNull())
        return;
    // E.g. 0.5 of a 250-pixel display gives the hotspot (125,125), its centre.
    m_hotspot = PixelPoint(Trunc(m_display.width() * fx), Trunc(m_display.height() * fy));
}

void Stamp::SetGrabPoint(PixelPoint point)
{
    m_hotspot = PixelPoint(point.x - m_rect.left, point.y - m_rect.top);
}

void Stamp::MoveTo(int x, int y)
{
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    // Puts the hotspot on (x, y): hotspot (125,125) and (300,200) give a top-left of (175,75),
    // with the size unchanged.
    m_rect.left = x - m_hotspot.x;
    m_rect.top = y - m_hotspot.y;
    m_rect.right = m_rect.left + w;
    m_rect.bottom = m_rect.top + h;
}

void Stamp::SetScale(int scale)
{
    if (scale < kStampMinScale || scale > kStampMaxScale || scale == m_scale)
        return;
    m_scale = scale;
    Rebuild();
}

void Stamp::Rotate(int delta)
{
    // E.g. 350 + 20 gives 10, and 0 - 370 gives -10.
    m_angle = (m_angle + delta) % 360;  // keeps the sign of the dividend
    Rebuild();
}

void Stamp::Flip(int direction)
{
    m_flipOp = direction;
    if (direction == FLIP_HORIZONTAL) {
        m_mirrored = 1;
        ++m_mirrorCount;
    } else if (direction == FLIP_VERTICAL) {
        m_vFlipped = 1;
        ++m_vFlipCount;
    }
    Rebuild();
    // Reset so that later rebuilds from SetScale or Rotate leave the angle as it is.
    m_flipOp = -1;
}

namespace {

// The bounds of the pixels that are not fully transparent.
QRect VisibleBounds(const QImage& picture)
{
    int top = picture.height(), bottom = -1, left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int x0 = 0;
        while (x0 < picture.width() && qAlpha(row[x0]) == 0)
            ++x0;
        if (x0 == picture.width())
            continue;
        int x1 = picture.width() - 1;
        // Stops at the row's last visible pixel; x0 found one, so the loop cannot run past the
        // start of the row.
        while (qAlpha(row[x1]) == 0)
            --x1;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

bool Stamp::Rebuild()
{
    // Cleared first, so a failed rebuild leaves nothing to draw and HitTest returns false.
    m_display = QImage();
    m_shown = QImage();
    m_shownRect = QRect();
    m_region = QRegion();
    if (m_source.isNull())
        return false;

    // The width is a share of the canvas width; the height keeps the source's proportions.
    const unsigned canvasWidth = static_cast<unsigned>(std::max(m_canvasWidth, 0));
    // E.g. a canvas 1000 wide and scale 20 give w 200; a 400 by 300 source then gives h 150.
    const int w = static_cast<int>(canvasWidth * static_cast<unsigned>(m_scale) / 100u);
    const int h = static_cast<int>(static_cast<float>(m_source.height()) * static_cast<float>(w)
                                   / static_cast<float>(m_source.width()));

    // A horizontal flip maps the angle a to 360 - a, a vertical one to 180 - a
    // (a mirror plus a half turn); the picture is mirrored when the flips are odd.
    if (m_mirrored && m_vFlipped) {
        if (m_flipOp == FLIP_HORIZONTAL) {
            m_angle = 360 - m_angle;
            m_vFlipped = 0;
        } else if (m_flipOp == FLIP_VERTICAL) {
            m_angle = 180 - m_angle;
            m_mirrored = 0;
        }
    } else if (m_mirrored) {
        if (m_flipOp == FLIP_HORIZONTAL)
            m_angle = 360 - m_angle;
    } else if (m_vFlipped) {
        if (m_flipOp == FLIP_VERTICAL)
            m_angle = 180 - m_angle;
    }
    const QImage oriented = GetMirrorParity() == 1 ? m_source.mirrored(true, false) : m_source;
    const QImage scaled = ScaleBitmap(oriented, w, h);
    if (scaled.isNull())
        return false;

    // The diagonal, 250 for 200 by 150, so the picture fits the square at any angle.
    m_side = Trunc(std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h));
    QImage display(m_side, m_side, QImage::Format_ARGB32);
    display.fill(Qt::transparent);
    {
        QPainter painter(&display);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(m_side / 2, m_side / 2);
        painter.rotate(m_angle);
        painter.translate(-(m_side / 2), -(m_side / 2));
        // Centred in the square, at (25,50) in the example, so the rotation about the centre keeps
        // it inside.
        painter.drawImage(QPoint((m_side - w) / 2, (m_side - h) / 2), scaled);
    }
    m_display = display;
    m_region = RegionFromBitmap(m_display);
    m_shownRect = VisibleBounds(m_display);
    if (!m_shownRect.isEmpty())
        m_shown = m_display.copy(m_shownRect).convertToFormat(QImage::Format_ARGB32_Premultiplied);

    const int cx = (m_rect.left + m_rect.right) / 2;
    const int cy = (m_rect.top + m_rect.bottom) / 2;
    // Keeps the rectangle's centre and makes the rectangle the square, e.g. (0,0,100,50) with side
    // 250 becomes (-75,-100,175,150).
    m_rect = PixelRect(cx - m_side / 2, cy - m_side / 2, cx - m_side / 2 + m_side, cy - m_side / 2 + m_side);
    return true;
}
