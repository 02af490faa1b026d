/*
 * Holds the process-wide folder and thread counters, and path helpers that split a path at the
 * later of its last slash and last backslash.
 */
#include "port/AppGlobals.h"

#include <QDir>
#include <QFileInfo>

QString g_appFolder;
std::atomic<int> g_running{0};
std::atomic<int> g_threadCount{0};

QString FolderOfPath(const QString& path)
{
    // For "C:/a\b.exe" the slash is at 2 and the backslash at 4, so the folder is "C:/a\"; with
    // neither, max gives -1 and the folder is empty.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString FindAppFolder(const QString& exeFolder)
{
    if (QFileInfo(exeFolder + QStringLiteral("data")).isDir())
        return exeFolder;
    // Set by the build from the install layout (bin/ and share/<package>/).
    const QString installed = QDir::cleanPath(exeFolder + QString::fromUtf8(ZP_SHARE_FROM_BIN)) + u'/';
    return QFileInfo(installed).isDir() ? installed : exeFolder;
}

QString FileNameOf(const QString& path)
{
    return path.mid(FolderOfPath(path).size());
}
