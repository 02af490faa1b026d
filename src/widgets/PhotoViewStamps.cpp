// Stamps on the photo: picking them with the mouse, moving them by a drag inside
// the window, taking new ones dropped from the stamp thumbnail, and the size,
// turn, mirror and delete commands, every change recorded for undo.
#include "widgets/PhotoView.h"

#include "widgets/Records.h"
#include "document/Stamp.h"
#include "widgets/StampDrag.h"

#include <QApplication>

namespace {

constexpr int kRotateStep = 15;

} // namespace

int PhotoView::StampHitTest(PixelPoint point) const
{
    if (!HasStamps())
        return -1;
    const PixelPoint p = ClientToImage(point);
    for (int i = StampCount() - 1; i >= 0; --i) {
        if (m_document.StampAt(i)->HitTest(p.x, p.y))
            return i;
    }
    return -1;
}

void PhotoView::RecordStamp(int operation)
{
    m_document.Record(StampRecordOf(m_pending, operation, m_pending.rect.TopLeft()));
}

void PhotoView::SendStampSelection()
{
    if (!IsStampIndex(m_selStamp)) {
        emit sliderDismissed();
        return;
    }
    emit sliderRequested(SliderRecord{kStampMinScale, kStampMaxScale, m_document.StampAt(m_selStamp)->GetScale()});
}

void PhotoView::DeselectStamp()
{
    m_selStamp = -1;
    // Outside the stamp tool the slider belongs to another tool's panel.
    if (m_mode == ToolKind::Stamp)
        SendStampSelection();
}

void PhotoView::OnStampButtonDown(PixelPoint point)
{
    m_dragArmed = false;
    m_selStamp = StampHitTest(point);
    if (m_selStamp < 0) {
        SendStampSelection();
        return;
    }
    m_pending = m_document.StampFields(m_selStamp);
    SendStampSelection();
    // The move starts once the pointer travels; a release before that only selects.
    m_dragArmed = true;
    m_pressPoint = point;
}

