// Game monitoring and exit handling: the window watch, the exit and crash watches, the game's
// exit, the other-device close, the running-game reports and the download suspension.
#include "GameStateModel.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ChildStarter.h"
#include "FriendListModel.h"
#include "GameProcessCheck.h"
#include "GameRegularModel.h"
#include "GameRunTables.h"
#include "IpcGameRepairModel.h"
#include "IpcModel.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "ProcessLayer.h"
#include "ProcessUtil.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "SqlModel.h"
#include "T559Model.h"
#include "UserSessionModel.h"
#include "WeakSelf.h"
#include "WindowBus.h"
#include "utils/K204Editions.h"
#include "utils/TitlePaths.h"

#include <QFileInfo>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QSocketNotifier>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <thread>

namespace {

constexpr int kTickMs = 100;
constexpr int kLauncherGoneLimitMs = 2000;

// A game that never answered a ping nor was found by the scan (it names no running process)
// would otherwise stay loading for good: its own process has ended, so it has closed.
void closeIfStillLoading(int gameId)
{
    const auto ipc = ModelProvider::getModel<IpcModel>();
    if (ipc && ipc->isGameLoading(gameId))
        emit ipc->sigGameClosed(gameId);
}

std::int64_t packedGameId(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const int field = games ? games->getGameDownloadField(gameId) : 0;
    return (static_cast<std::int64_t>(field) << 32) | static_cast<std::uint32_t>(gameId);
}

} // namespace

void GameStateModel::init()
{
    connectDownloadRelays();
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigNuboAppUninstallFinished, this,
                &GameStateModel::sigNuboAppUninstallFinished);
    if (const auto ipc = ModelProvider::getModel<IpcModel>()) {
        connect(ipc.get(), &IpcModel::sigGameClosedForZone, this, &GameStateModel::onGameExit);
        connect(ipc.get(), &IpcModel::sigGameStatus, this, &GameStateModel::onGameClosed);
        ipc->startServer();
    }
    if (const auto repair = ModelProvider::getModel<IpcGameRepairModel>())
        repair->startServer();
    if (const auto friends = ModelProvider::getModel<FriendListModel>())
        connect(friends.get(), &FriendListModel::sigOnlinersAppAck, this,
                &GameStateModel::onOtherDeviceStartupGame);
}

void GameStateModel::uninit()
{
    m_exitWatch.stop();
    for (auto watch = m_windowWatches.begin(); watch != m_windowWatches.end(); ++watch)
        stopWindowWatchTimer(watch.key());
    m_startedChildren.clear();
}

void GameStateModel::setTiming(const Timing &timing)
{
    m_timing = timing;
}

void GameStateModel::setWindowHooks(WindowHooks hooks)
{
    m_hooks = std::move(hooks);
}

// ---- window watch ----

void GameStateModel::startWindowWatch(int gameId, qint64 pid)
{
    const bool launcherMayEnd = gameId == 85 || gameId == 87 || gameId == 88;
    stopWindowWatchTimer(gameId);
    auto *timer = new QTimer(this);
    timer->setInterval(m_timing.windowWatchIntervalMs);
    connect(timer, &QTimer::timeout, this, [this, gameId, pid, launcherMayEnd] {
        onMonitorExeUntilShow(gameId, pid, launcherMayEnd, 120000);
    });
    SPDLOG_INFO("monitorExeUntilShow gameId: {}, pid: {}", gameId, pid);
    m_windowWatches[gameId] = WindowWatch{timer, 0, 0};
    m_runningPids[gameId] = pid;
    timer->start();
}

bool GameStateModel::isPreStartPid(int gameId, qint64 pid)
{
    std::lock_guard<std::mutex> lock(m_preStartMutex);
    return m_preStartPids.value(gameId).contains(static_cast<quint32>(pid));
}

