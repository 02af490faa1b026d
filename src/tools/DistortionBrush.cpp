/*
 * Applies one distortion at a point. The four lens kinds go to the Lens functions with a shared
 * LensTable and fixed factors. Mesh items go through FunnyFace, which selects the item's filter
 * file and reports the area it writes whole. Outline keeps the last item's mask picture and fits
 * it into the brush square. BrushRadius and Reach give the radius and the canvas area a stroke can
 * change.
 */
#include "tools/DistortionBrush.h"

#include "effects/Lens.h"
#include "image/ImageFile.h"


namespace {

// Pixels of a 32-bit picture as words.
const std::uint32_t* Words(const QImage& image)
{
    // Each pixel of a 32-bit scan line is read as one word; the stride is passed separately to the
    // lenses.
    return reinterpret_cast<const std::uint32_t*>(image.constBits());
}
std::uint32_t* Words(QImage& image)
{
    return reinterpret_cast<std::uint32_t*>(image.bits());
}

} // namespace

int DistortionBrush::BrushRadius(int strength, int canvasHeight)
{
    // The share in single precision, its product with the height not rounded again
    // before the truncation (strength 100 on a 480-high canvas gives 215, not 216).
    const float share = static_cast<float>(strength) * 0.35f / 100.0f + 0.1f;
    // For example, strength 0 on a 480-high canvas gives a share of 0.1 and a radius of 48.
    return static_cast<int>(static_cast<double>(canvasHeight) * share);
}

QRect DistortionBrush::Reach(QPoint centre, int radius, QSize canvas)
{
    // The lenses write the square of side 2 x radius + 1 around the centre, the
    // mesh and the outline the square of side 2 x radius from its corner.
    return QRect(centre.x() - radius, centre.y() - radius, 2 * radius + 1, 2 * radius + 1)
        & QRect(QPoint(0, 0), canvas);
}

bool DistortionBrush::Distort(const DistortionItem& item, const QImage& source, QImage& work, QPoint centre,
                             int radius, FilterLoad* load)
{
    // Cleared first, so a lens or a failed call leaves LastWholeWrite empty.
    m_lastWholeWrite = QRect();
    // Both images must match in size and format, because the lenses walk them with one width,
    // height and stride.
    if (source.isNull() || work.size() != source.size() || work.format() != source.format())
        return false;
    const int w = source.width();
    const int h = source.height();
    const int stride = static_cast<int>(source.bytesPerLine());
    const int x = centre.x();
    const int y = centre.y();
    switch (item.kind) {
    case DistortionKind::Pinch:
        LensPinch(m_lensTable, Words(source), Words(work), w, h, x, y, radius, kPinchFactor, stride);
        return true;
    case DistortionKind::Magnify:
        LensMagnify(Words(source), Words(work), w, h, x, y, radius, kMagnifyFactor, stride);
        return true;
    case DistortionKind::Bulge:
        LensBulge(m_lensTable, Words(source), Words(work), w, h, x, y, radius, kBulgeFactor, stride);
        return true;
    case DistortionKind::Twirl:
        LensTwirl(m_lensTable, Words(source), Words(work), w, h, x, y, radius, kTwirlFactor, stride);
        return true;
    case DistortionKind::Mesh: break;
    }
    if (item.filterPath.isEmpty())
        return false;
    // The filter is selected on every mesh call, and its load result is passed out only when a
    // pointer is given.
    const FilterLoad loaded = m_funnyFace.SelectFilter(item.filterPath);
    if (load)
        *load = loaded;
    m_funnyFace.Apply(Words(source), Words(work), w, h, x, y, radius);
    m_lastWholeWrite = m_funnyFace.WrittenArea(w, h, x, y, radius).ToQt();
    return true;
}

const QImage* DistortionBrush::Outline(const DistortionItem& item, QPoint centre, int radius, QRect* rect)
{
    // The mask is decoded only when the item's path changes; an empty path clears it.
    if (item.maskPath != m_maskPath) {
        m_maskPath = item.maskPath;
        m_mask = m_maskPath.isEmpty() ? QImage() : LoadImageFile(m_maskPath);
    }
    if (m_mask.isNull() || m_mask.width() <= 0 || m_mask.height() <= 0)
        return nullptr;
    const int side = 2 * radius;
    // The longer side becomes 2 x radius and the other keeps the ratio; for example a 200 x 100
    // mask with radius 50 gives 100 x 50.
    const QSize fit = m_mask.height() < m_mask.width() ? QSize(side, m_mask.height() * side / m_mask.width())
                                                        : QSize(m_mask.width() * side / m_mask.height(), side);
    // A zero radius or a very thin mask gives an empty size; *rect is then not written.
    if (fit.isEmpty())
        return nullptr;
    *rect = QRect(centre - QPoint(radius, radius), fit);
    // The rectangle's top-left is the centre minus the radius on both axes, so the fit starts at
    // the corner of the brush square.
    return &m_mask;
}
