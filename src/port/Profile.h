#pragma once
// The profile file (an INI file of sections and key = value lines), one of the
// user's files (port/UserFiles.h): a value is read from the first of its places
// that has it, and written where the user's files go.
#include <QString>

// Names the profile file; an empty name leaves the profile unset (every read gives
// the fallback, writes are dropped).
void SetProfileName(const QString& name);
QString GetProfileString(const QString& section, const QString& key, const QString& fallback = QString());
// Returns false, with a warning naming the file, when the value could not be kept.
bool WriteProfileString(const QString& section, const QString& key, const QString& value);
