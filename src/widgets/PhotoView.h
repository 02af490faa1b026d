#pragma once
// The photo window: shows the photo being edited with every edit on it, and
// owns the whole edit model (canvas, frame, stamps, tool state).
#include "tools/AnimationPlayer.h"
#include "tools/DistortionTool.h"
#include "tools/KaleidoscopeTool.h"
#include "effects/Kaleidoscope/KaleidoscopePattern.h"
#include "image/ImageFile.h"
#include "document/SnapshotPaging.h"
#include "document/UndoRecord.h"
#include "widgets/Records.h"
#include "widgets/ToolKind.h"
#include "widgets/Window.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class Stamp;
class ZoomSlider;
class StampPanel;
class FramePanel;
class KaleidoscopePanel;
class DistortionPanel;

// Background of the photo window around and before the photo.
inline constexpr QRgb kPhotoBackground = qRgb(191, 199, 234);
// Ripples a click and a pointer move drop on the animation.
inline constexpr int kClickRippleRadius = 20;
inline constexpr int kClickRippleStrength = 500;
inline constexpr int kMoveRippleRadius = 5;
inline constexpr int kMoveRippleStrength = 50;
// Frame operations recorded for undo.
enum FrameOperation : int { FRAME_SET = 1, FRAME_ERASED = 2, FRAME_REPLACED = 3, FRAME_SILENT = 4 };

class PhotoView : public Window {
    Q_OBJECT
public:
    explicit PhotoView(QWidget* parent = nullptr);
    ~PhotoView() override;

    // Links handed in by the main window (none owned).
    void SetToolButtons(Window* undo, Window* erase, Window* reset);
    void SetPanels(StampPanel* stamps, FramePanel* frames, KaleidoscopePanel* kaleido);
    void SetZoomSlider(ZoomSlider* slider) { m_slider = slider; }
    void SetDistortionList(DistortionPanel* list) { m_distortionList = list; }
    void SetKaleidoscopeList(KaleidoscopePanel* list) { m_kaleidoscopeList = list; }

    bool OpenPhoto(const QString& path);
    void SetToolMode(ToolKind mode);
    ToolKind GetToolMode() const { return m_mode; }
    void ClearToolChoices();
    // Takes every edit off the photo, as one change that Undo brings back.
    void ResetEdits();
    // Drops every edit and the whole history, for a new photo.
    void ClearEdits();
    void SetKaleidoscopeActive(bool active) { m_kaleidoscopeActive = active; }
    void SetCurrentItemPath(const QString& path) { m_currentItemPath = path; }

    bool HasPhoto() const { return !m_image.isNull(); }
    bool HasFrame() const { return !m_frame.isNull(); }
    bool HasStamps() const { return !m_stamps.empty(); }
    bool HasUndo() const { return !m_undoStack.empty(); }
    bool HasRedo() const { return !m_redoStack.empty(); }
    // Something is on the photo that Reset would take away.
    bool CanReset() const;
    bool IsModified() const { return m_modified; }
    int SelectedStamp() const { return m_selStamp; }
    int StampCount() const { return static_cast<int>(m_stamps.size()); }
    const Stamp* StampAt(int index) const { return IsStampIndex(index) ? m_stamps[index].get() : nullptr; }
    const QStringList& StampNames() const { return m_stampNames; }
    const Stamp* NewStamp() const { return m_newStamp.get(); }

    // Stamps on the canvas (PhotoViewStamps.cpp). The commands act on the selected
    // stamp and do nothing without one.
    // The topmost stamp whose opaque pixels hold the window point, or -1.
    int StampHitTest(PixelPoint point) const;
    // The slider aimed at the selected stamp moved; `final` once it stops.
    void SetStampScale(int value, bool final);
    void RotateStamp(bool right);
    void FlipStamp(int direction);
    void DeleteSelectedStamp();
    // Deletes the stamp at `index`, leaving its path to the caller.
    void DeleteStampAt(int index);

    // Undo and redo (PhotoViewUndo.cpp). A new change empties the redo stack.
    void Undo();
    void Redo();
    const std::vector<UndoRecord>& UndoStack() const { return m_undoStack; }
    // Stops the snapshot paging thread and waits until it has left.
    void StopWorker();
    SnapshotList& Snapshots() { return m_snapshots; }

    // Tool picks from the panels.
    void SetFrame(const NamedPicture* picture, int operation);
    void PickDistortion(int index, int strength);
    void PickKaleidoscope(int index, int value);
    // The slider is changing the pattern's size; one record for the whole change.
    void TrackKaleidoscopeChange(int newSize, bool final);
    void PickAnimation(int kind);

    // Tool timers and previews.
    void StopToolTimer();
    void EndDistortionPreview();
    void EraseKaleidoscope();
    bool IsKaleidoscopeRendered() const { return m_kaleidoscopePattern.IsRendered(); }
    void SetKaleidoscopeRendered(bool rendered) { m_kaleidoscopePattern.SetRendered(rendered); }

