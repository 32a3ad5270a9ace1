// The names every program of the platform runs under, and the settings format.
//
// On Windows the settings store is a registry key derived from these names; here
// QSettings keeps it in INI files, so that the store is
// $XDG_CONFIG_HOME/ZorvaGames/ZorvaGamesInstaller.ini for client, launcher and repair alike.
#pragma once

#include <QString>

namespace platform {

inline const QString kApplicationName = QStringLiteral("ZorvaGamesInstaller");
inline const QString kOrganizationName = QStringLiteral("ZorvaGames");
inline const QString kOrganizationDomain = QStringLiteral("Orlimar");

// Makes INI the default QSettings format. Every program calls it first.
void setDefaultSettingsFormat();

// Sets the application name, organisation domain and organisation name on QCoreApplication.
void setApplicationNames();

} // namespace platform
