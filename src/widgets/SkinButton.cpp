/*
 * Paints one of five state pictures for a push button and turns mouse input into a clicked signal.
 * Enter, leave and move set the hover flag. A left press sets the pressed flags, which follow the
 * pointer in and out until the release, and a release inside emits clicked. ChosenPicture picks
 * the picture from these flags on every paint.
 */
#include "widgets/SkinButton.h"

#include "widgets/ControlPaint.h"
#include "lang/LanguageSupport.h"
#include "widgets/Dialogs.h"

#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <iterator>
#include <optional>

SkinButton::SkinButton(QWidget* parent) : Window(parent)
{
}

void SkinButton::SetStatePictures(const QImage* normal, const QImage* hover, const QImage* pushing,
                                   const QImage* sunken, const QImage* gray)
{
    // Wraps each given image in a PictureFile so that both overloads share one missing-picture
    // check. A null image leaves its optional empty and becomes a null file pointer.
    const QImage* given[] = {normal, hover, pushing, sunken, gray};
    std::optional<PictureFile> files[std::size(given)];
    for (std::size_t i = 0; i < std::size(given); ++i) {
        if (given[i])
            files[i].emplace(*given[i]);
    }
    const auto file = [&files](int i) { return files[i] ? &*files[i] : nullptr; };
    SetStatePictures(file(0), file(1), file(2), file(3), file(4));
}

void SkinButton::SetStatePictures(const PictureFile* normal, const PictureFile* hover, const PictureFile* pushing,
                                   const PictureFile* sunken, const PictureFile* gray)
{
    struct Slot {
        const PictureFile* picture;
        PictureFile& store;
        QString missingText;
    };
    // The pushing text has never had a translation.
    const Slot states[] = {
        {normal, m_normal, GetLangText(QStringLiteral("must input normal status picture."))},
        {hover, m_hoverPicture, GetLangText(QStringLiteral("must input hover status picture."))},
        {pushing, m_pushing, QStringLiteral("must input pushing status picture.")},
        {sunken, m_sunkenPicture, GetLangText(QStringLiteral("must input sunken status picture."))},
        {gray, m_gray, GetLangText(QStringLiteral("must input gray status picture."))},
    };
    for (const Slot& slot : states) {
        if (!slot.picture) {
            AfxMessageBox(slot.missingText, MB_OK);
            return;
        }
        // The assignment replaces whatever picture that member held before.
        slot.store = *slot.picture;
    }
}

void SkinButton::SetSunken(bool sunken)
{
    m_sunken = sunken;
    Invalidate();
}

// The order gives the priority: sunken, then disabled, then pushing, then hover. A press whose
// pointer has left the button shows the normal picture, since the move handler has cleared the
// hover flag.
const PictureFile& SkinButton::ChosenPicture() const
{
    if (m_sunken)
        return m_sunkenPicture;
    if (!IsWindowEnabled())
        return m_gray;
    if (m_pressed && m_pressedInside)
        return m_pushing;
    if (m_hover)
        return m_hoverPicture;
    return m_normal;
}

void SkinButton::SetHover(bool hover)
{
    // Mouse moves call this on every event, so a repaint is queued only on an actual change.
    if (m_hover == hover)
        return;
    m_hover = hover;
    Invalidate();
}

void SkinButton::enterEvent(QEnterEvent*)
{
    SetHover(true);
}

void SkinButton::leaveEvent(QEvent*)
{
    SetHover(false);
}

void SkinButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The toolkit keeps sending the mouse to the pressed button until the release.
    m_pressed = true;
    m_pressedInside = true;
    Invalidate();
}

void SkinButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click is a click too.
    mousePressEvent(event);
}

void SkinButton::mouseMoveEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    SetHover(inside);
    // Crossing the edge while pressed switches between the pushing look and the plain one without
    // ending the press.
    if (m_pressed && m_pressedInside != inside) {
        m_pressedInside = inside;
        Invalidate();
    }
}

void SkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    // The flags are cleared and the repaint queued before clicked is emitted, so the button is
    // idle when a connected slot runs. A release outside emits nothing.
    m_pressed = false;
    m_pressedInside = false;
    SetHover(inside);
    Invalidate();
    if (inside)
        emit clicked();
}

void SkinButton::changeEvent(QEvent* event)
{
    // A disabled button hears no release, so a press in progress ends here.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        m_pressed = false;
        m_pressedInside = false;
    }
    Window::changeEvent(event);
}

void SkinButton::OnPaint(QPainter& painter)
{
    const QImage& picture = ChosenPicture().Image();
    // An unset or unreadable picture draws nothing at all.
    if (picture.isNull())
        return;
    UseSmoothDrawing(painter);
    // The picture is stretched to the whole client area.
    painter.drawImage(GetClientRect().ToQt(), picture);
}