void GameStateModel::onMonitorExeUntilShow(int gameId, qint64 startedPid, bool launcherMayEnd,
                                           int limit)
{
    qint64 checkedPid = 0;
    if (!isDirectStartGame(gameId)) {
        const QString exeName = QFileInfo(resolveGameExePath(gameId)).fileName();
        const qint64 candidate = exeName.isEmpty() ? 0 : Util::findProcessId(exeName, false, true);
        checkedPid = isPreStartPid(gameId, candidate) ? 0 : candidate;
    } else {
        const auto child = m_startedChildren.find(gameId);
        const bool alive = child != m_startedChildren.end() && child->second->pid() == startedPid
                               ? child->second->running()
                               : startedPid > 0 && Util::isProcessAlive(static_cast<quint32>(startedPid));
        if (!alive) {
            SPDLOG_INFO("onMonitorExeUntilShow: launcher process {} exited, stop monitoring gameId: {}",
                        startedPid, gameId);
            stopMonitorExe(gameId);
            m_startedChildren.erase(gameId);
            closeIfStillLoading(gameId);
            return;
        }
        checkedPid = startedPid;
    }

    if (checkedPid > 0) {
        m_runningPids[gameId] = checkedPid;
        if (!isPreStartPid(gameId, checkedPid)) {
            SPDLOG_INFO("onMonitorExeUntilShow");
            const quint64 hwnd = Util::findProcessWindow(static_cast<quint32>(checkedPid));
            const auto window = hwnd != 0 ? platform::WindowBus::windowInfo(hwnd) : std::nullopt;
            if (window && window->visible && window->rect.width() > 20) {
                SPDLOG_INFO("MonitorExe gameId, width, hwnd : {}, {}, {}", gameId,
                            window->rect.width(), hwnd);
                SPDLOG_INFO("stopMonitorExe 0");
                stopMonitorExe(gameId);
                if (m_hooks.minimiseMainWindow)
                    Runner::runInMainThread(m_hooks.minimiseMainWindow);
                startExitWatch(gameId, checkedPid);
            }
        }
    }

    WindowWatch &watch = m_windowWatches[gameId];
    watch.elapsed += kTickMs;
    if (watch.elapsed > limit) {
        SPDLOG_INFO("stopMonitorExe 1");
        stopMonitorExe(gameId);
    }
    if (checkedPid == 0) {
        const QString name = startedPid > 0 ? Util::getProcessName(static_cast<quint32>(startedPid))
                                            : QString();
        WindowWatch &current = m_windowWatches[gameId];
        if (name.isEmpty()) {
            if (current.launcherGone > kLauncherGoneLimitMs && !launcherMayEnd) {
                SPDLOG_INFO("stopMonitorExe 2");
                stopMonitorExe(gameId);
                closeIfStillLoading(gameId);
            }
        } else {
            current.launcherGone = 0;
        }
        m_windowWatches[gameId].launcherGone += kTickMs;
    }
    if (!m_windowWatches[gameId].timer)
        m_startedChildren.erase(gameId);
}

void GameStateModel::stopWindowWatchTimer(int gameId)
{
    const auto watch = m_windowWatches.find(gameId);
    if (watch == m_windowWatches.end() || !watch->timer)
        return;
    watch->timer->stop();
    watch->timer->deleteLater();
    watch->timer = nullptr;
}

void GameStateModel::stopMonitorExe(int gameId)
{
    stopWindowWatchTimer(gameId);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigStartGameShowup(gameId);
}

bool GameStateModel::hasWindowWatch(int gameId) const
{
    const auto watch = m_windowWatches.find(gameId);
    return watch != m_windowWatches.end() && watch->timer;
}

// ---- exit watch ----

