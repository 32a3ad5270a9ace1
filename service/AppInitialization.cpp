#include "AppInitialization.h"

#include "main.h"

#include "SpdLog.h"

namespace service {

QString logFilePath()
{
    return serviceDataFolder() + QStringLiteral("logs/service.log");
}

void initServiceLog()
{
    initCompanionSpdLog(logFilePath());
}

} // namespace service
