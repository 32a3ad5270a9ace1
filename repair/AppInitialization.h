// The repair program's log: the common logger over
// <local application data>/ZorvaGames/ZorvaGamesRepair/logs/ZorvaGamesRepair.log.
#pragma once

#include <QString>

namespace repair {

QString logFilePath();
void initRepairLog();

} // namespace repair
