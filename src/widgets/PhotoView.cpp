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
    connect(&m_toolTimer, &QTimer::timeout, this, &PhotoView::OnToolTimer);
    connect(&m_document, &PhotoDocument::changed, this, &PhotoView::OnDocumentChanged);
    // Every paint covers the whole area it is given: nothing below needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}
PhotoView::~PhotoView()
{
    StopAnimation();
    EndDistortionPreview();
    StopToolTimer();
    StopWorker();
}

void PhotoView::OnCreate()
{
    setAcceptDrops(true);
    m_clientWidth = width();
    m_clientHeight = height();
}

void PhotoView::resizeEvent(QResizeEvent*)
{
    m_clientWidth = width();
    m_clientHeight = height();
    if (m_mode == ToolKind::Animation)
        PrepareAnimation();
}

void PhotoView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const PixelPoint point(event->position().toPoint());
    if (m_mode == ToolKind::Animation)
        m_animation.DropRipple(point.ToQt(), size(), kClickRippleRadius, kClickRippleStrength);
    else if (m_mode == ToolKind::Stamp)
        OnStampButtonDown(point);
    else
        OnToolButtonDown(point);
}

void PhotoView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragArmed = false;
}

void PhotoView::mouseMoveEvent(QMouseEvent* event)
{
    const PixelPoint point(event->position().toPoint());
    m_pointer = point;
    if (m_mode == ToolKind::Animation)
        m_animation.DropRipple(point.ToQt(), size(), kMoveRippleRadius, kMoveRippleStrength);
    else if (m_mode == ToolKind::Stamp)
        OnStampMouseMove(point, (event->buttons() & Qt::LeftButton) != 0);
    else
        OnToolMouseMove(point);
}

void PhotoView::enterEvent(QEnterEvent* event)
{
    // Also when a window over the photo goes away from under a resting pointer.
    m_pointer = PixelPoint(event->position().toPoint());
    if (m_mode == ToolKind::Distortion || m_mode == ToolKind::Kaleidoscope)
        OnToolMouseMove(*m_pointer);
}

