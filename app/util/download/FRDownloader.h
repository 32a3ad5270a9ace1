// The engine that hands a download job to the downloader program (fetchrelay) and steers it over
// the messaging plug-in: commands go out through MiscModel::sigDownloadReq, replies come back on
// MiscModel::sigDownlaodAck. The program is started through the job layer's starter, with the
// relay's token in its own environment only, and is restarted when it fails at run time or
// disappears while the network is up (ten times each), after which the job ends and the game's
// next download goes to the aria2 engine.
//
// An engine lives on the thread that owns it; only the state predicates may be asked from other
// threads. The three variants differ in their scene and in how they end the program: the update
// engine kills it by process id, the first-install and repair engines ask it to cancel.
#pragma once

#include "AbstractDownloader.h"
#include "security/SecKey.h"

#include <QPointer>
#include <QProcess>
#include <QVariant>

#include <atomic>
#include <memory>

class QHostInfo;
class QTimer;
namespace platform {
class StartedChild;
}

class FRDownloader : public AbstractDownloader
{
    Q_OBJECT

public:
    ~FRDownloader() override;

    int downloadType() const override { return 2; }
    bool pause() override;
    bool resume() override;
    void shutdown() override;
    void cancel() override;
    void stop() override;
    bool isStopped() override;
    bool isStarted() override;
    bool isPaused() override;
    bool isError() override;
    void setGameId(int gameId) override;
    void setGameContentId(int gameContentId) override;
    void setPath(const QString &path) override;
    std::unique_ptr<platform::ProcessHandle> processHandle() override;
    void setSpeedLimit(int kilobytesPerSecond) override;
    void removeAriaControlFile() override {}
    void killDownloadProcess() override;

    // 2 update, 1 first install, 3 repair.
    virtual int scene() = 0;
    virtual int isRepairMode() { return 0; }
    // Called after the program was restarted.
    virtual void restartErrorDetect();

    // The target comes first; both are passed unchanged.
    void setVersion(const QString &targetVersion, const QString &originVersion);
    // The JSON texts of the DLC lists; passed as Base64 of their UTF-8.
    void setDlcs(const QString &targetDlcs, const QString &originDlcs);
    // The whole command line, signed when a key file could be made.
    QStringList getStartParams();
    // Base64 of the repair list's path, or empty when there is none.
    QString getRepairListPath();
    // Starts the program; false when it could not be started (the liveness check tries again).
    bool start(bool isNeedEmit);
    // The bytes the program reported missing with a disk-full failure.
    qint64 needSpaceSize() const override { return m_needSpaceSize; }
    // Sends a failure to the platform service.
    void report(int scene, int code, const QString &message);

public slots:
    void onHeartbeat(int contentId, QString msg);
    void onAssembleProgress();
    void onDownloadVerify(int contentId, QString msg);
    void onDownloadingHeadStart(QString msg);
    void onDownloadingHeadFinish(QString msg);
    void onDiffDownloadStart(QString msg);
    void onDiffDownloadFinish(QString msg);
    void onBuildingStart(QString msg);
    void onBuildingFinish(QString msg);
    void onMd5Error(QString msg);
    void onDownloadAck(int id, int type, QString data);
    void onDownloadStart();
    void onDownloadComplete(QString msg);
    void onDownloadProgress(QString msg);
    void onBuildProgress(QString msg);
    virtual void onExit();
    void onShutdown(QVariant &resp);
    void onShutdownError(int error, QString message);
    void onDownloadPause(QString &msg);
    void onDownloadPauseError(int error, QString msg);
    void onDownloadResume(QString &msg);
    void onDownloadResumeError(int error, QString msg);
    void onStateChanged(QProcess::ProcessState state);
    void onErrorOccurred(QProcess::ProcessError error);
    void onFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onPauseRetryTimeout();

protected:
    // How a variant ends its program when the owner stops it hard or drops the engine.
    enum class Ending {
        Kill,   // terminate it by process id
        Cancel, // send command 3 and let it end itself
    };

    // `pkgEventType` is the type of the download_pkg event of a hard stop.
    FRDownloader(Ending ending, int pkgEventType, QObject *parent);

    // Terminates the program by its id, when it still runs the program this engine started.
    void killDownloader();
    // Stops and drops the liveness and assemble timers.
    void stopWatchTimers();
    // Makes and starts a fresh liveness timer (the old one is dropped).
    void rebuildErrorDetect();
    void onDownloadError(int code, const QString &message, bool fallback);

private slots:
    void onErrorDetect();

private:
    void sendCommand(int command, const QString &data = QString());
    void onDownloadingHead(const QString &msg);
    void onRuntimeFailure(int type, const QString &data);
    void restartDownloader();
    void killFetchrelayProcess();
    // The program this engine started still runs.
    bool isProgramRunning() const;
    // Its process id for the log; 0 when none was started.
    qint64 programPid() const;
    void onHostLookedUp(const QHostInfo &info);
    void onNetworkChecked(bool online);
    void storeProgress(int percent, const QString &current, const QString &total);
    // Sends download_pkg with the stored index (+1 when `advance`, which is then stored).
    void sendPkgEvent(qint64 bytes, int type, bool advance);
    void markTransferFinished(qint64 bytes);

    const Ending m_ending;
    const int m_pkgEventType;
    SecKey m_secKey;

    int m_gameContentId = 0;
    int m_gameId = 0;
    QString m_path;
    int m_errorCode = 0;
    std::atomic<int> m_state{0};
    QString m_targetVersion;
    QString m_originVersion;
    QPointer<QTimer> m_errorDetectTimer;
    int m_restartCount = 0;
    int m_errorRetryCount = 0;
    int m_lastReplyCode = 1;
    qint64 m_needSpaceSize = 0;
    std::unique_ptr<platform::StartedChild> m_program;
    QString m_keyFilePath;
    qint64 m_downloadFinishTimestamp = 0;
    bool m_noTransferYet = true;
    bool m_finishPending = true;
    qint64 m_downloadedBytes = 0;
    bool m_pauseAcked = true;
    int m_pauseRetryCount = 0;
    QPointer<QTimer> m_pauseRetryTimer;
    QPointer<QTimer> m_assembleTimer;
    int m_lastBuildPercent = 0;
    double m_maxDownloadPercent = 0;
    int m_stallCount = 0;
    bool m_verifyStarted = false;
    float m_lastVerifyPercent = 0;
    QByteArray m_targetDlcs;
    QByteArray m_originDlcs;
};
