// Game start: the checks before it, the command line and environment, and the start itself
// with its single retry.
#include "GameStateModel.h"

#include "BehaviorModel.h"
#include "ChildStarter.h"
#include "GameRegularModel.h"
#include "GameRepositoryModel.h"
#include "GameRunCatalogue.h"
#include "GameRunTables.h"
#include "HollinModel.h"
#include "InstallPaths.h"
#include "IpcModel.h"
#include "LauncherConfig.h"
#include "LinkOpener.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "T559Model.h"
#include "utils/K204Editions.h"

#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <spdlog/spdlog.h>

#include <cerrno>

namespace {

// startProcess treats this error as a final answer: it is reported and no second start follows,
// while other errors get one retry.
constexpr int kElevationCancelled = 1223;
const QString kCompatLayer = QStringLiteral("__COMPAT_LAYER");

// Guards both replaceable functions below. They are called while the lock is held, so a
// replacement must not call setBaseEnvironment or setAvxCheck itself: std::mutex is not recursive
// and the thread would block on its own lock.
std::mutex g_seamMutex;
std::function<QProcessEnvironment()> g_baseEnvironment;
std::function<bool()> g_avxCheck;

// The common source for gameEnvironment and for the retry in startProcess, so a variable removed
// here is missing from both attempts. The result is a copy; changing it leaves the client's own
// environment alone.
QProcessEnvironment baseEnvironment()
{
    std::lock_guard<std::mutex> lock(g_seamMutex);
    QProcessEnvironment environment = g_baseEnvironment ? g_baseEnvironment()
                                                        : QProcessEnvironment::systemEnvironment();
    // Games never get the messaging relay's token.
    environment.remove(QStringLiteral("ZORVA_IPC_TOKEN"));
    return environment;
}

bool avxSupported()
{
    std::lock_guard<std::mutex> lock(g_seamMutex);
    return g_avxCheck ? g_avxCheck() : Util::isAvxSupported();
}

// A library that is not available counts as "no integrated SDK", so the output is discarded in
// that case too. An edition id from K204Editions discards it whatever the library says.
bool usesNullStdout(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return isK204EditionId(gameId) || !(games && games->getIntegrateSdk(gameId));
}

} // namespace

void GameStateModel::setBaseEnvironment(std::function<QProcessEnvironment()> source)
{
    std::lock_guard<std::mutex> lock(g_seamMutex);
    g_baseEnvironment = std::move(source);
}

void GameStateModel::setAvxCheck(std::function<bool()> check)
{
    std::lock_guard<std::mutex> lock(g_seamMutex);
    g_avxCheck = std::move(check);
}

// Sanitises the compatibility layer for one child. When nothing is left after cleaning, the
// variable is removed rather than passed on empty, so the child sees it as unset.
QProcessEnvironment GameStateModel::gameEnvironment(int gameId)
{
    QProcessEnvironment environment = baseEnvironment();
    if (!environment.contains(kCompatLayer)) {
        SPDLOG_INFO("[compat-layer] game {} normal path: __COMPAT_LAYER not set, nothing to do", gameId);
        return environment;
    }
    const QString cleaned = sanitizeCompatLayerValue(environment.value(kCompatLayer));
    if (cleaned.isEmpty()) {
        environment.remove(kCompatLayer);
        SPDLOG_INFO("[compat-layer] game {} normal path: removed empty __COMPAT_LAYER", gameId);
    } else {
        environment.insert(kCompatLayer, cleaned);
        SPDLOG_INFO("[compat-layer] game {} normal path: kept __COMPAT_LAYER='{}'", gameId,
                    cleaned.toStdString());
    }
    return environment;
}

// startGame calls this before the new process exists, so the list holds instances that were
// already running and not the one about to start. The process query runs outside the lock, which
// covers just the map write. An unknown executable name stores an empty list, replacing that of an
// earlier start.
void GameStateModel::recordPreStartPids(int gameId)
{
    const QString exeName = QFileInfo(resolveGameExePath(gameId)).fileName();
    const QList<quint32> pids = exeName.isEmpty() ? QList<quint32>()
                                                  : Util::getPidsOfExecutable(exeName, false);
    std::lock_guard<std::mutex> lock(m_preStartMutex);
    m_preStartPids[gameId] = pids;
}

