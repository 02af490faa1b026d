// The photo window's side of the frame, distortion and kaleidoscope tools: the
// picks from the panels, the previews that follow the pointer on a timer, and
// the clicks that apply them.
#include "photo/PhotoWnd.h"

#include "controls/DisttPlusList.h"
#include "controls/KaleidoList.h"
#include "effects/Lens.h"
#include "image/Bitmaps.h"

#include <QPainter>
#include <cstring>

namespace {

// Distortion previews run every 100 ms and kaleidoscope previews every 30 ms.
constexpr int kDistortionPreviewMs = 100;
constexpr int kKaleidoPreviewMs = 30;

// Pixels of a 32-bit picture as words; both pictures share one layout.
const std::uint32_t* Words(const QImage& image)
{
    return reinterpret_cast<const std::uint32_t*>(image.constBits());
}
std::uint32_t* Words(QImage& image)
{
    return reinterpret_cast<std::uint32_t*>(image.bits());
}

} // namespace

// One window timer serves every tool, and m_timerId holds its id, with 0 meaning none. A start
// always ends any earlier timer first.
void CPhotoWnd::StartToolTimer(UINT id, int milliseconds)
{
    StopToolTimer();
    SetTimer(id, milliseconds);
    m_timerId = id;
}

void CPhotoWnd::StopToolTimer()
{
    // Invalidates even when no timer ran, so a leftover preview is repainted away.
    if (m_timerId != 0) {
        KillTimer(m_timerId);
        m_timerId = 0;
    }
    Invalidate();
}

void CPhotoWnd::OnToolTimer(UINT id)
{
    // Ids that match no tool timer are ignored.
    if (id == TIMER_DISTT_PREVIEW)
        PreviewDistortionAtPointer();
    else if (id == TIMER_KALEIDO_PREVIEW)
        KaleidoPreviewTick();
    else if (id == TIMER_ANIMATION)
        AnimationTick();
}

void CPhotoWnd::SetFrame(const CBitmapMore* picture, int operation)
{
    // A null pointer or an empty picture means the frame is removed.
    const bool given = picture && !picture->isNull();
    // Records name the frame they take away by its own path, so that undo brings
    // back the frame that was on show.
    const bool replacing = !m_frame.isNull();
    // With neither a frame shown nor one given, nothing is recorded.
    if (replacing) {
        m_frame = QImage();
        if (!given) {
            m_pending.path = m_framePath;
            AddUndo(0, 0, operation);
            m_framePath.clear();
        }
    }
    if (given) {
        if (replacing) {
            // Putting a frame over another records FRAME_REPLACED naming the old frame, so undo
            // shows it again.
            if (operation == FRAME_SET)
                operation = FRAME_REPLACED;
            m_pending.path = m_framePath;
        } else {
            m_pending.path = picture->m_name;
        }
        AddUndo(0, 0, operation);
        // After the record, the pending path names the newly shown frame.
        m_pending.path = picture->m_name;
        m_framePath = picture->m_name;
        m_frame = picture->copy();
        m_modified = true;
        EnableButton(m_resetButton, true);
        // Set from HasUndo, because AddUndo may have pushed nothing.
        EnableButton(m_undoButton, HasUndo());
    }
    if (m_mode == MODE_FRAME)
        EnableButton(m_eraseButton, HasFrame());
    Invalidate();
}

void CPhotoWnd::PickDistortion(int index, int strength)
{
    if (m_mode != MODE_DISTORTION)
        return;
    m_disttIndex = index;
    // From a tenth to 0.45 of the canvas height: the share in single precision,
    // its product with the height not rounded again before the truncation
    // (strength 100 on a 480-high canvas gives 215, not 216).
    const float share = static_cast<float>(strength) * 0.35f / 100.0f + 0.1f;
    m_brushRadius = static_cast<int>(static_cast<double>(m_image.height()) * share);
    // The new pick shows at once where the pointer already rests on the photo.
    m_lastCursor = CPoint(-1, -1);
    PreviewDistortionAtPointer();
}

