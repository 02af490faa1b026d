/*
 * Keeps one slot's picture either as an image handed over by SetPicture or as a file path given by
 * SetPictureFile, and each setter drops the other source. ReadPicture turns a pending path into
 * the image on the first show event, paint, pointer move or GetPicture call. Painting draws that
 * image fitted into the slot, and pointer moves and Click report the slot through its two signals.
 */
#include "widgets/ThumbSlot.h"

#include "widgets/ControlPaint.h"

#include <QPainter>

ThumbSlot::ThumbSlot(QWidget* parent) : Window(parent)
{
}

bool ThumbSlot::Create(const PixelRect& rect, Window* parent)
{
    Window::Create(rect, parent, 0, true);
    return true;
}

bool ThumbSlot::Create(const PixelRect& rect, bool notStamp, Window* parent)
{
    // Stored inverted, so passing false for notStamp marks the slot as a stamp slot before the
    // shared Create runs.
    m_stamp = !notStamp;
    return Create(rect, parent);
}

bool ThumbSlot::SetPicture(std::unique_ptr<NamedPicture> picture, bool selected)
{
    // Without clearing the path, a null picture given here would be read back from the old file by
    // the next GetPicture.
    m_path.clear();
    m_picture = std::move(picture);
    m_selected = selected;
    ShowWindow(m_picture != nullptr);
    Invalidate();
    return true;
}

void ThumbSlot::SetPictureFile(const QString& path, bool selected)
{
    // The old image must go, or ReadPicture would keep it and never read the new path.
    m_picture.reset();
    m_path = path;
    m_selected = selected;
    ShowWindow(!m_path.isEmpty());
    // A slot already on show hears no show event.
    if (isVisible())
        ReadPicture();
    Invalidate();
}

void ThumbSlot::ReadPicture() const
{
    // The file is read at most once per path: later calls find m_picture set and return. With an
    // empty path nothing is read and the slot stays empty.
    if (!m_picture && !m_path.isEmpty())
        m_picture = std::make_unique<NamedPicture>(LoadImageFile(m_path), m_path);
}

const NamedPicture* ThumbSlot::GetPicture() const
{
    ReadPicture();
    return m_picture.get();
}

void ThumbSlot::showEvent(QShowEvent* event)
{
    ReadPicture();
    Window::showEvent(event);
}

void ThumbSlot::SetSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    Invalidate();
}

void ThumbSlot::Click()
{
    // No repaint is queued here, unlike SetSelected, since selection is not drawn.
    m_selected = true;
    emit picked(this);
}

void ThumbSlot::mouseMoveEvent(QMouseEvent*)
{
    const PixelPoint corner = ClientToScreen(PixelPoint(0, 0));
    HoverRecord record;
    record.screenX = corner.x;
    record.screenY = corner.y;
    // GetPicture can read the file here, so a hover over a slot not yet painted still carries its
    // picture.
    record.picture = GetPicture();
    record.thumbWidth = width();
    record.stamp = m_stamp;
    record.slot = this;
    emit hovered(record);
}

void ThumbSlot::OnPaint(QPainter& painter)
{
    const NamedPicture* picture = GetPicture();
    if (!picture)
        return;
    // The selected flag is kept for the panel, not drawn.
    const PixelRect fit = FitRect(picture->width(), picture->height(), width(), height());
    // An empty fit, such as one from a picture with no pixels, leaves the slot unpainted.
    if (fit.IsRectEmpty())
        return;
    UseSmoothDrawing(painter);
    painter.drawImage(fit.ToQt(), *picture);
}
