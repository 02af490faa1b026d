#include "image/PngReader.h"

#include <QtEndian>
#include <csetjmp>
#include <cstdint>
#include <png.h>
#include <vector>

namespace {

// Whether the header's bit depth is one the colour type allows.
bool ValidDepth(int colourType, int bitDepth)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case PNG_COLOR_TYPE_PALETTE: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA: return bitDepth == 8 || bitDepth == 16;
    default: return false;
    }
}

// The largest size the image data of a picture can take once inflated: the
// filter byte and the packed samples of each row, and for an interlaced picture
// up to a row's worth more in each of the seven passes. Sizes far beyond any
// budget come out as kHugeBytes, so the arithmetic never overflows.
constexpr std::int64_t kHugeBytes = std::int64_t(1) << 52;

std::int64_t InflatedBytes(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType, bool interlaced)
{
    int channels = 1;
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    default: break;
    }
    // Width and height are below 2^31 and a pixel is at most 64 bits: no overflow here.
    const std::int64_t rowBytes = (std::int64_t(width) * channels * bitDepth + 7) / 8;
    if (rowBytes + 3 > kHugeBytes / std::int64_t(height))
        return kHugeBytes;
    const std::int64_t bytes = std::int64_t(height) * (1 + rowBytes);
    return interlaced ? bytes + 7 * (std::int64_t(height) + 1) * 2 : bytes;
}

// Compressed image data beyond this is more than any encoder needs for the
// picture (zlib's stored blocks add a few bytes in 64 KB).
std::int64_t MaxCompressedBytes(std::int64_t inflated)
{
    return 2 * inflated + 4096;
}

void ReadFromDevice(png_structp png, png_bytep data, size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "cut short");
}

// Damaged files are common; their complaints are not news.
void IgnoreWarning(png_structp, png_const_charp) {}

void Fail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Sets the reader up to deliver 8-bit R, G, B, A bytes. Returns whether the rows
// come out that way.
bool RequestRgba(png_structp png, png_infop info)
{
    png_set_expand(png);  // palettes, low bit depths and transparency chunks
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // where the file has no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == png_get_image_width(png, info) * 4;
}

// Only C objects live here: a longjmp out of it skips no destructor.
bool Decode(png_structp png, png_infop info, png_bytepp rows, QSize expected)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    if (int(png_get_image_width(png, info)) != expected.width()
        || int(png_get_image_height(png, info)) != expected.height() || !RequestRgba(png, info))
        return false;
    png_read_image(png, rows);
    // The chunks after the image data hold nothing the picture needs: they are
    // not read, nor is any image data beyond the last row.
    return true;
}

// Turns rows of R, G, B, A bytes into ARGB32 pixels in place: a loop the compiler
// vectorises, several times faster than libpng's own swap of red and blue.
void RgbaToArgb32(QImage& image)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 abgr = qFromLittleEndian(pixels[x]);
            pixels[x] = (abgr & 0xFF00FF00u) | ((abgr >> 16) & 0xFFu) | ((abgr & 0xFFu) << 16);
        }
    }
}

} // namespace

QSize ScanPng(QIODevice& device)
{
    static const QByteArray signature("\x89PNG\r\n\x1A\n", 8);
    if (device.read(8) != signature)
        return {};
    const qint64 fileSize = device.size();
    qint64 at = 8;
    QSize size;
    std::int64_t allowedImageData = 0;
    std::int64_t imageData = 0;
    for (bool first = true;; first = false) {
        if (!device.seek(at))
            return {};
        const QByteArray header = device.read(8);
        if (header.size() != 8)
            return {};
        const std::uint32_t length = qFromBigEndian<std::uint32_t>(header.constData());
        const QByteArray type = header.mid(4);
        // A chunk is its header, its data and a 4-byte checksum, all in the file.
        if (length > 0x7FFFFFFFu || qint64(length) + 12 > fileSize - at)
            return {};
        if (first) {
            if (type != "IHDR" || length != 13)
                return {};
            const QByteArray ihdr = device.read(13);
            if (ihdr.size() != 13)
                return {};
            const auto width = qFromBigEndian<std::uint32_t>(ihdr.constData());
            const auto height = qFromBigEndian<std::uint32_t>(ihdr.constData() + 4);
            if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu
                || !ValidDepth(quint8(ihdr[9]), quint8(ihdr[8])))
                return {};
            size = QSize(int(width), int(height));
            allowedImageData = MaxCompressedBytes(InflatedBytes(width, height, quint8(ihdr[8]), quint8(ihdr[9]), ihdr[12] != 0));
        } else if (type == "IDAT") {
            imageData += length;
            if (imageData > allowedImageData)
                return {};
        } else if (type == "IEND") {
            return size;
        }
        at += qint64(length) + 12;
    }
}

QImage ReadPng(QIODevice& device, QSize expected)
{
    if (expected.isEmpty())
        return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {};
    }
    png_set_read_fn(png, &device, ReadFromDevice);
    png_set_user_limits(png, png_uint_32(expected.width()), png_uint_32(expected.height()));
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(png, 128);
    // Every chunk's CRC already guards the compressed bytes; zlib's second
    // checksum over the inflated rows would cost as much as inflating them.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);

    QImage image(expected, QImage::Format_ARGB32);
    std::vector<png_bytep> rows;
    if (!image.isNull()) {
        rows.resize(size_t(expected.height()));
        for (int y = 0; y < expected.height(); ++y)
            rows[size_t(y)] = image.scanLine(y);
    }
    const bool decoded = !image.isNull() && Decode(png, info, rows.data(), expected);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded)
        return {};
    RgbaToArgb32(image);
    return image;
}
