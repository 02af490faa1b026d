#pragma once
// Off-screen surfaces are 32-bit images; these are the block and stretch copies
// between them, which replace the destination pixels instead of blending.
#include "port/Geometry.h"

#include <QImage>

// A surface of the given size in the layout windows paint with.
QImage MakeSurface(int width, int height);
// Copies `srcRect` of `src` to `dst` with its top-left corner at `at`.
void BlockCopy(QImage& dst, PixelPoint at, const QImage& src, const PixelRect& srcRect);
// Copies `srcRect` of `src` into `dstRect` of `dst`, scaled.
void StretchCopy(QImage& dst, const PixelRect& dstRect, const QImage& src, const PixelRect& srcRect);
