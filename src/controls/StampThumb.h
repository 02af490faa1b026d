#pragma once
// The stamp picture inside the hover box, the handle from which a stamp is taken
// to the photo. It draws the picture fitted into its square over its own copy of
// the box's pixels, with a yellow border when framed; it hides itself while it
// has no picture. A press (or double click) on it drags a new stamp, sized for
// the photo on show, out to the photo window.
#include "image/ImageFile.h"
#include "port/Window.h"

#include <QImage>
#include <memory>

class CStampThumb : public CWnd {
    Q_OBJECT
public:
    explicit CStampThumb(QWidget* parent = nullptr);

    // A visible child with id 0.
    bool Create(const CRect& rect, CWnd* parent);
    // Takes the picture (null hides the window) and the frame flag, and repaints.
    void SetImage(std::unique_ptr<CBitmapMore> picture, bool framed);
    void SetFramed(bool framed);
    const CBitmapMore* GetImage() const { return m_picture.get(); }
    // `parentImage` holds the parent's client area in its client coordinates; the
    // parent hands it over from its own painting, before the thumbnail paints.
    void CaptureBackground(const QImage& parentImage);
    bool IsDragging() const { return m_dragging; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint(QPainter& painter) override;

private:
    void StartDrag();

    std::unique_ptr<CBitmapMore> m_picture;
    bool m_framed = false;
    QImage m_background;
    bool m_hovering = false;
    bool m_dragging = false;
};
