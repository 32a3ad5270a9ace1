// What an edition's first download writes into the player's install folder: the package files of
// the launcher list ("vorm_<version>_<i>.7z" and its ".tmp", in the download folder, which the
// page sets to the install folder) and the pak files it places below the install folder. A failed
// first download removes these and nothing else.
#pragma once

#include <QStringList>

class LauncherConfig;

namespace t8 {

// Names relative to the install folder, "/"-separated; the server-given pak names are confined
// by the removal, not here. A package folder outside the install folder gives no package names.
QStringList firstDownloadFiles(const LauncherConfig &config);

} // namespace t8