void PhotoView::OnStampMouseMove(PixelPoint point, bool buttonDown)
{
    if (m_dragArmed && buttonDown) {
        const QPoint travel(point.x - m_pressPoint.x, point.y - m_pressPoint.y);
        if (travel.manhattanLength() >= QApplication::startDragDistance())
            DragSelectedStamp();
        return;
    }
    m_dragArmed = false;
    setCursor(StampHitTest(point) >= 0 ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void PhotoView::DragSelectedStamp()
{
    m_dragArmed = false;
    if (!IsStampIndex(m_selStamp) || m_movingStamp)
        return;
    const QPointer<PhotoView> self(this);
    RunStampDrag(this, STAMP_DRAG_MOVE, m_document.StampAt(m_selStamp));
    if (!self)
        return;
    // A move dropped outside the window or cancelled leaves the stamp where the
    // last drag-over put it; it is recorded all the same.
    RecordStampMove();
}

void PhotoView::RecordStampMove()
{
    const int index = m_document.IndexOfStamp(m_movingStamp);
    m_movingStamp = nullptr;
    if (index < 0 || m_document.StampAt(index)->GetRect() == m_pending.rect)
        return;
    // The record keeps the rectangle from before the move, taken at the press.
    const PixelRect before = m_pending.rect;
    m_pending = m_document.StampFields(index);
    m_pending.rect = before;
    m_document.Record(StampRecordOf(m_pending, STAMP_CHANGED, PixelPoint(0, 0)));
}

bool PhotoView::OnDragEnter(const QMimeData* data, PixelPoint point)
{
    if (!HasPhoto())
        return false;
    const std::optional<StampDragBlock> block = ReadStampDragBlock(data);
    if (!block || !block->stamp)
        return false;
    const PixelPoint p = ClientToImage(point);
    if (block->flag == STAMP_DRAG_NEW) {
        // Sized for this photo and held by the pointer at its centre.
        m_newStamp = std::make_unique<Stamp>(block->stamp->Source(), block->stamp->GetScale(), m_document.Canvas().width());
        m_newStamp->SetHotspotFraction(0.5, 0.5);
        m_newStamp->MoveTo(p.x, p.y);
        InvalidateCanvasRect(m_newStamp->ShownRect());
    } else if (block->flag == STAMP_DRAG_MOVE && m_document.IndexOfStamp(block->stamp) >= 0) {
        if (!m_movingStamp) {
            // Held where it was pressed: the drag only starts once the pointer has travelled.
            m_movingStamp = block->stamp;
            m_movingStamp->SetGrabPoint(ClientToImage(m_pressPoint));
        }
    } else {
        return false;
    }
    return true;
}

bool PhotoView::OnDragOver(PixelPoint point)
{
    if (!HasPhoto())
        return false;
    const PixelPoint p = ClientToImage(point);
    // Only where the stamp was and where it is now shows anything new.
    const auto moveTo = [this, p](Stamp& stamp) {
        const QRect before = stamp.ShownRect();
        stamp.MoveTo(p.x, p.y);
        InvalidateCanvasRect(before | stamp.ShownRect());
    };
    if (m_newStamp) {
        moveTo(*m_newStamp);
    } else if (m_document.IndexOfStamp(m_movingStamp) >= 0) {
        moveTo(*m_movingStamp);
        m_document.SetModified(true);
    } else {
        return false;
    }
    return true;
}

bool PhotoView::OnDrop()
{
    if (!m_newStamp) {
        RecordStampMove();
        return false;
    }
    m_document.InsertStamp(StampCount(), std::move(m_newStamp), m_currentItemPath);
    m_selStamp = StampCount() - 1;
    m_pending = m_document.StampFields(m_selStamp);
    RecordStamp(STAMP_ADDED);
    SendStampSelection();
    m_document.SetModified(true);
    EnableButton(m_resetButton, true);
    Invalidate();
    return true;
}

void PhotoView::OnDragLeave()
{
    if (!m_newStamp)
        return;
    const QRect shown = m_newStamp->ShownRect();
    m_newStamp.reset();
    InvalidateCanvasRect(shown);
}

void PhotoView::SetStampScale(int value, bool final)
{
    if (!IsStampIndex(m_selStamp))
        return;
    Stamp& stamp = *m_document.StampAt(m_selStamp);
    const QRect shownBefore = stamp.ShownRect();
    if (!m_scaleChanging) {
        m_scaleChanging = true;
        m_pending.scale = stamp.GetScale();
    }
    stamp.SetScale(value);
    if (final) {
        // One record for the whole change, holding the size from before its first step.
        const int before = m_pending.scale;
        m_pending = m_document.StampFields(m_selStamp);
        if (stamp.GetScale() != before) {
            m_pending.scale = before;
            RecordStamp(STAMP_CHANGED);
            m_pending.scale = stamp.GetScale();
        }
        m_scaleChanging = false;
    }
    InvalidateCanvasRect(shownBefore | stamp.ShownRect());
    m_document.SetModified(true);
}

void PhotoView::RotateStamp(bool right)
{
    if (!IsStampIndex(m_selStamp))
        return;
    m_pending = m_document.StampFields(m_selStamp);
    RecordStamp(STAMP_CHANGED);
    Stamp& stamp = *m_document.StampAt(m_selStamp);
    const QRect shownBefore = stamp.ShownRect();
    stamp.Rotate(right ? kRotateStep : -kRotateStep);
    InvalidateCanvasRect(shownBefore | stamp.ShownRect());
    m_document.SetModified(true);
}

void PhotoView::FlipStamp(int direction)
{
    if (!IsStampIndex(m_selStamp) || (direction != FLIP_HORIZONTAL && direction != FLIP_VERTICAL))
        return;
    m_pending = m_document.StampFields(m_selStamp);
    RecordStamp(STAMP_CHANGED);
    Stamp& stamp = *m_document.StampAt(m_selStamp);
    const QRect shownBefore = stamp.ShownRect();
    stamp.Flip(direction);
    InvalidateCanvasRect(shownBefore | stamp.ShownRect());
    m_document.SetModified(true);
}

void PhotoView::DeleteSelectedStamp()
{
    if (!IsStampIndex(m_selStamp))
        return;
    m_pending = m_document.StampFields(m_selStamp);
    RecordStamp(STAMP_DELETED);
    if (m_document.StampAt(m_selStamp) == m_movingStamp)
        m_movingStamp = nullptr;
    m_document.TakeStamp(m_selStamp);
    m_selStamp = -1;
    SendStampSelection();
    Invalidate();
    m_document.SetModified(true);
}
