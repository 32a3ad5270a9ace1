/*
 * Asks Qt for the data folder on each call and starts the common logger on the path built from it.
 */
#include "AppInitialization.h"

#include "SpdLog.h"

#include <QStandardPaths>

namespace launcher {

QString logFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/ZorvaGames/ZorvaGamesLauncher/logs/launcher.log");
}

void initLauncherLog()
{
    initCompanionSpdLog(logFilePath());
}

} // namespace launcher
