/*
 * Builds effect previews and warp mesh files from a few mathematical maps. FieldOf turns a warp
 * name into a displacement field over unit coordinates (y downward). WriteFilter samples that
 * field on the lattice to write a mesh, while WarpThumbnail inverts it and redraws the face
 * picture. The warp, lens and wave/ripple thumbnails all go through Resample, which asks a mapping
 * where each output pixel's content comes from and reads it bilinearly with Sample.
 * KaleidoThumbnail masks a piece of the scene with a shape's alpha, gets tile positions from
 * Layout, and paints plain, mirrored or rotated copies at those positions depending on the layout
 * type.
 */
#include "Effects.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QTextStream>
#include <QTransform>
#include <cmath>
#include <functional>
#include <vector>

namespace art {

namespace {

// Funny-face warps live on a 200 x 200 lattice with a step of 10 (21 x 21 points).
// The face in the warp area has its eyes, cheeks, mouth and chin at these places
// (fractions of the area), the same places as in the face picture of the thumbnails.
constexpr int kLattice = 200;
// 200 / 10 + 1 gives 21 lattice points per side, 441 in all.
constexpr int kStep = 10;
const QPointF kEyeL(0.37, 0.43), kEyeR(0.63, 0.43);
const QPointF kCheekL(0.29, 0.63), kCheekR(0.71, 0.63);
const QPointF kMouth(0.5, 0.69);

using Field = std::function<QPointF(QPointF)>;

// Anisotropic bell: 1 at d = 0, and 1/e at d = (sx, 0) or (0, sy).
double Gauss(QPointF d, double sx, double sy)
{
    return std::exp(-(d.x() * d.x()) / (sx * sx) - (d.y() * d.y()) / (sy * sy));
}

// Zero on the edge of the area, so the warped part joins the untouched photo.
double Window(QPointF p)
{
    // Equals 1 at the centre (16 · 0.25 · 0.25) and falls towards the border. For example, (0.5,
    // 0.1) gives 16 · 0.25 · 0.09 = 0.36.
    return 16 * p.x() * (1 - p.x()) * p.y() * (1 - p.y());
}

// A push away from (amount > 0) or toward (amount < 0) a centre, fading with distance.
QPointF Swell(QPointF p, QPointF centre, double amount, double sigma)
{
    // The push points along d, and its size is amount · |d| · exp(-|d|²/sigma²). With bigeyes
    // (1.3, 0.12), a point 0.12 from an eye moves about 1.3 · 0.12 / e ≈ 0.057 of the area.
    const QPointF d = p - centre;
    return d * (amount * Gauss(d, sigma, sigma));
}

// Displacement (in fractions of the area) of the content at p, by warp kind.
Field FieldOf(const QString& kind)
{
    // Each field is multiplied by Window, so lattice points on the border never move.
    if (kind == "bigeyes")
        return [](QPointF p) { return (Swell(p, kEyeL, 1.3, 0.12) + Swell(p, kEyeR, 1.3, 0.12)) * Window(p); };
    if (kind == "bigsmile")
        return [](QPointF p) {
            // x spreads away from the mouth centre. y gets a negative (upward) push that grows
            // with d.x², so the mouth corners lift while its middle stays put.
            const QPointF d = p - kMouth;
            const double g = Gauss(d, 0.2, 0.11);
            return QPointF(d.x() * 0.9 * g, -0.9 * d.x() * d.x() * g) * Window(p);
        };
    if (kind == "conehead")
        return [](QPointF p) {
            // t is 1 at the top edge and reaches 0 at y = 0.6. For example, y = 0.3 gives t = 0.5.
            // Above that line, content is pulled towards the vertical midline and raised most
            // along it.
            const double t = std::clamp((0.6 - p.y()) / 0.6, 0.0, 1.0);
            const double ridge = Gauss(QPointF(p.x() - 0.5, 0), 0.22, 1);
            return QPointF(-(p.x() - 0.5) * 0.45 * t, -0.22 * t * ridge) * Window(p);
        };
    if (kind == "squash")
        return [](QPointF p) { return QPointF((p.x() - 0.5) * 0.3, -(p.y() - 0.5) * 0.55) * Window(p); };
    if (kind == "longchin")
        return [](QPointF p) {
            // Centred below the mouth: content there moves down by up to 0.2 and narrows towards
            // the midline.
            const double g = Gauss(QPointF(p.x() - 0.5, p.y() - 0.72), 0.25, 0.2);
            return QPointF(-(p.x() - 0.5) * 0.25 * g, 0.2 * g) * Window(p);
        };
    if (kind == "chipmunk")
        return [](QPointF p) { return (Swell(p, kCheekL, 1.2, 0.15) + Swell(p, kCheekR, 1.2, 0.15)) * Window(p); };
    if (kind == "tiny")
        return [](QPointF p) { return Swell(p, QPointF(0.5, 0.5), -0.5, 0.45) * Window(p); };
    // An empty function signals an unknown kind; both callers test for it.
    return {};
}

// Bilinear read with the border repeated. For example, x = 3.25 gives x0 = 3 and fx = 0.25, so the
// result is 75% of column 3 and 25% of column 4.
QRgb Sample(const QImage& img, double x, double y)
{
    // The upper bound width − 1.001 keeps x0 + 1 inside the image.
    x = std::clamp(x, 0.0, img.width() - 1.001);
    y = std::clamp(y, 0.0, img.height() - 1.001);
    const int x0 = int(x), y0 = int(y);
    const double fx = x - x0, fy = y - y0;
    const QRgb a = img.pixel(x0, y0), b = img.pixel(x0 + 1, y0);
    const QRgb c = img.pixel(x0, y0 + 1), d = img.pixel(x0 + 1, y0 + 1);
    // Takes Qt's channel accessor as a function pointer, so one blend serves all four channels.
    auto mix = [&](int (*ch)(QRgb)) {
        const double top = ch(a) * (1 - fx) + ch(b) * fx;
        const double bottom = ch(c) * (1 - fx) + ch(d) * fx;
        return int(std::lround(top * (1 - fy) + bottom * fy));
    };
    return qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha));
}

