/*
 * Shifts each row sideways along a sine of its row plus m_phase, which advances kRowsPerFrame each
 * Render; the edge pixels are repeated where a shift uncovers them.
 */
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kAmplitude = 20;

}  // namespace

void WaveAnimation::Render(const std::uint32_t* source, std::uint32_t* destination, int width, int height)
{
    const int w = width;
    // A zero width copies no rows, so src[w - 1] is never read.
    const int rows = w > 0 ? height : 0;
    for (int y = 0; y < rows; ++y) {
        const double angle = ((y + m_phase) % kPeriodRows) / double(kPeriodRows) * 6.2831852;
        const int shift = static_cast<int>(std::sin(angle) * kAmplitude);
        const std::uint32_t* src = source + std::size_t(y) * w;
        std::uint32_t* dst = destination + std::size_t(y) * w;
        // Columns whose sample falls off a side repeat that side's edge pixel.
        const int first = std::clamp(-shift, 0, w);
        // Example: w = 100, shift = 20 gives first 0 and last 80, so columns 80 to 99 repeat
        // src[99]; shift = -20 makes columns 0 to 19 repeat src[0].
        const int last = std::clamp(w - shift, first, w);
        std::fill(dst, dst + first, src[0]);
        std::memcpy(dst + first, src + first + shift, std::size_t(last - first) * sizeof(std::uint32_t));
        std::fill(dst + last, dst + w, src[w - 1]);
    }
    m_phase = (m_phase + kRowsPerFrame) % kPeriodRows;
}