// Returns the stored path when the file is missing or lies inside the game's folder, and an empty
// string when fileWithin refuses it. The check comes before any mode change, so a file outside the
// folder never gets an execute bit from here.
QString GameStateModel::prepareStartExecutable(int gameId)
{
    const QString folder = gameExeFolder(gameId);
    const QString program = getGameExePath(gameId);
    // A missing program is left to the start, which reports it.
    if (program.isEmpty() || !QFileInfo::exists(program))
        return program;
    QString reason;
    const QString inside = InstallPaths::fileWithin(program, folder, &reason);
    if (inside.isEmpty()) {
        SPDLOG_ERROR("[run] game {} start executable \"{}\" refused: {}", gameId,
                     program.toStdString(), reason.toStdString());
        return {};
    }
    // A downloaded build keeps the mode its download engine wrote, which has no execute bit.
    QStringList executables{inside};
    // A launcher has to run a second file, so the game's own executable needs the bit as well. If
    // that file is not found within the folder it is left out, and the launcher's start still goes
    // ahead.
    if (!isDirectStartGame(gameId)) {
        const QString game = InstallPaths::fileWithin(resolveGameExePath(gameId), folder);
        if (!game.isEmpty())
            executables << game;
    }
    for (const QString &executable : executables) {
        if (!InstallPaths::addOwnerExecute(executable, &reason))
            SPDLOG_WARN("[run] game {}: \"{}\" not made executable: {}", gameId,
                        executable.toStdString(), reason.toStdString());
    }
    // The result is the path as stored, not the one fileWithin returned, which serves here for the
    // check and the mode change.
    return program;
}

// Sets up a QProcess completely, lets startProcess run it, then records the pid and starts the
// watches. Connections, arguments, folder and environment must be in place before startProcess,
// which reads them from the object.
void GameStateModel::startGame(int gameId, qint64 &outPid, bool isMultiStart)
{
    // A blocking queued call from the model's own thread would deadlock, hence the test. Capturing
    // by reference is valid because the caller waits until the lambda has run, so its locals and
    // outPid still exist.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [&] { startGame(gameId, outPid, isMultiStart); }, Qt::BlockingQueuedConnection);
        return;
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto ipc = ModelProvider::getModel<IpcModel>();
    if (const auto regular = ModelProvider::getModel<GameRegularModel>())
        regular->stopDownloader(gameId);
    if (const auto loginTarget = ModelProvider::getModel<GameRepositoryModel>())
        loginTarget->setLoginTarget();

    // A missing AVX only opens the help page; the start continues either way.
    if (gameId == 45 || gameId == 125) {
        if (avxSupported()) {
            SPDLOG_INFO("avxCheck: avx support and enabled with game {}", gameId);
        } else {
            SPDLOG_INFO("avxCheck: avx not support or not enabled with game {}", gameId);
            Util::openExternalLink(QUrl(GameRunCatalogue::instance().avxHelpPage()));
        }
    }
    // A game already recorded as running is not started twice. This return comes before outPid is
    // written, so the caller's initial value stands.
    if ((gameId == 1 || gameId == 81) && ipc && ipc->hasGameExePidAndPath(gameId))
        return;

    recordPreStartPids(gameId);
    auto *process = new QProcess(this);
    // Connected before the start so that an early end is not missed. The process is also the
    // context object, so the connection goes away with it. A detached start never runs this
    // QProcess, so the signal serves the attached game 38.
    connect(
        process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
        [this, gameId, process](int exitCode, QProcess::ExitStatus status) {
            handleGameExit(gameId, process, exitCode, status);
        },
        Qt::DirectConnection);
    if (!(games && games->getIntegrateSdk(gameId))) {
        process->setStandardOutputFile(QProcess::nullDevice());
        // onStarted and onFinished get no game id as an argument; the property keeps it on the
        // process.
        process->setProperty("GID", gameId);
        if (!isMultiStart && ipc)
            emit ipc->sigGameLoading(gameId);
        if (isDirectStartGame(gameId)) {
            connect(process, &QProcess::started, this, &GameStateModel::onStarted);
            connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                    &GameStateModel::onFinished);
        }
        if (games)
            games->startupGame(gameId);
    }

    QStringList arguments = games ? games->getGameStartParams(gameId) : QStringList();
    // This game takes its parameters as one comma-joined argument. With "a" and "b" and a multi
    // start, the list becomes the single entry "a,b,is_multi_start".
    if (gameId == 89) {
        QString joined = arguments.join(QLatin1Char(','));
        if (isMultiStart)
            joined += QStringLiteral(",is_multi_start");
        arguments = QStringList{joined};
    }
    // Game 89 has its mark inside the joined argument already, and game 34 gets none.
    if (isMultiStart && gameId != 34 && gameId != 89)
        arguments << QStringLiteral("--is_multi_start");
    const QString program = prepareStartExecutable(gameId);
    process->setArguments(arguments);
    process->setProgram(program);
    process->setWorkingDirectory(gameWorkingDir(gameId));
    // Repeated for these editions because the block above is skipped when the game has an
    // integrated SDK.
    if (isK204EditionId(gameId))
        process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessEnvironment(gameEnvironment(gameId));

    SPDLOG_INFO("test info: before");
    const qint64 pid = startProcess(process, gameId);
    // Only an attached start keeps its object; a detached one is done with it.
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    // A failed start stores 0, which also clears the pid of an earlier run. The test precedes the
    // cast because -1 as quint32 would become 4294967295.
    if (isK204EditionId(gameId))
        LauncherConfig::instanceForGame(gameId)->setGamePid(pid > 0 ? quint32(pid) : 0);
    if (gameId == 49) {
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->p731Start();
    }
    outPid = pid;
    SPDLOG_INFO("test info: after -- {}", pid);

    // Game 58 is reported closed even with a valid pid and is not recorded as running. A multi
    // start sends no closed signal, just as it sent no loading signal.
    if (pid < 1 || gameId == 58) {
        if (!isMultiStart && ipc)
            emit ipc->sigGameClosed(gameId);
    } else {
        m_startedExecutables[gameId] = program;
        if (ipc)
            ipc->updateGameExePidAndPath(gameId, static_cast<int>(pid), program);
    }
    // Reached after a failed start too, so the watches can receive a pid of 0 or less.
    startWindowWatch(gameId, pid);
    if (gameId == T559Model::kGameId)
        startCrashWatch(gameId, pid);
}

