#include "widgets/AnimationPanel.h"

#include "photo/PhotoView.h"

AnimationPanel::AnimationPanel(QWidget* parent)
    : ThumbPanel({.pattern = QStringLiteral("data/animation/*.png"),
                  .firstNames = {QStringLiteral("Crom051.png"), QStringLiteral("Crom052.png"),
                                 QStringLiteral("Crom053.png"), QStringLiteral("Crom054.png")},
                  .hideButtonsWhenShort = true},
                 parent)
{
}

void AnimationPanel::OnPick(ThumbSlot&)
{
    SetPicked(GetSelectedIndex());
    if (g_photoWnd)
        g_photoWnd->PickAnimation(GetPickedIndex());
    Invalidate();
}
