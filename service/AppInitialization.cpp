#include "AppInitialization.h"

#include "main.h"

#include "ServiceManager.h"
#include "SpdLog.h"

#include <csignal>

#include <pthread.h>

namespace service {

QString logFilePath()
{
    return serviceDataFolder() + QStringLiteral("logs/service.log");
}

void initServiceLog()
{
    // The daemon runs for the whole session: its lines reach the file while it runs. The log's
    // flushing thread starts with the stop signals blocked (the manager's layer reads them).
    const sigset_t stops = platform::serviceStopSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &stops, &previous);
    initCompanionSpdLog(logFilePath(), true);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

} // namespace service
