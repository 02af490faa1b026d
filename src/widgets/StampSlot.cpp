#include "widgets/StampSlot.h"

#include "widgets/ControlPaint.h"
#include "document/Stamp.h"
#include "widgets/StampDrag.h"

#include <QApplication>
#include <QMouseEvent>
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

void StampSlot::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Press(PixelPoint(event->position().toPoint()));
}

void StampSlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void StampSlot::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Release();
}

void StampSlot::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        MoveWhilePressed(PixelPoint(event->position().toPoint()));
    } else if (!m_hovering) {
        m_hovering = true;
        Invalidate();
    }
}

void StampSlot::leaveEvent(QEvent*)
{
    m_hovering = false;
    if (!m_dragging)
        Invalidate();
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
    // The template the photo window makes its stamp from on entry, sized for its
    // photo; gone when the drag is over.
    const auto stamp = std::make_unique<Stamp>(*m_picture, kStampDefaultScale, 0);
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
    UseSmoothDrawing(painter);
    const int side = width();
    const PixelRect fit = FitRect(m_picture->width(), m_picture->height(), side, side);
    if (!fit.IsRectEmpty())
        painter.drawImage(fit.ToQt(), *m_picture);
    if (m_framed) {
        // Two pixels wide: the client edge and the ring inside it.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QColor(kFrameColour));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width() - 1, height() - 1);
        painter.drawRect(1, 1, width() - 3, height() - 3);
    }
}
