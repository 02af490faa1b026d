#pragma once
// The kaleidoscope outline: the picked shape's outline, as big as the tile
// the pattern would cut, drawn where a click would centre it. The outline picture
// is decoded once per shape, not on every preview.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class KaleidoscopeOutline {
public:
    // Where the outline of `maskPath` lies for a tile centred on `centre` of a
    // canvas of `canvas` at `size` (0 to 100); empty without an outline.
    QRect OutlineRect(const QString& maskPath, QPoint centre, QSize canvas, int size);
    // The outline picture of `maskPath`.
    const QImage& Mask(const QString& maskPath);

private:

    QString m_maskPath;
    QImage m_mask;
};
