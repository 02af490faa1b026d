#include "Lens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum LensKind { kNone = 0, kBulge = 2, kPinch = 3, kTwirl = 4 };

struct Offset {
    std::int32_t ox;
    std::int32_t oy;
};

struct LensTable {
    LensKind kind = kNone;
    int radius = 0;
    float k = 0;
    std::vector<Offset> entries;  // (2R + 1) rows of (2R + 1), row dy + R, column dx + R
};

LensTable g_table;

struct Frame {
    const std::uint32_t* source;
    std::uint32_t* destination;
    int width, height, stride;

    const std::uint32_t* SourceRow(int y) const
    {
        return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(source) + std::ptrdiff_t(y) * stride);
    }
    std::uint32_t* DestinationRow(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(destination) + std::ptrdiff_t(y) * stride);
    }
};

bool Usable(const Frame& f, int radius)
{
    return f.source && f.destination && f.width > 0 && f.height > 0 && f.stride >= (long long)f.width * 4
        && radius > 0 && radius <= kMaxLensRadius;
}

// Half-width of the circle on the row `dy` away from its centre: the largest h
// with h^2 + dy^2 < R^2, or -1 when the row misses it.
int HalfSpan(int dy, int r)
{
    const long long rest = (long long)r * r - (long long)dy * dy;
    if (rest <= 0)
        return -1;
    long long h = (long long)std::sqrt(double(rest));
    while (h * h >= rest)
        --h;
    while ((h + 1) * (h + 1) < rest)
        ++h;
    return int(h);
}

// Calls visit(y, dy, x0, x1) for every row of the lens area that meets the
// circle, with the columns x0..x1 (inclusive) inside both circle and image.
template <typename Visit>
void ForEachSpan(const Frame& f, int cx, int cy, int radius, Visit visit)
{
    const int y0 = std::max(cy - radius, 0);
    const int y1 = std::min(cy + radius, f.height - 1);
    for (int y = y0; y <= y1; ++y) {
        const int dy = y - cy;
        const int span = HalfSpan(dy, radius);
        if (span < 0)
            continue;
        const int x0 = std::max({cx - radius, cx - span, 0});
        const int x1 = std::min({cx + radius, cx + span, f.width - 1});
        if (x0 <= x1)
            visit(y, dy, x0, x1);
    }
}

Offset ComputeOffset(LensKind kind, int dx, int dy, int radius, float k)
{
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    double theta = std::asin(dy / d);
    if (dx < 0)
        theta = 3.1416 - theta;
    if (kind == kTwirl) {
        const double phi = theta + k * std::sin(d * 3.1416 / radius);
        return {std::int32_t(std::cos(phi) * d), std::int32_t(std::sin(phi) * d)};
    }
    const double bend = k * std::cos(d * 3.1416 / 2 / radius);
    const double scaled = d * (kind == kPinch ? 1 + bend : 1 - bend);
    return {std::int32_t(std::cos(theta) * scaled), std::int32_t(std::sin(theta) * scaled)};
}

void BuildTable(LensKind kind, int radius, float k)
{
    if (g_table.kind == kind && g_table.radius == radius && g_table.k == k)
        return;
    const int side = 2 * radius + 1;
    g_table.entries = {};
    g_table.entries.assign(std::size_t(side) * side, Offset{0, 0});
    const long long limit = (long long)radius * radius;
    for (int dy = -radius; dy <= radius; ++dy) {
        Offset* row = g_table.entries.data() + std::size_t(dy + radius) * side + radius;
        for (int dx = -radius; dx <= radius; ++dx) {
            // Every offset closer than R^2 (which for R >= 2 is every offset of the square).
            if ((dx != 0 || dy != 0) && std::sqrt(double(dx) * dx + double(dy) * dy) < limit)
                row[dx] = ComputeOffset(kind, dx, dy, radius, k);
        }
    }
    g_table.kind = kind;
    g_table.radius = radius;
    g_table.k = k;
}

void ApplyTable(const Frame& f, int cx, int cy, int radius)
{
    const int side = 2 * radius + 1;
    const int maxX = f.width - 1;
    const int maxY = f.height - 1;
    ForEachSpan(f, cx, cy, radius, [&](int y, int dy, int x0, int x1) {
        const Offset* row = g_table.entries.data() + std::size_t(dy + radius) * side + radius;
        std::uint32_t* dst = f.DestinationRow(y);
        for (int x = x0; x <= x1; ++x) {
            const Offset o = row[x - cx];
            const int sx = std::clamp(cx + o.ox, 0, maxX);
            const int sy = std::clamp(cy + o.oy, 0, maxY);
            dst[x] = f.SourceRow(sy)[sx];
        }
    });
}

void TableLens(LensKind kind, const Frame& f, int cx, int cy, int radius, float k)
{
    if (!Usable(f, radius))
        return;
    BuildTable(kind, radius, k);
    ApplyTable(f, cx, cy, radius);
}

}  // namespace

void LensPinch(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
               int radius, float k, int stride)
{
    TableLens(kPinch, {source, destination, width, height, stride}, cx, cy, radius, k);
}

void LensBulge(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
               int radius, float k, int stride)
{
    TableLens(kBulge, {source, destination, width, height, stride}, cx, cy, radius, k);
}

void LensTwirl(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
               int radius, float k, int stride)
{
    TableLens(kTwirl, {source, destination, width, height, stride}, cx, cy, radius, k);
}

void LensMagnify(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
                 int radius, float k, int stride)
{
    const Frame f{source, destination, width, height, stride};
    if (!Usable(f, radius) || !(k > 0))
        return;
    const int maxX = width - 1;
    const int maxY = height - 1;
    // A factor below 1 or a centre off the picture would sample outside it, so the
    // position is clamped (before truncation, which gives the same integer).
    const auto sample = [k](int d, int c, int max) { return int(std::clamp(d / k + c, 0.0f, float(max))); };
    ForEachSpan(f, cx, cy, radius, [&](int y, int dy, int x0, int x1) {
        const std::uint32_t* src = f.SourceRow(sample(dy, cy, maxY));
        std::uint32_t* dst = f.DestinationRow(y);
        for (int x = x0; x <= x1; ++x)
            dst[x] = src[sample(x - cx, cx, maxX)];
    });
}

void LensFreeTable()
{
    g_table = LensTable{};
}
