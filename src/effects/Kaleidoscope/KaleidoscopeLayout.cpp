// Tile positions of each kaleidoscope layout. The growth layouts walk the array
// from its first point while it grows, so every added point spreads in turn.
#include "KaleidoscopePattern.h"

#include <QHash>
#include <QSet>

namespace {

// Appends tile positions to the caller's vector and remembers every position seen, including those
// already in it, so the growth layouts can skip duplicates without searching the vector.
class PointList {
public:
    explicit PointList(std::vector<PixelPoint>& points) : m_points(points)
    {
        for (const PixelPoint& p : points)
            m_seen.insert(Key(p));
    }
    // Once the cap is reached, Add drops points without notice, so every loop below also tests
    // Full in order to stop.
    bool Full() const { return m_points.size() >= std::size_t(kMaxKaleidoscopePoints); }
    void Add(int x, int y)
    {
        if (Full())
            return;
        m_points.emplace_back(x, y);
        m_seen.insert(Key(m_points.back()));
    }
    void AddIfAbsent(int x, int y)
    {
        if (!m_seen.contains(Key(PixelPoint(x, y))))
            Add(x, y);
    }
    std::size_t Size() const { return m_points.size(); }
    PixelPoint operator[](std::size_t i) const { return m_points[i]; }

private:
    // x goes in the high 32 bits and y in the low 32 bits; going through quint32 keeps negative
    // coordinates apart.
    static quint64 Key(PixelPoint p) { return quint64(quint32(p.x)) << 32 | quint32(p.y); }
    std::vector<PixelPoint>& m_points;
    QSet<quint64> m_seen;
};

// Offsets that centre a grid of c x d cells on a W x H photo.
void CentredOrigin(int w, int h, int c, int d, int& ox, int& oy)
{
    // Half of the leftover pixels, moved back one whole cell when there is any leftover, so the
    // partial cell starts off the photo: w 100 and c 30 give 10 / 2 = 5, then ox = -25.
    ox = (w % c) / 2;
    oy = (h % d) / 2;
    if (ox != 0)
        ox -= c;
    if (oy != 0)
        oy -= d;
}

void TriangleGrowth(PointList& list, int w, int h, int c, int d)
{
    const int x0 = w / 2 - c / 2;
    const int y0 = h / 2 - d * 2 / 3;
    list.Add(x0, y0);
    // Breadth-first: the index also walks the points appended during the loop, and AddIfAbsent
    // queues each position only once, so the walk ends when no new positions appear.
    for (std::size_t i = 0; i < list.Size() && !list.Full(); ++i) {
        const PixelPoint p = list[i];
        // Points at or above the start spread upward and points at or below it spread downward;
        // left and right work the same way around x0.
        if (y0 >= p.y && p.y - d > 0)
            list.AddIfAbsent(p.x, p.y - 2 * d);
        if (p.x >= x0 && c + p.x < w) {
            list.AddIfAbsent(int(p.x + 1.5 * c), p.y - d);
            list.AddIfAbsent(int(p.x + 1.5 * c), p.y + d);
        }
        if (p.y >= y0 && d + p.y < h)
            list.AddIfAbsent(p.x, p.y + 2 * d);
        if (x0 >= p.x && p.x > 0) {
            list.AddIfAbsent(int(p.x - 1.5 * c), p.y - d);
            list.AddIfAbsent(int(p.x - 1.5 * c), p.y + d);
        }
    }
}

void RoundRows(PointList& list, int w, int h, int c, int d)
{
    // Rows are 0.866 d apart, odd rows move half a tile left, and row 0 starts above the photo's
    // top.
    for (int i = 0; h > d * (i - 1) * 0.866 && !list.Full(); ++i) {
        for (int j = 0; c * (j - 1) < w && !list.Full(); ++j)
            list.Add(i % 2 == 1 ? c * j - c / 2 : c * j, int((d * i - d / 2) * 0.866));
    }
    // n is fixed before the loop, so only the first-pass points get a twin half a tile to the
    // left.
    for (std::size_t i = 0, n = list.Size(); i < n; ++i)
        list.Add(list[i].x - c / 2, list[i].y);
}

void DiamondGrowth(PointList& list, int w, int h, int c, int d)
{
    const int x0 = w / 2 - c / 2;
    const int y0 = h / 2 - d / 2;
    // Diagonal neighbours lie half a tile across and three quarters of a tile down, so tiles
    // overlap by a quarter of their height.
    const int down = d * 3 / 4;
    list.Add(x0, y0);
    for (std::size_t i = 0; i < list.Size() && !list.Full(); ++i) {
        const PixelPoint p = list[i];
        if (y0 >= p.y && p.y + d / 4 > 0) {
            list.AddIfAbsent(p.x - c / 2, p.y - down);
            list.AddIfAbsent(p.x + c / 2, p.y - down);
        }
        if (p.y >= y0 && p.y + down < h) {
            list.AddIfAbsent(p.x - c / 2, p.y + down);
            list.AddIfAbsent(p.x + c / 2, p.y + down);
        }
        if (x0 >= p.x && p.x + c / 2 > 0)
            list.AddIfAbsent(p.x - c, p.y);
        if (p.x >= x0 && p.x + c / 2 < w)
            list.AddIfAbsent(p.x + c, p.y);
    }
}

void HeartRows(PointList& list, int w, int h, int c, int d)
{
    // Rows are three quarters of a tile apart; the second pass then adds a copy of each first-pass
    // point half a tile to the left and half a tile up.
    const int pitch = d - d / 4;
    for (int i = 0; (i - 1) * pitch < h && !list.Full(); ++i) {
        for (int j = 0; c * (j - 1) < w && !list.Full(); ++j)
            list.Add(c * j, pitch * i - d / 2);
    }
    for (std::size_t i = 0, n = list.Size(); i < n; ++i)
        list.Add(list[i].x - c / 2, list[i].y - d / 2);
}

void CentredGrid(PointList& list, int w, int h, int c, int d, bool halfOffset)
{
    int ox, oy;
    CentredOrigin(w, h, c, d, ox, oy);
    // With halfOffset the whole grid moves half a cell left and up.
    const int sx = halfOffset ? c / 2 : 0;
    const int sy = halfOffset ? d / 2 : 0;
    for (int i = 0; d * i + oy - sy < h && !list.Full(); ++i) {
        for (int j = 0; c * j + ox - sx < w && !list.Full(); ++j)
            list.Add(c * j + ox - sx, d * i + oy - sy);
    }
}

void SlantedRows(PointList& list, int w, int h, int c, int d)
{
    int ox, oy;
    CentredOrigin(w, h, c, d, ox, oy);
    // The row pitch is d minus 0.577 c, which is less than d for any positive c: c 100 and d 120
    // give a pitch of 62.3.
    const double q = d - c * 0.577;
    for (int i = 0; h > oy + i * q - d / 2 && !list.Full(); ++i) {
        for (int j = 0; c * j + ox - c / 2 < w && !list.Full(); ++j)
            list.Add(c * j + ox - c / 2, int(oy + q * i - d / 2));
    }
}

void StaggeredLattice(PointList& list, int w, int h, int c, int d, int startX, int startY)
{
    // Rows are d + e apart, with e = c / 3.4142 truncated; c 100 gives e 29.
    const int e = int(c / 3.4142);
    int x = startX;
    int y = startY;
    while (!list.Full()) {
        list.Add(x, y);
        // A row that starts at or below h adds only its first point before the walk stops.
        if (y >= h)
            break;
        // A row runs until the last x added is at or past w, so one tile reaches beyond the right
        // edge.
        while (x < w && !list.Full()) {
            x += c;
            list.Add(x, y);
        }
        x = startX;
        y += d + e;
    }
}

}  // namespace

