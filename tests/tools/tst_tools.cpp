// The tools on a document with no window: what a press records and changes, and
// what a preview leaves alone.
#include "tools/DistortionTool.h"
#include "tools/FrameTool.h"
#include "tools/KaleidoscopeTool.h"
#include "tools/StampTool.h"
#include "document/Stamp.h"
#include "common/Pictures.h"
#include "port/AppGlobals.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A pointer over a window that shows the canvas at its own size.
ToolPointer At(QPoint point)
{
    return {point, point, QSize(640, 480)};
}

} // namespace

// Every slot opens its own PhotoDocument from the one photo written in initTestCase, so edits and
// undo records made by one test never carry into the next; the temporary folder also holds the
// stamp and frame files the tests save.
class TestTools : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the 640 by 480 ramp picture, the size that At passes as the view, so pointer
    // positions land on the same canvas pixels.
    QString m_photo;

    // A red stamp dropped in the middle of the photo, from a file, which undo reads again.
    void DropRedStamp(StampTool& tool)
    {
        // QVERIFY here returns only from this helper: a failure still fails the test, but the
        // caller carries on with a stamp that may not be there.
        QImage red(100, 100, QImage::Format_ARGB32);
        red.fill(Qt::red);
        const QString path = m_dir.filePath(QStringLiteral("red.png"));
        QVERIFY(red.save(path));
        tool.SetItemPath(path);
        // Entered at the photo's middle, where the tests that use this helper later press to
        // select stamp 0.
        QVERIFY(tool.EnterNew(Stamp(red, kStampDefaultScale, 640), QPoint(320, 240)));
        QVERIFY(tool.Drop());
    }

