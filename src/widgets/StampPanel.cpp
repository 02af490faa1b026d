/*
 * Builds the stamp panel's content: its folder pattern, the names S00.png to S99.png listed first,
 * and stamp-style thumbnails.
 */
#include "widgets/StampPanel.h"

namespace {

QStringList StampNames()
{
    QStringList names;
    for (int i = 0; i < 100; ++i)
        names << QStringLiteral("S%1.png").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

} // namespace

StampPanel::StampPanel(QWidget* parent)
    : ThumbPanel({.pattern = QStringLiteral("data/stamp/*.png"), .firstNames = StampNames(), .stampThumbs = true},
                 parent)
{
}
