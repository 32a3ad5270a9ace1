/*
 * Prepares identity and display scaling, starts the application, gives the main window its first
 * geometry and runs the event loop. The steps of run() depend on their order. A failed start-up
 * returns early with 1.
 */
#include "main.h"

#include "AppUserModel.h"
#include "KivApplication.h"
#include "KivMainViewManager.h"
#include "MainWindowGeometry.h"
#include "RepositoryModel.h"
#include "SpdLog.h"

#include <spdlog/spdlog.h>

namespace update {
namespace {

constexpr const char *kVersion = "0.1.0.1";

void prepareApplication()
{
    // Qt reads the high-DPI scaling setting when the application object is constructed; set after
    // that, it has no effect.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    KivApplication::setApplicationNames();
}

} // namespace

int run(int argc, char **argv)
{
    Util::AppIdentity::setProcessAppUserModelId();
    prepareApplication();
    auto *application = new KivApplication(argc, argv);
    application->initialize();
    SPDLOG_INFO("app startup, pid={}, version={}", QCoreApplication::applicationPid(), kVersion);
    if (application->startup()) {
        // The program leaves with _exit, which runs no static destructors, so the log is flushed
        // by hand.
        flushSpdLog();
        return 1;
    }
    MainWindowGeometry::setInputSource([application] {
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        MainWindowGeometry::Inputs inputs;
        inputs.window = application->viewManager()->mainWindow();
        if (repository) {
            inputs.preferred = repository->windowDefaultSize();
            inputs.floor = repository->minimumWindowSize();
        }
        return inputs;
    });
    MainWindowGeometry::applyInitialGeometry();
    const int result = QApplication::exec();
    application->shutdown();
    delete application;
    return result;
}

} // namespace update