// Every output pixel looks up where its content came from.
QImage Resample(const QImage& src, const std::function<QPointF(QPointF)>& sourceOf)
{
    // ARGB32 stores unpremultiplied values, which Sample blends directly. The result keeps that
    // format.
    const QImage in = src.convertToFormat(QImage::Format_ARGB32);
    QImage out(in.size(), QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // The mapping is given pixel centres, and subtracting 0.5 turns its answer back into
            // pixel-index space. An identity mapping therefore copies each pixel unchanged.
            const QPointF s = sourceOf(QPointF(x + 0.5, y + 0.5));
            out.setPixel(x, y, Sample(in, s.x() - 0.5, s.y() - 0.5));
        }
    return out;
}

// ---- kaleidoscope layouts, as the renderer places its tiles ----

void AddIfAbsent(std::vector<QPoint>& pts, QPoint p)
{
    // Linear search. It stops a point reached by two flood paths from being stored, drawn and
    // expanded twice.
    if (std::find(pts.begin(), pts.end(), p) == pts.end())
        pts.push_back(p);
}

// Gives tile positions for a c × d tile covering W × H. For type 0 they are where hexagon centres
// go; for the other types they are tile corners. The loop bounds start one tile before the edge so
// that partial tiles cover the borders.
std::vector<QPoint> Layout(int type, int W, int H, int c, int d)
{
    std::vector<QPoint> pts;
    // The leftover space is halved, then moved back one tile so the grid starts off-screen. For
    // example, W = 100 and c = 30 give ox = 5 − 30 = −25, and case 5 places columns at −25, 5, 35,
    // 65 and 95. If W divides evenly, ox stays 0.
    int ox = (W % c) / 2, oy = (H % d) / 2;
    if (ox != 0)
        ox -= c;
    if (oy != 0)
        oy -= d;
    switch (type) {
    // A breadth-first flood out from the centre. Each point only spreads in directions leading
    // away from the start, so growth stops once it passes the image edges. The steps are (0, ±2d)
    // and (±1.5c, ±d).
    case 0: {
        const int x0 = W / 2 - c / 2, y0 = H / 2 - d * 2 / 3;
        pts.push_back({x0, y0});
        // pts grows inside the loop, so the size is re-read every pass. p is copied because
        // AddIfAbsent may reallocate the vector.
        for (size_t i = 0; i < pts.size(); ++i) {
            const QPoint p = pts[i];
            if (y0 >= p.y() && p.y() - d > 0)
                AddIfAbsent(pts, {p.x(), p.y() - 2 * d});
            if (p.x() >= x0 && c + p.x() < W) {
                AddIfAbsent(pts, {int(p.x() + 1.5 * c), p.y() - d});
                AddIfAbsent(pts, {int(p.x() + 1.5 * c), p.y() + d});
            }
            if (p.y() >= y0 && d + p.y() < H)
                AddIfAbsent(pts, {p.x(), p.y() + 2 * d});
            if (x0 >= p.x() && p.x() > 0) {
                AddIfAbsent(pts, {int(p.x() - 1.5 * c), p.y() - d});
                AddIfAbsent(pts, {int(p.x() - 1.5 * c), p.y() + d});
            }
        }
        break;
    }
    // Rows are 0.866·d apart, and odd rows shift half a tile left. Afterwards each point gets a
    // twin c/2 further left.
    case 1: {
        for (int i = 0; H > d * (i - 1) * 0.866; ++i)
            for (int j = 0; c * (j - 1) < W; ++j)
                pts.push_back({i % 2 ? c * j - c / 2 : c * j, int((d * i - d / 2) * 0.866)});
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i)
            pts.push_back({pts[i].x() - c / 2, pts[i].y()});
        break;
    }
    // Same flood as case 0, with steps of (±c/2, ±3d/4) and (±c, 0).
    case 2: {
        const int x0 = W / 2 - c / 2, y0 = H / 2 - d / 2;
        pts.push_back({x0, y0});
        for (size_t i = 0; i < pts.size(); ++i) {
            const QPoint p = pts[i];
            if (y0 >= p.y() && p.y() + d / 4 > 0) {
                AddIfAbsent(pts, {p.x() - c / 2, p.y() - d * 3 / 4});
                AddIfAbsent(pts, {p.x() + c / 2, p.y() - d * 3 / 4});
            }
            if (p.y() >= y0 && p.y() + d * 3 / 4 < H) {
                AddIfAbsent(pts, {p.x() - c / 2, p.y() + d * 3 / 4});
                AddIfAbsent(pts, {p.x() + c / 2, p.y() + d * 3 / 4});
            }
            if (x0 >= p.x() && p.x() + c / 2 > 0)
                AddIfAbsent(pts, {p.x() - c, p.y()});
            if (p.x() >= x0 && p.x() + c / 2 < W)
                AddIfAbsent(pts, {p.x() + c, p.y()});
        }
        break;
    }
    case 3: {
        // With d = 40 the pitch is 30. Each point is then duplicated with an offset of (−c/2,
        // −d/2).
        const int pitch = d - d / 4;
        for (int i = 0; (i - 1) * pitch < H; ++i)
            for (int j = 0; c * (j - 1) < W; ++j)
                pts.push_back({c * j, pitch * i - d / 2});
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i)
            pts.push_back({pts[i].x() - c / 2, pts[i].y() - d / 2});
        break;
    }
    // Each point is shifted back half a tile. KaleidoThumbnail draws two rotated tiles per point,
    // the second one at (+c/2, +d/2).
    case 4:
        for (int i = 0; d * i + oy - d / 2 < H; ++i)
            for (int j = 0; c * j + ox - c / 2 < W; ++j)
                pts.push_back({c * j + ox - c / 2, d * i + oy - d / 2});
        break;
    case 5:
        for (int i = 0; d * i + oy < H; ++i)
            for (int j = 0; c * j + ox < W; ++j)
                pts.push_back({c * j + ox, d * i + oy});
        break;
    case 6: {
        // The row pitch shrinks by c·0.577. For example, c = 40 and d = 60 give q ≈ 36.9.
        const double q = d - c * 0.577;
        for (int i = 0; H > oy + i * q - d / 2; ++i)
            for (int j = 0; c * j + ox - c / 2 < W; ++j)
                pts.push_back({c * j + ox - c / 2, int(oy + q * i - d / 2)});
        break;
    }
    default: {
        // Rows are d + e apart. The second pass starts diagonally offset by e·1.707: with c = 60,
        // e = 17 and that pass starts at x = −31.
        const int e = int(c / 3.4142);
        for (int pass = 0; pass < 2; ++pass) {
            const int sx = pass ? int(-c + e * 1.707) : -c;
            int x = sx, y = pass ? int(-d + e * 1.707) : -d;
            for (;;) {
                pts.push_back({x, y});
                if (y >= H)
                    break;
                // Each row keeps adding tiles until one starts at or beyond W.
                while (x < W) {
                    x += c;
                    pts.push_back({x, y});
                }
                x = sx;
                y += d + e;
            }
        }
        break;
    }
    }
    return pts;
}

