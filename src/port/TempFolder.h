#pragma once
// The program's private temporary folder: one per run, readable only by its
// user, under the platform's temporary location, named "zelkor-" and a random
// suffix, and held by a lock file so that other running copies leave it alone.
#include <QString>

// The folder's path ending with "/", created on first use (empty if it cannot be made).
QString TempFolderPath();
// Empties and removes the folder; a later TempFolderPath() makes a new one.
void RemoveTempFolder();
// Removes folders of ours left behind by runs that ended without cleaning up
// (their lock is stale). Returns how many were removed.
int RemoveStaleTempFolders();
