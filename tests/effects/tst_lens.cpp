// The lens distortions: where each lens samples, the area it writes, its table.
#include "effects/Lens.h"

#include <QtTest>
#include <vector>

namespace {

using LensFn = void (*)(LensTable&, const std::uint32_t*, std::uint32_t*, int, int, int, int, int, float, int);
constexpr std::uint32_t kUnwritten = 0xDEADBEEF;
constexpr int kGuard = 16;  // pixels of guard band around the image in every buffer

// The magnifier needs no table; here it takes one so that the four lenses run alike.
void Magnify(LensTable&, const std::uint32_t* source, std::uint32_t* destination, int width, int height, int cx,
             int cy, int radius, float k, int stride)
{
    LensMagnify(source, destination, width, height, cx, cy, radius, k, stride);
}

struct Lens {
    const char* name;
    LensFn fn;
    float k;
};
const Lens kLenses[] = {
    {"pinch", LensPinch, kPinchFactor},
    {"magnify", Magnify, kMagnifyFactor},
    {"bulge", LensBulge, kBulgeFactor},
    {"twirl", LensTwirl, kTwirlFactor},
};

// An image inside a guard band, so writes outside it can be seen.
struct Buffer {
    int w, h, pitch;
    std::vector<std::uint32_t> words;
    Buffer(int width, int height, bool positions)
        : w(width), h(height), pitch(width + 2 * kGuard), words(std::size_t(pitch) * (height + 2 * kGuard), kUnwritten)
    {
        if (positions)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    at(x, y) = std::uint32_t(y) << 12 | std::uint32_t(x);
    }
    std::uint32_t* image() { return &words[std::size_t(kGuard) * pitch + kGuard]; }
    std::uint32_t& at(int x, int y) { return image()[std::ptrdiff_t(y) * pitch + x]; }
    bool guardUntouched() const
    {
        for (int y = 0; y < h + 2 * kGuard; ++y)
            for (int x = 0; x < pitch; ++x) {
                const bool inImage = x >= kGuard && x < kGuard + w && y >= kGuard && y < kGuard + h;
                if (!inImage && words[std::size_t(y) * pitch + x] != kUnwritten)
                    return false;
            }
        return true;
    }
};

void Run(const Lens& lens, LensTable& table, Buffer& src, Buffer& dst, int cx, int cy, int radius)
{
    lens.fn(table, src.image(), dst.image(), src.w, src.h, cx, cy, radius, lens.k, src.pitch * 4);
}

void Run(const Lens& lens, Buffer& src, Buffer& dst, int cx, int cy, int radius)
{
    LensTable table;
    Run(lens, table, src, dst, cx, cy, radius);
}

}  // namespace

class TestLens : public QObject {
    Q_OBJECT

private slots:
    void centreKeepsItsColourAndEdgesHold_data()
    {
        QTest::addColumn<int>("lens");
        QTest::addColumn<QPoint>("centre");
        for (int i = 0; i < 4; ++i) {
            const QPoint centres[] = {{100, 80}, {199, 149}, {0, 0}, {195, 75}, {60, 147}};
            for (const QPoint c : centres)
                QTest::addRow("%s at (%d, %d)", kLenses[i].name, c.x(), c.y()) << i << c;
        }
    }
    void centreKeepsItsColourAndEdgesHold()
    {
        QFETCH(int, lens);
        QFETCH(QPoint, centre);
        Buffer src(200, 150, true), dst(200, 150, false);
        Run(kLenses[lens], src, dst, centre.x(), centre.y(), 50);
        QCOMPARE(dst.at(centre.x(), centre.y()), src.at(centre.x(), centre.y()));
        QVERIFY(dst.guardUntouched());
        // Exactly the circle is written, every pixel a pixel of the source.
        for (int y = 0; y < src.h; ++y)
            for (int x = 0; x < src.w; ++x) {
                const int dx = x - centre.x(), dy = y - centre.y();
                const std::uint32_t p = dst.at(x, y);
                QCOMPARE(p != kUnwritten, dx * dx + dy * dy < 50 * 50);
                if (p != kUnwritten)
                    QVERIFY(int(p & 0xFFF) < src.w && int(p >> 12) < src.h);
            }
    }

    void areaStartsAtImageEdge()
    {
        // R = 50 at (10, 10): the area's rows and columns start at 0.
        for (const Lens& lens : kLenses) {
            Buffer src(120, 100, true), dst(120, 100, false);
            Run(lens, src, dst, 10, 10, 50);
            QVERIFY2(dst.at(0, 10) != kUnwritten && dst.at(10, 0) != kUnwritten && dst.at(0, 0) != kUnwritten, lens.name);
            QVERIFY(dst.guardUntouched());
        }
    }

    void centreOffImageWritesNothingOutside()
    {
        for (const Lens& lens : kLenses)
            for (const QPoint c : {QPoint(-30, -30), QPoint(260, 40), QPoint(100, 400)}) {
                Buffer src(200, 150, true), dst(200, 150, false);
                Run(lens, src, dst, c.x(), c.y(), 50);
                QVERIFY(dst.guardUntouched());
            }
    }

