#pragma once
// The distortion panel (id IDC_DISTORTION_LIST): "data/distortion/*.png", F1.png ...
// F7.png and effect_01.png ... effect_04.png first; each item keeps a strength
// (0 to 100, 50 at the start) that the zoom slider sets.
//
// The main window creates it with Create(rect, parent, IDC_DISTORTION_LIST), hides it,
// shows it while the distortion tool is active, moves it with MoveWindow on resize,
// calls NotifyPick() when the tool is switched on and ClearPick() after a photo is
// opened. A pick (click or NotifyPick) asks for the slider (sliderRequested with
// {0, 100, strength}, or sliderDismissed with nothing picked), then reports
// itemPicked(item, strength); slider changes arrive at OnStrength (the slider's
// valueChanged) and are reported the same way. The photo window asks ItemKind,
// and ItemFilterPath and ItemMaskPath, for the picked item.
#include "tools/DistortionBrush.h"
#include "widgets/ThumbPanel.h"

class DistortionPanel : public ThumbPanel {
    Q_OBJECT
public:
    explicit DistortionPanel(QWidget* parent = nullptr);

    using ThumbPanel::ClearPick;
    using ThumbPanel::NotifyPick;

    // The kind of item i, known by its picture's name (ignoring case): a mesh for
    // every picture but the lens ones, and outside the list.
    DistortionKind ItemKind(int i) const;
    // The kind of item i of a folder that holds every named picture, which are
    // then listed first in their own order.
    static DistortionKind KindInFullFolder(int i);
    // "data/filter/<name>.filter" for item i; empty outside the list.
    QString ItemFilterPath(int i) const;
    // "data/mask/distortionmask/<name>.png" for item i; outside the list a message
    // box and an empty path.
    QString ItemMaskPath(int i) const;
};
