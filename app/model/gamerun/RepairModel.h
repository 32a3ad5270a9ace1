// Checks installed games' files and repairs them. This holds the per-game repair files and the
// file hashes; the checks and repairs build on them.
//
// A game's repair folder is <data>/game/<gameId>. It holds "protected.json" (the protected files
// the server listed at the last install or update), "crash_repair.json" (the damage report a
// running game sent) and "fr_repair.txt" (the files the downloader program is to repair).
#pragma once

#include "AriaFileTask.h"
#include "DistributionData.h"
#include "Model.h"
#include "ModelResult.h"

#include <QFuture>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class AbstractDownloader;
class QTimer;

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// One of the server's after-repair paths; only its path is used.
using CleanPathEntry = UpdateAction;

// What one of the two list files holds.
struct RepairFileList
{
    int validateMode = 1;
    std::vector<DownloadFileEntry> files;
};

// The arguments of a download-info request.
struct RepairRequest
{
    int gameId = 0;
    std::string versionCode;
    std::string grayScaleTags;
    bool isRepair = true;
    std::string dlcs;
};

namespace Repair::GameInfo {
// The data record of the server's download-info reply.
using Res = GameDownloadInfoData;
} // namespace Repair::GameInfo

class RepairModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 25;

    RepairModel();
    ~RepairModel() override;

    // Milliseconds on a steady clock, for the verification's progress; tests replace it.
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);

    void init() override;
    void uninit() override;
    // True from init to uninit; the checks stop early when it is false.
    static bool isActive();

    // The game's repair folder (not created).
    static QString repairFolder(int gameId);

    // Asks the web API for the game's download info under its download id (the T559 title's own
    // id for 37, 51 for 49, the game id otherwise). A successful reply is kept for the game's
    // checks and repairs; a failed one leaves the kept info as it was. The callback (may be
    // empty) gets the reply's result and record (a default record on failure) on the GUI thread.
    // A download id of 0 or less sends nothing and never calls back.
    void requestRepairDownloadInfo(
        const RepairRequest &request,
        std::function<void(ModelResult, Repair::GameInfo::Res)> callback);
    // The download info last kept for the game; a default record without one.
    Repair::GameInfo::Res downloadInfo(int gameId) const;

    // The file hashes read the file in 64 KiB pieces. A set `stop` flag, looked at before each
    // piece, ends the read early; the result is then that of an unreadable file.
    // Whether the file's MD5 is `expected` (hex, case ignored); false when it cannot be read.
    static bool checksum(const QString &path, const QString &expected,
                         const std::atomic_bool *stop = nullptr);
    // The file's XXH64 (seed 0) as 16 lower-case hex digits; empty when it cannot be read.
    static QString xxh64sum(const QString &path, const std::atomic_bool *stop = nullptr);
    // Whether xxh64sum is exactly `expected`.
    static bool xxhChecksum(const QString &path, const QString &expected,
                            const std::atomic_bool *stop = nullptr);

    // Removes the entries' paths inside the game's install folder on the thread pool: a folder
    // with its content, a file, a link itself (never its target). A path that would leave the
    // folder is skipped. `callback`, when given, then runs on the GUI thread, also when nothing
    // was removed.
    void cleanPath(int gameId, const std::vector<CleanPathEntry> &paths,
                   std::function<void()> callback);

    // The MD5 verification of the cached main content (GUI thread): on the thread pool unless a
    // verification or protected-file check of the game runs; progress ticks every 2 s over an
    // expected 10 minutes, then 100 and sigVerifyDone at the end. The bad entries replace the
    // game's pending and source repair lists (none found leaves them as they were).
    void verifyGame(int gameId);
    // The protected-file check (from any thread) and the crash check (GUI thread): each runs on
    // the thread pool unless one of its kind runs for the game, and ends with its done signal.
    // A server path that would leave the install folder is never opened, hashed nor listed.
    void checkGame(int gameId);
    void crashCheck(int gameId);
    // Whether every protected file, or every reported file, is sound; the bad entries replace the
    // game's pending, or crash, repair list.
    bool verifyProtectFiles(int gameId);
    bool verifyCrashRepairFiles(int gameId);
    // Copies of the game's lists of files to repair (empty without one).
    static std::vector<DownloadFileEntry> pendingRepairFiles(int gameId);
    static std::vector<DownloadFileEntry> crashRepairFiles(int gameId);

    void writeProtectFiles(int gameId, const GameDownloadInfoData &info);
    RepairFileList readProtectFiles(int gameId) const;
    void writeCrashRepairFiles(int gameId, const QString &report);
    RepairFileList readCrashRepairFiles(int gameId) const;
    int getCrashRepairType(int gameId) const;
    void removeCrashRepairFiles(int gameId);
    // Writes the paths to fr_repair.txt: UTF-8 without BOM, one path per line ending in a line
    // feed, sorted by UTF-16 code units, each once. With no path, or when the write fails, an
    // earlier list is removed (the downloader program must not repair a stale one); the result
    // is then false.
    bool saveLinksToFile(const QStringList &paths, int gameId);
    // Whether the downloader program has a repair of the game staged.
    bool readAppState(int gameId) const;

