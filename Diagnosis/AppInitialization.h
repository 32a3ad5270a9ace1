// The prerequisite installer's log: the common logger over
// <local application data>/ZorvaGames/ZorvaGamesInstaller/logs/ZorvaGamsDiagnosis.log.
#pragma once

#include <QString>

namespace diagnosis {

QString diagnosisLogPath();
void initDiagnosisLog();

} // namespace diagnosis
