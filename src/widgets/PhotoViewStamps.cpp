// The photo window's side of the stamp tool: the drags that bring stamps in
// from the stamp panel and move them on the photo, the slider for the selected
// stamp's size, and the pointer's shape over a stamp.
#include "widgets/PhotoView.h"

#include "document/Stamp.h"
#include "widgets/StampDrag.h"

#include <QDropEvent>

int PhotoView::StampHitTest(PixelPoint point) const
{
    return m_stampTool.HitTest(ClientToImage(point).ToQt());
}

void PhotoView::SendStampSelection()
{
    // Outside the stamp tool the slider belongs to another tool's panel.
    if (m_mode != ToolKind::Stamp)
        return;
    const Stamp* stamp = m_document.StampAt(m_stampTool.Selected());
    if (!stamp) {
        emit sliderDismissed();
        return;
    }
    emit sliderRequested(SliderRecord{kStampMinScale, kStampMaxScale, stamp->GetScale()});
}

void PhotoView::MoveStamp(Stamp* stamp)
{
    const QPointer<PhotoView> self(this);
    const StampDragEnd end = RunStampDrag(this, STAMP_DRAG_MOVE, stamp);
    if (!self)
        return;
    if (end == StampDragEnd::CalledOff)
        m_stampTool.CancelMove();
    else
        m_stampTool.EndMove();
}

bool PhotoView::OnDragEnter(const QMimeData* data, PixelPoint point)
{
    const std::optional<StampDragBlock> block = ReadStampDragBlock(data);
    if (!block || !block->stamp)
        return false;
    if (block->flag == STAMP_DRAG_NEW)
        return m_stampTool.EnterNew(*block->stamp, ClientToImage(point).ToQt());
    return block->flag == STAMP_DRAG_MOVE && m_stampTool.EnterMove(block->stamp);
}

void PhotoView::dragEnterEvent(QDragEnterEvent* event)
{
    if (OnDragEnter(event->mimeData(), PixelPoint(event->position().toPoint())) && (event->possibleActions() & Qt::MoveAction)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PhotoView::dragMoveEvent(QDragMoveEvent* event)
{
    // Any other drag goes on to the main window, whatever the stamp tool holds.
    if (ReadStampDragBlock(event->mimeData())
        && m_stampTool.DragTo(ClientToImage(PixelPoint(event->position().toPoint())).ToQt())
        && (event->possibleActions() & Qt::MoveAction)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PhotoView::dropEvent(QDropEvent* event)
{
    if (ReadStampDragBlock(event->mimeData()) && m_stampTool.Drop())
        event->accept();
    else
        event->ignore();
}

void PhotoView::dragLeaveEvent(QDragLeaveEvent*)
{
    m_stampTool.DragLeft();
}