public slots:
    // One progress tick of the MD5 verification.
    void onRepairTimeout(int gameId);
    // Drops the running checks' registrations and cancels every repair at once; the engines and
    // ports are released a second later. No result signal follows.
    void onUserDidLogout();

signals:
    void sigRequestVerify(int gameId, int gameContent);
    void sigVerifyStart(int gameId, int gameContentId);
    void sigVerifyDone(int gameId, int gameContentId, bool isNeed);
    void sigReuqestRepair(int gameId, int gameContent);
    void sigRepair(int gameId, int gameContent);
    void sigProgress(int gameId, int progress);
    void sigRepairStart(int gameId);
    void sigRapairSuccess(int gameId);
    void sigRepairError(int gameId, qint64 size, int errorCode = 0);
    void sigCheckValidatyReq(int gameId);
    void sigCheckValidatyStart(int gameId);
    void sigCheckValidatyDone(int gameId, bool sound);
    void sigReuqestRepairV2(int gameId);
    void sigShowCrashRepairDialog(int gameId);
    void sigCrashRepairCheckValidatyStart(int gameId);
    void sigCrashRepairCheckValidatyDone(int gameId, bool sound);
    void sigReuqestCrashRepair(int gameId);

private:
    static int downloadIdOf(int gameId);
    // The file of a server entry, confined to the install folder; empty (and logged) when the
    // path leaves it or names a link.
    static QString serverFile(int gameId, const QString &installDir, const std::string &path);
    // Unless a check of the game runs in `running`: registers one, calls `onStart`, and runs
    // `check` on the pool. False when refused (or the model is not
    // the registry's, which the task must keep alive).
    // A check's work gives the signals that announce its result (none when it stopped early).
    using Announcement = std::function<void()>;
    bool startCheck(QMap<int, QFuture<void>> &running, int gameId,
                    const std::function<void(RepairModel &)> &onStart,
                    std::function<Announcement(RepairModel &)> check);
    void startProgressTicker(int gameId);
    // The MD5 verification's pool task.
    Announcement md5sum(int gameId);

    static std::atomic_bool s_repairModelActive;

    // Guards the members below; held only to look up, insert or copy.
    mutable std::mutex m_mutex;
    QMap<int, Repair::GameInfo::Res> m_downloadInfos;
    QMap<int, QFuture<void>> m_gameverifier;
    QMap<int, QFuture<void>> m_crashVerifier;
    static std::mutex s_listMutex;
    static QMap<int, std::vector<DownloadFileEntry>> s_pendingRepairFiles;
    static QMap<int, std::vector<DownloadFileEntry>> s_crashRepairFiles;
    static QMap<int, std::vector<DownloadFileEntry>> s_repairSourceFiles;

    // GUI thread only.
    Clock m_clock;
    std::map<int, std::unique_ptr<QTimer>> m_progressTimers;
    std::map<int, qint64> m_progressClocks;

    // --- Repair through the downloader program ---
public:
    // A running repair's engine: `port` is the aria2 RPC port taken for it, 0 for the downloader
    // program. The engine has no parent and is released only with deleteLater.
    struct RepairTask
    {
        int port = 0;
        AbstractDownloader *engine = nullptr;
    };

    // Runs repairGameByFR (crashRepairFR) once on the model's thread: at once when the messaging
    // channel is up, otherwise after asking for the channel, once its ports are recorded.
    void startRepairFR(int gameId, bool afterProtectedCheck);
    void startCrashRepairFR(int gameId);
    // Unless one of its kind runs for the game: writes the repair list (none while the
    // downloader program has a repair staged) and starts the downloader program's repair engine.
    // A list with no file, or one that cannot be written, leaves no list behind.
    void repairGameByFR(int gameId, bool afterProtectedCheck);
    void crashRepairFR(int gameId);
    // Pauses or resumes the game's started repair through the downloader program; a crash repair
    // and a repair whose engine has not started are left alone.
    void pauseGame(int gameId, bool pause);
    // The server entries that replace the game's bad protected files: for each bad file, the
    // first server entry of its path (op not 3) that still holds the content the file recorded
    // (the same MD5, or no MD5 on either side and the same size); `needUrl` also asks for an
    // address. Both messages of the match are logged.
    static std::vector<DownloadFileEntry> protectedRepairSources(int gameId, bool needUrl);

