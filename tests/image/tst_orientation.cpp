// Photos stored turned or mirrored, with an EXIF orientation saying how to show
// them, open upright: the canvas is made for the upright picture and the saved
// file needs no turning.
#include "common/OrientedJpeg.h"
#include "image/Canvas.h"
#include "image/ExifTags.h"
#include "image/ImageFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Corners = QList<Corner>;  // what shows at the top left, top right, bottom left, bottom right

// Patches the first frame header's height and width.
bool ClaimSize(QByteArray& jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    if (sof < 0 || sof + 9 > jpeg.size())
        return false;
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Corner)

class TestOrientation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (ExiftoolPath().isEmpty())
            QSKIP("exiftool is missing (Debian package libimage-exiftool-perl, installed by scripts/setup.sh)");
        QVERIFY(m_dir.isValid());
    }

    void opensUpright_data()
    {
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<Corners>("corners");
        using enum Corner;
        // A 64 x 48 picture stays a 64 x 48 canvas; stood up, 48 x 64 is widened to 88 x 66.
        const QSize lying(64, 48);
        const QSize standing(88, 66);
        QTest::newRow("1 as stored") << "1" << lying << Corners{TopLeft, TopRight, BottomLeft, BottomRight};
        QTest::newRow("2 mirrored") << "2" << lying << Corners{TopRight, TopLeft, BottomRight, BottomLeft};
        QTest::newRow("3 half turn") << "3" << lying << Corners{BottomRight, BottomLeft, TopRight, TopLeft};
        QTest::newRow("4 upside down") << "4" << lying << Corners{BottomLeft, BottomRight, TopLeft, TopRight};
        QTest::newRow("5 transposed") << "5" << standing << Corners{TopLeft, BottomLeft, TopRight, BottomRight};
        QTest::newRow("6 turned right") << "6" << standing << Corners{BottomLeft, TopLeft, BottomRight, TopRight};
        QTest::newRow("7 transversed") << "7" << standing << Corners{BottomRight, TopRight, BottomLeft, TopLeft};
        QTest::newRow("8 turned left") << "8" << standing << Corners{TopRight, BottomRight, TopLeft, BottomLeft};
        // Damaged blocks show the picture as stored.
        for (const char* value : {"0", "9", "65535"})
            QTest::addRow("%s out of range", value) << value << lying
                                                    << Corners{TopLeft, TopRight, BottomLeft, BottomRight};
    }

    // Opened as a photo is (fitted to the canvas's largest size), placed on its
    // canvas, saved with its Make and Model, read again.
    void opensUpright()
    {
        QFETCH(QString, orientation);
        QFETCH(QSize, canvas);
        QFETCH(Corners, corners);
        const QString path = m_dir.filePath(QStringLiteral("photo-%1.jpg").arg(orientation));
        const QString failure = WriteTaggedJpeg(QuarterPicture(64, 48), path,
                                                {QStringLiteral("-Orientation#=") + orientation, QStringLiteral("-Make=Zelkor"),
                                                 QStringLiteral("-Model=Tumblo camera")});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(ExiftoolOrientation(path), orientation);

        const QImage photo = LoadImageFile(path, kCanvasMaxWidth, kCanvasMaxHeight);
        const QSize upright = canvas == QSize(64, 48) ? QSize(64, 48) : QSize(48, 64);
        QCOMPARE(photo.size(), upright);
        QCOMPARE(ImageFileSize(path), upright);
        QCOMPARE(GetPropertyItem(photo, kPropertyMake),
                 std::optional(PropertyItem{kPropertyMake, kPropertyTypeAscii, QByteArray("Zelkor", 7)}));

        QImage placed = MakeCanvas(photo);
        QCOMPARE(placed.size(), canvas);
        // Three pixels in from each corner of the photo on the canvas.
        const QRect area(QPoint((canvas.width() - upright.width()) / 2, (canvas.height() - upright.height()) / 2),
                         upright);
        const QPoint samples[] = {area.topLeft() + QPoint(3, 3), area.topRight() + QPoint(-3, 3),
                                  area.bottomLeft() + QPoint(3, -3), area.bottomRight() + QPoint(-3, -3)};
        for (int i = 0; i < 4; ++i) {
            const QRgb shown = placed.pixel(samples[i]);
            QVERIFY2(NearColour(shown, QuarterColour(corners[i])),
                     qPrintable(QStringLiteral("corner %1 shows #%2").arg(i).arg(shown, 8, 16, QChar(u'0'))));
        }

        for (const PropertyItem& item : ReadMakerItems(path))
            SetPropertyItem(placed, item);
        const QString saved = m_dir.filePath(QStringLiteral("saved-%1.jpg").arg(orientation));
        QCOMPARE(SaveJpeg(placed, saved), 1);
        QCOMPARE(ExiftoolOrientation(saved), QString());
        const CameraExif savedExif = ReadCameraExif(saved);
        QCOMPARE(savedExif.orientation, kOrientationUpright);
        QCOMPARE(savedExif.makerItems.size(), 2);
        QCOMPARE(LoadImageFile(saved).size(), canvas);
    }

    // A thumbnail's box is for the upright picture: a photo on its side is decoded
    // at the scale that still covers the box once turned.
    void fitBoxHoldsTheUprightPicture_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QString>("orientation");
        QTest::newRow("stored upright") << QSize(400, 800) << "1";
        QTest::newRow("stored turned left") << QSize(800, 400) << "6";
        QTest::newRow("stored turned right") << QSize(800, 400) << "8";
    }

    void fitBoxHoldsTheUprightPicture()
    {
        QFETCH(QSize, stored);
        QFETCH(QString, orientation);
        const QString path = m_dir.filePath(QStringLiteral("big-%1.jpg").arg(orientation));
        const QString failure = WriteTaggedJpeg(QuarterPicture(stored.width(), stored.height()), path,
                                                {QStringLiteral("-Orientation#=") + orientation});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(ImageFileSize(path), QSize(400, 800));
        QCOMPARE(LoadImageFile(path, 100, 200).size(), QSize(100, 200));
        QCOMPARE(LoadImageFile(path, 1000, 1000).size(), QSize(400, 800));
    }

    // Turning holds two copies: a picture on its side that takes more than half
    // the budget opens only at a reduced scale.
    void turningKeepsToTheBudget()
    {
        const QString path = m_dir.filePath(QStringLiteral("claims-large.jpg"));
        const QString failure = WriteTaggedJpeg(QuarterPicture(64, 48), path, {QStringLiteral("-Orientation#=6")});
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray jpeg = file.readAll();
        // 8000 x 6000 at 4 bytes a pixel is within the budget once, not twice.
        QVERIFY(ClaimSize(jpeg, 8000, 6000));
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(jpeg), jpeg.size());
        file.close();

        QCOMPARE(ImageFileSize(path), QSize(6000, 8000));
        QVERIFY(LoadImageFile(path).isNull());
        QCOMPARE(LoadImageFile(path, kCanvasMaxWidth, kCanvasMaxHeight).size(), QSize(1500, 2000));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestOrientation)
#include "tst_orientation.moc"
