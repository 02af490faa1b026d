/*
 * Selects, moves, adds, resizes, turns, mirrors, deletes and nudges the document's stamps,
 * snapshotting a stamp's fields into m_pending before a change so that the record holds the stamp
 * as it was. A press hit-tests and arms a move; travelling past the drag distance asks the window
 * for a drag, which then calls EnterMove or EnterNew, DragTo, and finally Drop, DragLeft, EndMove
 * or CancelMove. Document change notices drop the selection, and a new scene also drops the stamp
 * on the move.
 */
#include "tools/StampTool.h"

#include "document/Stamp.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {

// Rotate turns by this step, negated for a left turn.
constexpr int kRotateStep = 15;

} // namespace

StampTool::StampTool(PhotoDocument& document) : PhotoTool(document)
{
    connect(&m_document, &PhotoDocument::changed, this, &StampTool::OnDocumentChanged);
}

StampTool::~StampTool() = default;

void StampTool::OnDocumentChanged(PhotoDocument::Changes what)
{
    // Any history change ends a held-key run, so the next repeat starts its own record.
    if (what & PhotoDocument::HistoryChanged)
        m_nudgeRecorded = false;
    if (what & PhotoDocument::SceneReplaced) {
        m_movingStamp = nullptr;
        m_moveArmed = false;
        m_selected = -1;
    } else if (what & PhotoDocument::StampsChanged) {
        // Indices have moved under the selection: nothing stays selected.
        if (m_document.IndexOfStamp(m_movingStamp) < 0)
            m_movingStamp = nullptr;
        Deselect();
    }
}

int StampTool::HitTest(QPoint canvas) const
{
    // Searched from the highest index down, which is taken as the topmost.
    for (int i = m_document.StampCount() - 1; i >= 0; --i) {
        if (m_document.StampAt(i)->HitTest(canvas.x(), canvas.y()))
            return i;
    }
    return -1;
}

const Stamp* StampTool::ActiveStamp() const
{
    if (m_newStamp)
        return m_newStamp.get();
    if (m_movingStamp)
        return m_movingStamp;
    return m_document.StampAt(m_selected);
}

void StampTool::ClearSelection()
{
    // Deselect only when something is selected, sparing a needless selectionChanged.
    if (m_selected >= 0)
        Deselect();
}

void StampTool::Deselect()
{
    m_selected = -1;
    emit selectionChanged();
}

void StampTool::RecordStamp(int operation)
{
    m_document.Record(StampRecordOf(m_pending, operation, m_pending.rect.TopLeft()));
}

void StampTool::Press(const ToolPointer& pointer)
{
    m_moveArmed = false;
    m_selected = HitTest(pointer.canvas);
    if (m_selected >= 0) {
        // The fields at the press are the "before" that EndMove records and CancelMove restores.
        m_pending = m_document.StampFields(m_selected);
        // The move starts once the pointer travels; a release before that only selects.
        m_moveArmed = true;
        m_pressView = pointer.view;
        m_pressCanvas = pointer.canvas;
    }
    emit selectionChanged();
}

void StampTool::Move(const ToolPointer& pointer)
{
    if (m_moveArmed && pointer.pressed) {
        // Travel is measured in window pixels as |dx| + |dy|: a move of (3, 4) counts as 7 against
        // the platform's drag distance.
        const int travel = (pointer.view - m_pressView).manhattanLength();
        if (travel >= QGuiApplication::styleHints()->startDragDistance()) {
            m_moveArmed = false;
            // The move is disarmed first, so one press asks for at most one drag.
            if (Stamp* stamp = m_document.StampAt(m_selected); stamp && !m_movingStamp)
                emit moveRequested(stamp);
        }
        // While a press is armed, no hover change is reported.
        return;
    }
    m_moveArmed = false;
    emit hoverChanged(HitTest(pointer.canvas) >= 0);
}

bool StampTool::EnterNew(const Stamp& from, QPoint canvas)
{
    if (!m_document.HasPhoto())
        return false;
    // Sized for this photo and held by the pointer at its centre.
    m_newStamp = std::make_unique<Stamp>(from.Source(), from.GetScale(), m_document.Canvas().width());
    m_newStamp->SetHotspotFraction(0.5, 0.5);
    m_newStamp->MoveTo(canvas.x(), canvas.y());
    emit areaChanged(m_newStamp->ShownRect());
    return true;
}

bool StampTool::EnterMove(Stamp* stamp)
{
    if (!m_document.HasPhoto() || m_document.IndexOfStamp(stamp) < 0)
        return false;
    if (!m_movingStamp) {
        // Held where it was pressed: the drag only starts once the pointer has travelled.
        m_movingStamp = stamp;
        // Grabbed at the press point rather than the current pointer, so the stamp does not jump
        // when the drag starts.
        m_movingStamp->SetGrabPoint(PixelPoint(m_pressCanvas));
    }
    return true;
}

