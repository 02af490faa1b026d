/*
 * Sets up the thumbnail panel for frames, with B00 to B99 listed first, and keeps the selection in
 * step with the pages. A click emits the slot's picture as a recorded change. SelectIndex selects,
 * then emits without a record. ShowSelected only marks the item and turns pages.
 */
#include "widgets/FramePanel.h"


namespace {

QStringList FrameNames()
{
    QStringList names;
    for (int i = 0; i < 100; ++i)
        names << QStringLiteral("B%1.png").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

} // namespace

FramePanel::FramePanel(QWidget* parent)
    : ThumbPanel({.pattern = QStringLiteral("data/frame/*.png"), .firstNames = FrameNames()}, parent)
{
}

void FramePanel::OnPick(ThumbSlot& thumb)
{
    emit framePicked(thumb.GetPicture(), true);
}

void FramePanel::SelectIndex(int index)
{
    if (index == GetSelectedIndex())
        return;
    ShowSelected(index);
    const int selected = GetSelectedIndex();
    if (selected >= 0)
        emit framePicked(Slot(selected % GetVisibleCount()).GetPicture(), false);
}

void FramePanel::ShowSelected(int index)
{
    SetSelectedIndex(index >= 0 && index < GetItemCount() ? index : -1);
    for (int s = 0; s < GetVisibleCount(); ++s)
        Slot(s).SetSelected(false);
    const int selected = GetSelectedIndex();
    if (selected < 0)
        return;
    // With 10 thumbnails per page, item 23 sits in slot 3 of page 2.
    const int slot = selected % GetVisibleCount();
    const int page = selected / GetVisibleCount();
    if (page == GetCurrentPage())
        Slot(slot).SetSelected(true);
    else
        ShowPage(page);
}
