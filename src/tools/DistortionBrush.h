#pragma once
// The distortion brush, the pixel work of the distortion tool: the mesh warp of
// the picked item's filter or one of the four lenses, applied around a point
// within the brush's reach, and the item's outline for where the next click
// would land. The outline picture is decoded once per item and the lens table
// built once per lens and radius, not on every preview.
#include "effects/FunnyFace/FunnyFace.h"
#include "effects/Lens.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

// What a distortion item does: warp along its mesh file, or one of the four lenses.
enum class DistortionKind { Mesh, Pinch, Magnify, Bulge, Twirl };

// One item of the distortion panel as the tool needs it.
struct DistortionItem {
    DistortionKind kind = DistortionKind::Mesh;
    QString filterPath;  // the mesh file; empty for the lenses or when there is none
    QString maskPath;    // the outline picture; empty for none
};

class DistortionBrush {
public:
    // The brush radius for `strength` (0 to 100) on a canvas `canvasHeight` high:
    // from a tenth to 0.45 of the height.
    static int BrushRadius(int strength, int canvasHeight);
    // The canvas area a distortion or an outline at `centre` can change.
    static QRect Reach(QPoint centre, int radius, QSize canvas);

    // Warps `source` around `centre` into `work`, both ARGB32 of one size; `work`
    // is written only within the reach. False when nothing was written (a mesh
    // item without its file); `load` tells how its file was read.
    bool Distort(const DistortionItem& item, const QImage& source, QImage& work, QPoint centre, int radius,
                 FilterLoad* load = nullptr);
    // The part of `work` the last Distort wrote, every pixel of it: a mesh
    // writes its area whole; empty when not known (a lens may skip pixels).
    const QRect& LastWholeWrite() const { return m_lastWholeWrite; }
    // The item's outline picture and where it lies: fitted into the square of
    // twice the radius around `centre`, keeping its proportions. Null for none.
    const QImage* Outline(const DistortionItem& item, QPoint centre, int radius, QRect* rect);

private:
    FunnyFace m_funnyFace;
    LensTable m_lensTable;
    QString m_maskPath;
    QImage m_mask;
    QRect m_lastWholeWrite;
};
