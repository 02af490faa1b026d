/*
 * Circular lens warps over 32-bit pixel buffers. Pinch, bulge and twirl store each offset's sample
 * position in a LensTable, while the magnifier divides directly. A call first checks the buffers
 * and radius through Usable. Build then fills the table or reuses it, and ApplyTable copies one
 * source word per destination pixel along the circle's rows, which ForEachSpan finds. When the
 * table's reach shows that every sample lies inside the picture, reads go through LinearEntries'
 * word offsets with no clamping; otherwise each sample is clamped to the picture.
 */
#include "Lens.h"

#include "effects/DiscSpan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

struct Frame {
    const std::uint32_t* source;
    std::uint32_t* destination;
    int width, height, stride;

    // Rows are addressed in bytes because the stride need not be a multiple of four; ptrdiff_t
    // keeps y * stride out of int overflow.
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
    // The stride is compared in long long so width * 4 cannot overflow; a radius outside 1 to
    // kMaxLensRadius writes nothing.
    return f.source && f.destination && f.width > 0 && f.height > 0 && f.stride >= (long long)f.width * 4
        && radius > 0 && radius <= kMaxLensRadius;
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
        const int span = DiscHalfSpan(dy, radius);
        // A negative half span from DiscHalfSpan skips the row; both ends are also cut to the
        // image, so a centre off the picture may give no rows.
        if (span < 0)
            continue;
        const int x0 = std::max({cx - radius, cx - span, 0});
        const int x1 = std::min({cx + radius, cx + span, f.width - 1});
        if (x0 <= x1)
            visit(y, dy, x0, x1);
    }
}

// Saturates far beyond any picture, so that a wild factor cannot overflow the conversion.
std::int32_t ToOffset(double v)
{
    // kFar is 2^24, well inside int32; converting NaN or an out-of-range double to an integer is
    // undefined, hence both checks.
    constexpr double kFar = 1 << 24;
    return std::isnan(v) ? 0 : std::int32_t(std::clamp(v, -kFar, kFar));
}

// The part of an entry that depends on the distance alone: the twirl's turn or
// the pinch's and bulge's bend.
double RadialTerm(LensKind kind, double d, int radius, float k)
{
    // 3.1416 stands for pi. The twirl's turn is 0 at the centre and about 0 at the rim, peaking at
    // k halfway; the bend is k at the centre and falls to about 0 at the rim.
    return kind == LensKind::Twirl ? k * std::sin(d * 3.1416 / radius) : k * std::cos(d * 3.1416 / 2 / radius);
}

// `rise` is asin(|dy| / d); asin is odd, so asin(dy / d) is the same value signed.
LensTable::Offset ComputeOffset(LensKind kind, int dx, int dy, double rise, double radial)
{
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    // theta is the angle of (dx, dy): the sign of dy picks the half, and a negative dx reflects it
    // to pi - theta, so (-1, 1) gives pi - pi/4 = 3pi/4.
    double theta = dy < 0 ? -rise : rise;
    if (dx < 0)
        theta = 3.1416 - theta;
    if (kind == LensKind::Twirl) {
        const double phi = theta + radial;
        return {ToOffset(std::cos(phi) * d), ToOffset(std::sin(phi) * d)};
    }
    // Pinch scales the distance by 1 + bend and bulge by 1 - bend; with k 0.5, pinch samples about
    // 1.5 times as far out near the centre.
    const double scaled = d * (kind == LensKind::Pinch ? 1 + radial : 1 - radial);
    return {ToOffset(std::cos(theta) * scaled), ToOffset(std::sin(theta) * scaled)};
}

struct Span {
    int y, dy, x0, x1;
};

