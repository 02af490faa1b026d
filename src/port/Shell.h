#pragma once
// Opening a document with the program the desktop associates with it.
#include <QString>
#include <functional>

// Results below or equal to 32 are failures, as the platform reports them.
inline constexpr int kShellFileNotFound = 2;
inline constexpr int kShellAccessDenied = 5;
inline constexpr int kShellNoAssociation = 31;
inline constexpr int kShellOpened = 42;

// Opens the file; returns kShellFileNotFound when it does not exist,
// kShellAccessDenied when it cannot be read, kShellNoAssociation when no program
// can open it, a value above 32 on success.
int ShellOpenFile(const QString& path);

// Tests replace how the desktop is asked (the argument is the existing file's path).
using ShellOpener = std::function<int(const QString&)>;
void SetShellOpener(ShellOpener opener);
