#pragma once
// The animation panel (id IDC_ANIMATION_LIST): "data/animation/*.png", Crom051.png ...
// Crom054.png first; without a full page it shows no page buttons.
//
// The main window creates it with Create(rect, parent, IDC_ANIMATION_LIST), hides it,
// shows it while the animation tool is active, moves it with MoveWindow on resize
// and calls ClearPick() after a photo is opened. A click on a thumbnail starts that
// animation (itemPicked).
#include "widgets/ThumbPanel.h"

class AnimationPanel : public ThumbPanel {
    Q_OBJECT
public:
    explicit AnimationPanel(QWidget* parent = nullptr);

    using ThumbPanel::ClearPick;

protected:
    void OnPick(ThumbSlot& thumb) override;
};
