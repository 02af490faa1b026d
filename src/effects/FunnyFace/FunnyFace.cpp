#include "FunnyFace.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

double Distance(PixelPoint a, PixelPoint b)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// A lattice point scaled into area pixels.
PixelPoint Scale(PixelPoint p, int areaWidth, int areaHeight, int gridWidth, int gridHeight)
{
    return {int((long long)areaWidth * p.x / gridWidth), int((long long)areaHeight * p.y / gridHeight)};
}

// Narrows the steps [first, last] of a row to those whose position
// a + d * u / m can fall within [lo, hi] on one axis. The bounds are widened by a
// pixel and a step so that rounding never drops a position; the caller still tests
// each one. False when no step is left.
bool ClipSteps(int a, int d, double m, int lo, int hi, int& first, int& last)
{
    if (d == 0)
        return a >= lo - 1 && a <= hi + 1;
    double from = (double(lo) - 1 - a) * m / d;
    double to = (double(hi) + 1 - a) * m / d;
    if (d < 0)
        std::swap(from, to);
    from = std::floor(from) - 1;
    to = std::ceil(to) + 1;
    if (from > first)
        first = from > last ? last + 1 : int(from);
    if (to < last)
        last = to < first ? first - 1 : int(to);
    return first <= last;
}

}  // namespace

void FunnyFace::Apply(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int x, int y,
                       int radius)
{
    m_srcPixels = source;
    m_dstPixels = destination;
    m_width = width;
    m_height = height;
    m_x = x;
    m_y = y;
    m_radius = radius;

    if (!source || !destination)
        return;
    const std::optional<AreaSpan> area = Area(width, height, x, y, radius);
    if (!area)
        return;
    const int aw = area->width;
    const int ah = area->height;
    const int mw = width < aw ? (aw + 32) / 16 * 16 : width;
    const int mh = height < ah ? (ah + 32) / 16 * 16 : height;
    if (m_map.empty() || radius != m_mapRadius || mw != m_mapWidth || mh != m_mapHeight) {
        m_map.assign(std::size_t(mw) * mh, PixelPoint());
        m_mapRadius = radius;
        m_mapWidth = mw;
        m_mapHeight = mh;
        BuildMap(aw, ah);
    }

    const int left = x - radius;
    const int top = y - radius;
    // Nothing to write, as for an area one pixel wide or high: its map reads no
    // source position, so it has no reach to test either.
    if (area->IsEmpty())
        return;
    const int i0 = area->firstRow;
    const int i1 = area->lastRow;
    const int j0 = area->firstColumn;
    const int j1 = area->lastColumn;
    const int maxX = width - 1;
    const int maxY = height - 1;
    const bool allInside = left + m_mapReach.left >= 0 && left + m_mapReach.right <= maxX
        && top + m_mapReach.top >= 0 && top + m_mapReach.bottom <= maxY;
    for (int i = i0; i <= i1; ++i) {
        const PixelPoint* map = m_map.data() + std::size_t(i) * mw;
        std::uint32_t* dst = destination + std::size_t(top + i) * width;
        if (allInside) {
            const std::uint32_t* origin = source + (std::ptrdiff_t(top) * width + left);
            const auto [moveFirst, moveLast] = m_movedColumns[std::size_t(i)];
            const int a = std::max(j0, moveFirst);
            const int b = std::min(j1, moveLast);
            const auto copy = [&](int from, int to) {
                if (from <= to)
                    std::memcpy(dst + left + from, origin + std::ptrdiff_t(i) * width + from,
                                std::size_t(to - from + 1) * sizeof(std::uint32_t));
            };
            if (a > b) {
                copy(j0, j1);
                continue;
            }
            copy(j0, a - 1);
            for (int j = a; j <= b; ++j)
                dst[left + j] = origin[std::ptrdiff_t(map[j].y) * width + map[j].x];
            copy(b + 1, j1);
            continue;
        }
        for (int j = j0; j <= j1; ++j) {
            const int sx = std::clamp(left + map[j].x, 0, maxX);
            const int sy = std::clamp(top + map[j].y, 0, maxY);
            dst[left + j] = source[std::size_t(sy) * width + sx];
        }
    }
}

