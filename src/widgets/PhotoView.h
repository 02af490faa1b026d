#pragma once
// The photo window: shows the document being edited with every edit on it and
// the current tool's preview, and hands pointer and drag events to the tools.
#include "tools/AnimationPlayer.h"
#include "tools/DistortionTool.h"
#include "tools/KaleidoscopeTool.h"
#include "document/PhotoDocument.h"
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

    PhotoDocument& Document() { return m_document; }
    const PhotoDocument& Document() const { return m_document; }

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

    bool HasPhoto() const { return m_document.HasPhoto(); }
    bool HasFrame() const { return m_document.HasFrame(); }
    bool HasStamps() const { return m_document.HasStamps(); }
    bool HasUndo() const { return m_document.HasUndo(); }
    bool HasRedo() const { return m_document.HasRedo(); }
    // Something is on the photo that Reset would take away.
    bool CanReset() const { return m_document.CanReset(); }
    bool IsModified() const { return m_document.IsModified(); }
    int SelectedStamp() const { return m_selStamp; }
    int StampCount() const { return m_document.StampCount(); }
    const Stamp* StampAt(int index) const { return m_document.StampAt(index); }
    const QStringList& StampNames() const { return m_document.StampNames(); }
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

    // Undo and redo (PhotoViewUndo.cpp). A new change empties the redo stack.
    void Undo() { m_document.Undo(); }
    void Redo() { m_document.Redo(); }
    const std::vector<UndoRecord>& UndoStack() const { return m_document.UndoStack(); }
    // Stops the snapshot paging threads and waits until they have left.
    void StopWorker();
    SnapshotList& Snapshots() { return m_document.Snapshots(); }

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
    bool IsKaleidoscopeRendered() const { return m_document.Pattern().IsRendered(); }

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
    // The canvas (or the distortion tool's picture) with stamps and frame; null
    // without a photo. The tools take this one; the screen shows a cached,
    // premultiplied composition of it.
    QImage ComposeView() const;
    // Drops the cached composition: the next paint composes everything afresh.
    void RecomposeView();
    // Replaces `area` of `target` with the same area of `source`, converting the pixels.
    static void CopyCanvasArea(QImage& target, const QImage& source, const QRect& area);
    PixelPoint ClientToImage(PixelPoint point) const;

    const QImage& Image() const { return m_document.Canvas(); }
    const QImage& Original() const { return m_document.Original(); }
    const QImage& Frame() const { return m_document.Frame(); }
    const QImage& KaleidoscopeImage() const { return m_kaleidoscopeImage; }
    int OrigWidth() const { return m_document.SavedSize().width(); }
    int OrigHeight() const { return m_document.SavedSize().height(); }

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
    // Brings the tools' pictures, the selection and the buttons up to a change of the document.
    void OnDocumentChanged(PhotoDocument::Changes what);
    void DropStampState();
    static void EnableButton(const QPointer<Window>& button, bool enable);

    // The composition on screen (PhotoView.cpp).
    struct ViewCache;
    // Brings the cached composition up to the scene; returns the client area it changed.
    QRegion UpdateView();
    // The client area that shows a canvas rectangle, with the reach of the smoothing.
    QRect CanvasToClient(const QRect& rect) const;
    void InvalidateCanvasRect(const QRect& rect);

    // Stamps (PhotoViewStamps.cpp).
    bool IsStampIndex(int index) const { return m_document.IsStampIndex(index); }
    void RecordStamp(int operation);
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
    QString KaleidoscopeMaskPath(int index) const;
    void RecordKaleidoscope(int operation, int size);

    // Animation playback (PhotoViewAnimation.cpp).
    void PrepareAnimation();
    void AnimationTick();

    PhotoDocument m_document;
    // The distortion tool's picture on show (the canvas with the preview) and the
    // canvas it starts from; the kaleidoscope's picture on show, with the outline.
    QImage m_distortionImage, m_distortionBase;
    QImage m_kaleidoscopeImage;

    int m_selStamp = -1;
    // Dragged in from the stamp thumbnail, not yet dropped.
    std::unique_ptr<Stamp> m_newStamp;
    // One of the document's stamps while a drag moves it.
    Stamp* m_movingStamp = nullptr;
    // A press on a stamp that becomes a move once the pointer travels far enough.
    bool m_dragArmed = false;
    PixelPoint m_pressPoint;
    bool m_scaleChanging = false;

    PendingRecord m_pending;
    // The rendered pattern's size when a slider change began, while it goes on.
    std::optional<int> m_kaleidoscopeSizeBefore;

    // Tool state.
    ToolKind m_mode = ToolKind::None;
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
    QString m_currentItemPath;
    bool m_kaleidoscopeActive = false;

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
