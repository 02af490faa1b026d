// Scaled and 24-bit copies, and regions of the opaque pixels.
#include "image/Bitmaps.h"

#include <QtTest>
#include <vector>

namespace {

// Builds a w x h ARGB32 image with every pixel set to argb. The tests then change single pixels
// with setPixel to make their fixtures.
QImage Filled(int w, int h, QRgb argb)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(argb);
    return image;
}

// Two regions cover the same pixels exactly when their symmetric difference is empty. This
// compares area whatever rectangles each region was split into.
bool SameArea(const QRegion& a, const QRegion& b)
{
    return (a ^ b).isEmpty();
}

// Accepts when each of red, green, blue and alpha differs by at most tolerance. For example, with
// tolerance 2, (200,100,50,128) matches (201,99,50,127).
bool Near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance && qAbs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

} // namespace

class TestBitmaps : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a bitmap with the region expected from it. By these rows, any pixel with
    // non-zero alpha counts, except a pixel of exactly the marker colour (0,0,32), which is left
    // out whatever its alpha.
    void regionOfOpaquePixels_data()
    {
        QTest::addColumn<QImage>("bitmap");
        QTest::addColumn<QRegion>("expected");
        const QRgb red = qRgb(255, 0, 0);
        // The colour is red but every alpha is 0, so the region is empty.
        QTest::newRow("fully transparent") << Filled(10, 6, qRgba(255, 0, 0, 0)) << QRegion();
        QTest::newRow("fully opaque") << Filled(10, 6, red) << QRegion(0, 0, 10, 6);

        // Expected is the whole 10 x 6 rectangle with the single pixel at (3,2) cut out.
        QImage marker = Filled(10, 6, red);
        marker.setPixel(3, 2, qRgb(0, 0, 32));
        QTest::newRow("an opaque pixel of the marker colour")
            << marker << QRegion(0, 0, 10, 6).subtracted(QRegion(3, 2, 1, 1));

        // Blue 33 is one step from the marker and stays in the region, so the marker is matched
        // exactly, not as a range.
        QImage nearMarker = Filled(10, 6, red);
        nearMarker.setPixel(3, 2, qRgb(0, 0, 33));
        QTest::newRow("a colour next to the marker") << nearMarker << QRegion(0, 0, 10, 6);

        // On row 1, (1,1) has alpha 40 and counts, while (2,1) is the marker at alpha 40 and is
        // left out. (5,1) and (6,1) are neighbours and join into one 2 x 1 run.
        QImage translucent = Filled(10, 6, qRgba(0, 0, 0, 0));
        translucent.setPixel(1, 1, qRgba(255, 255, 255, 40));
        translucent.setPixel(2, 1, qRgba(0, 0, 32, 40));
        translucent.setPixel(5, 1, qRgba(0, 0, 0, 255));
        translucent.setPixel(6, 1, qRgba(0, 0, 0, 255));
        QTest::newRow("translucent pixels count, two runs in a row")
            << translucent << QRegion(1, 1, 1, 1).united(QRegion(5, 1, 2, 1));
        QTest::newRow("null") << QImage() << QRegion();
    }

    // Only the covered area is compared. On failure the message gives how many rectangles the
    // region was built from.
    void regionOfOpaquePixels()
    {
        QFETCH(QImage, bitmap);
        QFETCH(QRegion, expected);
        const QRegion region = RegionFromBitmap(bitmap);
        QVERIFY2(SameArea(region, expected), qPrintable(QStringLiteral("%1 rectangles").arg(region.rectCount())));
    }

    // A checkerboard has one run per opaque pixel, 5000 here: the region is built
    // from several blocks and must cover exactly what one block of all runs covers.
    void manyRunsGiveTheSameRegionAsOneBlock()
    {
        const int w = 100;
        const int h = 100;
        QImage board = Filled(w, h, qRgba(0, 0, 0, 0));
        std::vector<QRect> runs;
        // Row y starts at x = y % 2 and steps by 2, so the set pixels are those with x + y even.
        // That is 50 per row and 5000 in all, and no two touch on a row.
        for (int y = 0; y < h; ++y)
            for (int x = (y % 2); x < w; x += 2) {
                board.setPixel(x, y, qRgb(10, 200, 10));
                runs.emplace_back(x, y, 1, 1);
            }
        QRegion oneBlock;
        // The reference region is built in one setRects call from all 5000 single-pixel
        // rectangles.
        oneBlock.setRects(runs.data(), int(runs.size()));

        const QRegion region = RegionFromBitmap(board);
        QVERIFY(SameArea(region, oneBlock));
        // Besides the area check, every pixel is tested: it lies inside exactly when x + y is
        // even.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                QCOMPARE(region.contains(QPoint(x, y)), (x + y) % 2 == 0);
    }

    // The rows show that each channel's range runs from the key up to key + tolerance, clamped at
    // 255. Pixels with every channel inside the range are left out and all others are in the
    // region. Alpha is ignored.
    void keyRangeWithTolerance_data()
    {
        QTest::addColumn<unsigned>("key");
        QTest::addColumn<unsigned>("tolerance");
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<bool>("inRegion");
        // The ranges are 0x10-0x15, 0x20-0x25 and 0x30-0x35, and each channel of this pixel lies
        // within them, at the top end or below.
        QTest::newRow("inside the range") << 0x102030u << 0x050505u << qRgb(0x15, 0x22, 0x35) << false;
        QTest::newRow("one channel above") << 0x102030u << 0x050505u << qRgb(0x15, 0x26, 0x35) << true;
        // Red 0x0F is one under the key's 0x10, and the range does not reach below the key.
        QTest::newRow("one channel below") << 0x102030u << 0x050505u << qRgb(0x0F, 0x20, 0x30) << true;
        // 0xF0 + 0x30 passes 255 and is clamped to 255, so white falls inside the range.
        QTest::newRow("range clamped at 255") << 0xF0F0F0u << 0x303030u << qRgb(255, 255, 255) << false;
        QTest::newRow("alpha is not looked at") << 0x000000u << 0x000000u << qRgba(0, 0, 0, 255) << false;
    }

    void keyRangeWithTolerance()
    {
        QFETCH(unsigned, key);
        QFETCH(unsigned, tolerance);
        QFETCH(QRgb, pixel);
        QFETCH(bool, inRegion);
        // A uniform 3 x 2 picture gives either the whole rectangle or nothing.
        const QRegion region = BitmapToRegion(Filled(3, 2, pixel), key, tolerance);
        QVERIFY(SameArea(region, inRegion ? QRegion(0, 0, 3, 2) : QRegion()));
    }

    // A uniform translucent 4 x 4 picture is scaled to 9 x 2 and stays ARGB32, with colour and
    // alpha kept within 2. A zero or negative size, or a null source, gives a null image.
    void scaledCopy()
    {
        const QImage source = Filled(4, 4, qRgba(200, 100, 50, 128));
        const QImage scaled = ScaleBitmap(source, 9, 2);
        QCOMPARE(scaled.size(), QSize(9, 2));
        QCOMPARE(scaled.format(), QImage::Format_ARGB32);
        QVERIFY(Near(scaled.pixel(4, 1), source.pixel(0, 0), 2));
        QVERIFY(ScaleBitmap(source, 0, 5).isNull());
        QVERIFY(ScaleBitmap(source, 5, -1).isNull());
        QVERIFY(ScaleBitmap(QImage(), 5, 5).isNull());
    }

    void copyIn24Bits_data()
    {
        QTest::addColumn<QImage>("bitmap");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("opaque") << Filled(3, 3, qRgb(200, 100, 50)) << qRgb(200, 100, 50);
        // Alpha is dropped as if the pixel were laid over black: 200 * 128 / 255 is about 100,
        // which gives (100, 50, 25) within the tolerance of 1.
        QTest::newRow("translucent, over black") << Filled(3, 3, qRgba(200, 100, 50, 128)) << qRgb(100, 50, 25);
        QTest::newRow("transparent") << Filled(3, 3, qRgba(200, 100, 50, 0)) << qRgb(0, 0, 0);
        QImage rgb(3, 3, QImage::Format_RGB32);
        rgb.fill(qRgb(1, 2, 3));
        // RGB32 has no alpha to fold in, so the colour comes through unchanged.
        QTest::newRow("32-bit RGB") << rgb << qRgb(1, 2, 3);
    }

    void copyIn24Bits()
    {
        QFETCH(QImage, bitmap);
        QFETCH(QRgb, expected);
        // The copy is always RGB888 and the same size as its source. A null input gives a null
        // copy.
        const QImage copy = CloneRgb24(bitmap);
        QCOMPARE(copy.format(), QImage::Format_RGB888);
        QCOMPARE(copy.size(), bitmap.size());
        QVERIFY(Near(copy.pixel(2, 2), expected, 1));
        QVERIFY(CloneRgb24(QImage()).isNull());
    }
};

QTEST_MAIN(TestBitmaps)
#include "tst_bitmaps.moc"
