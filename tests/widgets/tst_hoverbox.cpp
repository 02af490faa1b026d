// The hover box: placement over the thumbnail, the compact form, holding the
// mouse until the pointer leaves, the see-through left part with the picture,
// the click passed to the thumbnail and the stamp thumbnail for stamps.
#include "ControlFixture.h"
#include "widgets/HoverBox.h"
#include "widgets/PhotoView.h"

#include <QScopeGuard>

namespace {

const QRgb kPhoto = kPhotoBackground;
const QRgb kPicture = qRgb(220, 10, 10);

std::unique_ptr<NamedPicture> Picture(const QString& name, int w = 20, int h = 10, QRgb colour = kPicture)
{
    return std::make_unique<NamedPicture>(SolidPicture(w, h, colour), name);
}

} // namespace

class TestHoverBox : public QObject {
    Q_OBJECT

private:
    // A shown main window with the photo window (no photo: background colour only)
    // at its left, a panel holding one 143-pixel thumbnail at (500, 200) of the main window, and
    // the box with a 300 x 150 background picture.
    struct Scene {
        AppFolder app;
        HostWindow mainWnd;
        PhotoView photo;
        HostWindow panel{qRgb(255, 255, 255)};
        ThumbSlot thumb;
        HoverBox box;
        Scene(bool stamp = false)
        {
            WritePng(app.Root(), QStringLiteral("data/systemRC/system/bar_right.png"), 300, 150, qRgb(9, 9, 9));
            mainWnd.resize(900, 600);
            photo.Create(PixelRect(0, 0, 500, 600), &mainWnd, IDC_PHOTO_WND);
            panel.Create(PixelRect(500, 0, 900, 600), &mainWnd, IDC_FRAME_LIST);
            thumb.Create(PixelRect(0, 200, 143, 343), !stamp, &panel);
            thumb.SetPicture(Picture(QStringLiteral("/data/frame/B00.png")), false);
            box.Create(&mainWnd, &photo);
            mainWnd.show();
        }
        HoverRecord Record(const NamedPicture* picture = nullptr)
        {
            const PixelPoint corner = thumb.ClientToScreen(PixelPoint(0, 0));
            return {corner.x, corner.y, picture ? picture : thumb.GetPicture(), thumb.width(), thumb.IsStamp(), &thumb};
        }
        // The box holds the mouse: it hears the pointer leave it as a move outside.
        void Leave() { MouseMove(box, QPoint(-1000, -1000)); }
    };

private slots:
    void placedOverTheThumbnail_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<PixelRect>("rect");
        QTest::newRow("centred on the left edge") << false << PixelRect(500 - 143, 200, 500 - 143 + 286, 200 + 143);
        QTest::newRow("compact") << true << PixelRect(500 - 14, 214, 500 - 14 + 228, 214 + 114);
    }
    void placedOverTheThumbnail()
    {
        QFETCH(bool, compact);
        QFETCH(PixelRect, rect);
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.mainWnd));
        QCOMPARE(scene.box.IsWindowVisible(), false);
        scene.box.SetCompact(compact);
        QVERIFY(scene.box.ShowOver(scene.Record()));
        QVERIFY(scene.box.IsWindowVisible());
        QVERIFY(scene.box.HasCapture());
        QCOMPARE(scene.box.GetRectInParent(), rect);
        QCOMPARE(scene.box.GetItemPath(), QStringLiteral("/data/frame/B00.png"));
    }

    void heldUntilThePointerLeaves()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.mainWnd));
        QVERIFY(scene.box.ShowOver(scene.Record()));
        // A second report while the box shows changes nothing.
        const auto other = Picture(QStringLiteral("/data/frame/B01.png"));
        HoverRecord moved = scene.Record(other.get());
        moved.screenY += 40;
        QVERIFY(!scene.box.ShowOver(moved));
        QCOMPARE(scene.box.GetRectInParent().top, 200);
        QCOMPARE(scene.box.GetItemPath(), QStringLiteral("/data/frame/B00.png"));

        // Moves over the box keep it; the first move outside hides it and lets the mouse go.
        MouseMove(scene.box, QPoint(60, 50));
        QVERIFY(scene.box.IsWindowVisible());
        QVERIFY(scene.box.HasCapture());
        MouseMove(scene.box, QPoint(-5, 50));
        QVERIFY(!scene.box.IsWindowVisible());
        QVERIFY(!scene.box.HasCapture());

        // The next report shows it again at once.
        QVERIFY(scene.box.ShowOver(moved));
        QCOMPARE(scene.box.GetItemPath(), QStringLiteral("/data/frame/B01.png"));
    }

    void nullPictureKeepsThePreviousOne()
    {
        Scene scene;
        QVERIFY(scene.box.ShowOver(scene.Record()));
        scene.Leave();
        HoverRecord empty = scene.Record();
        empty.picture = nullptr;
        QVERIFY(scene.box.ShowOver(empty));
        QCOMPARE(scene.box.GetItemPath(), QStringLiteral("/data/frame/B00.png"));
        QCOMPARE(scene.mainWnd.grab().toImage().pixel(357 + 70, 200 + 71) | 0xFF000000u, kPicture);
    }

    void photoShowsThroughTheLeftPartAndTheRightHalfIsWhite()
    {
        Scene scene;
        QVERIFY(scene.box.ShowOver(scene.Record()));
        QImage shot = scene.mainWnd.grab().toImage();
        PixelRect box = scene.box.GetRectInParent();
        auto at = [&](int x, int y) { return shot.pixel(box.left + x, box.top + y) | 0xFF000000u; };
        // The 20 x 10 picture fitted into the 143 square at the left: 143 x 71 at (0, 36).
        QCOMPARE(at(0, 36), kPicture);
        QCOMPARE(at(142, 106), kPicture);
        QCOMPARE(at(70, 20), kPhoto);
        QCOMPARE(at(70, 120), kPhoto);
        QCOMPARE(at(143, 5), qRgb(255, 255, 255));
        QCOMPARE(at(285, 142), qRgb(255, 255, 255));

        // The compact box lies over the photo for 14 pixels only; beyond, it is white.
        scene.Leave();
        scene.box.SetCompact(true);
        QVERIFY(scene.box.ShowOver(scene.Record()));
        shot = scene.mainWnd.grab().toImage();
        box = scene.box.GetRectInParent();
        QCOMPARE(at(0, 28), kPicture);
        QCOMPARE(at(5, 5), kPhoto);
        QCOMPARE(at(20, 5), qRgb(255, 255, 255));
        QCOMPARE(at(20, 100), qRgb(255, 255, 255));
    }

    void clickPicksTheThumbnail()
    {
        Scene scene;
        QSignalSpy picks(&scene.thumb, &ThumbSlot::picked);
        QVERIFY(scene.box.ShowOver(scene.Record()));
        QTest::mousePress(&scene.box, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(scene.thumb.IsSelected());
        QCOMPARE(picks.count(), 1);
        QCOMPARE(picks[0][0].value<ThumbSlot*>(), &scene.thumb);
    }

    void doubleClickPicksTwice()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.mainWnd));
        QSignalSpy picks(&scene.thumb, &ThumbSlot::picked);
        QVERIFY(scene.box.ShowOver(scene.Record()));
        // Through the window, so that the box gets the events the platform makes of it.
        QTest::mouseDClick(scene.mainWnd.windowHandle(), Qt::LeftButton, {}, QPoint(557, 270));
        QCOMPARE(picks.count(), 2);
    }

    void stampDragWaitsForTheHeldPress()
    {
        const int delay = QApplication::startDragTime();
        QApplication::setStartDragTime(100);
        const auto restore = qScopeGuard([delay] { QApplication::setStartDragTime(delay); });
        Scene scene(true);
        QVERIFY(QTest::qWaitForWindowExposed(&scene.mainWnd));
        QVERIFY(scene.box.ShowOver(scene.Record()));
        const StampSlot* stampThumb = scene.box.findChild<StampSlot*>();
        QSignalSpy started(stampThumb, &StampSlot::dragStarted);

        // The box holds the mouse: the release it passes on ends the press as a click.
        const QPoint press(150, 70);
        QTest::mouseClick(&scene.box, Qt::LeftButton, {}, press);
        QVERIFY(!started.wait(2 * QApplication::startDragTime()));
        QVERIFY(scene.box.IsWindowVisible());
        // The moves it passes on start the drag.
        QTest::mousePress(&scene.box, Qt::LeftButton, {}, press);
        MoveHeld(scene.box, press + QPoint(0, QApplication::startDragDistance()));
        QCOMPARE(started.count(), 1);
        // The stamp goes its way to the photo; the box has done its part.
        QVERIFY(!scene.box.IsWindowVisible());
        QTest::mouseRelease(&scene.box, Qt::LeftButton, {}, press);

        // A press whose box hides drags nothing.
        QVERIFY(scene.box.ShowOver(scene.Record()));
        QTest::mousePress(&scene.box, Qt::LeftButton, {}, press);
        scene.Leave();
        QVERIFY(!started.wait(2 * QApplication::startDragTime()));
        QCOMPARE(started.count(), 1);
        QTest::mouseRelease(&scene.box, Qt::LeftButton, {}, press);
    }

    void stampsGetTheStampThumbnail()
    {
        Scene scene(true);
        auto stampThumb = [&] { return scene.box.findChild<StampSlot*>(); };
        QVERIFY(!stampThumb());
        QVERIFY(scene.box.ShowOver(scene.Record()));
        QVERIFY(stampThumb());
        QVERIFY(stampThumb()->isVisibleTo(&scene.box));
        QCOMPARE(stampThumb()->GetRectInParent(), PixelRect(71, 0, 214, 143));
        QCOMPARE(stampThumb()->GetImage()->m_name, QStringLiteral("/data/frame/B00.png"));
        // A click is the stamp thumbnail's, not a pick.
        QSignalSpy picks(&scene.thumb, &ThumbSlot::picked);
        QTest::mousePress(&scene.box, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseRelease(&scene.box, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(picks.count(), 0);
        scene.Leave();

        // A frame hides it; the next stamp shows it again with its own picture.
        ThumbSlot frameThumb;
        frameThumb.Create(PixelRect(20, 400, 163, 543), true, &scene.panel);
        frameThumb.SetPicture(Picture(QStringLiteral("/data/frame/B03.png")), false);
        HoverRecord frame = scene.Record(frameThumb.GetPicture());
        frame.stamp = false;
        frame.slot = &frameThumb;
        QVERIFY(scene.box.ShowOver(frame));
        QVERIFY(!stampThumb()->isVisibleTo(&scene.box));
        scene.Leave();

        const auto next = Picture(QStringLiteral("/data/stamp/S07.png"));
        QVERIFY(scene.box.ShowOver(scene.Record(next.get())));
        QCOMPARE(scene.box.findChildren<StampSlot*>().size(), 1);
        QVERIFY(stampThumb()->isVisibleTo(&scene.box));
        QCOMPARE(stampThumb()->GetImage()->m_name, QStringLiteral("/data/stamp/S07.png"));
    }

    void missingBackgroundMeansNoBox()
    {
        AppFolder app;
        HostWindow mainWnd;
        HoverBox box;
        QVERIFY(!box.Create(&mainWnd));
        ThumbSlot thumb;
        QVERIFY(!box.ShowOver(HoverRecord{0, 0, nullptr, 143, false, &thumb}));
        QVERIFY(!box.IsWindowVisible());
    }
};

QTEST_MAIN(TestHoverBox)
#include "tst_hoverbox.moc"
