/*
 * Rasterises SVG text or files into images, fills @KEY@ placeholders in SVG templates, and derives
 * shadowed, greyed, white-mask and outline variants of pictures. RenderButton chains these steps:
 * it chooses state colours, fills the style's tile template, rasterises it, adds a blurred shadow,
 * paints the pictogram, and greys the result for the "hide" state. BlurAlpha is the shared blur
 * behind both the shadows and the outlines.
 */
#include "Render.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <vector>

namespace art {

namespace {

// Also serves as the shadow colour, the outline's dark edge, and Palette's fallback.
const QColor kInk(0x2D, 0x2A, 0x4A);

// Three box blurs approximate a Gaussian of the given radius on an alpha plane.
void BlurAlpha(std::vector<float>& a, int w, int h, int radius)
{
    // Radius 0 or less leaves the plane untouched.
    if (radius < 1)
        return;
    std::vector<float> tmp(a.size());
    // Each pass blurs rows into tmp, then columns back into a, so three passes yield a smooth,
    // bell-like falloff.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            float sum = 0;
            // Primes a running sum for the window centred on x = 0, with out-of-range samples
            // repeating the border.
            for (int x = -radius; x <= radius; ++x)
                sum += a[y * w + std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[y * w + x] = sum / (2 * radius + 1);
                // Slides the window: after output x, it adds sample x + r + 1 and drops x − r. The
                // cost does not depend on the radius; with radius 2 each output averages 5
                // samples.
                sum += a[y * w + std::min(x + radius + 1, w - 1)] - a[y * w + std::max(x - radius, 0)];
            }
        }
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int y = -radius; y <= radius; ++y)
                sum += tmp[std::clamp(y, 0, h - 1) * w + x];
            for (int y = 0; y < h; ++y) {
                a[y * w + x] = sum / (2 * radius + 1);
                sum += tmp[std::min(y + radius + 1, h - 1) * w + x] - tmp[std::max(y - radius, 0) * w + x];
            }
        }
    }
}

struct ButtonStyle {
    const char* tile;   // template under assets/buttons/
    QSize size;
    QRectF icon;        // where the pictogram sits on the unpressed face
    bool colouredFace;  // round buttons: the face carries the accent colour
    // Given in the tile's own pixels, and also used to lower the pictogram.
    qreal press;        // how far the face moves down when pushed
};

ButtonStyle StyleOf(const QString& name)
{
    if (name == "round")
        return {"tile_round.svg", QSize(41, 41), QRectF(8.5, 7, 24, 24), true, 2};
    if (name == "bottom")
        return {"tile_bottom.svg", QSize(118, 100), QRectF(29, 16, 60, 60), false, 5};
    if (name == "arrow")
        return {"tile_arrow.svg", QSize(35, 30), QRectF(9.5, 4.5, 16, 16), false, 2};
    // Any unrecognised name falls back to the left tile.
    return {"tile_left.svg", QSize(144, 120), QRectF(32, 16, 80, 80), false, 6};
}

QColor Mix(QColor a, QColor b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

} // namespace

QColor Palette(const QString& name)
{
    static const QHash<QString, QColor> colours = {
        {"blue", QColor(0x3D, 0xB4, 0xF2)},   {"yellow", QColor(0xFF, 0xC9, 0x3C)},
        {"coral", QColor(0xFF, 0x6F, 0x61)},  {"green", QColor(0x5C, 0xC8, 0x51)},
        {"purple", QColor(0x9B, 0x6B, 0xDE)}, {"ink", kInk},
    };
    // An unknown name gives ink.
    return colours.value(name, kInk);
}

QImage RenderSvgText(const QByteArray& svg, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    // If the renderer rejects the data, a null image is returned rather than the transparent
    // canvas.
    if (!renderer.isValid())
        return {};
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QImage RenderSvgFile(const QString& path, QSize size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return RenderSvgText(file.readAll(), size);
}

QByteArray FillTemplate(const QString& path, const QHash<QString, QString>& values)
{
    QFile file(path);
    // An unreadable template yields an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    for (auto it = values.begin(); it != values.end(); ++it)
        text.replace('@' + it.key() + '@', it.value());
    return text.toUtf8();
}

QImage WithShadow(const QImage& picture, QPointF offset, qreal blurRadius, qreal opacity)
{
    const QImage src = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width(), h = src.height();
    std::vector<float> a(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            a[y * w + x] = qAlpha(row[x]) / 255.0f;
    }
    // The radius is divided by 1.7 because three box passes spread wider than one. For example, 6
    // becomes a box radius of 4.
    BlurAlpha(a, w, h, int(std::lround(blurRadius / 1.7)));
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int al = int(std::lround(a[y * w + x] * opacity * 255));
            // The ink colour is given the blurred alpha scaled by opacity, then premultiplied to
            // match the image format.
            row[x] = qPremultiply(qRgba(kInk.red(), kInk.green(), kInk.blue(), al));
        }
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // The shadow keeps the picture's size, so anything the offset pushes past the edge is clipped.
    p.drawImage(offset, shadow);
    p.drawImage(0, 0, src);
    return out;
}

