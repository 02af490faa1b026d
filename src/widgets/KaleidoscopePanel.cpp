/*
 * Sets up the thumbnail panel for kaleidoscope shapes with per-item strengths, listing the
 * pattern's shape names first. Each item's merge and mask paths are built through ItemDataPath,
 * which shows the given message for an item outside the list.
 */
#include "widgets/KaleidoscopePanel.h"

#include "effects/Kaleidoscope/KaleidoscopePattern.h"

KaleidoscopePanel::KaleidoscopePanel(QWidget* parent)
    : ThumbPanel({.pattern = QStringLiteral("data/systemRC/kaleido/*.png"),
                  // Item i of a complete folder draws the kaleidoscope's shape i.
                  .firstNames = KaleidoscopePattern::ShapeNames(),
                  .strengths = true},
                 parent)
{
}

QString KaleidoscopePanel::ItemMergePath(int i) const
{
    return ItemDataPath(i, KaleidoscopePattern::ShapeFolder(), QStringLiteral(".png"), QStringLiteral("GetFilter error"));
}

QString KaleidoscopePanel::ItemMaskPath(int i) const
{
    return ItemDataPath(i, QStringLiteral("data/mask/kaleidomask/"), QStringLiteral(".png"),
                        QStringLiteral("GetMask error"));
}

