// Picture files made to hurt: chunks that claim more than the file holds, image
// data far beyond what the pixels need, cut-short bitmaps, and a few hundred
// damaged variants of good files. Each loads or is refused at a bounded cost, and
// never shows memory it did not decode.
#include "common/ResourceUse.h"
#include "image/ImageFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <zlib.h>

namespace {

QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

QImage Gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return image;
}

void PutBigEndian32(QByteArray& data, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char(value >> (24 - 8 * i));
}

void PutLittleEndian(QByteArray& data, qsizetype at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        data[at + i] = char(value >> (8 * i));
}

QByteArray BigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    PutBigEndian32(bytes, 0, value);
    return bytes;
}

QByteArray PngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
    return BigEndian32(quint32(data.size())) + typed + BigEndian32(crc);
}

const QByteArray kPngSignature("\x89PNG\r\n\x1A\n", 8);

// The header of a 16 x 16 RGB picture.
QByteArray PngHeader16()
{
    QByteArray ihdr = BigEndian32(16) + BigEndian32(16);
    ihdr += QByteArray("\x08\x02\x00\x00\x00", 5);
    return kPngSignature + PngChunk("IHDR", ihdr);
}

// The zlib stream of a 16 x 16 RGB picture's rows, followed by `extra` zero bytes
// the picture does not need.
QByteArray PngImageData16(qint64 extra)
{
    QByteArray rows;
    for (int y = 0; y < 16; ++y)
        rows += '\0' + QByteArray(48, char(y * 16));
    z_stream z {};
    deflateInit(&z, 9);
    QByteArray out;
    char buffer[1 << 16];
    const QByteArray zeros(1 << 20, '\0');
    auto pump = [&](const QByteArray& in, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = uInt(in.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in != 0));
    };
    pump(rows, Z_NO_FLUSH);
    for (qint64 left = extra; left > 0; left -= zeros.size())
        pump(zeros.left(qsizetype(std::min<qint64>(left, zeros.size()))), Z_NO_FLUSH);
    pump(QByteArray(), Z_FINISH);
    deflateEnd(&z);
    return out;
}

// An uncompressed bottom-up BMP of one colour; 16-bit pixels are 5-5-5.
QByteArray Bmp(int w, int h, int bitsPerPixel, QRgb colour)
{
    const int rowBytes = (w * bitsPerPixel / 8 + 3) / 4 * 4;
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittleEndian(bytes, 2, quint32(54 + rowBytes * h), 4);
    PutLittleEndian(bytes, 10, 54, 4);
    PutLittleEndian(bytes, 14, 40, 4);
    PutLittleEndian(bytes, 18, quint32(w), 4);
    PutLittleEndian(bytes, 22, quint32(h), 4);
    PutLittleEndian(bytes, 26, 1, 2);
    PutLittleEndian(bytes, 28, quint32(bitsPerPixel), 2);
    PutLittleEndian(bytes, 34, quint32(rowBytes * h), 4);
    QByteArray row(rowBytes, '\0');
    for (int x = 0; x < w; ++x) {
        if (bitsPerPixel == 16) {
            const quint32 v = quint32(qRed(colour) >> 3) << 10 | quint32(qGreen(colour) >> 3) << 5 | quint32(qBlue(colour) >> 3);
            PutLittleEndian(row, x * 2, v, 2);
        } else {
            const int at = x * bitsPerPixel / 8;
            row[at] = char(qBlue(colour));
            row[at + 1] = char(qGreen(colour));
            row[at + 2] = char(qRed(colour));
            if (bitsPerPixel == 32)
                row[at + 3] = char(0xFF);
        }
    }
    for (int y = 0; y < h; ++y)
        bytes += row;
    return bytes;
}

} // namespace

class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void chunkLongerThanTheFile_data();
    void chunkLongerThanTheFile();
    void imageDataFarBeyondThePixels();
    void cutShortBitmapShowsGrey_data();
    void cutShortBitmapShowsGrey();
    void damagedVariantsCostLittle_data();
    void damagedVariantsCostLittle();

private:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHostileFiles::chunkLongerThanTheFile_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("beforeImageData");
    QTest::newRow("tEXt") << QByteArray("tEXt") << false;
    QTest::newRow("zTXt") << QByteArray("zTXt") << false;
    QTest::newRow("iTXt") << QByteArray("iTXt") << false;
    QTest::newRow("sPLT before the image data") << QByteArray("sPLT") << true;
}

