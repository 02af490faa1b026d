#pragma once
// Water ripples: two height fields advanced by integer arithmetic; each frame
// displaces and shades the picture by the slope of the water.
#include <cstdint>
#include <vector>

// The water of one animation: both height fields and which of them is drawn next.
class RippleField {
public:
    // Both height fields zeroed for a W x H frame (negative sizes count as 0).
    void Resize(int width, int height);
    // Calms the water.
    void Clear();
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The water level the next frame is drawn from at (x, y); 0 outside the field.
    int GetLevel(int x, int y) const;
    // Adds `strength` inside the circle of `radius` around (x, y), clipped to the interior.
    void Drop(int x, int y, int radius, int strength);
    // Draws one frame (W x H words 0x00RRGGBB, pitch W words) and advances the water.
    // Frames smaller than 3 x 3 have no interior and are left as they are.
    void Render(const std::uint32_t* source, std::uint32_t* destination);

private:
    std::vector<int> m_a;
    std::vector<int> m_b;
    int m_width = 0;
    int m_height = 0;
    int m_toggle = 0;  // the field the next advance and drops go to: 0 for m_a, 1 for m_b
};
