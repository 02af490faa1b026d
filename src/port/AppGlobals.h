#pragma once
// Process-wide values fixed at start-up and shared with the background thread.
#include <QString>
#include <atomic>

// The executable's folder, ending with "/"; every data file is found below it.
extern QString g_appFolder;
// 1 while background threads may run, 0 when they must stop.
extern std::atomic<int> g_running;
// Number of snapshot paging threads inside their loop.
extern std::atomic<int> g_threadCount;

// The folder part of an executable path, up to and including its last separator
// (empty when it has none).
QString FolderOfPath(const QString& path);
// The file name at the end of a path, after its last separator.
QString FileNameOf(const QString& path);
