/*
 * Builds the distortion panel, a thumbnail list with strengths over data/distortion PNGs, with
 * eleven named files placed first. Item i has a filter file and a distortion mask, both found
 * through ItemDataPath, and a pick sends the index and strength to the photo window.
 */
#include "controls/DisttPlusList.h"

#include "photo/PhotoWnd.h"

CDisttPlusList::CDisttPlusList(QWidget* parent)
    : CThumbList({.pattern = QStringLiteral("data/distortion/*.png"),
                  .firstNames = {QStringLiteral("F1.png"), QStringLiteral("F2.png"), QStringLiteral("F3.png"),
                                 QStringLiteral("F4.png"), QStringLiteral("F5.png"), QStringLiteral("F6.png"),
                                 QStringLiteral("F7.png"), QStringLiteral("effect_01.png"),
                                 QStringLiteral("effect_02.png"), QStringLiteral("effect_03.png"),
                                 QStringLiteral("effect_04.png")},
                  .strengths = true},
                 parent)
{
}

QString CDisttPlusList::ItemFilterPath(int i) const
{
    // The filter lookup passes an empty last argument, where the mask lookup passes an error text.
    return ItemDataPath(i, QStringLiteral("data/filter/"), QStringLiteral(".filter"), QString());
}

QString CDisttPlusList::ItemMaskPath(int i) const
{
    return ItemDataPath(i, QStringLiteral("data/mask/distortionmask/"), QStringLiteral(".png"),
                        QStringLiteral("GetMask error"));
}

void CDisttPlusList::PickOnPhoto(int index, int strength)
{
    // With no photo window the pick has no effect on the photo.
    if (g_photoWnd)
        g_photoWnd->PickDistortion(index, strength);
}
