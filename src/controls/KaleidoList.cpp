/*
 * Builds the kaleidoscope panel, a strength thumbnail list whose first names are the
 * kaleidoscope's shape names. An item's merge image comes from the shape folder and its mask from
 * data/mask/kaleidomask. Picks and strength changes are passed to the photo window.
 */
#include "controls/KaleidoList.h"

#include "effects/Kaleidoscope/Kalei.h"
#include "photo/PhotoWnd.h"

CKaleidoList::CKaleidoList(QWidget* parent)
    : CThumbList({.pattern = QStringLiteral("data/systemRC/kaleido/*.png"),
                  // Item i of a complete folder draws the kaleidoscope's shape i.
                  .firstNames = CKalei::ShapeNames(),
                  .strengths = true},
                 parent)
{
}

QString CKaleidoList::ItemMergePath(int i) const
{
    return ItemDataPath(i, CKalei::ShapeFolder(), QStringLiteral(".png"), QStringLiteral("GetFilter error"));
}

QString CKaleidoList::ItemMaskPath(int i) const
{
    return ItemDataPath(i, QStringLiteral("data/mask/kaleidomask/"), QStringLiteral(".png"),
                        QStringLiteral("GetMask error"));
}

void CKaleidoList::PickOnPhoto(int index, int strength)
{
    if (g_photoWnd)
        g_photoWnd->PickKaleido(index, strength);
}

void CKaleidoList::OnStrengthChanged(int strength, bool final)
{
    // The panel's pending-change flag is passed by address, so the photo window can read and
    // change it across calls; `final` is passed along as given.
    if (g_photoWnd)
        g_photoWnd->TrackKaleidoChange(strength, final, &m_changePending);
}
