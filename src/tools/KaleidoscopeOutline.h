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
    // Draws that outline into `target`.
    void DrawOutline(const QString& maskPath, QImage& target, QPoint centre, int size);

private:
    const QImage& Mask(const QString& maskPath);

    QString m_maskPath;
    QImage m_mask;
};