void CPhotoWnd::DistortAt(CPoint point, bool preview)
{
    if (m_image.isNull())
        return;
    // The preview draws into m_disttImage and a click into m_disttBase.
    QImage& target = preview ? m_disttImage : m_disttBase;
    if (target.isNull())
        return;
    const CPoint p = ClientToImage(point);
    // The effects work on two pictures of one 32-bit layout.
    const QImage source = m_image.convertToFormat(QImage::Format_ARGB32);
    QImage work = target.convertToFormat(QImage::Format_ARGB32);
    // A size mismatch leaves the target as it was.
    if (work.size() != source.size())
        return;
    const int w = source.width();
    const int h = source.height();
    const int stride = static_cast<int>(source.bytesPerLine());
    const int radius = m_brushRadius;
    bool changed = false;
    // Without a panel the items are those of the full distortion folder.
    const DistortionKind kind =
        m_disttList ? m_disttList->ItemKind(m_disttIndex) : CDisttPlusList::KindInFullFolder(m_disttIndex);
    // The work picture begins as the canvas, so untouched pixels keep the photo.
    if (kind != DistortionKind::Mesh) {
        std::memcpy(work.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
        const std::uint32_t* from = Words(source);
        std::uint32_t* to = Words(work);
        switch (kind) {
        case DistortionKind::Pinch: LensPinch(from, to, w, h, p.x, p.y, radius, kPinchFactor, stride); break;
        case DistortionKind::Magnify: LensMagnify(from, to, w, h, p.x, p.y, radius, kMagnifyFactor, stride); break;
        case DistortionKind::Bulge: LensBulge(from, to, w, h, p.x, p.y, radius, kBulgeFactor, stride); break;
        case DistortionKind::Twirl: LensTwirl(from, to, w, h, p.x, p.y, radius, kTwirlFactor, stride); break;
        case DistortionKind::Mesh: break;
        }
        changed = true;
    } else if (m_disttList) {
        const QString filter = m_disttList->ItemFilterPath(m_disttIndex);
        if (!filter.isEmpty()) {
            std::memcpy(work.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
            m_funnyFace.SelectFilter(filter, this);
            m_funnyFace.Apply(Words(source), Words(work), w, h, p.x, p.y, radius);
            changed = true;
        }
    }
    if (changed)
        target = work.convertToFormat(target.format());

    if (preview && m_disttList) {
        const QString maskPath = m_disttList->ItemMaskPath(m_disttIndex);
        const QImage mask = maskPath.isEmpty() ? QImage() : LoadImageFile(maskPath);
        if (!mask.isNull()) {
            // The outline fits a square of twice the radius, keeping its proportions.
            const int side = 2 * radius;
            // For a 60 by 120 mask and radius 40, the side is 80 and the fit is 40 by 80, drawn
            // from the square's top-left corner.
            const QSize fit = mask.height() < mask.width() ? QSize(side, mask.height() * side / mask.width())
                                                          : QSize(mask.width() * side / mask.height(), side);
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(p.x - radius, p.y - radius), fit), mask);
        }
    } else if (!preview) {
        // After a click, the preview picture starts again from the distorted base.
        m_disttImage = CloneRgb24(m_disttBase);
    }
}

void CPhotoWnd::EndDistortionPreview()
{
    // Returns unless some tool timer is running.
    if (m_timerId == 0)
        return;
    KillTimer(m_timerId);
    m_timerId = 0;
    if (m_image.isNull())
        return;
    if (m_disttImage.isNull())
        m_disttImage = CloneRgb24(m_image);
    else
        CopyPixels(m_disttImage, m_image);
    // The base is left equal to the preview, which equals the canvas.
    m_disttBase = CloneRgb24(m_disttImage);
    Invalidate();
}

void CPhotoWnd::PreviewDistortionAtPointer()
{
    // The pointer is read from the cursor position mapped into the window at each tick.
    const CPoint cursor(mapFromGlobal(QCursor::pos()));
    if (cursor == m_lastCursor)
        return;
    if (GetClientRect().PtInRect(cursor)) {
        // Resetting the preview to the canvas keeps a single preview on screen.
        if (!m_disttImage.isNull() && !m_image.isNull())
            CopyPixels(m_disttImage, m_image);
        DistortAt(cursor, true);
    }
    // Stored even outside the window, so the next tick skips until the pointer moves.
    m_lastCursor = cursor;
    Invalidate();
}

QString CPhotoWnd::KaleidoMergePath(int index) const
{
    // An empty path when there is no panel makes callers skip rendering.
    return m_kaleidoList ? m_kaleidoList->ItemMergePath(index) : QString();
}

QString CPhotoWnd::KaleidoMaskPath(int index) const
{
    return m_kaleidoList ? m_kaleidoList->ItemMaskPath(index) : QString();
}

