// The skinned button: which picture shows in which state, hover after a rest,
// the click as a command, its own copy of the parent's pixels, missing pictures.
#include "ControlFixture.h"
#include "common/MouseMove.h"
#include "common/ScriptedDialogs.h"
#include "widgets/SkinButton.h"

namespace {

const QRgb kNormal = qRgb(255, 0, 0);
const QRgb kHover = qRgb(0, 255, 0);
const QRgb kPushing = qRgb(0, 0, 255);
const QRgb kSunken = qRgb(255, 255, 0);
const QRgb kGray = qRgb(255, 0, 255);
const QRgb kHostFill = qRgb(40, 80, 120);

// Gives the button one solid 4 x 3 picture per state; `normal` may be see-through.
void GiveSolidPictures(SkinButton& button, QRgb normal = kNormal)
{
    const QImage pictures[] = {SolidPicture(4, 3, normal), SolidPicture(4, 3, kHover), SolidPicture(4, 3, kPushing),
                               SolidPicture(4, 3, kSunken), SolidPicture(4, 3, kGray)};
    button.SetStatePictures(&pictures[0], &pictures[1], &pictures[2], &pictures[3], &pictures[4]);
}

QRgb CentreOf(QWidget& widget)
{
    return widget.grab().toImage().pixel(widget.width() / 2, widget.height() / 2) | 0xFF000000u;
}

} // namespace

class TestSkinButton : public QObject {
    Q_OBJECT

private:
    // A shown host with one button at (20, 10), 40 x 30, id 305, holding small
    // pictures that it must stretch.
    struct Scene {
        HostWindow host{kHostFill};
        SkinButton button;
        explicit Scene(bool pictures = true)
        {
            host.resize(200, 100);
            if (pictures)
                GiveSolidPictures(button);
            button.Create(PixelRect(20, 10, 60, 40), &host, IDC_UNDO);
            host.show();
        }
    };

private slots:
    void pictureFollowsState_data()
    {
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("sunken");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("normal") << false << false << false << false << kNormal;
        QTest::newRow("hover") << true << false << false << false << kHover;
        QTest::newRow("pressed under the pointer") << true << true << false << false << kPushing;
        QTest::newRow("disabled under the pointer and pressed") << true << true << true << false << kGray;
        QTest::newRow("disabled") << false << false << true << false << kGray;
        QTest::newRow("sunken") << false << false << false << true << kSunken;
        QTest::newRow("sunken wins over all") << true << true << true << true << kSunken;
    }
    void pictureFollowsState()
    {
        QFETCH(bool, hover);
        QFETCH(bool, pressed);
        QFETCH(bool, disabled);
        QFETCH(bool, sunken);
        QFETCH(QRgb, expected);
        Scene scene;
        if (hover)
            scene.button.SendMessage(WM_MOUSEHOVER);
        if (pressed)
            scene.button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
        if (disabled)
            scene.button.EnableWindow(false);
        scene.button.SetSunken(sunken);
        QCOMPARE(CentreOf(scene.button), expected);
    }

    void clearingSunkenBringsTheStateBack()
    {
        Scene scene;
        scene.button.SendMessage(WM_MOUSEHOVER);
        scene.button.SetSunken(true);
        QCOMPARE(CentreOf(scene.button), kSunken);
        scene.button.SetSunken(false);
        QCOMPARE(CentreOf(scene.button), kHover);
    }

