#pragma once
// The kaleidoscope panel (id IDC_KALEIDOSCOPE_LIST): "data/systemRC/kaleido/*.png", the
// eight pattern shapes first; each item keeps a strength (0 to 100, 50 at the
// start) that the zoom slider sets.
//
// The main window creates it with Create(rect, parent, IDC_KALEIDOSCOPE_LIST), hides
// it, shows it while the kaleidoscope tool is active, moves it with MoveWindow on
// resize, calls NotifyPick() when the tool is switched on and ClearPick() after a
// photo is opened. A pick asks for the slider as the distortion panel does, then
// reports itemPicked(item, strength); each slider change (the slider's
// valueChanged, through OnStrength) reports strengthChanging first. The photo
// window asks ItemMergePath, ItemMaskPath and GetFileList.
#include "widgets/ThumbPanel.h"

class KaleidoscopePanel : public ThumbPanel {
    Q_OBJECT
public:
    explicit KaleidoscopePanel(QWidget* parent = nullptr);

    using ThumbPanel::ClearPick;
    using ThumbPanel::NotifyPick;

    // "data/merge/<name>.png" for item i; outside the list a message box and an empty path.
    QString ItemMergePath(int i) const;
    // "data/mask/kaleidomask/<name>.png" for item i; outside the list a message box
    // and an empty path.
    QString ItemMaskPath(int i) const;
    const PictureFolder& GetFileList() const { return Files(); }
};
