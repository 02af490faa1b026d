#pragma once
// The rotating sphere animation: the picture wrapped around a globe in the middle
// of the frame, turned a twentieth of its width per frame. The mapping from frame
// pixels to picture pixels is computed once per frame size into a fixed table.
#include <cstdint>
#include <vector>

// Entries of the mapping table: a little more than the 960 x 720 frame.
inline constexpr int kSphereTableEntries = 694564;

class SphereAnimation {
public:
    // Frames in one turn: each turns the globe a twentieth of the frame's width.
    static constexpr int FramesPerTurn() { return 20; }

    // Draws one frame (pixels inside the globe only) and turns the globe. Frames are
    // W x H 32-bit words, `stride` bytes per row. Returns false, drawing nothing and
    // keeping the turn, for a frame the table cannot hold (W x H above
    // kSphereTableEntries), an empty frame or a stride shorter than a row.
    bool Render(const std::uint32_t* source, std::uint32_t* destination, int width, int height, int stride);

private:
    struct Entry {
        std::int32_t u;
        std::int32_t v;
    };
    // The picture pixel shown at (dx, dy) from the centre of a globe of radius r
    // in a W x H frame.
    static Entry ComputeEntry(int dx, int dy, int r, int w, int h);

    // Made at its full size with the first frame, so that a change of frame size
    // never allocates.
    std::vector<Entry> m_table;
    int m_cachedWidth = 0;
    int m_cachedHeight = 0;
    int m_offset = 0;  // the turn, in picture columns
};