public slots:
    void onFRRepairStart(int gameId);
    void onFRCrashRepairStart(int gameId);
    void onFRRepairComplete(int gameId);
    void onFRCrashRepairComplete(int gameId);
    // Forward the engine's reports to the game download model's signals.
    void onDownloadProgress(int gameId, int percent, QString currentSize, QString totalSize,
                            QString speed, QString downloadStatus);
    void onDownloadHeadProgress(int gameId, int percent, QString currentSize, QString totalSize,
                                QString speed, QString downloadStatus);
    void onBuildProgress(int gameId, int percent, QString currentSize, QString totalSize,
                         QString speed, QString buildStatus);
    void onDownloadVerifyProgress(int gameId, int percent);
    void onDownloadPause(int gameId, bool pause);
    void onDownloadResume(int gameId, bool resume);

private:
    // Runs `repair` once, now or when the channel's ports are recorded.
    void whenChannelUp(int gameId, const std::function<void()> &repair);
    // The body of repairGameByFR and crashRepairFR.
    void startFRRepair(int gameId, bool isCrashRepair, bool afterProtectedCheck);
    // The paths of the files to repair, each confined to the install folder, sorted and once.
    QStringList frRepairPaths(int gameId, bool isCrashRepair, bool afterProtectedCheck);
    // The repair's engine, wired and not started yet; null without download engines.
    AbstractDownloader *createFRRepairDownloader(int gameId, bool isCrashRepair);

    // Under m_mutex.
    QHash<int, RepairTask> m_frRepairTasks;
    QHash<int, RepairTask> m_frCrashRepairTasks;
    // Held for a whole start, so a game's check-and-insert is atomic.
    QMutex m_frRepairMutex;
    QMutex m_frCrashRepairMutex;

    // --- Repair through aria2, and the end of every repair ---
public:
    // Downloads the game's bad files with aria2, unless an aria2 repair of the game runs. The
    // engine lives on the calling thread. The files are those the MD5 verification found bad
    // (with address and MD5), or, after a protected-file check, the bad protected files whose
    // recorded content the server still offers. A server path that would leave the install
    // folder is never downloaded. No file gives start and success at once; no free port fails
    // with -1.
    void repairGame(int gameId, bool afterProtectedCheck);
    // Takes the server's protected files as the repair source and repairs with the engine of
    // the game's classic-repair flag.
    void repairGameV2(int gameId);
    // Downloads the files the crash check found bad with aria2, unless one runs for the game.
    void crashRepair(int gameId);
    // End the engines of the game's repair (aria2 and downloader program), or of its crash
    // repair: disconnected, deleted later on their thread, the port returned.
    void releaseRepairTask(int gameId);
    void releaseCrashRepairTask(int gameId);

    // Runs `due` on this model's thread after `milliseconds`; tests replace it.
    using Delay = std::function<void(int milliseconds, std::function<void()> due)>;
    void setDelay(Delay delay);

public slots:
    void onRepairStart(int gameId);
    void onRepairComplete(int gameId);
    void onRepairError(int errorCode, QStringList list, int gameId);
    void onCrashRepairStart(int gameId);
    void onCrashRepairComplete(int gameId);
    void onCrashRepairError(int errorCode, QStringList list, int gameId);
    // Re-applies the stored speed limit to the running repairs (not to crash repairs).
    void onDownloadSpeedLimitChanged();
    // Before the client exits, the aria2 repairs remove their control files.
    void onAppExit();

private:
    using RepairTasks = QHash<int, RepairTask>;
    enum class RepairKind { Repair, CrashRepair };
    // Reserves the game's entry in `tasks` (a task without engine); false when it has one.
    bool reserveRepair(RepairTasks &tasks, int gameId);
    // Starts the aria2 engine for a reserved repair of `kind`.
    void startAriaRepair(int gameId, RepairKind kind, QMap<QString, AriaFileTask> tasks);
    // Takes the game's tasks, or all tasks, out of the maps.
    std::vector<RepairTask> takeTasks(int gameId, std::initializer_list<RepairTasks *> maps);
    std::vector<RepairTask> takeAllTasks(std::initializer_list<RepairTasks *> maps);
    void releaseTasks(const std::vector<RepairTask> &tasks);
    // Cancels the tasks of `maps` at once and releases them after the delay.
    void cancelRepairs(std::initializer_list<RepairTasks *> maps);
    // The engines of the running tasks in `maps`.
    std::vector<AbstractDownloader *> engines(std::initializer_list<const RepairTasks *> maps) const;
    // The bytes of the game's last aria2 repair; 10 MiB without one.
    qint64 repairSize(int gameId) const;

    // Under m_mutex.
    RepairTasks m_repairTasks;
    RepairTasks m_crashRepairTasks;
    QMap<int, qint64> m_repairSizes;
    // GUI thread only.
    Delay m_delay;
};
