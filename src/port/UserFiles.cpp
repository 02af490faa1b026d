/*
 * Picks between two places for the user's files: beside the program in g_appFolder, or in the
 * settings folder. Whichever is writable comes first. Reading takes the first place that holds the
 * file, and writing creates the settings folder when that is where the file goes.
 */
#include "port/UserFiles.h"

#include "port/AppGlobals.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace {

bool AppFolderWritable()
{
    // An empty g_appFolder counts as not writable, so the settings folder then comes first for
    // both reading and writing.
    return !g_appFolder.isEmpty() && QFileInfo(g_appFolder).isWritable();
}

} // namespace

QString UserSettingsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u'/';
}

QStringList UserFilePlaces(const QString& name)
{
    const QString beside = g_appFolder + name;
    const QString settings = UserSettingsFolder() + name;
    return AppFolderWritable() ? QStringList{beside, settings} : QStringList{settings, beside};
}

QString UserFileToRead(const QString& name)
{
    const QStringList places = UserFilePlaces(name);
    // The first place wins when it exists, or when the second does not either. For example, if the
    // first place lacks the file and the second has it, the second path is returned.
    return QFileInfo::exists(places.constFirst()) || !QFileInfo::exists(places.constLast()) ? places.constFirst()
                                                                                           : places.constLast();
}

QString UserFileToWrite(const QString& name)
{
    if (AppFolderWritable())
        return g_appFolder + name;
    const QString folder = UserSettingsFolder();
    if (QDir().mkpath(folder) && QFileInfo(folder).isWritable())
        return folder + name;
    qWarning("Cannot keep %s: neither %s nor %s is writable", qPrintable(name), qPrintable(g_appFolder),
             qPrintable(folder));
    return QString();
}
