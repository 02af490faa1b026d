/*
 * Builds the animation panel, a thumbnail list of data/animation PNGs with four named files placed
 * first. A pick marks the selected item and starts that animation on the photo window.
 */
#include "controls/AnimtList.h"

#include "photo/PhotoWnd.h"

CAnimtList::CAnimtList(QWidget* parent)
    : CThumbList({.pattern = QStringLiteral("data/animation/*.png"),
                  .firstNames = {QStringLiteral("Crom051.png"), QStringLiteral("Crom052.png"),
                                 QStringLiteral("Crom053.png"), QStringLiteral("Crom054.png")},
                  .hideButtonsWhenShort = true},
                 parent)
{
}

void CAnimtList::OnPick(CFrameThumb&)
{
    SetPicked(GetSelectedIndex());
    // Without a photo window the pick is only marked and the panel repainted.
    if (g_photoWnd)
        g_photoWnd->PickAnimation(GetPickedIndex());
    Invalidate();
}
