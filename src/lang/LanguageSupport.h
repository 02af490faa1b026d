#pragma once
// The table of user-interface texts. Every shown text is written in the code as
// its English key and looked up here at the moment it is shown.
#include <QHash>
#include <QString>
#include <cstdio>

inline constexpr int kLangLineCapacity = 1024;  // units, including the terminating zero

// Reads one line of UTF-16LE units from `file` into `buffer` (at most capacity - 1
// units, then a terminating zero), dropping CR and U+FEFF and ending after LF.
// Units of an over-long line beyond the buffer are read and dropped.
// Returns the number of units stored.
int ReadLangLine(std::FILE* file, char16_t* buffer, int capacity);

// The key and text pairs of a language file, the last of a repeated key winning;
// empty when the file cannot be opened.
QHash<QString, QString> ReadLanguageFile(const QString& path);

// Fills the process-wide table from a language file; a missing file leaves it unchanged.
void LoadLanguage(const QString& path);

// The text for `key`, or the key itself (up to its first U+0000) when there is none.
QString GetLangText(const QString& key);

// Empties the table (used before a language file is loaded again, and by tests).
void ClearLanguage();
