#pragma once
// A stamp placed on the photo: its own source picture, its transform, and a
// ready display picture with its hit region, remade only when the transform changes.
#include "port/Geometry.h"

#include <QImage>
#include <QRegion>

class QPainter;

inline constexpr int kStampDefaultScale = 55;
inline constexpr int kStampMinScale = 10;
inline constexpr int kStampMaxScale = 100;
enum FlipDirection : int { FLIP_HORIZONTAL = 1, FLIP_VERTICAL = 2 };

class Stamp {
public:
    // `scale` is the stamp's width in percent of the canvas width.
    Stamp(const QImage& source, int scale, int canvasWidth);
    virtual ~Stamp() = default;

    virtual void Draw(QPainter& painter) const;
    // The same pixels as Draw onto a premultiplied target, drawing only the
    // visible part of the picture (its transparent margin is most of it).
    void DrawShown(QPainter& painter) const;
    // Where DrawShown can change pixels, in canvas coordinates.
    QRect ShownRect() const;
    // The picture DrawShown stretches over ShownRect, premultiplied unless stretched.
    const QImage& ShownPicture() const;
    // Changes whenever DrawShown would draw other pixels at the same place.
    qint64 ShownKey() const { return m_shown.cacheKey(); }
    bool HitTest(int x, int y) const;
    void SetHotspotFraction(double fx, double fy);
    void SetGrabPoint(PixelPoint point);
    void MoveTo(int x, int y);
    void SetScale(int scale);
    void Rotate(int delta);
    void Flip(int direction);

    void SetRect(const PixelRect& rect) { m_rect = rect; }
    const PixelRect& GetRect() const { return m_rect; }
    int GetScale() const { return m_scale; }
    int GetAngle() const { return m_angle; }
    int GetMirrorParity() const { return (m_mirrorCount + m_vFlipCount) % 2; }
    const QImage& Display() const { return m_display; }
    const QImage& Source() const { return m_source; }
    PixelPoint Hotspot() const { return m_hotspot; }

private:
    bool Rebuild();

    int m_mirrorCount = 0;
    int m_vFlipCount = 0;
    int m_mirrored = 0;
    int m_vFlipped = 0;
    int m_flipOp = -1;
    int m_side = 0;
    PixelPoint m_hotspot;
    PixelRect m_rect;
    QImage m_display;
    // The display's visible part, premultiplied, and where it lies in the display.
    QImage m_shown;
    QRect m_shownRect;
    QImage m_source;
    QRegion m_region;
    int m_scale = kStampDefaultScale;
    int m_canvasWidth = 0;
    int m_angle = 0;
};
