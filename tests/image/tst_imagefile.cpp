// Decoding picture files, property items and JPEG saving.
#include "image/ImageFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <libexif/exif-data.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Red rises to the right, green rises downward and blue is fixed at 128. The centre of any size is
// therefore near (127,127,128); for 1000 x 800, (500 * 255 / 1000, 400 * 255 / 800) = (127, 127).
// Tests use this to check that decoding and reduction keep the picture in place.
QImage Gradient(int w, int h, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return image;
}

// Random pixels, which compress badly: their JPEG is large.
QImage Noise(int w, int h)
{
    // The fixed seed gives the same pixels on each run. Alpha is forced to 255 after each random
    // value.
    QImage image(w, h, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000);
    return image;
}

// Encodes into memory with QImageWriter. The quality setting matters only for lossy formats such
// as JPEG.
QByteArray Encode(const QImage& image, const char* format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// Bitwise reflected CRC-32 with polynomial 0xEDB88320, starting from all ones and inverted at the
// end. This is the checksum PNG chunks carry.
quint32 Crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFF;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Writes the low `bytes` bytes of value, most significant first. For example, 0x1234 with 2 bytes
// gives 0x12 then 0x34.
void PutBigEndian(QByteArray& data, qsizetype at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        data[at + i] = char(value >> (8 * (bytes - 1 - i)));
}

// A valid small PNG whose header (with a correct checksum) claims another size.
QByteArray PngClaiming(int w, int h)
{
    QByteArray png = Encode(Gradient(2, 2), "png");
    // The 8-byte signature is followed by the IHDR length and type, so width sits at 16 and height
    // at 20.
    PutBigEndian(png, 16, quint32(w), 4);
    PutBigEndian(png, 20, quint32(h), 4);
    // The chunk CRC covers the 4-byte type and 13 data bytes (17 bytes from offset 12) and is
    // stored right after them, at 29.
    PutBigEndian(png, 29, Crc32(png.mid(12, 17)), 4);
    return png;
}

// A valid small JPEG whose frame header claims another size.
QByteArray JpegClaiming(int w, int h)
{
    QByteArray jpeg = Encode(Gradient(16, 16), "jpeg");
    // After the SOF0 marker come a 2-byte length and a 1-byte precision. The height is at +5 and
    // the width at +7.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    PutBigEndian(jpeg, sof + 5, quint32(h), 2);
    PutBigEndian(jpeg, sof + 7, quint32(w), 2);
    return jpeg;
}

// These small pictures are ones Qt can recognise by content. The loader is expected to turn them
// away.
const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"48\">"
                        "<rect width=\"64\" height=\"48\" fill=\"red\"/></svg>";
const QByteArray kXpm = "/* XPM */\nstatic const char *x[] = {\"2 2 1 1\", \". c #FF0000\", \"..\", \"..\"};\n";
const QByteArray kGif = QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c"
                                            "00000000010001000002024401003b");

// Only red, green and blue are compared; alpha is ignored.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

PropertyItem Ascii(std::uint32_t id, const QByteArray& text)
{
    // The terminating NUL is stored as part of the item, so a 6-character text becomes 7 bytes.
    return {id, kPropertyTypeAscii, text + '\0'};
}

} // namespace

class TestImageFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // A fixture that cannot be written ends the whole run, since every test needs it on disk.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write fixture %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        // Qt's own allocation check would refuse all but tiny pictures under this
        // setting; the loader's own budget decides instead.
        qputenv("QT_IMAGEIO_MAXALLOC", "1");
        QVERIFY(m_dir.isValid());
    }

    // The file name's extension does not decide the format: a JPEG named .png still decodes. Empty
    // or damaged files, and headers claiming huge sizes, give a null image. 8000 x 7000 at 4 bytes
    // a pixel is 224,000,000 bytes, which the row expects to be refused.
    void decodesByContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        const QImage photo = Gradient(1000, 800);
        QTest::newRow("jpeg") << "a.jpg" << Encode(photo, "jpeg") << QSize(1000, 800);
        QTest::newRow("png") << "a.png" << Encode(photo, "png") << QSize(1000, 800);
        QTest::newRow("bmp") << "a.bmp" << Encode(photo, "bmp") << QSize(1000, 800);
        QTest::newRow("jpeg named .png") << "b.png" << Encode(photo, "jpeg") << QSize(1000, 800);
        QTest::newRow("empty") << "empty.jpg" << QByteArray() << QSize();
        QTest::newRow("corrupt jpeg") << "corrupt.jpg" << QByteArray("\xFF\xD8\xFF\xE0 not really a jpeg") << QSize();
        QTest::newRow("corrupt png") << "corrupt.png" << Encode(photo, "png").left(40) << QSize();
        QTest::newRow("png claiming 60000 x 60000") << "bomb.png" << PngClaiming(60000, 60000) << QSize();
        QTest::newRow("png claiming beyond budget") << "big.png" << PngClaiming(8000, 7000) << QSize();
        QTest::newRow("jpeg claiming 65000 x 65000") << "bomb.jpg" << JpegClaiming(65000, 65000) << QSize();
    }

    void decodesByContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        const QString path = Write(name, bytes);
        const QImage image = LoadImageFile(path);
        // A null QImage has size (0,0), while QSize() is (-1,-1), so failing rows are mapped to
        // (0,0) before comparing.
        QCOMPARE(image.size(), size.isValid() ? size : QSize(0, 0));
        // 1000 x 800 already fits a 1600 x 1200 box, so passing the box must give the same result.
        QCOMPARE(LoadImageFile(path, 1600, 1200).size(), image.size());
        if (!image.isNull()) {
            QCOMPARE(image.format(), QImage::Format_ARGB32);
            QVERIFY(Near(image.pixel(500, 400), qRgb(127, 127, 128), 6));
            // ImageFileSize reports the size stored in the file.
            QCOMPARE(ImageFileSize(path), size);
        }
    }

    // A missing file gives a null image and an invalid size.
    void missingFileIsEmpty()
    {
        QVERIFY(LoadImageFile(m_dir.filePath("absent.jpg")).isNull());
        QVERIFY(!ImageFileSize(m_dir.filePath("absent.jpg")).isValid());
    }

    // Pictures that Qt would decode by their content never reach those decoders.
    void disguisedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("svg") << kSvg;
        QTest::newRow("xpm") << kXpm;
        QTest::newRow("gif") << kGif;
    }

    // Qt first decodes the fixture by sniffing its content. This proves the later null result
    // comes from the loader refusing it, not from a broken fixture.
    void disguisedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        const QString path = Write(QStringLiteral("disguised.jpg"), bytes);
        QImageReader sniffing(path);
        sniffing.setDecideFormatFromContent(true);
        QVERIFY2(!sniffing.read().isNull(), "the fixture should be a picture Qt can decode");
        QVERIFY(LoadImageFile(path).isNull());
        QVERIFY(!ImageFileSize(path).isValid());
    }

    // The rows show JPEGs decoded at 1/2, 1/4 or 1/8 scale, choosing the smallest that still
    // covers the box, and never below 1/8. The longer side is matched to the longer side: 600 x
    // 800 in a 400 x 300 box gives 300 x 400. For 800 x 600 in 150 x 150, 1/8 gives 100 x 75,
    // which is too small, so 1/4 gives 200 x 150.
    void largeJpegIsReducedToCoverTheBox_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("no box") << QSize(800, 600) << QSize() << QSize(800, 600);
        QTest::newRow("fits already") << QSize(300, 200) << QSize(400, 300) << QSize(300, 200);
        QTest::newRow("half") << QSize(800, 600) << QSize(400, 300) << QSize(400, 300);
        QTest::newRow("quarter") << QSize(800, 600) << QSize(200, 150) << QSize(200, 150);
        QTest::newRow("eighth") << QSize(800, 600) << QSize(100, 75) << QSize(100, 75);
        QTest::newRow("eighth is the most") << QSize(800, 600) << QSize(60, 40) << QSize(100, 75);
        QTest::newRow("covers, not exact") << QSize(800, 600) << QSize(150, 150) << QSize(200, 150);
        QTest::newRow("portrait") << QSize(600, 800) << QSize(400, 300) << QSize(300, 400);
        // Halving an odd 810 gives 405.
        QTest::newRow("odd width") << QSize(810, 600) << QSize(400, 300) << QSize(405, 300);
    }

    void largeJpegIsReducedToCoverTheBox()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, box);
        QFETCH(QSize, decoded);
        const QString path = Write(QStringLiteral("large.jpg"), Encode(Gradient(source.width(), source.height()), "jpeg"));
        const QImage image = LoadImageFile(path, box.width(), box.height());
        QCOMPARE(image.size(), decoded);
        // The centre pixel must still be near the gradient's middle, so a crop instead of a
        // reduction would fail here. ImageFileSize still reports the stored, unreduced size.
        QVERIFY(Near(image.pixel(decoded.width() / 2, decoded.height() / 2), qRgb(127, 127, 128), 6));
        QCOMPARE(ImageFileSize(path), source);
    }

    void otherFormatsAreNotReduced()
    {
        const QString path = Write(QStringLiteral("large.png"), Encode(Gradient(800, 600), "png"));
        // The box reduced the JPEG above, but this 800 x 600 PNG comes back at full size.
        QCOMPARE(LoadImageFile(path, 100, 75).size(), QSize(800, 600));
    }

    void truncatedJpegShowsTheDecodedPart()
    {
        const QImage photo = Gradient(320, 240);
        const QByteArray jpeg = Encode(photo, "jpeg");
        // Only the first 60% of the bytes are kept. The picture still opens at full size, and a
        // pixel near the top matches the original.
        const QImage image = LoadImageFile(Write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() * 6 / 10)));
        QCOMPARE(image.size(), photo.size());
        QVERIFY(Near(image.pixel(20, 10), photo.pixel(20, 10), 6));
    }

    // Both arrive as ARGB32. PNG alpha 128 comes back exactly with its colour, and grey 90 becomes
    // three equal channels.
    void alphaAndGreyArrive_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QRgb>("pixel");
        QImage translucent(4, 4, QImage::Format_ARGB32);
        translucent.fill(qRgba(200, 100, 50, 128));
        QImage grey(4, 4, QImage::Format_Grayscale8);
        grey.fill(90);
        QTest::newRow("png with alpha") << Encode(translucent, "png") << qRgba(200, 100, 50, 128);
        QTest::newRow("grey jpeg") << Encode(grey, "jpeg") << qRgb(90, 90, 90);
    }

    void alphaAndGreyArrive()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QRgb, pixel);
        // The .bin name shows that the extension plays no part in decoding.
        const QImage image = LoadImageFile(Write(QStringLiteral("kind.bin"), bytes));
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(image.pixel(1, 1), pixel);
    }

    // Items survive copy() and conversion to RGB32. The binary payload under type 7, holding a
    // zero and an 0xFF byte, comes back byte for byte.
    void propertyItemsTravelWithTheBitmap()
    {
        QImage bitmap = Gradient(8, 8);
        QVERIFY(!GetPropertyItem(bitmap, kPropertyMake));
        const PropertyItem binary{kPropertyModel, 7, QByteArray("\x00\x01:\xFF", 4)};
        SetPropertyItem(bitmap, Ascii(kPropertyMake, "Zelkor"));
        SetPropertyItem(bitmap, binary);
        const QImage copy = bitmap.copy().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(GetPropertyItem(copy, kPropertyMake), std::optional(Ascii(kPropertyMake, "Zelkor")));
        QCOMPARE(GetPropertyItem(copy, kPropertyModel), std::optional(binary));
    }

    void savedTagsAreReadByLibexif()
    {
        QImage canvas = Gradient(64, 48);
        SetPropertyItem(canvas, Ascii(kPropertyMake, "Zelkor"));
        SetPropertyItem(canvas, Ascii(kPropertyModel, "Tumblo camera"));
        const QString path = m_dir.filePath(QStringLiteral("tagged.jpg"));
        // SaveJpeg returns 1 on success.
        QCOMPARE(SaveJpeg(canvas, path), 1);

        const QByteArray bytes = ReadAll(path);
        QVERIFY(bytes.startsWith("\xFF\xD8\xFF\xE1"));
        // After the 2-byte SOI and the 2-byte APP1 marker comes a 2-byte length, so the Exif
        // header starts at offset 6.
        QCOMPARE(bytes.mid(6, 6), QByteArray("Exif\0\0", 6));
        QVERIFY(!bytes.contains("ZpPropertyItem"));

        ExifData* exif = exif_data_new_from_file(QFile::encodeName(path).constData());
        QVERIFY(exif);
        const auto text = [&](ExifTag tag) {
            const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], tag);
            return entry && entry->format == EXIF_FORMAT_ASCII
                ? QByteArray(reinterpret_cast<const char*>(entry->data), entry->size) : QByteArray();
        };
        const QByteArray make = text(EXIF_TAG_MAKE);
        const QByteArray model = text(EXIF_TAG_MODEL);
        // The libexif data is released before the comparisons, because a failing QCOMPARE returns
        // from the test at once.
        exif_data_unref(exif);
        QCOMPARE(make, QByteArray("Zelkor\0", 7));
        QCOMPARE(model, QByteArray("Tumblo camera\0", 14));

        // Loading the saved file restores both items, NUL terminators included.
        const QImage reopened = LoadImageFile(path);
        QCOMPARE(reopened.size(), canvas.size());
        QCOMPARE(GetPropertyItem(reopened, kPropertyMake), std::optional(Ascii(kPropertyMake, "Zelkor")));
        QCOMPARE(GetPropertyItem(reopened, kPropertyModel), std::optional(Ascii(kPropertyModel, "Tumblo camera")));
    }

    void savedFileIsJpegOfQuality96WhateverTheName()
    {
        const QString path = m_dir.filePath(QStringLiteral("snapshot.png"));
        // The .png name does not change the output, which is still a JPEG.
        QCOMPARE(SaveJpeg(Gradient(64, 48), path), 1);
        const QByteArray bytes = ReadAll(path);
        QVERIFY(bytes.startsWith("\xFF\xD8\xFF"));
        QVERIFY(!bytes.startsWith("\xFF\xD8\xFF\xE1")); // no tags were set
        // The last entry of the luminance table is the standard 99 scaled for quality 96: 8.
        const qsizetype dqt = bytes.indexOf("\xFF\xDB");
        QVERIFY(dqt > 0);
        // The byte after the DQT marker and its 2-byte length holds the precision in its high
        // nibble and the table id in its low nibble.
        QCOMPARE(quint8(bytes[dqt + 4]), quint8(0)); // 8-bit table 0
        // The 64 table entries start at dqt + 5, so the last is at + 63.
        QCOMPARE(quint8(bytes[dqt + 5 + 63]), quint8(8));
        // A picture saved with no tags reloads with no property items.
        QVERIFY(GetPropertyItem(LoadImageFile(path), kPropertyMake) == std::nullopt);
    }

    void nullBitmapIsNotSaved()
    {
        const QString path = m_dir.filePath(QStringLiteral("null.jpg"));
        // SaveJpeg returns 0 for a null bitmap and creates no file.
        QCOMPARE(SaveJpeg(QImage(), path), 0);
        QVERIFY(!QFile::exists(path));
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("reason");
        QTest::newRow("write fails midway (file size limit)") << "size limit" << int(SaveError::DiskFull);
        QTest::newRow("read-only folder") << "read-only folder" << int(SaveError::NoPermission);
        QTest::newRow("read-only file") << "read-only file" << int(SaveError::NoPermission);
    }

    void failedSaveKeepsTheOldFile()
    {
        QFETCH(QString, failure);
        QFETCH(int, reason);
        // The superuser ignores permission bits, so only the size-limit row runs as root.
        if (failure != "size limit" && geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        const QByteArray old = "the photo saved before";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }

        int result = -1;
        SaveError error = SaveError::None;
        if (failure == "size limit") {
            rlimit saved{};
            // SIGXFSZ is ignored so that going past the 4096-byte limit makes the write fail
            // instead of killing the process. The 300 x 300 noise JPEG is far larger than 4096
            // bytes, so the write fails partway.
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
            const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = saved;
            small.rlim_cur = 4096;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
            result = SaveJpeg(Noise(300, 300), path, &error);
            // The limit and the signal handler are restored right after the call, before any check
            // can return early.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previousHandler);
        } else {
            const QString locked = failure == "read-only folder" ? dir.path() : path;
            const QFileDevice::Permissions before = QFile::permissions(locked);
            // Owner read and execute are kept and write is removed. The old permissions come back
            // right after the save so the temporary folder can be deleted.
            QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            result = SaveJpeg(Noise(300, 300), path, &error);
            QFile::setPermissions(locked, before);
        }
        QCOMPARE(result, 0);
        QCOMPARE(int(error), reason);
        // The old bytes are intact, and no other file, hidden ones included, is left behind.
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.jpg")});
    }

    void failedSaveNamesThePlace_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("reason");
        // A missing folder and a path through a regular file both report FolderMissing. A target
        // that is itself a folder reports NameIsFolder.
        QTest::newRow("folder gone") << "gone/photo.jpg" << int(SaveError::FolderMissing);
        QTest::newRow("folder is a file") << "notes.txt/photo.jpg" << int(SaveError::FolderMissing);
        QTest::newRow("a folder has the name") << "album" << int(SaveError::NameIsFolder);
    }

    void failedSaveNamesThePlace()
    {
        QFETCH(QString, target);
        QFETCH(int, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("album")));
        QFile notes(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();

        SaveError error = SaveError::None;
        QCOMPARE(SaveJpeg(Gradient(64, 48), dir.filePath(target), &error), 0);
        QCOMPARE(int(error), reason);
        // The failed save created nothing: the folder still holds only its two entries, and album
        // is empty.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{QStringLiteral("album"), QStringLiteral("notes.txt")}));
        QVERIFY(QDir(dir.filePath(QStringLiteral("album"))).isEmpty());
    }

    // A save killed between writing its temporary file and the rename leaves the
    // file behind. The next save of that target removes it once it is a minute
    // old; nothing else goes: not another target's, not a running save's, not a
    // file that merely looks alike.
    void leftoversOfKilledSavesAreRemoved()
    {
        QTemporaryDir dir;
        // These leftovers are backdated. Among them, by the checks below, a file is removed only
        // when its name is for this target and its suffix is non-empty and lower case. The .bak,
        // upper-case and empty-suffix files stay.
        const QStringList old = {".party.jpg.zpsave-3k9x2m", ".other.jpg.zpsave-abc", "party.jpg.bak",
                                 ".party.jpg.zpsave-ABC", ".party.jpg.zpsave-"};
        for (const QString& name : old + QStringList{".party.jpg.zpsave-fresh1"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("half a photo");
            file.flush();
            // Backdating by 120 seconds puts them past the one-minute age. The fresh file keeps
            // the current time, like a save still running.
            if (old.contains(name))
                QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
        }
        const QStringList all = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        // Only .party.jpg.zpsave-3k9x2m goes here. The other target's old leftover waits for the
        // start-up pass.
        QVERIFY(SaveJpeg(Gradient(64, 48), dir.filePath(QStringLiteral("party.jpg"))));
        QStringList expected = all;
        expected.removeOne(QStringLiteral(".party.jpg.zpsave-3k9x2m"));
        expected << QStringLiteral("party.jpg");
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);

        // At start-up every target's old leftovers go.
        RemoveSaveLeftovers(dir.path());
        // The start-up pass also removes the other target's old leftover. The fresh file and the
        // look-alikes remain.
        expected.removeOne(QStringLiteral(".other.jpg.zpsave-abc"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
    }
};

QTEST_MAIN(TestImageFile)
#include "tst_imagefile.moc"
