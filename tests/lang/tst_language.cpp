// The language file reader: UTF-16LE key and text lines, read up to the first empty line.
#include "lang/LanguageChoice.h"
#include "lang/LanguageSupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes `units` as UTF-16LE bytes.
QByteArray Utf16(const std::u16string& units)
{
    // Each unit is written low byte first: u'A', 0x0041, gives the bytes 0x41 0x00.
    QByteArray bytes;
    for (char16_t u : units) {
        bytes.append(static_cast<char>(u & 0xFF));
        bytes.append(static_cast<char>(u >> 8));
    }
    return bytes;
}

// Makes the folders on the way to path, then writes the units as UTF-16LE; a failed QVERIFY
// returns only from this helper.
void WriteLanguageFile(const QString& path, const std::u16string& units)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Utf16(units));
}

} // namespace

// init clears the loaded texts before every row, so a key found in one row cannot answer in the
// next.
class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void init() { ClearLanguage(); }
    void cleanupTestCase() { ClearLanguage(); }

    void loads_data();
    void loads();
    void missingFileKeepsKeys();
    void longLineIsCutWithoutOverflow();
    void oddByteEndsReading();
    void systemLanguageCodes_data();
    void systemLanguageCodes();
    void choosesLanguageFile_data();
    void choosesLanguageFile();
};

// Each row is a whole file; where expected equals the key, the lookup found no text and
// GetLangText fell back to the key itself.
void TestLanguage::loads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");  // what GetLangText(key) gives

    QTest::newRow("crlf") << Utf16(u"\uFEFFOpen\r\nAuf\r\nSave As\r\nSpeichern\r\n") << "Save As" << "Speichern";
    QTest::newRow("lf only") << Utf16(u"Open\nAuf\nSave As\nSpeichern\n") << "Save As" << "Speichern";
    QTest::newRow("no final line feed") << Utf16(u"Open\r\nAuf") << "Open" << "Auf";
    // A byte-order mark is dropped wherever it stands, not only at the start.
    QTest::newRow("bom in the middle") << Utf16(u"Op\uFEFFen\r\nA\uFEFFuf\r\n") << "Open" << "Auf";
    QTest::newRow("trailing spaces trimmed") << Utf16(u"Open  \t\r\nAuf  \r\n") << "Open" << "Auf";
    // The key is read as "  Open", so the lookup of Open finds nothing.
    QTest::newRow("leading spaces kept") << Utf16(u"  Open\r\nAuf\r\n") << "Open" << "Open";
    QTest::newRow("case-sensitive keys") << Utf16(u"open\r\nauf\r\n") << "Open" << "Open";
    QTest::newRow("last occurrence wins") << Utf16(u"Open\r\nEins\r\nOpen\r\nZwei\r\n") << "Open" << "Zwei";
    QTest::newRow("text of spaces is empty") << Utf16(u"Open\r\n   \r\n") << "Open" << "";
    // Reading ends at the first empty line, here the very first one, so nothing is loaded.
    QTest::newRow("first line empty") << Utf16(u"\r\nOpen\r\nAuf\r\n") << "Open" << "Open";
    QTest::newRow("stops at empty line") << Utf16(u"Open\r\nAuf\r\n\r\nHelp\r\nHilfe\r\n") << "Help" << "Help";
    // Help is a key with no text line, so it is not stored, while the whole pair before it is, as
    // the next row checks.
    QTest::newRow("odd number of lines") << Utf16(u"Open\r\nAuf\r\nHelp\r\n") << "Help" << "Help";
    QTest::newRow("pair before odd end kept") << Utf16(u"Open\r\nAuf\r\nHelp\r\n") << "Open" << "Auf";
    // A carriage return not followed by a line feed is dropped from the line, so the key reads as
    // OpenX.
    QTest::newRow("lone cr does not end a line") << Utf16(u"Open\rX\r\nAuf\r\n") << "OpenX" << "Auf";
    // The text ends at the zero unit; the rest of that line is not part of it.
    QTest::newRow("zero unit ends the text") << Utf16(std::u16string(u"Open\r\nA") + char16_t(0) + u"uf\r\n") << "Open"
                                             << "A";
}

void TestLanguage::loads()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("Lang.zlang");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    LoadLanguage(path);
    QCOMPARE(GetLangText(key), expected);
}

void TestLanguage::missingFileKeepsKeys()
{
    // With no file loaded every key answers with itself, cut at an embedded zero.
    LoadLanguage(QStringLiteral("/nonexistent/Lang.zlang"));
    QCOMPARE(GetLangText("Zelkor Pictavo"), QString("Zelkor Pictavo"));
    QCOMPARE(GetLangText(QString("Key") + QChar(0) + "tail"), QString("Key"));
}

void TestLanguage::longLineIsCutWithoutOverflow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Lang.zlang");
    // The 2000-unit key is kept as its first 1023 units and the rest of that line is skipped, not
    // read as a new line, so long stays its text and the Open pair keeps its place.
    const std::u16string longKey(2000, u'k');
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Utf16(longKey + u"\r\nlong\r\nOpen\r\nAuf\r\n"));
    f.close();
    LoadLanguage(path);
    QCOMPARE(GetLangText(QString(1023, 'k')), QString("long"));
    QCOMPARE(GetLangText("Open"), QString("Auf"));

    // The reader never stores past its buffer.
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    QVERIFY(file);
    char16_t buffer[17];
    buffer[16] = u'#';
    // Given room for 16 units, the reader stores 15 and a terminating zero and returns 15; the
    // guard unit at 16 shows nothing was written past the given size.
    QCOMPARE(ReadLangLine(file, buffer, 16), 15);
    QCOMPARE(buffer[15], char16_t(0));
    QCOMPARE(buffer[16], u'#');
    std::fclose(file);
}

