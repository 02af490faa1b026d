// The rotating sphere: cached frames match computed ones, the disc, the turn.
#include "effects/Sphere.h"

#include <QtTest>
#include <vector>

namespace {

using Frame = std::vector<std::uint32_t>;

// Column in the low 12 bits, row above them; never 0, so written pixels show.
Frame PositionFrame(int w, int h)
{
    // Bit 23 keeps every value nonzero; rows sit in bits 12 to 22, read back with >> 12 & 0x7FF,
    // and columns sit in the low 12 bits.
    Frame f(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[std::size_t(y) * w + x] = 0x00800000u | std::uint32_t(y) << 12 | std::uint32_t(x);
    return f;
}

Frame Render(SphereAnimation& sphere, const Frame& src, int w, int h)
{
    // Zero-filled, so pixels the sphere does not write read as 0, and a refused frame gives an
    // empty vector.
    Frame dst(src.size(), 0);
    // The stride is given in bytes: rows here are tightly packed, 4 bytes per pixel.
    if (!sphere.Render(src.data(), dst.data(), w, h, w * 4))
        return {};
    return dst;
}

}  // namespace

class TestSphere : public QObject {
    Q_OBJECT

private slots:
    void cachedFrameEqualsComputedFrame()
    {
        const int w = 640, h = 480;
        const Frame src = PositionFrame(w, h);
        SphereAnimation sphere;
        // This first frame is at another size, so the 640 x 480 frame after it follows a size
        // change.
        Render(sphere, PositionFrame(320, 240), 320, 240);  // makes the next frame a size change
        const Frame computed = Render(sphere, src, w, h);
        QVERIFY(!computed.empty());
        // Ticks 1 to 19 plus the comparison below are 20 frames after the computed one: 20 x 32 =
        // 640 columns, one full turn.
        for (int tick = 1; tick < 20; ++tick)
            Render(sphere, src, w, h);
        // Twenty turns of 32 columns bring the offset back.
        QVERIFY(Render(sphere, src, w, h) == computed);
    }

    void turnAdvancesTwentiethOfWidth()
    {
        const int w = 640, h = 480;
        const Frame src = PositionFrame(w, h);
        SphereAnimation sphere;
        Frame previous = Render(sphere, src, w, h);
        for (int tick = 0; tick < 20; ++tick) {
            const Frame next = Render(sphere, src, w, h);
            for (const QPoint p : {QPoint(320, 240), QPoint(200, 300), QPoint(320, 10)}) {
                const int before = previous[p.y() * w + p.x()] & 0xFFF;
                const int after = next[p.y() * w + p.x()] & 0xFFF;
                // Adding w keeps the difference positive across the wrap: before 630 and after 22
                // give (22 - 630 + 640) % 640 = 32.
                QCOMPARE((after - before + w) % w, 32);
            }
            previous = next;
        }
    }

    void discRadiusAndBlackOutside_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("r");
        QTest::newRow("960 x 720") << 960 << 720 << 360;
        QTest::newRow("640 x 480") << 640 << 480 << 240;
        // The radius is half the shorter side: 200 x 300 gives 100.
        QTest::newRow("taller than wide") << 200 << 300 << 100;
    }
    void discRadiusAndBlackOutside()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, r);
        SphereAnimation sphere;
        const Frame dst = Render(sphere, PositionFrame(w, h), w, h);
        QVERIFY(!dst.empty());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const long long dx = x - w / 2, dy = y - h / 2;
                // The test checks a strict inequality, so a pixel exactly r from the centre must
                // stay black.
                const bool inside = dx * dx + dy * dy < (long long)r * r;
                const std::uint32_t p = dst[std::size_t(y) * w + x];
                if (inside != (p != 0))
                    QFAIL(qPrintable(QString("pixel (%1, %2)").arg(x).arg(y)));
                // Rows of the picture stay within 1 .. H - 1 and columns within the width.
                if (inside) {
                    const int v = p >> 12 & 0x7FF;
                    QVERIFY(v >= 1 && v <= h - 1);
                    QVERIFY(int(p & 0xFFF) < w);
                }
            }
        // The top of the globe shows the picture's top, its bottom the picture's bottom.
        QVERIFY((dst[std::size_t(h / 2 - r + 1) * w + w / 2] >> 12 & 0x7FF) < std::uint32_t(h / 10));
        QVERIFY((dst[std::size_t(h / 2 + r - 1) * w + w / 2] >> 12 & 0x7FF) > std::uint32_t(h - h / 10));
    }

    void framesTheTableCannotHoldAreRefused_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("largest frame") << 960 << 720 << true;
        // 173641 x 4 = 694564 pixels, the most accepted; 960 x 720 = 691200 fits, while 960 x 724
        // = 695040 does not.
        QTest::newRow("exactly the table") << 694564 / 4 << 4 << true;
        QTest::newRow("one row too many") << 960 << 724 << false;
        QTest::newRow("1024 x 768") << 1024 << 768 << false;
        QTest::newRow("empty") << 0 << 480 << false;
        // Tiny frames would reach row H; they stay inside the picture.
        QTest::newRow("1 x 1") << 1 << 1 << true;
        QTest::newRow("2 x 2") << 2 << 2 << true;
        QTest::newRow("3 x 2") << 3 << 2 << true;
    }
    void framesTheTableCannotHoldAreRefused()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, drawn);
        // One extra word keeps the buffers from being empty when w is 0.
        const Frame src(std::size_t(w) * h + 1, 0x00FFFFFF);
        Frame dst(src.size(), 0);
        QCOMPARE(SphereAnimation().Render(src.data(), dst.data(), w, h, w * 4), drawn);
        if (!drawn)
            QVERIFY(std::all_of(dst.begin(), dst.end(), [](std::uint32_t p) { return p == 0; }));
    }

    void rowStrideIsHonoured()
    {
        const int w = 64, h = 48, pitch = 80;
        std::vector<std::uint32_t> src(std::size_t(pitch) * h, 0x00FF00FF), dst(src.size(), 0);
        SphereAnimation sphere;
        QVERIFY(sphere.Render(src.data(), dst.data(), w, h, pitch * 4));
        for (int y = 0; y < h; ++y)
            for (int x = w; x < pitch; ++x)
                QCOMPARE(dst[std::size_t(y) * pitch + x], 0u);
        // The source is one colour, so the centre shows it wherever it is sampled.
        QCOMPARE(dst[std::size_t(h / 2) * pitch + w / 2], 0x00FF00FFu);
        // A stride 4 bytes shorter than a row of pixels is refused.
        QVERIFY(!sphere.Render(src.data(), dst.data(), w, h, w * 4 - 4));
    }

    void spheresTurnApart()
    {
        // Globes of two sizes played in turn, each beside a twin: every globe keeps
        // its own turn and its own mapping, so twins draw the same frames.
        const Frame large = PositionFrame(640, 480), small = PositionFrame(200, 300);
        SphereAnimation largeSphere, largeTwin, smallSphere, smallTwin;
        for (int tick = 0; tick < 3; ++tick) {
            const Frame largeFrame = Render(largeSphere, large, 640, 480);
            const Frame smallFrame = Render(smallSphere, small, 200, 300);
            // If instances shared turn or mapping state, drawing the other size in between would
            // make the twins differ.
            QVERIFY(Render(largeTwin, large, 640, 480) == largeFrame);
            QVERIFY(Render(smallTwin, small, 200, 300) == smallFrame);
        }
    }
};

QTEST_MAIN(TestSphere)
#include "tst_sphere.moc"
