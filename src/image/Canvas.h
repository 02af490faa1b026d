#pragma once
// The white 4:3 canvas an opened photo is placed on.
#include <QImage>

inline constexpr int kCanvasMaxWidth = 1600;
inline constexpr int kCanvasMaxHeight = 1200;

// A photo larger than 1600 x 1200 is first scaled down with smoothing to fit
// inside it. The canvas then takes the photo's size widened to 4:3, its width a
// multiple of 4 and at most 1600; it is opaque white with the photo centred at
// its own size (cropped when wider than the canvas). A null photo gives null.
QImage MakeCanvas(const QImage& photo);
