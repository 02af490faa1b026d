#pragma once
// The bouncing inset animation: a scaled copy of the picture travels over it,
// bounces off the frame's edges and grows and shrinks between contacts.
// It moves within the frame size set by RippleInit.
#include "port/Geometry.h"

class QImage;

// Starts the inset centred at (x, y) with half-width r and half-height s,
// moving at `angleDegrees` (clockwise from the x axis, y pointing down).
void BounceStart(int x, int y, int r, int s, int angleDegrees);
// Draws `source` over `destination`, advances the inset and draws it.
void BounceRender(const QImage& source, QImage& destination);
// The rectangle the last frame's inset was drawn into.
PixelRect BounceInset();
