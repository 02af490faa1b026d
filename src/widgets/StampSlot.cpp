#include "widgets/StampSlot.h"

#include "widgets/ControlPaint.h"
#include "photo/Stamp.h"
#include "photo/StampDrag.h"
#include "port/Surface.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <cstdlib>

namespace {

constexpr QRgb kFrameColour = qRgb(255, 255, 0);

} // namespace

StampSlot::StampSlot(QWidget* parent) : Window(parent)
{
    m_dragDelay.setSingleShot(true);
    connect(&m_dragDelay, &QTimer::timeout, this, &StampSlot::StartDrag);
}

bool StampSlot::Create(const PixelRect& rect, Window* parent)
{
    Window::Create(rect, parent, 0, true);
    return true;
}

void StampSlot::SetImage(std::unique_ptr<NamedPicture> picture, bool framed)
{
    m_picture = std::move(picture);
    m_framed = framed;
    ShowWindow(m_picture != nullptr);
    Invalidate();
}

void StampSlot::SetFramed(bool framed)
{
    if (m_framed == framed)
        return;
    m_framed = framed;
    Invalidate();
}

void StampSlot::CaptureBackground(const QImage& parentImage)
{
    m_background = CopyParentBackground(*this, parentImage);
}

LRESULT StampSlot::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Press(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        Release();
        return 0;
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON) {
            MoveWhilePressed(PointFromLParam(lParam));
        } else if (!m_hovering) {
            m_hovering = true;
            Invalidate();
            TrackMouseEvent(TME_LEAVE, 0);
        }
        return 0;
    case WM_MOUSELEAVE:
        m_hovering = false;
        if (!m_dragging)
            Invalidate();
        return 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

void StampSlot::Press(const PixelPoint& point)
{
    if (!m_picture || m_dragging)
        return;
    m_pressPoint = point;
    m_dragDelay.start(QApplication::startDragTime());
}

void StampSlot::MoveWhilePressed(const PixelPoint& point)
{
    if (!m_dragDelay.isActive())
        return;
    // The drag starts once the pointer leaves the square of startDragDistance()
    // around the press point, so that a slightly shaky click stays a click.
    const int distance = QApplication::startDragDistance();
    if (std::abs(point.x - m_pressPoint.x) >= distance || std::abs(point.y - m_pressPoint.y) >= distance)
        StartDrag();
}

void StampSlot::Release()
{
    m_dragDelay.stop();
}

void StampSlot::hideEvent(QHideEvent* event)
{
    // A press on a thumbnail that has gone (the box hid, the picture went) drags nothing.
    m_dragDelay.stop();
    Window::hideEvent(event);
}

void StampSlot::StartDrag()
{
    m_dragDelay.stop();
    if (!m_picture || m_dragging)
        return;
    // The template the photo window copies on entry: sized for the photo on show,
    // held by the pointer at its centre, and gone when the drag is over.
    const auto stamp = std::make_unique<Stamp>(*m_picture, kStampDefaultScale);
    stamp->SetHotspotFraction(0.5, 0.5);
    const QPointer<StampSlot> self(this);
    m_dragging = true;
    emit dragStarted();
    if (!self)
        return;
    RunStampDrag(this, STAMP_DRAG_NEW, stamp.get());
    if (!self)
        return;
    m_dragging = false;
    if (!m_hovering)
        Invalidate();
}

void StampSlot::OnPaint(QPainter& painter)
{
    if (!m_picture)
        return;
    QImage surface = MakeSurface(width(), height());
    BlockCopy(surface, PixelPoint(0, 0), m_background, PixelRect(0, 0, m_background.width(), m_background.height()));
    {
        QPainter p(&surface);
        UseSmoothDrawing(p);
        const int side = width();
        const PixelRect fit = FitRect(m_picture->width(), m_picture->height(), side, side);
        if (!fit.IsRectEmpty())
            p.drawImage(fit.ToQt(), *m_picture);
        if (m_framed) {
            // Two pixels wide: the client edge and the ring inside it.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(kFrameColour));
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, width() - 1, height() - 1);
            p.drawRect(1, 1, width() - 3, height() - 3);
        }
    }
    painter.drawImage(0, 0, surface);
}
