#include "AppInitialization.h"

#include "SpdLog.h"

#include <QStandardPaths>

namespace repair {

QString logFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/ZorvaGames/ZorvaGamesRepair/logs/ZorvaGamesRepair.log");
}

void initRepairLog()
{
    SpdLogOptions options;
    options.filePath = logFilePath();
    options.maxFileSize = 5242880;
    options.flushPeriodically = false;
    initSpdLog(options);
}

} // namespace repair
