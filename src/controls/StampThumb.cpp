/*
 * Implements the stamp handle in the hover box. It builds each frame off-screen: first the copied
 * background, then the picture fitted into a square, then an optional two-pixel yellow border. The
 * finished image is drawn in one step, and the handle stays hidden while it has no picture.
 */
#include "controls/StampThumb.h"

#include "controls/ControlPaint.h"
#include "port/Surface.h"

#include <QPainter>

namespace {

constexpr QRgb kFrameColour = qRgb(255, 255, 0);

} // namespace

CStampThumb::CStampThumb(QWidget* parent) : CWnd(parent)
{
}

bool CStampThumb::Create(const CRect& rect, CWnd* parent)
{
    CWnd::Create(rect, parent, 0, true);
    return true;
}

void CStampThumb::SetImage(std::unique_ptr<CBitmapMore> picture, bool framed)
{
    m_picture = std::move(picture);
    m_framed = framed;
    ShowWindow(m_picture != nullptr);
    Invalidate();
}

void CStampThumb::SetFramed(bool framed)
{
    if (m_framed == framed)
        return;
    m_framed = framed;
    Invalidate();
}

void CStampThumb::CaptureBackground(const QImage& parentImage)
{
    m_background = CopyParentBackground(*this, parentImage);
}

void CStampThumb::OnPaint(QPainter& painter)
{
    if (!m_picture)
        return;
    QImage surface = MakeSurface(width(), height());
    BlockCopy(surface, CPoint(0, 0), m_background, CRect(0, 0, m_background.width(), m_background.height()));
    {
        QPainter p(&surface);
        UseSmoothDrawing(p);
        // Both sides of the fit come from the width, so the picture fits a width-by-width square
        // at the top left. A 100 x 120 handle fits it into 100 x 100.
        const int side = width();
        const CRect fit = FitRect(m_picture->width(), m_picture->height(), side, side);
        if (!fit.IsRectEmpty())
            p.drawImage(fit.ToQt(), *m_picture);
        // The border is drawn after the picture so it covers the picture's edge pixels.
        if (m_framed) {
            // Two pixels wide: the client edge and the ring inside it.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(kFrameColour));
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, width() - 1, height() - 1);
            p.drawRect(1, 1, width() - 3, height() - 3);
        }
    }
    painter.drawImage(0, 0, surface);
}
