/*
 * Keeps one private temporary folder per process in a function-local Folder guarded by a mutex.
 * TempFolderPath creates the folder on first use, with a random suffix and a lock file inside it.
 * RemoveTempFolder releases that lock and then deletes the folder. RemoveStaleTempFolders scans
 * the temporary location for other folders with the same prefix. It deletes those that belong to
 * the user and whose lock can be taken, or that have no lock file and are older than a minute.
 */
#include "port/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QMutex>
#include <QTemporaryDir>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString kPrefix = QStringLiteral("zelkor-");
const QString kLockName = QStringLiteral(".lock");

struct Folder {
    QMutex mutex;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QLockFile> lock;
};

Folder& TheFolder()
{
    // A function-local static is built on first call, so it does not depend on initialisation
    // order across files. At exit the lock is destroyed before the dir, because members are
    // destroyed in reverse order.
    static Folder folder;
    return folder;
}

bool OwnedByUs(const QFileInfo& info)
{
#ifdef Q_OS_UNIX
    // On Unix a folder counts as ours only when its owner is the process's user; elsewhere being
    // writable is the test.
    return info.ownerId() == ::getuid();
#else
    return info.isWritable();
#endif
}

} // namespace

QString TempFolderPath()
{
    Folder& f = TheFolder();
    QMutexLocker locker(&f.mutex);
    if (!f.dir) {
        // QTemporaryDir creates the folder with owner-only access (0700).
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u'/' + kPrefix + QStringLiteral("XXXXXX"));
        // On failure nothing is stored, so f.dir stays null and the next call tries to make a
        // folder again.
        if (!dir->isValid())
            return QString();
        auto lock = std::make_unique<QLockFile>(dir->filePath(kLockName));
        // Stale time 0 keeps the lock from being treated as stale because of its age. tryLock(0)
        // returns at once instead of waiting.
        lock->setStaleLockTime(0);
        lock->tryLock(0);
        f.dir = std::move(dir);
        f.lock = std::move(lock);
    }
    // The path ends in '/', so callers can append a file name directly.
    return f.dir->path() + u'/';
}

void RemoveTempFolder()
{
    Folder& f = TheFolder();
    QMutexLocker locker(&f.mutex);
    // The lock is released first, before the folder holding its file is deleted with everything in
    // it.
    f.lock.reset();
    f.dir.reset();  // removes the folder with everything in it
}

int RemoveStaleTempFolders()
{
    // Only the read of the own folder's path is under the mutex; the scan runs without it. The
    // comparison is canonical, so a differently spelled path to the same folder is still skipped.
    const QString own = [] {
        Folder& f = TheFolder();
        QMutexLocker locker(&f.mutex);
        return f.dir ? QDir(f.dir->path()).canonicalPath() : QString();
    }();
    int removed = 0;
    const QDir temp(QDir::tempPath());
    const QFileInfoList entries =
        temp.entryInfoList({kPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& info : entries) {
        if (!OwnedByUs(info))
            continue;
        if (info.canonicalFilePath() == own)
            continue;
        QDir dir(info.absoluteFilePath());
        const QString lockPath = dir.filePath(kLockName);
        if (!QFileInfo::exists(lockPath)) {
            // A folder without its lock may be a copy that is starting right now.
            if (info.lastModified().secsTo(QDateTime::currentDateTime()) < 60)
                continue;
        } else {
            QLockFile lock(lockPath);
            lock.setStaleLockTime(0);
            // Taking the lock and releasing it at once only probes it; failure means another
            // process holds it.
            if (!lock.tryLock(0))
                continue;  // another running copy holds it
            lock.unlock();
        }
        // Only folders removed completely are counted.
        if (dir.removeRecursively())
            ++removed;
    }
    return removed;
}