void KaleidoscopePattern::LayoutPoints(int type, int width, int height, int c, int d)
{
    // PointList indexes whatever m_points already holds; Render clears it first, so each layout
    // starts empty.
    PointList list(m_points);
    switch (static_cast<KaleidoscopeShape>(type)) {
    case KaleidoscopeShape::Triangle:
        TriangleGrowth(list, width, height, c, d);
        break;
    case KaleidoscopeShape::Round:
        RoundRows(list, width, height, c, d);
        break;
    case KaleidoscopeShape::Diamond:
        DiamondGrowth(list, width, height, c, d);
        break;
    case KaleidoscopeShape::Heart:
        HeartRows(list, width, height, c, d);
        break;
    case KaleidoscopeShape::Prism:
        CentredGrid(list, width, height, c, d, true);
        break;
    case KaleidoscopeShape::Square:
        CentredGrid(list, width, height, c, d, false);
        break;
    case KaleidoscopeShape::Lad:
        SlantedRows(list, width, height, c, d);
        break;
    case KaleidoscopeShape::Octagon: {
        // The second lattice has the same spacing but starts e * 1.707 further right and down: c
        // 100 gives e 29 and a start x of int(-100 + 49.5) = -50. Both lattices share one list and
        // one cap.
        const int e = int(c / 3.4142);
        StaggeredLattice(list, width, height, c, d, -c, -d);
        StaggeredLattice(list, width, height, c, d, int(-c + e * 1.707), int(-d + e * 1.707));
        break;
    }
    }
}
