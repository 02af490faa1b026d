#pragma once
// The horizontal sine wave animation: each row of the frame is shifted sideways
// by a sine of its row number, and the sine walks down the picture frame by frame.
#include <cstdint>

// Frame size of the wave; frames are W x H words 0x00RRGGBB, pitch W words.
void WaveSetSize(int width, int height);

// Draws one frame from `source` into `destination`, then moves the wave on.
void WaveRender(const std::uint32_t* source, std::uint32_t* destination);