    void samplesWhereTheLensSays_data()
    {
        QTest::addColumn<int>("lens");
        QTest::addColumn<QPoint>("offset");  // pixel relative to the centre
        QTest::addColumn<QPoint>("sample");  // where it samples, relative to the centre
        // Magnifier, k = 2: dx / k + cx truncated, so -3 / 2 + 100 = 98.5 gives 98.
        QTest::newRow("magnify right and down") << 1 << QPoint(10, 6) << QPoint(5, 3);
        QTest::newRow("magnify left") << 1 << QPoint(-3, 0) << QPoint(-2, 0);
        // Bulge at distance 10 of 50: 10 x (1 - 0.8 cos(pi/10)) = 2.39.
        QTest::newRow("bulge") << 2 << QPoint(10, 0) << QPoint(2, 0);
        // Pinch to the left: the angle is 3.1416 - 0; 10 x (1 + 0.5 cos(pi/10)) = 14.76.
        QTest::newRow("pinch left") << 0 << QPoint(-10, 0) << QPoint(-14, 0);
        // Twirl half-way out turns by the full 1.2 radians.
        QTest::newRow("twirl") << 3 << QPoint(0, 25) << QPoint(-23, 9);
        // Next to the rim the bulge hardly moves anything: 49 x (1 - 0.8 cos(0.49 pi)) = 47.77.
        QTest::newRow("rim of the bulge") << 2 << QPoint(0, -49) << QPoint(0, -47);
    }
    void samplesWhereTheLensSays()
    {
        QFETCH(int, lens);
        QFETCH(QPoint, offset);
        QFETCH(QPoint, sample);
        Buffer src(200, 200, true), dst(200, 200, false);
        Run(kLenses[lens], src, dst, 100, 100, 50);
        QCOMPARE(dst.at(100 + offset.x(), 100 + offset.y()), src.at(100 + sample.x(), 100 + sample.y()));
    }

    void samplesOutsideAreClampedToEdge()
    {
        // The pinch samples about 1.5 times farther out near its centre: next to the
        // right edge those samples come from the last column.
        Buffer src(200, 150, true), dst(200, 150, false);
        Run(kLenses[0], src, dst, 195, 75, 50);
        QCOMPARE(dst.at(199, 75), src.at(199, 75));  // 4 x 1.4985 = 5.99 past the centre: column 200
        QCOMPARE(dst.at(180, 75), src.at(174, 75));  // 15 x 1.4455 = 21.68 before it
    }

    void tableIsRebuiltPerLens()
    {
        Buffer src(200, 150, true);
        LensTable table;
        const auto picture = [&](const Lens& lens) {
            Buffer dst(200, 150, false);
            Run(lens, table, src, dst, 90, 70, 60);
            return dst.words;
        };
        const auto bulge = picture(kLenses[2]);
        const auto twirl = picture(kLenses[3]);
        QVERIFY(bulge != twirl);
        QVERIFY(picture(kLenses[2]) == bulge);
        QVERIFY(picture(kLenses[0]) != bulge);
        // Another radius rebuilds too.
        Buffer small(200, 150, false);
        Run(kLenses[2], table, src, small, 90, 70, 30);
        QVERIFY(small.words != bulge);
        QVERIFY(picture(kLenses[2]) == bulge);
    }

    void tablesKeepTheirOwnLens()
    {
        // Two tables in turn, each with its own lens and radius: each draws what it
        // draws alone, and neither is rebuilt for the other.
        Buffer src(200, 150, true);
        const auto picture = [&](LensTable& table, const Lens& lens, int radius) {
            Buffer dst(200, 150, false);
            Run(lens, table, src, dst, 90, 70, radius);
            return dst.words;
        };
        LensTable wideAlone, narrowAlone;
        const auto bulge = picture(wideAlone, kLenses[2], 60);
        const auto twirl = picture(narrowAlone, kLenses[3], 30);
        LensTable wide, narrow;
        for (int round = 0; round < 2; ++round) {
            QVERIFY(picture(wide, kLenses[2], 60) == bulge);
            QVERIFY(picture(narrow, kLenses[3], 30) == twirl);
        }
        QCOMPARE(wide.Radius(), 60);
        QCOMPARE(narrow.Radius(), 30);
    }

    void degenerateRadiiWriteNothingOutsideCircle_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("written");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("negative") << -5 << 0;
        QTest::newRow("1: the centre only") << 1 << 1;
        QTest::newRow("2") << 2 << 9;
        QTest::newRow("beyond the limit") << kMaxLensRadius + 1 << 0;
    }
    void degenerateRadiiWriteNothingOutsideCircle()
    {
        QFETCH(int, radius);
        QFETCH(int, written);
        for (const Lens& lens : kLenses) {
            Buffer src(40, 30, true), dst(40, 30, false);
            Run(lens, src, dst, 20, 15, radius);
            QVERIFY(dst.guardUntouched());
            QCOMPARE(int(std::count_if(dst.words.begin(), dst.words.end(), [](std::uint32_t p) { return p != kUnwritten; })),
                     written);
            QCOMPARE(dst.at(20, 15), written ? src.at(20, 15) : kUnwritten);
        }
    }
};

QTEST_MAIN(TestLens)
#include "tst_lens.moc"
