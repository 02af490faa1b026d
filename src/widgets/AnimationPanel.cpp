/*
 * Sets up the shared thumbnail panel for animation pictures; a click marks the selected item as
 * picked, reports it and repaints.
 */
#include "widgets/AnimationPanel.h"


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
    // Animations have no strength, so the second value is always 0.
    emit itemPicked(GetPickedIndex(), 0);
    Invalidate();
}