// The output keeps the tile's size. For 90 and 270, the tile is first stretched to swapped sides,
// so after turning it fills the same box. For example, a 40 × 30 tile is scaled to 30 × 40 and
// then rotated.
QImage Rotated(const QImage& tile, int degrees)
{
    QImage out(tile.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(tile.width() / 2.0, tile.height() / 2.0);
    p.rotate(degrees);
    const QImage r = degrees % 180 ? tile.scaled(tile.height(), tile.width()) : tile;
    p.drawImage(QPointF(-r.width() / 2.0, -r.height() / 2.0), r);
    return out;
}

} // namespace

// Writes a header (step, two zeros, the lattice size twice, the point count), a column-name line,
// and then one "sx sy tx ty" line per lattice point.
bool WriteFilter(const QString& kind, const QString& path)
{
    const Field field = FieldOf(kind);
    // An unknown kind returns false before the file is created or truncated.
    if (!field)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    const int n = kLattice / kStep + 1;
    out << "GRID_POINT_TYPE\n" << kStep << "\n0\n0\n" << kLattice << "\n" << kLattice << "\n" << n * n << "\n";
    out << "source_x source_y target_x target_y\n";
    // Points are written in row-major order, with row as y and col as x.
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const QPointF s(col * kStep, row * kStep);
            // The field works in fractions, so the point is divided by the lattice size and the
            // displacement is scaled back up.
            const QPointF t = s + field(s / kLattice) * kLattice;
            // Rounded targets are clamped to 0..200, so no point leaves the lattice.
            const int tx = std::clamp(int(std::lround(t.x())), 0, kLattice);
            const int ty = std::clamp(int(std::lround(t.y())), 0, kLattice);
            out << int(s.x()) << ' ' << int(s.y()) << ' ' << tx << ' ' << ty << "\n";
        }
    return true;
}

