#pragma once
// Water ripples: two height fields advanced by integer arithmetic; each frame
// displaces and shades the picture by the slope of the water.
#include <cstdint>

// Allocates both height fields zeroed for a W x H frame, and sets the wave's size.
void RippleInit(int width, int height);
// Frees both fields; the size becomes 0 x 0.
void RippleFree();
// Calms the water.
void RippleClear();
void RippleGetSize(int& width, int& height);
// The height the next frame is drawn from at (x, y); 0 outside the field.
int RippleGetHeight(int x, int y);
// Adds `strength` inside the circle of `radius` around (x, y), clipped to the interior.
void RippleDrop(int x, int y, int radius, int strength);
// Draws one frame (W x H words 0x00RRGGBB, pitch W words) and advances the water.
// Frames smaller than 3 x 3 have no interior and are left as they are.
void RippleRender(const std::uint32_t* source, std::uint32_t* destination);
