/*
 * Keeps the profile name in a function-local static and reads and writes INI values under
 * "section/key" through QSettings; reads try each of the user's file places in order, writes go to
 * the one place to write.
 */
#include "port/Profile.h"

#include "port/UserFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {
QString& Name()
{
    static QString name;
    return name;
}
} // namespace

void SetProfileName(const QString& name)
{
    Name() = name;
}

QString GetProfileString(const QString& section, const QString& key, const QString& fallback)
{
    if (Name().isEmpty())
        return fallback;
    const QString entry = section + u'/' + key;
    for (const QString& path : UserFilePlaces(Name())) {
        // A place without a file is skipped and the search goes on to the next.
        if (!QFileInfo::exists(path))
            continue;
        const QSettings settings(path, QSettings::IniFormat);
        if (settings.contains(entry))
            return settings.value(entry).toString();
    }
    return fallback;
}

bool WriteProfileString(const QString& section, const QString& key, const QString& value)
{
    if (Name().isEmpty())
        return false;
    const QString path = UserFileToWrite(Name());
    if (path.isEmpty())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(section + u'/' + key, value);
    // sync writes now, so the status check below reflects this write.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        qWarning("Cannot write the profile %s", qPrintable(path));
        return false;
    }
    return true;
}
