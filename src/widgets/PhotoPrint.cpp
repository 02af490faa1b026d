#include "widgets/PhotoPrint.h"

#include "widgets/Dialogs.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace {

// The picture as large as fits, centred on the paper: a margin on one side
// keeps the same distance from the opposite edge too.
QRectF FitCentred(QSizeF picture, const QPageLayout& page)
{
    const QRectF paper = page.fullRect(QPageLayout::Point);
    const QMarginsF margins = page.margins(QPageLayout::Point);
    const qreal width = paper.width() - 2 * std::max(margins.left(), margins.right());
    const qreal height = paper.height() - 2 * std::max(margins.top(), margins.bottom());
    if (width <= 0 || height <= 0 || picture.isEmpty())
        return QRectF();
    QRectF target(QPointF(), picture.scaled(width, height, Qt::KeepAspectRatio));
    target.moveCenter(paper.center());
    return target;
}

qreal Area(const QRectF& rect)
{
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

} // namespace

PagePlacement PlaceOnPage(QSizeF picture, const QPageLayout& page)
{
    const PagePlacement own{page.orientation(), FitCentred(picture, page)};
    QPageLayout turned = page;
    turned.setOrientation(page.orientation() == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    const PagePlacement other{turned.orientation(), FitCentred(picture, turned)};
    // A hair's difference in the arithmetic is no reason to turn the paper.
    return Area(other.target) > Area(own.target) * (1 + 1e-9) ? other : own;
}

PrintOutcome PrintPicture(QWidget* parent, QPrinter& printer, const QImage& picture)
{
    printer.setPageOrientation(PlaceOnPage(picture.size(), printer.pageLayout()).orientation);
    if (!Dialogs().Print(parent, printer))
        return PrintOutcome::Cancelled;
    // The dialog may have changed the paper.
    const PagePlacement placement = PlaceOnPage(picture.size(), printer.pageLayout());
    if (placement.target.isEmpty())
        return PrintOutcome::Failed;
    printer.setPageOrientation(placement.orientation);
    // Painter coordinates from the paper's corner, as the placement's are.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return PrintOutcome::Failed;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal devicePerPoint = printer.resolution() / 72.0;
    painter.drawImage(QRectF(placement.target.topLeft() * devicePerPoint, placement.target.size() * devicePerPoint),
                      picture);
    return painter.end() ? PrintOutcome::Printed : PrintOutcome::Failed;
}
