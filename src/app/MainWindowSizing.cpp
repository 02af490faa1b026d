// Resizing and moving the borderless main window. The desktop's own resize
// gives no chance to keep the proportions on every step, so edges are handled
// here: over the window's own surface near the border the pointer shows the
// sizing cursors, and a drag moves the pressed edges with the sizing rule
// applied at each step. A press in the top band moves the window.
#include "app/MainWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

namespace {

constexpr int kBorder = 6;  // pixels from the window's edge that grab the border
enum Edge { EDGE_LEFT = 1, EDGE_TOP = 2, EDGE_RIGHT = 4, EDGE_BOTTOM = 8 };

Qt::CursorShape CursorFor(int edges)
{
    switch (edges) {
    case EDGE_LEFT | EDGE_TOP:
    case EDGE_RIGHT | EDGE_BOTTOM:
        return Qt::SizeFDiagCursor;
    case EDGE_RIGHT | EDGE_TOP:
    case EDGE_LEFT | EDGE_BOTTOM:
        return Qt::SizeBDiagCursor;
    case EDGE_LEFT:
    case EDGE_RIGHT:
        return Qt::SizeHorCursor;
    default:
        return Qt::SizeVerCursor;
    }
}

} // namespace

PixelRect MainWindow::SizingStep(const PixelRect& requested)
{
    PixelRect r = ApplySizingRule(requested, m_lastWidth, m_maxWidth, m_maxHeight);
    if (r.Width() < kMinWidth || r.Height() < kMinHeight)
        r = PixelRect(r.left, r.top, r.left + kMinWidth, r.top + kMinHeight);
    return r;
}

int MainWindow::HitBorder(const QPoint& global) const
{
    if (isMinimized() || isMaximized())
        return 0;
    const QRect g = frameGeometry();
    if (!g.adjusted(-1, -1, 1, 1).contains(global))
        return 0;
    int edges = 0;
    if (global.x() < g.left() + kBorder)
        edges |= EDGE_LEFT;
    if (global.x() > g.right() - kBorder)
        edges |= EDGE_RIGHT;
    if (global.y() < g.top() + kBorder)
        edges |= EDGE_TOP;
    if (global.y() > g.bottom() - kBorder)
        edges |= EDGE_BOTTOM;
    return edges;
}

void MainWindow::ShowBorderCursor(int edges)
{
    if (edges == m_borderCursorEdges)
        return;
    m_borderCursorEdges = edges;
    if (edges != 0)
        setCursor(CursorFor(edges));
    else
        unsetCursor();
}

void MainWindow::StartMove(const QPoint& global)
{
    // The desktop moves the window where it can; a bare X server cannot, so the
    // drag moves it here.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_moving = true;
    m_dragStart = global;
    m_dragPastSlip = false;
    m_dragGeometry = geometry();
}

bool MainWindow::HandleBorderEvent(QMouseEvent* mouse)
{
    const QPoint global = mouse->globalPosition().toPoint();
    // Only the window's own surface sizes and moves it: a press on a control is
    // always the control's, also when the control is disabled and passes it on.
    const bool onSurface = childAt(mapFromGlobal(global)) == nullptr;
    switch (mouse->type()) {
    case QEvent::MouseMove: {
        if (m_sizingEdges == 0 && !m_moving) {
            ShowBorderCursor(onSurface ? HitBorder(global) : 0);
            return false;
        }
        const QPoint d = global - m_dragStart;
        // The slip of a hand in a press is not a drag yet: the window never
        // leaves its place, or the screen's edge, through a press.
        if (!m_dragPastSlip && d.manhattanLength() < QApplication::startDragDistance())
            return true;
        m_dragPastSlip = true;
        if (m_moving) {
            move(m_dragGeometry.topLeft() + d);
            return true;
        }
        QRect g = m_dragGeometry;
        if (m_sizingEdges & EDGE_LEFT)
            g.setLeft(g.left() + d.x());
        if (m_sizingEdges & EDGE_RIGHT)
            g.setRight(g.right() + d.x());
        if (m_sizingEdges & EDGE_TOP)
            g.setTop(g.top() + d.y());
        if (m_sizingEdges & EDGE_BOTTOM)
            g.setBottom(g.bottom() + d.y());
        // Every step starts from the geometry the drag started from, so the
        // rule compares with that width: one pointer position, one size.
        m_lastWidth = m_dragGeometry.width();
        PixelRect r = SizingStep(PixelRect(g));
        // An edge dragged on the left or top keeps the opposite edge in place.
        if (m_sizingEdges & EDGE_LEFT)
            r.OffsetRect(m_dragGeometry.x() + m_dragGeometry.width() - r.right, 0);
        if (m_sizingEdges & EDGE_TOP)
            r.OffsetRect(0, m_dragGeometry.y() + m_dragGeometry.height() - r.bottom);
        setGeometry(r.ToQt());
        return true;
    }
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton || !onSurface)
            return false;
        m_sizingEdges = HitBorder(global);
        if (m_sizingEdges != 0) {
            m_dragStart = global;
            m_dragPastSlip = false;
            m_dragGeometry = geometry();
            return true;
        }
        if (mapFromGlobal(global).y() < kMoveBandHeight) {
            StartMove(global);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && (m_sizingEdges != 0 || m_moving)) {
            m_sizingEdges = 0;
            m_moving = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && HandleBorderEvent(static_cast<QMouseEvent*>(event)))
            return true;
    }
    return DialogWindow::eventFilter(watched, event);
}
