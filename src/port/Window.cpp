#include "port/Window.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

CWnd::CWnd(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
}

CWnd::~CWnd() = default;

void CWnd::Create(const CRect& rect, CWnd* parent, UINT id, bool visible)
{
    if (parent && parentWidget() != parent)
        setParent(parent);
    m_id = id;
    setGeometry(rect.ToQt());
    setVisible(visible);
    WindowProc(WM_CREATE, 0, 0);
}

LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return WindowProc(message, wParam, lParam);
}

void CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    QMetaObject::invokeMethod(this, [this, message, wParam, lParam] { WindowProc(message, wParam, lParam); },
                              Qt::QueuedConnection);
}

CWnd* CWnd::GetParentWnd() const
{
    return qobject_cast<CWnd*>(parentWidget());
}

void CWnd::NotifyParentCommand()
{
    SendMessageTo(GetParentWnd(), WM_COMMAND, MakeWParam(m_id, BN_CLICKED), reinterpret_cast<LPARAM>(this));
}

void CWnd::SetTimer(UINT id, int milliseconds)
{
    auto& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, this, [this, id] { WindowProc(WM_TIMER, id, 0); });
    }
    timer->start(milliseconds);
}

void CWnd::KillTimer(UINT id)
{
    m_timers.erase(id);
}

bool CWnd::HasTimer(UINT id) const
{
    return m_timers.count(id) != 0;
}

bool CWnd::TrackMouseEvent(UINT flags, int hoverMs)
{
    if (flags & TME_LEAVE)
        m_trackLeave = true;
    if (flags & TME_HOVER) {
        m_trackHover = true;
        if (!m_hoverTimer) {
            m_hoverTimer = std::make_unique<QTimer>();
            m_hoverTimer->setSingleShot(true);
            QObject::connect(m_hoverTimer.get(), &QTimer::timeout, this, [this] {
                if (!m_trackHover)
                    return;
                m_trackHover = false;
                WindowProc(WM_MOUSEHOVER, 0, MakeLParam(m_lastMouse.x, m_lastMouse.y));
            });
        }
        m_hoverTimer->start(hoverMs);
    }
    return true;
}

void CWnd::StopHoverTracking()
{
    m_trackHover = false;
    if (m_hoverTimer)
        m_hoverTimer->stop();
}

void CWnd::SetCapture()
{
    grabMouse();
}

void CWnd::ReleaseCapture()
{
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

bool CWnd::HasCapture() const
{
    return QWidget::mouseGrabber() == this;
}

void CWnd::ShowWindow(bool show)
{
    setVisible(show);
}

void CWnd::EnableWindow(bool enable)
{
    setEnabled(enable);
    update();
}

void CWnd::MoveWindow(const CRect& rect, bool repaint)
{
    setUpdatesEnabled(repaint);
    setGeometry(rect.ToQt());
    setUpdatesEnabled(true);
}

CRect CWnd::GetWindowRect() const
{
    const QPoint topLeft = isWindow() ? pos() : mapToGlobal(QPoint(0, 0));
    return CRect(topLeft.x(), topLeft.y(), topLeft.x() + width(), topLeft.y() + height());
}

void CWnd::SetCursorShape(CursorShape shape)
{
    static const Qt::CursorShape kShapes[] = {Qt::ArrowCursor,   Qt::PointingHandCursor, Qt::SizeAllCursor,
                                              Qt::SizeHorCursor, Qt::SizeVerCursor,      Qt::SizeFDiagCursor,
                                              Qt::SizeBDiagCursor, Qt::CrossCursor};
    setCursor(kShapes[static_cast<int>(shape)]);
}

void CWnd::OnPaint(QPainter&)
{
}

void CWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnPaint(painter);
}

void CWnd::resizeEvent(QResizeEvent*)
{
    WindowProc(WM_SIZE, 0, MakeLParam(width(), height()));
}

void CWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    WindowProc(WM_LBUTTONDOWN, 0, MakeLParam(p.x(), p.y()));
}

void CWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    WindowProc(WM_LBUTTONUP, 0, MakeLParam(p.x(), p.y()));
}

void CWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    WindowProc(WM_LBUTTONDBLCLK, 0, MakeLParam(p.x(), p.y()));
}

void CWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_lastMouse = CPoint(p);
    // Like the platform's hover tracking: the rest time restarts with every move.
    if (m_trackHover && m_hoverTimer)
        m_hoverTimer->start();
    WindowProc(WM_MOUSEMOVE, (event->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0, MakeLParam(p.x(), p.y()));
}

void CWnd::leaveEvent(QEvent*)
{
    StopHoverTracking();
    if (!m_trackLeave)
        return;
    m_trackLeave = false;
    WindowProc(WM_MOUSELEAVE, 0, 0);
}

void CWnd::closeEvent(QCloseEvent* event)
{
    // A window decides itself whether a close request ends it.
    if (WindowProc(WM_CLOSE, 0, 0) != 0)
        event->ignore();
    else
        event->accept();
}