void PhotoView::leaveEvent(QEvent*)
{
    m_pointer.reset();
    // A preview ends where the pointer leaves the photo.
    if (m_mode == ToolKind::Distortion || m_mode == ToolKind::Kaleidoscope)
        EndDistortionPreview();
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
    if (OnDragOver(PixelPoint(event->position().toPoint())) && (event->possibleActions() & Qt::MoveAction)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PhotoView::dropEvent(QDropEvent* event)
{
    if (OnDrop())
        event->accept();
    else
        event->ignore();
}

void PhotoView::dragLeaveEvent(QDragLeaveEvent*)
{
    OnDragLeave();
}

void PhotoView::SetToolButtons(Window* undo, Window* erase, Window* reset)
{
    m_undoButton = undo;
    m_eraseButton = erase;
    m_resetButton = reset;
}

void PhotoView::SetPanels(StampPanel* stamps, FramePanel* frames, KaleidoscopePanel* kaleido)
{
    m_stampList = stamps;
    m_frameList = frames;
    m_kaleidoscopeList = kaleido;
}

bool PhotoView::OpenPhoto(const QString& path)
{
    if (!m_document.Open(path))
        return false;
    m_distortionImage = QImage();
    m_distortionBase = QImage();
    Invalidate();
    return true;
}

void PhotoView::DropStampState()
{
    m_movingStamp = nullptr;
    m_dragArmed = false;
    m_selStamp = -1;
}

void PhotoView::OnDocumentChanged(PhotoDocument::Changes what)
{
    using Doc = PhotoDocument;
    // The pictures of the tools follow the document.
    if (what & Doc::CanvasChanged)
        CopyOpaquePixels(m_distortionImage, m_document.Canvas());
    m_kaleidoscopeImage = m_document.KaleidoscopePicture();
    const bool recordApplied = (what & Doc::HistoryChanged) && (what & ~Doc::Changes(Doc::HistoryChanged));
    if ((what & Doc::SceneReplaced) || (recordApplied && (what & Doc::KaleidoscopeChanged)))
        StopToolTimer();
    if (what & Doc::SceneReplaced) {
        DropStampState();
        // Nothing is selected now: the stamp slider goes.
        if (m_mode == ToolKind::Frame || m_mode == ToolKind::Stamp)
            emit sliderDismissed();
        RecomposeView();
    } else if (what & Doc::StampsChanged) {
        // Indices have moved under the selection: nothing stays selected.
        if (m_document.IndexOfStamp(m_movingStamp) < 0)
            m_movingStamp = nullptr;
        DeselectStamp();
    }
    if ((what & Doc::FrameChanged) && m_frameList)
        m_frameList->ShowSelected(m_frameList->GetFileList().FindPath(m_document.FramePath()));
    if (recordApplied && (what & Doc::KaleidoscopeChanged) && !(what & Doc::SceneReplaced)
        && m_document.Pattern().IsRendered() && m_slider)
        m_slider->SetPosition(static_cast<float>(m_document.Pattern().GetSize()) / 100.0f);
    if (m_mode == ToolKind::Frame)
        EnableButton(m_eraseButton, HasFrame());
    else if (m_mode == ToolKind::Kaleidoscope)
        EnableButton(m_eraseButton, m_document.Pattern().IsRendered());
    EnableButton(m_undoButton, HasUndo());
    Invalidate();
}

void PhotoView::ClearToolChoices()
{
    m_animation.SetKind(-1);
    m_document.SetKaleidoscopeShape(-1);
    m_distortionIndex = -1;
}

QImage PhotoView::ComposeView() const
{
    const bool distorting = m_mode == ToolKind::Distortion && !m_distortionImage.isNull();
    return m_document.Compose(distorting ? &m_distortionImage : nullptr, m_newStamp.get());
}

PixelPoint PhotoView::ClientToImage(PixelPoint point) const
{
    const QImage& canvas = m_document.Canvas();
    if (canvas.isNull() || width() == 0 || height() == 0)
        return point;
    return PixelPoint(point.x * canvas.width() / width(), point.y * canvas.height() / height());
}

void PhotoView::SetToolMode(ToolKind mode)
{
    if (m_mode == ToolKind::Animation)
        StopAnimation();
    if (m_mode == ToolKind::Distortion) {
        EndDistortionPreview();
        // The layer over the previews is the size of the canvas: it goes with the tool.
        m_viewCache->overlay = QImage();
        m_viewCache->overlayScene = ViewScene();
    }
    if (m_mode == ToolKind::Kaleidoscope)
        StopToolTimer();
    if (m_mode == ToolKind::Stamp && mode != ToolKind::Stamp)
        unsetCursor();
    m_mode = mode;
    if (mode == ToolKind::Distortion && HasPhoto()) {
        if (!m_distortionImage.isNull()) {
            CopyOpaquePixels(m_distortionImage, m_document.Canvas());
        } else {
            m_distortionImage = CloneRgb24(m_document.Canvas());
            m_distortionBase = CloneRgb24(m_distortionImage);
        }
    } else if (mode == ToolKind::Kaleidoscope) {
        m_document.RefreshKaleidoscope();
        m_kaleidoscopeImage = m_document.KaleidoscopePicture();
    } else if (mode == ToolKind::Animation) {
        PrepareAnimation();
    }
    Invalidate();
}

void PhotoView::ClearEdits()
{
    m_document.Clear();
    repaint();
}

void PhotoView::ResetEdits()
{
    if (!HasPhoto())
        return;
    if (m_mode == ToolKind::Distortion)
        EndDistortionPreview();
    m_document.Reset();
    repaint();
}

void PhotoView::StopWorker()
{
    g_running = 0;
    m_document.StopPaging();
}

void PhotoView::EnableButton(const QPointer<Window>& button, bool enable)
{
    if (button)
        button->EnableWindow(enable);
}
