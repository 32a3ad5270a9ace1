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
    SpdLogOptions options;
    options.filePath = logFilePath();
    options.maxFileSize = 5242880;
    options.flushPeriodically = false;
    initSpdLog(options);
}

} // namespace service
