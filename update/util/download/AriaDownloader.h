// The self-updater's aria2 engine: starts aria2c as a child with its RPC interface on a given
// local port, submits the links (each with its folder and its MD5 as aria2's checksum), polls the
// transfers every 500 ms, submits failed links again, and reports progress, completion and a
// fatal end through signals. Every log line carries the game id in square brackets.
//
// aria2's RPC secret is fresh per start and sits only in the "--conf-path" file (mode 0600),
// which is deleted once aria2 has answered and when the engine goes; every call carries
// "token:<secret>" first. aria2 ends with the engine's process (--stop-with-process), at
// completion and after a fatal error.
#pragma once

#include "Aria2StartFiles.h"

#include <QMap>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <chrono>
#include <memory>
#include <string>

namespace platform {
class XmlRpcClient;
}

namespace update {

struct DownloadLink
{
    std::string url;
    std::string md5;  // hexadecimal, as received
    std::string path; // below the download folder, file name included; may be empty
    qint64 size = 0;  // 0 when not known
};

using DownloadLinks = QMap<QString, DownloadLink>;

namespace ErrorCode {
// The only error this engine raises: an XML-RPC call failed.
enum code : int { XmlRpcCall = 1 };
} // namespace ErrorCode

// How aria2 is started; the defaults are the program's own.
struct AriaLaunch
{
    // aria2c; empty: "aria2c" beside the running program.
    QString program;
    // How long a child start may take before it counts as failed.
    std::chrono::milliseconds startBound{5000};
    // The RPC port the update flow gives the engine; 0: a free one from the port manager.
    int port = 0;
    // The status poll's interval (tests that poll by hand make it long).
    std::chrono::milliseconds pollInterval{500};
};

class AriaDownloader : public QObject
{
    Q_OBJECT

public:
    enum State { Created = 0, Running = 1, Paused = 2, Complete = 3, Failed = 4 };

    AriaDownloader(DownloadLinks links, int port, QObject *parent, AriaLaunch launch = {});
    ~AriaDownloader() override;

    void setDownloadPath(const QString &folder) { m_downloadPath = folder; }
    void setGameId(int gameId) { m_gameId = gameId; }
    int state() const { return m_state; }

    // Starts aria2; in batch mode the links go in batches of 40, then one per settled transfer.
    bool start(bool batch);
    // The command line of aria2c (after the secret file is written).
    QStringList buildArguments() const;

    // The poll (every 500 ms): one status request per unsettled transfer.
    void updateProgress();

public slots:
    // Replaces the pending links and submits all of them at once.
    void download(const update::DownloadLinks &links);

signals:
    void downloadProgress(int gameId, int percent, QString currentSize, QString totalSize,
                          QString speed);
    void downloadComplete(int gameId);
    void errorHappened(int gameId, int error, QString errorMsg, QString file);
    void started();
    // After a fatal error, once aria2 is gone: aria2's last code and the folders of the failed
    // links.
    void sigExit(int errorCode, QStringList collector, int gameId, int gameContentId);

protected:
    virtual QString defaultDownloadFolder() const;
    virtual bool isMd5CheckEnabled() const { return true; }

private:
    void ariaStarted();
    void requestVersion();
    void telledVersion(QVariant &resp);
    void tellVersionFailed(int error, const QString &message);

    QVariantList addUriParams(const DownloadLink &link) const;
    void requestAddUri(const QVariantList &params);
    void requestTellStatus(const QString &gid);
    void requestForceRemove(const QString &gid);
    void requestForceShutdown();
    void answered();

    void downloadAll();
    void doDownloadPartly();
    void sendNextLink();
    QString getDecoratePath(const DownloadLink &link) const;

    void addedUri(QVariant &resp, const QString &url);
    void downloadErrorHappened(int error, const QString &message, const QString &url);
    void telledStatus(QVariant &resp);
    void tellStatusFailed(int error, const QString &message, const QString &gid);
    void recordStatus(const QVariantMap &record);
    bool checkErrorStatus(const QVariantMap &record);
    bool checkForComplete();
    void retryCheckErrorLinks();
    void processProgress();
    void finishDownload();
    void onDownloadRemove(QVariant &resp);
    void onDownloadRemoveError(int error, const QString &message, const QString &gid);
    void onShutdown();
    void onShutdownError(int error, const QString &message);
    void onExit();
    void killAria();
    QString urlOf(const QString &gid, const QString &unknown) const;

    int m_linksSent = 0;
    bool m_batchMode = false;
    QSet<QString> m_settledGids;
    platform::XmlRpcClient *m_rpc;
    QProcess *m_process = nullptr;
    QTimer m_progressTimer;
    QMap<QString, qint64> m_totalLengths;
    QMap<QString, qint64> m_completedLengths;
    QMap<QString, QString> m_statusByGid;
    QMap<QString, qint64> m_speeds;
    QSet<QString> m_gidList;
    QMap<QString, QString> m_urlByGid;
    DownloadLinks m_downloadLinks;
    DownloadLinks m_activeLinks;
    QMap<QString, int> m_errorCounts;
    QMap<QString, bool> m_erroringUrls;
    QSet<QString> m_advancedGids;
    // Gids removed as "retry": their totals stay in m_totalLengths but leave the progress sum.
    QSet<QString> m_retriedGids;
    int m_statusFailures = 0;
    int m_state = Created;
    QString m_downloadPath;
    int m_gameId = 0;
    int m_gameContentId = 0;
    int m_rpcPort;
    int m_maxConcurrentDownloads = 20;
    int m_maxConnectionPerServer = 5;
    int m_lastErrorCode = 0;
    int m_versionQueries = 0;
    AriaLaunch m_launch;
    Aria2SecretFile m_secretFile;
};

} // namespace update