std::optional<FunnyFace::AreaSpan> FunnyFace::Area(int width, int height, int x, int y, int radius) const
{
    const int gw = m_source.GetWidth();
    const int gh = m_source.GetHeight();
    if (width <= 0 || height <= 0 || gw <= 0 || gh <= 0 || radius <= 0 || radius > kMaxWarpRadius)
        return std::nullopt;
    AreaSpan area;
    const int side = 2 * radius;
    area.width = gw > gh ? side : int((long long)side * gw / gh);
    area.height = gw > gh ? int((long long)side * gh / gw) : side;
    const int left = x - radius;
    const int top = y - radius;
    // The area's last row and column are left as the caller copied them.
    area.firstRow = std::max(0, -top);
    area.lastRow = std::min(area.height - 2, height - 1 - top);
    area.firstColumn = std::max(0, -left);
    area.lastColumn = std::min(area.width - 2, width - 1 - left);
    return area;
}

PixelRect FunnyFace::WrittenArea(int width, int height, int x, int y, int radius) const
{
    const std::optional<AreaSpan> area = Area(width, height, x, y, radius);
    if (!area || area->IsEmpty())
        return {};
    const int left = x - radius;
    const int top = y - radius;
    return PixelRect(left + area->firstColumn, top + area->firstRow, left + area->lastColumn + 1,
                     top + area->lastRow + 1);
}

void FunnyFace::BuildMap(int areaWidth, int areaHeight)
{
    for (int row = 0; row < m_mapHeight; ++row) {
        PixelPoint* entry = m_map.data() + std::size_t(row) * m_mapWidth;
        for (int col = 0; col < m_mapWidth; ++col)
            entry[col] = PixelPoint(col, row);
    }

    m_mappedCells = 0;
    m_mapSteps = 0;
    const int gw = m_source.GetWidth();
    const int gh = m_source.GetHeight();
    const int cols = m_source.GetCols();
    const int rows = m_source.GetRows();
    const PixelPoint* srcPoints = m_source.GetPoints();
    const PixelPoint* dstPoints = m_target.GetPoints();
    const int count = std::min(m_source.GetCount(), m_target.GetCount());
    // Calls visit(source cell, target cell) for each cell that moves, in lattice
    // order, until it returns false.
    const auto forEachMovedCell = [&](auto&& visit) {
        for (int k = 0; k < count; ++k) {
            const int col = k % cols;
            const int row = k / cols;
            if (col + 1 >= cols || row + 1 >= rows)
                continue;
            const int corners[4] = {k, k + cols, k + cols + 1, k + 1};
            PixelPoint src[4], dst[4];
            for (int c = 0; c < 4; ++c) {
                src[c] = Scale(srcPoints[corners[c]], areaWidth, areaHeight, gw, gh);
                dst[c] = Scale(dstPoints[corners[c]], areaWidth, areaHeight, gw, gh);
            }
            if (!std::equal(src, src + 4, dst) && !visit(src, dst))
                return;
        }
    };

    // Apply reads only the area without its last row and column; a position there,
    // or its neighbour on the way toward it, is all a cell's scan needs to visit.
    const PixelRect reach(0, 0, areaWidth - 1, areaHeight - 1);
    // Cells folded over each other can cover the area many times. Their scan is
    // counted before it is walked: a lattice that needs more than this is no
    // picture warp, and the area stays as it is.
    const long long budget
        = kMapStepsPerPixel * ((long long)areaWidth * areaHeight + (long long)(cols - 1) * (rows - 1));
    long long planned = 0;
    forEachMovedCell([&](const PixelPoint(&src)[4], const PixelPoint(&dst)[4]) {
        planned += MapQuad(src, dst, reach, false);
        return planned <= budget;
    });
    if (planned <= budget) {
        forEachMovedCell([&](const PixelPoint(&src)[4], const PixelPoint(&dst)[4]) {
            MapQuad(src, dst, reach, true);
            ++m_mappedCells;
            return true;
        });
    }

    // The span of source positions the area reads, so that Apply can skip the
    // clamping when they all lie inside the picture, and each row's columns that move.
    m_mapReach = PixelRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    m_movedColumns.assign(std::size_t(areaHeight), {INT_MAX, -1});
    for (int row = 0; row + 1 < areaHeight; ++row) {
        const PixelPoint* entry = m_map.data() + std::size_t(row) * m_mapWidth;
        auto& [first, last] = m_movedColumns[std::size_t(row)];
        for (int col = 0; col + 1 < areaWidth; ++col) {
            m_mapReach.left = std::min(m_mapReach.left, entry[col].x);
            m_mapReach.right = std::max(m_mapReach.right, entry[col].x);
            m_mapReach.top = std::min(m_mapReach.top, entry[col].y);
            m_mapReach.bottom = std::max(m_mapReach.bottom, entry[col].y);
            if (entry[col] != PixelPoint(col, row)) {
                first = std::min(first, col);
                last = col;
            }
        }
    }
}

