// The zoom slider: value from a click, the sloping edge, drags reported on the
// timer and ended by a release anywhere, steps, configuration, clamping, the
// ramp drawn from its two pictures and the skin showing through.
#include "ControlFixture.h"
#include "widgets/ZoomSlider.h"


namespace {

// Base and fill get distinct colours, so one pixel tells which picture a point on the ramp shows.
const QRgb kBase = qRgb(128, 128, 128);
const QRgb kFill = qRgb(0, 200, 0);

QRgb PixelOf(QWidget& widget, int x, int y)
{
    // Forcing full alpha lets the grabbed pixel match the opaque constants.
    return widget.grab().toImage().pixel(x, y) | 0xFF000000u;
}

} // namespace

class TestSlider : public QObject {
    Q_OBJECT

private:
    // What the slider told, in order.
    struct SliderValue {
        int value = 0;
        bool final = false;
    };
    // This records every valueChanged emission with its final flag, in emission order.
    struct ValueRecorder {
        std::vector<SliderValue> values;
        explicit ValueRecorder(ZoomSlider& slider)
        {
            QObject::connect(&slider, &ZoomSlider::valueChanged,
                             [this](int value, bool final) { values.push_back({value, final}); });
        }
    };

    // A shown 310 x 100 slider with the range 0 to 100.
    struct Scene {
        HostWindow mainWnd;
        ZoomSlider slider;
        // It is declared after the slider, so it connects to an object that is already built.
        ValueRecorder recorder{slider};
        Scene()
        {
            mainWnd.resize(500, 200);
            // Create takes x, y, width and height: the slider is 310 x 100 at (20, 50).
            slider.Create(20, 50, 310, 100, &mainWnd);
            // With range 0 to 100 and value 50, the starting position is 0.5.
            SliderRecord record{0, 100, 50};
            slider.Configure(&record);
            slider.ShowWindow(true);
            mainWnd.show();
        }
        const std::vector<SliderValue>& Values() const { return recorder.values; }
    };

private slots:
    void clickSetsTheValueThenReleaseMakesItFinal()
    {
        Scene scene;
        // SetPosition emits nothing, so only the reports from the press and release get recorded.
        scene.slider.SetPosition(0.2f);
        // x = 155 is half of 310, so the value becomes 0.5 x 100 = 50 at once and a drag begins.
        QTest::mousePress(&scene.slider, Qt::LeftButton, {}, QPoint(155, 99));
        QCOMPARE(scene.slider.GetValue(), 50);
        QVERIFY(scene.slider.IsDragging());
        QTest::mouseRelease(&scene.slider, Qt::LeftButton, {}, QPoint(155, 99));
        QVERIFY(!scene.slider.IsDragging());
        const auto values = scene.Values();
        // There are two reports: a non-final 50 during the drag, then the final 50 on release.
        QCOMPARE(values.size(), std::size_t(2));
        QCOMPARE(values[0].value, 50);
        QCOMPARE(values[0].final, false);
        QCOMPARE(values[1].value, 50);
        QCOMPARE(values[1].final, true);
    }

