#pragma once
// The photo being decorated and everything on it: the canvas, the frame, the
// stamps and the kaleidoscope pattern, with the history that takes changes back
// and brings them again. Views and tools read it and change it through its
// functions; it tells what changed with one signal.
#include "document/SnapshotPaging.h"
#include "document/UndoRecord.h"
#include "effects/Kaleidoscope/KaleidoscopePattern.h"
#include "image/ImageFile.h"

#include <QFlags>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class Stamp;

class PhotoDocument : public QObject {
    Q_OBJECT
public:
    enum Change {
        CanvasChanged = 1,
        FrameChanged = 2,
        StampsChanged = 4,
        KaleidoscopeChanged = 8,
        HistoryChanged = 16,
        // A reset took everything away or brought it back.
        SceneReplaced = 32,
        // An undo or a redo applied a record.
        RecordApplied = 64,
    };
    Q_DECLARE_FLAGS(Changes, Change)

    PhotoDocument();
    ~PhotoDocument() override;

    // Loads the photo at `path` as the new canvas, with no edits and no history;
    // false leaves the document as it was.
    bool Open(const QString& path);
    bool HasPhoto() const { return !m_canvas.isNull(); }
    const QImage& Canvas() const { return m_canvas; }
    // Writes `pixels` into the canvas (a distortion's result), recorded by the caller.
    void ReplaceCanvas(const QImage& pixels);
    const QImage& Original() const { return m_original; }
    // The size of the photo as it was opened or last saved; saving in another
    // size warns.
    QSize SavedSize() const { return m_savedSize; }
    void SetSavedSize(QSize size) { m_savedSize = size; }
    const std::optional<PropertyItem>& MakeTag() const { return m_makeTag; }
    const std::optional<PropertyItem>& ModelTag() const { return m_modelTag; }

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    // The frame on show, and the file it came from.
    const QImage& Frame() const { return m_frame; }
    const QString& FramePath() const { return m_framePath; }
    bool HasFrame() const { return !m_frame.isNull(); }
    void SetFrame(const QImage& picture, const QString& path);
    void RemoveFrame();

    // Stamps in drawing order, with the file each came from.
    int StampCount() const { return static_cast<int>(m_stamps.size()); }
    bool IsStampIndex(int index) const { return index >= 0 && index < StampCount(); }
    Stamp* StampAt(int index) const { return IsStampIndex(index) ? m_stamps[index].get() : nullptr; }
    int IndexOfStamp(const Stamp* stamp) const;
    const QStringList& StampNames() const { return m_stampNames; }
    bool HasStamps() const { return !m_stamps.empty(); }
    void InsertStamp(int at, std::unique_ptr<Stamp> stamp, const QString& name);
    std::unique_ptr<Stamp> TakeStamp(int index);
    // The fields of the stamp at `index` that its records hold.
    PendingRecord StampFields(int index) const;

    // The kaleidoscope: the pattern rendered on the photo, the shape and size
    // picked for it, and the picture it makes (the composition while none is rendered).
    KaleidoscopePattern& Pattern() { return m_pattern; }
    const KaleidoscopePattern& Pattern() const { return m_pattern; }
    int KaleidoscopeShape() const { return m_kaleidoscopeShape; }
    int KaleidoscopeSize() const { return m_kaleidoscopeSize; }
    void SetKaleidoscopeShape(int shape) { m_kaleidoscopeShape = shape; }
    void SetKaleidoscopeSize(int size) { m_kaleidoscopeSize = size; }
    const QImage& KaleidoscopePicture() const { return m_kaleidoscopePicture; }
    // Renders the pattern at `centre` with the picked shape and size; false when nothing was rendered.
    bool RenderKaleidoscope(PixelPoint centre);
    // The picture made again from the composition beneath, with the pattern if one is rendered.
    void RefreshKaleidoscope();
    void EraseKaleidoscope();

    // The canvas, or `base` in its place, with the stamps, `extra` over them and the frame.
    QImage Compose(const QImage* base = nullptr, const Stamp* extra = nullptr) const;
    // What saving writes: the composition, or the kaleidoscope picture made of it.
    QImage ComposeForSave();

    // History. Record pushes a record of a change about to be made or just made
    // and ends redo; a distortion's record takes the canvas before it as `snapshot`.
    void Record(UndoRecord record);
    void RecordDistortion(UndoRecord record);
    bool HasUndo() const { return !m_undoStack.empty(); }
    bool HasRedo() const { return !m_redoStack.empty(); }
    const std::vector<UndoRecord>& UndoStack() const { return m_undoStack; }
    void Undo();
    void Redo();
    // Something is on the photo that Reset would take away.
    bool CanReset() const;
    // Takes every edit off the photo, as one change that Undo brings back.
    void Reset();
    // Drops every edit and the whole history, for a new photo.
    void Clear();
    SnapshotList& Snapshots() { return m_snapshots; }
    // Stops the snapshot paging threads and waits until they have left.
    void StopPaging();

signals:
    void changed(PhotoDocument::Changes what);

private:
    void CaptureMakerTags(const QImage& photo);
    void PushRecord(std::vector<UndoRecord>& stack, UndoRecord record);
    void ClearRedo();
    void StepHistory(std::vector<UndoRecord>& from, SnapshotList& fromSnapshots, std::vector<UndoRecord>& to,
                     SnapshotList& toSnapshots);
    // Applies a record and returns its inverse; a snapshot the inverse needs goes to `toSnapshots`.
    UndoRecord ApplyRecord(const UndoRecord& record, const QImage& snapshot, SnapshotList& toSnapshots, Changes& what);
    UndoRecord ApplyFrame(const UndoRecord& record);
    UndoRecord ApplyStamp(const UndoRecord& record);
    UndoRecord ApplyKaleidoscope(const UndoRecord& record);
    UndoRecord ApplyReset(const UndoRecord& record, const QImage& snapshot);
    UndoRecord StampRecord(int index, int operation) const;
    std::unique_ptr<Stamp> RestoreStamp(const UndoRecord& record) const;
    void ShowFrameFile(const QString& path);
    // Moves the frame, stamps, pattern and history into a reset record.
    std::shared_ptr<SceneState> TakeScene();
    void RestoreScene(SceneState& scene);
    void ResetKaleidoscope();
    // Refreshes the kaleidoscope picture once the kaleidoscope has been used.
    void FollowKaleidoscope();

    QImage m_canvas;
    QImage m_original;
    QSize m_savedSize;
    std::optional<PropertyItem> m_makeTag, m_modelTag;
    bool m_modified = false;
    // Changes are on the photo that no record can take back.
    bool m_editsDropped = false;

    QImage m_frame;
    QString m_framePath;
    std::vector<std::unique_ptr<Stamp>> m_stamps;
    QStringList m_stampNames;

    KaleidoscopePattern m_pattern;
    int m_kaleidoscopeShape = -1;
    int m_kaleidoscopeSize = 0;
    QImage m_kaleidoscopePicture;

    std::vector<UndoRecord> m_undoStack;
    std::vector<UndoRecord> m_redoStack;
    SnapshotList m_snapshots;
    // The canvases that redoing a distortion or a reset brings back; redo is rarer
    // than undo, so fewer wait in memory.
    SnapshotList m_redoSnapshots{QStringLiteral("redo-"), 2};
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PhotoDocument::Changes)
