#pragma once
// Pictures the tests build their photos from.
#include <QImage>

// A photo with something for a lens to move: a diagonal colour ramp.
inline QImage RampPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 256));
    return image;
}
