// The records step of a data move: points a moved game's records at its new folder.
#pragma once

#include <QString>

// Runs on the move's thread once the game's data is complete at `destination` and before the
// source is removed: the install folder, the install path, the uninstall path and every other
// record of the game and its DLCs that named a place inside `source`, written to the settings
// file; the desktop shortcut is rebuilt on the GUI thread afterwards. False, with the records
// pointing at `source` again, when the models are closed or the file cannot be written: the
// source must then stay.
bool applyMovedInstall(int gameId, const QString &source, const QString &destination);
