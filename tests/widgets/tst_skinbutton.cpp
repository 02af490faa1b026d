// The skinned button: which picture shows in which state, hover while the
// pointer is over it, the click signal, the parent showing through, missing pictures.
#include "ControlFixture.h"
#include "common/MouseMove.h"
#include "common/ScriptedDialogs.h"
#include "widgets/SkinButton.h"

namespace {

// Each state gets its own solid colour, so one sampled pixel shows which picture was drawn. All
// five values are distinct.
const QRgb kNormal = qRgb(255, 0, 0);
const QRgb kHover = qRgb(0, 255, 0);
const QRgb kPushing = qRgb(0, 0, 255);
const QRgb kSunken = qRgb(255, 255, 0);
const QRgb kGray = qRgb(255, 0, 255);
// This is the host window's fill. A sample equal to it means no picture was drawn at that point.
const QRgb kHostFill = qRgb(40, 80, 120);

// Gives the button one solid 4 x 3 picture per state; `normal` may be see-through.
void GiveSolidPictures(SkinButton& button, QRgb normal = kNormal)
{
    // The pictures go in the order normal, hover, pushing, sunken, gray, matching the colour each
    // test expects for that state. At 4 x 3 they are far smaller than the 40 x 30 button, so every
    // check depends on the button stretching them.
    const QImage pictures[] = {SolidPicture(4, 3, normal), SolidPicture(4, 3, kHover), SolidPicture(4, 3, kPushing),
                               SolidPicture(4, 3, kSunken), SolidPicture(4, 3, kGray)};
    button.SetStatePictures(&pictures[0], &pictures[1], &pictures[2], &pictures[3], &pictures[4]);
}

// As on screen: the window's composition, the parent showing through see-through parts.
QRgb PixelOf(QWidget& widget, QPoint at)
{
    QWidget* top = widget.window();
    // Grabbing from the top-level window rather than from the button means see-through parts show
    // what lies behind them. OR-ing in 0xFF000000 forces full alpha, so the result compares equal
    // to the opaque qRgb constants.
    return top->grab(QRect(widget.mapTo(top, at), QSize(1, 1))).toImage().pixel(0, 0) | 0xFF000000u;
}

QRgb CentreOf(QWidget& widget)
{
    // For the 40 x 30 scene button this samples (20, 15), well inside any stretched picture.
    return PixelOf(widget, QPoint(widget.width() / 2, widget.height() / 2));
}

void Hover(QWidget& widget)
{
    // The enter event is sent straight to the widget, so hover starts without the real pointer
    // moving.
    QEnterEvent enter(QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)), widget.mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(&widget, &enter);
}

} // namespace

// Each private slot is one test and builds its own Scene, so no button state carries from one test
// to the next.
class TestSkinButton : public QObject {
    Q_OBJECT

private:
    // A shown host with one button at (20, 10), 40 x 30, id 305, holding small
    // pictures that it must stretch.
    struct Scene {
        // Members are built in declaration order. The host exists before the button is created in
        // it, and the spy attaches to a button that is already constructed; on destruction the spy
        // goes first.
        HostWindow host{kHostFill};
        SkinButton button;
        QSignalSpy clicks{&button, &SkinButton::clicked};
        // Passing false leaves every state slot empty, so a test can install its own pictures
        // after Create.
        explicit Scene(bool pictures = true)
        {
            host.resize(200, 100);
            if (pictures)
                GiveSolidPictures(button);
            // PixelRect takes left, top, right, bottom: (20, 10, 60, 40) is a 40 x 30 button at
            // (20, 10).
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
        // The rows give a priority order: sunken beats disabled, disabled beats pressed, pressed
        // beats hover, and hover beats normal. Each row with a higher state also sets the lower
        // ones to prove that order.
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
            Hover(scene.button);
        // The press comes before disabling, so the disabled rows check a button that is both held
        // and disabled.
        if (pressed)
            QTest::mousePress(&scene.button, Qt::LeftButton, {}, QPoint(5, 5));
        if (disabled)
            scene.button.EnableWindow(false);
        // This is called on every row, including with false, so setting an already clear sunken
        // flag to false must not change the picture.
        scene.button.SetSunken(sunken);
        QCOMPARE(CentreOf(scene.button), expected);
    }

