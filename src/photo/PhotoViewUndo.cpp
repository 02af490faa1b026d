// Undo: every edit pushes one record, and undo takes the newest back. Frames,
// stamps and the kaleidoscope come back from the record's fields; a distortion
// from the canvas snapshot taken before it, which may wait in a paged file.
#include "photo/PhotoView.h"

#include "widgets/FramePanel.h"
#include "widgets/KaleidoscopePanel.h"
#include "widgets/ZoomSlider.h"
#include "image/Bitmaps.h"
#include "photo/Stamp.h"
#include "port/AppGlobals.h"

#include <QLoggingCategory>

namespace {

// The undo trace is off unless the logging rules turn it on ("zelkor.undo.debug=true").
Q_LOGGING_CATEGORY(lcUndo, "zelkor.undo", QtInfoMsg)

void TraceStampRecord(const char* title, const UndoRecord& r)
{
    qCDebug(lcUndo, "%s Position:%d %d operation:%d scale:%d rotation:%d zPosition:%d rect:%d %d %d %d flip:%d", title,
            r.m_position.x, r.m_position.y, r.m_operation, r.m_value, r.m_rotation, r.m_zPosition, r.m_rect.left,
            r.m_rect.top, r.m_rect.right, r.m_rect.bottom, r.m_flip);
}

} // namespace

void PhotoView::AddUndo(int x, int y, int operation)
{
    if (operation == kNoRecord)
        return;
    UndoRecord record;
    record.m_operation = operation;
    switch (m_mode) {
    case MODE_FRAME:
        record.m_type = UNDO_FRAME;
        record.m_path = m_pending.path;
        record.m_position = PixelPoint(x, y);
        break;
    case MODE_STAMP:
        record.m_type = UNDO_STAMP;
        record.m_path = m_pending.path;
        record.m_position = PixelPoint(x, y);
        record.m_value = m_pending.scale;
        record.m_rotation = m_pending.rotation;
        record.m_zPosition = m_pending.zPosition;
        record.m_rect = m_pending.rect;
        record.m_flip = m_pending.flip;
        TraceStampRecord("Add To Undo", record);
        break;
    case MODE_DISTORTION: {
        record.m_type = UNDO_DISTORTION;
        record.m_path = m_currentItemPath;
        record.m_position = PixelPoint(x, y);
        record.m_value = m_brushRadius;
        // Without its snapshot the record could not be undone: none is pushed.
        QImage snapshot = CloneRgb24(m_image);
        if (snapshot.isNull())
            return;
        if (m_snapshots.Append(std::move(snapshot), kMaxSnapshots))
            m_editsDropped = true;
        break;
    }
    case MODE_KALEIDOSCOPE:
        record.m_type = UNDO_KALEIDOSCOPE;
        record.m_path = m_pending.path;
        record.m_position = PixelPoint(x, y);
        record.m_value = m_pending.scale;
        break;
    default:
        return;
    }
    // The oldest record goes; its change stays on the photo, for Reset to take back.
    if (m_undoStack.size() >= kMaxUndoRecords) {
        m_undoStack.erase(m_undoStack.begin());
        m_editsDropped = true;
    }
    m_undoStack.push_back(std::move(record));
    EnableButton(m_undoButton, true);
}

void PhotoView::Undo()
{
    if (m_undoStack.empty())
        return;
    const UndoRecord record = m_undoStack.back();
    std::optional<QImage> snapshot;
    if (record.m_type == UNDO_DISTORTION) {
        // All snapshots may be on disk right now; the record stays until one is back.
        snapshot = m_snapshots.TakeNewest();
        if (!snapshot)
            return;
    }
    // Off the stack before anything runs that could come back here.
    m_undoStack.pop_back();
    // The photo differs from the one last saved, whichever way the change went.
    m_modified = true;
    EnableButton(m_undoButton, HasUndo());
    switch (record.m_type) {
    case UNDO_FRAME:
        UndoFrame(record);
        break;
    case UNDO_STAMP:
        UndoStamp(record);
        break;
    case UNDO_DISTORTION:
        CopyPixels(m_image, *snapshot);
        CopyPixels(m_distortionImage, m_image);
        break;
    case UNDO_KALEIDOSCOPE:
        UndoKaleidoscope(record);
        break;
    default:
        break;
    }
    Invalidate();
    // A rendered pattern follows the change undone beneath it.
    if (record.m_type != UNDO_KALEIDOSCOPE)
        RefreshKaleidoscope();
}

