// The picture loader (JPEG, PNG or BMP from the first bytes, within the pixel
// budget) and the canvas an opened photo is placed on.
#include "FuzzInput.h"
#include "image/Canvas.h"
#include "image/ImageFile.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzFile("picture", data, size);
    const QSize declared = ImageFileSize(path);
    const QImage image = LoadImageFile(path);
    if (!image.isNull()) {
        FUZZ_CHECK(image.format() == QImage::Format_ARGB32);
        FUZZ_CHECK(image.sizeInBytes() <= kMaxDecodeBytes);
        FUZZ_CHECK(image.size() == declared);
        const QImage canvas = MakeCanvas(image);
        FUZZ_CHECK(!canvas.isNull());
        FUZZ_CHECK(canvas.width() <= kCanvasMaxWidth && canvas.height() <= kCanvasMaxHeight);
    }
    // A JPEG again, decoded at a reduced scale for a small box.
    if (size > 2 && data[0] == 0xFF && data[1] == 0xD8) {
        const QImage reduced = LoadImageFile(path, 40, 30);
        if (!reduced.isNull()) {
            FUZZ_CHECK(reduced.sizeInBytes() <= kMaxDecodeBytes);
            FUZZ_CHECK(reduced.width() <= declared.width() && reduced.height() <= declared.height());
        }
    }
    return 0;
}
