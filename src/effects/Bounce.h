#pragma once
// The bouncing inset animation: a scaled copy of the picture travels over it,
// bounces off the frame's edges and grows and shrinks between contacts.
#include "port/Geometry.h"

class QImage;

class BounceAnimation {
public:
    // The frame the inset bounces in; it takes effect at the next contact or start.
    void SetFrameSize(int width, int height);
    // Starts the inset centred at (x, y) with half-width r and half-height s,
    // moving at `angleDegrees` (clockwise from the x axis, y pointing down).
    void Start(int x, int y, int r, int s, int angleDegrees);
    // Draws `source` over `destination`, advances the inset and draws it.
    void Render(const QImage& source, QImage& destination);
    // The rectangle the last frame's inset was drawn into.
    PixelRect Inset() const { return m_inset; }

private:
    // Travel distance until the inset, growing or shrinking as it goes, touches an edge.
    void FindNextContact();

    int m_frameWidth = 0;
    int m_frameHeight = 0;
    // The inset at the last contact or turn: centre, half-width and half-height.
    int m_x = 0, m_y = 0, m_r = 0, m_s = 0;
    double m_sinA = 0, m_cosA = 1;
    int m_growth = 1;  // +1 growing, -1 shrinking
    int m_t = 0;       // distance travelled since the last contact or turn
    int m_steps = 0;   // distance from there to the next contact
    bool m_horizontalContact = false;
    PixelRect m_inset;
};
