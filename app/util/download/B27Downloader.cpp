#include "B27Downloader.h"

#include "ProcessUtil.h"
#include "ProgramFolder.h"

#include <spdlog/spdlog.h>

B27Downloader::B27Downloader(QObject *parent)
    : FRDownloader(Ending::Kill, 1, parent)
{
    SPDLOG_INFO("[fr] init");
}

void B27Downloader::killFetchrelayProcessByPath()
{
    SPDLOG_WARN("[fr] will kill fetchrelay.exe by path");
    Util::killProcessesOfExecutable(ProgramFolder::programPath(QStringLiteral("fetchrelay.exe")), 0,
                                    0, true, true);
}
