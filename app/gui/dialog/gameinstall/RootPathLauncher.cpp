#include "RootPathLauncher.h"

#include "FileNames.h"
#include "InstallPathRules.h"
#include "ProgramRunner.h"
#include "RegTool.h"
#include "Runner.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>

#include <spdlog/spdlog.h>

namespace {

std::atomic<int> g_waitMs{RootPathLauncher::kDefaultWaitMs};

} // namespace

QString RootPathLauncher::launcherPath()
{
    const QString base = RegTool::getDaskInstalledPath();
    if (base.isEmpty())
        return {};
    // For a base ending in "/" (a portable installation) the parent folder is the base itself.
    return QFileInfo(base).path() + QLatin1Char('/')
           + platform::programFileName(QStringLiteral("ZorvaGamesLauncher"));
}

void RootPathLauncher::setWaitMs(int ms)
{
    g_waitMs = ms > 0 ? ms : kDefaultWaitMs;
}

RootPathLauncher *RootPathLauncher::start(QStringList folders, std::function<void(Outcome)> done,
                                          QObject *context)
{
    auto *launcher = new RootPathLauncher(launcherPath(), std::move(folders), std::move(done),
                                          context);
    launcher->next();
    return launcher;
}

RootPathLauncher::RootPathLauncher(QString launcher, QStringList folders,
                                   std::function<void(Outcome)> done, QObject *context)
    : QObject(context)
    , m_launcher(std::move(launcher))
    , m_folders(std::move(folders))
    , m_done(std::move(done))
{
}

void RootPathLauncher::next()
{
    if (m_folders.isEmpty()) {
        finish(Outcome::Created);
        return;
    }
    const QString folder = m_folders.first();
    const QString parameters = QStringLiteral("--rootPath=") + folder;
    SPDLOG_INFO("launcherPath:{},lpParameters{}", m_launcher.toStdString(),
                parameters.toStdString());
    if (m_launcher.isEmpty() || !QFileInfo(m_launcher).isFile()) {
        SPDLOG_INFO("create path unsuccess! lpParameters{}", parameters.toStdString());
        finish(Outcome::Failed);
        return;
    }
    auto runner = std::make_shared<ProgramRunner>(m_launcher, QStringList{parameters});
    if (runner->start() != 0) {
        SPDLOG_INFO("run launcher failed");
        finish(Outcome::NotStarted);
        return;
    }
    const int waitMs = g_waitMs;
    Runner::runInThreadPool([runner, waitMs, self = QPointer<RootPathLauncher>(this), folder,
                             parameters] {
        const quint32 code = runner->waitForExit(waitMs);
        Runner::runInMainThread([self, code, folder, parameters] {
            if (!self)
                return;
            if (code == 1 && InstallPathRules::isWritable(folder)) {
                SPDLOG_INFO("create path success! lpParameters{}", parameters.toStdString());
                self->m_folders.removeFirst();
                self->next();
                return;
            }
            SPDLOG_INFO("create path unsuccess! lpParameters{}", parameters.toStdString());
            self->finish(Outcome::Failed);
        });
    });
}

void RootPathLauncher::finish(Outcome outcome)
{
    // Always from the event loop, so that start() has returned before `done` runs.
    QTimer::singleShot(0, this, [this, outcome] {
        const auto done = std::move(m_done);
        deleteLater();
        if (done)
            done(outcome);
    });
}
