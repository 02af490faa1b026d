// Undo and redo: every edit pushes one record, and undo applies the newest. A
// record applied gives its inverse, which goes on the redo stack, and redo
// applies that in turn. Frames, stamps and the kaleidoscope come back from the
// record's fields; a distortion's canvas, and the canvas before a reset, from a
// snapshot, which may wait in a paged file. Undo's snapshots and redo's page
// separately, each in stack order.
#include "widgets/PhotoView.h"

#include "widgets/FramePanel.h"
#include "widgets/KaleidoscopePanel.h"
#include "widgets/ZoomSlider.h"
#include "image/Bitmaps.h"
#include "document/Stamp.h"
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

// A stamp record holding the stamp fields of `fields`.
UndoRecord StampRecordOf(const PendingRecord& fields, int operation, PixelPoint position)
{
    UndoRecord record;
    record.m_type = UNDO_STAMP;
    record.m_operation = operation;
    record.m_path = fields.path;
    record.m_position = position;
    record.m_value = fields.scale;
    record.m_rotation = fields.rotation;
    record.m_zPosition = fields.zPosition;
    record.m_rect = fields.rect;
    record.m_flip = fields.flip;
    return record;
}

} // namespace

void PhotoView::AddUndo(int x, int y, int operation)
{
    if (operation == kNoRecord || m_applyingRecord)
        return;
    UndoRecord record;
    record.m_operation = operation;
    switch (m_mode) {
    case ToolKind::Frame:
        record.m_type = UNDO_FRAME;
        record.m_path = m_pending.path;
        record.m_position = PixelPoint(x, y);
        break;
    case ToolKind::Stamp:
        record = StampRecordOf(m_pending, operation, PixelPoint(x, y));
        TraceStampRecord("Add To Undo", record);
        break;
    case ToolKind::Distortion: {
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
    case ToolKind::Kaleidoscope:
        record.m_type = UNDO_KALEIDOSCOPE;
        record.m_path = m_pending.path;
        record.m_position = PixelPoint(x, y);
        record.m_value = m_pending.scale;
        break;
    default:
        return;
    }
    ClearRedo();
    PushRecord(m_undoStack, std::move(record));
}

void PhotoView::PushRecord(std::vector<UndoRecord>& stack, UndoRecord record)
{
    // The oldest record goes; its change stays on the photo, for Reset to take back.
    if (stack.size() >= kMaxUndoRecords) {
        stack.erase(stack.begin());
        m_editsDropped = true;
    }
    stack.push_back(std::move(record));
    EnableButton(m_undoButton, HasUndo());
}

void PhotoView::ClearRedo()
{
    m_redoStack.clear();
    m_redoSnapshots.Clear();
}

bool PhotoView::CanReset() const
{
    // A reset's own record leaves nothing to reset until something new is done.
    const bool changesRecorded = HasUndo() && m_undoStack.back().m_type != UNDO_RESET;
    return HasFrame() || HasStamps() || m_kaleidoscopePattern.IsRendered() || changesRecorded || m_editsDropped;
}

void PhotoView::Undo()
{
    StepHistory(m_undoStack, m_snapshots, m_redoStack, m_redoSnapshots);
}

void PhotoView::Redo()
{
    StepHistory(m_redoStack, m_redoSnapshots, m_undoStack, m_snapshots);
}

void PhotoView::StepHistory(std::vector<UndoRecord>& from, SnapshotList& fromSnapshots, std::vector<UndoRecord>& to,
                            SnapshotList& toSnapshots)
{
    if (from.empty())
        return;
    const bool needsSnapshot = from.back().m_type == UNDO_DISTORTION
                               || (from.back().m_type == UNDO_RESET && from.back().m_operation == RESET_RESTORE);
    QImage snapshot;
    if (needsSnapshot) {
        // All snapshots may be on disk right now; the record stays until one is back.
        std::optional<QImage> newest = fromSnapshots.TakeNewest();
        if (!newest)
            return;
        snapshot = std::move(*newest);
    }
    // Off the stack before anything runs that could come back here.
    const UndoRecord record = std::move(from.back());
    from.pop_back();
    // The photo differs from the one last saved, whichever way the change went.
    m_modified = true;
    m_applyingRecord = true;
    UndoRecord inverse = ApplyRecord(record, snapshot, toSnapshots);
    m_applyingRecord = false;
    if (inverse.m_type != 0)
        PushRecord(to, std::move(inverse));
    EnableButton(m_undoButton, HasUndo());
    Invalidate();
    // A rendered pattern follows the change beneath it.
    if (record.m_type != UNDO_KALEIDOSCOPE && record.m_type != UNDO_RESET)
        RefreshKaleidoscope();
}

UndoRecord PhotoView::ApplyRecord(const UndoRecord& record, const QImage& snapshot, SnapshotList& toSnapshots)
{
    switch (record.m_type) {
    case UNDO_FRAME:
        return ApplyFrame(record);
    case UNDO_STAMP:
        return ApplyStamp(record);
    case UNDO_DISTORTION: {
        // The canvas as it is now comes back when the inverse is applied.
        QImage now = CloneRgb24(m_image);
        if (now.isNull())
            return {};
        toSnapshots.Append(std::move(now), kMaxSnapshots);
        CopyPixels(m_image, snapshot);
        CopyPixels(m_distortionImage, m_image);
        return record;
    }
    case UNDO_KALEIDOSCOPE:
        return ApplyKaleidoscope(record);
    case UNDO_RESET:
        if (record.m_operation == RESET_AGAIN) {
            QImage now = CloneRgb24(m_image);
            if (now.isNull())
                return {};
            toSnapshots.Append(std::move(now), kMaxSnapshots);
        }
        return ApplyReset(record, snapshot);
    default:
        return {};
    }
}

void PhotoView::ShowFrame(const QString& path)
{
    // A frame gone from its folder stays away.
    const QImage picture = path.isEmpty() ? QImage() : LoadImageFile(path);
    if (picture.isNull()) {
        RemoveFrameSilently();
    } else {
        m_frame = picture;
        m_framePath = path;
    }
    if (m_frameList)
        m_frameList->ShowSelected(m_frameList->GetFileList().FindPath(m_framePath));
    if (m_mode == ToolKind::Frame)
        EnableButton(m_eraseButton, HasFrame());
}

UndoRecord PhotoView::ApplyFrame(const UndoRecord& record)
{
    // Set: the frame goes. Erased or replaced: the recorded frame shows again.
    UndoRecord inverse;
    inverse.m_type = UNDO_FRAME;
    inverse.m_operation = m_framePath.isEmpty() ? FRAME_SET : FRAME_REPLACED;
    inverse.m_path = m_framePath;
    ShowFrame(record.m_operation == FRAME_SET ? QString() : record.m_path);
    return inverse;
}

UndoRecord PhotoView::StampRecord(int index, int operation) const
{
    const PendingRecord fields = StampFields(index);
    return StampRecordOf(fields, operation, fields.rect.TopLeft());
}

std::unique_ptr<Stamp> PhotoView::RestoreStamp(const UndoRecord& record) const
{
    // A picture that can no longer be loaded gives a stamp that draws nothing.
    auto stamp = std::make_unique<Stamp>(LoadImageFile(record.m_path), record.m_value, m_image.width());
    stamp->SetRect(record.m_rect);
    stamp->SetHotspotFraction(0.5, 0.5);
    // Mirrored by a flip of its own rather than a mirrored picture, so that the
    // stamp's later records still name its mirroring.
    if (record.m_flip == 1)
        stamp->Flip(FLIP_HORIZONTAL);
    stamp->Rotate(record.m_rotation - stamp->GetAngle());
    return stamp;
}

UndoRecord PhotoView::ApplyStamp(const UndoRecord& record)
{
    TraceStampRecord("***STAMP UNDO***", record);
    const int z = record.m_zPosition;
    UndoRecord inverse;
    switch (record.m_operation) {
    case STAMP_ADDED:
        if (!IsStampIndex(z))
            return {};
        inverse = StampRecord(z, STAMP_DELETED);
        DeleteStampAt(z);
        m_stampNames.removeAt(z);
        break;
    case STAMP_DELETED: {
        const int at = std::clamp(z, 0, StampCount());
        m_stamps.insert(m_stamps.begin() + at, RestoreStamp(record));
        m_stampNames.insert(at, record.m_path);
        inverse = StampRecord(at, STAMP_ADDED);
        break;
    }
    case STAMP_CHANGED:
        if (!IsStampIndex(z))
            return {};
        inverse = StampRecord(z, STAMP_CHANGED);
        DeleteStampAt(z);
        m_stamps.insert(m_stamps.begin() + z, RestoreStamp(record));
        break;
    default:
        return {};
    }
    // Indices have moved under the selection: nothing stays selected.
    DeselectStamp();
    return inverse;
}

UndoRecord PhotoView::ApplyKaleidoscope(const UndoRecord& record)
{
    const QString thumbPath = g_appFolder + QStringLiteral("data/systemRC/kaleido/") + FileNameOf(record.m_path);
    const int type = m_kaleidoscopeList ? m_kaleidoscopeList->GetFileList().FindPath(thumbPath) : -1;
    UndoRecord inverse;
    inverse.m_type = UNDO_KALEIDOSCOPE;
    inverse.m_path = KaleidoscopeMergePath(m_kaleidoscopePattern.GetType());
    inverse.m_position = m_kaleidoscopePattern.GetCentre();
    inverse.m_value = m_kaleidoscopePattern.GetSize();
    StopToolTimer();
    switch (record.m_operation) {
    case KALEIDOSCOPE_RENDERED:
        inverse.m_operation = KALEIDOSCOPE_ERASED;
        m_kaleidoscopeImage = ComposeView();
        m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
        m_kaleidoscopePattern.SetRendered(false);
        EnableButton(m_eraseButton, false);
        break;
    case KALEIDOSCOPE_ERASED:
    case KALEIDOSCOPE_CHANGED:
        if (record.m_operation == KALEIDOSCOPE_ERASED) {
            if (m_kaleidoscopePattern.IsRendered() || m_image.isNull())
                return {};
            inverse.m_operation = KALEIDOSCOPE_RENDERED;
            m_kaleidoscopeImage = m_kaleidoscopeBase.copy();
        } else {
            inverse.m_operation = KALEIDOSCOPE_CHANGED;
            m_kaleidoscopeImage = ComposeView();
            m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
            m_kaleidoscopeValue = record.m_value;
        }
        m_kaleidoscopePattern.SetType(type);
        m_kaleidoscopePattern.Render(m_kaleidoscopeImage, m_kaleidoscopeImage, record.m_position.x, record.m_position.y,
                                     record.m_value);
        m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
        if (m_slider)
            m_slider->SetPosition(static_cast<float>(record.m_value) / 100.0f);
        if (m_mode == ToolKind::Kaleidoscope)
            EnableButton(m_eraseButton, m_kaleidoscopePattern.IsRendered());
        break;
    default:
        return {};
    }
    if (type != -1)
        m_kaleidoscopeIndex = type;
    return inverse;
}

std::shared_ptr<SceneState> PhotoView::TakeScene()
{
    auto scene = std::make_shared<SceneState>();
    scene->frame = std::move(m_frame);
    scene->framePath = m_framePath;
    RemoveFrameSilently();
    m_movingStamp = nullptr;
    m_dragArmed = false;
    m_selStamp = -1;
    scene->stamps = std::move(m_stamps);
    m_stamps.clear();
    scene->stampNames = std::move(m_stampNames);
    m_stampNames.clear();
    scene->kaleidoscopeRendered = m_kaleidoscopePattern.IsRendered();
    scene->kaleidoscopeIndex = m_kaleidoscopeIndex;
    scene->kaleidoscopeSize = m_kaleidoscopePattern.GetSize();
    scene->kaleidoscopeCentre = m_kaleidoscopePattern.GetCentre();
    scene->history = std::move(m_undoStack);
    m_undoStack.clear();
    scene->editsDropped = m_editsDropped;
    m_editsDropped = false;
    return scene;
}

void PhotoView::RestoreScene(SceneState& scene)
{
    m_frame = std::move(scene.frame);
    m_framePath = scene.framePath;
    if (m_frameList)
        m_frameList->ShowSelected(m_frameList->GetFileList().FindPath(m_framePath));
    m_stamps = std::move(scene.stamps);
    m_stampNames = std::move(scene.stampNames);
    m_selStamp = -1;
    m_undoStack = std::move(scene.history);
    m_editsDropped = scene.editsDropped;
    StopToolTimer();
    m_kaleidoscopeImage = ComposeView();
    m_kaleidoscopePattern.SetRendered(false);
    if (scene.kaleidoscopeRendered) {
        m_kaleidoscopeIndex = scene.kaleidoscopeIndex;
        m_kaleidoscopeValue = scene.kaleidoscopeSize;
        m_kaleidoscopePattern.SetType(scene.kaleidoscopeIndex);
        m_kaleidoscopePattern.Render(m_kaleidoscopeImage, m_kaleidoscopeImage, scene.kaleidoscopeCentre.x,
                                     scene.kaleidoscopeCentre.y, scene.kaleidoscopeSize);
    }
    m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
}

UndoRecord PhotoView::ApplyReset(const UndoRecord& record, const QImage& snapshot)
{
    UndoRecord inverse;
    inverse.m_type = UNDO_RESET;
    if (record.m_operation == RESET_RESTORE) {
        if (!record.m_scene)
            return {};
        CopyPixels(m_image, snapshot);
        CopyPixels(m_distortionImage, m_image);
        RestoreScene(*record.m_scene);
        inverse.m_operation = RESET_AGAIN;
    } else {
        inverse.m_operation = RESET_RESTORE;
        inverse.m_scene = TakeScene();
        CopyPixels(m_image, m_original);
        CopyPixels(m_distortionImage, m_image);
        ResetKaleidoscope();
    }
    // Nothing is selected now: the stamp slider goes.
    if (m_mode == ToolKind::Frame || m_mode == ToolKind::Stamp)
        emit sliderDismissed();
    if (m_mode == ToolKind::Frame || m_mode == ToolKind::Kaleidoscope)
        EnableButton(m_eraseButton, m_mode == ToolKind::Frame ? HasFrame() : m_kaleidoscopePattern.IsRendered());
    RecomposeView();
    return inverse;
}

void PhotoView::ResetEdits()
{
    if (m_image.isNull())
        return;
    // The canvas as it is comes back with the rest when the reset is undone.
    QImage before = CloneRgb24(m_image);
    if (before.isNull()) {
        ClearEdits();
        return;
    }
    if (m_mode == ToolKind::Distortion)
        EndDistortionPreview();
    ClearRedo();
    UndoRecord again;
    again.m_type = UNDO_RESET;
    again.m_operation = RESET_AGAIN;
    m_applyingRecord = true;
    UndoRecord restore = ApplyReset(again, QImage());
    m_applyingRecord = false;
    m_snapshots.Append(std::move(before), kMaxSnapshots);
    PushRecord(m_undoStack, std::move(restore));
    // The photo is as it was opened.
    m_modified = false;
    repaint();
}

void PhotoView::StopWorker()
{
    g_running = 0;
    m_snapshots.Stop();
    m_redoSnapshots.Stop();
}
