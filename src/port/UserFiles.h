#pragma once
// Where the program keeps what it writes for its user (the profile values, the
// size warning's marker): beside the program's files when that folder is
// writable, so that a portable copy keeps them, and otherwise in the user's own
// settings folder. A file is read from where it would be written, then from the
// other place (the values shipped beside the program, or what an earlier run
// kept).
#include <QString>
#include <QStringList>

// The user's settings folder (QStandardPaths::AppConfigLocation), ending in "/".
QString UserSettingsFolder();

// The two paths of the file `name`, in the order it is read from.
QStringList UserFilePlaces(const QString& name);

// The path to read the file `name` from: the first of the two places, in the
// order above, that holds it; the place it would be written to when neither does.
QString UserFileToRead(const QString& name);

// The path to write the file `name` to, making the settings folder when that is
// where it goes. Empty, with a warning naming the folders, when neither is
// writable.
QString UserFileToWrite(const QString& name);
