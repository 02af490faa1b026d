#include "widgets/ZoomSlider.h"

#include "widgets/ControlPaint.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kDragReportMs = 30;
constexpr float kLowestPosition = 0.01f;
constexpr float kStep = 0.1f;

} // namespace

ZoomSlider::ZoomSlider(QWidget* parent) : Window(parent)
{
    m_dragReport.setInterval(kDragReportMs);
    connect(&m_dragReport, &QTimer::timeout, this, [this] { SendValue(false); });
}

bool ZoomSlider::Create(int x, int y, int width, int height, Window* parent)
{
    Window::Create(PixelRect(x, y, x + width, y + height), parent, 0, false);
    return true;
}

void ZoomSlider::SetPictures(const QImage& base, const QImage& fill)
{
    if (!base.isNull() && !fill.isNull()) {
        m_base = base.copy();
        m_fill = fill.copy();
        m_scaledFill = QImage();
    }
    m_position = 0.5f;
}

void ZoomSlider::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void ZoomSlider::ClampPosition()
{
    if (m_position > 1.0f)
        m_position = 1.0f;
    if (m_position < kLowestPosition)
        m_position = kLowestPosition;
}

void ZoomSlider::UpdateValue()
{
    // In double precision, so that the lowest position still gives the minimum.
    m_value = m_minimum + Trunc(static_cast<double>(m_maximum - m_minimum) * static_cast<double>(m_position));
}

void ZoomSlider::SetPosition(float position)
{
    m_position = position;
    ClampPosition();
    UpdateValue();
    Invalidate();
}

void ZoomSlider::Configure(const SliderRecord* record)
{
    if (!record || record->maximum <= record->minimum)
        return;
    SetRange(record->minimum, record->maximum);
    SetPosition(static_cast<float>(static_cast<double>(record->value - record->minimum)
                                   / static_cast<double>(record->maximum - record->minimum)));
}

void ZoomSlider::StepUp()
{
    SetPosition(m_position + kStep);
    SendValue(true);
}

void ZoomSlider::StepDown()
{
    SetPosition(m_position - kStep);
    SendValue(true);
}

void ZoomSlider::SendValue(bool final)
{
    emit valueChanged(m_value, final);
}

void ZoomSlider::SetPositionFromX(int x)
{
    const int w = width();
    if (w <= 0)
        return;
    const int clampedX = x > w ? w : (x < 0 ? 0 : x);
    m_position = static_cast<float>(clampedX) / static_cast<float>(w);
    ClampPosition();
    UpdateValue();
}

void ZoomSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    // The ramp's top edge slopes from (0, d) up to (a, 0); above it is no ramp.
    const int a = (width() * 270) / 310;
    const int d = (height() * 50) / 80;
    if (a * p.y() < d * (a - p.x()))
        return;
    SetPositionFromX(p.x());
    Invalidate();
    SendValue(false);
    // The toolkit sends the drag's moves here until the release, wherever the pointer goes.
    m_dragging = true;
    m_dragReport.start();
}

void ZoomSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    SetPositionFromX(event->position().toPoint().x());
    Invalidate();
}

void ZoomSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // A release after a press above the ramp ends nothing.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    m_dragReport.stop();
    SendValue(true);
}

void ZoomSlider::OnPaint(QPainter& painter)
{
    ClampPosition();
    if (m_base.isNull() || m_fill.isNull())
        return;
    UseSmoothDrawing(painter);
    painter.drawImage(rect(), m_base);
    // The fill picture, stretched over the whole slider, covers the base from the
    // left end up to the position. Painting only draws it, scaled once with the
    // toolkit's best smoothing rather than the painter's bilinear one.
    if (m_scaledFill.size() != size())
        m_scaledFill = m_fill.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.setClipRect(QRectF(0.0, 0.0, width() * static_cast<double>(m_position), height()));
    painter.drawImage(0, 0, m_scaledFill);
}