void CPhotoWnd::PickKaleido(int index, int value)
{
    if (m_mode != MODE_KALEIDO)
        return;
    const int previous = m_kaleidoIndex;
    m_kaleidoIndex = index;
    m_kaleidoValue = value;
    if (!m_kaleidoBase.isNull()) {
        m_kaleidoBase = ComposeView();
        m_kaleidoImage = m_kaleidoBase.copy();
    }
    // Only a switch to a different item, while a pattern is rendered, pushes a record.
    if (m_kaleidoActive && m_kalei.IsRendered() && previous >= 0 && previous != index) {
        // Another pattern in place of the rendered one: the record names the one replaced.
        m_pending.scale = m_kalei.GetSize();
        m_pending.path = KaleidoMergePath(previous);
        AddUndo(m_kalei.GetCentre().x, m_kalei.GetCentre().y, KALEIDO_CHANGED);
    }
    // Redraws the rendered pattern with the new type and size over the recomposed picture.
    if (m_kalei.IsRendered() && !m_image.isNull()) {
        m_pending.path = KaleidoMergePath(m_kaleidoIndex);
        if (!m_pending.path.isEmpty()) {
            m_kalei.SetType(m_kaleidoIndex);
            m_kalei.SetSize(m_kaleidoValue);
            m_kalei.Rerender(m_kaleidoImage, m_kaleidoImage);
        }
        m_kaleidoBase = m_kaleidoImage.copy();
        EnableButton(m_eraseButton, m_kalei.IsRendered());
    }
    Invalidate();
}

void CPhotoWnd::TrackKaleidoChange(int newSize, int final, int* pendingFlag)
{
    // Without a flag nothing is tracked.
    if (!pendingFlag)
        return;
    // The size from before the change is kept apart, as other edits reuse the pending fields.
    if (*pendingFlag == 0) {
        *pendingFlag = 1;
        // The flag marks a change in progress: the size is stored on the first call only. Going
        // 30, 35, 40 pushes a single record with scale 30, and returning to 30 pushes none.
        m_kaleidoSizeBefore = m_kalei.GetSize();
    }
    if (final == 0)
        return;
    // Called before the new size is applied: a single step of a zoom button is a
    // whole change too.
    *pendingFlag = 0;
    if (m_kaleidoIndex >= 0 && m_kaleidoActive && m_kaleidoSizeBefore != newSize) {
        m_pending.scale = m_kaleidoSizeBefore;
        m_pending.path = KaleidoMergePath(m_kaleidoIndex);
        AddUndo(m_kalei.GetCentre().x, m_kalei.GetCentre().y, KALEIDO_CHANGED);
    }
}

void CPhotoWnd::KaleidoPreviewTick()
{
    const CPoint cursor(mapFromGlobal(QCursor::pos()));
    if (cursor == m_lastCursor)
        return;
    // Previews only while no pattern is rendered and both pictures exist.
    if (GetClientRect().PtInRect(cursor) && !m_image.isNull() && !m_kaleidoImage.isNull() && !m_kalei.IsRendered()) {
        const CPoint p = ClientToImage(cursor);
        const QString maskPath = KaleidoMaskPath(m_kaleidoIndex);
        const QImage mask = maskPath.isEmpty() ? QImage() : LoadImageFile(maskPath);
        const CSize tile = CKalei::TileSize(m_kaleidoImage.width(), m_kaleidoImage.height(), mask.width(),
                                            mask.height(), m_kaleidoValue);
        // Each tick starts again from the base, leaving only the newest outline.
        m_kaleidoImage = m_kaleidoBase.convertToFormat(m_kaleidoImage.format());
        if (!mask.isNull() && tile.cx > 0 && tile.cy > 0) {
            QPainter painter(&m_kaleidoImage);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The tile is centred on the pointer: 60 by 40 at 100, 100 covers 70, 80 to 130, 120.
            painter.drawImage(QRect(p.x - tile.cx / 2, p.y - tile.cy / 2, tile.cx, tile.cy), mask);
        }
    }
    m_lastCursor = cursor;
    Invalidate();
}

void CPhotoWnd::ApplyKaleido(CPoint point)
{
    // A rendered pattern blocks further clicks.
    if (m_kalei.IsRendered() || m_image.isNull())
        return;
    if (!m_kaleidoImage.isNull())
        m_kaleidoImage = m_kaleidoBase.convertToFormat(QImage::Format_ARGB32);
    const CPoint p = ClientToImage(point);
    m_pending.path = KaleidoMergePath(m_kaleidoIndex);
    m_pending.scale = m_kaleidoValue;
    // With an empty merge path nothing is drawn or recorded, but the base is still reset.
    if (!m_pending.path.isEmpty()) {
        m_kalei.SetType(m_kaleidoIndex);
        m_kalei.Render(m_kaleidoImage, m_kaleidoImage, p.x, p.y, m_kaleidoValue);
        AddUndo(p.x, p.y, KALEIDO_RENDERED);
    }
    m_kaleidoBase = m_kaleidoImage.copy();
}