long long FunnyFace::MapQuad(const PixelPoint (&s)[4], const PixelPoint (&d)[4], const PixelRect& reach, bool write)
{
    const int mw = m_mapWidth;
    const double n = std::max(Distance(d[0], d[1]), Distance(d[3], d[2]));
    const long long nWhole = (long long)n;
    // A cell edge shorter than one pixel has a single step: the division by its
    // whole length would be by zero, and the step is 0 anyway.
    const long long sy = s[2].y - (long long)s[3].y;
    const long long sx = s[3].x - (long long)s[0].x;
    long long steps = 0;
    long long rows = 0;
    for (int t = 0; t < n; ++t, ++rows) {
        const PixelPoint a(int(d[0].x + (double(d[1].x) - d[0].x) * t / n), int(d[0].y + (double(d[1].y) - d[0].y) * t / n));
        const PixelPoint b(int(d[3].x + (double(d[2].x) - d[3].x) * t / n), int(d[3].y + (double(d[2].y) - d[3].y) * t / n));
        const int abx = b.x - a.x;
        const int aby = b.y - a.y;
        const double m = 1.5 * Distance(a, b);
        // Only the steps of the row that can land in reach are walked.
        int first = 0;
        int last = int(std::ceil(m)) - 1;
        const bool crosses = ClipSteps(a.x, abx, m, reach.left, reach.right, first, last)
            && ClipSteps(a.y, aby, m, reach.top, reach.bottom, first, last);
        steps += 1 + (crosses ? last - first + 1 : 0);
        if (!write || !crosses)
            continue;
        const long long mWhole = (long long)m;
        const int srcY = int(s[0].y + (nWhole ? t * sy / nWhole : 0));
        for (int u = first; u <= last; ++u) {
            const int px = int(a.x + double(abx) * u / m);
            const int py = int(a.y + double(aby) * u / m);
            if (px < reach.left || px > reach.right || py < reach.top || py > reach.bottom)
                continue;
            const PixelPoint value(int(s[0].x + (mWhole ? u * sx / mWhole : 0)), srcY);
            PixelPoint* entry = m_map.data() + std::size_t(py) * mw + px;
            *entry = value;
            // Neighbours on the side the row runs toward, so that stretched rows leave no holes.
            if (abx > 0 && px + 1 < m_width)
                entry[1] = value;
            if (abx < 0 && px - 1 >= 0)
                entry[-1] = value;
            if (aby > 0 && py + 1 < m_height)
                entry[mw] = value;
            if (aby < 0 && py - 1 >= 0)
                entry[-mw] = value;
        }
    }
    m_mapSteps += write ? steps : rows;
    return steps;
}
