#pragma once
// The horizontal sine wave animation: each row of the frame is shifted sideways
// by a sine of its row number, and the sine walks down the picture frame by frame.
#include <cstdint>

class WaveAnimation {
public:
    // Rows in one period of the sine, and rows it walks down per frame: after
    // FramesPerPeriod() frames the wave is back where it started.
    static constexpr int kPeriodRows = 240;
    static constexpr int kRowsPerFrame = 5;
    static constexpr int FramesPerPeriod() { return kPeriodRows / kRowsPerFrame; }

    // Draws one frame from `source` into `destination`, both W x H words
    // 0x00RRGGBB with a pitch of W words, then moves the wave on.
    void Render(const std::uint32_t* source, std::uint32_t* destination, int width, int height);

private:
    // Only the phase modulo the period matters; keeping it reduced lets it run for
    // ever without overflowing.
    int m_phase = 0;
};
