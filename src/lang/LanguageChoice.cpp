/*
 * Works out the language codes from the locale environment and picks a language file for them.
 * ChooseLanguageFile reads each lang sub-folder's file to learn which code it serves, then takes
 * the first code, in the caller's order, that has a file.
 */
#include "lang/LanguageChoice.h"

#include "lang/LanguageSupport.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kFileName = QStringLiteral("Lang.zlang");
const QString kDefaultLanguage = QStringLiteral("English");

// "de_DE.UTF-8@euro" -> "de"; empty for the C and POSIX locales.
QString CodeOf(const QString& locale)
{
    const QString code = locale.section(u'.', 0, 0).section(u'@', 0, 0).section(u'_', 0, 0).toLower();
    return code == u"c" || code == u"posix" ? QString() : code;
}

} // namespace

QStringList SystemLanguageCodes()
{
    QString locale;
    // The first non-empty variable wins, so LC_ALL=fr with LANG=de gives fr.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(name);
        if (!locale.isEmpty())
            break;
    }
    const QString localeCode = CodeOf(locale);
    // A C or POSIX locale, or none, drops LANGUAGE too.
    if (localeCode.isEmpty())
        return {};
    QStringList codes;
    for (const QString& entry : qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts)) {
        const QString code = CodeOf(entry);
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    // The locale's own code goes last, unless LANGUAGE named it already: LANGUAGE=de:fr with
    // LANG=it gives de, fr, it.
    if (!codes.contains(localeCode))
        codes.append(localeCode);
    return codes;
}

QString ChooseLanguageFile(const QString& appFolder, const QStringList& codes)
{
    if (QFileInfo::exists(appFolder + kFileName))
        return appFolder + kFileName;
    const QDir languages(appFolder + QStringLiteral("lang"));
    const QStringList names = languages.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QHash<QString, QString> fileOfCode;
    for (const QString& name : names) {
        const QString path = languages.filePath(name + u'/' + kFileName);
        const QString code = ReadLanguageFile(path).value(kLanguageKey);
        // Folders are visited in name order, so when two files claim a code the first name keeps
        // it.
        if (!code.isEmpty() && !fileOfCode.contains(code))
            fileOfCode.insert(code, path);
    }
    for (const QString& code : codes) {
        if (fileOfCode.contains(code))
            return fileOfCode.value(code);
    }
    const QString english = languages.filePath(kDefaultLanguage + u'/' + kFileName);
    return QFileInfo::exists(english) ? english : QString();
}