void GameStateModel::startExitWatch(int gameId, qint64 pid)
{
    int descriptor = -1;
    std::function<bool()> ended = [] { return true; };
    const auto started = m_startedChildren.find(gameId);
    if (started != m_startedChildren.end() && started->second->pid() == pid) {
        // The game is the client's own child: the watch reaps it.
        std::shared_ptr<platform::StartedChild> child = started->second;
        m_startedChildren.erase(started);
        descriptor = child->descriptor();
        ended = [child] { return !child->running(); };
    } else if (std::shared_ptr<platform::ProcessHandle> handle
               = platform::ProcessLayer::instance()->open(static_cast<quint32>(pid), nullptr)) {
        descriptor = handle->descriptor();
        ended = [handle] { return handle->wait(0); };
    }
    m_exitWatch.watch(descriptor, std::move(ended), [weak = weakSelf(this), gameId, pid] {
        if (const auto self = weak.lock()) {
            std::lock_guard<std::mutex> lock(self->m_preStartMutex);
            self->m_preStartPids[gameId].removeAll(static_cast<quint32>(pid));
        }
        closeIfStillLoading(gameId);
        if (isCrossDeviceCheckGame(gameId) || isExitWatchExemptGame(gameId))
            return;
        if (const auto ipc = ModelProvider::getModel<IpcModel>())
            emit ipc->sigGameClosedForZone(gameId);
    });
}

// ---- crash watch ----

void GameStateModel::startCrashWatch(int gameId, qint64 pid)
{
    if (pid != 0) {
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->t559EnterGame();
    }
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    std::shared_ptr<QFutureWatcher<bool>> watcher(new QFutureWatcher<bool>,
                                                  [](QFutureWatcher<bool> *w) { w->deleteLater(); });
    watcher->setProperty("gameId", gameId);
    watcher->setProperty("pkgIdx", repo ? repo->pkgIndex(gameId) : QString());
    connect(watcher.get(), &QFutureWatcherBase::finished, this,
            [this, watcher] { handleMonitorFinish(watcher); });
    auto promise = std::make_shared<QFutureInterface<bool>>();
    promise->reportStarted();
    watcher->setFuture(promise->future());
    monitorProcessCrash(pid, [promise](bool crashed) {
        promise->reportResult(crashed);
        promise->reportFinished();
    });
}

void GameStateModel::monitorProcessCrash(qint64 pid, std::function<void(bool)> done)
{
    if (pid == 0) {
        SPDLOG_INFO("monitorProcessCrash: pis is zero -- {}", pid);
        done(true);
        return;
    }
    int error = 0;
    std::shared_ptr<platform::ProcessHandle> handle
        = platform::ProcessLayer::instance()->open(static_cast<quint32>(pid), &error);
    if (!handle) {
        SPDLOG_INFO("monitorProcessCrash: open failed with pid -- {}, and error is {}", pid, error);
        done(true);
        return;
    }
    // The process's end and the time limit race on this thread; the first one answers.
    auto *context = new QObject(this);
    const auto finish = [context, done](bool crashed) {
        if (context->property("done").toBool())
            return;
        context->setProperty("done", true);
        context->deleteLater();
        done(crashed);
    };
    if (handle->descriptor() >= 0) {
        auto *notifier = new QSocketNotifier(handle->descriptor(), QSocketNotifier::Read, context);
        connect(notifier, &QSocketNotifier::activated, context, [notifier, finish] {
            notifier->setEnabled(false);
            finish(true);
        });
    } else {
        auto *poll = new QTimer(context);
        connect(poll, &QTimer::timeout, context, [handle, finish] {
            if (handle->wait(0))
                finish(true);
        });
        poll->start(kTickMs);
    }
    QTimer::singleShot(m_timing.crashWatchMs, context, [handle, pid, finish] {
        if (handle->wait(0)) {
            finish(true);
            return;
        }
        SPDLOG_INFO("monitorProcessCrash: timeout with -- {}", pid);
        finish(false);
    });
}

void GameStateModel::handleMonitorFinish(const std::shared_ptr<QFutureWatcher<bool>> &watcher)
{
    if (!watcher->isFinished() || watcher->isRunning())
        return;
    const int gameId = watcher->property("gameId").toInt();
    const QString packageIndex = watcher->property("pkgIdx").toString();
    const bool crashed = watcher->result();
    if (crashed) {
        if (const auto t559 = ModelProvider::getModel<T559Model>())
            emit t559->sigGameCrashOnStart(gameId, true);
    }
    SPDLOG_INFO("handleMonitorFinish: game is {}-{}, finished with crash flag - {}", gameId,
                packageIndex.toStdString(), crashed);
    disconnect(watcher.get(), nullptr, this, nullptr);
}

