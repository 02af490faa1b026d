/*
 * Implements a thumbnail cell that owns its picture, shows itself only while it has one, and
 * paints a copied parent background with the picture fitted over it. A click marks it selected and
 * sends WM_THUMB_PICKED to its parent. A mouse move sends WM_THUMB_HOVER to the main window with
 * the cell's screen corner, picture, width and stamp flag.
 */
#include "controls/FrameThumb.h"

#include "controls/ControlPaint.h"
#include "controls/Records.h"

#include <QPainter>

CFrameThumb::CFrameThumb(QWidget* parent) : CWnd(parent)
{
}

bool CFrameThumb::Create(const CRect& rect, CWnd* parent)
{
    CWnd::Create(rect, parent, 0, true);
    return true;
}

bool CFrameThumb::Create(const CRect& rect, bool notStamp, CWnd* parent)
{
    // The flag is stored inverted: passing notStamp = false marks the cell as a stamp, which the
    // hover record reports as 1.
    m_stamp = !notStamp;
    return Create(rect, parent);
}

bool CFrameThumb::SetPicture(std::unique_ptr<CBitmapMore> picture, bool selected)
{
    m_picture = std::move(picture);
    m_selected = selected;
    ShowWindow(m_picture != nullptr);
    Invalidate();
    return true;
}

void CFrameThumb::SetSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    Invalidate();
}

void CFrameThumb::Click()
{
    // No repaint is requested here, since the selected state is never drawn.
    m_selected = true;
    SendMessageTo(GetParentWnd(), WM_THUMB_PICKED, reinterpret_cast<WPARAM>(this), 0);
}

void CFrameThumb::CopyBackground(const QImage& parentImage)
{
    m_background = CopyParentBackground(*this, parentImage);
}

LRESULT CFrameThumb::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEMOVE) {
        const CPoint corner = ClientToScreen(CPoint(0, 0));
        HoverRecord record;
        record.screenX = corner.x;
        record.screenY = corner.y;
        // The record points at the cell's own picture, which stays owned by the cell.
        record.picture = m_picture.get();
        record.thumbWidth = width();
        record.stampFlag = m_stamp ? 1 : 0;
        SendMessageTo(MainWndOf(this), WM_THUMB_HOVER, reinterpret_cast<WPARAM>(this),
                      reinterpret_cast<LPARAM>(&record));
        // Returning here keeps mouse moves from reaching CWnd::WindowProc.
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CFrameThumb::OnPaint(QPainter& painter)
{
    if (!m_picture)
        return;
    if (!m_background.isNull())
        painter.drawImage(0, 0, m_background);
    // The selected flag is kept for the panel, not drawn.
    const CRect fit = FitRect(m_picture->width(), m_picture->height(), width(), height());
    // An empty fit leaves only the background drawn.
    if (fit.IsRectEmpty())
        return;
    UseSmoothDrawing(painter);
    painter.drawImage(fit.ToQt(), *m_picture);
}
