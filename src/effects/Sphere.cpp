#include "Sphere.h"

#include "effects/DiscSpan.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

template <typename T>
T* Row(T* base, int y, int stride)
{
    using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + std::ptrdiff_t(y) * stride);
}

}  // namespace

SphereAnimation::Entry SphereAnimation::ComputeEntry(int dx, int dy, int r, int w, int h)
{
    const float theta = float(std::acos(double(dy) / r));
    const int v = h - int(h * theta / 3.1416);
    // Rounding can push the ratio a hair past 1 next to the rim, where asin has no value.
    const double ratio = std::clamp(dx / (std::sin(double(theta)) * r), -1.0, 1.0);
    const double a = std::asin(ratio);
    const float f = float(a + 1.5708);
    const int u = int(w * f / 3.1416);
    // Tiny frames can reach row H; keep every entry inside the picture.
    return {std::clamp(u, 0, w - 1), std::clamp(v, 0, h - 1)};
}

bool SphereAnimation::Render(const std::uint32_t* source, std::uint32_t* destination, int width, int height,
                             int stride)
{
    const int w = width;
    const int h = height;
    if (w <= 0 || h <= 0 || (long long)w * h > kSphereTableEntries || stride < (long long)w * 4)
        return false;

    const int r = h < w ? h / 2 : w / 2;
    const int cx = w / 2;
    const int cy = h / 2;
    if (m_table.empty())
        m_table.resize(kSphereTableEntries);
    const bool cached = w == m_cachedWidth && h == m_cachedHeight;
    m_cachedWidth = w;
    m_cachedHeight = h;
    // The offset may come from a wider frame; (u + offset) mod W is unchanged by reducing it.
    const int offset = m_offset % w;

    for (int y = std::max(cy - r, 0); y <= std::min(cy + r, h - 1); ++y) {
        const int dy = y - cy;
        const int span = DiscHalfSpan(dy, r);
        if (span < 0)
            continue;
        const int x0 = std::max(cx - span, 0);
        const int x1 = std::min(cx + span, w - 1);
        Entry* entries = m_table.data() + std::size_t(y) * w;
        if (!cached) {
            for (int x = x0; x <= x1; ++x)
                entries[x] = ComputeEntry(x - cx, dy, r, w, h);
        }
        std::uint32_t* dst = Row(destination, y, stride);
        for (int x = x0; x <= x1; ++x) {
            int u = entries[x].u + offset;
            if (u >= w)
                u -= w;
            dst[x] = Row(source, entries[x].v, stride)[u];
        }
    }

    m_offset = (m_offset + w / FramesPerTurn()) % w;
    return true;
}
