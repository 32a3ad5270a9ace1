// The game process model: a game's folders and executables, its start and the watches that
// follow it, the download sizes and install space, the uninstall file lists, and the signals by
// which the game pages follow a game. Lives on the GUI thread.
#pragma once

#include "GameExitWatch.h"
#include "Model.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct DownloadFileEntry;
struct GameOwnedPath;
struct ModelResult;
struct NetworkProbConfigData;
class QTimer;
template <typename T>
class QFutureWatcher;

namespace platform {
class StartedChild;
}

class GameStateModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 4;
    using DlcSizes = std::vector<std::pair<int, std::int64_t>>;

    // The watches' durations; tests shorten them. The window watch counts 100 ms per tick
    // whatever its interval.
    struct Timing
    {
        int windowWatchIntervalMs = 100;
        int crashWatchMs = 30000;
    };
    // What the model does to windows it does not own; the view manager and the dialog framework
    // install them. Unset hooks do nothing.
    struct WindowHooks
    {
        std::function<bool()> isMainWindowMinimised;
        std::function<void()> minimiseMainWindow;
        // Shows the main window normal; raising and activating follow in a zero-delay single shot.
        std::function<void()> showMainWindowNormal;
        std::function<void()> raiseAndActivateMainWindow;
        std::function<void()> showMultiLoginWarning;
    };

    void init() override;
    // Wakes and joins the exit watches, so none outlives the model.
    void uninit() override;

    void setTiming(const Timing &timing);
    void setWindowHooks(WindowHooks hooks);
    // The environment a start begins from: the client's own unless a test replaces it.
    static void setBaseEnvironment(std::function<QProcessEnvironment()> source);
    // Whether the processor runs the AVX games: Util::isAvxSupported unless a test replaces it.
    static void setAvxCheck(std::function<bool()> check);

    // ---- start ----
    // The whole start sequence; `outPid` gets the process id (0 or less when the start failed).
    // From another thread the call runs on the model's thread and returns once it has.
    void startGame(int gameId, qint64 &outPid, bool isMultiStart = false);
    // Starts the prepared process with one retry; the process id, 0 or less on failure.
    qint64 startProcess(QProcess *process, int gameId);
    void recordPreStartPids(int gameId);
    void reportStartup(int gameId);

    // ---- watches (GUI thread) ----
    void onMonitorExeUntilShow(int gameId, qint64 startedPid, bool launcherMayEnd, int limit);
    void stopWindowWatchTimer(int gameId);
    void stopMonitorExe(int gameId);
    bool hasWindowWatch(int gameId) const;
    // Exit watches still waiting for their game.
    int exitWatchesWaiting() const { return m_exitWatch.waiting(); }
    void startCrashWatch(int gameId, qint64 pid);
    // Calls `done` on this thread with whether the game crashed on start: pid 0, a process that
    // cannot be opened, or one that ends within the crash-watch time.
    void monitorProcessCrash(qint64 pid, std::function<void(bool)> done);
    void handleMonitorFinish(const std::shared_ptr<QFutureWatcher<bool>> &watcher);
    void handleGameExit(int gameId, QProcess *process, int exitCode, QProcess::ExitStatus status);

    // ---- running-game reports ----
    void reportGameExit(int gameId);
    void tickGame(int gameId);
    void tickStartedGames();

    // ---- the resource-manager dialog ----
    void suspendDownload(int gameId);
    void resumeFromSuspendDownload(int gameId);

    // ---- folders and executables ----
    QString getGameInstallDir(int gameId);
    void setGameInstallDir(int gameId, const QString &folder);
    // Absolute and native; empty when no start path is stored or the stored path leads out of
    // the game's folder (through "..", as an absolute path or past a link).
    QString getGameExePath(int gameId);
    QString getGameExeDir(int gameId);
    // The game's own executable: the start executable, or for a game started through a
    // launcher the catalogue's path inside the install folder.
    QString resolveGameExePath(int gameId);
    QString gameWorkingDir(int gameId);
    bool isDirectStartGame(int gameId);

    // ---- sizes before a download (answers through the game library's signals) ----
    void fetchAndDownloadGame(int gameId);
    // The K6 title's form: the same fetch, answered with sigFetchAndDownloadGameAckVersion2 once
    // the build is known (with or without a build; a failed request answers nothing).
    void fetchAndDownloadGameVersion2(int gameId);
    void fetchGameSize(int gameId);
    // The game's download info, kept by the game library; `answer` gets the reply's result on
    // the GUI thread.
    void fetchGameResource(int gameId, std::function<void(const ModelResult &)> answer = {});

    // ---- install space ----
    std::int64_t getK204RequiredSpace(int gameId);
    std::int64_t installedDlcSize(int gameId, const DlcSizes &sizes);
    // The DLC id that stands for the game itself.
    static constexpr int kWholeGameDlcId = -1;
    std::int64_t getNeededSpace(int gameId, int dlcId, const QString &packageName);
    std::int64_t getRequiredInstallSpace(int gameId, const QString &packageName,
                                         int dlcId = kWholeGameDlcId);
    bool isSizeEnoughForInstall(int gameId, const QString &path, const QString &packageName);

    // ---- uninstall preparation ----
    // Writes the version's file list and the game's owned paths into the game's list folder,
    // then calls back with true; false when the request failed or a list could not be written.
    void requestGameInfoForUninstall(int gameId, std::function<void(bool)> callback);
    // The folder of the game's uninstall lists (the client's "game" data folder, then the id).
    static QString uninstallListFolder(int gameId);

    void resetGameKeepInstallPath(int gameId);

    // ---- uninstall, download preparation and updates ----
    // Removes the game: the version's file lists first where the install model asks for them,
    // then the removal on the thread pool; ends in MyGamesModel::sigUninstalled or
    // sigCancelUninstall (gameId, 2147483647). An emulator app whose emulator is installed is
    // finished by doNuboPostUninstall once the emulator has removed it.
    void uninstallGame(int gameId);
    // The removal itself; runs on a thread-pool thread.
    void beginUninstall(int gameId);
    // Forgets an emulator app the emulator has removed, on the thread pool.
    void doNuboPostUninstall(int gameId);
    // From the request of uninstallGame until the removal has ended one way or the other.
    bool isUninstalling(int gameId) const;
    void prepareDownloadPackageInfo(int gameId);
    // The same for the emulator itself (game 101).
    void prepareDownloadNuboPackageInfo();
    // Stops a check run of the game's engine and the game's processes, then asks for the
    // update: with `requestInfo` the update info (game 1 also for 81), else the patcher games
    // (36, 37, 49) their update download. True only when neither was asked and the game needs
    // administrator rights (its processes were then left running).
    bool updateGame(int gameId, bool requestInfo);
    void requestGameUpdateInfo(int gameId, const QString &versionCode, const QString &updateVersionCode,
                               const std::string &dlcs, const std::string &targetDlcs);
    // The library keeps the answer; `callback` gets it too when given.
    void requestNetworkProbConfig(int gameId,
                                  std::function<void(ModelResult, NetworkProbConfigData)> callback = {});
    void cancelDownload(int gameId);
    void pauseGame(int gameId, bool pause);
    void pauseToolApp(int appId, bool pause);
    void alertGame(int gameId, int action);
    void cancelAllDownloads();

