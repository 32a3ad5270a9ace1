// The common base of the download engines. An owner (a model of the client) creates an engine
// through the installed DownloaderFactory, connects its signals, starts it and steers it only
// through this interface; the engines themselves live in the download library.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class ProcessHandle;
}

// Error levels of errorHappened.
class ErrorCode
{
    Q_GADGET

public:
    enum code : int {
        NoError = 0,
        // A call to the aria2 program failed (its RPC, or a task it was refused).
        XmlRpcCall = 1,
    };
    Q_ENUM(code)
};

class AbstractDownloader : public QObject
{
    Q_OBJECT

public:
    // Connects downloadComplete to the game download model's completion hand-off, when the
    // registry has that model (not at exit).
    explicit AbstractDownloader(QObject *parent = nullptr);
    ~AbstractDownloader() override;

    // The engine kinds the owners count with: 1 aria2, 2 the downloader program, 3 a game's own
    // patcher.
    virtual int downloadType() const = 0;
    virtual bool pause() = 0;
    virtual bool resume() = 0;
    virtual void shutdown() = 0;
    virtual void cancel() = 0;
    virtual void sendMessageToGame() {}
    virtual void sendMessageToGame(int action) { Q_UNUSED(action) }
    virtual bool isCheckRun() { return false; }
    virtual void stop() = 0;
    // States: 0 idle, 1 running, 2 paused, 3 stopped, 4 error.
    virtual bool isStopped() = 0;
    virtual bool isStarted() = 0;
    virtual bool isPaused() = 0;
    virtual bool isError() = 0;
    virtual void setGameId(int gameId) = 0;
    virtual void setGameContentId(int gameContentId) = 0;
    virtual void setPath(const QString &path) = 0;
    // The engine's child for the client's job; null: none (every engine keeps its child out).
    virtual std::unique_ptr<platform::ProcessHandle> processHandle() = 0;
    virtual void setSpeedLimit(int kilobytesPerSecond) = 0;
    virtual void removeAriaControlFile() = 0;
    virtual void killDownloadProcess() {}
    virtual void suspend() {}
    virtual void resumeFromSuspend() {}
    virtual bool isSuspended() { return false; }
    virtual QString currentPackageName() { return QString(); }
    // Bytes of disk space the downloader program reported missing when it ended; 0 otherwise.
    virtual qint64 needSpaceSize() const { return 0; }

signals:
    void downloadProgress(int gameId, int percent, QString currentSize, QString totalSize,
                          QString speed, QString downloadStatus);
    void downloadProgress(int gameId, int percent, QString currentSize, QString totalSize,
                          QString speed);
    void sigBuildProgress(int gameId, int percent, QString currentSize, QString totalSize,
                          QString speed, QString status);
    void sigDownloadHeadProgress(int gameId, int percent, QString currentSize, QString totalSize,
                                 QString speed, QString downloadStatus);
    void sigDownloadVerifyProgress(int gameId, float percent);
    // The aria2 engine checks the downloaded files.
    void sigDownloadVerify();
    void downloadComplete(int gameId);
    void errorHappened(int gameId, ErrorCode::code error, QString errorMsg, QString file);
    void started();
    void sigPaused(bool paused);
    void sigResume(bool resumed);
    void sigExit(int errorCode, QStringList collect, int gameId, int gameContentId);
    void sigTimeout(int gameId, int gameContentId, int logType);
    void sigDownloadProgressLag(int gameId, int gameContentId, int logType);

    // Reports that only a game's own patcher (the patcher engine) makes.
    void sigDownloadProgress(int gameId, float progress, QString tips, int stage,
                             QString downloadStatus);
    void sigDownloadAlert(int gameId, QString title, QString content, int type);
    void sigP731DownloadError(int errorCode, QStringList collect, int gameId, int gameContentId);
    void sigCheckComplete(int gameId, bool update);
    void sigT559Compact(int gameId);
    void sigT559Cleanup(int gameId);
    void sigRequiredResourcesComplete(int gameId);
    void sigSyncFenbaoState(int gameId, QString name, qint64 totalSize, float pct, int stepCur,
                            int stepTotal, bool finish, QString speed);
};