    void clearingSunkenBringsTheStateBack()
    {
        Scene scene;
        Hover(scene.button);
        scene.button.SetSunken(true);
        QCOMPARE(CentreOf(scene.button), kSunken);
        // Hover was never cleared while sunken, so dropping the flag brings back the hover picture
        // rather than normal.
        scene.button.SetSunken(false);
        QCOMPARE(CentreOf(scene.button), kHover);
    }

    void pressAndReleaseClickOnce()
    {
        Scene scene;
        // The window must be on screen before pointer moves are sent and pixels are grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(&scene.host));
        MouseMove(scene.button, QPoint(10, 10));
        QCOMPARE(CentreOf(scene.button), kHover);
        QTest::mousePress(&scene.button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(CentreOf(scene.button), kPushing);
        // Pressing alone shows the pushing picture but emits nothing. The click is counted only on
        // release inside the button.
        QCOMPARE(scene.clicks.count(), 0);
        QTest::mouseRelease(&scene.button, Qt::LeftButton, {}, QPoint(10, 10));
        // After a release inside, the pointer is still over the button, so it returns to hover,
        // not normal.
        QCOMPARE(CentreOf(scene.button), kHover);
        QCOMPARE(scene.clicks.count(), 1);
    }

    void quickSecondClickIsAClick()
    {
        Scene scene;
        // The toolkit turns the second press of a quick pair into a double click.
        const QPoint at(10, 10);
        QTest::mousePress(&scene.button, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&scene.button, Qt::LeftButton, {}, at);
        // The second press reaches the button as a double-click event. It must still show pushing
        // and lead to a click on release, giving two clicks in all.
        DoubleClickPress(scene.button, at);
        QCOMPARE(CentreOf(scene.button), kPushing);
        QTest::mouseRelease(&scene.button, Qt::LeftButton, {}, at);
        QCOMPARE(scene.clicks.count(), 2);
    }

    void releaseOutsideIsNoClick()
    {
        Scene scene;
        QTest::mousePress(&scene.button, Qt::LeftButton, {}, QPoint(5, 5));
        // (-8, 5) lies left of the button. Leaving with the button held shows neither pushing nor
        // hover, only the normal picture.
        MoveHeld(scene.button, QPoint(-8, 5));
        QCOMPARE(CentreOf(scene.button), kNormal);
        QTest::mouseRelease(&scene.button, Qt::LeftButton, {}, QPoint(-8, 5));
        // A release outside the button never emits clicked.
        QCOMPARE(scene.clicks.count(), 0);
    }

    void hoverWhileThePointerIsOver()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.host));
        Hover(scene.button);
        QCOMPARE(CentreOf(scene.button), kHover);
        // A bare Leave event is enough to drop hover; no pointer move is needed.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&scene.button, &leave);
        QCOMPARE(CentreOf(scene.button), kNormal);
        // A real move back inside brings hover back, so hover follows pointer moves as well as
        // enter events.
        MouseMove(scene.button, QPoint(12, 10));
        QCOMPARE(CentreOf(scene.button), kHover);
    }

    void parentShowsThroughSeeThroughParts()
    {
        Scene scene(false);
        // The left half of the picture is see-through.
        QImage half = SolidPicture(4, 3, kNormal);
        // This clears columns 0 and 1 of 4. Stretched to 40 columns, about the left 20 button
        // pixels become see-through.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x)
                half.setPixel(x, y, qRgba(0, 0, 0, 0));
        const QImage other = SolidPicture(4, 3, kHover);
        scene.button.SetStatePictures(&half, &other, &other, &other, &other);
        // At x = 2 the host fill shows through. At x = 37 the opaque right half shows the normal
        // colour.
        QCOMPARE(PixelOf(scene.button, QPoint(2, 15)), kHostFill);
        QCOMPARE(PixelOf(scene.button, QPoint(37, 15)), kNormal);
    }

    // Each state's file is read when that state first shows, and kept from then on.
    void stateFilesAreReadWhenFirstShown()
    {
        QTemporaryDir dir;
        const auto write = [&dir](const char* name, QRgb colour) {
            const QString path = dir.filePath(QLatin1String(name));
            // QVERIFY returns from its enclosing function on failure, which cannot compile inside
            // a lambda that returns PictureFile. The inner void lambda holds it, and a failed save
            // is still recorded as a failure.
            [&] { QVERIFY(SolidPicture(4, 3, colour).save(path, "PNG")); }();
            return PictureFile(path);
        };
        Scene scene(false);
        const PictureFile normal = write("nor.png", kNormal), hover = write("over.png", kHover),
                          pushing = write("down.png", kPushing), gray = write("hide.png", kGray);
        // Sunken and pushing share one file, so only four files exist.
        scene.button.SetStatePictures(&normal, &hover, &pushing, &pushing, &gray);
        QCOMPARE(CentreOf(scene.button), kNormal);
        // The first paint reads only the normal file; the others stay unread.
        QVERIFY(normal.IsRead());
        QVERIFY(!hover.IsRead() && !pushing.IsRead() && !gray.IsRead());

        // Changed on disk after the first paint: the normal picture stays as read,
        // the hover picture is read only now.
        const QRgb rewritten = qRgb(0, 128, 128);
        // The return values are dropped. Only the bytes on disk change, and the button keeps the
        // PictureFile objects it was given above.
        write("nor.png", rewritten);
        write("over.png", rewritten);
        Hover(scene.button);
        // Hover is read only now, so it shows the rewritten colour.
        QCOMPARE(CentreOf(scene.button), rewritten);
        QTest::mousePress(&scene.button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(CentreOf(scene.button), kPushing);
        // The release far outside leaves neither hover nor pushing.
        QTest::mouseRelease(&scene.button, Qt::LeftButton, {}, QPoint(500, 5));
        scene.button.EnableWindow(false);
        QCOMPARE(CentreOf(scene.button), kGray);
        scene.button.EnableWindow(true);
        // Normal was read before the rewrite and kept, so it still shows kNormal, not the new
        // colour.
        QCOMPARE(CentreOf(scene.button), kNormal);
    }

    // A picture file that could not be read gives an empty picture: it shows
    // nothing, and nothing is reported.
    void unreadableHoverPictureShowsNothingSilently()
    {
        ScopedDialogs dialogs;
        Scene scene(false);
        // `unread` is a default-constructed, null QImage.
        const QImage normal = SolidPicture(4, 3, kNormal), unread, pushing = SolidPicture(4, 3, kPushing);
        scene.button.SetStatePictures(&normal, &unread, &pushing, &normal, &normal);
        // A null picture raises no message box, unlike the null pointer in the next test.
        QVERIFY(dialogs->boxes.empty());
        QCOMPARE(CentreOf(scene.button), kNormal);
        Hover(scene.button);
        // The empty hover picture draws nothing, so the host fill shows at the centre.
        QCOMPARE(CentreOf(scene.button), kHostFill);
        QTest::mousePress(&scene.button, Qt::LeftButton, {}, QPoint(5, 5));
        // The slots given after the empty one are still set, so pushing shows as usual.
        QCOMPARE(CentreOf(scene.button), kPushing);
    }

    void hoverPictureNotGivenIsReportedOnceAndStopsThere()
    {
        ScopedDialogs dialogs;
        Scene scene(false);
        const QImage normal = SolidPicture(4, 3, kNormal), other = SolidPicture(4, 3, kPushing);
        // The null pointer in the hover slot is what triggers the report.
        scene.button.SetStatePictures(&normal, nullptr, &other, &other, &other);
        // Exactly one box is raised, by SetStatePictures itself and before any paint.
        QCOMPARE(dialogs->boxes.size(), std::size_t(1));
        QCOMPARE(dialogs->boxes[0].text, QStringLiteral("must input hover status picture."));
        QCOMPARE(dialogs->boxes[0].caption, AppName());

        QCOMPARE(CentreOf(scene.button), kNormal);
        // The slots after the missing one stay empty: only the background shows.
        Hover(scene.button);
        // Hover, pushing and sunken all show the host fill. Setup stopped at the missing hover
        // slot, while the normal picture given before it was kept.
        QCOMPARE(CentreOf(scene.button), kHostFill);
        QTest::mousePress(&scene.button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(CentreOf(scene.button), kHostFill);
        scene.button.SetSunken(true);
        QCOMPARE(CentreOf(scene.button), kHostFill);
    }
};

// QTEST_MAIN creates the application object that the grabs and events need. It runs each private
// slot as a test, and each _data function feeds its rows to the test of the same name.
QTEST_MAIN(TestSkinButton)
#include "tst_skinbutton.moc"
