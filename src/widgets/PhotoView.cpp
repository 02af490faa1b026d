/*
 * Routes the pointer to whichever tool the mode selects, and keeps the edit buttons, frame list
 * and zoom slider in step with the document through its change signal. The constructor connects
 * that signal, every tool through ConnectTool, and the stamp tool's own selection, move and hover
 * signals. Holding the right button peeks at the photo as opened, and while peeking the left
 * button and moves reach no tool. Changing the mode deactivates the old tool before the new one is
 * activated, and leaving the distortion mode drops its canvas-sized overlay.
 */
#include "widgets/PhotoView.h"
#include "widgets/PhotoViewCache.h"

#include "document/Stamp.h"
#include "image/Bitmaps.h"
#include "widgets/FramePanel.h"
#include "widgets/ZoomSlider.h"
#include "port/AppGlobals.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QMouseEvent>

PhotoView::PhotoView(QWidget* parent) : Window(parent), m_viewCache(std::make_unique<ViewCache>())
{
    connect(&m_document, &PhotoDocument::changed, this, &PhotoView::OnDocumentChanged);
    // The five tools get the same wiring; the stamp and distortion tools get their extra signals
    // below.
    for (PhotoTool* tool : std::initializer_list<PhotoTool*>{&m_frameTool, &m_distortionTool, &m_kaleidoscopeTool,
                                                             &m_animationTool, &m_stampTool})
        ConnectTool(*tool);
    connect(&m_stampTool, &StampTool::selectionChanged, this, &PhotoView::SendStampSelection);
    connect(&m_stampTool, &StampTool::moveRequested, this, &PhotoView::MoveStamp);
    connect(&m_stampTool, &StampTool::hoverChanged, this,
            [this](bool overStamp) { setCursor(overStamp ? Qt::OpenHandCursor : Qt::ArrowCursor); });
    connect(&m_distortionTool, &DistortionTool::filterLoadFailed, this, &PhotoView::TellFilterLoad);
    // Every paint covers the whole area it is given: nothing below needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}
PhotoView::~PhotoView()
{
    // Tools and their previews stop first, then the paging threads.
    StopTools();
    StopWorker();
}

void PhotoView::OnCreate()
{
    setAcceptDrops(true);
    m_animationTool.SetViewWidth(width());
}

void PhotoView::resizeEvent(QResizeEvent*)
{
    m_animationTool.SetViewWidth(width());
    // The animation is laid out for a width, so it is prepared again at the new one while it is
    // the tool in use.
    if (m_mode == ToolKind::Animation)
        m_animationTool.Prepare();
}

void PhotoView::mousePressEvent(QMouseEvent* event)
{
    // The right button held peeks at the photo as it was opened.
    if (event->button() == Qt::RightButton) {
        SetPeeking(true);
        return;
    }
    // Only the left button reaches a tool, and not while peeking.
    if (event->button() != Qt::LeftButton || m_peeking)
        return;
    if (PhotoTool* tool = CurrentTool())
        tool->Press(PointerAt(PixelPoint(event->position().toPoint())));
}

void PhotoView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        SetPeeking(false);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (PhotoTool* tool = CurrentTool())
        tool->Release();
}

void PhotoView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_peeking)
        return;
    ToolPointer pointer = PointerAt(PixelPoint(event->position().toPoint()));
    // The held left button marks the move as a drag for the tool.
    pointer.pressed = (event->buttons() & Qt::LeftButton) != 0;
    if (PhotoTool* tool = CurrentTool())
        tool->Move(pointer);
}

void PhotoView::enterEvent(QEnterEvent* event)
{
    // Also when a window over the photo goes away from under a resting pointer.
    if (m_mode == ToolKind::Distortion || m_mode == ToolKind::Kaleidoscope)
        CurrentTool()->Move(PointerAt(PixelPoint(event->position().toPoint())));
}

void PhotoView::leaveEvent(QEvent*)
{
    // A preview ends where the pointer leaves the photo.
    if (PhotoTool* tool = CurrentTool())
        tool->Leave();
}

void PhotoView::SetPeeking(bool peeking)
{
    // A repeated call with the same state does nothing, and a peek needs a photo.
    if (peeking == m_peeking || (peeking && !HasPhoto()))
        return;
    m_peeking = peeking;
    // The peek picture goes at the end, so the next peek scales it again at the window's size
    // then.
    if (!peeking)
        m_peekView = QImage();
    update();
}

