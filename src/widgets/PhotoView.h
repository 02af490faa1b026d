#pragma once
// The photo window: shows the document being edited with every edit on it and
// the current tool's preview, and hands pointer and drag events to the tools.
#include "document/PhotoDocument.h"
#include "tools/AnimationTool.h"
#include "tools/DistortionTool.h"
#include "tools/FrameTool.h"
#include "tools/KaleidoscopeTool.h"
#include "tools/StampTool.h"
#include "widgets/Records.h"
#include "widgets/Window.h"

#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class Stamp;
class ZoomSlider;
class FramePanel;
class KaleidoscopePanel;
class DistortionPanel;

// Background of the photo window around and before the photo.
inline constexpr QRgb kPhotoBackground = qRgb(191, 199, 234);

class PhotoView : public Window {
    Q_OBJECT
public:
    explicit PhotoView(QWidget* parent = nullptr);
    ~PhotoView() override;

    // Links handed in by the main window (none owned).
    void SetToolButtons(Window* undo, Window* erase, Window* reset);
    void SetPanels(FramePanel* frames, KaleidoscopePanel* kaleido);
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
    void SetKaleidoscopeActive(bool active) { m_kaleidoscopeTool.SetActive(active); }
    void SetCurrentItemPath(const QString& path);

    bool HasPhoto() const { return m_document.HasPhoto(); }
    bool HasFrame() const { return m_document.HasFrame(); }
    bool HasStamps() const { return m_document.HasStamps(); }
    bool HasUndo() const { return m_document.HasUndo(); }
    bool HasRedo() const { return m_document.HasRedo(); }
    // Something is on the photo that Reset would take away.
    bool CanReset() const { return m_document.CanReset(); }
    bool IsModified() const { return m_document.IsModified(); }
    int SelectedStamp() const { return m_stampTool.Selected(); }
    int StampCount() const { return m_document.StampCount(); }
    const Stamp* StampAt(int index) const { return m_document.StampAt(index); }
    const QStringList& StampNames() const { return m_document.StampNames(); }
    const Stamp* NewStamp() const { return m_stampTool.NewStamp(); }

    // Stamps on the canvas (PhotoViewStamps.cpp). The commands act on the selected
    // stamp and do nothing without one.
    // The topmost stamp whose opaque pixels hold the window point, or -1.
    int StampHitTest(PixelPoint point) const;
    // The slider aimed at the selected stamp moved; `final` once it stops.
    void SetStampScale(int value, bool final) { m_stampTool.SetScale(value, final); }
    void RotateStamp(bool right) { m_stampTool.Rotate(right); }
    void FlipStamp(int direction) { m_stampTool.Flip(direction); }
    void DeleteSelectedStamp() { m_stampTool.DeleteSelected(); }
    void NudgeStamp(QPoint step, bool repeated) { m_stampTool.Nudge(step, repeated); }
    void DeselectStamp() { m_stampTool.ClearSelection(); }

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

    // Stops every preview and the animation, and shows the photo without a preview.
    void StopTools();
    void EraseKaleidoscope() { m_kaleidoscopeTool.Erase(); }
    bool IsKaleidoscopeRendered() const { return m_document.Pattern().IsRendered(); }

    // While peeking, the window shows the photo as it was opened, with none of
    // the edits; nothing in the document changes, and the pointer edits nothing.
    void SetPeeking(bool peeking);
    bool IsPeeking() const { return m_peeking; }

    // Animation playback.
    void StartAnimation();
    void StopAnimation() { m_animationTool.Stop(); }
    void ResumeAnimationTimer();
    int PickedAnimation() const { return m_animationTool.Picked(); }
    bool IsAnimating() const { return m_animationTool.IsPlaying(); }
    const QImage& AnimationFrame() const { return *m_animationTool.Shown(); }

signals:
    // A stamp was selected: the zoom slider is wanted for its size.
    void sliderRequested(const SliderRecord& record);
    // Nothing selected any more: the slider is not wanted.
    void sliderDismissed();

public:
    // Composes the edited photo and writes it as a JPEG; false when nothing was
    // written, with the reason in `error` when given.
    bool Save(const QString& path, SaveError* error = nullptr);
    // What the window shows, at the canvas size: the canvas (or the distortion
    // preview in its place) with the stamps, one being dragged in, and the frame;
    // null without a photo. The screen keeps its own composition at its size.
    QImage ComposeView() const;
    // Drops the cached composition: the next paint composes everything afresh.
    void RecomposeView();
    PixelPoint ClientToImage(PixelPoint point) const;

    const QImage& Image() const { return m_document.Canvas(); }
    const QImage& Original() const { return m_document.Original(); }
    const QImage& Frame() const { return m_document.Frame(); }
    const QImage& KaleidoscopeImage() const { return m_document.KaleidoscopePicture(); }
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
    static void EnableButton(const QPointer<Window>& button, bool enable);

    // The composition on screen (PhotoView.cpp).
    struct ViewCache;
    // The window's size in device pixels, which the composition on screen has.
    QSize ViewPixels() const;
    // Brings the cached composition up to the scene; returns the client area it changed.
    QRegion UpdateView();
    // The client area that shows a canvas rectangle, with the reach of the smoothing.
    QRect CanvasToClient(const QRect& rect) const;
    void InvalidateCanvasRect(const QRect& rect);

    // Stamps (PhotoViewStamps.cpp).
    void SendStampSelection();
    // Runs the drag that moves a stamp of the photo.
    void MoveStamp(Stamp* stamp);
    // A drag over the photo: whether the stamp it carries is taken.
    bool OnDragEnter(const QMimeData* data, PixelPoint point);

    // Tools on the canvas (PhotoViewTools.cpp).
    void ConnectTool(PhotoTool& tool);
    // The tool in use, when it is one of the tool classes.
    PhotoTool* CurrentTool();
    ToolPointer PointerAt(PixelPoint point) const;
    // The picked item; its outline only where it is drawn, as asking for a missing one tells the user.
    DistortionItem DistortionItemAt(int index) const;
    void TellFilterLoad(FilterLoad load);
    QString KaleidoscopeMaskPath(int index) const;
    // Enables the edit buttons for what the document holds now.
    void UpdateEditButtons();

    PhotoDocument m_document;
    FrameTool m_frameTool{m_document};
    DistortionTool m_distortionTool{m_document};
    KaleidoscopeTool m_kaleidoscopeTool{m_document};
    AnimationTool m_animationTool{m_document};
    StampTool m_stampTool{m_document};

    ToolKind m_mode = ToolKind::None;

    // The buttons may be gone before the photo window; QPointer tells.
    QPointer<Window> m_undoButton;
    QPointer<Window> m_eraseButton;
    QPointer<Window> m_resetButton;
    FramePanel* m_frameList = nullptr;
    KaleidoscopePanel* m_kaleidoscopeList = nullptr;
    DistortionPanel* m_distortionList = nullptr;
    ZoomSlider* m_slider = nullptr;

    std::unique_ptr<ViewCache> m_viewCache;
    QRegion m_paintRegion;  // of the paint under way
    bool m_peeking = false;
    // The photo as opened at the window's size, made once for a peek.
    QImage m_peekView;
};
