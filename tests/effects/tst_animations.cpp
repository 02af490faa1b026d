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
    void waveShiftsRowsBySine()
    {
        const int w = 640, h = 480;
        WaveAnimation wave;
        const Frame src = PositionFrame(w, h);
        Frame dst(src.size(), 0);
        wave.Render(src.data(), dst.data(), w, h);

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
        wave.Render(src.data(), dst.data(), w, h);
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
        RippleField field;
        field.Resize(w, h);
        field.Drop(x, y, radius, 1000);
        QRect box;
        for (int cy = 0; cy < h; ++cy)
            for (int cx = 0; cx < w; ++cx) {
                const int v = field.GetLevel(cx, cy);
                QVERIFY(v == 0 || v == 1000);
                if (v)
                    box |= QRect(cx, cy, 1, 1);
            }
        QCOMPARE(box, touched);
    }

    void calmWaterCopiesInterior()
    {
        const int w = 64, h = 48;
        RippleField field;
        field.Resize(w, h);
        const Frame src = PositionFrame(w, h, 0xAB);
        Frame dst(src.size(), 0);
        field.Render(src.data(), dst.data());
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
        RippleField field;
        field.Resize(w, h);
        field.Drop(x, y, 1, here);
        field.Drop(x, y + 1, 1, below);
        Frame src(std::size_t(w) * h);
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8 & 0x00FFFFFF);
        Frame dst(src.size(), 0);
        field.Render(src.data(), dst.data());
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
        RippleField field;
        field.Resize(w, h);
        field.Drop(5, 5, 1, 64);
        Frame src(std::size_t(w) * h, 0), dst(src.size(), 0);
        const int centre[] = {-62, -62, 31};
        const int side[] = {0, 0, -14};
        for (int frame = 0; frame < 3; ++frame) {
            field.Render(src.data(), dst.data());
            QCOMPARE(field.GetLevel(5, 5), centre[frame]);
            QCOMPARE(field.GetLevel(4, 5), side[frame]);
        }
    }

    void tinyFieldsDrawNothing()
    {
        for (const QSize size : {QSize(0, 0), QSize(2, 2), QSize(1, 50)}) {
            RippleField field;
            field.Resize(size.width(), size.height());
            field.Drop(0, 0, 5, 100);
            Frame src(std::size_t(size.width()) * size.height(), 0x123456), dst(src.size(), 7);
            field.Render(src.data(), dst.data());
            QVERIFY(std::all_of(dst.begin(), dst.end(), [](std::uint32_t p) { return p == 7; }));
        }
        const RippleField unsized;
        QCOMPARE(QSize(unsized.GetWidth(), unsized.GetHeight()), QSize(0, 0));
    }

    void insetBouncesOffWall()
    {
        QImage src(640, 480, QImage::Format_RGB32);
        src.fill(Qt::darkGreen);
        QImage dst(640, 480, QImage::Format_RGB32);
        BounceAnimation bounce;
        bounce.SetFrameSize(640, 480);
        bounce.Start(80, 240, 80, 60, 30);
        // The first contact is with the bottom edge after 277 units of travel (frame 40).
        for (int frame = 1; frame <= 39; ++frame)
            bounce.Render(src, dst);
        QCOMPARE(bounce.Inset(), PixelRect(80 + 236 - 134, 240 + 136 - 100, 80 + 236 + 134 + 1, 240 + 136 + 100 + 1));
        bounce.Render(src, dst);
        QCOMPARE(bounce.Inset(), PixelRect(319 - 135, 378 - 101, 319 + 135 + 1, 378 + 101 + 1));
        // After the contact it moves up and shrinks.
        bounce.Render(src, dst);
        QCOMPARE(bounce.Inset(), PixelRect(325 - 133, 374 - 99, 325 + 133 + 1, 374 + 99 + 1));
    }

    void insetTurnsToShrinkAtLargestSize()
    {
        QImage src(1600, 1200, QImage::Format_RGB32);
        src.fill(Qt::blue);
        QImage dst(1600, 1200, QImage::Format_RGB32);
        BounceAnimation bounce;
        bounce.SetFrameSize(1600, 1200);
        bounce.Start(800, 600, 150, 112, 0);
        int previous = 150;
        int frame = 0;
        int halfWidth = 0;
        do {
            bounce.Render(src, dst);
            halfWidth = (bounce.Inset().Width() - 1) / 2;
            QVERIFY(halfWidth >= previous);
            previous = halfWidth;
            ++frame;
        } while (halfWidth < 200 && frame < 100);
        QCOMPARE(halfWidth, 200);
        QCOMPARE(frame, 36);  // 252 units of travel: 150 + 252 x 0.2 = 200.4
        bounce.Render(src, dst);
        QCOMPARE((bounce.Inset().Width() - 1) / 2, 198);
    }

    void animationsKeepTheirOwnState()
    {
        // Two of a kind played in turn: each goes on from where it was, whatever
        // the other did.
        const int w = 64, h = 48;
        const Frame src = PositionFrame(w, h);
        const auto waveFrame = [&](WaveAnimation& wave) {
            Frame dst(src.size(), 0);
            wave.Render(src.data(), dst.data(), w, h);
            return dst;
        };
        WaveAnimation ahead, fresh;
        const Frame first = waveFrame(ahead);
        QVERIFY(waveFrame(ahead) != first);
        QVERIFY(waveFrame(fresh) == first);

        // Sizing and drawing another field leaves this one's water alone.
        RippleField rough, other;
        rough.Resize(w, h);
        rough.Drop(20, 20, 3, 400);
        other.Resize(32, 24);
        Frame dst(src.size(), 0);
        other.Render(src.data(), dst.data());
        QCOMPARE(rough.GetLevel(20, 20), 400);

        // Insets in frames of two sizes: each bounces off its own frame's edges.
        const auto started = [](int frameWidth, int frameHeight) {
            BounceAnimation bounce;
            bounce.SetFrameSize(frameWidth, frameHeight);
            bounce.Start(80, 120, 50, 37, 30);
            return bounce;
        };
        QImage picture(640, 480, QImage::Format_RGB32), shown(picture.size(), QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const auto path = [&](BounceAnimation bounce) {
            QList<PixelRect> insets;
            for (int frame = 0; frame < 30; ++frame) {
                bounce.Render(picture, shown);
                insets.append(bounce.Inset());
            }
            return insets;
        };
        const QList<PixelRect> smallPath = path(started(320, 240)), largePath = path(started(640, 480));
        QVERIFY(smallPath != largePath);  // the small frame's bottom edge is met within 30 frames
        BounceAnimation small = started(320, 240), large = started(640, 480);
        for (int frame = 0; frame < 30; ++frame) {
            small.Render(picture, shown);
            large.Render(picture, shown);
            QCOMPARE(small.Inset(), smallPath[frame]);
            QCOMPARE(large.Inset(), largePath[frame]);
        }
    }
};

QTEST_MAIN(TestAnimations)
#include "tst_animations.moc"
