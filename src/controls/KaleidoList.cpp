#include "controls/KaleidoList.h"

#include "photo/PhotoWnd.h"

CKaleidoList::CKaleidoList(QWidget* parent)
    : CThumbList({.pattern = QStringLiteral("data/systemRC/kaleido/*.png"),
                  .firstNames = {QStringLiteral("00E9C3Ftriangle.png"), QStringLiteral("0391833round.png"),
                                 QStringLiteral("08DCC4Cling.png"), QStringLiteral("20AD83Fheart.png"),
                                 QStringLiteral("prism.png"), QStringLiteral("square.png"), QStringLiteral("Lad.png"),
                                 QStringLiteral("octagon.png")},
                  .strengths = true},
                 parent)
{
}

QString CKaleidoList::ItemMergePath(int i) const
{
    return ItemDataPath(i, QStringLiteral("data/merge/"), QStringLiteral(".png"), QStringLiteral("GetFilter error"));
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

void CKaleidoList::OnStrengthChanged(int strength, int final)
{
    if (g_photoWnd)
        g_photoWnd->TrackKaleidoChange(strength, final, &m_changePending);
}