QImage WarpThumbnail(const QString& kind, const QImage& face)
{
    // An unknown kind yields a null image.
    const Field field = FieldOf(kind);
    if (!field)
        return {};
    const double w = face.width(), h = face.height();
    // Resample needs the source of each output pixel, but the field maps sources to targets, so
    // the field is inverted here. Each axis is normalised by its own size, so non-square faces
    // also fit the unit square.
    return Resample(face, [&](QPointF t) {
        // Content at s lands at s + field(s); find s by fixed-point iteration.
        const QPointF tn(t.x() / w, t.y() / h);
        // Starting from s = t, forty rounds of s = t − field(s) settle where field changes slowly
        // enough.
        QPointF s = tn;
        for (int i = 0; i < 40; ++i)
            s = tn - field(s);
        return QPointF(s.x() * w, s.y() * h);
    });
}

QImage LensThumbnail(const QString& kind, const QImage& face)
{
    const double cx = face.width() / 2.0, cy = face.height() / 2.0;
    // The lens radius is 92% of the shorter half side. Pixels outside it, and the exact centre
    // where the angle is undefined, are returned unchanged.
    const double R = std::min(cx, cy) * 0.92;
    return Resample(face, [&](QPointF p) {
        const double dx = p.x() - cx, dy = p.y() - cy;
        const double d = std::hypot(dx, dy);
        if (d >= R || d == 0)
            return p;
        // asin only covers −π/2 to π/2. For dx < 0, reflecting to π − th restores the full angle,
        // so the cos and sin below reproduce dx and dy.
        double th = std::asin(dy / d);
        if (dx < 0)
            th = 3.1416 - th;
        double dd = d, phi = th;
        // Samples at half the distance, a constant 2× zoom, so there is a jump at the rim.
        if (kind == "magnify")
            return QPointF(cx + dx / 2.0, cy + dy / 2.0);
        if (kind == "pinch")
            dd = d * (1 + 0.5 * std::cos(d * 3.1416 / 2 / R));
        else if (kind == "bulge")
            dd = d * (1 - 0.8 * std::cos(d * 3.1416 / 2 / R));
        else
            phi = th + 1.2 * std::sin(d * 3.1416 / R);
        return QPointF(cx + std::cos(phi) * dd, cy + std::sin(phi) * dd);
    });
}

