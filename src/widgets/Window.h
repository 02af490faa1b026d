#pragma once
// The window base of the program's own widgets: creation at a place with a
// control id, mouse capture, and the usual window operations in client and
// screen coordinates. Each widget takes its events in the toolkit's handlers.
#include "port/Geometry.h"
#include "port/Ids.h"

#include <QWidget>

enum class CursorShape { Arrow, Hand, SizeAll, SizeWE, SizeNS, SizeNWSE, SizeNESW, Cross };

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // Creates the window as a child of `parent` at `rect` with a control id.
    void Create(const PixelRect& rect, Window* parent, UINT id, bool visible = true);

    UINT GetDlgCtrlID() const { return m_id; }
    void SetDlgCtrlID(UINT id) { m_id = id; }
    Window* GetParentWnd() const;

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
    // Runs at the end of Create, once the window has its parent and place.
    virtual void OnCreate() {}

    void paintEvent(QPaintEvent* event) override;

private:
    UINT m_id = 0;
};
