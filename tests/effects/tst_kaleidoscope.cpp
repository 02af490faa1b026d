// The kaleidoscope: tile size, where the tile is cut, the layouts and their drawing.
#include "effects/Kaleidoscope/KaleidoscopePattern.h"
#include "port/AppGlobals.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every pixel different: the tile's colours tell where it was cut.
QImage Photo(int w, int h)
{
    // Each pixel's colour encodes its place, so a copied block shows where it came from: red holds
    // the low byte of x, green the low byte of y, and blue holds x's and y's high bits. For
    // example, (300, 260) gives red 44, green 4 and blue 1 << 4 | 1 = 17. Colours stay distinct
    // while both sides are under 4096.
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x >> 8) << 4 | (y >> 8)));
    return image;
}

// Creates the folder path if needed and writes one PNG shape there; returns false if either step
// fails.
bool SaveShape(const QString& folder, const QString& name, QSize size)
{
    QImage shape(size, QImage::Format_ARGB32);
    shape.fill(Qt::black);  // opaque everywhere: only the alpha counts
    return QDir().mkpath(folder) && shape.save(folder + "/" + name, "PNG");
}

// For 90, 180 and 270 degrees a 30 x 30 tile stays 30 x 30, so it can be compared with a block of
// the output. At 0 degrees the tile is returned as it is.
QImage Turned(const QImage& tile, int degrees)
{
    return degrees ? tile.transformed(QTransform().rotate(degrees)) : tile;
}

}  // namespace

// m_app stands in for the application folder: initTestCase puts one 64 x 64 shape per type in its
// data/merge folder, and every test that does not swap g_appFolder loads shapes from there.
class TestKaleidoscope : public QObject {
    Q_OBJECT

    QTemporaryDir m_app;

private slots:
    void initTestCase()
    {
        for (int type = 0; type < kKaleidoscopeShapeCount; ++type)
            QVERIFY(SaveShape(m_app.filePath("data/merge"), KaleidoscopePattern::ShapeName(type), QSize(64, 64)));
        // The trailing slash is kept because missingShapeDrawsNothing and
        // degenerateLayoutsStayBounded build their folders the same way.
        g_appFolder = m_app.path() + "/";
    }

