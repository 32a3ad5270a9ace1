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
    SpdLogOptions options;
    options.filePath = diagnosisLogPath();
    options.maxFileSize = 5242880;
    options.flushPeriodically = false;
    initSpdLog(options);
}

} // namespace diagnosis
