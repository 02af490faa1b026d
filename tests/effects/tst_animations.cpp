// The wave, the ripples and the bouncing inset: their worked examples.
#include "effects/Bounce.h"
#include "effects/Ripple.h"
#include "effects/Wave.h"

#include <QImage>
#include <QtTest>
#include <algorithm>
#include <vector>

namespace {

using Frame = std::vector<std::uint32_t>;

// Every pixel tells where it came from: column in the low half, row in the high half.
Frame PositionFrame(int w, int h, std::uint32_t topByte = 0)
{
    Frame f(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[std::size_t(y) * w + x] = topByte << 24 | std::uint32_t(y) << 12 | std::uint32_t(x);
    return f;
}

std::uint32_t Shaded(std::uint32_t pixel, int v)
{
    const auto channel = [&](int shift) { return std::uint32_t(std::clamp(int(pixel >> shift & 0xFF) - v, 0, 255)) << shift; };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace

class TestAnimations : public QObject {
    Q_OBJECT

private slots:
    // Runs first: the wave's phase starts at 0 once per process.
    void waveShiftsRowsBySine()
    {
        const int w = 640, h = 480;
        WaveSetSize(w, h);
        const Frame src = PositionFrame(w, h);
        Frame dst(src.size(), 0);
        WaveRender(src.data(), dst.data());

        struct Row { int y; int shift; };
        // Row 60 sits at a sine just below 1; row 180 just above -1 (truncated toward zero).
        for (const Row r : {Row{0, 0}, Row{30, 14}, Row{60, 19}, Row{180, -19}, Row{239, 0}}) {
            const std::uint32_t* row = dst.data() + std::size_t(r.y) * w;
            QCOMPARE(int(row[w / 2] & 0xFFF) - w / 2, r.shift);
            // Samples falling off a side repeat the edge pixel.
            QCOMPARE(row[0] & 0xFFF, std::uint32_t(std::max(r.shift, 0)));
            QCOMPARE(row[w - 1] & 0xFFF, std::uint32_t(std::min(w - 1 + r.shift, w - 1)));
        }

        // The next frame is 5 rows further on: row 55 now has row 60's shift.
        WaveRender(src.data(), dst.data());
        QCOMPARE(int(dst[55 * w + w / 2] & 0xFFF) - w / 2, 19);
    }

    void dropStaysInsideBorder_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("radius");
        QTest::addColumn<QRect>("touched");  // bounding box of the raised cells, empty for none
        QTest::newRow("near top-left corner") << 2 << 2 << 20 << QRect(QPoint(1, 1), QPoint(21, 21));
        QTest::newRow("near bottom-right corner") << 37 << 27 << 20 << QRect(QPoint(18, 8), QPoint(38, 28));
        QTest::newRow("on the border") << 0 << 0 << 3 << QRect(QPoint(1, 1), QPoint(2, 2));
        QTest::newRow("radius 1 is one cell") << 10 << 10 << 1 << QRect(10, 10, 1, 1);
        QTest::newRow("outside the field") << 100 << 10 << 20 << QRect();
    }
    void dropStaysInsideBorder()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, radius);
        QFETCH(QRect, touched);
        const int w = 40, h = 30;
        RippleInit(w, h);
        RippleDrop(x, y, radius, 1000);
        QRect box;
        for (int cy = 0; cy < h; ++cy)
            for (int cx = 0; cx < w; ++cx) {
                const int v = RippleGetHeight(cx, cy);
                QVERIFY(v == 0 || v == 1000);
                if (v)
                    box |= QRect(cx, cy, 1, 1);
            }
        QCOMPARE(box, touched);
    }

