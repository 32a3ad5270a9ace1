#include "AppInitialization.h"

#include "SpdLog.h"

#include <QStandardPaths>

namespace diagnosis {

QString diagnosisLogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/ZorvaGames/ZorvaGamesInstaller/logs/ZorvaGamsDiagnosis.log");
}

void initDiagnosisLog()
{
    initCompanionSpdLog(diagnosisLogPath());
}

} // namespace diagnosis
