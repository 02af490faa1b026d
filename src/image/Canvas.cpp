#include "image/Canvas.h"

#include "image/ImageFile.h"

#include <QPainter>

namespace {

// An opaque photo (every decoded JPEG) is viewed as 32-bit RGB, the same bytes,
// which Qt scales and draws without a detour through premultiplied alpha. The
// view is bare: the photo's texts and tags stay behind.
QImage OpaqueView(const QImage& photo)
{
    const auto bare = [&photo] {
        return QImage(photo.constBits(), photo.width(), photo.height(), photo.bytesPerLine(), QImage::Format_RGB32);
    };
    if (photo.format() == QImage::Format_RGB32)
        return bare();
    if (photo.format() != QImage::Format_ARGB32 && photo.format() != QImage::Format_ARGB32_Premultiplied)
        return photo;
    const int width = photo.width();
    for (int y = 0; y < photo.height(); ++y) {
        // A whole row at a time, which the compiler turns into vector code.
        const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        QRgb all = 0xFF000000;
        for (int x = 0; x < width; ++x)
            all &= row[x];
        if (qAlpha(all) != 255)
            return photo;
    }
    return bare();
}

} // namespace

QImage MakeCanvas(const QImage& source)
{
    if (source.isNull())
        return {};
    const QImage view = OpaqueView(source);
    const QSize fitted = FitInside(view.size(), kCanvasMaxWidth, kCanvasMaxHeight);
    QImage photo = fitted == view.size()
        ? view
        : view.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const int w0 = photo.width();
    const int h0 = photo.height();
    int cw = 0;
    int ch = 0;
    if (w0 * kCanvasMaxHeight > h0 * kCanvasMaxWidth) {
        cw = w0;
        ch = w0 * kCanvasMaxHeight / kCanvasMaxWidth;
    } else {
        ch = h0;
        cw = h0 * kCanvasMaxWidth / kCanvasMaxHeight;
    }
    if (cw >= kCanvasMaxWidth) {
        cw = kCanvasMaxWidth;
    } else if (cw % 4 != 0) {
        cw = cw - cw % 4 + 4;
        ch = cw * kCanvasMaxHeight / kCanvasMaxWidth;
    }

    // An opaque photo that covers the whole canvas is the canvas (a scaled photo is
    // converted where it lies, a view is copied).
    if (photo.format() == QImage::Format_RGB32 && photo.size() == QSize(cw, ch))
        return std::move(photo).convertToFormat(QImage::Format_ARGB32);

    // Composed premultiplied, the fastest surface to paint on; every pixel ends
    // opaque, where premultiplied and plain ARGB are the same bytes.
    QImage canvas(cw, ch, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return {};
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage((cw - w0) / 2, (ch - h0) / 2, photo);
    }
    canvas.reinterpretAsFormat(QImage::Format_ARGB32);
    return canvas;
}