    void clickAboveTheSlopingEdgeIsIgnored_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("taken");
        // At x = 0 the sloping edge accepts row 62 but not row 61. A press above the edge is
        // ignored completely, leaving no reports and the value at 50.
        QTest::newRow("(0, 61) above the edge") << 61 << false;
        QTest::newRow("(0, 62) on the edge") << 62 << true;
    }
    void clickAboveTheSlopingEdgeIsIgnored()
    {
        QFETCH(int, y);
        QFETCH(bool, taken);
        Scene scene;
        QTest::mousePress(&scene.slider, Qt::LeftButton, {}, QPoint(0, y));
        QTest::mouseRelease(&scene.slider, Qt::LeftButton, {}, QPoint(0, y));
        QCOMPARE(scene.Values().size(), std::size_t(taken ? 2 : 0));
        // On the edge at x = 0 the press maps to the leftmost position, giving value 0.
        QCOMPARE(scene.slider.GetValue(), taken ? 0 : 50);
    }

    void dragOutsideHoldsTheEndAndReleaseOutsideEndsIt()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.mainWnd));
        QTest::mousePress(&scene.slider, Qt::LeftButton, {}, QPoint(155, 99));
        // x = 900 is far past the 310-wide slider, so the value clamps at the maximum 100.
        MoveHeld(scene.slider, QPoint(900, 99));
        QCOMPARE(scene.slider.GetValue(), 100);
        // There is only one report after both the press and the move. Further reports come from
        // the drag timer.
        QCOMPARE(scene.Values().size(), std::size_t(1));

        // The drag timer reports the value while the drag goes on.
        QTRY_VERIFY(scene.Values().size() >= 2);
        QCOMPARE(scene.Values().back().value, 100);
        QCOMPARE(scene.Values().back().final, false);
        // The toolkit gives the release to the slider wherever the pointer is.
        QTest::mouseRelease(&scene.slider, Qt::LeftButton, {}, QPoint(600, 300));
        QVERIFY(!scene.slider.IsDragging());
        QCOMPARE(scene.Values().back().value, 100);
        QCOMPARE(scene.Values().back().final, true);
        // No more reports once the drag is over.
        const std::size_t told = scene.Values().size();
        // An unrelated 100 ms timer gives a fixed wait. The count must not grow, which shows the
        // drag timer stopped on release.
        QTimer reference;
        QSignalSpy waited(&reference, &QTimer::timeout);
        reference.start(100);
        QVERIFY(waited.wait());
        QCOMPARE(scene.Values().size(), told);
    }

    void heldButtonOutsideKeepsTheDragGoing()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.mainWnd));
        QTest::mousePress(&scene.slider, Qt::LeftButton, {}, QPoint(155, 99));
        // Left of the slider: the lowest value.
        MoveHeld(scene.slider, QPoint(-50, 60));
        QCOMPARE(scene.slider.GetValue(), 0);
        QVERIFY(scene.slider.IsDragging());
        QTest::mouseRelease(&scene.slider, Qt::LeftButton, {}, QPoint(-50, 60));
        QVERIFY(!scene.slider.IsDragging());
        QCOMPARE(scene.Values().back().final, true);
    }

    void stepsClampAndReportFinal_data()
    {
        QTest::addColumn<float>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<float>("position");
        QTest::addColumn<int>("value");
        // Each step moves the position by 0.1, clamped to [0.01, 1.0]. Up from 0.95, 1.05 clamps
        // to 1.0, giving 100. Down from 0.05, -0.05 clamps to 0.01, giving 0. Up from 0.5 gives
        // 0.6, which is 60.
        QTest::newRow("up from 0.95") << 0.95f << true << 1.0f << 100;
        QTest::newRow("down from 0.05") << 0.05f << false << 0.01f << 0;
        QTest::newRow("up from 0.5") << 0.5f << true << 0.6f << 60;
    }
    void stepsClampAndReportFinal()
    {
        QFETCH(float, start);
        QFETCH(bool, up);
        QFETCH(float, position);
        QFETCH(int, value);
        Scene scene;
        scene.slider.SetPosition(start);
        // A step reports exactly once and already final, while a click first reports a non-final
        // value.
        up ? scene.slider.StepUp() : scene.slider.StepDown();
        QCOMPARE(scene.slider.GetPosition(), position);
        QCOMPARE(scene.slider.GetValue(), value);
        const auto values = scene.Values();
        QCOMPARE(values.size(), std::size_t(1));
        QCOMPARE(values[0].value, value);
        QCOMPARE(values[0].final, true);
    }

    void configureTakesRangeTargetAndValue()
    {
        ZoomSlider slider;
        ValueRecorder recorder(slider);
        // With range 10 to 100 and value 55, the position is (55 - 10) / (100 - 10) = 0.5.
        SliderRecord record{10, 100, 55};
        slider.Configure(&record);
        QCOMPARE(slider.GetPosition(), 0.5f);
        QCOMPARE(slider.GetValue(), 55);
        // The lowest position still gives the minimum.
        slider.SetPosition(-3.0f);
        QCOMPARE(slider.GetPosition(), 0.01f);
        QCOMPARE(slider.GetValue(), 10);
        // Positions above range clamp, giving the maximum 100.
        slider.SetPosition(7.0f);
        QCOMPARE(slider.GetValue(), 100);
        // Neither Configure nor SetPosition emits valueChanged.
        QVERIFY(recorder.values.empty());

        // An empty range cannot be shown: nothing changes.
        SliderRecord empty{20, 20, 20};
        // A record whose minimum equals its maximum and a null record are both ignored. The old
        // range and the value 100 stay.
        slider.Configure(&empty);
        slider.Configure(nullptr);
        QCOMPARE(slider.GetValue(), 100);
        slider.StepDown();
        // StepDown still emits once on the kept configuration.
        QCOMPARE(recorder.values.size(), std::size_t(1));
    }

    void rampIsFilledUpToThePosition()
    {
        Scene scene;
        // Tiny 31 x 10 pictures, stretched across the slider.
        scene.slider.SetPictures(SolidPicture(31, 10, kBase), SolidPicture(31, 10, kFill));
        QCOMPARE(scene.slider.GetPosition(), 0.5f);
        // At 0.5 the fill reaches x = 155 of 310, so x = 150 is filled and x = 160 is base.
        QCOMPARE(PixelOf(scene.slider, 150, 50), kFill);
        QCOMPARE(PixelOf(scene.slider, 160, 50), kBase);
        scene.slider.SetPosition(0.9f);
        // At 0.9 the fill reaches x = 279, so x = 270 is filled and x = 285 is base.
        QCOMPARE(PixelOf(scene.slider, 270, 50), kFill);
        QCOMPARE(PixelOf(scene.slider, 285, 50), kBase);
    }

    void fillIsTheSmoothlyScaledPicture()
    {
        // Stripes finer than a slider pixel: bilinear sampling skips some, smooth
        // scaling blends them all.
        QImage fill(713, 229, QImage::Format_ARGB32);
        for (int y = 0; y < fill.height(); ++y)
            for (int x = 0; x < fill.width(); ++x)
                fill.setPixel(x, y, (x / 2 + y / 3) % 2 ? kFill : qRgb(250, 240, 10));
        Scene scene;
        scene.slider.SetPictures(SolidPicture(31, 10, kBase), fill);
        // At full position the whole slider shows the fill, so the complete grab can be compared
        // with one scaled copy.
        scene.slider.SetPosition(1.0f);
        const auto painted = [&] { return scene.slider.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        const auto expected = [&](QSize size) {
            // The reference is the fill scaled with Qt::SmoothTransformation to the given size.
            // Converting both sides to RGB32 takes alpha out of the comparison.
            return fill.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(painted(), expected(QSize(310, 100)));
        // The scaled picture follows the slider's size and its pictures.
        scene.slider.resize(200, 64);
        QCOMPARE(painted(), expected(QSize(200, 64)));
        fill = fill.mirrored(true, false);
        // The mirrored picture has the same size but new pixels, so a match proves the slider
        // rescaled from the new picture. The position is set again before comparing.
        scene.slider.SetPictures(SolidPicture(31, 10, kBase), fill);
        scene.slider.SetPosition(1.0f);
        QCOMPARE(painted(), expected(QSize(200, 64)));
    }

    void skinShowsThroughTheRamp()
    {
        Scene scene;
        QVERIFY(QTest::qWaitForWindowExposed(&scene.mainWnd));
        // Both pictures are fully transparent, so nothing of the slider covers the main window's
        // background.
        scene.slider.SetPictures(SolidPicture(31, 10, qRgba(0, 0, 0, 0)), SolidPicture(31, 10, qRgba(0, 0, 0, 0)));
        const QPoint at = scene.slider.mapTo(&scene.mainWnd, QPoint(10, 10));
        // The pixel is grabbed from the main window, so it is what the window composes at slider
        // point (10, 10): the window's own background.
        QCOMPARE(scene.mainWnd.grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0) | 0xFF000000u, qRgb(40, 80, 120));
    }
};

QTEST_MAIN(TestSlider)
#include "tst_slider.moc"