QImage AnimationThumbnail(const QString& kind, const QImage& scene)
{
    const double w = scene.width(), h = scene.height();
    if (kind == "wave")
        return Resample(scene, [&](QPointF p) {
            // x sways by up to 9 px with 2.2 cycles down the height, and y by up to 7 px with 2
            // cycles across the width.
            return QPointF(p.x() + 9 * std::sin(p.y() / h * 6.2832 * 2.2), p.y() + 7 * std::sin(p.x() / w * 6.2832 * 2));
        });
    if (kind == "ripple")
        return Resample(scene, [&](QPointF p) {
            const QPointF c(w * 0.42, h * 0.55);
            const QPointF d = p - c;
            const double r = std::hypot(d.x(), d.y());
            // Skips r < 1 to avoid dividing by a near-zero radius below.
            if (r < 1)
                return p;
            // The ripple oscillates every 2π·8 px of radius and fades with exp(−r / 0.7w).
            const double a = 10 * std::sin(r / 8.0) * std::exp(-r / (w * 0.7));
            return p + d / r * a;
        });
    // Every path below covers the whole image, so out needs no initial fill.
    QImage out(scene.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (kind == "sphere") {
        QRadialGradient bg(QPointF(w / 2, h / 2), w * 0.7);
        bg.setColorAt(0, QColor(0x2E, 0x3F, 0x8F));
        bg.setColorAt(1, QColor(0x1B, 0x1A, 0x3D));
        p.fillRect(out.rect(), bg);
        const QImage in = scene.convertToFormat(QImage::Format_ARGB32);
        const double R = w * 0.42, cx = w / 2, cy = h / 2;
        QImage ball(out.size(), QImage::Format_ARGB32);
        ball.fill(Qt::transparent);
        for (int y = 0; y < ball.height(); ++y)
            for (int x = 0; x < ball.width(); ++x) {
                // Coordinates are normalised to the ball radius, R = 0.42·w. Pixels outside the
                // unit disc stay transparent.
                const double nx = (x + 0.5 - cx) / R, ny = (y + 0.5 - cy) / R;
                const double rr = nx * nx + ny * ny;
                if (rr >= 1)
                    continue;
                const double nz = std::sqrt(1 - rr);
                // On the visible half, atan2 spans ±π/2, so u runs from 0.05 to 0.95 and v from 0
                // to 1. The scene is wrapped around the front of the ball.
                const double u = 0.5 + std::atan2(nx, nz) / 3.1416 * 0.9;
                const double v = 0.5 + std::asin(ny) / 3.1416;
                QColor c = QColor::fromRgba(Sample(in, u * (w - 1), v * (h - 1)));
                // A dot product with a light from the upper left, facing the viewer. It is clamped
                // to 0.3..1.25, and each brightened channel is capped at 1.
                const double light = std::clamp(0.55 + 0.6 * (-0.45 * nx - 0.55 * ny + 0.7 * nz), 0.3, 1.25);
                c = QColor::fromRgbF(std::min(1.0, c.redF() * light), std::min(1.0, c.greenF() * light),
                                     std::min(1.0, c.blueF() * light));
                // (1 − √rr)·R is the distance to the rim in pixels, so alpha ramps over the last
                // pixel, smoothing the edge.
                const double edge = std::clamp((1 - std::sqrt(rr)) * R, 0.0, 1.0);
                c.setAlphaF(edge);
                ball.setPixel(x, y, c.rgba());
            }
        p.drawImage(0, 0, ball);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(QPointF(cx - R * 0.38, cy - R * 0.42), R * 0.16, R * 0.1);
        p.setBrush(QColor(0xFF, 0xC9, 0x3C));
        // Four small yellow dots near the corners.
        for (const QPointF s : {QPointF(0.13, 0.15), QPointF(0.86, 0.2), QPointF(0.82, 0.85), QPointF(0.15, 0.82)})
            p.drawEllipse(QPointF(s.x() * w, s.y() * h), w * 0.018, w * 0.018);
        return out;
    }
    // The bouncing inset: a smaller copy of the picture hopping over it.
    p.drawImage(out.rect(), scene);
    // A translucent white wash makes the picture recede behind the inset.
    p.fillRect(out.rect(), QColor(255, 255, 255, 110));
    const QRectF inset(w * 0.47, h * 0.3, w * 0.42, h * 0.42);
    QPen trail(QColor(0xFF, 0x6F, 0x61), w * 0.025, Qt::DashLine, Qt::RoundCap);
    p.setPen(trail);
    p.setBrush(Qt::NoBrush);
    QPainterPath hop;
    // A dashed trail of two arcs that ends near the inset's lower left.
    hop.moveTo(w * 0.06, h * 0.92);
    hop.quadTo(w * 0.2, h * 0.25, w * 0.34, h * 0.9);
    hop.quadTo(w * 0.42, h * 0.55, w * 0.5, h * 0.72);
    p.drawPath(hop);
    p.setPen(QPen(QColor(0x2D, 0x2A, 0x4A), w * 0.022));
    p.setBrush(Qt::white);
    // A white rounded frame, 2.5% of the width beyond the inset on each side.
    p.drawRoundedRect(inset.adjusted(-w * 0.025, -w * 0.025, w * 0.025, w * 0.025), w * 0.03, w * 0.03);
    p.drawImage(inset, scene);
    return out;
}

QImage KaleidoThumbnail(int type, const QImage& scene, const QImage& shape, QSize size)
{
    const int W = size.width(), H = size.height();
    const double s = 0.3;
    // s blends the box between W/16 and W/2. For W = 320 (integer W/16 = 20), bw = 20 + 0.3·140 =
    // 62.
    const int bw = int(W / 16 + (W * 0.5 - W / 16) * s), bh = int(H / 16 + (H * 0.5 - H / 16) * s);
    const int sw = shape.width(), sh = shape.height();
    int tw, th;
    // Fits the shape's aspect into bw × bh by comparing cross products instead of dividing. For
    // example, a 100 × 50 shape in 62 × 50 compares 3100 with 5000 and gives a 62 × 31 tile.
    if (bw * sh > bh * sw) {
        th = bh;
        tw = th * sw / sh;
    } else {
        tw = bw;
        th = tw * sh / sw;
    }
    // The tile: the shape's alpha filled with a piece of the rainbow, whose stripes show
    // how the copies are mirrored and turned.
    const QImage photo = scene.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    const QImage alpha = shape.scaled(tw, th, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
    QImage tile(tw, th, QImage::Format_ARGB32);
    // The tile is cut from the area centred at (W/4, 3H/10) of the resized scene.
    const int x0 = W / 4 - tw / 2, y0 = H * 3 / 10 - th / 2;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
            tile.setPixel(x, y, (photo.pixel(x0 + x, y0 + y) & 0x00FFFFFF) | (qAlpha(alpha.pixel(x, y)) << 24));
    const QImage T = tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // M is mirrored left to right, F top to bottom, and FM both ways.
    const QImage M = T.mirrored(true, false), F = T.mirrored(false, true), FM = M.mirrored(false, true);

    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const std::vector<QPoint> pts = Layout(type, W, H, tw, th);
    QImage hex;
    if (type == 0) {
        // The canvas side is 2.5 times the tile diagonal, so six copies turned about one point
        // fit. Each is turned by i·60° around the middle of its top edge, with mirrored copies
        // alternating.
        const int g = int(std::sqrt(double(tw * tw + th * th))) + 2, k = int(g * 2.5);
        hex = QImage(k, k, QImage::Format_ARGB32_Premultiplied);
        hex.fill(Qt::transparent);
        QPainter hp(&hex);
        hp.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < 6; ++i) {
            hp.save();
            hp.translate(k / 2 + tw / 2, k / 2);
            hp.rotate(i * 60);
            hp.translate(-(k / 2 + tw / 2), -k / 2);
            hp.drawImage(k / 2, k / 2, i % 2 ? M : T);
            hp.restore();
        }
    }
    const QImage R90 = Rotated(T, 90), R180 = Rotated(T, 180), R270 = Rotated(T, 270);
    auto byAngle = [&](int a) -> const QImage& { return a == 90 ? R90 : a == 180 ? R180 : a == 270 ? R270 : T; };
    // Rows and columns are inferred from point order: a new row starts whenever y changes. They
    // are only used by types 4 to 6, whose layouts emit rows in order.
    int row = 0, col = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) {
            if (pts[i].y() != pts[i - 1].y()) {
                ++row;
                col = 0;
            } else {
                ++col;
            }
        }
        const QPoint pt = pts[i];
        switch (type) {
        case 0:
            p.drawImage(pt.x() - hex.width() / 2, pt.y() - hex.height() / 2, hex);
            break;
        case 4: {
            // byAngle treats any angle other than 90, 180 or 270 as the unturned tile. For
            // example, row 1, col 1 gives 360 and 450, so both copies are T.
            const int a1 = row % 2 ? 180 * col + 180 : 180 * col, a2 = a1 + 90;
            p.drawImage(pt, byAngle(a1));
            p.drawImage(pt + QPoint(tw / 2, th / 2), byAngle(a2));
            break;
        }
        case 5:
            // Even rows use the vertical flips, odd rows the plain and mirrored tiles, alternating
            // along each row.
            p.drawImage(pt, row % 2 ? (col % 2 ? M : T) : (col % 2 ? FM : F));
            break;
        case 6:
            // A checkerboard of plain and mirrored tiles.
            p.drawImage(pt, (row + col) % 2 ? M : T);
            break;
        default:
            p.drawImage(pt, T);
        }
    }
    return out;
}

} // namespace art
