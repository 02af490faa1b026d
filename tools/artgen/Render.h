#pragma once
// Turns the SVG sources into the pictures of the data folder.
#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

namespace art {

// Renders an SVG file (or SVG text after placeholder substitution) to a transparent picture.
QImage RenderSvgFile(const QString& path, QSize size);
QImage RenderSvgText(const QByteArray& svg, QSize size);

// Reads an SVG template and replaces every @KEY@ with its value.
QByteArray FillTemplate(const QString& path, const QHash<QString, QString>& values);

// A soft drop shadow made from the picture's own alpha, laid under it.
QImage WithShadow(const QImage& picture, QPointF offset, qreal blurRadius, qreal opacity);

// The picture in grey, faded: the look of a button that cannot be used now.
QImage Greyed(const QImage& picture);

// Only the alpha of a filled shape, in one flat colour.
QImage ShapeAlpha(const QImage& filled);

// A bold outline band just inside the edge of a filled shape; everything else transparent.
QImage OutlineOf(const QImage& filled, int band);

// One skinned button: tile style, accent colour, state ("nor", "over", "down", "select", "hide").
QImage RenderButton(const QString& assetsDir, const QString& iconPath, const QString& style,
                    QColor accent, const QString& state);

// Palette colours by name ("blue", "yellow", "coral", "green", "purple").
QColor Palette(const QString& name);

} // namespace art
