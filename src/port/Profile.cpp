#include "port/Profile.h"

#include <QSettings>

namespace {
QString& Path()
{
    static QString path;
    return path;
}
} // namespace

void SetProfilePath(const QString& path)
{
    Path() = path;
}

QString ProfilePath()
{
    return Path();
}

QString GetProfileString(const QString& section, const QString& key, const QString& fallback)
{
    if (Path().isEmpty())
        return fallback;
    QSettings settings(Path(), QSettings::IniFormat);
    return settings.value(section + u'/' + key, fallback).toString();
}

void WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    if (Path().isEmpty())
        return;
    QSettings settings(Path(), QSettings::IniFormat);
    settings.setValue(section + u'/' + key, value);
}
