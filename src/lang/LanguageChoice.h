#pragma once
// Which language file the program reads: one put beside the program by hand, else
// the user's system language when the program has a file for it, else English.
#include <QString>
#include <QStringList>

// The key whose text names a language file's language as an ISO 639 code ("de").
inline const QString kLanguageKey = QStringLiteral("Language");

// The language codes the user asks for, best first, from LANGUAGE (a colon-separated
// list), LC_ALL, LC_MESSAGES and LANG, as gettext reads them: "de_AT.UTF-8" gives
// "de". The C and POSIX locales ask for none, and LANGUAGE counts only beside a
// locale that is not one of them.
QStringList SystemLanguageCodes();

// The language file to load from the folder of the program's files (ending in "/"):
// `Lang.zlang` there when one was put there; otherwise the first
// `lang/<Language>/Lang.zlang` whose language is one of `codes`, in their order;
// otherwise `lang/English/Lang.zlang`. Empty when none of them exists.
QString ChooseLanguageFile(const QString& appFolder, const QStringList& codes);