// ---- the attached start (game 38) and the started-process map ----

void GameStateModel::handleGameExit(int gameId, QProcess *process, int exitCode,
                                    QProcess::ExitStatus status)
{
    SPDLOG_INFO("detect game exit gameid:{}, exit code: {}", gameId, exitCode);
    const auto code = static_cast<unsigned>(exitCode);
    if (gameId == 38 && (status == QProcess::CrashExit || (code != 0 && code != 1))) {
        if (const auto repo = ModelProvider::getModel<RepositoryModel>())
            repo->setGameRunCrashedCount(38);
        emit sigGameRunningCrashed(38, exitCode);
    }
    process->deleteLater();
}

void GameStateModel::onStarted()
{
    auto *process = qobject_cast<QProcess *>(sender());
    if (!process)
        return;
    const int gameId = process->property("GID").toInt();
    const QString path = resolveGameExePath(gameId);
    if (path.isEmpty())
        return;
    m_startedProcesses[path] = process;
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        emit ipc->sigGameStarted(gameId);
}

void GameStateModel::onFinished(int)
{
    const QObject *process = sender();
    if (!process)
        return;
    const auto started = m_startedProcesses.find(resolveGameExePath(process->property("GID").toInt()));
    if (started == m_startedProcesses.end())
        return;
    started->second->deleteLater();
    m_startedProcesses.erase(started);
}

// ---- the game's exit ----

void GameStateModel::showMainWindow()
{
    if (m_hooks.showMainWindowNormal)
        m_hooks.showMainWindowNormal();
    QTimer::singleShot(0, this, [this] {
        if (m_hooks.raiseAndActivateMainWindow)
            m_hooks.raiseAndActivateMainWindow();
    });
}

void GameStateModel::restoreIfHidden(int gameId)
{
    const auto sql = ModelProvider::getModel<SqlModel>();
    if (!sql || !sql->isHiddenGame(QString::number(gameId)))
        return;
    if (const auto quick = ModelProvider::getModel<QuickModel>())
        quick->restoreHiddenGame(gameId);
}

void GameStateModel::onGameExit(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    const bool discussion = games->getGameDiscussionOpen(gameId);
    if (!discussion && !games->getShowPlatformAfterGameExit(gameId))
        return;
    emit sigExpandGameList();
    if (discussion) {
        SPDLOG_INFO("sigSwitchToCommunity :{}", gameId);
        emit sigSwitchToCommunity(gameId);
    } else {
        restoreIfHidden(gameId);
        games->gotoStartGameFromElsewhere(gameId);
    }
    showMainWindow();
}

