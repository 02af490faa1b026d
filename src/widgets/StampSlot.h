#pragma once
// The stamp picture inside the hover box, the handle from which a stamp is taken
// to the photo. It draws the picture fitted into its square over its own copy of
// the box's pixels, with a yellow border when framed; it hides itself while it
// has no picture. A press (or double click) on it drags a new stamp, sized for
// the photo on show, out to the photo window, once the pointer has moved away
// from the press point or the button has been held for the drag delay: a plain
// click drags nothing.
#include "image/ImageFile.h"
#include "widgets/Window.h"

#include <QImage>
#include <QTimer>
#include <memory>

class StampSlot : public Window {
    Q_OBJECT
public:
    explicit StampSlot(QWidget* parent = nullptr);

    // A visible child with id 0.
    bool Create(const PixelRect& rect, Window* parent);
    // Takes the picture (null hides the window) and the frame flag, and repaints.
    void SetImage(std::unique_ptr<NamedPicture> picture, bool framed);
    void SetFramed(bool framed);
    const NamedPicture* GetImage() const { return m_picture.get(); }
    bool IsDragging() const { return m_dragging; }

    // The left button as seen by whoever holds the mouse (the hover box), in the
    // thumbnail's client coordinates; the thumbnail's own mouse events come here too.
    void Press(const PixelPoint& point);
    void MoveWhilePressed(const PixelPoint& point);
    void Release();

signals:
    // A stamp drag is about to run; it returns when the drop is over.
    void dragStarted();

protected:
    void OnPaint(QPainter& painter) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void StartDrag();

    std::unique_ptr<NamedPicture> m_picture;
    bool m_framed = false;
    bool m_hovering = false;
    bool m_dragging = false;
    // Runs from a press until it becomes a drag or ends as a click.
    QTimer m_dragDelay;
    PixelPoint m_pressPoint;
};
