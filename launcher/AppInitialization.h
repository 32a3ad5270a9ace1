// The launcher's log: the common logger over
// <local application data>/ZorvaGames/ZorvaGamesLauncher/logs/launcher.log.
#pragma once

#include <QString>

namespace launcher {

QString logFilePath();
void initLauncherLog();

} // namespace launcher
