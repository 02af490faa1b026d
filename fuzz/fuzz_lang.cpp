// The language-file reader: the table a file fills, the lookups, and the line
// reader on its own with small buffers.
#include "FuzzInput.h"
#include "lang/LanguageSupport.h"

#include <QCoreApplication>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearLanguage();
    const QString path = WriteFuzzFile("Lang.zlang", data, size);
    LoadLanguage(path);
    for (const char* key : {"Zelkor Pictavo", "The data lenght does not match the expected value.", ""})
        GetLangText(QString::fromUtf8(key));

    // Every line again, through a buffer exactly as large as its capacity, looked up as read.
    const int capacity = size > 0 ? 1 + data[0] % 16 : 1;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    FUZZ_CHECK(file);
    std::vector<char16_t> line(std::size_t(capacity), char16_t(0xAAAA));
    for (std::size_t lines = 0; lines <= size; ++lines) {
        const int count = ReadLangLine(file.get(), line.data(), capacity);
        FUZZ_CHECK(count >= 0 && count < capacity && line[std::size_t(count)] == 0);
        for (int i = 0; i < count; ++i)
            FUZZ_CHECK(line[std::size_t(i)] != u'\r' && line[std::size_t(i)] != 0xFEFF && line[std::size_t(i)] != u'\n');
        GetLangText(QString::fromUtf16(line.data(), count));
        if (std::feof(file.get()))
            break;
    }
    return 0;
}