public slots:
    void onStarted();
    void onFinished(int exitCode);
    void onGameExit(int gameId);
    void onGameClosed(int gameId, int status);
    void onOtherDeviceStartupGame(const QVariant &payload);

signals:
    // The game's installation is gone: its state button starts afresh from the stored keys.
    void sigResetGameState(int gameId);
    void sigGameRunningCrashed(int gameId, int exitCode);
    void sigExpandGameList();
    void sigSwitchToCommunity(int gameId);
    void sigRequestForcePatch(int gameId);
    void sigUpdateStatus(int gameId, int status);
    // A request about the game ended without starting anything: its button returns to rest.
    void sigResetGameStatus(int gameId);
    void sigRetryUpdate(int gameId);
    // A download was dismissed: the game's page hides its install-path selector.
    void sigHidePathSelectUI(int gameId);
    // A game's information, its sizes among it, changed.
    void sigUpdateGameInfo(int gameId);
    void sigNuboAppUninstallFinished(int gameId);
    // Relayed from the install models with their arguments.
    void sigDownloadProgress(int gameId, QString progress, QString currentSize, QString totalSize,
                             QString speed, QString downloadStatus);
    void sigDownloadProgress(int gameId, QString progress, QString currentSize, QString totalSize,
                             QString speed);
    void sigInstallProgress(int gameId, QString progress);
    void sigDownloadProgressVersion2(int gameId, QString progress, QString tips, int stage,
                                     QString downloadStatus);
    void sigSyncFenbaoState(int gameId, QString name, qint64 totalSize, float pct, int stepCur,
                            int stepTotal, bool finish, QString speed);
    void sigDownloadVerifyProgress(int gameId, float progress);
    void sigError(int errorCode, int gameId, int gameContentId);
    void sigInstallError(int errorCode, int gameId);
    void sigDownloadAlert(int gameId, QString title, QString text, int type);