void GameStateModel::onGameClosed(int gameId, int status)
{
    constexpr int kClosed = 2;
    const auto misc = ModelProvider::getModel<MiscModel>();
    const bool minimised = m_hooks.isMainWindowMinimised && m_hooks.isMainWindowMinimised();
    if (!minimised || status != kClosed || gameId == 38 || !misc
        || !misc->clientConfig().open_homepage_on_game_exit)
        return;
    restoreIfHidden(gameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    if (gameId == T559Model::kGameId && games->isRolledUp())
        emit games->sigRolledUp(false);
    emit games->sigSwitchScene(ui::SceneType(0));
    emit games->sigSimTitleDockAction();
    emit games->sigJumpToHomePage();
    showMainWindow();
}

// ---- the same account's game on another device ----

QStringList GameStateModel::gameProcessNames(int gameId)
{
    QStringList names;
    if (isK204EditionId(gameId)) {
        names << QString::fromLatin1(TitlePaths::gameExeName);
    } else if (const auto repo = ModelProvider::getModel<RepositoryModel>()) {
        names = repo->runningProcessName(gameId)
                    .replace(QLatin1Char(';'), QLatin1Char(','))
                    .split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    const QString started = m_startedExecutables.value(gameId);
    if (!started.isEmpty())
        names << QFileInfo(started).fileName();
    // A game started through its launcher runs as the catalogue's executable.
    if (!isDirectStartGame(gameId))
        names << QFileInfo(resolveGameExePath(gameId)).fileName();
    return names;
}

void GameStateModel::onOtherDeviceStartupGame(const QVariant &payload)
{
    const QVariantList list = payload.toList();
    if (list.isEmpty())
        return;
    const QVariantMap first = list.first().toMap();
    const std::string uid = first.value(QStringLiteral("uid")).toString().toStdString();
    const std::string deviceId
        = first.value(QStringLiteral("new_startup_game_device_id")).toString().toStdString();
    const int appId = first.value(QStringLiteral("new_startup_game_app_id")).toInt();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session || uid != session->getUserId() || deviceId.empty()
        || deviceId == AppEnvironment::instance().deviceId() || isCrossDeviceCheckGame(appId))
        return;

    const auto games = ModelProvider::getModel<MyGamesModel>();
    NuboManager &nubo = NuboManager::getInstance();
    if (games && games->getAppType(appId) && nubo.getLaunchGameId() == appId)
        nubo.closeAppAsync(games->getNuboGamePkgName(appId));

    const auto running = m_runningPids.find(appId);
    if (running == m_runningPids.end())
        return;
    const qint64 pid = running.value();
    const QStringList names = gameProcessNames(appId);
    m_runningPids.erase(running);
    if (!isRecordedGameProcess(appId, static_cast<quint32>(pid), names, getGameInstallDir(appId)))
        return;
    std::thread([weak = weakSelf(this), pid] {
        Util::closeProcessWindows(static_cast<quint32>(pid), 4000, 2000);
        Runner::runInMainThread([weak] {
            const auto self = weak.lock();
            if (self && self->m_hooks.showMultiLoginWarning)
                self->m_hooks.showMultiLoginWarning();
        });
    }).detach();
}

// ---- running-game reports ----

void GameStateModel::reportGameExit(int gameId)
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        games->reportGameExit(packedGameId(gameId));
    m_runningPids.remove(gameId);
}

void GameStateModel::tickGame(int gameId)
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        games->appTick(packedGameId(gameId));
}

void GameStateModel::tickStartedGames()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    for (const auto &[path, process] : m_startedProcesses) {
        const QVariant gameId = process->property("GID");
        if (gameId.isValid())
            games->appTick(packedGameId(gameId.toInt()));
    }
}

// ---- the resource-manager dialog ----

void GameStateModel::suspendDownload(int gameId)
{
    const auto regular = ModelProvider::getModel<GameRegularModel>();
    if (regular && regular->isDownloading(gameId)) {
        SPDLOG_INFO("[GameStateModel] suspendDownload: gameId={}", gameId);
        regular->suspendDownload(gameId);
    } else {
        SPDLOG_INFO("[GameStateModel] suspendDownload: gameId={} not downloading, skip", gameId);
    }
}

void GameStateModel::resumeFromSuspendDownload(int gameId)
{
    const auto regular = ModelProvider::getModel<GameRegularModel>();
    if (!regular || !regular->isDownloading(gameId)) {
        SPDLOG_INFO("[GameStateModel] resumeFromSuspendDownload: gameId={} not downloading, emit "
                    "sigRequestForcePatch",
                    gameId);
        emit sigRequestForcePatch(gameId);
    } else if (regular->isDownloadSuspended(gameId)) {
        SPDLOG_INFO("[GameStateModel] resumeFromSuspendDownload: gameId={} suspended, resuming", gameId);
        regular->resumeFromSuspendDownload(gameId);
    } else {
        SPDLOG_INFO("[GameStateModel] resumeFromSuspendDownload: gameId={} downloading but not "
                    "suspended, skip",
                    gameId);
    }
}
