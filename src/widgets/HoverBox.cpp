#include "widgets/HoverBox.h"

#include "widgets/ControlPaint.h"
#include "photo/PhotoView.h"
#include "port/AppGlobals.h"
#include "port/Surface.h"

#include <QCursor>
#include <QPainter>
#include <QRegion>

namespace {

constexpr int kLeaveCheckMs = 30;
constexpr double kCompactScale = 0.8;

} // namespace

HoverBox::HoverBox(QWidget* parent) : Window(parent)
{
}

HoverBox::~HoverBox() = default;

bool HoverBox::Create(Window* parent)
{
    m_background = LoadImageFile(g_appFolder + QStringLiteral("data/systemRC/system/bar_right.png"));
    Window::Create(PixelRect(0, 0, m_background.width(), m_background.height()), parent, 0, false);
    return !m_background.isNull() && m_background.width() > 0;
}

bool HoverBox::ShowOver(const HoverRecord& record, ThumbSlot* thumbnail)
{
    if (IsWindowVisible() || m_background.isNull() || m_background.width() <= 0 || record.thumbWidth <= 0)
        return false;
    SetCursorShape(CursorShape::Arrow);
    m_target = thumbnail;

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
        m_picture = std::make_unique<NamedPicture>(record.picture->copy(), record.picture->m_name);
    }
    m_stampFlag = record.stampFlag != 0;
    UpdateStampThumb();
    Invalidate();
    if (!HasTimer(TIMER_BOX_LEAVE))
        SetTimer(TIMER_BOX_LEAVE, kLeaveCheckMs);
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
    }
    m_stampThumb->MoveWindow(square, true);
    m_stampThumb->SetImage(m_picture ? std::make_unique<NamedPicture>(*m_picture) : nullptr, false);
}

LRESULT HoverBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        ShowWindow(true);
        if (!m_hover) {
            m_hover = true;
            Invalidate();
        }
        SetCursorShape(CursorShape::Arrow);
        // Last, as it may run a whole stamp drag.
        if (m_stampFlag && m_stampThumb && (wParam & MK_LBUTTON))
            m_stampThumb->MoveWhilePressed(ToStampThumb(lParam));
        return 0;
    case WM_TIMER:
        // The box holds the mouse, so it sees no leaving of its own: the timer looks.
        if (!GetWindowRect().PtInRect(PixelPoint(QCursor::pos()))) {
            KillTimer(TIMER_BOX_LEAVE);
            PostMessage(WM_MOUSELEAVE);
        }
        return 0;
    case WM_MOUSELEAVE:
        SetCursorShape(CursorShape::Arrow);
        m_hover = false;
        ShowWindow(false);
        ReleaseCapture();
        Invalidate();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The second press of a double click comes only as a double click: it is
        // a press like the first, so a double click picks twice.
        if (m_stampFlag) {
            if (m_stampThumb)
                m_stampThumb->Press(ToStampThumb(lParam));
        } else if (m_target) {
            m_target->Click();
        }
        return 0;
    case WM_LBUTTONUP:
        if (m_stampFlag && m_stampThumb)
            m_stampThumb->Release();
        return 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}

PixelPoint HoverBox::ToStampThumb(LPARAM lParam) const
{
    // The box holds the mouse, so the stamp thumbnail sees its button through the box.
    return PixelPoint(m_stampThumb->mapFrom(this, PointFromLParam(lParam).ToQt()));
}

void HoverBox::OnPaint(QPainter& painter)
{
    // Over the photo the left part stays see-through, so the photo beneath shows
    // there; the rest of the box is white. The background picture only gives the
    // box its proportions.
    QRegion white(0, 0, width(), height());
    if (g_photoWnd && g_photoWnd->window() == window() && g_photoWnd->isVisible()) {
        const QPoint photoCorner = g_photoWnd->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
        white -= QRect(photoCorner, g_photoWnd->size());
    }
    white += QRect(width() / 2, 0, width() - width() / 2, height());
    QImage surface = MakeSurface(width(), height());
    {
        QPainter p(&surface);
        p.setClipRegion(white);
        p.fillRect(surface.rect(), Qt::white);
        p.setClipping(false);
        if (!m_stampFlag && m_picture) {
            const int side = height();
            const PixelRect fit = FitRect(m_picture->width(), m_picture->height(), side, side);
            if (!fit.IsRectEmpty()) {
                UseSmoothDrawing(p);
                p.drawImage(fit.ToQt(), *m_picture);
            }
        }
    }
    if (m_stampFlag && m_stampThumb)
        m_stampThumb->CaptureBackground(surface);
    painter.drawImage(0, 0, surface);
}
