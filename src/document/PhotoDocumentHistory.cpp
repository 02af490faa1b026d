// Undo and redo: every change pushes one record, and undo applies the newest. A
// record applied gives its inverse, which goes on the redo stack, and redo
// applies that in turn. Frames, stamps and the kaleidoscope come back from the
// record's fields; a distortion's canvas, and the canvas before a reset, from a
// snapshot, which may wait in a paged file. Undo's snapshots and redo's page
// separately, each in stack order.
#include "document/PhotoDocument.h"

#include "document/Stamp.h"
#include "image/Bitmaps.h"

#include <QFileInfo>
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

void PhotoDocument::Record(UndoRecord record)
{
    if (record.m_type == UNDO_STAMP)
        TraceStampRecord("Add To Undo", record);
    ClearRedo();
    PushRecord(m_undoStack, std::move(record));
    emit changed(HistoryChanged);
}

void PhotoDocument::RecordDistortion(UndoRecord record)
{
    // Without its snapshot the record could not be undone: none is pushed.
    QImage snapshot = CloneRgb24(m_canvas);
    if (snapshot.isNull())
        return;
    if (m_snapshots.Append(std::move(snapshot), kMaxSnapshots))
        m_editsDropped = true;
    Record(std::move(record));
}

void PhotoDocument::PushRecord(std::vector<UndoRecord>& stack, UndoRecord record)
{
    // The oldest record goes; its change stays on the photo, for Reset to take back.
    if (stack.size() >= kMaxUndoRecords) {
        stack.erase(stack.begin());
        m_editsDropped = true;
    }
    stack.push_back(std::move(record));
}

void PhotoDocument::ClearRedo()
{
    m_redoStack.clear();
    m_redoSnapshots.Clear();
}

bool PhotoDocument::CanReset() const
{
    // A reset's own record leaves nothing to reset until something new is done.
    const bool changesRecorded = HasUndo() && m_undoStack.back().m_type != UNDO_RESET;
    return HasFrame() || HasStamps() || m_pattern.IsRendered() || changesRecorded || m_editsDropped;
}

void PhotoDocument::Undo()
{
    StepHistory(m_undoStack, m_snapshots, m_redoStack, m_redoSnapshots);
}

void PhotoDocument::Redo()
{
    StepHistory(m_redoStack, m_redoSnapshots, m_undoStack, m_snapshots);
}

void PhotoDocument::StepHistory(std::vector<UndoRecord>& from, SnapshotList& fromSnapshots,
                                std::vector<UndoRecord>& to, SnapshotList& toSnapshots)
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
    Changes what = HistoryChanged | RecordApplied;
    UndoRecord inverse = ApplyRecord(record, snapshot, toSnapshots, what);
    if (inverse.m_type != 0)
        PushRecord(to, std::move(inverse));
    // A rendered pattern follows the change beneath it.
    if (record.m_type != UNDO_KALEIDOSCOPE && record.m_type != UNDO_RESET)
        FollowKaleidoscope();
    emit changed(what);
}

UndoRecord PhotoDocument::ApplyRecord(const UndoRecord& record, const QImage& snapshot, SnapshotList& toSnapshots,
                                      Changes& what)
{
    switch (record.m_type) {
    case UNDO_FRAME:
        what |= FrameChanged;
        return ApplyFrame(record);
    case UNDO_STAMP:
        what |= StampsChanged;
        return ApplyStamp(record);
    case UNDO_DISTORTION: {
        // The canvas as it is now comes back when the inverse is applied.
        QImage now = CloneRgb24(m_canvas);
        if (now.isNull())
            return {};
        toSnapshots.Append(std::move(now), kMaxSnapshots);
        CopyOpaquePixels(m_canvas, snapshot);
        what |= CanvasChanged;
        return record;
    }
    case UNDO_KALEIDOSCOPE:
        what |= KaleidoscopeChanged;
        return ApplyKaleidoscope(record);
    case UNDO_RESET:
        if (record.m_operation == RESET_AGAIN) {
            QImage now = CloneRgb24(m_canvas);
            if (now.isNull())
                return {};
            toSnapshots.Append(std::move(now), kMaxSnapshots);
        }
        what |= SceneReplaced | CanvasChanged | FrameChanged | StampsChanged | KaleidoscopeChanged;
        return ApplyReset(record, snapshot);
    default:
        return {};
    }
}

