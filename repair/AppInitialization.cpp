/*
 * Builds the repair log's path under the user's generic data folder and hands it to the common
 * logger.
 */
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
    initCompanionSpdLog(logFilePath());
}

} // namespace repair
