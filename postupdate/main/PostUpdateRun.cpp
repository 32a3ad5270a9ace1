/*
 * Sets up names, application, logs and HTTP in that order, then enters Qt's event loop unless
 * startup returns true.
 */
#include "main/PostUpdateRun.h"

#include "core/AppInitialization.h"
#include "core/KivPostUpdateApplication.h"

#include "SpdLog.h"
#include "http.h"

#include <spdlog/spdlog.h>

namespace postupdate {
namespace {

constexpr const char *kVersion = "0.0.0.5";

} // namespace

int run(int argc, char **argv)
{
    KivPostUpdateApplication::setApplicationNames();
    auto *application = new KivPostUpdateApplication(argc, argv);
    initSpdLog();
    ::HTTP::globalInit();
    SPDLOG_INFO("app startup, pid={}, version={}", QCoreApplication::applicationPid(), kVersion);
    if (application->startup(argc)) {
        flushSpdLog();
        return 1;
    }
    QCoreApplication::exec();
    // Models go first, while the logger and the application object they may use still exist.
    application->models().clear();
    unInitSpdLog();
    delete application;
    return 0;
}

} // namespace postupdate