// 86 bytes whose last chunk claims 2 GB: once, the loader allocated and cleared
// all of it before giving up.
void TestHostileFiles::chunkLongerThanTheFile()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, beforeImageData);
    const QByteArray idat = PngChunk("IDAT", PngImageData16(0));
    const QByteArray hostile = BigEndian32(0x7FFFFFFF) + type + QByteArray("Comment\0hello", 13);
    const QByteArray bytes = PngHeader16() + (beforeImageData ? hostile : idat + hostile);
    const QString path = Write(QStringLiteral("hostile.png"), bytes);

    QImage image;
    const ResourceUse use = MeasureUse([&] { image = LoadImageFile(path); });
    QVERIFY(image.isNull());
    QVERIFY2(use.cpuMs <= 50, qPrintable(QStringLiteral("%1 ms of CPU").arg(use.cpuMs)));
    QVERIFY2(use.peakGrowthMb <= 50, qPrintable(QStringLiteral("%1 MB more memory").arg(use.peakGrowthMb)));
}

// A 16 x 16 picture whose image data goes on for 512 MB of zeros (half a megabyte
// of file): the loader reads what the pixels need and no more.
void TestHostileFiles::imageDataFarBeyondThePixels()
{
    const QByteArray bytes = PngHeader16() + PngChunk("IDAT", PngImageData16(qint64(512) << 20))
                             + PngChunk("IEND", QByteArray());
    const QString path = Write(QStringLiteral("long.png"), bytes);
    QImage image;
    const ResourceUse use = MeasureUse([&] { image = LoadImageFile(path); });
    QVERIFY2(use.cpuMs <= 100, qPrintable(QStringLiteral("%1 ms of CPU").arg(use.cpuMs)));
    if (!image.isNull()) {
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.pixel(3, 5), qRgb(80, 80, 80));
    }
}

void TestHostileFiles::cutShortBitmapShowsGrey_data()
{
    QTest::addColumn<int>("bitsPerPixel");
    QTest::newRow("16-bit") << 16;
    QTest::newRow("24-bit") << 24;
    QTest::newRow("32-bit") << 32;
}

// A white bitmap cut after 50 of its 120 rows opens at full size. The rows the
// file does not hold are grey like a cut-short JPEG's, never whatever the
// memory held before: a freed picture of the same size painted with a marker
// colour must not show through.
void TestHostileFiles::cutShortBitmapShowsGrey()
{
    QFETCH(int, bitsPerPixel);
    const int w = 160, h = 120, kept = 50;
    const QRgb white = qRgb(255, 255, 255);
    const QRgb marker = qRgb(255, 0, 255);

    const QByteArray jpeg = Encode(Gradient(w, h), "jpeg");
    const QImage cutJpeg = LoadImageFile(Write(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2)));
    QCOMPARE(cutJpeg.size(), QSize(w, h));
    const QRgb grey = cutJpeg.pixel(w / 2, h - 1);
    QVERIFY(qRed(grey) == qGreen(grey) && qGreen(grey) == qBlue(grey));

    const QByteArray bmp = Bmp(w, h, bitsPerPixel, white);
    const int rowBytes = (w * bitsPerPixel / 8 + 3) / 4 * 4;
    const QString path = Write(QStringLiteral("cut.bmp"), bmp.left(54 + rowBytes * kept + rowBytes / 2));
    {
        QImage freed(w, h, QImage::Format_ARGB32);
        freed.fill(marker);
    }
    const QImage image = LoadImageFile(path);
    QCOMPARE(image.size(), QSize(w, h));
    // Bottom-up: the file's rows are the picture's lowest.
    for (int y = 0; y < h; ++y) {
        const QRgb expected = y >= h - kept ? white : grey;
        for (int x = 0; x < w; x += 7) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            if (qAbs(qRed(pixel) - qRed(expected)) > 8 || qAbs(qGreen(pixel) - qGreen(expected)) > 8
                || qAbs(qBlue(pixel) - qBlue(expected)) > 8)
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is #%3").arg(x).arg(y).arg(pixel, 8, 16)));
        }
    }
}