void PhotoView::UndoFrame(const UndoRecord& record)
{
    if (record.m_operation == FRAME_SET) {
        if (m_frameList)
            m_frameList->SelectIndex(-1);
        RemoveFrameSilently();
        if (m_mode == MODE_FRAME)
            EnableButton(m_eraseButton, false);
        return;
    }
    // Erased or replaced: the panel selects the recorded frame and lays it over
    // the photo again without a record. A frame gone from its folder stays away.
    if (m_frameList)
        m_frameList->SelectIndex(m_frameList->GetFileList().FindPath(record.m_path));
}

std::unique_ptr<Stamp> PhotoView::RestoreStamp(const UndoRecord& record) const
{
    // A picture that can no longer be loaded gives a stamp that draws nothing.
    auto stamp = std::make_unique<Stamp>(LoadImageFile(record.m_path), record.m_value);
    stamp->SetRect(record.m_rect);
    stamp->SetHotspotFraction(0.5, 0.5);
    // Mirrored by a flip of its own rather than a mirrored picture, so that the
    // stamp's later records still name its mirroring.
    if (record.m_flip == 1)
        stamp->Flip(FLIP_HORIZONTAL);
    stamp->Rotate(record.m_rotation - stamp->GetAngle());
    return stamp;
}

void PhotoView::UndoStamp(const UndoRecord& record)
{
    TraceStampRecord("***STAMP UNDO***", record);
    const int z = record.m_zPosition;
    switch (record.m_operation) {
    case STAMP_ADDED:
        if (!IsStampIndex(z))
            return;
        DeleteStampAt(z);
        m_stampNames.removeAt(z);
        break;
    case STAMP_DELETED: {
        const int at = std::clamp(z, 0, StampCount());
        m_stamps.insert(m_stamps.begin() + at, RestoreStamp(record));
        m_stampNames.insert(at, record.m_path);
        break;
    }
    case STAMP_CHANGED:
        if (!IsStampIndex(z))
            return;
        DeleteStampAt(z);
        m_stamps.insert(m_stamps.begin() + z, RestoreStamp(record));
        break;
    default:
        return;
    }
    // Indices have moved under the selection: nothing stays selected.
    DeselectStamp();
}

void PhotoView::UndoKaleidoscope(const UndoRecord& record)
{
    const QString thumbPath = g_appFolder + QStringLiteral("data/systemRC/kaleido/") + FileNameOf(record.m_path);
    const int type = m_kaleidoscopeList ? m_kaleidoscopeList->GetFileList().FindPath(thumbPath) : -1;
    StopToolTimer();
    switch (record.m_operation) {
    case KALEIDOSCOPE_RENDERED:
        m_kaleidoscopeImage = ComposeView();
        m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
        m_kaleidoscopePattern.SetRendered(false);
        EnableButton(m_eraseButton, false);
        break;
    case KALEIDOSCOPE_ERASED:
    case KALEIDOSCOPE_CHANGED:
        if (record.m_operation == KALEIDOSCOPE_ERASED) {
            if (m_kaleidoscopePattern.IsRendered() || m_image.isNull())
                return;
            m_kaleidoscopeImage = m_kaleidoscopeBase.copy();
        } else {
            m_kaleidoscopeImage = ComposeView();
            m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
            m_kaleidoscopeValue = record.m_value;
        }
        m_kaleidoscopePattern.SetType(type);
        m_kaleidoscopePattern.Render(m_kaleidoscopeImage, m_kaleidoscopeImage, record.m_position.x, record.m_position.y, record.m_value);
        m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
        if (m_slider)
            m_slider->SetPosition(static_cast<float>(record.m_value) / 100.0f);
        if (m_mode == MODE_KALEIDOSCOPE)
            EnableButton(m_eraseButton, m_kaleidoscopePattern.IsRendered());
        break;
    default:
        return;
    }
    if (type != -1)
        m_kaleidoscopeIndex = type;
}

void PhotoView::StopWorker()
{
    g_running = 0;
    m_snapshots.Stop();
}