void ApplyTable(LensTable& table, const Frame& f, int cx, int cy)
{
    const int radius = table.Radius();
    const int side = 2 * radius + 1;
    const int maxX = f.width - 1;
    const int maxY = f.height - 1;
    const int reach = table.Reach();
    // The pitch is the stride in words; the fast path also needs a whole-word stride and a picture
    // whose word count fits an int32 offset.
    const int pitch = f.stride / 4;
    // Reach bounds every in-circle entry's offset, so when the square of half-side reach around
    // the centre lies inside the picture, no sample needs clamping.
    const bool allInside = cx - reach >= 0 && cx + reach <= maxX && cy - reach >= 0 && cy + reach <= maxY
        && f.stride % 4 == 0 && (long long)f.height * pitch < INT_MAX;
    const std::int32_t* linear = allInside ? table.LinearEntries(pitch) : nullptr;
    const LensTable::Offset* entries = table.Entries();
    const std::uint32_t* centre = allInside ? f.SourceRow(cy) + cx : nullptr;

    std::vector<Span> spans;
    spans.reserve(std::size_t(side));
    // Spans are collected first so that they can be walked again block by block below.
    ForEachSpan(f, cx, cy, radius, [&](int y, int dy, int x0, int x1) { spans.push_back({y, dy, x0, x1}); });

    // The twirl reads its source along turned lines, crossing a picture row every
    // few pixels; walking the circle in small blocks keeps those rows in the caches.
    constexpr std::size_t kBandRows = 16;
    constexpr int kBlockColumns = 64;
    for (std::size_t band = 0; band < spans.size(); band += kBandRows) {
        const std::size_t bandEnd = std::min(band + kBandRows, spans.size());
        int left = INT_MAX, right = INT_MIN;
        for (std::size_t i = band; i < bandEnd; ++i) {
            left = std::min(left, spans[i].x0);
            right = std::max(right, spans[i].x1);
        }
        for (int block = left; block <= right; block += kBlockColumns) {
            for (std::size_t i = band; i < bandEnd; ++i) {
                const Span& s = spans[i];
                // rowStart is the entry for dx 0 in row dy of the (2R + 1)-wide table, so row[x -
                // cx] is column x's entry: R 2 and dy -1 give 1 * 5 + 2 = 7.
                const std::size_t rowStart = std::size_t(s.dy + radius) * side + radius;
                std::uint32_t* dst = f.DestinationRow(s.y);
                const int x0 = std::max(s.x0, block);
                const int x1 = std::min(s.x1, block + kBlockColumns - 1);
                if (allInside) {
                    const std::int32_t* row = linear + rowStart;
                    for (int x = x0; x <= x1; ++x)
                        dst[x] = centre[row[x - cx]];
                    continue;
                }
                const LensTable::Offset* row = entries + rowStart;
                for (int x = x0; x <= x1; ++x) {
                    // Off-picture samples are clamped to the nearest edge pixel.
                    const LensTable::Offset o = row[x - cx];
                    const int sx = std::clamp(cx + o.ox, 0, maxX);
                    const int sy = std::clamp(cy + o.oy, 0, maxY);
                    dst[x] = f.SourceRow(sy)[sx];
                }
            }
        }
    }
}

void TableLens(LensTable& table, LensKind kind, const Frame& f, int cx, int cy, int radius, float k)
{
    if (!Usable(f, radius))
        return;
    table.Build(kind, radius, k);
    ApplyTable(table, f, cx, cy);
}

}  // namespace

