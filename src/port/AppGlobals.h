#pragma once
// Process-wide values fixed at start-up and shared with the background thread.
#include <QString>
#include <atomic>

// The folder that holds the program's files (data/, the language files, the help
// pages), ending with "/"; every data file is found below it.
extern QString g_appFolder;
// 1 while background threads may run, 0 when they must stop.
extern std::atomic<int> g_running;
// Number of snapshot paging threads inside their loop.
extern std::atomic<int> g_threadCount;

// The folder part of an executable path, up to and including its last separator
// (empty when it has none).
QString FolderOfPath(const QString& path);
// The folder of the program's files for an executable in `exeFolder` (ending in
// "/"): that folder itself when data/ is beside the program (the build folder, a
// portable copy), else the installed share folder relative to it when it exists.
QString FindAppFolder(const QString& exeFolder);
// The file name at the end of a path, after its last separator.
QString FileNameOf(const QString& path);
