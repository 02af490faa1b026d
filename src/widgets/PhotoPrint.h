#pragma once
// Printing the photo on one page: where it goes on the paper, and the print
// itself through the dialog seam.
#include <QImage>
#include <QPageLayout>
#include <QRectF>

class QPrinter;
class QWidget;

// Where a picture goes on the paper: the orientation that shows it largest, and
// its rectangle in points from the paper's top-left corner in that orientation.
struct PagePlacement {
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QRectF target;
};

// Fits `picture` into the page with its proportions kept, centred on the paper
// and clear of the margins on every side, in whichever orientation shows it
// larger; the page's own orientation when both are alike. The target is empty
// when the margins leave no room.
PagePlacement PlaceOnPage(QSizeF picture, const QPageLayout& page);

enum class PrintOutcome { Printed, Cancelled, Failed };

// Shows the print dialog for `printer`, opened on the orientation PlaceOnPage
// chooses, and prints `picture` alone on one page as PlaceOnPage puts it on the
// paper the dialog left.
PrintOutcome PrintPicture(QWidget* parent, QPrinter& printer, const QImage& picture);
