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
    SpdLogOptions options;
    options.filePath = logFilePath();
    options.maxFileSize = 5242880;
    options.flushPeriodically = false;
    initSpdLog(options);
}

} // namespace launcher
