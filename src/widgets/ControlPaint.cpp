/*
 * Helpers for skinned controls: the parent's pixels under a child, either cut from a ready image
 * of the parent or rendered fresh, plus a proportion-keeping fit and a smooth-drawing setup.
 */
#include "widgets/ControlPaint.h"

#include "port/Surface.h"

#include <QPainter>
#include <QWidget>

QImage CopyParentBackground(const QWidget& child, const QImage& parentImage)
{
    QImage background = MakeSurface(child.width(), child.height());
    // The child's geometry is already in the parent's client coordinates, so it indexes
    // parentImage directly.
    const PixelRect inParent(child.geometry());
    BlockCopy(background, PixelPoint(0, 0), parentImage,
              PixelRect(inParent.left, inParent.top, inParent.left + child.width(), inParent.top + child.height()));
    return background;
}

QImage CaptureParentBackground(const QWidget& child)
{
    QWidget* parent = child.parentWidget();
    if (!parent)
        return QImage();
    QImage background = MakeSurface(child.width(), child.height());
    // Only the parent's own painting: the child itself and its siblings stay out.
    parent->render(&background, QPoint(0, 0), QRegion(child.geometry()), QWidget::RenderFlags());
    return background;
}

PixelRect FitRect(int pw, int ph, int cw, int ch)
{
    if (pw <= 0 || ph <= 0 || cw <= 0 || ch <= 0)
        return PixelRect();
    int dw = 0;
    int dh = 0;
    // Comparing the cross products pw*ch and ph*cw in 64 bits needs no division and cannot
    // overflow. For example, 400x200 into 100x100 gives 80000 > 40000, so the picture takes width
    // 100, height 100*200/400 = 50, at y = 25.
    if (static_cast<long long>(pw) * ch > static_cast<long long>(ph) * cw) {
        dw = cw;
        dh = static_cast<int>(static_cast<long long>(cw) * ph / pw);
    } else {
        dh = ch;
        dw = static_cast<int>(static_cast<long long>(ch) * pw / ph);
    }
    const int x = (cw - dw) / 2;
    const int y = (ch - dh) / 2;
    return PixelRect(x, y, x + dw, y + dh);
}

void UseSmoothDrawing(QPainter& painter)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
}