    // Animation playback.
    void StartAnimation();
    void StopAnimation();
    void ResumeAnimationTimer();
    int PickedAnimation() const { return m_animation.Kind(); }
    bool IsAnimating() const { return m_timerKind == ToolTimer::Animation; }
    const QImage& AnimationFrame() const { return m_animation.Frame(); }

signals:
    // A stamp was selected: the zoom slider is wanted for its size.
    void sliderRequested(const SliderRecord& record);
    // Nothing selected any more: the slider is not wanted.
    void sliderDismissed();

public:
    // Composes the edited photo and writes it as a JPEG; false when nothing was
    // written, with the reason in `error` when given.
    bool Save(const QString& path, SaveError* error = nullptr);
    // Rebuilds the kaleidoscope pictures from the current composition.
    bool RefreshKaleidoscope();

    // The canvas with stamps and frame; null without a photo. Saving and the tools
    // take this one; the screen shows a cached, premultiplied composition of it.
    QImage ComposeView() const;
    // Drops the cached composition: the next paint composes everything afresh.
    void RecomposeView();
    // dst takes src's colours, fully opaque, in place when the sizes match;
    // otherwise dst becomes a copy of src. Nothing happens when either is null.
    static void CopyPixels(QImage& dst, const QImage& src);
    // Replaces `area` of `target` with the same area of `source`, converting the pixels.
    static void CopyCanvasArea(QImage& target, const QImage& source, const QRect& area);
    PixelPoint ClientToImage(PixelPoint point) const;

    const QImage& Image() const { return m_image; }
    const QImage& Original() const { return m_original; }
    const QImage& Frame() const { return m_frame; }
    const QImage& KaleidoscopeImage() const { return m_kaleidoscopeImage; }
    int OrigWidth() const { return m_origWidth; }
    int OrigHeight() const { return m_origHeight; }
    const std::optional<PropertyItem>& MakeTag() const { return m_makeTag; }
    const std::optional<PropertyItem>& ModelTag() const { return m_modelTag; }

protected:
    void OnPaint(QPainter& painter) override;
    void OnCreate() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

private:
    void CaptureMakerTags(const QImage& photo);
    void RemoveFrameSilently();
    void DeleteAllStamps();
    void ResetKaleidoscope();
    static void EnableButton(const QPointer<Window>& button, bool enable);

    // The composition on screen (PhotoView.cpp).
    struct ViewCache;
    // Brings the cached composition up to the scene; returns the client area it changed.
    QRegion UpdateView();
    // The client area that shows a canvas rectangle, with the reach of the smoothing.
    QRect CanvasToClient(const QRect& rect) const;
    void InvalidateCanvasRect(const QRect& rect);

    // Stamps (PhotoViewStamps.cpp).
    bool IsStampIndex(int index) const { return index >= 0 && index < static_cast<int>(m_stamps.size()); }
    int IndexOfStamp(const Stamp* stamp) const;
    void EraseStamp(int index);
    // The fields of the stamp at `index` that its records hold.
    PendingRecord StampFields(int index) const;
    void SendStampSelection();
    void DeselectStamp();
    void OnStampButtonDown(PixelPoint point);
    void OnStampMouseMove(PixelPoint point, bool buttonDown);
    void DragSelectedStamp();
    void RecordStampMove();
    // A drag over the photo: whether the stamp it carries is taken.
    bool OnDragEnter(const QMimeData* data, PixelPoint point);
    bool OnDragOver(PixelPoint point);
    // True when a new stamp was dropped; a move is recorded and gives false.
    bool OnDrop();
    void OnDragLeave();

    // Undo and redo (PhotoViewUndo.cpp).
    void AddUndo(int x, int y, int operation);
    void PushRecord(std::vector<UndoRecord>& stack, UndoRecord record);
    void ClearRedo();
    // Takes the newest record of `from`, applies it and keeps its inverse on `to`.
    void StepHistory(std::vector<UndoRecord>& from, SnapshotList& fromSnapshots, std::vector<UndoRecord>& to,
                     SnapshotList& toSnapshots);
    // Applies a record and returns its inverse; a snapshot the inverse needs goes to `toSnapshots`.
    UndoRecord ApplyRecord(const UndoRecord& record, const QImage& snapshot, SnapshotList& toSnapshots);
    UndoRecord ApplyFrame(const UndoRecord& record);
    UndoRecord ApplyStamp(const UndoRecord& record);
    UndoRecord ApplyKaleidoscope(const UndoRecord& record);
    UndoRecord ApplyReset(const UndoRecord& record, const QImage& snapshot);
    UndoRecord StampRecord(int index, int operation) const;
    void ShowFrame(const QString& path);
    // Moves the frame, stamps, pattern and history into a reset record.
    std::shared_ptr<SceneState> TakeScene();
    void RestoreScene(SceneState& scene);
    std::unique_ptr<Stamp> RestoreStamp(const UndoRecord& record) const;

