#pragma once
// Pictures the tests build their photos from.
#include <QImage>
#include <QRandomGenerator>

#include <cmath>
#include <vector>

// A photo with something for a lens to move: a diagonal colour ramp.
inline QImage RampPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x + y) % 256));
    return image;
}

// Fine detail everywhere, the worst a photo can be for the file's size: blobs
// of 3 x 3 pixels, each lighter or darker at random by up to 48, and a grain of
// up to 12 on every pixel, over slow waves of colour. At 800 x 600 the frame
// takes it unscaled, so no detail is averaged away.
inline QImage DetailedPhoto()
{
    constexpr int kW = 800, kH = 600, kBlob = 3;
    QRandomGenerator random(11);
    std::vector<int> blobs(std::size_t((kW / kBlob + 1) * (kH / kBlob + 1)));
    for (int& blob : blobs)
        blob = int(random.bounded(97)) - 48;
    QImage photo(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int light = blobs[std::size_t((y / kBlob) * (kW / kBlob + 1) + x / kBlob)] + int(random.bounded(25)) - 12;
            const int r = 120 + int(70 * std::sin(x * 0.013) * std::cos(y * 0.017)) + light;
            const int g = 120 + int(70 * std::sin(x * 0.007 + 2) * std::sin(y * 0.011)) + light;
            const int b = 110 + int(60 * std::cos(x * 0.019 + y * 0.005)) + light / 2;
            photo.setPixel(x, y, qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255)));
        }
    return photo;
}
