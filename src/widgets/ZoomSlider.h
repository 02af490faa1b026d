#pragma once
// The zoom slider: a ramp that sets one integer in a range (a stamp's size, or
// the strength of a distortion or kaleidoscope item). The main window creates it
// hidden with Create and gives it its two pictures with SetPictures; whoever wants
// it asks the main window with a SliderRecord, which the main window passes to
// Configure, connecting valueChanged to the one that asked. The zoom buttons call
// StepUp and StepDown. The skin shows through the ramp's transparent parts.
#include "widgets/Records.h"
#include "widgets/Window.h"

#include <QImage>
#include <QTimer>

class ZoomSlider : public Window {
    Q_OBJECT
public:
    explicit ZoomSlider(QWidget* parent = nullptr);

    // A hidden child with id 0 at (x, y, x + width, y + height).
    bool Create(int x, int y, int width, int height, Window* parent);
    // The base picture covers the whole ramp, the fill picture the part up to the
    // position. Copies are kept only when both are given; the position returns to 0.5.
    void SetPictures(const QImage& base, const QImage& fill);
    void SetRange(int minimum, int maximum);
    // Clamps to 0.01 ... 1 and recomputes the value; nothing is sent.
    void SetPosition(float position);
    // Range and position from a record; a null record or an empty range
    // (maximum not above minimum) changes nothing.
    void Configure(const SliderRecord* record);
    // A tenth of the range up or down, then the value is sent as final.
    void StepUp();
    void StepDown();

    float GetPosition() const { return m_position; }
    int GetValue() const { return m_value; }
    bool IsDragging() const { return m_dragging; }

signals:
    // Every change of the value: while dragging (`final` false, on the drag
    // timer) and once more when it ends, steps and clicks included (`final` true).
    void valueChanged(int value, bool final);

protected:
    void OnPaint(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ClampPosition();
    void UpdateValue();
    void SetPositionFromX(int x);
    void SendValue(bool final);

    QImage m_base;
    QImage m_fill;
    // m_fill smoothly scaled to the slider's size, made again when either changes.
    QImage m_scaledFill;
    float m_position = 0.5f;
    int m_minimum = 10;
    int m_maximum = 100;
    int m_value = 10;
    bool m_dragging = false;
    // Reports the value while a drag goes on.
    QTimer m_dragReport;
};
