/*
 * Reads the Make and Model tags and the orientation from a JPEG file's EXIF block with libexif,
 * and builds an APP1 segment holding Make and Model for a newly encoded JPEG. Reading and writing
 * both start from NewExifData, so neither lets libexif add or repair tags. A writer calls
 * ExifSegment first and then InsertAfterSoi, which passes the JPEG through unchanged when the
 * segment is empty.
 */
#include "image/ExifTags.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>
#include <memory>

namespace {

// These deleters let unique_ptr drop the libexif reference on every return path.
struct ExifDataUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
struct ExifLoaderUnref {
    void operator()(ExifLoader* loader) const { exif_loader_unref(loader); }
};
struct ExifEntryUnref {
    void operator()(ExifEntry* entry) const { exif_entry_unref(entry); }
};
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataUnref>;

// Items are kept and written exactly as stored: libexif's repairs of the
// EXIF standard's mandatory tags would change what the camera wrote.
ExifDataPtr NewExifData()
{
    ExifDataPtr data(exif_data_new());
    if (data)
        exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    return data;
}

bool IsMakerTag(std::uint32_t id)
{
    // ExifSegment writes only these two tags and skips every other item it is given.
    return id == kPropertyMake || id == kPropertyModel;
}

// The first directory's orientation. Only a single short counts: anything else
// is a damaged block, and the picture is shown as stored.
int Orientation(ExifData* data)
{
    const ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // The size check guards exif_get_short, which reads two bytes.
    if (!entry || !entry->data || entry->format != EXIF_FORMAT_SHORT || entry->components != 1 || entry->size < 2)
        return kOrientationUpright;
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(data));
    // Out-of-range values such as 0 or 9 give upright.
    return value >= 1 && value <= 8 ? value : kOrientationUpright;
}

} // namespace

CameraExif ReadCameraExif(const QString& path)
{
    std::unique_ptr<ExifLoader, ExifLoaderUnref> loader(exif_loader_new());
    if (!loader)
        return {};
    // The loader keeps only the EXIF block; for a file without one the buffer stays empty, and the
    // defaults come back.
    exif_loader_write_file(loader.get(), QFile::encodeName(path).constData());
    const unsigned char* buffer = nullptr;
    unsigned int size = 0;
    exif_loader_get_buf(loader.get(), &buffer, &size);
    ExifDataPtr data = NewExifData();
    if (!buffer || size == 0 || !data)
        return {};
    exif_data_load_data(data.get(), buffer, size);

    CameraExif exif;
    for (std::uint32_t id : {kPropertyMake, kPropertyModel}) {
        const ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], static_cast<ExifTag>(id));
        // Entries without data are skipped, so makerItems holds zero, one or two items.
        if (entry && entry->data && entry->size > 0)
            exif.makerItems.append({id, static_cast<std::uint16_t>(entry->format),
                                    QByteArray(reinterpret_cast<const char*>(entry->data), entry->size)});
    }
    exif.orientation = Orientation(data.get());
    return exif;
}

QByteArray ExifSegment(const QList<PropertyItem>& items)
{
    ExifDataPtr data = NewExifData();
    if (!data)
        return {};
    exif_data_set_byte_order(data.get(), EXIF_BYTE_ORDER_INTEL);
    bool any = false;
    for (const PropertyItem& item : items) {
        const auto format = static_cast<ExifFormat>(item.type);
        const unsigned char unit = exif_format_get_size(format);
        // The value must hold whole components: a SHORT has a unit of 2, so a 3-byte value is
        // skipped. Unknown formats have a unit of 0.
        if (!IsMakerTag(item.id) || unit == 0 || item.value.isEmpty() || item.value.size() % unit != 0)
            continue;
        // exif_content_add_entry takes its own reference, so the content keeps the entry after
        // this pointer releases ours at the end of the loop.
        std::unique_ptr<ExifEntry, ExifEntryUnref> entry(exif_entry_new());
        if (!entry)
            return {};
        // The entry frees its value with the default allocator, so it is made with it too.
        entry->data = static_cast<unsigned char*>(std::malloc(item.value.size()));
        if (!entry->data)
            return {};
        std::memcpy(entry->data, item.value.constData(), item.value.size());
        entry->size = static_cast<unsigned int>(item.value.size());
        // For example, ASCII "Canon" with its terminating zero is 6 bytes of unit 1, giving 6
        // components.
        entry->components = entry->size / unit;
        entry->format = format;
        entry->tag = static_cast<ExifTag>(item.id);
        exif_content_add_entry(data->ifd[EXIF_IFD_0], entry.get());
        any = true;
    }
    // With no usable items the segment is empty, and InsertAfterSoi returns the JPEG as it is.
    if (!any)
        return {};

    unsigned char* block = nullptr;
    unsigned int blockSize = 0;
    exif_data_save_data(data.get(), &block, &blockSize);
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(block, &std::free);
    const unsigned int segmentLength = blockSize + 2; // the length field counts itself
    // The length field has 16 bits, so a block larger than 65533 bytes cannot fit in one segment.
    if (!block || blockSize == 0 || segmentLength > 0xFFFF)
        return {};

    QByteArray segment;
    segment.reserve(2 + segmentLength);
    segment.append(char(0xFF)).append(char(0xE1));
    // The length is written big-endian: a 300-byte block gives 302, written as 0x01 0x2E.
    segment.append(char(segmentLength >> 8)).append(char(segmentLength & 0xFF));
    segment.append(reinterpret_cast<const char*>(block), blockSize);
    return segment;
}

QByteArray InsertAfterSoi(const QByteArray& jpeg, const QByteArray& segment)
{
    // Data that does not begin with the start-of-image marker is returned untouched.
    if (segment.isEmpty() || !jpeg.startsWith("\xFF\xD8"))
        return jpeg;
    QByteArray out;
    out.reserve(jpeg.size() + segment.size());
    out.append(jpeg.constData(), 2).append(segment).append(jpeg.constData() + 2, jpeg.size() - 2);
    return out;
}
