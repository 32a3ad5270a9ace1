// The download engine that fetches a job's files with the aria2 program, steered over XML-RPC on
// a loopback port.
//
// One engine serves one job: the owner hands it the file tasks (by key) and a free port, sets its
// identity, connects its signals and calls start() once. aria2 runs as the engine's own child; the
// RPC listener takes only calls that carry the per-start secret, which reaches aria2 through a
// private configuration file, never through the command line. Every task path is joined with the
// base folder through the confined join: a task that climbs out of it is never sent and ends the
// job, and nothing is deleted through a link that leads out of the folder. Games 52, 79 and 82
// are checked by the client itself (AriaChecksumPass) once everything is fetched.
//
// The engine lives on the thread that owns it; its timers, RPC replies and the verification's
// results are delivered there. isStarted() and the state predicates may be read from any thread.
#pragma once

#include "AbstractDownloader.h"
#include "Aria2StartFiles.h"
#include "AriaFileTask.h"

#include <QMap>
#include <QPair>
#include <QSet>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class AriaChecksumPass;
class QTimer;
namespace platform {
class StartedChild;
class XmlRpcClient;
} // namespace platform

class AriaDownloader : public AbstractDownloader
{
    Q_OBJECT

public:
    AriaDownloader(QMap<QString, AriaFileTask> downloadLinks, int rpcPort,
                   QObject *parent = nullptr, bool alwaysChecksum = true);
    ~AriaDownloader() override;

    // Total bytes of the job; 0: summed from aria2's reports. Written by the owner before start.
    qint64 m_totalSize = 0;

    // Makes sure aria2 exists (restoring it from the backup copy), starts it and begins the
    // version handshake. False when it cannot be started; sigExit(-9999, …) then follows on the
    // next turn of the event loop. An aria2c that ends before it answers (its port was taken
    // meanwhile) is started again on the port source's next port, at most three times; then, or
    // without a source, or when aria2c never answers, the job ends with sigExit(-9999, …).
    bool start(bool first = true);

    // Gives the port to use instead of `takenPort`, which the owner then forgets; -1 for none.
    // Called on the engine's thread. Set by the owner before start.
    using PortSource = std::function<int(int takenPort)>;
    void setPortSource(PortSource source) { m_portSource = std::move(source); }
    // The loopback port aria2c listens on now.
    int rpcPort() const { return m_rpcPort; }

    int downloadType() const override { return 1; }
    bool pause() override;
    bool resume() override;
    void shutdown() override;
    void cancel() override;
    void stop() override;
    bool isStopped() override { return m_state == 3; }
    bool isStarted() override { return m_state != 0; }
    bool isPaused() override { return m_state == 2; }
    bool isError() override { return m_state == 4; }
    void setGameId(int gameId) override;
    void setGameContentId(int gameContentId) override { m_gameContentId = gameContentId; }
    void setPath(const QString &path) override { m_path = path; }
    std::unique_ptr<platform::ProcessHandle> processHandle() override;
    void setSpeedLimit(int kilobytesPerSecond) override;
    void removeAriaControlFile() override;
    void killDownloadProcess() override;

    // The program's writable "download" folder, used when no path was set.
    virtual QString defaultDownloadPath();
    // Whether aria2 is to check the task's MD5 itself.
    virtual bool isKeyAsMd5(const AriaFileTask &task);

    // The address sent for the task: signed for game 49 (key "secret/cdnSignKey"), else as given.
    QString signedUrl(const AriaFileTask &task) const;
    QString signUrl(const QString &key, const AriaFileTask &task) const;
    // Seconds since the Unix epoch for the signatures; tests give a clock of their own.
    void setClock(std::function<qint64()> nowSecs) { m_nowSecs = std::move(nowSecs); }

    // Restores the aria2 program from backup_tools/zg_dl when it is missing; false, with the
    // reason in `errorText`, when it cannot.
    static bool ensureExecutable(QString *errorText);

    // The games whose files the client checks itself instead of aria2.
    static bool isClientVerified(int gameId);

public slots:
    void ariaStarted();
    void updateProgress();
    void onTimeout();
    void onPauseSettled();
    void onResumeDue();
    void onVersionRetryDue();
    void onCancelSweep();

private:
    using TaskEntry = QPair<QString, AriaFileTask>;