private:
    struct WindowWatch
    {
        QTimer *timer = nullptr;
        int elapsed = 0;
        int launcherGone = 0;
    };

    QProcessEnvironment gameEnvironment(int gameId);
    // The folder that the start executable's path is relative to.
    QString gameExeFolder(int gameId);
    // The program to start: the start executable, given the owner's execute bit, as is the
    // game's own executable behind a launcher; empty when it is a file outside the game's folder
    // (a link that leads out).
    QString prepareStartExecutable(int gameId);
    void startWindowWatch(int gameId, qint64 pid);
    bool isPreStartPid(int gameId, qint64 pid);
    void startExitWatch(int gameId, qint64 pid);
    void showMainWindow();
    void restoreIfHidden(int gameId);
    // The executable names that a recorded process of the game may have.
    QStringList gameProcessNames(int gameId);

    int downloadGameId(int gameId);
    // Asks for the game's build and keeps its sizes; `answer` gets whether a build came back.
    void requestBuildSizes(int gameId, std::function<void(bool hasBuild)> answer);
    // `answer` at once for a kept size, else after the request.
    void withBuildSizes(int gameId, std::function<void(bool hasBuild)> answer);
    bool hasBuildSize(int gameId) const;

    static bool writeUninstallFileList(int gameId, const std::string &version,
                                       const std::vector<DownloadFileEntry> &files);
    static bool writeUninstallPatchList(int gameId, const std::string &version,
                                        const std::vector<GameOwnedPath> &paths);

    Timing m_timing;
    WindowHooks m_hooks;
    // Real executable path -> the attached process started for it (game 38).
    std::map<QString, QProcess *> m_startedProcesses;
    QHash<int, WindowWatch> m_windowWatches;
    // The children started for each game, until a watch takes them or they are dropped; a dropped
    // child is reaped by the job's thread.
    std::map<int, std::shared_ptr<platform::StartedChild>> m_startedChildren;
    QHash<int, qint64> m_runningPids;
    // The executable each game was last started with (the other-device close checks it).
    QHash<int, QString> m_startedExecutables;
    std::mutex m_preStartMutex;
    QHash<int, QList<quint32>> m_preStartPids;
    GameExitWatch m_exitWatch;

    // ---- uninstall ----
    void connectDownloadRelays();
    void dropKeptSizes(int gameId);
    void leaveUninstalling(int gameId);
    // The designed cancellation: sigCancelUninstall and status 11.
    void cancelUninstall(int gameId);
    // Asks for the download info of download preparation; `onFailure` gets the result code.
    void requestPackageInfo(int gameId, const char *logText, std::function<void(int code)> onFailure);

    mutable std::mutex m_uninstallingMutex;
    std::set<int> m_uninstalling;

    mutable std::mutex m_sizesMutex;
    std::map<int, std::int64_t> m_buildSizes;
    std::map<int, DlcSizes> m_dlcSizes;
};
