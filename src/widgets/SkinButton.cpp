#include "widgets/SkinButton.h"

#include "widgets/ControlPaint.h"
#include "lang/LanguageSupport.h"
#include "port/Dialogs.h"

#include <QEvent>
#include <QPainter>

namespace {

// Rests shorter than this do not count as hovering.
constexpr int kHoverMs = 1;

} // namespace

SkinButton::SkinButton(QWidget* parent) : Window(parent)
{
}

void SkinButton::SetStatePictures(const QImage* normal, const QImage* hover, const QImage* pushing,
                                   const QImage* sunken, const QImage* gray)
{
    struct Slot {
        const QImage* picture;
        QImage& store;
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
        slot.store = slot.picture->copy();
    }
}

void SkinButton::SetSunken(bool sunken)
{
    m_sunken = sunken;
    Invalidate();
}

void SkinButton::CopyBackground(const QImage& parentImage)
{
    m_background = CopyParentBackground(*this, parentImage);
}

const QImage& SkinButton::ChosenPicture() const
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

bool SkinButton::PointerInside(LPARAM lParam) const
{
    return GetClientRect().PtInRect(PointFromLParam(lParam));
}

LRESULT SkinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (!m_tracking)
            m_tracking = TrackMouseEvent(TME_LEAVE | TME_HOVER, kHoverMs);
        if (m_pressed && m_pressedInside != PointerInside(lParam)) {
            m_pressedInside = !m_pressedInside;
            Invalidate();
        }
        return 0;
    case WM_MOUSEHOVER:
        m_hover = true;
        Invalidate();
        return 0;
    case WM_MOUSELEAVE:
        m_tracking = false;
        m_hover = false;
        Invalidate();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A quick second click is a click too. The toolkit keeps sending the mouse
        // to the pressed button until the release.
        m_pressed = true;
        m_pressedInside = true;
        Invalidate();
        return 0;
    case WM_LBUTTONUP: {
        if (!m_pressed)
            return 0;
        const bool clicked = PointerInside(lParam);
        m_pressed = false;
        m_pressedInside = false;
        Invalidate();
        if (clicked)
            NotifyParentCommand();
        return 0;
    }
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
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
    // The parent's pixels are taken once, at the first paint; later changes arrive
    // through CopyBackground.
    if (m_backgroundPending && m_background.isNull()) {
        m_background = CaptureParentBackground(*this);
        m_backgroundPending = false;
    }
    if (!m_background.isNull())
        painter.drawImage(0, 0, m_background);
    const QImage& picture = ChosenPicture();
    if (picture.isNull())
        return;
    UseSmoothDrawing(painter);
    painter.drawImage(GetClientRect().ToQt(), picture);
}