    // Tools on the canvas (PhotoViewTools.cpp).
    void OnToolMouseMove(PixelPoint point);
    void OnToolButtonDown(PixelPoint point);
    // The one timer of the tools: a preview following the pointer, or the animation.
    enum class ToolTimer { None, DistortionPreview, KaleidoscopePreview, Animation };
    void OnToolTimer();
    void StartToolTimer(ToolTimer kind, int milliseconds);
    // The picked item; its outline only where it is drawn, as asking for a missing one tells the user.
    DistortionItem PickedDistortion(bool withOutline) const;
    void TellFilterLoad(FilterLoad load);
    // The canvas in the effects' 32-bit layout, converted once per canvas change.
    const QImage& CanvasArgb();
    void ApplyDistortion(PixelPoint point);
    void PreviewDistortion(PixelPoint point);
    void PreviewDistortionAtPointer();
    void KaleidoscopePreviewTick();
    void ApplyKaleidoscope(PixelPoint point);
    QString KaleidoscopeMergePath(int index) const;
    QString KaleidoscopeMaskPath(int index) const;

    // Animation playback (PhotoViewAnimation.cpp).
    void PrepareAnimation();
    void AnimationTick();

    // Canvas and overlays.
    QImage m_image;
    QImage m_original;
    QImage m_frame;
    QImage m_distortionImage, m_distortionBase;
    QImage m_kaleidoscopeImage, m_kaleidoscopeBase;

    // Stamps in drawing order, with the file each came from.
    std::vector<std::unique_ptr<Stamp>> m_stamps;
    QStringList m_stampNames;
    int m_selStamp = -1;
    // Dragged in from the stamp thumbnail, not yet dropped.
    std::unique_ptr<Stamp> m_newStamp;
    // One of m_stamps while a drag moves it.
    Stamp* m_movingStamp = nullptr;
    // A press on a stamp that becomes a move once the pointer travels far enough.
    bool m_dragArmed = false;
    PixelPoint m_pressPoint;
    bool m_scaleChanging = false;

    std::vector<UndoRecord> m_undoStack;
    std::vector<UndoRecord> m_redoStack;
    // Set while a record is applied: the edits it makes are not new changes.
    bool m_applyingRecord = false;
    PendingRecord m_pending;
    // The file of the frame on show, recorded when it is replaced or erased.
    QString m_framePath;
    // The rendered pattern's size when a slider change began, while it goes on.
    std::optional<int> m_kaleidoscopeSizeBefore;
    SnapshotList m_snapshots;
    // The canvases that redoing a distortion or a reset brings back; redo is rarer
    // than undo, so fewer wait in memory.
    SnapshotList m_redoSnapshots{QStringLiteral("redo-"), 2};

    // Tool state.
    ToolKind m_mode = ToolKind::None;
    int m_kaleidoscopeIndex = -1;
    int m_kaleidoscopeValue = 0;
    int m_distortionIndex = -1;
    int m_brushRadius = 50;
    PixelPoint m_lastCursor{-1, -1};
    // Where the pointer was last seen over the window; none once it left.
    std::optional<PixelPoint> m_pointer;
    QTimer m_toolTimer;
    ToolTimer m_timerKind = ToolTimer::None;
    DistortionTool m_distortion;
    QImage m_canvasArgb;
    qint64 m_canvasArgbKey = 0;
    // The preview's working copy of the canvas, equal to it outside the last reach.
    QImage m_previewWork;
    qint64 m_previewSourceKey = 0;
    qint64 m_previewShownKey = 0;
    QRect m_previewReach;
    AnimationPlayer m_animation;
    KaleidoscopeTool m_kaleidoscopeTool;
    // Where the last kaleidoscope outline was drawn, and the picture it was drawn on.
    QRect m_kaleidoscopePreviewRect;
    qint64 m_kaleidoscopePreviewKey = 0;
    KaleidoscopePattern m_kaleidoscopePattern;
    QString m_currentItemPath;
    bool m_kaleidoscopeActive = false;

    bool m_modified = false;
    bool m_editsDropped = false;  // changes are on the photo that no record can take back
    int m_origWidth = 0;
    int m_origHeight = 0;
    std::optional<PropertyItem> m_makeTag, m_modelTag;

    // The buttons may be gone before the photo window; QPointer tells.
    QPointer<Window> m_undoButton;
    QPointer<Window> m_eraseButton;
    QPointer<Window> m_resetButton;
    StampPanel* m_stampList = nullptr;
    FramePanel* m_frameList = nullptr;
    KaleidoscopePanel* m_kaleidoscopeList = nullptr;
    DistortionPanel* m_distortionList = nullptr;
    ZoomSlider* m_slider = nullptr;

    int m_clientWidth = 0;
    int m_clientHeight = 0;

    std::unique_ptr<ViewCache> m_viewCache;
    QRegion m_paintRegion;  // of the paint under way
};
