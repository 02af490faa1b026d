// Thumbnail items: the picture fitted over the panel's pixels, showing and
// hiding with the picture, the click to the panel and the hover record to the
// main window; and the stamp thumbnail of the hover box.
#include "ControlFixture.h"
#include "widgets/ThumbSlot.h"
#include "widgets/StampSlot.h"

#include <QScopeGuard>

namespace {

// Picture and panel colours differ, so FindColour can pick out the drawn picture against the
// panel.
const QRgb kPicture = qRgb(200, 20, 20);
const QRgb kPanel = qRgb(255, 255, 255);

// The bounding rectangle of the pixels of one colour.
PixelRect FindColour(const QImage& image, QRgb colour)
{
    // Left and top start past the image and right and bottom at -1, so the first matching pixel
    // sets all four. Right stays -1 only if the colour never occurs.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) == colour) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // Right and bottom are made exclusive to fit the (left, top, right, bottom) form. No match
    // gives an empty PixelRect.
    return right < 0 ? PixelRect() : PixelRect(left, top, right + 1, bottom + 1);
}

std::unique_ptr<NamedPicture> Picture(int w, int h, QRgb colour = kPicture)
{
    // Every picture made here carries the same fixed name; only size and colour vary.
    return std::make_unique<NamedPicture>(SolidPicture(w, h, colour), QStringLiteral("/pictures/p.png"));
}

} // namespace

class TestThumbs : public QObject {
    Q_OBJECT

private slots:
    void pictureIsFittedAndCentred_data()
    {
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<int>("pictureHeight");
        QTest::addColumn<PixelRect>("drawn");
        // The slot is 143 x 143. A 200 x 100 picture fits its width as 143 x 71, centred at top
        // (143 - 71) / 2 = 36 and bottom 107. The portrait row is the same turned on its side.
        QTest::newRow("landscape") << 200 << 100 << PixelRect(0, 36, 143, 107);
        QTest::newRow("portrait") << 100 << 200 << PixelRect(36, 0, 107, 143);
        // A smaller picture is scaled up to fill the slot, not drawn at its own size.
        QTest::newRow("square, smaller") << 10 << 10 << PixelRect(0, 0, 143, 143);
        // A null picture draws nothing, so no pixel has the picture colour.
        QTest::newRow("undecodable, 0 x 0") << 0 << 0 << PixelRect();
    }
    void pictureIsFittedAndCentred()
    {
        QFETCH(int, pictureWidth);
        QFETCH(int, pictureHeight);
        QFETCH(PixelRect, drawn);
        HostWindow panel(kPanel);
        panel.resize(191, 300);
        ThumbSlot thumb;
        thumb.Create(PixelRect(24, 81, 167, 224), &panel);
        thumb.SetPicture(std::make_unique<NamedPicture>(
                             pictureWidth ? SolidPicture(pictureWidth, pictureHeight, kPicture) : QImage(),
                             QStringLiteral("p.png")),
                         false);
        const QImage shot = Composed(thumb);
        QCOMPARE(FindColour(shot, kPicture), drawn);
        // The corner shows the picture only when the fitted picture covers (0, 0); otherwise the
        // panel's pixels show through.
        QCOMPARE(shot.pixel(0, 0) | 0xFF000000u, drawn.PtInRect({0, 0}) ? kPicture : kPanel);
    }

    void slotShowsOnlyWithAPicture()
    {
        HostWindow panel;
        panel.resize(100, 100);
        panel.show();
        ThumbSlot thumb;
        thumb.Create(PixelRect(0, 0, 50, 50), &panel);
        // With no picture the slot hides, even though the panel is shown.
        thumb.SetPicture(nullptr, false);
        QVERIFY(!thumb.isVisible());
        // Passing true marks the slot selected.
        thumb.SetPicture(Picture(5, 5), true);
        QVERIFY(thumb.isVisible());
        QVERIFY(thumb.IsSelected());
        QVERIFY(thumb.GetPicture());
    }

    // A slot of a hidden panel reads nothing; shown, it holds its picture before it
    // paints or hears the pointer.
    void fileIsReadOnceTheSlotShows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        const QRgb later = qRgb(20, 20, 200);
        QVERIFY(SolidPicture(20, 10, kPicture).save(path, "PNG"));
        HostWindow panel(kPanel);
        panel.resize(191, 300);
        ThumbSlot thumb;
        thumb.Create(PixelRect(24, 81, 167, 224), &panel);
        thumb.SetPictureFile(path, false);
        // isVisibleTo is true: the slot will show with the panel, although the panel itself is
        // still hidden.
        QVERIFY(thumb.isVisibleTo(&panel));
        // Replaced while nobody looks: what shows is the file as it is when the panel shows.
        QVERIFY(SolidPicture(20, 10, later).save(path, "PNG"));
        std::vector<HoverRecord> hovers;
        QObject::connect(&thumb, &ThumbSlot::hovered, [&hovers](const HoverRecord& record) { hovers.push_back(record); });
        panel.show();
        // Read as the panel shows, before any paint or pointer event.
        QVERIFY(SolidPicture(20, 10, kPanel).save(path, "PNG"));
        MouseMove(thumb, QPoint(3, 3));
        QCOMPARE(hovers.size(), std::size_t(1));
        QVERIFY(hovers[0].picture);
        // The hover record's picture keeps the file path as its name.
        QCOMPARE(hovers[0].picture->m_name, path);
        QCOMPARE(hovers[0].picture->pixel(0, 0), later);
        // A 20 x 10 picture in the 143 x 143 slot fits as 143 x 71 at top 36, like the landscape
        // case.
        QCOMPARE(FindColour(Composed(thumb), later), PixelRect(0, 36, 143, 107));

