#include "AppInitialization.h"

#include "File.h"
#include "SpdLog.h"

namespace update {

void initSpdLog()
{
    SpdLogOptions options;
    options.filePath
        = Util::File::writeLocation(Util::File::kLogs) + QStringLiteral("/ZorvaGamesUpdateLog.txt");
    options.maxFileSize = 5 * 1024 * 1024;
    options.maxFiles = 3;
    options.flushPeriodically = true;
    ::initSpdLog(options);
}

} // namespace update
