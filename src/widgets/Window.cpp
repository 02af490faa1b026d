/*
 * Wraps a toolkit widget in window-style calls: Create places it under a parent with a control id
 * and then calls the OnCreate hook, capture and visibility map onto grabs and setVisible, and each
 * paint event hands a fresh painter to the overridable OnPaint.
 */
#include "widgets/Window.h"

#include <QPainter>

Window::Window(QWidget* parent) : QWidget(parent)
{
    // Pointer moves arrive even with no button held, which hover reports depend on.
    setMouseTracking(true);
}

Window::~Window() = default;

void Window::Create(const PixelRect& rect, Window* parent, UINT id, bool visible)
{
    // Reparents only when the parent differs from the current one.
    if (parent && parentWidget() != parent)
        setParent(parent);
    m_id = id;
    setGeometry(rect.ToQt());
    setVisible(visible);
    // Runs last, so the hook sees the final parent, place and visibility.
    OnCreate();
}

Window* Window::GetParentWnd() const
{
    return qobject_cast<Window*>(parentWidget());
}

void Window::SetCapture()
{
    grabMouse();
}

void Window::ReleaseCapture()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

bool Window::HasCapture() const
{
    return QWidget::mouseGrabber() == this;
}

void Window::ShowWindow(bool show)
{
    setVisible(show);
}

void Window::EnableWindow(bool enable)
{
    setEnabled(enable);
    update();
}

void Window::MoveWindow(const PixelRect& rect, bool repaint)
{
    setUpdatesEnabled(repaint);
    setGeometry(rect.ToQt());
    setUpdatesEnabled(true);
}

PixelRect Window::GetWindowRect() const
{
    // A top-level window's pos() is already in screen coordinates. A child maps its origin
    // instead. The right and bottom edges are exclusive: origin (100, 50) and size 200x80 give
    // (100, 50, 300, 130).
    const QPoint topLeft = isWindow() ? pos() : mapToGlobal(QPoint(0, 0));
    return PixelRect(topLeft.x(), topLeft.y(), topLeft.x() + width(), topLeft.y() + height());
}

void Window::SetCursorShape(CursorShape shape)
{
    static const Qt::CursorShape kShapes[] = {Qt::ArrowCursor,   Qt::PointingHandCursor, Qt::SizeAllCursor,
                                              Qt::SizeHorCursor, Qt::SizeVerCursor,      Qt::SizeFDiagCursor,
                                              Qt::SizeBDiagCursor, Qt::CrossCursor};
    // Indexed by the enum's ordinal, so the eight entries must stay in CursorShape's declaration
    // order.
    setCursor(kShapes[static_cast<int>(shape)]);
}

void Window::OnPaint(QPainter&)
{
}

void Window::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnPaint(painter);
}

