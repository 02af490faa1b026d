#pragma once
// The frame panel (id IDC_FRAME_LIST): "data/frame/*.png", B00.png ... B99.png first.
//
// The main window creates it with Create(rect, parent, IDC_FRAME_LIST), hides it,
// shows it while the frame tool is active, moves it with MoveWindow on resize, and
// calls SelectIndex(-1) to clear the frame selection (erase, reset, open). A click
// on a thumbnail lays that frame over the photo (framePicked, recorded for undo);
// the photo window calls ShowSelected(i) when an undo or redo brings back frame i.
#include "widgets/ThumbPanel.h"

class FramePanel : public ThumbPanel {
    Q_OBJECT
public:
    explicit FramePanel(QWidget* parent = nullptr);

    // Selects item `index` (any index outside the list clears the selection),
    // turning to its page, and lays it over the photo without an undo record.
    void SelectIndex(int index);
    // Only marks item `index` as selected, turning to its page.
    void ShowSelected(int index);
    // The frames in panel order; an undo finds a recorded frame's index here.
    const PictureFolder& GetFileList() const { return Files(); }

signals:
    // The frame to lay over the photo; `recorded` when the change is one to undo.
    void framePicked(const NamedPicture* picture, bool recorded);

protected:
    void OnPick(ThumbSlot& thumb) override;
};
