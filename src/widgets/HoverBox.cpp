#include "widgets/HoverBox.h"

#include "widgets/ControlPaint.h"
#include "port/AppGlobals.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace {

constexpr double kCompactScale = 0.8;

} // namespace

HoverBox::HoverBox(QWidget* parent) : Window(parent)
{
}

HoverBox::~HoverBox() = default;

bool HoverBox::Create(Window* parent, const QWidget* seeThrough)
{
    m_seeThrough = seeThrough;
    m_background = LoadImageFile(g_appFolder + QStringLiteral("data/systemRC/system/bar_right.png"));
    Window::Create(PixelRect(0, 0, m_background.width(), m_background.height()), parent, 0, false);
    return !m_background.isNull() && m_background.width() > 0;
}

bool HoverBox::ShowOver(const HoverRecord& record)
{
    if (IsWindowVisible() || m_background.isNull() || m_background.width() <= 0 || record.thumbWidth <= 0)
        return false;
    SetCursorShape(CursorShape::Arrow);
    m_target = record.slot;

    int w = 2 * record.thumbWidth;
    int h = static_cast<int>(static_cast<unsigned>(w) * static_cast<unsigned>(m_background.height())
                             / static_cast<unsigned>(m_background.width()));
    const int q = w / 4;
    Window* parent = GetParentWnd();
    const PixelPoint corner =
        parent ? parent->ScreenToClient(PixelPoint(record.screenX, record.screenY)) : PixelPoint(record.screenX, record.screenY);
    int left = 0;
    if (m_compact) {
        w = Trunc(w * kCompactScale);
        h = Trunc(h * kCompactScale);
        left = corner.x - w / 16;
    } else {
        left = corner.x - w / 2;
    }
    const int top = corner.y + q - h / 2;
    MoveWindow(PixelRect(left, top, left + w, top + h), false);

    ShowWindow(true);
    raise();
    SetCapture();

    if (record.picture) {
        m_itemPath = record.picture->m_name;
        // Shared with the thumbnail, not copied: nobody draws into it.
        m_picture = std::make_unique<NamedPicture>(*record.picture);
    }
    m_stampFlag = record.stamp;
    UpdateStampThumb();
    Invalidate();
    return true;
}

void HoverBox::UpdateStampThumb()
{
    if (!m_stampFlag) {
        if (m_stampThumb)
            m_stampThumb->ShowWindow(false);
        return;
    }
    const int side = height();
    const int x = (width() - side) / 2;
    const int y = (height() - side) / 2;
    const PixelRect square(x, y, x + side, y + side);
    if (!m_stampThumb) {
        m_stampThumb = std::make_unique<StampSlot>();
        m_stampThumb->Create(square, this);
        // The stamp follows the pointer to the photo; the box has done its part.
        connect(m_stampThumb.get(), &StampSlot::dragStarted, this, &HoverBox::Leave);
    }
    m_stampThumb->MoveWindow(square, true);
    m_stampThumb->SetImage(m_picture ? std::make_unique<NamedPicture>(*m_picture) : nullptr, false);
}

void HoverBox::mouseMoveEvent(QMouseEvent* event)
{
    // The box holds the mouse, so it hears every move, also those that leave it.
    if (!rect().contains(event->position().toPoint())) {
        Leave();
        return;
    }
    if (!m_hover) {
        m_hover = true;
        Invalidate();
    }
    SetCursorShape(CursorShape::Arrow);
    // Last, as it may run a whole stamp drag.
    if (m_stampFlag && m_stampThumb && (event->buttons() & Qt::LeftButton))
        m_stampThumb->MoveWhilePressed(ToStampThumb(event));
}

void HoverBox::leaveEvent(QEvent*)
{
    // Heard only while the box does not hold the mouse.
    Leave();
}

void HoverBox::Leave()
{
    SetCursorShape(CursorShape::Arrow);
    m_hover = false;
    ShowWindow(false);
    ReleaseCapture();
}

void HoverBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_stampFlag) {
        if (m_stampThumb)
            m_stampThumb->Press(ToStampThumb(event));
    } else if (m_target) {
        m_target->Click();
    }
}

void HoverBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click comes only as a double click: it is a
    // press like the first, so a double click picks twice.
    mousePressEvent(event);
}

void HoverBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_stampFlag && m_stampThumb)
        m_stampThumb->Release();
}

PixelPoint HoverBox::ToStampThumb(const QMouseEvent* event) const
{
    // The box holds the mouse, so the stamp thumbnail sees its button through the box.
    return PixelPoint(m_stampThumb->mapFrom(this, event->position().toPoint()));
}

void HoverBox::OnPaint(QPainter& painter)
{
    // Over the photo the left part stays see-through, so the photo beneath shows
    // there; the rest of the box is white. The background picture only gives the
    // box its proportions.
    QRegion white(0, 0, width(), height());
    if (m_seeThrough && m_seeThrough->window() == window() && m_seeThrough->isVisible()) {
        const QPoint photoCorner = m_seeThrough->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
        white -= QRect(photoCorner, m_seeThrough->size());
    }
    white += QRect(width() / 2, 0, width() - width() / 2, height());
    painter.save();
    painter.setClipRegion(white, Qt::IntersectClip);
    painter.fillRect(rect(), Qt::white);
    painter.restore();
    if (!m_stampFlag && m_picture) {
        const int side = height();
        const PixelRect fit = FitRect(m_picture->width(), m_picture->height(), side, side);
        if (!fit.IsRectEmpty()) {
            UseSmoothDrawing(painter);
            painter.drawImage(fit.ToQt(), *m_picture);
        }
    }
}