bool StampTool::DragTo(QPoint canvas)
{
    if (!m_document.HasPhoto())
        return false;
    // Only where the stamp was and where it is now shows anything new.
    const auto moveTo = [this, canvas](Stamp& stamp) {
        const QRect before = stamp.ShownRect();
        stamp.MoveTo(canvas.x(), canvas.y());
        emit areaChanged(before | stamp.ShownRect());
    };
    // A new stamp is not yet in the document, so only moving an existing one marks the photo
    // modified.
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

bool StampTool::Drop()
{
    if (!m_newStamp) {
        EndMove();
        return false;
    }
    // Appended at the end, so the dropped stamp is the topmost and its index is the count less
    // one.
    m_document.InsertStamp(m_document.StampCount(), std::move(m_newStamp), m_itemPath);
    m_selected = m_document.StampCount() - 1;
    m_pending = m_document.StampFields(m_selected);
    RecordStamp(STAMP_ADDED);
    m_document.SetModified(true);
    emit selectionChanged();
    emit changedEverywhere();
    return true;
}

void StampTool::DragLeft()
{
    if (!m_newStamp)
        return;
    // The rectangle is taken before the reset so the place it covered can be repainted.
    const QRect shown = m_newStamp->ShownRect();
    m_newStamp.reset();
    emit areaChanged(shown);
}

void StampTool::EndMove()
{
    const int index = m_document.IndexOfStamp(m_movingStamp);
    m_movingStamp = nullptr;
    // A stamp back where the press found it records nothing.
    if (index < 0 || m_document.StampAt(index)->GetRect() == m_pending.rect)
        return;
    // A move dropped outside the window or cancelled leaves the stamp where the
    // last drag-over put it; it is recorded all the same, with the rectangle from
    // before the move, taken at the press.
    const PixelRect before = m_pending.rect;
    m_pending = m_document.StampFields(index);
    m_pending.rect = before;
    // The record carries the stamp's current fields but the rectangle from the press, with a (0,
    // 0) position.
    m_document.Record(StampRecordOf(m_pending, STAMP_CHANGED, PixelPoint(0, 0)));
}

void StampTool::CancelMove()
{
    const int index = m_document.IndexOfStamp(m_movingStamp);
    m_movingStamp = nullptr;
    if (index < 0)
        return;
    Stamp* stamp = m_document.StampAt(index);
    const QRect shownBefore = stamp->ShownRect();
    stamp->SetRect(m_pending.rect);
    emit areaChanged(shownBefore | stamp->ShownRect());
}

void StampTool::SetScale(int value, bool final)
{
    Stamp* stamp = m_document.StampAt(m_selected);
    if (!stamp)
        return;
    const QRect shownBefore = stamp->ShownRect();
    // Only the first step of a slider change takes the size before it; later steps keep that
    // value.
    if (!m_scaleChanging) {
        m_scaleChanging = true;
        m_pending.scale = stamp->GetScale();
    }
    stamp->SetScale(value);
    if (final) {
        // One record for the whole change, holding the size from before its first step.
        const int before = m_pending.scale;
        // Sizes 40, 55 and a final 70 give one record holding 40; ending back at 40 records
        // nothing.
        m_pending = m_document.StampFields(m_selected);
        if (stamp->GetScale() != before) {
            m_pending.scale = before;
            RecordStamp(STAMP_CHANGED);
            m_pending.scale = stamp->GetScale();
        }
        m_scaleChanging = false;
    }
    emit areaChanged(shownBefore | stamp->ShownRect());
    // Marked modified on every step, recorded or not.
    m_document.SetModified(true);
}

template <typename Change> void StampTool::ChangeSelected(Change change)
{
    Stamp* stamp = m_document.StampAt(m_selected);
    if (!stamp)
        return;
    // Snapshot and record come before the change, so the record holds the stamp as it was.
    m_pending = m_document.StampFields(m_selected);
    RecordStamp(STAMP_CHANGED);
    const QRect shownBefore = stamp->ShownRect();
    change(*stamp);
    emit areaChanged(shownBefore | stamp->ShownRect());
    m_document.SetModified(true);
}

void StampTool::Rotate(bool right)
{
    ChangeSelected([right](Stamp& stamp) { stamp.Rotate(right ? kRotateStep : -kRotateStep); });
}

void StampTool::Flip(int direction)
{
    // Any other direction is ignored without a record.
    if (direction != FLIP_HORIZONTAL && direction != FLIP_VERTICAL)
        return;
    ChangeSelected([direction](Stamp& stamp) { stamp.Flip(direction); });
}

void StampTool::DeleteSelected()
{
    if (!m_document.IsStampIndex(m_selected))
        return;
    m_pending = m_document.StampFields(m_selected);
    RecordStamp(STAMP_DELETED);
    // The moving pointer is cleared before the stamp is taken from the document, so it cannot
    // outlive it.
    if (m_document.StampAt(m_selected) == m_movingStamp)
        m_movingStamp = nullptr;
    m_document.TakeStamp(m_selected);
    m_selected = -1;
    m_document.SetModified(true);
    emit selectionChanged();
    emit changedEverywhere();
}

void StampTool::Nudge(QPoint step, bool repeated)
{
    Stamp* stamp = m_document.StampAt(m_selected);
    if (!stamp)
        return;
    PixelRect moved = stamp->GetRect();
    moved.OffsetRect(step.x(), step.y());
    // A stamp pushed off the canvas could never be picked again.
    const QPoint middle((moved.left + moved.right) / 2, (moved.top + moved.bottom) / 2);
    // A step that would carry the middle off the canvas is refused whole.
    if (!m_document.Canvas().rect().contains(middle))
        return;
    const auto move = [&moved](Stamp& s) { s.SetRect(moved); };
    // A repeat after the first recorded step moves without a record; the first step's record
    // covers the whole run.
    if (repeated && m_nudgeRecorded) {
        const QRect shownBefore = stamp->ShownRect();
        move(*stamp);
        emit areaChanged(shownBefore | stamp->ShownRect());
        return;
    }
    ChangeSelected(move);
    // Set only after the record is made, since any history change notice clears the flag.
    m_nudgeRecorded = true;
}
