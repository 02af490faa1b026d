#pragma once
// Drag and drop for an ordinary window: once registered, the window receives
// the toolkit's drag events as messages (WM_DRAG_ENTER, WM_DRAG_OVER, WM_DROP_EX,
// then WM_DROP when drop-ex answers -1, and WM_DRAG_LEAVE), each carrying the
// address of a DropInfo in wParam, and answers with the drop effect it
// accepts. A window that handles none of them answers 0 and refuses every drag.
#include "port/Window.h"

#include <QObject>
#include <QPointer>
#include <cstdint>

class QMimeData;
class QDropEvent;

using DROPEFFECT = std::uint32_t;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
inline constexpr DROPEFFECT DROPEFFECT_LINK = 4;

// Key state of a drag, beside MK_LBUTTON.
inline constexpr std::uint32_t MK_RBUTTON = 0x2;
inline constexpr std::uint32_t MK_SHIFT = 0x4;
inline constexpr std::uint32_t MK_CONTROL = 0x8;
inline constexpr std::uint32_t MK_MBUTTON = 0x10;
inline constexpr std::uint32_t MK_ALT = 0x20;

// What drop-ex answers to have the plain drop message sent for the same drop.
inline constexpr LRESULT kDropExFallBack = -1;

// The arguments of one drag event; it lives only while its message is handled.
struct DropInfo {
    const QMimeData* m_dataObject = nullptr;
    std::uint32_t m_keyState = 0;
    DROPEFFECT m_effect = DROPEFFECT_NONE;      // drop: the effect chosen; drop-ex: the default
    DROPEFFECT m_effectList = DROPEFFECT_NONE;  // drop-ex: the effects allowed
    PixelPoint m_point;                             // in the window's client coordinates
};

class DropTarget : public QObject {
    Q_OBJECT
public:
    // Lets `window` take part in drags; its messages then say what it accepts.
    void Register(Window* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LRESULT Send(UINT message, const DropInfo* info);
    bool OnDrop(QDropEvent* event);

    QPointer<Window> m_window;
};
