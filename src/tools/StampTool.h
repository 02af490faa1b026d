#pragma once
// The stamp tool: a press selects the topmost stamp under the pointer, and
// travelling on with the button held starts moving it; new stamps come in by a
// drag from the stamp panel. The size, turn, mirror and delete commands act on
// the selected stamp. Every change is recorded once, with the stamp as it was.
// The drag itself belongs to the window: the tool asks for it with
// moveRequested and is told where the drag goes.
#include "tools/PhotoTool.h"

#include <memory>

class Stamp;

class StampTool : public PhotoTool {
    Q_OBJECT
public:
    explicit StampTool(PhotoDocument& document);
    ~StampTool() override;
    ToolKind Kind() const override { return ToolKind::Stamp; }

    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    void Release() override { m_moveArmed = false; }

    // The topmost stamp whose opaque pixels hold the canvas point, or -1.
    int HitTest(QPoint canvas) const;
    int Selected() const { return m_selected; }
    // The stamp worked on: one being dragged in or moved, or else the one selected.
    const Stamp* ActiveStamp() const;
    const Stamp* NewStamp() const { return m_newStamp.get(); }
    // The file the next new stamp comes from.
    void SetItemPath(const QString& path) { m_itemPath = path; }

    // The slider aimed at the selected stamp moved; `final` once it stops.
    void SetScale(int value, bool final);
    void Rotate(bool right);
    void Flip(int direction);
    void DeleteSelected();
    // Moves the selected stamp by `step` canvas pixels, keeping its middle on the
    // canvas. A held key's repeats continue the first step's move: one record.
    void Nudge(QPoint step, bool repeated);
    void ClearSelection();

    // A drag over the photo: a new stamp like `from`, held by its centre; or a
    // stamp of the photo on the move, held where it was pressed. False when the
    // drag is not taken.
    bool EnterNew(const Stamp& from, QPoint canvas);
    bool EnterMove(Stamp* stamp);
    bool DragTo(QPoint canvas);
    // The drag ended over the photo: true when a new stamp was dropped; a move is
    // recorded and gives false.
    bool Drop();
    void DragLeft();
    // The move's drag is over, wherever it ended: the move is recorded.
    void EndMove();
    // The move's drag was called off: the stamp goes back, and nothing is recorded.
    void CancelMove();

signals:
    // The selection changed: the slider shows the selected stamp's size, or goes.
    void selectionChanged();
    // The pointer travelled far enough with a stamp pressed: the drag should start.
    void moveRequested(Stamp* stamp);
    // The pointer is over a stamp, or not.
    void hoverChanged(bool overStamp);

private:
    void OnDocumentChanged(PhotoDocument::Changes what);
    void Deselect();
    void RecordStamp(int operation);
    // Changes the selected stamp with one record made before the change.
    template <typename Change> void ChangeSelected(Change change);

    int m_selected = -1;
    // Dragged in from the stamp panel, not yet dropped.
    std::unique_ptr<Stamp> m_newStamp;
    // One of the document's stamps while a drag moves it.
    Stamp* m_movingStamp = nullptr;
    // A press on a stamp that becomes a move once the pointer travels far enough.
    bool m_moveArmed = false;
    QPoint m_pressView;
    QPoint m_pressCanvas;
    bool m_scaleChanging = false;
    // The last change recorded was a keyboard move, which a repeat continues.
    bool m_nudgeRecorded = false;
    PendingRecord m_pending;
    QString m_itemPath;
};