// Reports one result per call to the behaviour model: 0 for a success on either attempt, otherwise
// the cancellation or the second attempt's error. The first attempt's error appears only in the
// log. sigStartGameDetach follows in every case, with the pid as it is.
qint64 GameStateModel::startProcess(QProcess *process, int gameId)
{
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    const auto report = [&behavior, gameId](int error) {
        if (behavior)
            behavior->gameExeStartFail(gameId, error);
    };
    const auto starter = platform::ChildStarter::instance();
    const bool nullStdout = usesNullStdout(gameId);
    // A detached child is kept until a watch takes it; dropped, the job's thread reaps it.
    const auto startDetached = [&](int *error) -> qint64 {
        // The request is built anew from the process on each call, which is how the retry's
        // changed environment reaches the second child.
        platform::StartRequest request = platform::startRequestOf(*process);
        request.nullStdout = nullStdout;
        std::shared_ptr<platform::StartedChild> child = starter->start(request, error);
        if (!child)
            return 0;
        // Replaces the child kept from an earlier start of the same game, giving up this map's
        // hold on it.
        m_startedChildren[gameId] = child;
        return child->pid();
    };

    qint64 pid = 0;
    int error = 0;
    // Game 38 runs attached, so its QProcess stays in a running state and startGame does not
    // delete it. The retry below is detached for this game as well.
    if (gameId == 38) {
        process->start(QIODevice::ReadWrite);
        pid = process->processId();
        // QProcess gives no errno, so one is chosen: a program file that exists yields EACCES, a
        // missing one ENOENT.
        if (pid < 1)
            error = QFileInfo(process->program()).isFile() ? EACCES : ENOENT;
    } else {
        pid = startDetached(&error);
    }

    if (pid > 0) {
        SPDLOG_INFO("[run] start game id {} succ", gameId);
        report(0);
    } else if (error == kElevationCancelled) {
        report(kElevationCancelled);
        SPDLOG_INFO("[run] start game id {} cancel, because uac cancelled", gameId);
    } else {
        SPDLOG_INFO("[run] start game id {} failed first, will try again, error code {}", gameId, error);
        // The retry's child gets the cleaned layer value; the client's own environment stays.
        QProcessEnvironment environment = baseEnvironment();
        if (environment.contains(kCompatLayer)) {
            const QString cleaned = sanitizeCompatLayerValue(environment.value(kCompatLayer));
            if (cleaned.isEmpty()) {
                environment.remove(kCompatLayer);
                SPDLOG_INFO("[compat-layer] game {} retry path: unset empty __COMPAT_LAYER", gameId);
            } else {
                environment.insert(kCompatLayer, cleaned);
                SPDLOG_INFO("[compat-layer] game {} retry path: kept __COMPAT_LAYER='{}'", gameId,
                            cleaned.toStdString());
            }
        }
        // Must precede the second startDetached, which reads the environment from the process.
        process->setProcessEnvironment(environment);
        error = 0;
        pid = startDetached(&error);
        if (pid > 0) {
            report(0);
            SPDLOG_INFO("[run] start game id {} succ", gameId);
        } else {
            report(error);
            SPDLOG_INFO("[run] start game id {} failed again, error code {}", gameId, error);
        }
    }
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigStartGameDetach(gameId, static_cast<int>(pid));
    return pid;
}

void GameStateModel::reportStartup(int gameId)
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        games->startupGame(gameId);
}
