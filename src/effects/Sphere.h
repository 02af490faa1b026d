#pragma once
// The rotating sphere animation: the picture wrapped around a globe in the middle
// of the frame, turned a twentieth of its width per frame. The mapping from frame
// pixels to picture pixels is computed once per frame size into a fixed table.
#include <cstdint>

// Entries of the mapping table: a little more than the 960 x 720 frame.
inline constexpr int kSphereTableEntries = 694564;

// Draws one frame (pixels inside the globe only) and turns the globe. Frames are
// W x H 32-bit words, `stride` bytes per row. Returns false, drawing nothing and
// keeping the turn, for a frame the table cannot hold (W x H above
// kSphereTableEntries), an empty frame or a stride shorter than a row.
bool SphereRender(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int stride);