    void tileSize_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("shape");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("tile");
        // For a square shape, size 0 gives a box of 1/16 of each side, 640 / 16 by 480 / 16 = 40 x
        // 30, so the tile is limited to 30 x 30 by the height.
        QTest::newRow("size 0: box 40 x 30") << QSize(640, 480) << QSize(64, 64) << 0 << QSize(30, 30);
        QTest::newRow("size 100: box 320 x 240") << QSize(640, 480) << QSize(64, 64) << 100 << QSize(240, 240);
        // Half-way between the two boxes is 180 x 135, and the square shape is again limited by
        // the height.
        QTest::newRow("size 50") << QSize(640, 480) << QSize(64, 64) << 50 << QSize(135, 135);
        // A wide shape scales by min(40 / 100, 30 / 50) = 0.4 and gives 40 x 20; the tall one on
        // the next row scales by min(40 / 50, 30 / 100) = 0.3 and gives 15 x 30.
        QTest::newRow("wide shape fills the box width") << QSize(640, 480) << QSize(100, 50) << 0 << QSize(40, 20);
        QTest::newRow("tall shape fills the box height") << QSize(640, 480) << QSize(50, 100) << 0 << QSize(15, 30);
    }
    void tileSize()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, shape);
        QFETCH(int, size);
        QFETCH(QSize, tile);
        const PixelSize ts = KaleidoscopePattern::TileSize(photo.width(), photo.height(), shape.width(), shape.height(), size);
        QCOMPARE(QSize(ts.cx, ts.cy), tile);
    }

    void clickIsMovedSoTileLiesInside_data()
    {
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<QPoint>("cut");  // top-left corner of the 30 x 30 tile in the photo
        QTest::newRow("top-left corner") << QPoint(0, 0) << QPoint(0, 0);
        // The cut corner is the click minus half a tile, kept inside the photo: 639 - 15 = 624 is
        // pulled back to 609 = 640 - 30 - 1, and 479 - 15 to 449.
        QTest::newRow("bottom-right corner") << QPoint(639, 479) << QPoint(609, 449);
        // Here only y is clamped: 5 - 15 = -10 becomes 0, while x stays at 320 - 15.
        QTest::newRow("top edge") << QPoint(320, 5) << QPoint(305, 0);
        QTest::newRow("inside") << QPoint(100, 200) << QPoint(85, 185);
    }
    void clickIsMovedSoTileLiesInside()
    {
        QFETCH(QPoint, click);
        QFETCH(QPoint, cut);
        const QImage photo = Photo(640, 480);
        QImage out;
        KaleidoscopePattern kalei;
        kalei.SetType(5);
        // Size 0 on 640 x 480 gives the 30 x 30 tile of the tileSize rows.
        QVERIFY(kalei.Render(photo, out, click.x(), click.y(), 0));
        // The centre keeps the click as given, not the corner the tile was moved to.
        QCOMPARE(kalei.GetCentre(), PixelPoint(click.x(), click.y()));
        // Type 5 on 640 x 480 with 30 x 30 tiles: row 1 (y = 30), column 2 (x = 35) shows the tile as cut.
        QCOMPARE(out.copy(35, 30, 30, 30), photo.copy(QRect(cut, QSize(30, 30))));
    }

    void centredGridStartColumn_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QPoint>("first");
        // The spare width is split evenly and the grid then steps back one tile, so the left edge
        // is covered: 640 mod 30 = 10, half is 5, so the grid starts at 5 - 30 = -25.
        QTest::newRow("width not a multiple of the tile") << QSize(640, 480) << QPoint(5 - 30, 0);
        QTest::newRow("width a multiple of the tile") << QSize(600, 480) << QPoint(0, 0);
        // 470 high gives a 29-pixel tile: 640 mod 29 = 2 gives 1 - 29, and 470 mod 29 = 6 gives 3
        // - 29.
        QTest::newRow("neither side a multiple") << QSize(640, 470) << QPoint(1 - 29, 3 - 29);
    }
    void centredGridStartColumn()
    {
        QFETCH(QSize, photo);
        QFETCH(QPoint, first);
        QImage out;
        KaleidoscopePattern kalei;
        kalei.SetType(5);
        QVERIFY(kalei.Render(Photo(photo.width(), photo.height()), out, 300, 200, 0));
        QCOMPARE(kalei.GetPoints().front(), PixelPoint(first.x(), first.y()));
    }

    void prismRotations_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("first");   // degrees the tile at the point is turned
        QTest::addColumn<int>("second");  // degrees the tile half a tile further is turned
        QTest::newRow("odd row, column 0") << 1 << 0 << 180 << 270;
        QTest::newRow("odd row, column 1") << 1 << 1 << 0 << 0;
        QTest::newRow("even row, column 0") << 2 << 0 << 0 << 90;
        QTest::newRow("even row, column 1") << 2 << 1 << 180 << 270;
        QTest::newRow("even row, column 2") << 2 << 2 << 0 << 0;
        QTest::newRow("even row, column 5") << 2 << 5 << 0 << 0;
    }
    void prismRotations()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, first);
        QFETCH(int, second);
        const QImage photo = Photo(600, 480);
        QImage out;
        KaleidoscopePattern kalei;
        kalei.SetType(4);
        QVERIFY(kalei.Render(photo, out, 300, 240, 0));
        // This is the tile cut around the click (300 - 15, 240 - 15), which lies inside the photo,
        // so it is not moved.
        const QImage tile = photo.copy(285, 225, 30, 30);
        // 30 x 30 tiles, grid from (-15, -15): the point of (row, col) is (30 col - 15, 30 row - 15).
        const int px = 30 * col - 15;
        const int py = 30 * row - 15;
        // Each row holds 21 points, at x = -15, 15, …, 585, which gives the index row * 21 + col.
        QCOMPARE(kalei.GetPoints()[std::size_t(row) * 21 + col], PixelPoint(px, py));
        // The quarters no later tile covers: the first picture's top-right, the second's top-left.
        QCOMPARE(out.copy(px + 15, py, 15, 15), Turned(tile, first).copy(15, 0, 15, 15));
        QCOMPARE(out.copy(px + 15, py + 15, 15, 15), Turned(tile, second).copy(0, 0, 15, 15));
    }

    void renderingIsRepeatable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        for (int type = 0; type < kKaleidoscopeShapeCount; ++type)
            for (int size : {0, 100})
                QTest::addRow("type %d size %d", type, size) << type << size;
    }
    void renderingIsRepeatable()
    {
        QFETCH(int, type);
        QFETCH(int, size);
        // Every type is drawn at the smallest and the largest size, from the same click.
        const QImage photo = Photo(320, 240);
        KaleidoscopePattern kalei;
        kalei.SetType(type);
        QImage first;
        QVERIFY(kalei.Render(photo, first, 200, 100, size));
        QVERIFY(kalei.IsRendered());
        QVERIFY(!kalei.GetPoints().empty());
        QCOMPARE(first.format(), QImage::Format_ARGB32);
        // Every output pixel must be fully opaque, whatever the shape's alpha leaves uncovered.
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                QCOMPARE(qAlpha(first.pixel(x, y)), 255);
        // Again on the photo itself, as the photo window does, and through Rerender.
        QImage canvas = photo;
        // Source and destination are the same image here, so this only matches if the drawing's
        // own writes never feed back into what it reads.
        QVERIFY(kalei.Render(canvas, canvas, 200, 100, size));
        QCOMPARE(canvas, first);
        QImage again;
        // Rerender takes the centre, size and type stored by the last Render, so it needs no
        // click.
        QVERIFY(kalei.Rerender(photo, again));
        QCOMPARE(again, first);
    }

    void missingShapeDrawsNothing()
    {
        QTemporaryDir empty;
        const QString folder = g_appFolder;
        // An empty folder has no shape files, so the render must fail before drawing anything.
        g_appFolder = empty.path() + "/";
        QImage out = Photo(64, 48);
        const QImage before = out;
        KaleidoscopePattern kalei;
        QVERIFY(!kalei.Render(Photo(320, 240), out, 10, 10, 50));
        QCOMPARE(out, before);
        QVERIFY(!kalei.IsRendered());
        // Centre and size are stored even when the render fails.
        QCOMPARE(kalei.GetCentre(), PixelPoint(10, 10));
        QCOMPARE(kalei.GetSize(), 50);
        // The folder is restored first, so the second refusal comes only from the type, which is
        // one past the last shape.
        g_appFolder = folder;
        kalei.SetType(kKaleidoscopeShapeCount);
        QVERIFY(!kalei.Render(Photo(320, 240), out, 10, 10, 50));
        QCOMPARE(out, before);
    }

    void degenerateLayoutsStayBounded()
    {
        // Slanted rows of a very wide tile never advance downward; a photo too small
        // for a tile has nothing to repeat.
        QTemporaryDir app;
        // A 200 x 20 shape in a 20 x 15 box (size 0 on 320 x 240) scales by 0.1, giving a 20 x 2
        // tile.
        QVERIFY(SaveShape(app.filePath("data/merge"), KaleidoscopePattern::ShapeName(6), QSize(200, 20)));
        const QString folder = g_appFolder;
        g_appFolder = app.path() + "/";
        KaleidoscopePattern kalei;
        kalei.SetType(6);
        QImage out;
        QVERIFY(kalei.Render(Photo(320, 240), out, 100, 100, 0));
        // Such a layout is stopped at kMaxKaleidoscopePoints points.
        QCOMPARE(int(kalei.GetPoints().size()), kMaxKaleidoscopePoints);
        // On 10 x 10 the box would be 10 / 16 of a pixel wide, so no tile can be cut.
        QVERIFY(!kalei.Render(Photo(10, 10), out, 5, 5, 0));
        g_appFolder = folder;
    }
};

QTEST_MAIN(TestKaleidoscope)
#include "tst_kaleidoscope.moc"
