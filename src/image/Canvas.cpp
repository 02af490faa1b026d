#include "image/Canvas.h"

#include "image/ImageFile.h"

#include <QPainter>

QImage MakeCanvas(const QImage& source)
{
    if (source.isNull())
        return {};
    const QSize fitted = FitInside(source.size(), kCanvasMaxWidth, kCanvasMaxHeight);
    const QImage photo = fitted == source.size()
        ? source
        : source.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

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