void LensTable::Build(LensKind kind, int radius, float k)
{
    // k is compared exactly, so any change of the factor rebuilds the table.
    if (m_kind == kind && m_radius == radius && m_k == k)
        return;
    const int side = 2 * radius + 1;
    m_entries = {};
    m_entries.assign(std::size_t(side) * side, Offset{0, 0});
    const long long limit = (long long)radius * radius;
    // The trigonometry shared by the four (+-dx, +-dy) is worked out once, over one quadrant.
    const int quadrant = radius + 1;
    std::vector<double> radial(std::size_t(quadrant) * quadrant);
    std::vector<double> rise(radial.size());
    // Both quadrant arrays are indexed by |dy| and then |dx|. At (0, 0) d is 0 and asin gives NaN
    // there, but the centre entry is never computed from them.
    for (int ay = 0; ay <= radius; ++ay)
        for (int ax = 0; ax <= radius; ++ax) {
            const double d = std::sqrt(double(ax) * ax + double(ay) * ay);
            radial[std::size_t(ay) * quadrant + ax] = RadialTerm(kind, d, radius, k);
            rise[std::size_t(ay) * quadrant + ax] = std::asin(ay / d);
        }
    int reach = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        Offset* row = m_entries.data() + std::size_t(dy + radius) * side + radius;
        for (int dx = -radius; dx <= radius; ++dx) {
            // Every offset closer than R^2 (which for R >= 2 is every offset of the square).
            if ((dx != 0 || dy != 0) && std::sqrt(double(dx) * dx + double(dy) * dy) < limit) {
                const std::size_t q = std::size_t(std::abs(dy)) * quadrant + std::abs(dx);
                row[dx] = ComputeOffset(kind, dx, dy, rise[q], radial[q]);
            }
            // Only squared distances below R^2 count toward reach, that is, offsets strictly
            // inside the circle.
            if ((long long)dx * dx + (long long)dy * dy < limit)
                reach = std::max({reach, std::abs(row[dx].ox), std::abs(row[dx].oy)});
        }
    }
    m_reach = reach;
    // Clearing the pitch makes the next LinearEntries call recompute the linear form, even at the
    // same pitch.
    m_linear = {};
    m_pitch = 0;
    m_kind = kind;
    m_radius = radius;
    m_k = k;
}

const std::int32_t* LensTable::LinearEntries(int pitch)
{
    if (m_pitch != pitch) {
        m_linear.resize(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_linear[i] = m_entries[i].oy * pitch + m_entries[i].ox;
        m_pitch = pitch;
    }
    return m_linear.data();
}

void LensPinch(LensTable& table, const std::uint32_t* source, std::uint32_t* destination, int width, int height,
               int cx, int cy, int radius, float k, int stride)
{
    TableLens(table, LensKind::Pinch, {source, destination, width, height, stride}, cx, cy, radius, k);
}

void LensBulge(LensTable& table, const std::uint32_t* source, std::uint32_t* destination, int width, int height,
               int cx, int cy, int radius, float k, int stride)
{
    TableLens(table, LensKind::Bulge, {source, destination, width, height, stride}, cx, cy, radius, k);
}

void LensTwirl(LensTable& table, const std::uint32_t* source, std::uint32_t* destination, int width, int height,
               int cx, int cy, int radius, float k, int stride)
{
    TableLens(table, LensKind::Twirl, {source, destination, width, height, stride}, cx, cy, radius, k);
}

void LensMagnify(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx, int cy,
                 int radius, float k, int stride)
{
    const Frame f{source, destination, width, height, stride};
    // !(k > 0) also refuses a NaN factor.
    if (!Usable(f, radius) || !(k > 0))
        return;
    const int maxX = width - 1;
    const int maxY = height - 1;
    // A factor below 1 or a centre off the picture would sample outside it, so the
    // position is clamped (before truncation, which gives the same integer).
    const auto sample = [k](int d, int c, int max) { return int(std::clamp(d / k + c, 0.0f, float(max))); };
    // The source column depends on the column only: worked out once per call.
    const int left = std::max(cx - radius, 0);
    std::vector<int> columns;
    // Index x - left stays in range because each span's x0 is at least left and its x1 at most the
    // last column listed here.
    for (int x = left; x <= std::min(cx + radius, maxX); ++x)
        columns.push_back(sample(x - cx, cx, maxX));
    ForEachSpan(f, cx, cy, radius, [&](int y, int dy, int x0, int x1) {
        // The source row depends only on dy, so it is chosen once per span: k 2 and dy 10 read the
        // row 5 below the centre.
        const std::uint32_t* src = f.SourceRow(sample(dy, cy, maxY));
        std::uint32_t* dst = f.DestinationRow(y);
        for (int x = x0; x <= x1; ++x)
            dst[x] = src[columns[std::size_t(x - left)]];
    });
}