QImage Greyed(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int grey = qGray(row[x]);
            // Grey 0 maps to 150 and 255 to 250, giving a pale, low-contrast image. Blue is lifted
            // by 4 (capped at 255) and alpha is cut to three quarters.
            const int light = 150 + grey * 100 / 255;
            row[x] = qRgba(light, light, light + 4 > 255 ? 255 : light + 4, qAlpha(row[x]) * 3 / 4);
        }
    }
    return out;
}

QImage ShapeAlpha(const QImage& filled)
{
    QImage out = filled.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = qRgba(255, 255, 255, qAlpha(row[x]));
    }
    return out;
}

QImage OutlineOf(const QImage& filled, int band)
{
    const QImage src = filled.convertToFormat(QImage::Format_ARGB32);
    // Work on a margin of clear pixels, so that edges lying on the picture's border get their band too.
    const int pad = band, w = src.width() + 2 * pad, h = src.height() + 2 * pad;
    std::vector<float> inside(size_t(w) * h, 0.0f);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            inside[(y + pad) * w + x + pad] = qAlpha(src.pixel(x, y)) / 255.0f;
    // Eroding by blurring and thresholding gives a band of even width along the edge.
    std::vector<float> eroded = inside;
    // The wide blur falls below 1 near the edges. The threshold below keeps as core only pixels
    // whose surroundings are almost fully covered (0.92 to 1.0 maps to 0 to 1).
    BlurAlpha(eroded, w, h, band / 2);
    std::vector<float> inner = inside;
    // The narrower blur crosses 0.5 near the shape's edge. Where the ring's inner part is above
    // it, the band turns white, while the outer rim stays ink. For example, band 10 gives blur
    // radii 5 and 3.
    BlurAlpha(inner, w, h, band / 5 + 1);
    QImage out(src.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const size_t i = size_t(y + pad) * w + x + pad;
            const float core = std::clamp((eroded[i] - 0.92f) * 12.5f, 0.0f, 1.0f);
            const float ring = std::clamp(inside[i] - core, 0.0f, 1.0f);
            // Dark edge outside, white band inside it: readable on any photo.
            const float whiteCore = std::clamp((inner[i] - 0.5f) * 2.0f, 0.0f, 1.0f) * ring;
            // t is the white share within the ring. The guard avoids dividing by zero where there
            // is no ring.
            const float t = ring > 0 ? whiteCore / ring : 0;
            const QColor c = Mix(kInk, Qt::white, t);
            row[x] = qRgba(c.red(), c.green(), c.blue(), int(ring * 235));
        }
    }
    return out;
}

QImage RenderButton(const QString& assetsDir, const QString& iconPath, const QString& style,
                    QColor accent, const QString& state)
{
    const ButtonStyle st = StyleOf(style);
    // "down" and "select" both lower the face. "hide" keeps the plain face and is only greyed at
    // the end.
    const bool pressed = state == "down" || state == "select";
    QColor face = Qt::white;
    QColor lip = accent.darker(125);
    qreal iconScale = 1.0;
    if (st.colouredFace) {
        face = accent;
        if (state == "over")
            face = Mix(accent, Qt::white, 0.3);
        if (pressed)
            face = accent.darker(115);
        lip = accent.darker(150);
    } else if (state == "over") {
        face = QColor(0xFF, 0xF4, 0xC4);
        iconScale = 1.08;
    } else if (state == "down") {
        face = QColor(0xE2, 0xEC, 0xF6);
        iconScale = 0.96;
    } else if (state == "select") {
        face = QColor(0xFF, 0xD8, 0x4D);
        lip = QColor(0xE0, 0x8E, 0x00);
    }
    // The same offset is passed to the template and used for the icon, so they move together.
    const qreal dy = pressed ? st.press : 0;
    const QHash<QString, QString> values = {
        {"FACE", face.name()}, {"LIP", lip.name()}, {"DY", QString::number(dy)},
        {"RING", state == "select" ? QColor(0xFF, 0x6F, 0x61).name() : kInk.name()},
        {"HILITE", state == "over" ? "0.9" : "0.6"},
    };
    const QImage tile = RenderSvgText(FillTemplate(assetsDir + "/buttons/" + st.tile, values), st.size);
    // The shadow scales with height: a 120 px tile gets offset 5, blur 7 and opacity 0.35. When
    // pressed, the offset shrinks to 1 and the opacity to 0.2.
    QImage out = WithShadow(tile, QPointF(0, pressed ? 1 : st.size.height() / 30.0 + 1),
                            st.size.height() / 20.0 + 1, pressed ? 0.2 : 0.35);
    QSvgRenderer icon(iconPath);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        // The icon follows the pressed face and is scaled about its own centre. For example, an 80
        // px icon becomes 86.4 px on hover.
        QRectF r = st.icon.translated(0, dy);
        const QPointF c = r.center();
        r.setSize(r.size() * iconScale);
        r.moveCenter(c);
        icon.render(&p, r);
    }
    return state == "hide" ? Greyed(out) : out;
}

} // namespace art
