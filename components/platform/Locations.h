// Machine-wide and per-session folders that stand in for Windows' common application-data
// folder and for the namespace of named kernel objects.
#pragma once

#include <QString>

namespace platform {

// The machine root (Windows: the common application-data folder, CSIDL_COMMON_APPDATA):
// $ZORVA_MACHINE_ROOT, default $XDG_DATA_HOME/ZorvaGames/machine. Created with mode 0755.
QString machineRoot();

// Folder for sockets, locks and other per-session objects: $ZORVA_RUNTIME_DIR, default
// $XDG_RUNTIME_DIR/zorvagames. Created with mode 0700.
QString runtimeDir();

// $XDG_CONFIG_HOME/ZorvaGames: the settings store and the current user's registry hive.
QString userConfigRoot();

// $XDG_DATA_HOME/ZorvaGames: per-user data that is not a setting (the data-protection key).
QString userDataRoot();

// Creates `path` with its parents; the last folder gets `mode` (parents get the default).
// Returns false when the folder does not exist afterwards.
bool makeFolder(const QString &path, int mode);

} // namespace platform
