/*
 * Reads language files of UTF-16 little-endian text, where each key line is followed by its text
 * line, into one process-wide table that GetLangText looks keys up in. LoadLanguage merges a file
 * into the table, and ClearLanguage empties it.
 */
#include "lang/LanguageSupport.h"

#include <QFile>
#include <cwctype>
#include <memory>

namespace {

QHash<QString, QString>& Table()
{
    static QHash<QString, QString> table;
    return table;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The text of a line buffer up to its first zero, without trailing white space.
QString LineText(const char16_t* buffer)
{
    int len = 0;
    while (buffer[len] != 0)
        ++len;
    while (len > 0 && std::iswspace(static_cast<wint_t>(buffer[len - 1])))
        --len;
    return QString::fromUtf16(buffer, len);
}

} // namespace

int ReadLangLine(std::FILE* file, char16_t* buffer, int capacity)
{
    int count = 0;
    unsigned char bytes[2];
    // Two bytes make a little-endian unit. Carriage returns and byte-order marks are dropped, and
    // units beyond capacity - 1 are read but discarded, so the next call starts at the next line.
    while (std::fread(bytes, 1, 2, file) == 2) {
        const char16_t unit = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
        if (unit == u'\n')
            break;
        if (unit == u'\r' || unit == 0xFEFF)
            continue;
        if (count < capacity - 1)
            buffer[count++] = unit;
    }
    buffer[count] = 0;
    return count;
}

QHash<QString, QString> ReadLanguageFile(const QString& path)
{
    QHash<QString, QString> texts;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(QFile::encodeName(path).constData(), "rb"));
    if (!file)
        return texts;
    char16_t buffer[kLangLineCapacity];
    for (;;) {
        const int k = ReadLangLine(file.get(), buffer, kLangLineCapacity);
        const QString key = k > 0 ? LineText(buffer) : QString();
        const int v = ReadLangLine(file.get(), buffer, kLangLineCapacity);
        // Reading stops at the first empty key or text line, or at end of file, so a blank line
        // ends the table.
        if (k == 0 || v == 0)
            break;
        texts.insert(key, LineText(buffer));
    }
    return texts;
}

void LoadLanguage(const QString& path)
{
    Table().insert(ReadLanguageFile(path));
}

QString GetLangText(const QString& key)
{
    const auto it = Table().constFind(key);
    if (it != Table().constEnd())
        return *it;
    // An unknown key comes back as itself, cut at its first zero character.
    const qsizetype zero = key.indexOf(QChar(u'\0'));
    return zero < 0 ? key : key.left(zero);
}

void ClearLanguage()
{
    Table().clear();
}