private slots:
    void initTestCase()
    {
        // Data such as the mesh filter in the moved-preview test is looked up under this folder.
        g_appFolder = QStringLiteral(ZP_APP_DIR);
        g_running = 1;
        m_photo = m_dir.filePath(QStringLiteral("photo.png"));
        // The ramp is saved once and reopened by each test.
        QVERIFY(RampPicture(640, 480).save(m_photo));
    }

    void aDistortionPreviewLeavesTheCanvasAndAPressChangesIt()
    {
        PhotoDocument document;
        QVERIFY(document.Open(m_photo));
        DistortionTool tool(document);
        tool.Activate();
        tool.Pick({DistortionKind::Magnify, {}, {}}, 50);
        const QImage canvas = document.Canvas().copy();

        // The preview follows the pointer once its timer has run.
        QSignalSpy shown(&tool, &PhotoTool::areaChanged);
        tool.Move(At(QPoint(320, 240)));
        // wait() gives up after its default five seconds, so a preview that never runs fails here
        // rather than hanging.
        QVERIFY(shown.wait());
        QCOMPARE(document.Canvas(), canvas);
        // The preview lives in the tool's Base image: the canvas stays as it was and nothing is
        // recorded until a press.
        QVERIFY(tool.Base() && *tool.Base() != canvas);
        QVERIFY(!document.HasUndo());

        tool.Press(At(QPoint(320, 240)));
        QVERIFY(document.Canvas() != canvas);
        QCOMPARE(document.UndoStack().size(), std::size_t(1));
        // The press makes one undo record whose value is the brush radius it used.
        QCOMPARE(document.UndoStack().back().m_value, tool.BrushRadius());
        QVERIFY(document.IsModified());
        document.Undo();
        QCOMPARE(document.Canvas(), canvas);
    }

    void aMovedPreviewLeavesNothingOfTheLast_data()
    {
        QTest::addColumn<DistortionKind>("kind");
        QTest::addColumn<QString>("filter");
        // One case per family: the mesh reads its filter file, while the twirl lens needs no file
        // and gets an empty path.
        QTest::newRow("mesh") << DistortionKind::Mesh << QStringLiteral(ZP_APP_DIR "data/filter/F1.filter");
        QTest::newRow("lens") << DistortionKind::Twirl << QString();
    }

    // Each preview puts back only part of the last one's reach: over and beside
    // each other, two previews leave the picture one preview at the second place makes.
    void aMovedPreviewLeavesNothingOfTheLast()
    {
        QFETCH(DistortionKind, kind);
        QFETCH(QString, filter);
        // Each preview runs on the tool's timer after the move.
        const auto previewAt = [](DistortionTool& tool, const std::vector<QPoint>& points) -> QImage {
            for (const QPoint& point : points) {
                QSignalSpy shown(&tool, &PhotoTool::baseChanged);
                QSignalSpy whole(&tool, &PhotoTool::areaChanged);
                tool.Move(At(point));
                if (!QTest::qWaitFor([&] { return shown.count() + whole.count() > 0; }))
                    return {};
            }
            // Copied so the comparison no longer depends on the tool's own buffer.
            return tool.Base()->copy();
        };
        PhotoDocument document;
        QVERIFY(document.Open(m_photo));
        // Two tools on the same document with the same pick: one visits two overlapping points and
        // then a far one, while the other goes straight to the far point.
        DistortionTool moved(document);
        moved.Activate();
        moved.Pick({kind, filter, {}}, 50);
        DistortionTool once(document);
        once.Activate();
        once.Pick({kind, filter, {}}, 50);
        const QImage after = previewAt(moved, {QPoint(200, 200), QPoint(230, 215), QPoint(560, 420)});
        QVERIFY(!after.isNull());
        // Any pixel the first two previews left behind would make these differ.
        QCOMPARE(after, previewAt(once, {QPoint(560, 420)}));
    }

    void aFrameIsRecordedWithTheOneItTookAway()
    {
        PhotoDocument document;
        QVERIFY(document.Open(m_photo));
        FrameTool tool(document);
        QImage frame(640, 480, QImage::Format_ARGB32);
        frame.fill(Qt::transparent);
        const QString path = m_dir.filePath(QStringLiteral("frame.png"));
        QVERIFY(frame.save(path));

        // A silent pick sets the frame without an undo record.
        tool.Pick(frame, path, FRAME_SILENT);
        QVERIFY(document.HasFrame());
        QVERIFY(!document.HasUndo());
        // Picking over an existing frame is recorded as a replacement.
        tool.Pick(frame, path, FRAME_SET);
        QCOMPARE(document.UndoStack().back().m_operation, int(FRAME_REPLACED));
        tool.Pick(QImage(), QString(), FRAME_ERASED);
        QVERIFY(!document.HasFrame());
        QCOMPARE(document.UndoStack().back().m_operation, int(FRAME_ERASED));
        // Erasing records the path of the frame it removed, which is what lets the undo below
        // bring that frame back.
        QCOMPARE(document.UndoStack().back().m_path, path);
        document.Undo();
        QCOMPARE(document.FramePath(), path);
    }

    void aPatternIsRenderedOnceAndErased()
    {
        PhotoDocument document;
        QVERIFY(document.Open(m_photo));
        KaleidoscopeTool tool(document);
        tool.SetActive(true);
        tool.Activate();
        // Picking alone shows nothing; only a press renders the pattern.
        tool.Pick(0, 50, QString());
        QVERIFY(!tool.Shown());
        const QImage plain = document.KaleidoscopePicture().copy();

        tool.Press(At(QPoint(200, 150)));
        QVERIFY(document.Pattern().IsRendered());
        QVERIFY(*tool.Shown() != plain);
        tool.Press(At(QPoint(400, 300)));
        // A second press on a rendered pattern adds no further record.
        QCOMPARE(document.UndoStack().size(), std::size_t(1));

        tool.Erase();
        QVERIFY(!document.Pattern().IsRendered());
        QVERIFY(!tool.Shown());
        // Erasing puts back the picture as it was before the first press and records the erase.
        QCOMPARE(document.KaleidoscopePicture(), plain);
        QCOMPARE(document.UndoStack().back().m_operation, int(KALEIDOSCOPE_ERASED));
    }

    void aStampDroppedIsSelectedAndAPressedOneAsksToMove()
    {
        PhotoDocument document;
        QVERIFY(document.Open(m_photo));
        StampTool tool(document);
        QImage red(100, 100, QImage::Format_ARGB32);
        red.fill(Qt::red);
        const Stamp from(red, kStampDefaultScale, 640);
        // This path becomes the stamp's name in StampNames.
        tool.SetItemPath(QStringLiteral("red.png"));

        QSignalSpy selection(&tool, &StampTool::selectionChanged);
        QVERIFY(tool.EnterNew(from, QPoint(100, 100)));
        QVERIFY(tool.DragTo(QPoint(320, 240)));
        QVERIFY(tool.Drop());
        QCOMPARE(document.StampCount(), 1);
        QCOMPARE(document.StampNames(), QStringList{QStringLiteral("red.png")});
        QCOMPARE(tool.Selected(), 0);
        // The drop selects the new stamp and announces it once.
        QCOMPARE(selection.count(), 1);
        QCOMPARE(document.UndoStack().back().m_operation, int(STAMP_ADDED));

        // A press off the stamp selects nothing; on it, travelling with the button asks for the drag.
        tool.Press(At(QPoint(5, 5)));
        QCOMPARE(tool.Selected(), -1);
        int moves = 0;
        connect(&tool, &StampTool::moveRequested, this, [&moves] { ++moves; });
        tool.Press(At(QPoint(320, 240)));
        QCOMPARE(tool.Selected(), 0);
        // A one-pixel move with the button down does not ask for a drag; the 40-pixel move below
        // asks once.
        ToolPointer held = At(QPoint(321, 240));
        held.pressed = true;
        tool.Move(held);
        QCOMPARE(moves, 0);
        held = At(QPoint(360, 240));
        held.pressed = true;
        tool.Move(held);
        QCOMPARE(moves, 1);

        tool.DeleteSelected();
        QCOMPARE(document.StampCount(), 0);
        QCOMPARE(document.UndoStack().back().m_operation, int(STAMP_DELETED));
        document.Undo();
        QCOMPARE(document.StampCount(), 1);
        // Undoing the delete brings the stamp back unselected.
        QCOMPARE(tool.Selected(), -1);
    }

    void keyboardMovesAreRecordedOncePerPress()
    {
        PhotoDocument document;
        QVERIFY(document.Open(m_photo));
        StampTool tool(document);
        DropRedStamp(tool);
        const PixelRect start = document.StampAt(0)->GetRect();
        const std::size_t records = document.UndoStack().size();

        // Its middle stays on the canvas; the whole held move is one record.
        for (int i = 0; i < document.Canvas().width() / 10 + 1; ++i)
            tool.Nudge(QPoint(10, 0), i > 0);
        const PixelRect atEdge = document.StampAt(0)->GetRect();
        // The middle is held within the last 10 pixels of the canvas.
        QVERIFY((atEdge.left + atEdge.right) / 2 < document.Canvas().width());
        QVERIFY((atEdge.left + atEdge.right) / 2 >= document.Canvas().width() - 10);
        // All 65 nudges form one undo record.
        QCOMPARE(document.UndoStack().size(), records + 1);
        document.Undo();
        QCOMPARE(document.StampAt(0)->GetRect(), start);

        // A press and its repeats are one move; the next press is another.
        tool.Press(At(QPoint(320, 240)));
        QCOMPARE(tool.Selected(), 0);
        tool.Nudge(QPoint(10, 0), false);
        tool.Nudge(QPoint(10, 0), true);
        tool.Nudge(QPoint(10, 0), true);
        QCOMPARE(document.UndoStack().size(), records + 1);
        tool.Nudge(QPoint(0, -1), false);
        QCOMPARE(document.UndoStack().size(), records + 2);
        PixelRect moved = start;
        // Three 10-pixel nudges to the right and one upward give an offset of (30, -1).
        moved.OffsetRect(30, -1);
        QCOMPARE(document.StampAt(0)->GetRect(), moved);
        document.Undo();
        // The first undo takes back only the upward press; the 30-pixel move stays until the
        // second.
        moved.OffsetRect(0, 1);
        QCOMPARE(document.StampAt(0)->GetRect(), moved);
        document.Undo();
        QCOMPARE(document.StampAt(0)->GetRect(), start);
    }

    void aMoveCalledOffGoesBackUnrecorded()
    {
        PhotoDocument document;
        QVERIFY(document.Open(m_photo));
        StampTool tool(document);
        DropRedStamp(tool);
        const PixelRect start = document.StampAt(0)->GetRect();
        const std::size_t records = document.UndoStack().size();

        tool.Press(At(QPoint(320, 240)));
        QVERIFY(tool.EnterMove(document.StampAt(0)));
        QVERIFY(tool.DragTo(QPoint(400, 300)));
        // Cancelling returns the stamp to where it began and leaves the undo stack as long as
        // before.
        tool.CancelMove();
        QCOMPARE(document.StampAt(0)->GetRect(), start);
        QCOMPARE(document.UndoStack().size(), records);
    }
};

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
