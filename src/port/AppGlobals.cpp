#include "port/AppGlobals.h"

QString g_appFolder;
std::atomic<int> g_running{0};
std::atomic<int> g_threadCount{0};

QString FolderOfPath(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString FileNameOf(const QString& path)
{
    return path.mid(FolderOfPath(path).size());
}
