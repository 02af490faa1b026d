// Stamps on the photo: sizes against the canvas, turns and mirrors, picking with
// the mouse through transparent corners, moving, resizing with the slider,
// and the drags the photo window takes and refuses.
#include "PhotoFixture.h"
#include "widgets/StampSlot.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace {

// The box around the pixels that are not fully transparent.
QRect OpaqueBounds(const QImage& image)
{
    // Starts as a null rect, and uniting a null rect with a 1x1 rect gives that rect, so a fully
    // transparent image yields a null QRect and any other image the smallest box that holds every
    // pixel with nonzero alpha.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Each of the four channels may differ by up to tolerance (40 by default) and still count as a
// match, so a turned display can be compared with the upright one pixel by pixel without demanding
// identical values.
bool SameColour(QRgb a, QRgb b, int tolerance = 40)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance && qAbs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

} // namespace

class TestStamps : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Each test gets a fresh scene on a 640 x 480 ramp picture, in the stamp tool, with
        // S00.png (200 x 100) written where DropStamp can load it.
        m_scene = std::make_unique<PhotoScene>();
        QVERIFY(m_scene->Open(RampPicture(640, 480)));
        m_scene->photo->SetToolMode(ToolKind::Stamp);
        m_stampPath = m_scene->Write(AsymmetricPicture(200, 100), QStringLiteral("data/stamp/S00.png"));
    }
    void cleanup() { m_scene.reset(); }

    void sizeFollowsTheCanvasWidth_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QSize>("scaled");
        QTest::addColumn<int>("side");
        // The picture is scaled to scale percent of the canvas width, 640 * 55 / 100 = 352, giving
        // 352 x 176, and sits in a square whose side is its diagonal, sqrt(352^2 + 176^2) = 393.5,
        // so 393, large enough for any turn.
        QTest::newRow("200x100 at 55") << QSize(200, 100) << 55 << QSize(352, 176) << 393;
        // 640 * 10 / 100 = 64 wide, so 64 x 128, and a side of sqrt(64^2 + 128^2) = 143.1, so 143.
        QTest::newRow("100x200 at 10") << QSize(100, 200) << 10 << QSize(64, 128) << 143;
        // 5 is below the accepted range, and the stamp is expected to be built as if it had been
        // given 55.
        QTest::newRow("scale 5 falls back to 55") << QSize(200, 100) << 5 << QSize(352, 176) << 393;
    }
    void sizeFollowsTheCanvasWidth()
    {
        QFETCH(QSize, picture);
        QFETCH(int, scale);
        QFETCH(QSize, scaled);
        QFETCH(int, side);
        const Stamp stamp(AsymmetricPicture(picture.width(), picture.height()), scale, 640);
        QCOMPARE(stamp.Display().size(), QSize(side, side));
        QCOMPARE(stamp.GetRect().Size(), PixelSize(side, side));
        // The picture is centred in the square: for 200x100 at 55 this is (20, 108) with size 352
        // x 176, since (393 - 352) / 2 = 20 and (393 - 176) / 2 = 108.
        const QRect inside((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled.width(), scaled.height());
        // Only the picture is opaque; the rest of the square must stay fully transparent.
        QCOMPARE(OpaqueBounds(stamp.Display()), inside);
    }

    void setScaleOutsideTheRangeIsIgnored_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("5") << 5;
        QTest::newRow("101") << 101;
    }
    void setScaleOutsideTheRangeIsIgnored()
    {
        QFETCH(int, scale);
        Stamp stamp(AsymmetricPicture(200, 100), 55, 640);
        const QImage before = stamp.Display();
        // Both rows lie outside the range the stamp accepts, so the call must leave the scale and
        // the rendered image exactly as they were.
        stamp.SetScale(scale);
        QCOMPARE(stamp.GetScale(), 55);
        QCOMPARE(stamp.Display(), before);
    }

    void turnsAndMirrors()
    {
        Stamp stamp(AsymmetricPicture(200, 100), 55, 640);
        const QImage upright = stamp.Display();
        stamp.Rotate(-15);
        // A turn below zero is expected to be kept as -15, not wrapped to 345.
        QCOMPARE(stamp.GetAngle(), -15);
        stamp.Rotate(15);
        for (int i = 0; i < 24; ++i)
            stamp.Rotate(15);
        // -15 + 15 = 0, then 24 turns of 15 make 360, which must wrap back to 0.
        QCOMPARE(stamp.GetAngle(), 0);

        stamp.Rotate(30);
        stamp.Flip(FLIP_HORIZONTAL);
        QCOMPARE(stamp.GetMirrorParity(), 1);
        // A mirror about the vertical axis turns 30 degrees into its reflection, 360 - 30 = 330,
        // and sets the parity to 1.
        QCOMPARE(stamp.GetAngle(), 330);
        stamp.Flip(FLIP_HORIZONTAL);
        QCOMPARE(stamp.GetMirrorParity(), 0);
        // A second left-right mirror cancels the first; only the angle modulo 360 is checked, so
        // either 30 or 390 passes.
        QCOMPARE(stamp.GetAngle() % 360, 30);
        stamp.Rotate(-30);

        // Mirror up-down, then left-right: no mirror left, a half turn instead.
        stamp.Flip(FLIP_VERTICAL);
        stamp.Flip(FLIP_HORIZONTAL);
        QCOMPARE(stamp.GetMirrorParity(), 0);
        // Two mirrors about perpendicular axes leave parity 0 and act as a 180 degree turn.
        QCOMPARE(stamp.GetAngle(), 180);
        const QImage turned = stamp.Display();
        const int s = upright.width();
        // s is 393 and the centre is 196, so these points sit 100 left, 100 right and 80 above the
        // centre, all inside the 352 x 176 picture; a half turn maps (x, y) to (s - 1 - x, s - 1 -
        // y).
        for (const QPoint p : {QPoint(s / 2 - 100, s / 2), QPoint(s / 2 + 100, s / 2), QPoint(s / 2, s / 2 - 80)})
            QVERIFY(SameColour(turned.pixel(s - 1 - p.x(), s - 1 - p.y()), upright.pixel(p)));
    }

    void clickSelectsThroughTransparentCorners()
    {
        PhotoScene& scene = *m_scene;
        // With side 393 the stamp at x 200 spans about 4 to 397, and the one at 420 spans 224 to
        // 617. The second one is dropped last and lies on top.
        scene.DropStamp(m_stampPath, PixelPoint(200, 240));
        scene.DropStamp(m_stampPath, PixelPoint(420, 240));
        scene.Click(PixelPoint(420, 240));
        for (int i = 0; i < 3; ++i)
            scene.photo->RotateStamp(true);
        // Emptied so that back() below can only be a notice sent by the clicks that follow.
        scene.parent.shown.clear();

        // Inside the turned stamp's square but outside its picture: the stamp below.
        scene.Click(PixelPoint(240, 240));
        QCOMPARE(scene.photo->SelectedStamp(), 0);
        // Selecting a stamp makes the parent show its control with the stamp's scale, 55.
        QCOMPARE(scene.parent.shown.back().show, true);
        QCOMPARE(scene.parent.shown.back().record.value, 55);
        scene.Click(PixelPoint(420, 240));
        QCOMPARE(scene.photo->SelectedStamp(), 1);
        // A corner with nothing below: no stamp.
        scene.Click(PixelPoint(610, 240));
        QCOMPARE(scene.photo->SelectedStamp(), -1);
        QCOMPARE(scene.parent.shown.back().show, false);
        // The hit test that the click relies on gives the same -1 when it is called directly.
        QCOMPARE(scene.photo->StampHitTest(PixelPoint(610, 240)), -1);
    }

    void handCursorOverAStamp()
    {
        m_scene->DropStamp(m_stampPath, PixelPoint(320, 240));
        MouseMove(*m_scene->photo, QPoint(320, 240));
        // Over the stamp's picture the cursor becomes an open hand, and over bare canvas it goes
        // back to the arrow.
        QCOMPARE(m_scene->photo->cursor().shape(), Qt::OpenHandCursor);
        MouseMove(*m_scene->photo, QPoint(5, 5));
        QCOMPARE(m_scene->photo->cursor().shape(), Qt::ArrowCursor);
    }

    void dropPlacesTheStampUnderThePointer()
    {
        PhotoScene& scene = *m_scene;
        scene.DropStamp(m_stampPath, PixelPoint(320, 240));
        QCOMPARE(scene.photo->StampCount(), 1);
        // Once the drop is done, no stamp is left pending as new.
        QVERIFY(!scene.photo->NewStamp());
        QCOMPARE(scene.photo->SelectedStamp(), 0);
        QCOMPARE(scene.photo->StampNames(), QStringList{m_stampPath});
        // PixelRect here holds left, top, right, bottom: 320 - 196 = 124 and 240 - 196 = 44 on one
        // side, 320 + 197 = 517 and 240 + 197 = 437 on the other, for a side of 393.
        QCOMPARE(scene.photo->StampAt(0)->GetRect(), PixelRect(124, 44, 517, 437));
        QCOMPARE(scene.parent.shown.back().show, true);
        QVERIFY(scene.photo->IsModified());
        // The drop pushes a single stamp record that names the file, so that undo can remove the
        // stamp.
        const auto& record = scene.photo->UndoStack().back();
        QCOMPARE(record.m_type, int(UNDO_STAMP));
        QCOMPARE(record.m_operation, int(STAMP_ADDED));
        QCOMPARE(record.m_path, m_stampPath);
    }

    void moveIsRecordedWithTheRectangleBefore()
    {
        PhotoScene& scene = *m_scene;
        scene.DropStamp(m_stampPath, PixelPoint(320, 240));
        scene.MoveStamp(PixelPoint(320, 240), PixelPoint(330, 250));
        // One record for the drop and one for the move.
        QCOMPARE(scene.Records(), 2);
        QCOMPARE(scene.photo->StampAt(0)->GetRect(), PixelRect(134, 54, 527, 447));
        QCOMPARE(scene.photo->UndoStack().back().m_operation, int(STAMP_CHANGED));
        // The record keeps the rectangle from before the move, (124, 44, 517, 437), so that undo
        // can put the stamp back there.
        QCOMPARE(scene.photo->UndoStack().back().m_rect, PixelRect(124, 44, 517, 437));

        // A move that ends where it started records nothing.
        scene.MoveStamp(PixelPoint(330, 250), PixelPoint(330, 250));
        QCOMPARE(scene.Records(), 2);
    }

    void moveKeepsThePressedPointUnderThePointer()
    {
        PhotoScene& scene = *m_scene;
        scene.DropStamp(m_stampPath, PixelPoint(320, 240));
        scene.MoveStamp(PixelPoint(320, 240), PixelPoint(420, 240), PixelPoint(335, 240));
        // The press at 320 and the point at 420 are 100 apart, so the dropped rect 124..517 moves
        // by 100 to 224..617 and the stamp keeps its offset from the pointer.
        QCOMPARE(scene.photo->StampAt(0)->GetRect(), PixelRect(224, 44, 617, 437));
    }

    void sliderStepsMakeOneRecord()
    {
        PhotoScene& scene = *m_scene;
        scene.DropStamp(m_stampPath, PixelPoint(320, 240));
        for (int value : {60, 70, 80})
            scene.photo->SetStampScale(value, false);
        scene.photo->SetStampScale(90, true);
        QCOMPARE(scene.photo->StampAt(0)->GetScale(), 90);
        // The drop and the single resize: the three intermediate steps and the final one share one
        // record.
        QCOMPARE(scene.Records(), 2);
        // That record holds 55, the scale from before the first step, not any of the intermediate
        // values.
        QCOMPARE(scene.photo->UndoStack().back().m_value, 55);
        // The next change starts from the new size; an unchanged final records nothing.
        scene.photo->SetStampScale(90, true);
        QCOMPARE(scene.Records(), 2);
        scene.photo->SetStampScale(40, true);
        // The record now starts from 90, the scale the previous final value left behind.
        QCOMPARE(scene.photo->UndoStack().back().m_value, 90);
    }

    void commandsWithoutASelectionDoNothing()
    {
        PhotoScene& scene = *m_scene;
        scene.DropStamp(m_stampPath, PixelPoint(320, 240));
        // A click on bare canvas clears the selection before the commands below run.
        scene.Click(PixelPoint(5, 5));
        const PixelRect rect = scene.photo->StampAt(0)->GetRect();
        scene.photo->RotateStamp(true);
        scene.photo->FlipStamp(FLIP_VERTICAL);
        scene.photo->SetStampScale(80, true);
        scene.photo->DeleteSelectedStamp();
        // Only the drop's record: each command below needs a selected stamp and records nothing
        // without one.
        QCOMPARE(scene.Records(), 1);
        QCOMPARE(scene.photo->StampCount(), 1);
        QCOMPARE(scene.photo->StampAt(0)->GetRect(), rect);
        QCOMPARE(scene.photo->StampAt(0)->GetAngle(), 0);
    }

    void deleteRemovesTheSelectedStamp()
    {
        PhotoScene& scene = *m_scene;
        const QString other = scene.Write(AsymmetricPicture(80, 80), QStringLiteral("data/stamp/S01.png"));
        scene.DropStamp(m_stampPath, PixelPoint(200, 240));
        scene.DropStamp(other, PixelPoint(500, 240));
        scene.Click(PixelPoint(200, 240));
        scene.photo->DeleteSelectedStamp();
        QCOMPARE(scene.photo->StampCount(), 1);
        QCOMPARE(scene.photo->StampNames(), QStringList{other});
        // Deleting clears the selection, and the parent is told to hide the stamp control.
        QCOMPARE(scene.photo->SelectedStamp(), -1);
        QCOMPARE(scene.parent.shown.back().show, false);
        QCOMPARE(scene.photo->UndoStack().back().m_operation, int(STAMP_DELETED));
        // The record keeps the stack position the deleted stamp held, 0 here, so that undo can put
        // it back in the same order.
        QCOMPARE(scene.photo->UndoStack().back().m_zPosition, 0);
    }

    void refusedDrags()
    {
        PhotoScene& scene = *m_scene;
        Stamp stamp(AsymmetricPicture(200, 100), 55, 640);
        // The stamp format from elsewhere: same bytes, but not drag data of this process.
        QMimeData forged;
        // The block holds a pointer into this process, so copying its raw bytes gives data in the
        // stamp format that did not come from this process's own drag.
        const StampDragBlock block{STAMP_DRAG_NEW, &stamp};
        forged.setData(StampDragMime(), QByteArray(reinterpret_cast<const char*>(&block), sizeof block));
        // The forged block must be refused on entry.
        QVERIFY(!SendDragEnter(*scene.photo, &forged, QPoint(100, 100)));
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(m_stampPath)});
        // File URLs, even to a stamp picture, are refused on enter, move and drop.
        QVERIFY(!SendDragEnter(*scene.photo, &files, QPoint(100, 100)));
        QVERIFY(!SendDragMove(*scene.photo, &files, QPoint(100, 100)));
        // A stamp that is not on this photo cannot be moved.
        const auto stranger = MakeStampDragData(STAMP_DRAG_MOVE, &stamp);
        QVERIFY(!SendDragEnter(*scene.photo, stranger.get(), QPoint(100, 100)));
        QVERIFY(!SendDrop(*scene.photo, &files, QPoint(100, 100)));
        // None of the refused drags added a stamp or pushed a record.
        QCOMPARE(scene.photo->StampCount(), 0);
        QCOMPARE(scene.Records(), 0);

        // Without a photo nothing is taken.
        PhotoScene empty;
        const auto data = MakeStampDragData(STAMP_DRAG_NEW, &stamp);
        // The second scene never opens a picture, so even well formed data for a new stamp is
        // refused.
        QVERIFY(!SendDragEnter(*empty.photo, data.get(), QPoint(100, 100)));
    }

    void leavingDropsTheNewStamp()
    {
        PhotoScene& scene = *m_scene;
        Stamp stamp(LoadImageFile(m_stampPath), 55, 640);
        // The hotspot is at the picture's centre, so the pointer holds the middle of the stamp.
        stamp.SetHotspotFraction(0.5, 0.5);
        const auto data = MakeStampDragData(STAMP_DRAG_NEW, &stamp);
        QVERIFY(SendDragEnter(*scene.photo, data.get(), QPoint(300, 200)));
        QVERIFY(scene.photo->NewStamp());
        // The stamp follows the pointer and shows on the photo before the drop.
        QCOMPARE(scene.photo->NewStamp()->GetRect().TopLeft(), PixelPoint(300 - 196, 200 - 196));
        // The composed view already differs from the bare canvas under the pending stamp.
        QVERIFY(scene.photo->ComposeView().pixel(250, 200) != m_scene->photo->Image().pixel(250, 200));
        // Leaving discards the pending stamp: no stamp is left and no record is pushed.
        SendDragLeave(*scene.photo);
        QVERIFY(!scene.photo->NewStamp());
        QCOMPARE(scene.photo->StampCount(), 0);
        QCOMPARE(scene.Records(), 0);
    }

    void thumbnailDragLeavesNoStampBehind()
    {
        // Offscreen the toolkit ends every drag at once, refused: the photo takes nothing.
        StampSlot thumb;
        thumb.Create(PixelRect(0, 0, 100, 100), &m_scene->parent);
        thumb.SetImage(std::make_unique<NamedPicture>(LoadImageFile(m_stampPath), m_stampPath), false);
        QSignalSpy drags(&thumb, &StampSlot::dragStarted);
        // Pressed, then pulled well out of the start square: the drag runs and ends.
        QTest::mousePress(&thumb, Qt::LeftButton, {}, QPoint(50, 50));
        // 40 pixels from the press, enough to start a drag.
        MoveHeld(thumb, QPoint(90, 50));
        // The drag signal fires once, and afterwards the slot is no longer dragging.
        QCOMPARE(drags.count(), 1);
        QVERIFY(!thumb.IsDragging());
        QCOMPARE(m_scene->photo->StampCount(), 0);
        QVERIFY(!m_scene->photo->NewStamp());
    }

private:
    // Created in init and destroyed in cleanup, so no stamp, record or file state carries over
    // from one test to the next.
    std::unique_ptr<PhotoScene> m_scene;
    QString m_stampPath;
};

QTEST_MAIN(TestStamps)
#include "tst_stamps.moc"