void PhotoView::SetToolButtons(Window* undo, Window* erase, Window* reset)
{
    m_undoButton = undo;
    m_eraseButton = erase;
    m_resetButton = reset;
}

void PhotoView::SetPanels(FramePanel* frames, KaleidoscopePanel* kaleido)
{
    m_frameList = frames;
    m_kaleidoscopeList = kaleido;
}

bool PhotoView::OpenPhoto(const QString& path)
{
    if (!m_document.Open(path))
        return false;
    // Distortion state from the previous photo is forgotten.
    m_distortionTool.Forget();
    Invalidate();
    return true;
}

void PhotoView::OnDocumentChanged(PhotoDocument::Changes what)
{
    using Doc = PhotoDocument;
    if (what & Doc::SceneReplaced) {
        // Nothing is selected now: the stamp slider goes.
        if (m_mode == ToolKind::Frame || m_mode == ToolKind::Stamp)
            emit sliderDismissed();
        RecomposeView();
    }
    if ((what & Doc::FrameChanged) && m_frameList)
        m_frameList->ShowSelected(m_frameList->GetFileList().FindPath(m_document.FramePath()));
    // Only an undo or redo of a kaleidoscope change that kept the scene moves the slider: a
    // pattern size of 150 sets position 1.5.
    if ((what & Doc::RecordApplied) && (what & Doc::KaleidoscopeChanged) && !(what & Doc::SceneReplaced)
        && m_document.Pattern().IsRendered() && m_slider)
        m_slider->SetPosition(static_cast<float>(m_document.Pattern().GetSize()) / 100.0f);
    UpdateEditButtons();
    Invalidate();
}

void PhotoView::UpdateEditButtons()
{
    // The erase button follows the mode: a frame in frame mode, a rendered pattern in kaleidoscope
    // mode; other modes leave it as it is.
    if (m_mode == ToolKind::Frame)
        EnableButton(m_eraseButton, HasFrame());
    else if (m_mode == ToolKind::Kaleidoscope)
        EnableButton(m_eraseButton, m_document.Pattern().IsRendered());
    EnableButton(m_undoButton, HasUndo());
    // The reset button is left alone in the animation mode and with no tool.
    if (m_mode != ToolKind::Animation && m_mode != ToolKind::None)
        EnableButton(m_resetButton, CanReset());
}

void PhotoView::ClearToolChoices()
{
    m_animationTool.ClearPick();
    // -1 clears the picked shape.
    m_document.SetKaleidoscopeShape(-1);
    m_distortionTool.ClearPick();
}

QImage PhotoView::ComposeView() const
{
    // In the distortion mode the tool's base picture stands in for the canvas.
    const QImage* base = m_mode == ToolKind::Distortion ? m_distortionTool.Base() : nullptr;
    return m_document.Compose(base, m_stampTool.NewStamp());
}

PixelPoint PhotoView::ClientToImage(PixelPoint point) const
{
    const QImage& canvas = m_document.Canvas();
    // Without a canvas or with a zero-sized window the point comes back unchanged, which also
    // keeps the division below from dividing by zero.
    if (canvas.isNull() || width() == 0 || height() == 0)
        return point;
    // Integer scaling per axis: canvas 2000 wide, window 500 wide, x 100 gives 400.
    return PixelPoint(point.x * canvas.width() / width(), point.y * canvas.height() / height());
}

void PhotoView::SetToolMode(ToolKind mode)
{
    // The old tool is deactivated while m_mode still names it.
    if (PhotoTool* tool = CurrentTool())
        tool->Deactivate();
    if (m_mode == ToolKind::Distortion) {
        // The layer over the previews is the size of the canvas: it goes with the tool.
        m_viewCache->overlay = QImage();
        m_viewCache->overlayScene = ViewScene();
    }
    // The stamp tool's hand cursor is taken off only when the stamp mode is left.
    if (m_mode == ToolKind::Stamp && mode != ToolKind::Stamp)
        unsetCursor();
    m_mode = mode;
    if (PhotoTool* tool = CurrentTool())
        tool->Activate();
    Invalidate();
}

void PhotoView::ResetEdits()
{
    if (!HasPhoto())
        return;
    if (m_mode == ToolKind::Distortion)
        m_distortionTool.EndPreview();
    m_document.Reset();
    repaint();
}

void PhotoView::StopWorker()
{
    // The running flag is cleared before paging is stopped.
    g_running = 0;
    m_document.StopPaging();
}

void PhotoView::EnableButton(const QPointer<Window>& button, bool enable)
{
    if (button)
        button->EnableWindow(enable);
}
