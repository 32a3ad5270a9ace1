#include "worker/WorkerPatch.h"

#include "ChildStarter.h"
#include "LauncherConfig.h"
#include "TitleUtils.h"
#include "utils/PipelineTiming.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <spdlog/spdlog.h>

namespace {

// The title's own folders as its tools expect them: the folder and a trailing separator.
QString folderArgument(const QString &folder)
{
    return folder + QLatin1Char('/');
}

} // namespace

WorkerPatch::WorkerPatch(int edition, HWND messageWindow)
    : WorkerBase(edition, QStringLiteral("WorkerPatch"))
    , m_messageWindow(messageWindow)
{}

WorkerPatch::~WorkerPatch()
{
    // An idle loop must see the stop, and the run must end while its lock still exists.
    {
        QMutexLocker lock(&m_lock);
        setStatus(Stopped);
        m_wake.wakeAll();
    }
    stopAndWait();
    delete m_checkTimer;
}

void WorkerPatch::start()
{
    LauncherConfig *const edition = config();
    m_mode = !edition->isLauncherCmpVersion() || edition->isForcePatch() ? CheckClient : JudgePatch;
    WorkerBase::start();
}

void WorkerPatch::stop()
{
    WorkerBase::stop();
    {
        QMutexLocker lock(&m_lock);
        m_wake.wakeAll();
    }
    if (m_checkTimer) {
        m_checkTimer->stop();
        m_checkTimer->deleteLater();
        m_checkTimer = nullptr;
    }
}

void WorkerPatch::setMode(Mode mode)
{
    QMutexLocker lock(&m_lock);
    m_mode = mode;
    m_wake.wakeAll();
}

void WorkerPatch::moveOn(Mode from, Mode to)
{
    // A mode that the pipeline set meanwhile wins over the loop's own next step.
    QMutexLocker lock(&m_lock);
    int expected = from;
    m_mode.compare_exchange_strong(expected, to);
}

WorkerPatch::Mode WorkerPatch::waitForMode()
{
    QMutexLocker lock(&m_lock);
    while (m_mode.load() == Idle && status() != Stopped)
        m_wake.wait(&m_lock);
    return Mode(m_mode.load());
}

void WorkerPatch::startClient()
{
    LauncherConfig *const edition = config();
    QString program = edition->getGameExePath();
    if (!QFileInfo::exists(program))
        program = edition->getClientExePath();
    if (program.isEmpty() || !QFileInfo::exists(program)) {
        postMessage(WorkerCode::GameProgramMissing, float(m_progress),
                    QStringLiteral("client no exit"), program);
        setStatus(Stopped); // the run ends at once
        return;
    }
    platform::StartRequest request;
    request.program = program;
    request.arguments = QStringList{
        QStringLiteral("-NOSPLASH"), QStringLiteral("-UNATTENDED"),
        QStringLiteral("-LauncherRenderOffScreen"), QStringLiteral("-PatchMode=%1").arg(1),
        QStringLiteral("-launcherWinId=%1").arg(quint64(m_messageWindow))};
    int error = 0;
    std::shared_ptr<platform::StartedChild> process
        = platform::ChildStarter::instance()->start(request, &error);
    if (!process) {
        // A client that never ran ends the patch as its crash would, instead of a wait for
        // reports that cannot come.
        SPDLOG_ERROR("[Patch] exe error:{} {}", error, program.toStdString());
        postMessage(WorkerCode::PatchClientEnded, 0);
        return;
    }
    edition->setGameProcess(process);
    SPDLOG_INFO("[Patch] run patch game:{} processId:{}", program.toStdString(), process->pid());
    m_progress = 80;
    postMessage(WorkerCode::Success, float(m_progress));
}

void WorkerPatch::run()
{
    WorkerBase::run();
    LauncherConfig *const edition = config();
    const QString gameFolder = folderArgument(edition->getInstallPath(true));
    while (status() != Stopped) {
        switch (waitForMode()) {
        case JudgePatch:
            if (edition->judgeIsNeedPatch()) {
                moveOn(JudgePatch, CheckClient);
                postMessage(WorkerCode::PatchNeeded, -1);
            } else {
                moveOn(JudgePatch, Idle);
                postMessage(WorkerCode::PatchNotNeeded, -1);
            }
            break;
        case CheckClient:
            SPDLOG_INFO("[Patch] start check game");
            m_progress = 10;
            postMessage(WorkerCode::PatchCheckingClient, float(m_progress),
                        QStringLiteral("start patch check game..."));
            if (isGameClientRunning(gameFolder)) {
                SPDLOG_INFO("[Patch] start check game, game is exist");
                m_progress = 30;
                // Idle until the pipeline asks to end the client.
                moveOn(CheckClient, Idle);
                postMessage(WorkerCode::PatchClientRunning, float(m_progress),
                            QStringLiteral("start patch check game is exit..."));
            } else {
                moveOn(CheckClient, UpdateEngine);
            }
            break;
        case KillClient:
            SPDLOG_INFO("[Patch] start kill game");
            killClientProcess(gameFolder, folderArgument(edition->getLauncherRootPath(true)));
            moveOn(KillClient, UpdateEngine);
            break;
        case UpdateEngine:
            SPDLOG_INFO("[Patch] start update engine");
            m_progress = 50;
            postMessage(WorkerCode::PatchRefreshingEngine, float(m_progress),
                        QStringLiteral("start patch check game is exit..."));
            updateEngine(edition->edition(), gameFolder);
            moveOn(UpdateEngine, StartClient);
            break;
        case StartClient:
            moveOn(StartClient, Idle);
            startClient();
            break;
        case Idle:
            break; // stopped while waiting
        }
    }
    SPDLOG_INFO("[WorkerPatch] worker real quit");
    postMessage(WorkerCode::ThreadEnded, -1);
}

void WorkerPatch::startCheckTimer()
{
    SPDLOG_INFO("[WorkerPatch] start check game timer");
    if (m_checkTimer)
        m_checkTimer->stop();
    delete m_checkTimer;
    m_checkTimer = new QTimer;
    m_checkTimer->setInterval(pipelinePeriodMs(PipelinePeriod::CrashCheck));
    connect(m_checkTimer, &QTimer::timeout, this, &WorkerPatch::onCheckCrashTimeOutSlot);
    m_checkTimer->start();
}

void WorkerPatch::onCheckCrashTimeOutSlot()
{
    const std::shared_ptr<platform::StartedChild> process = config()->getGameProcess();
    if (!process)
        return;
    const std::optional<platform::ExitStatus> exit = process->waitForExit(0);
    const int code = exit ? exit->code : kStillActive;
    if (!exit)
        return; // 259: still running
    // Any end while the patch state still waits for the client's completion report.
    postMessage(WorkerCode::PatchClientEnded, 0);
    SPDLOG_ERROR("[WorkerPatch] check game crash on exit code:{}", code);
}
