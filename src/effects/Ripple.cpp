/*
 * Simulates water on two integer height fields the size of the frame. Drop raises a circle in the
 * field chosen by m_toggle. Render first draws the frame by displacing and shading each interior
 * source pixel by the slope of m_a. It then computes the next heights into one field from the
 * other and flips m_toggle. Neither method writes the outermost rows and columns, so they stay at
 * zero.
 */
#include "Ripple.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kDamping = 5;

// Each channel darkened by `v` (lightened when v is negative), the top byte cleared.
inline std::uint32_t Shade(std::uint32_t pixel, int v)
{
    // Each channel is clamped, so a byte of 64 shaded by 16 gives 48 and by -200 gives 255.
    const int b = std::clamp(int(pixel & 0xFF) - v, 0, 255);
    const int g = std::clamp(int((pixel >> 8) & 0xFF) - v, 0, 255);
    const int r = std::clamp(int((pixel >> 16) & 0xFF) - v, 0, 255);
    return std::uint32_t(r << 16 | g << 8 | b);
}

}  // namespace

void RippleField::Resize(int width, int height)
{
    // The old fields go first, so that both sizes are never held at once.
    m_a = {};
    m_b = {};
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Multiplied in size_t so that a large W x H cannot overflow int.
    const std::size_t cells = std::size_t(width) * std::size_t(height);
    m_a.assign(cells, 0);
    m_b.assign(cells, 0);
    m_width = width;
    m_height = height;
    // After a resize, the next advance and drops go into m_a.
    m_toggle = 0;
}

void RippleField::Clear()
{
    // m_toggle is kept, so the alternation of the fields carries on.
    std::fill(m_a.begin(), m_a.end(), 0);
    std::fill(m_b.begin(), m_b.end(), 0);
}

int RippleField::GetLevel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    return m_a[std::size_t(y) * m_width + x];
}

void RippleField::Drop(int x, int y, int radius, int strength)
{
    const int w = m_width;
    const int h = m_height;
    std::vector<int>& target = m_toggle == 0 ? m_a : m_b;
    // The outermost rows and columns stay flat: they are the neighbours of the border cells.
    const int j0 = x - radius < 1 ? 1 - x : -radius;
    // Example: w = 10, x = 2, radius = 3 gives j0 = -1 and j1 = 3, so columns 1 to 4 are touched;
    // the exclusive end keeps the last one at w - 2.
    const int j1 = x + radius > w - 1 ? w - 1 - x : radius;
    const int i0 = y - radius < 1 ? 1 - y : -radius;
    const int i1 = y + radius > h - 1 ? h - 1 - y : radius;
    const long long r2 = (long long)radius * radius;
    for (int i = i0; i < i1; ++i) {
        int* row = target.data() + std::size_t(y + i) * w;
        for (int j = j0; j < j1; ++j) {
            // The strict comparison leaves out points on the circle, so radius 1 touches only (x,
            // y).
            if ((long long)i * i + (long long)j * j < r2)
                row[x + j] += strength;
        }
    }
}

void RippleField::Render(const std::uint32_t* source, std::uint32_t* destination)
{
    if (m_width < 3 || m_height < 3)
        return;
    const int w = m_width;
    const int h = m_height;
    const long long total = (long long)w * h;
    const int* a = m_a.data();

    for (int y = 1; y <= h - 2; ++y) {
        const long long rowStart = (long long)y * w;
        for (int x = 1; x <= w - 2; ++x) {
            const long long p = rowStart + x;
            // >> 3 floors the slope: dx = 20 samples 2 columns right and darkens by 20; dx = -1
            // samples 1 column left and lightens by 1.
            const int dx = a[p] - a[p + 1];
            const int dy = a[p] - a[p + w];
            const long long q = p + (long long)(dy >> 3) * w + (dx >> 3);
            // A sample outside the buffer leaves that destination pixel unwritten.
            if (q > 0 && q < total)
                destination[p] = dx == 0 ? source[q] & 0x00FFFFFFu : Shade(source[q], dx);
        }
    }

    int* target = m_toggle == 0 ? m_a.data() : m_b.data();
    const int* n = m_toggle == 0 ? m_b.data() : m_a.data();
    for (int y = 1; y <= h - 2; ++y) {
        const std::size_t p0 = std::size_t(y) * w;
        const int* up = n + p0 - w;
        const int* mid = n + p0;
        const int* down = n + p0 + w;
        int* t = target + p0;
        for (int x = 1; x <= w - 2; ++x) {
            const int sum = up[x - 1] + up[x] + up[x + 1] + mid[x - 1] + mid[x + 1] + down[x - 1] + down[x] + down[x + 1];
            const int v = (sum >> 2) - t[x];
            t[x] = v - (v >> kDamping);
        }
    }
    // The next advance writes into the field just read, so the two fields swap roles every frame.
    m_toggle ^= 1;
}