    // RPC
    void call(const QString &method, const QVariantList &params,
              std::function<void(QVariant &)> reply,
              std::function<void(int, const QString &, const QString &)> fault,
              const QString &tag = QString());
    void getVersion();
    void telledVersion(QVariant &resp);
    void tellVersionFailed(int error, const QString &message);
    void addUri(const QVariantList &params, const QString &key, const QString &path);
    void addedUri(QVariant &resp, const QString &key, const QString &path);
    void downloadErrorHappened(int error, const QString &message, const QString &path);
    void tellStatus(const QString &gid);
    void telledStatus(QVariant &resp);
    void tellStatusFailed(int error, const QString &message, const QString &guid);
    void forceRemove(const QString &gid);
    void setGlobalDownloadLimit(const QString &bytesPerSecond);
    void onExit();

    // Process and files
    QStringList getStartParams();
    void killLauncher();
    // Writes the secret, starts aria2c on m_rpcPort and sends the first version query; false
    // (logged, nothing left behind) when it cannot be started.
    bool launchAria();
    // launchAria on the port source's next port; false without one.
    bool moveToAnotherPort();
    // The aria2 this engine started still runs.
    bool ariaStillOurs();
    // Ends it at once while it runs.
    void endAria();

    // Tasks (rounds, retries, checks)
    QString basePath();
    std::optional<QString> localFilePath(const QByteArray &path);
    std::optional<QString> getDecoratePath(const QByteArray &path);
    void detectUnusedFile(const QString &file, qint64 size);
    static bool isFileComplete(const QString &file);
    void doDownloadPartly();
    bool submit(const TaskEntry &entry, bool first);
    void downloadNextFile();
    void refuseTask(const QString &path, const QString &reason);
    void recordTaskStatus(const QVariantMap &status);
    bool checkErrorStatus(const QVariantMap &status);
    bool checkForComplete();
    void retryCheckErrorLinks();
    void resend(const QString &key);
    bool checkFileSize();
    void processProgress();
    void endWithError(int code);
    void removeTempDir();
    void sendPkgEvent(bool advance);
    QString keyOfGid(const QString &gid) const;

    // Client verification (games 52, 79, 82)
    void md5sum();
    void onChecksumPassed(const QString &key);
    void onChecksumFailed(const QString &key);
    void onChecksumFinished();
    void retryCheckSumErrorLinks();

    int m_submittedCount = 0;
    QSet<QString> m_finishedGids;
    platform::XmlRpcClient *m_rpc = nullptr;
    QTimer *m_progressTimer = nullptr;
    QMap<QString, qint64> m_totalLengths;
    QMap<QString, qint64> m_completedLengths;
    QMap<QString, QString> m_taskStatus;
    QMap<QString, qint64> m_downloadSpeeds;
    QSet<QString> m_gids;
    QMap<QString, QString> m_gidPaths;
    QMap<QString, QString> m_gidKeys;
    QMap<QString, AriaFileTask> m_downloadLinks;
    QList<TaskEntry> m_downloadLinkList;
    QList<TaskEntry> m_allDownloadLinks;
    QSet<QString> m_downloadLinkListMd5CompleteKeys;
    QMap<QString, AriaFileTask> m_submittedTasks;
    QMap<QString, int> m_errorLinks;
    QMap<QString, int> m_checksumFailCounts;
    QMap<QString, AriaFileTask> m_md5SkipTasks;
    QMap<QString, bool> m_failureCounted;
    QSet<QString> m_replacedGids;
    int m_statusFailCount = 0;
    std::atomic_int m_state{0};
    QString m_path;
    int m_gameId = 0;
    int m_gameContentId = 0;
    int m_rpcPort = 0;
    PortSource m_portSource;
    int m_portMoves = 0;
    int m_maxConcurrentDownloads = 20;
    int m_maxConnectionPerServer = 5;
    qint64 m_lastLoadedSize = 0;
    float m_lastSpeed = 0;
    int m_errorCode = 0;
    int m_lastPercent = 0;
    QTimer *m_timeoutTimer = nullptr;
    bool m_pausing = false;
    bool m_resuming = false;
    int m_versionQueryCount = 0;
    int m_speedLimit = 0;
    qint64 m_lastDownloadProgress = -1;
    bool m_alwaysChecksum = true;
    qint64 m_ariaPid = -1;
    std::unique_ptr<platform::StartedChild> m_aria;
    bool m_verifyStatusShown = false;
    qint64 m_lastCompletedSize = 0;
    bool m_verifyEmitted = false;
    bool m_checksumOk = true;
    bool m_checksumEventSent = false;
    std::unique_ptr<AriaChecksumPass> m_checksumPass;
    bool m_pkgEventPending = true;
    bool m_killEventPending = true;
    bool m_exited = false;
    Aria2SecretFile m_secretFile;
    std::function<qint64()> m_nowSecs;
};