void TestLanguage::oddByteEndsReading()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Lang.zlang");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The final byte is half a unit; reading ends there, and the Hi text read before it is still
    // stored.
    f.write(Utf16(u"Open\r\nAuf\r\nHelp\r\nHi") + QByteArray("\x41", 1));
    f.close();
    LoadLanguage(path);
    QCOMPARE(GetLangText("Open"), QString("Auf"));
    QCOMPARE(GetLangText("Help"), QString("Hi"));
}

void TestLanguage::systemLanguageCodes_data()
{
    // The code is the part before _, . or @. LC_ALL comes before LC_MESSAGES, which comes before
    // LANG, and the colon-separated LANGUAGE list goes ahead of the locale's code.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("LANG alone") << "" << "" << "" << "fr_FR.UTF-8" << QStringList{"fr"};
    QTest::newRow("modifier and no country") << "" << "" << "" << "de@euro" << QStringList{"de"};
    QTest::newRow("LC_ALL over LANG") << "" << "es_ES.UTF-8" << "" << "de_DE.UTF-8" << QStringList{"es"};
    QTest::newRow("LC_MESSAGES over LANG") << "" << "" << "de_AT.UTF-8" << "fr_FR.UTF-8" << QStringList{"de"};
    QTest::newRow("LANGUAGE list first") << "es:fr_CA" << "" << "" << "de_DE.UTF-8"
                                         << QStringList{"es", "fr", "de"};
    // A C or POSIX locale gives no codes, and a LANGUAGE list is then ignored, as the next row
    // shows with LC_ALL=C over a French LANG.
    QTest::newRow("C locale asks for none") << "" << "" << "" << "C.UTF-8" << QStringList{};
    QTest::newRow("LANGUAGE needs a real locale") << "de" << "C" << "" << "fr_FR.UTF-8" << QStringList{};
    QTest::newRow("POSIX") << "" << "" << "" << "POSIX" << QStringList{};
    QTest::newRow("nothing set") << "" << "" << "" << "" << QStringList{};
}

void TestLanguage::systemLanguageCodes()
{
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    const QString values[] = {language, lcAll, lcMessages, lang};
    // All four variables are set or unset for each row, so nothing from the runner's environment
    // or an earlier row reaches SystemLanguageCodes.
    for (int i = 0; i < 4; ++i) {
        if (values[i].isEmpty())
            qunsetenv(names[i]);
        else
            qputenv(names[i], values[i].toUtf8());
    }
    QTEST(SystemLanguageCodes(), "expected");
}

void TestLanguage::choosesLanguageFile_data()
{
    QTest::addColumn<bool>("byHand");  // a Lang.zlang put beside the program
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("expected");  // relative to the folder; empty for none

    // Each file under lang/ names its language through the text of its Language key; the codes are
    // tried in order, the first one a file names wins, and lang/English is the fallback.
    QTest::newRow("system language") << false << QStringList{"fr"} << "lang/Français/Lang.zlang";
    QTest::newRow("first known code wins") << false << QStringList{"it", "de", "fr"} << "lang/Deutsch/Lang.zlang";
    QTest::newRow("unknown language is English") << false << QStringList{"it"} << "lang/English/Lang.zlang";
    QTest::newRow("no language is English") << false << QStringList{} << "lang/English/Lang.zlang";
    QTest::newRow("by hand over the system") << true << QStringList{"fr"} << "Lang.zlang";
}

void TestLanguage::choosesLanguageFile()
{
    QFETCH(bool, byHand);
    QFETCH(QStringList, codes);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    WriteLanguageFile(folder + "lang/English/Lang.zlang", u"Language\r\nen\r\nOpen\r\nOpen\r\n");
    // The Language pair need not come first, and the byte-order mark on the next file does not
    // hide its key.
    WriteLanguageFile(folder + "lang/Deutsch/Lang.zlang", u"Open\r\nAuf\r\nLanguage\r\nde\r\n");
    WriteLanguageFile(folder + "lang/Français/Lang.zlang", u"\uFEFFLanguage\r\nfr\r\n");
    // A folder without a file, and a file that names no language, are passed over.
    QDir().mkpath(folder + "lang/Empty");
    WriteLanguageFile(folder + "lang/Nameless/Lang.zlang", u"Open\r\nAuf\r\n");
    if (byHand)
        WriteLanguageFile(folder + "Lang.zlang", u"Open\r\nAuf\r\n");
    QCOMPARE(ChooseLanguageFile(folder, codes), folder + expected);

    // With the English folder gone and no code asked for, nothing is left to fall back on and the
    // result is empty; only rows with no codes and no hand-placed file check this.
    QDir(folder + "lang/English").removeRecursively();
    if (!byHand && codes.isEmpty())
        QCOMPARE(ChooseLanguageFile(folder, codes), QString());
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
