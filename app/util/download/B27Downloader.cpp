#include "B27Downloader.h"

#include "ProcessUtil.h"
#include "ProgramFolder.h"

void B27Downloader::killFetchrelayProcessByPath()
{
    Util::killProcessesOfExecutable(ProgramFolder::programPath(QStringLiteral("fetchrelay.exe")), 0,
                                    0, true, true);
}
