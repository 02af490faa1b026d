#pragma once
// The stamp panel (id IDC_STAMP_LIST): "data/stamp/*.png", S00.png ... S99.png first.
//
// The main window creates it with Create(rect, parent, IDC_STAMP_LIST), hides it,
// shows it while the stamp tool is active and moves it with MoveWindow on resize.
// Its thumbnails report the pointer with WM_THUMB_HOVER (stamp flag 1); a stamp is
// dragged out of the hover box, so the panel itself tells nobody of a pick.
#include "widgets/ThumbPanel.h"

class StampPanel : public ThumbPanel {
    Q_OBJECT
public:
    explicit StampPanel(QWidget* parent = nullptr);
};
