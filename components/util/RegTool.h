// Where the client is installed and which installer version was recorded, read through the
// registry layer (HKLM under the machine root) and the settings store.
#pragma once

#include "Registry.h"

#include <QString>

namespace RegTool {

// The installer's uninstall entry under HKLM: "...\Uninstall\<installer id>_is1", the id being the
// build setting ZG_INSTALLER_APP_ID shared with the installer.
extern const QString kUninstallKey;

// The installation folder: the "InstallLocation" of the installer's uninstall entry, unchanged;
// otherwise a portable installation around the running program (findPortableInstallation);
// otherwise empty.
QString getDaskInstalledPath();

// `programFolder` with a trailing "/" when it holds both PortableInit and ZorvaGamesLauncher,
// else its parent under the same condition, else empty. Each match is logged.
QString findPortableInstallation(const QString &programFolder);

// The "InstallLocation" value of an HKLM key; empty when the key or value is missing. The
// registry view is accepted and ignored: there is one view here.
QString getInstallLocation(bool view32, const QString &key);

// "installerVersion" and "installerPreviousVersion" of the settings store's upgrade key (what
// RepositoryModel writes as upgrade/...), with readRegString's length limit.
QString getInstallerVersion();
QString getInstallerPreviousVersion();

// A string value of a key; empty when the key or the value is missing or the value is longer
// than 255 characters (the buffer of the original reader). The view flag is ignored.
QString readRegString(platform::RegistryHive root, const QString &valueName, const QString &key,
                      bool view32);

} // namespace RegTool