void PhotoDocument::ShowFrameFile(const QString& path)
{
    // A frame gone from its folder stays away.
    const QImage picture = path.isEmpty() ? QImage() : LoadImageFile(path);
    if (picture.isNull())
        RemoveFrame();
    else
        SetFrame(picture, path);
}

UndoRecord PhotoDocument::ApplyFrame(const UndoRecord& record)
{
    // Set: the frame goes. Erased or replaced: the recorded frame shows again.
    UndoRecord inverse;
    inverse.m_type = UNDO_FRAME;
    inverse.m_operation = m_framePath.isEmpty() ? FRAME_SET : FRAME_REPLACED;
    inverse.m_path = m_framePath;
    ShowFrameFile(record.m_operation == FRAME_SET ? QString() : record.m_path);
    return inverse;
}

UndoRecord PhotoDocument::StampRecord(int index, int operation) const
{
    const PendingRecord fields = StampFields(index);
    return StampRecordOf(fields, operation, fields.rect.TopLeft());
}

std::unique_ptr<Stamp> PhotoDocument::RestoreStamp(const UndoRecord& record) const
{
    // A picture that can no longer be loaded gives a stamp that draws nothing.
    auto stamp = std::make_unique<Stamp>(LoadImageFile(record.m_path), record.m_value, m_canvas.width());
    stamp->SetRect(record.m_rect);
    stamp->SetHotspotFraction(0.5, 0.5);
    // Mirrored by a flip of its own rather than a mirrored picture, so that the
    // stamp's later records still name its mirroring.
    if (record.m_flip == 1)
        stamp->Flip(FLIP_HORIZONTAL);
    stamp->Rotate(record.m_rotation - stamp->GetAngle());
    return stamp;
}

UndoRecord PhotoDocument::ApplyStamp(const UndoRecord& record)
{
    TraceStampRecord("***STAMP UNDO***", record);
    const int z = record.m_zPosition;
    UndoRecord inverse;
    switch (record.m_operation) {
    case STAMP_ADDED:
        if (!IsStampIndex(z))
            return {};
        inverse = StampRecord(z, STAMP_DELETED);
        TakeStamp(z);
        break;
    case STAMP_DELETED: {
        const int at = std::clamp(z, 0, StampCount());
        InsertStamp(at, RestoreStamp(record), record.m_path);
        inverse = StampRecord(at, STAMP_ADDED);
        break;
    }
    case STAMP_CHANGED: {
        if (!IsStampIndex(z))
            return {};
        inverse = StampRecord(z, STAMP_CHANGED);
        m_stamps[z] = RestoreStamp(record);
        break;
    }
    default:
        return {};
    }
    return inverse;
}

UndoRecord PhotoDocument::ApplyKaleidoscope(const UndoRecord& record)
{
    const int shape = KaleidoscopePattern::ShapeNames().indexOf(QFileInfo(record.m_path).fileName());
    UndoRecord inverse;
    inverse.m_type = UNDO_KALEIDOSCOPE;
    inverse.m_path = KaleidoscopePattern::ShapePath(m_pattern.GetType());
    inverse.m_position = m_pattern.GetCentre();
    inverse.m_value = m_pattern.GetSize();
    switch (record.m_operation) {
    case KALEIDOSCOPE_RENDERED:
        inverse.m_operation = KALEIDOSCOPE_ERASED;
        ResetKaleidoscope();
        break;
    case KALEIDOSCOPE_ERASED:
    case KALEIDOSCOPE_CHANGED:
        if (record.m_operation == KALEIDOSCOPE_ERASED) {
            if (m_pattern.IsRendered() || m_canvas.isNull())
                return {};
            inverse.m_operation = KALEIDOSCOPE_RENDERED;
            if (m_kaleidoscopePicture.isNull())
                m_kaleidoscopePicture = Compose();
        } else {
            inverse.m_operation = KALEIDOSCOPE_CHANGED;
            m_kaleidoscopePicture = Compose();
            m_kaleidoscopeSize = record.m_value;
        }
        m_pattern.SetType(shape);
        m_pattern.Render(m_kaleidoscopePicture, m_kaleidoscopePicture, record.m_position.x, record.m_position.y,
                         record.m_value);
        break;
    default:
        return {};
    }
    if (shape != -1)
        m_kaleidoscopeShape = shape;
    return inverse;
}

