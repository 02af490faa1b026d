#include "Ripple.h"

#include "Wave.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kDamping = 5;

struct RippleState {
    std::vector<int> a, b;
    int width = 0;
    int height = 0;
    int toggle = 0;
};

RippleState g_ripple;

bool HasInterior() { return g_ripple.width >= 3 && g_ripple.height >= 3; }

// Each channel darkened by `v` (lightened when v is negative), the top byte cleared.
inline std::uint32_t Shade(std::uint32_t pixel, int v)
{
    const int b = std::clamp(int(pixel & 0xFF) - v, 0, 255);
    const int g = std::clamp(int((pixel >> 8) & 0xFF) - v, 0, 255);
    const int r = std::clamp(int((pixel >> 16) & 0xFF) - v, 0, 255);
    return std::uint32_t(r << 16 | g << 8 | b);
}

}  // namespace

void RippleInit(int width, int height)
{
    RippleFree();
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t cells = std::size_t(width) * std::size_t(height);
    g_ripple.a.assign(cells, 0);
    g_ripple.b.assign(cells, 0);
    g_ripple.width = width;
    g_ripple.height = height;
    g_ripple.toggle = 0;
    WaveSetSize(width, height);
}

void RippleFree()
{
    g_ripple.a = {};
    g_ripple.b = {};
    g_ripple.width = 0;
    g_ripple.height = 0;
}

void RippleClear()
{
    std::fill(g_ripple.a.begin(), g_ripple.a.end(), 0);
    std::fill(g_ripple.b.begin(), g_ripple.b.end(), 0);
}

void RippleGetSize(int& width, int& height)
{
    width = g_ripple.width;
    height = g_ripple.height;
}

int RippleGetHeight(int x, int y)
{
    if (x < 0 || y < 0 || x >= g_ripple.width || y >= g_ripple.height)
        return 0;
    return g_ripple.a[std::size_t(y) * g_ripple.width + x];
}

void RippleDrop(int x, int y, int radius, int strength)
{
    const int w = g_ripple.width;
    const int h = g_ripple.height;
    std::vector<int>& target = g_ripple.toggle == 0 ? g_ripple.a : g_ripple.b;
    // The outermost rows and columns stay flat: they are the neighbours of the border cells.
    const int j0 = x - radius < 1 ? 1 - x : -radius;
    const int j1 = x + radius > w - 1 ? w - 1 - x : radius;
    const int i0 = y - radius < 1 ? 1 - y : -radius;
    const int i1 = y + radius > h - 1 ? h - 1 - y : radius;
    const long long r2 = (long long)radius * radius;
    for (int i = i0; i < i1; ++i) {
        int* row = target.data() + std::size_t(y + i) * w;
        for (int j = j0; j < j1; ++j) {
            if ((long long)i * i + (long long)j * j < r2)
                row[x + j] += strength;
        }
    }
}

void RippleRender(const std::uint32_t* source, std::uint32_t* destination)
{
    if (!HasInterior())
        return;
    const int w = g_ripple.width;
    const int h = g_ripple.height;
    const long long total = (long long)w * h;
    const int* a = g_ripple.a.data();

    for (int y = 1; y <= h - 2; ++y) {
        const long long rowStart = (long long)y * w;
        for (int x = 1; x <= w - 2; ++x) {
            const long long p = rowStart + x;
            const int dx = a[p] - a[p + 1];
            const int dy = a[p] - a[p + w];
            const long long q = p + (long long)(dy >> 3) * w + (dx >> 3);
            if (q > 0 && q < total)
                destination[p] = dx == 0 ? source[q] & 0x00FFFFFFu : Shade(source[q], dx);
        }
    }

    int* target = g_ripple.toggle == 0 ? g_ripple.a.data() : g_ripple.b.data();
    const int* n = g_ripple.toggle == 0 ? g_ripple.b.data() : g_ripple.a.data();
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
    g_ripple.toggle ^= 1;
}