    void calmWaterCopiesInterior()
    {
        const int w = 64, h = 48;
        RippleInit(w, h);
        const Frame src = PositionFrame(w, h, 0xAB);
        Frame dst(src.size(), 0);
        RippleRender(src.data(), dst.data());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                const std::uint32_t expected = border ? 0 : src[std::size_t(y) * w + x] & 0x00FFFFFF;
                QCOMPARE(dst[std::size_t(y) * w + x], expected);
            }
    }

    void slopeDisplacesAndShades_data()
    {
        QTest::addColumn<int>("here");       // height of the cell
        QTest::addColumn<int>("below");      // height of the cell under it (its right neighbour stays 0)
        QTest::addColumn<QPoint>("offset");  // where the sample is taken, relative to the cell
        QTest::addColumn<int>("shade");
        QTest::newRow("300 above right neighbour") << 300 << 300 << QPoint(37, 0) << 300;
        QTest::newRow("16 above") << 16 << 16 << QPoint(2, 0) << 16;
        QTest::newRow("9 below rounds down") << -9 << -9 << QPoint(-2, 0) << -9;
        QTest::newRow("slope both ways") << 16 << 0 << QPoint(2, 2) << 16;
    }
    void slopeDisplacesAndShades()
    {
        QFETCH(int, here);
        QFETCH(int, below);
        QFETCH(QPoint, offset);
        QFETCH(int, shade);
        const int w = 100, h = 60, x = 40, y = 20;
        RippleInit(w, h);
        RippleDrop(x, y, 1, here);
        RippleDrop(x, y + 1, 1, below);
        Frame src(std::size_t(w) * h);
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8 & 0x00FFFFFF);
        Frame dst(src.size(), 0);
        RippleRender(src.data(), dst.data());
        const std::uint32_t sample = src[std::size_t(y + offset.y()) * w + x + offset.x()];
        QCOMPARE(dst[std::size_t(y) * w + x], Shaded(sample, shade));
        if (shade == 300)
            QCOMPARE(dst[std::size_t(y) * w + x], 0u);
    }

    void waterSpreadsAndDamps()
    {
        // One raised cell, three frames: the advance alternates fields and divides by
        // shifting, so negative values round toward minus infinity.
        const int w = 12, h = 12;
        RippleInit(w, h);
        RippleDrop(5, 5, 1, 64);
        Frame src(std::size_t(w) * h, 0), dst(src.size(), 0);
        const int centre[] = {-62, -62, 31};
        const int side[] = {0, 0, -14};
        for (int frame = 0; frame < 3; ++frame) {
            RippleRender(src.data(), dst.data());
            QCOMPARE(RippleGetHeight(5, 5), centre[frame]);
            QCOMPARE(RippleGetHeight(4, 5), side[frame]);
        }
    }

    void tinyFieldsDrawNothing()
    {
        for (const QSize size : {QSize(0, 0), QSize(2, 2), QSize(1, 50)}) {
            RippleInit(size.width(), size.height());
            RippleDrop(0, 0, 5, 100);
            Frame src(std::size_t(size.width()) * size.height(), 0x123456), dst(src.size(), 7);
            RippleRender(src.data(), dst.data());
            QVERIFY(std::all_of(dst.begin(), dst.end(), [](std::uint32_t p) { return p == 7; }));
        }
        RippleFree();
        int w = -1, h = -1;
        RippleGetSize(w, h);
        QCOMPARE(QSize(w, h), QSize(0, 0));
    }

    void insetBouncesOffWall()
    {
        RippleInit(640, 480);
        QImage src(640, 480, QImage::Format_RGB32);
        src.fill(Qt::darkGreen);
        QImage dst(640, 480, QImage::Format_RGB32);
        BounceStart(80, 240, 80, 60, 30);
        // The first contact is with the bottom edge after 277 units of travel (frame 40).
        for (int frame = 1; frame <= 39; ++frame)
            BounceRender(src, dst);
        QCOMPARE(BounceInset(), PixelRect(80 + 236 - 134, 240 + 136 - 100, 80 + 236 + 134 + 1, 240 + 136 + 100 + 1));
        BounceRender(src, dst);
        QCOMPARE(BounceInset(), PixelRect(319 - 135, 378 - 101, 319 + 135 + 1, 378 + 101 + 1));
        // After the contact it moves up and shrinks.
        BounceRender(src, dst);
        QCOMPARE(BounceInset(), PixelRect(325 - 133, 374 - 99, 325 + 133 + 1, 374 + 99 + 1));
    }

    void insetTurnsToShrinkAtLargestSize()
    {
        RippleInit(1600, 1200);
        QImage src(1600, 1200, QImage::Format_RGB32);
        src.fill(Qt::blue);
        QImage dst(1600, 1200, QImage::Format_RGB32);
        BounceStart(800, 600, 150, 112, 0);
        int previous = 150;
        int frame = 0;
        int halfWidth = 0;
        do {
            BounceRender(src, dst);
            halfWidth = (BounceInset().Width() - 1) / 2;
            QVERIFY(halfWidth >= previous);
            previous = halfWidth;
            ++frame;
        } while (halfWidth < 200 && frame < 100);
        QCOMPARE(halfWidth, 200);
        QCOMPARE(frame, 36);  // 252 units of travel: 150 + 252 x 0.2 = 200.4
        BounceRender(src, dst);
        QCOMPARE((BounceInset().Width() - 1) / 2, 198);
    }
};

QTEST_MAIN(TestAnimations)
#include "tst_animations.moc"
