/*
 * Turns Qt widget events into integer messages handled by the virtual WindowProc. Resize,
 * left-button press, release and double click, move, leave and close each become a WM_ message,
 * with coordinates packed by MakeLParam; painting goes to OnPaint. Timers are QTimers kept per id
 * in m_timers, and each timeout calls WindowProc with WM_TIMER and the id. Hover tracking uses one
 * single-shot timer that every move restarts. SendMessage calls WindowProc directly, while
 * PostMessage queues the call on the event loop.
 */
#include "port/Window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

Window::Window(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking delivers moves even with no button held, which WM_MOUSEMOVE and hover
    // detection rely on.
    setMouseTracking(true);
}

Window::~Window() = default;

void Window::Create(const PixelRect& rect, Window* parent, UINT id, bool visible)
{
    // Reparents only when the parent differs; a null parent keeps the current one.
    if (parent && parentWidget() != parent)
        setParent(parent);
    m_id = id;
    setGeometry(rect.ToQt());
    setVisible(visible);
    // WM_CREATE is sent after geometry and visibility are set, so its handler sees the final size.
    WindowProc(WM_CREATE, 0, 0);
}

LRESULT Window::WindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

LRESULT Window::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

void Window::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Passing this as the context object makes Qt drop the queued call if the window is destroyed
    // first.
    QMetaObject::invokeMethod(this, [this, message, wParam, lParam] { WindowProc(message, wParam, lParam); },
                              Qt::QueuedConnection);
}

Window* Window::GetParentWnd() const
{
    // Null when the parent widget is not a Window; SendMessageTo then sends nothing and gives 0.
    return qobject_cast<Window*>(parentWidget());
}

void Window::NotifyParentCommand()
{
    SendMessageTo(GetParentWnd(), WM_COMMAND, MakeWParam(m_id, BN_CLICKED), reinterpret_cast<LPARAM>(this));
}

void Window::SetTimer(UINT id, int milliseconds)
{
    // operator[] creates an empty slot for a new id, which the next lines fill. An existing timer
    // is only restarted with the new interval.
    auto& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, this, [this, id] { WindowProc(WM_TIMER, id, 0); });
    }
    timer->start(milliseconds);
}

void Window::KillTimer(UINT id)
{
    // Erasing destroys the QTimer, which stops it; an unknown id does nothing.
    m_timers.erase(id);
}

bool Window::HasTimer(UINT id) const
{
    return m_timers.count(id) != 0;
}

bool Window::TrackMouseEvent(UINT flags, int hoverMs)
{
    if (flags & TME_LEAVE)
        m_trackLeave = true;
    if (flags & TME_HOVER) {
        m_trackHover = true;
        if (!m_hoverTimer) {
            m_hoverTimer = std::make_unique<QTimer>();
            m_hoverTimer->setSingleShot(true);
            QObject::connect(m_hoverTimer.get(), &QTimer::timeout, this, [this] {
                // The flag is cleared before notifying, so each TrackMouseEvent yields at most one
                // WM_MOUSEHOVER.
                if (!m_trackHover)
                    return;
                m_trackHover = false;
                WindowProc(WM_MOUSEHOVER, 0, MakeLParam(m_lastMouse.x, m_lastMouse.y));
            });
        }
        // Starting with hoverMs also stores the interval that mouseMoveEvent's start() reuses.
        m_hoverTimer->start(hoverMs);
    }
    return true;
}

void Window::StopHoverTracking()
{
    m_trackHover = false;
    if (m_hoverTimer)
        m_hoverTimer->stop();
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
    // With repaint false, updates are off only while the geometry changes and are turned back on
    // right after.
    setUpdatesEnabled(repaint);
    setGeometry(rect.ToQt());
    setUpdatesEnabled(true);
}

PixelRect Window::GetWindowRect() const
{
    const QPoint topLeft = isWindow() ? pos() : mapToGlobal(QPoint(0, 0));
    return PixelRect(topLeft.x(), topLeft.y(), topLeft.x() + width(), topLeft.y() + height());
}

void Window::SetCursorShape(CursorShape shape)
{
    static const Qt::CursorShape kShapes[] = {Qt::ArrowCursor,   Qt::PointingHandCursor, Qt::SizeAllCursor,
                                              Qt::SizeHorCursor, Qt::SizeVerCursor,      Qt::SizeFDiagCursor,
                                              Qt::SizeBDiagCursor, Qt::CrossCursor};
    // The table follows CursorShape's declaration order, so the enum value indexes it; for example
    // SizeNS (4) gives Qt::SizeVerCursor.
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

void Window::resizeEvent(QResizeEvent*)
{
    // For example, a 300 by 200 window gives lParam (200 << 16) | 300.
    WindowProc(WM_SIZE, 0, MakeLParam(width(), height()));
}

void Window::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    WindowProc(WM_LBUTTONDOWN, 0, MakeLParam(p.x(), p.y()));
}

void Window::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    WindowProc(WM_LBUTTONUP, 0, MakeLParam(p.x(), p.y()));
}

void Window::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    WindowProc(WM_LBUTTONDBLCLK, 0, MakeLParam(p.x(), p.y()));
}

void Window::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_lastMouse = PixelPoint(p);
    // Like the platform's hover tracking: the rest time restarts with every move.
    if (m_trackHover && m_hoverTimer)
        m_hoverTimer->start();
    // wParam carries MK_LBUTTON while the left button is held, so handlers can tell drags from
    // plain moves.
    WindowProc(WM_MOUSEMOVE, (event->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0, MakeLParam(p.x(), p.y()));
}

void Window::leaveEvent(QEvent*)
{
    // Any leave cancels a pending hover, even when leave tracking was not requested.
    StopHoverTracking();
    if (!m_trackLeave)
        return;
    m_trackLeave = false;
    WindowProc(WM_MOUSELEAVE, 0, 0);
}

// A nonzero result from WM_CLOSE keeps the window open. The base WindowProc returns 0, so by
// default the close goes ahead.
void Window::closeEvent(QCloseEvent* event)
{
    // A window decides itself whether a close request ends it.
    if (WindowProc(WM_CLOSE, 0, 0) != 0)
        event->ignore();
    else
        event->accept();
}