        // An empty path hides the slot and drops its picture.
        thumb.SetPictureFile(QString(), false);
        QVERIFY(!thumb.isVisibleTo(&panel));
        QVERIFY(!thumb.GetPicture());
    }

    void clickMarksItAndTellsThePanel()
    {
        HostWindow panel;
        ThumbSlot thumb;
        thumb.Create(PixelRect(0, 0, 50, 50), &panel);
        thumb.SetPicture(Picture(5, 5), false);
        QSignalSpy picks(&thumb, &ThumbSlot::picked);
        // Click selects the slot and emits picked once, carrying the slot itself.
        thumb.Click();
        QVERIFY(thumb.IsSelected());
        QCOMPARE(picks.count(), 1);
        QCOMPARE(picks[0][0].value<ThumbSlot*>(), &thumb);
    }

    void everyMoveReportsTheSlot_data()
    {
        // `notStamp` goes to Create, and the hover record's stamp flag must be its opposite.
        QTest::addColumn<bool>("notStamp");
        QTest::newRow("frame slot") << true;
        QTest::newRow("stamp slot") << false;
    }
    void everyMoveReportsTheSlot()
    {
        QFETCH(bool, notStamp);
        HostWindow mainWnd;
        mainWnd.resize(400, 400);
        // The offsets chain: the panel at (200, 50) in the main window plus the slot at (24, 81)
        // in the panel put the slot corner at (224, 131) in main-window client coordinates.
        mainWnd.move(30, 40);
        HostWindow panel;
        panel.Create(PixelRect(200, 50, 391, 350), &mainWnd, IDC_FRAME_LIST);
        ThumbSlot thumb;
        thumb.Create(PixelRect(24, 81, 167, 224), notStamp, &panel);
        thumb.SetPicture(Picture(20, 10), false);
        mainWnd.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWnd));

        std::vector<HoverRecord> hovers;
        QObject::connect(&thumb, &ThumbSlot::hovered, [&hovers](const HoverRecord& record) { hovers.push_back(record); });
        MouseMove(thumb, QPoint(3, 3));
        MouseMove(thumb, QPoint(4, 3));
        // A move only one pixel from the last one still emits, so each move gives its own record.
        QCOMPARE(hovers.size(), std::size_t(2));
        QCOMPARE(hovers[0].slot, &thumb);
        const PixelPoint corner = thumb.ClientToScreen(PixelPoint(0, 0));
        // The screen coordinates are those of the slot's top-left corner, not of the pointer.
        QCOMPARE(hovers[0].screenX, corner.x);
        QCOMPARE(hovers[0].screenY, corner.y);
        QCOMPARE(corner, mainWnd.ClientToScreen(PixelPoint(224, 131)));
        QCOMPARE(hovers[0].picture, thumb.GetPicture());
        // 143 is the slot width, 167 - 24.
        QCOMPARE(hovers[0].thumbWidth, 143);
        QCOMPARE(hovers[0].stamp, !notStamp);
    }

    void stampThumbFitsItsPictureAndFrames()
    {
        HostWindow box(kPanel);
        box.resize(300, 150);
        StampSlot stamp;
        // The stamp slot is 150 x 150.
        stamp.Create(PixelRect(75, 0, 225, 150), &box);
        stamp.SetImage(Picture(100, 50), true);
        QVERIFY(stamp.isVisibleTo(&box));
        const QImage shot = Composed(stamp);
        // The 100 x 50 picture is drawn inside the frame, from (2, 37) to (148, 112).
        QCOMPARE(FindColour(shot, kPicture), PixelRect(2, 37, 148, 112));
        const QRgb yellow = qRgb(255, 255, 0);
        // The frame is yellow at the top-left corner, at x = 1 on the left edge and at the
        // bottom-right corner. (2, 10) is inside the frame but above the picture, so the panel
        // shows there.
        QCOMPARE(shot.pixel(0, 0) | 0xFF000000u, yellow);
        QCOMPARE(shot.pixel(1, 75) | 0xFF000000u, yellow);
        QCOMPARE(shot.pixel(149, 149) | 0xFF000000u, yellow);
        QCOMPARE(shot.pixel(2, 10) | 0xFF000000u, kPanel);

        stamp.SetFramed(false);
        // Without the frame the corner shows the panel's pixels.
        QCOMPARE(Composed(stamp).pixel(0, 0) | 0xFF000000u, kPanel);
        stamp.SetImage(nullptr, false);
        // A null image hides the stamp slot.
        QVERIFY(!stamp.isVisibleTo(&box));
    }

    void stampDragStartsOnlyOffTheStartSquare_data()
    {
        QTest::addColumn<bool>("doubleClick");  // the press is the second of a double click
        QTest::addColumn<QPoint>("move");       // from the press point with the button held; null: none
        QTest::addColumn<bool>("drags");
        // d is the platform's drag distance. Offsets under d along both axes stay inside the start
        // square.
        const int d = QApplication::startDragDistance();
        QTest::newRow("plain click") << false << QPoint() << false;
        // (d - 1, 1 - d) is the farthest corner still inside the square, so there is no drag.
        // Reaching d along either axis, in any direction, starts one.
        QTest::newRow("held move inside the square") << false << QPoint(d - 1, 1 - d) << false;
        QTest::newRow("out to the right") << false << QPoint(d, 0) << true;
        QTest::newRow("out upwards") << false << QPoint(0, -d) << true;
        QTest::newRow("double click") << true << QPoint() << false;
        QTest::newRow("double click, out to the left") << true << QPoint(-d, 1) << true;
    }
    void stampDragStartsOnlyOffTheStartSquare()
    {
        QFETCH(bool, doubleClick);
        QFETCH(QPoint, move);
        QFETCH(bool, drags);
        HostWindow box(kPanel);
        box.resize(300, 150);
        StampSlot stamp;
        stamp.Create(PixelRect(75, 0, 225, 150), &box);
        stamp.SetImage(Picture(100, 50), false);
        QSignalSpy started(&stamp, &StampSlot::dragStarted);
        const QPoint press(70, 70);
        if (doubleClick) {
            // As the toolkit delivers it: the second press comes as the double click alone.
            QTest::mouseClick(&stamp, Qt::LeftButton, {}, press);
            // No MouseButtonPress is sent for the second press, matching how the toolkit delivers
            // a double click. The double-click event must arm the drag just as a press does.
            QMouseEvent second(QEvent::MouseButtonDblClick, press, stamp.mapToGlobal(press), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&stamp, &second);
        } else {
            QTest::mousePress(&stamp, Qt::LeftButton, {}, press);
        }
        // A press alone never starts a drag.
        QCOMPARE(started.count(), 0);
        if (!move.isNull())
            MoveHeld(stamp, press + move);
        // A drag starts during the held move, not at release.
        QCOMPARE(started.count(), drags ? 1 : 0);
        QTest::mouseRelease(&stamp, Qt::LeftButton, {}, press + move);
        // The release adds no second start.
        QCOMPARE(started.count(), drags ? 1 : 0);
        // Every row ends with the stamp no longer dragging.
        QVERIFY(!stamp.IsDragging());
    }

    void heldStampPressDragsAfterTheDelay()
    {
        // A short delay keeps the test quick; a release stops it whatever its length.
        const int delay = QApplication::startDragTime();
        QApplication::setStartDragTime(100);
        // The guard restores the global drag time on any exit, including an early return from a
        // failed QVERIFY, so later tests see the platform value.
        const auto restore = qScopeGuard([delay] { QApplication::setStartDragTime(delay); });
        HostWindow box(kPanel);
        box.resize(300, 150);
        StampSlot stamp;
        stamp.Create(PixelRect(75, 0, 225, 150), &box);
        stamp.SetImage(Picture(100, 50), false);
        QSignalSpy started(&stamp, &StampSlot::dragStarted);

        QTest::mouseClick(&stamp, Qt::LeftButton, {}, QPoint(70, 70));
        // A press released at once must not start the timed drag: waiting twice the delay sees no
        // signal.
        QVERIFY(!started.wait(2 * QApplication::startDragTime()));
        QTest::mousePress(&stamp, Qt::LeftButton, {}, QPoint(70, 70));
        // Held without moving, the press starts a drag once the delay passes; wait uses its
        // default timeout.
        QVERIFY(started.wait());
        // The test expects IsDragging to be false once the timed drag has started.
        QVERIFY(!stamp.IsDragging());
        // The press became that drag: moving and releasing start no other.
        MoveHeld(stamp, QPoint(140, 140));
        QTest::mouseRelease(&stamp, Qt::LeftButton, {}, QPoint(140, 140));
        // Moving and releasing after the timed start add no second drag.
        QCOMPARE(started.count(), 1);
    }
};

// Runs each private slot under the application object that widgets, grabs and the drag settings
// need.
QTEST_MAIN(TestThumbs)
#include "tst_thumbs.moc"