// Redraws a rendered pattern over a fresh composition so that it follows edits beneath it. Returns
// true only when a pattern is rendered.
bool CPhotoWnd::RefreshKaleidoscope()
{
    if (m_image.isNull())
        return false;
    if (!m_kaleidoBase.isNull()) {
        m_kaleidoBase = ComposeView();
        m_kaleidoImage = m_kaleidoBase.copy();
    }
    if (!m_kalei.IsRendered())
        return false;
    if (!KaleidoMergePath(m_kaleidoIndex).isEmpty()) {
        m_kalei.SetType(m_kaleidoIndex);
        m_kalei.SetSize(m_kaleidoValue);
        m_kalei.Rerender(m_kaleidoImage, m_kaleidoImage);
    }
    m_kaleidoBase = m_kaleidoImage.copy();
    EnableButton(m_eraseButton, m_kalei.IsRendered());
    return true;
}

void CPhotoWnd::ResetKaleido()
{
    // Drops the pattern without a record, so this cannot be undone.
    StopToolTimer();
    m_kaleidoImage = ComposeView();
    m_kaleidoBase = m_kaleidoImage.copy();
    m_kalei.SetRendered(false);
}

void CPhotoWnd::EraseKaleido()
{
    // Nothing rendered, nothing to erase: a record would bring back a pattern never made.
    if (!m_kalei.IsRendered())
        return;
    const CPoint centre = m_kalei.GetCentre();
    m_pending.path = KaleidoMergePath(m_kalei.GetType());
    m_pending.scale = m_kalei.GetSize();
    // The record keeps the centre, the merge path and the size for undo to render the pattern
    // again.
    AddUndo(centre.x, centre.y, KALEIDO_ERASED);
    SetToolMode(MODE_KALEIDO);
    m_kalei.SetRendered(false);
    EnableButton(m_eraseButton, false);
}

void CPhotoWnd::OnToolMouseMove(CPoint point)
{
    if (m_mode == MODE_DISTORTION) {
        // A move starts the distortion preview timer when none runs and a distortion is picked.
        if (m_timerId == 0 && m_disttIndex != -1) {
            EndDistortionPreview();
            if (m_mode == MODE_DISTORTION && m_disttIndex != -1)
                StartToolTimer(TIMER_DISTT_PREVIEW, kDistortionPreviewMs);
            TrackMouseEvent(TME_LEAVE, 0);
        }
    } else if (m_mode == MODE_KALEIDO) {
        // Once a pattern is rendered, the kaleidoscope preview stops.
        if (m_kalei.IsRendered()) {
            if (m_timerId != 0)
                StopToolTimer();
        } else if (m_timerId == 0 && m_kaleidoIndex != -1) {
            StartToolTimer(TIMER_KALEIDO_PREVIEW, kKaleidoPreviewMs);
            TrackMouseEvent(TME_LEAVE, 0);
        }
    }
    // Previews read the cursor at each tick, not this point.
    Q_UNUSED(point);
}

void CPhotoWnd::OnToolButtonDown(CPoint point)
{
    if (m_mode == MODE_DISTORTION) {
        if (m_disttIndex == -1 || m_image.isNull())
            return;
        // The snapshot for undo is taken before the canvas changes.
        AddUndo(point.x, point.y, DISTORTION_APPLIED);
        if (m_disttBase.isNull())
            m_disttBase = CloneRgb24(m_image);
        else
            CopyPixels(m_disttBase, m_image);
        // DistortAt writes the base and then refreshes the preview from it, and the canvas copies
        // that preview next.
        DistortAt(point, false);
        CopyPixels(m_image, m_disttImage);
        Invalidate();
        m_modified = true;
        EnableButton(m_resetButton, true);
    } else if (m_mode == MODE_KALEIDO) {
        if (m_kaleidoIndex == -1)
            return;
        ApplyKaleido(point);
        Invalidate();
        m_modified = true;
        EnableButton(m_resetButton, true);
        EnableButton(m_eraseButton, m_kalei.IsRendered());
    }
}
