// A process that decides its single-instance role and stays up until it is killed; with
// "--take-over" a secondary keeps trying to become the primary. Prints "primary <pid>" or
// "secondary <primary pid>", and "took over <pid>".
#include "AppIdentity.h"
#include "AppSingleton.h"

#include <QCoreApplication>

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>

#include <unistd.h>

int main(int argc, char **argv)
{
    spdlog::set_default_logger(spdlog::stderr_logger_mt("probe")); // standard output is the answer
    platform::setDefaultSettingsFormat();
    platform::setApplicationNames();
    QCoreApplication app(argc, argv);
    auto *singleton = new ApplicationSingleton;
    std::printf("%s %lld\n", singleton->isPrimary() ? "primary" : "secondary",
                static_cast<long long>(singleton->primaryPid()));
    std::fflush(stdout);
    if (app.arguments().contains(QStringLiteral("--take-over"))) {
        QObject::connect(singleton, &ApplicationSingleton::becamePrimary, [] {
            std::printf("took over %lld\n", static_cast<long long>(::getpid()));
            std::fflush(stdout);
        });
        singleton->takeOverWhenFree(50);
    }
    return app.exec();
}
