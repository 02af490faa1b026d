#pragma once
// The profile file (an INI file of sections and key = value lines).
#include <QString>

void SetProfilePath(const QString& path);
QString ProfilePath();
QString GetProfileString(const QString& section, const QString& key, const QString& fallback = QString());
void WriteProfileString(const QString& section, const QString& key, const QString& value);