void TestHostileFiles::damagedVariantsCostLittle_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QRandomGenerator random(20261213);
    QImage tagged = Gradient(64, 48);
    SetPropertyItem(tagged, {kPropertyMake, kPropertyTypeAscii, QByteArray("Zelkor", 7)});
    SetPropertyItem(tagged, {kPropertyModel, kPropertyTypeAscii, QByteArray("Tumblo camera", 14)});
    QTemporaryDir dir;
    const QString jpegPath = dir.filePath(QStringLiteral("camera.jpg"));
    QVERIFY(SaveJpeg(tagged, jpegPath));
    QFile jpegFile(jpegPath);
    QVERIFY(jpegFile.open(QIODevice::ReadOnly));
    const QByteArray jpeg = jpegFile.readAll();
    const QByteArray png = Encode(Gradient(64, 48), "png");
    const QByteArray bmp = Bmp(64, 48, 24, qRgb(200, 120, 40));

    const struct {
        const char* name;
        QByteArray bytes;
    } fixtures[] = {{"jpeg", jpeg}, {"png", png}, {"bmp", bmp}};
    for (const auto& fixture : fixtures) {
        const QByteArray& good = fixture.bytes;
        for (int i = 1; i <= 20; ++i)
            QTest::addRow("%s cut at %d/20", fixture.name, i) << good.left(good.size() * i / 21);
        for (int i = 0; i < 60; ++i) {
            QByteArray flipped = good;
            const auto at = qsizetype(random.bounded(quint32(good.size())));
            flipped[at] = char(flipped[at] ^ (1 << random.bounded(8)));
            QTest::addRow("%s bit flip %d at %lld", fixture.name, i, qlonglong(at)) << flipped;
        }
    }

    // Every JPEG segment length and every PNG chunk length set to the edges.
    for (qsizetype at = 2; at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF && quint8(jpeg[at + 1]) != 0xDA;) {
        const int length = quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]);
        for (int value : {0, 1, 2, length - 1, length + 100, 0xFFFF}) {
            QByteArray damaged = jpeg;
            damaged[at + 2] = char(value >> 8);
            damaged[at + 3] = char(value);
            QTest::addRow("jpeg segment %02x length %d", quint8(jpeg[at + 1]), value) << damaged;
        }
        at += 2 + length;
    }
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const quint32 length = quint32(quint8(png[at])) << 24 | quint32(quint8(png[at + 1])) << 16
                               | quint32(quint8(png[at + 2])) << 8 | quint8(png[at + 3]);
        for (quint32 value : {0u, length + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            QByteArray damaged = png;
            PutBigEndian32(damaged, at, value);
            QTest::addRow("png %s length %u", png.mid(at + 4, 4).constData(), value) << damaged;
        }
        at += 12 + qsizetype(length);
    }
    // Headers that claim what no PNG can hold: a bit depth the colour type does
    // not allow, and sizes whose image data would overflow any arithmetic.
    const struct {
        const char* name;
        quint32 width, height;
        int depth, colourType;
    } headers[] = {{"depth 212", 0x49E5CCD8u, 0x32000000u, 212, 2},
                   {"largest 16-bit RGBA", 0x7FFFFFFFu, 0x7FFFFFFFu, 16, 6},
                   {"depth 16 palette", 64, 48, 16, 3}};
    for (const auto& header : headers) {
        QByteArray ihdr = BigEndian32(header.width) + BigEndian32(header.height);
        ihdr += char(header.depth);
        ihdr += char(header.colourType);
        ihdr += QByteArray(3, '\0');
        QTest::addRow("png header %s", header.name) << kPngSignature + PngChunk("IHDR", ihdr) + png.mid(33);
    }
    // Every BMP header field set to the edges.
    const struct {
        const char* name;
        int at;
        int bytes;
    } fields[] = {{"file size", 2, 4},  {"pixel offset", 10, 4}, {"header size", 14, 4}, {"width", 18, 4},
                  {"height", 22, 4},    {"planes", 26, 2},       {"bits", 28, 2},         {"compression", 30, 4},
                  {"image size", 34, 4}, {"colours used", 46, 4}};
    for (const auto& field : fields) {
        for (quint32 value : {0u, 1u, 3u, 0x7FFFu, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u}) {
            QByteArray damaged = bmp;
            PutLittleEndian(damaged, field.at, value, field.bytes);
            QTest::addRow("bmp %s %u", field.name, value) << damaged;
        }
    }
}

// Each damaged file opens as some picture within the budget, or is refused, at
// a small cost in CPU and memory. Under the sanitizers any wrong read is caught.
void TestHostileFiles::damagedVariantsCostLittle()
{
    QFETCH(QByteArray, bytes);
    const QString path = Write(QStringLiteral("damaged"), bytes);
    QImage image;
    const ResourceUse use = MeasureUse([&] { image = LoadImageFile(path, 1600, 1200); });
    if (!image.isNull())
        QVERIFY(std::int64_t(image.width()) * image.height() * 4 <= kMaxDecodeBytes);
    // A header may claim a picture within the budget that the file cannot fill:
    // its grey fill is allowed, nothing more.
    const double memoryBoundMb = double(kMaxDecodeBytes >> 20) + 64;
    QVERIFY2(use.cpuMs <= 2000, qPrintable(QStringLiteral("%1 ms of CPU").arg(use.cpuMs)));
    QVERIFY2(use.peakGrowthMb <= memoryBoundMb, qPrintable(QStringLiteral("%1 MB more memory").arg(use.peakGrowthMb)));
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
