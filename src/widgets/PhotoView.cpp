#include "widgets/PhotoView.h"
#include "widgets/PhotoViewCache.h"

#include <QDropEvent>
#include <QEnterEvent>
#include <QMouseEvent>

#include "image/Bitmaps.h"
#include "image/Canvas.h"
#include "widgets/PhotoViewCache.h"
#include "document/Stamp.h"
#include "port/AppGlobals.h"

#include <QPainter>
#include <algorithm>
#include <cstring>


namespace {

// Tags of a photo taken with the camera the program comes with.
const QByteArray kCameraMake = QByteArrayLiteral("Zelkor");
const QByteArray kCameraModel = QByteArrayLiteral("Tumblo camera");

// An ASCII property item's text up to its terminating zero.
QByteArray ItemText(const PropertyItem& item)
{
    const qsizetype zero = item.value.indexOf('\0');
    return zero < 0 ? item.value : item.value.left(zero);
}

} // namespace

PhotoView::PhotoView(QWidget* parent) : Window(parent), m_viewCache(std::make_unique<ViewCache>())
{
    connect(&m_toolTimer, &QTimer::timeout, this, &PhotoView::OnToolTimer);
    m_snapshots.Start();
    m_redoSnapshots.Start();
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
    const QImage photo = LoadImageFile(path, kCanvasMaxWidth, kCanvasMaxHeight);
    if (photo.isNull() || photo.width() == 0 || photo.height() == 0)
        return false;

    const QSize fileSize = ImageFileSize(path);
    m_origWidth = fileSize.isValid() ? fileSize.width() : photo.width();
    m_origHeight = fileSize.isValid() ? fileSize.height() : photo.height();
    m_image = MakeCanvas(photo);
    CaptureMakerTags(photo);
    m_original = m_image.copy();
    m_distortionImage = QImage();
    m_distortionBase = QImage();

    RemoveFrameSilently();
    DeleteAllStamps();
    m_undoStack.clear();
    m_snapshots.Clear();
    ClearRedo();
    m_modified = false;
    m_editsDropped = false;
    Invalidate();
    return true;
}

void PhotoView::CaptureMakerTags(const QImage& photo)
{
    m_makeTag.reset();
    m_modelTag.reset();
    const std::optional<PropertyItem> make = GetPropertyItem(photo, kPropertyMake);
    const std::optional<PropertyItem> model = GetPropertyItem(photo, kPropertyModel);
    if (!make || !model || make->value.isEmpty() || model->value.isEmpty())
        return;
    if (make->type != kPropertyTypeAscii || model->type != kPropertyTypeAscii)
        return;
    if (ItemText(*make) != kCameraMake || ItemText(*model) != kCameraModel)
        return;
    m_makeTag = make;
    m_modelTag = model;
}

void PhotoView::RemoveFrameSilently()
{
    m_frame = QImage();
    m_framePath.clear();
}

void PhotoView::DeleteAllStamps()
{
    m_movingStamp = nullptr;
    m_dragArmed = false;
    m_stamps.clear();
    m_stampNames.clear();
    m_selStamp = -1;
}

void PhotoView::ClearToolChoices()
{
    m_animation.SetKind(-1);
    m_kaleidoscopeIndex = -1;
    m_distortionIndex = -1;
}

QImage PhotoView::ComposeView() const
{
    if (m_image.isNull())
        return QImage();
    QImage view(m_image.size(), QImage::Format_ARGB32);
    view.fill(Qt::transparent);
    QPainter painter(&view);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect canvas(QPoint(0, 0), m_image.size());
    const QImage& base = (m_mode == ToolKind::Distortion && !m_distortionImage.isNull()) ? m_distortionImage : m_image;
    painter.drawImage(canvas, base);
    for (const auto& stamp : m_stamps)
        stamp->Draw(painter);
    if (m_newStamp)
        m_newStamp->Draw(painter);
    if (!m_frame.isNull())
        painter.drawImage(canvas, m_frame);
    return view;
}

void PhotoView::CopyPixels(QImage& dst, const QImage& src)
{
    if (dst.isNull() || src.isNull())
        return;
    if (dst.size() != src.size()) {
        dst = CloneRgb24(src);
        return;
    }
    // The colours of src, opaque, written into dst's own pixels and format.
    QImage opaque = src.convertToFormat(QImage::Format_RGB32).convertToFormat(dst.format());
    const int rowBytes = static_cast<int>(std::min(opaque.bytesPerLine(), dst.bytesPerLine()));
    for (int y = 0; y < dst.height(); ++y)
        std::memcpy(dst.scanLine(y), opaque.constScanLine(y), rowBytes);
}

PixelPoint PhotoView::ClientToImage(PixelPoint point) const
{
    if (m_image.isNull() || width() == 0 || height() == 0)
        return point;
    return PixelPoint(point.x * m_image.width() / width(), point.y * m_image.height() / height());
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
    if (mode == ToolKind::Distortion && !m_image.isNull()) {
        if (!m_distortionImage.isNull()) {
            CopyPixels(m_distortionImage, m_image);
        } else {
            m_distortionImage = CloneRgb24(m_image);
            m_distortionBase = CloneRgb24(m_distortionImage);
        }
    } else if (mode == ToolKind::Kaleidoscope) {
        m_kaleidoscopeImage = ComposeView();
        m_kaleidoscopeBase = m_kaleidoscopeImage.copy();
    } else if (mode == ToolKind::Animation) {
        PrepareAnimation();
    }
    Invalidate();
}

void PhotoView::ClearEdits()
{
    RemoveFrameSilently();
    DeleteAllStamps();
    ResetKaleidoscope();
    m_undoStack.clear();
    m_snapshots.Clear();
    ClearRedo();
    m_modified = false;
    m_editsDropped = false;
    if (m_mode == ToolKind::Frame || m_mode == ToolKind::Stamp)
        emit sliderDismissed();
    CopyPixels(m_image, m_original);
    CopyPixels(m_distortionImage, m_image);
    repaint();
}

void PhotoView::EnableButton(const QPointer<Window>& button, bool enable)
{
    if (button)
        button->EnableWindow(enable);
}
