// The white 4:3 canvas a photo is opened on.
#include "image/Canvas.h"

#include "image/ImageFile.h"

#include <QtTest>

class TestCanvas : public QObject {
    Q_OBJECT

private slots:
    // The rows show a 4:3 canvas of at most 1600 x 1200 with the photo centred on it. For the
    // portrait row, a height of 640 needs a width of at least 853.3, which is rounded up to 856, a
    // multiple of 4. The height is then 856 * 3 / 4 = 642, and the photo sits at ((856 - 480) / 2,
    // (642 - 640) / 2) = (188, 1).
    void canvasSize_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QRect>("photoArea");
        QTest::addColumn<QImage::Format>("format");
        const auto argb = QImage::Format_ARGB32;
        QTest::newRow("4:3") << QSize(640, 480) << QSize(640, 480) << QRect(0, 0, 640, 480) << argb;
        QTest::newRow("portrait, widened to a multiple of 4")
            << QSize(480, 640) << QSize(856, 642) << QRect(188, 1, 480, 640) << argb;
        QTest::newRow("wider than 4:3") << QSize(1000, 500) << QSize(1000, 750) << QRect(0, 125, 1000, 500) << argb;
        // Photos larger than 1600 x 1200 are scaled down to fit inside it, keeping their shape.
        QTest::newRow("larger 4:3, scaled down")
            << QSize(2048, 1536) << QSize(1600, 1200) << QRect(0, 0, 1600, 1200) << argb;
        QTest::newRow("camera photo, scaled down")
            << QSize(4000, 3000) << QSize(1600, 1200) << QRect(0, 0, 1600, 1200) << argb;
        // The photo is halved to 500 x 1200 to fit the height, then centred at x = (1600 - 500) /
        // 2 = 550.
        QTest::newRow("tall, scaled down") << QSize(1000, 2400) << QSize(1600, 1200) << QRect(550, 0, 500, 1200) << argb;
        // 1 x 1 widens to 4 x 3. Centring uses integer halves, (4 - 1) / 2 = 1 and (3 - 1) / 2 =
        // 1.
        QTest::newRow("tiny") << QSize(1, 1) << QSize(4, 3) << QRect(1, 1, 1, 1) << argb;
        QTest::newRow("32-bit RGB photo") << QSize(640, 480) << QSize(640, 480) << QRect(0, 0, 640, 480)
                                          << QImage::Format_RGB32;
        QTest::newRow("24-bit photo, scaled down")
            << QSize(2000, 1000) << QSize(1600, 1200) << QRect(0, 200, 1600, 800) << QImage::Format_RGB888;
    }

    void canvasSize()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, canvas);
        QFETCH(QRect, photoArea);
        QFETCH(QImage::Format, format);
        QImage source(photo, format);
        source.fill(qRgb(10, 120, 230));
        // The source is tagged so the test can check that MakeCanvas does not carry property items
        // over to the canvas.
        SetPropertyItem(source, {kPropertyMake, kPropertyTypeAscii, QByteArray("Zelkor", 7)});
        const QImage result = MakeCanvas(source);
        QCOMPARE(result.size(), canvas);
        QCOMPARE(result.format(), QImage::Format_ARGB32);
        QVERIFY(!GetPropertyItem(result, kPropertyMake)); // the photo window decides which tags are kept

        const QRgb blue = qRgb(10, 120, 230);
        const QRgb white = qRgb(255, 255, 255);
        // The photo's corners hold its colour, and the first pixel past each side is white. Each
        // side is checked only where the canvas has a border there.
        QCOMPARE(result.pixel(photoArea.topLeft()), blue);
        QCOMPARE(result.pixel(photoArea.bottomRight()), blue);
        if (photoArea.left() > 0)
            QCOMPARE(result.pixel(photoArea.left() - 1, photoArea.top()), white);
        if (photoArea.right() + 1 < canvas.width())
            QCOMPARE(result.pixel(photoArea.right() + 1, photoArea.bottom()), white);
        if (photoArea.top() > 0)
            QCOMPARE(result.pixel(photoArea.left(), photoArea.top() - 1), white);
        if (photoArea.bottom() + 1 < canvas.height())
            QCOMPARE(result.pixel(photoArea.right(), photoArea.bottom() + 1), white);

        source.fill(Qt::black); // the canvas is a picture of its own
        QCOMPARE(result.pixel(photoArea.topLeft()), blue);
    }

    // The one near-opaque pixel is lost in the halving, and the centre comes out pure white. So
    // transparent areas are laid over white, not black. A null source gives a null canvas.
    void translucentPhotoIsBlendedOnWhite()
    {
        QImage source(3200, 2400, QImage::Format_ARGB32);
        source.fill(qRgba(0, 0, 0, 0));
        source.setPixel(0, 0, qRgba(0, 0, 0, 254)); // not quite opaque
        const QImage result = MakeCanvas(source);
        QCOMPARE(result.size(), QSize(1600, 1200));
        QCOMPARE(result.pixel(800, 600), qRgb(255, 255, 255));
        QVERIFY(MakeCanvas(QImage()).isNull());
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
