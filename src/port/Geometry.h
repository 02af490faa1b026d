/*
 * Gives the port its own integer point, size and rectangle types, converting to and from the
 * toolkit's at the edges; a rectangle stores its edges, and its size and top-left come back as the
 * other two types.
 */
#pragma once
// Points, sizes and rectangles with the Win32 meaning: right and bottom are
// exclusive, so width = right - left. Conversions from floating point truncate
// toward zero and say so.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// Truncation toward zero, also for negative values.
inline int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

struct PixelPoint {
    int x = 0;
    int y = 0;
    constexpr PixelPoint() = default;
    constexpr PixelPoint(int px, int py) : x(px), y(py) {}
    explicit PixelPoint(const QPoint& p) : x(p.x()), y(p.y()) {}
    QPoint ToQt() const { return {x, y}; }
    constexpr bool operator==(const PixelPoint&) const = default;
};

struct PixelSize {
    int cx = 0;
    int cy = 0;
    constexpr PixelSize() = default;
    constexpr PixelSize(int w, int h) : cx(w), cy(h) {}
    constexpr bool operator==(const PixelSize&) const = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr PixelRect() = default;
    constexpr PixelRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    // QRect's right() is inclusive, so the exclusive edge is built from x plus width: QRect(2, 3,
    // 4, 5) becomes left 2, right 6, top 3, bottom 8.
    explicit PixelRect(const QRect& r) : left(r.x()), top(r.y()), right(r.x() + r.width()), bottom(r.y() + r.height()) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr PixelSize Size() const { return {Width(), Height()}; }
    constexpr PixelPoint TopLeft() const { return {left, top}; }
    // Inverted rectangles count as empty too, so the surface copies that check this skip them.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    // Right and bottom edges lie outside: for left 0 and right 4, x = 4 is not in the rectangle.
    constexpr bool PtInRect(PixelPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    QRect ToQt() const { return QRect(left, top, Width(), Height()); }
    constexpr bool operator==(const PixelRect&) const = default;
};