std::shared_ptr<SceneState> PhotoDocument::TakeScene()
{
    auto scene = std::make_shared<SceneState>();
    scene->frame = std::move(m_frame);
    scene->framePath = m_framePath;
    RemoveFrame();
    scene->stamps = std::move(m_stamps);
    m_stamps.clear();
    scene->stampNames = std::move(m_stampNames);
    m_stampNames.clear();
    scene->kaleidoscopeRendered = m_pattern.IsRendered();
    scene->kaleidoscopeIndex = m_kaleidoscopeShape;
    scene->kaleidoscopeSize = m_pattern.GetSize();
    scene->kaleidoscopeCentre = m_pattern.GetCentre();
    scene->history = std::move(m_undoStack);
    m_undoStack.clear();
    scene->editsDropped = m_editsDropped;
    m_editsDropped = false;
    return scene;
}

void PhotoDocument::RestoreScene(SceneState& scene)
{
    m_frame = std::move(scene.frame);
    m_framePath = scene.framePath;
    m_stamps = std::move(scene.stamps);
    m_stampNames = std::move(scene.stampNames);
    m_undoStack = std::move(scene.history);
    m_editsDropped = scene.editsDropped;
    m_kaleidoscopePicture = Compose();
    m_pattern.SetRendered(false);
    if (scene.kaleidoscopeRendered) {
        m_kaleidoscopeShape = scene.kaleidoscopeIndex;
        m_kaleidoscopeSize = scene.kaleidoscopeSize;
        m_pattern.SetType(scene.kaleidoscopeIndex);
        m_pattern.Render(m_kaleidoscopePicture, m_kaleidoscopePicture, scene.kaleidoscopeCentre.x,
                         scene.kaleidoscopeCentre.y, scene.kaleidoscopeSize);
    }
}

UndoRecord PhotoDocument::ApplyReset(const UndoRecord& record, const QImage& snapshot)
{
    UndoRecord inverse;
    inverse.m_type = UNDO_RESET;
    if (record.m_operation == RESET_RESTORE) {
        if (!record.m_scene)
            return {};
        CopyOpaquePixels(m_canvas, snapshot);
        RestoreScene(*record.m_scene);
        inverse.m_operation = RESET_AGAIN;
    } else {
        inverse.m_operation = RESET_RESTORE;
        inverse.m_scene = TakeScene();
        CopyOpaquePixels(m_canvas, m_original);
        ResetKaleidoscope();
    }
    return inverse;
}

void PhotoDocument::Reset()
{
    if (m_canvas.isNull())
        return;
    // The canvas as it is comes back with the rest when the reset is undone.
    QImage before = CloneRgb24(m_canvas);
    if (before.isNull()) {
        Clear();
        return;
    }
    ClearRedo();
    UndoRecord again;
    again.m_type = UNDO_RESET;
    again.m_operation = RESET_AGAIN;
    UndoRecord restore = ApplyReset(again, QImage());
    m_snapshots.Append(std::move(before), kMaxSnapshots);
    PushRecord(m_undoStack, std::move(restore));
    // The photo is as it was opened.
    m_modified = false;
    emit changed(SceneReplaced | CanvasChanged | FrameChanged | StampsChanged | KaleidoscopeChanged | HistoryChanged);
}
