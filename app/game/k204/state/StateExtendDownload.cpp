/*
 * Launches the title in patch mode and polls it from the manager's tick. enter() keeps a process
 * that the config already records or starts a new one, and update() then looks for its end and
 * reports it through onExtendGameExit(). m_watchStart carries the phase between the two: at -1
 * each later update returns at once, so one end is told once.
 */
#include "state/StateExtendDownload.h"

#include "ChildStarter.h"
#include "LauncherConfig.h"
#include "TitleUtils.h"
#include "state/StateHost.h"
#include "utils/PathJoin.h"
#include "utils/PipelineTiming.h"
#include "utils/TitlePaths.h"

#include <QDateTime>

#include <spdlog/spdlog.h>

StateExtendDownload::StateExtendDownload(StateHost *manager)
    : StateBase(manager, StateId::ExtendDownload, QStringLiteral("state_extend_download"))
    , m_nextCheck(QDateTime::currentMSecsSinceEpoch())
{}

void StateExtendDownload::enter()
{
    StateBase::enter();
    manager()->notifyExtendDownloadInit();
    startExtendDownloadGame();
}

void StateExtendDownload::startExtendDownloadGame()
{
    const QString installFolder = config()->getInstallPath(true);
    // An unknown folder is passed on as an empty string; adding the slash regardless would turn it
    // into "/", the file system's root.
    updateEngine(edition(), installFolder.isEmpty() ? QString() : installFolder + QLatin1Char('/'));
    // With a process already recorded m_watchStart stays 0. update() still watches that process,
    // because only -1 stops the watch.
    if (config()->getGameProcess())
        return;
    platform::StartRequest request;
    request.program = joinPath(installFolder, QString::fromLatin1(TitlePaths::gameExe));
    request.arguments = QStringList{QStringLiteral("-NOSPLASH"), QStringLiteral("-UNATTENDED"),
                         QStringLiteral("-LauncherRenderOffScreen"),
                         QStringLiteral("-PatchMode=%1").arg(1),
                         QStringLiteral("-launcherWinId=%1").arg(quint64(manager()->getMessageWindow()))};
    const QString command = (QStringList{QLatin1Char('"') + request.program + QLatin1Char('"')}
                             + request.arguments)
                                .join(QLatin1Char(' '));
    int error = 0;
    std::shared_ptr<platform::StartedChild> process
        = platform::ChildStarter::instance()->start(request, &error);
    if (!process) {
        // Nothing would ever end this state: the first update reports it as the title's end.
        SPDLOG_ERROR("[ExtendDownload] run extendDownload game:{} failed, errno {}",
                     command.toStdString(), error);
        m_startFailed = true;
        return;
    }
    config()->setGameProcess(process);
    SPDLOG_INFO("[ExtendDownload] run extendDownload game:{} processId:{}", command.toStdString(),
                process->pid());
    m_watchStart = QDateTime::currentSecsSinceEpoch();
}

void StateExtendDownload::update()
{
    if (m_watchStart == -1)
        return;
    if (m_startFailed) {
        // Closed before the manager is called, so no later update can report the failed start
        // again.
        m_watchStart = -1;
        manager()->onExtendGameExit();
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now < m_nextCheck)
        return;
    m_nextCheck = now + pipelinePeriodMs(PipelinePeriod::CrashCheck);
    const std::shared_ptr<platform::StartedChild> process = config()->getGameProcess();
    if (!process)
        return;
    // The wait of 0 makes this a poll, so the tick is not held up while the title runs.
    const std::optional<platform::ExitStatus> status = process->waitForExit(0);
    if (!status)
        return; // still running (259)
    // The exit code plays no part in the decision: a title that ends with 0 is reported just like
    // one that ends with an error. The code only goes to the log.
    m_watchStart = -1;
    manager()->onExtendGameExit();
    SPDLOG_ERROR("[StateExtendDownload] check game crash on exit code:{}", status->code);
}
