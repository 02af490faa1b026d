/*
 * Turns the toolkit's drag events on one registered window into messages to it and maps the
 * window's answer back onto the event. Register installs an event filter; each event builds a
 * DropInfo on the stack and sends its address. A drop tries the extended message first and sends
 * the plain drop only when the window answers the fall-back value.
 */
#include "port/DropTarget.h"

#include <QDropEvent>

namespace {

DROPEFFECT EffectsOf(Qt::DropActions actions)
{
    DROPEFFECT effects = DROPEFFECT_NONE;
    if (actions & Qt::CopyAction)
        effects |= DROPEFFECT_COPY;
    if (actions & Qt::MoveAction)
        effects |= DROPEFFECT_MOVE;
    if (actions & Qt::LinkAction)
        effects |= DROPEFFECT_LINK;
    return effects;
}

// The one action a window's answer stands for; move wins over copy and link.
Qt::DropAction ActionOf(LRESULT effect)
{
    // Zero, or any negative answer such as the fall-back value, means a refusal.
    if (effect <= 0)
        return Qt::IgnoreAction;
    // For an answer of 3 (copy and move) the move bit is checked first, so the action is move.
    const auto e = static_cast<DROPEFFECT>(effect);
    if (e & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (e & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (e & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

std::uint32_t KeyStateOf(const QDropEvent* event)
{
    std::uint32_t state = 0;
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        state |= MK_MBUTTON;
    if (keys & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (keys & Qt::ControlModifier)
        state |= MK_CONTROL;
    if (keys & Qt::AltModifier)
        state |= MK_ALT;
    return state;
}

// Enter and move are answered alike: the effect the window accepts, or a refusal.
void Answer(QDropEvent* event, LRESULT effect)
{
    const Qt::DropAction action = ActionOf(effect);
    // The window may accept an action the drag source does not offer; that is refused rather than
    // forced on the event.
    if (action == Qt::IgnoreAction || !(event->possibleActions() & action)) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

} // namespace

void DropTarget::Register(Window* window)
{
    // Registering again moves the filter, so only the latest window is watched.
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (!window)
        return;
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

LRESULT DropTarget::Send(UINT message, const DropInfo* info)
{
    // With no window, or one already destroyed (the QPointer clears then), every message answers
    // 0, which Answer treats as a refusal.
    return m_window ? m_window->SendMessage(message, reinterpret_cast<WPARAM>(info), 0) : 0;
}

bool DropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const DropInfo info{drag->mimeData(), KeyStateOf(drag), DROPEFFECT_NONE, DROPEFFECT_NONE,
                                PixelPoint(drag->position().toPoint())};
        Answer(drag, Send(event->type() == QEvent::DragEnter ? WM_DRAG_ENTER : WM_DRAG_OVER, &info));
        return true;
    }
    case QEvent::Drop:
        return OnDrop(static_cast<QDropEvent*>(event));
    case QEvent::DragLeave:
        Send(WM_DRAG_LEAVE, nullptr);
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

bool DropTarget::OnDrop(QDropEvent* event)
{
    const PixelPoint point(event->position().toPoint());
    // The action the toolkit proposed for this drop becomes the default effect offered to the
    // window.
    const DROPEFFECT chosen = EffectsOf(event->dropAction());
    const DropInfo ex{event->mimeData(), 0, chosen, EffectsOf(event->possibleActions()), point};
    const LRESULT result = Send(WM_DROP_EX, &ex);
    if (result != kDropExFallBack) {
        Answer(event, result);
        return true;
    }
    // The plain drop carries no effect list, only the chosen effect.
    const DropInfo drop{event->mimeData(), 0, chosen, DROPEFFECT_NONE, point};
    // The plain drop answers with a success flag for the effect already chosen.
    if (Send(WM_DROP, &drop) != 0)
        event->accept();
    else
        event->ignore();
    return true;
}