    void pressAndReleaseSendOneCommand()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.host));
        MouseMove(scene.button, QPoint(10, 10));
        QTRY_COMPARE(CentreOf(scene.button), kHover);
        QTest::mousePress(&scene.button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(CentreOf(scene.button), kPushing);
        QVERIFY(scene.host.Of(WM_COMMAND).empty());
        QTest::mouseRelease(&scene.button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(CentreOf(scene.button), kHover);

        const auto commands = scene.host.Of(WM_COMMAND);
        QCOMPARE(commands.size(), std::size_t(1));
        QCOMPARE(commands[0].wParam, MakeWParam(IDC_UNDO, BN_CLICKED));
        QCOMPARE(commands[0].lParam, reinterpret_cast<LPARAM>(&scene.button));
    }

    void quickSecondClickIsAClick()
    {
        Scene scene;
        // The toolkit turns the second press of a quick pair into a double click.
        const LPARAM at = MakeLParam(10, 10);
        scene.button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        scene.button.SendMessage(WM_LBUTTONUP, 0, at);
        scene.button.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        QCOMPARE(CentreOf(scene.button), kPushing);
        scene.button.SendMessage(WM_LBUTTONUP, 0, at);
        QCOMPARE(scene.host.Of(WM_COMMAND).size(), std::size_t(2));
    }

    void releaseOutsideIsNoClick()
    {
        Scene scene;
        scene.button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
        scene.button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(-8, 5));
        QCOMPARE(CentreOf(scene.button), kNormal);
        scene.button.SendMessage(WM_LBUTTONUP, 0, MakeLParam(-8, 5));
        QVERIFY(scene.host.Of(WM_COMMAND).empty());
    }

    void hoverComesAfterRestAndGoesOnLeave()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.host));
        MouseMove(scene.button, QPoint(3, 4));
        QCOMPARE(CentreOf(scene.button), kNormal);
        QTRY_COMPARE(CentreOf(scene.button), kHover);

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&scene.button, &leave);
        QCOMPARE(CentreOf(scene.button), kNormal);
        // Tracking starts again with the next move.
        MouseMove(scene.button, QPoint(12, 10));
        QTRY_COMPARE(CentreOf(scene.button), kHover);
    }

    void keepsItsOwnCopyOfTheParentPixels()
    {
        Scene scene(false);
        GiveSolidPictures(scene.button, qRgba(0, 0, 0, 0));
        // The first paint takes the parent's pixels under the button.
        QCOMPARE(CentreOf(scene.button), kHostFill);

        // Later the owner hands a new image of its client area; only the part
        // under the button counts.
        QImage skin = SolidPicture(200, 100, qRgb(0, 0, 0));
        QPainter(&skin).fillRect(QRect(20, 10, 40, 30), QColor(qRgb(10, 200, 30)));
        scene.button.CopyBackground(skin);
        const QImage shot = scene.button.grab().toImage();
        QCOMPARE(shot.pixel(0, 0) | 0xFF000000u, qRgb(10, 200, 30));
        QCOMPARE(shot.pixel(39, 29) | 0xFF000000u, qRgb(10, 200, 30));
    }

    // A picture file that could not be read gives an empty picture: it shows
    // nothing, and nothing is reported.
    void unreadableHoverPictureShowsNothingSilently()
    {
        ScopedDialogs dialogs;
        Scene scene(false);
        const QImage normal = SolidPicture(4, 3, kNormal), unread, pushing = SolidPicture(4, 3, kPushing);
        scene.button.SetStatePictures(&normal, &unread, &pushing, &normal, &normal);
        QVERIFY(dialogs->boxes.empty());
        QCOMPARE(CentreOf(scene.button), kNormal);
        scene.button.SendMessage(WM_MOUSEHOVER);
        QCOMPARE(CentreOf(scene.button), kHostFill);
        scene.button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
        QCOMPARE(CentreOf(scene.button), kPushing);
    }

    void hoverPictureNotGivenIsReportedOnceAndStopsThere()
    {
        ScopedDialogs dialogs;
        Scene scene(false);
        const QImage normal = SolidPicture(4, 3, kNormal), other = SolidPicture(4, 3, kPushing);
        scene.button.SetStatePictures(&normal, nullptr, &other, &other, &other);
        QCOMPARE(dialogs->boxes.size(), std::size_t(1));
        QCOMPARE(dialogs->boxes[0].text, QStringLiteral("must input hover status picture."));
        QCOMPARE(dialogs->boxes[0].caption, AppName());

        QCOMPARE(CentreOf(scene.button), kNormal);
        // The slots after the missing one stay empty: only the background shows.
        scene.button.SendMessage(WM_MOUSEHOVER);
        QCOMPARE(CentreOf(scene.button), kHostFill);
        scene.button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
        QCOMPARE(CentreOf(scene.button), kHostFill);
        scene.button.SetSunken(true);
        QCOMPARE(CentreOf(scene.button), kHostFill);
    }
};

QTEST_MAIN(TestSkinButton)
#include "tst_skinbutton.moc"
