#pragma once
// The window base of the program: integer messages sent or posted between
// windows, command notifications with control ids, timers by id, leave and
// hover tracking, mouse capture, and the usual window operations in client and
// screen coordinates. Each derived window keeps its handlers in one place: the
// switch of its WindowProc override, falling back to the base class.
#include "port/Geometry.h"
#include "port/Ids.h"

#include <QWidget>
#include <map>
#include <memory>

class QTimer;

// Notification code of a button click, in the high word of WM_COMMAND's wParam.
inline constexpr UINT BN_CLICKED = 0;
// Flags of TrackMouseEvent.
inline constexpr UINT TME_HOVER = 0x1;
inline constexpr UINT TME_LEAVE = 0x2;
// Key state of mouse messages (wParam): the left button is held.
inline constexpr WPARAM MK_LBUTTON = 0x1;

constexpr LPARAM MakeLParam(int lo, int hi)
{
    return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(lo))
                               | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(hi)) << 16));
}
constexpr WPARAM MakeWParam(UINT lo, UINT hi) { return (lo & 0xFFFF) | ((hi & 0xFFFF) << 16); }
constexpr UINT LoWord(std::uintptr_t v) { return static_cast<UINT>(v & 0xFFFF); }
constexpr UINT HiWord(std::uintptr_t v) { return static_cast<UINT>((v >> 16) & 0xFFFF); }
// Mouse positions travel as signed 16-bit coordinates (negative while captured outside).
constexpr PixelPoint PointFromLParam(LPARAM l)
{
    return {static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}

enum class CursorShape { Arrow, Hand, SizeAll, SizeWE, SizeNS, SizeNWSE, SizeNESW, Cross };

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // Creates the window as a child of `parent` at `rect` with a control id.
    void Create(const PixelRect& rect, Window* parent, UINT id, bool visible = true);

    // The message entry point: derived windows handle their messages in an
    // override and pass the rest to their base. Unhandled messages give 0.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queued: delivered after the current handler returns, dropped if the window is gone.
    void PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    UINT GetDlgCtrlID() const { return m_id; }
    void SetDlgCtrlID(UINT id) { m_id = id; }
    Window* GetParentWnd() const;
    // Sends WM_COMMAND (id, BN_CLICKED) with this window to the parent.
    void NotifyParentCommand();

    // One timer per id; starting an id again restarts it.
    void SetTimer(UINT id, int milliseconds);
    void KillTimer(UINT id);
    bool HasTimer(UINT id) const;

    // Requests WM_MOUSELEAVE when the pointer leaves and/or WM_MOUSEHOVER after it
    // rested `hoverMs` over the window. Tracking ends with the notification.
    bool TrackMouseEvent(UINT flags, int hoverMs);

    void SetCapture();
    void ReleaseCapture();
    bool HasCapture() const;

    void ShowWindow(bool show);
    bool IsWindowVisible() const { return isVisible(); }
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const { return isEnabled(); }
    // Moves in the parent's client coordinates; without repaint the window is not redrawn now.
    void MoveWindow(const PixelRect& rect, bool repaint = true);
    void Invalidate() { update(); }
    void InvalidateRect(const PixelRect& rect) { update(rect.ToQt()); }

    PixelRect GetClientRect() const { return PixelRect(0, 0, width(), height()); }
    // In screen coordinates.
    PixelRect GetWindowRect() const;
    // The window's rectangle in its parent's client coordinates.
    PixelRect GetRectInParent() const { return PixelRect(geometry()); }
    PixelPoint ClientToScreen(PixelPoint p) const { return PixelPoint(mapToGlobal(p.ToQt())); }
    PixelPoint ScreenToClient(PixelPoint p) const { return PixelPoint(mapFromGlobal(p.ToQt())); }
    void SetCursorShape(CursorShape shape);

protected:
    // Draws the whole client area; painting is already buffered by the toolkit.
    virtual void OnPaint(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void StopHoverTracking();

    UINT m_id = 0;
    std::map<UINT, std::unique_ptr<QTimer>> m_timers;
    bool m_trackLeave = false;
    bool m_trackHover = false;
    std::unique_ptr<QTimer> m_hoverTimer;
    PixelPoint m_lastMouse;
};

// Sends to a window that may be absent; gives 0 then.
inline LRESULT SendMessageTo(Window* target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return target ? target->SendMessage(message, wParam, lParam) : 0;
}
