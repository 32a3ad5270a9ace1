#include "B27Downloader.h"

#include "FileNames.h"
#include "ProcessUtil.h"

#include <QCoreApplication>

void B27Downloader::killFetchrelayProcessByPath()
{
    const QString downloader = QCoreApplication::applicationDirPath() + QLatin1Char('/')
                               + platform::programFileName(QStringLiteral("fetchrelay.exe"));
    Util::killProcessesOfExecutable(downloader, 0, 0, true, true);
}
