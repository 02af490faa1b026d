// The Make and Model tags: read from a file, written into a segment, inserted
// into a JPEG as a save does, and read back unchanged; the orientation read
// with them.
#include "FuzzInput.h"
#include "image/ExifTags.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>
#include <libexif/exif-format.h>

namespace {

QByteArray g_plainJpeg;  // a small JPEG without EXIF

// The items a segment keeps: known formats, whole units, something to write.
QList<PropertyItem> Writable(const QList<PropertyItem>& items)
{
    QList<PropertyItem> kept;
    for (const PropertyItem& item : items) {
        const int unit = exif_format_get_size(static_cast<ExifFormat>(item.type));
        if ((item.id == kPropertyMake || item.id == kPropertyModel) && unit > 0 && !item.value.isEmpty()
            && item.value.size() % unit == 0)
            kept.append(item);
    }
    return kept;
}

void RoundTrip(const QList<PropertyItem>& items)
{
    const QByteArray segment = ExifSegment(items);
    const QByteArray jpeg = InsertAfterSoi(g_plainJpeg, segment);
    if (segment.isEmpty()) {
        FUZZ_CHECK(jpeg == g_plainJpeg);
    } else {
        FUZZ_CHECK(segment.size() >= 4 && segment.size() <= 0xFFFF + 2);
        FUZZ_CHECK(std::uint8_t(segment[0]) == 0xFF && std::uint8_t(segment[1]) == 0xE1);
        FUZZ_CHECK((std::uint8_t(segment[2]) << 8 | std::uint8_t(segment[3])) == segment.size() - 2);
        FUZZ_CHECK(jpeg.size() == g_plainJpeg.size() + segment.size());
    }
    const QList<PropertyItem> back = ReadMakerItems(WriteFuzzFile("saved.jpg", jpeg.constData(), jpeg.size()));
    FUZZ_CHECK(back == (segment.isEmpty() ? QList<PropertyItem>() : Writable(items)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    QImage pixels(8, 8, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    QBuffer buffer(&g_plainJpeg);
    buffer.open(QIODevice::WriteOnly);
    FUZZ_CHECK(QImageWriter(&buffer, "jpeg").write(pixels));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The tags of the input as a file, carried over as a save carries them; the
    // orientation is one the loader knows whatever the block holds.
    const CameraExif exif = ReadCameraExif(WriteFuzzFile("photo.jpg", data, size));
    FUZZ_CHECK(exif.orientation >= 1 && exif.orientation <= 8);
    RoundTrip(exif.makerItems);

    // Items of any type and value, split from the input.
    if (size > 0) {
        const qsizetype half = qsizetype(size - 1) / 2;
        const char* bytes = reinterpret_cast<const char*>(data) + 1;
        RoundTrip({{kPropertyMake, std::uint16_t(data[0] % 16), QByteArray(bytes, half)},
                   {kPropertyModel, kPropertyTypeAscii, QByteArray(bytes + half, qsizetype(size) - 1 - half)}});
    }
    return 0;
}
