#pragma once
// The animation panel (id IDC_ANIMT_LIST): "data/animation/*.png", Crom051.png ...
// Crom054.png first; without a full page it shows no page buttons.
//
// The main window creates it with Create(rect, parent, IDC_ANIMT_LIST), hides it,
// shows it while the animation tool is active, moves it with MoveWindow on resize
// and calls ClearPick() after a photo is opened. A click on a thumbnail starts that
// animation (g_photoWnd->PickAnimation(item)).
#include "controls/ThumbList.h"

class CAnimtList : public CThumbList {
    Q_OBJECT
public:
    explicit CAnimtList(QWidget* parent = nullptr);

    using CThumbList::ClearPick;

protected:
    void OnPick(CFrameThumb& thumb) override;
};
