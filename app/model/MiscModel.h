// The client's general signal hub, the keeper of the messaging plug-in's two loopback ports and
// of the flag that a silent self-update is ready, and the start-up checks around them: the client
// configuration of the web API (with the forced self-update that reuses it), the one-time store
// shortcut, and the E93 device check.
//
// The checks run on the GUI thread; their replies arrive there too and are dropped once the model
// is gone.
#pragma once

#include "ConfigResp.h"
#include "Model.h"
#include "UserResp.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <string>

class MiscModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 18;

    void init() override {}
    void uninit() override {}

    // Stores the plug-in's ports (its publish port first) and marks them set. Any thread.
    void setZeroMQPorts(int pubPort, int subPort);
    bool isZmqInited() const;
    // "--subport:<publish port>", "--pubport:<subscribe port>": the downloader subscribes to the
    // client's publish port and publishes to its subscribe port.
    QStringList zmqPortArgs() const;
    // The plug-in's token, which its owner stores here; the downloader program gets it in its own
    // environment only. A secret: never logged. Any thread.
    void setRelayToken(const QByteArray &token);
    QByteArray relayToken() const;

    // Set from the worker thread when a silent self-update has been prepared.
    void setUpgradeReady(bool ready);
    bool isUpgradeReady() const { return m_upgradeReady; }

    // Removes "data/needupgrade" and asks the web API for the client configuration. A reply
    // resets the retry count and is announced with sigResponseForceUpgrade, once per process;
    // only a reply with code 200 is applied (the record, the HTTP-DNS switch, the stored
    // sub-channel value and the store-shortcut rule). Without a reply the call is repeated at
    // once, at most five times per process until a reply comes; then a host that cannot be
    // resolved gives sigNetworkError.
    void checkForceUpgrade();
    // Asks for the configuration again (applied as above, not announced, not retried), then
    // acknowledges a prepared silent update or starts the self-updater with the configuration's
    // version entry; sigForceUpgradeFailed of the game library when that cannot be started.
    void forceUpgrade();
    // Sends the machine's "KIV_CLIENT_IP" to the web API, which tells whether this is an E93
    // device; a yes keeps its encrypt-data text. Always ends with sigResponseCheckClientNetWork.
    void checkIsE93Device();

    ClientConfigRecord clientConfig() const;
    std::string varskEncryptData() const;

    // Creates the store's desktop shortcut once, when the server stops hiding the store for the
    // player's sub-channel: `newValue` 0 after `oldValue` -1 (nothing stored) or 1.
    void tryCreateStoreShortcut(int oldValue, int newValue);
    // Writes "<desktop>/<name>.desktop" starting `target` with `arguments` in the target's folder.
    bool createStoreShortcutViaShellLink(const QString &target, const QString &icon,
                                         const QString &arguments, const QString &name);
    // Deletes the shortcut `name` from the desktops of the other accounts' homes.
    void removeOtherUsersStoreShortcut(const QString &name,
                                       const QStringList &profileHomes = userProfileHomes());
    // The homes of the accounts in the password database.
    static QStringList userProfileHomes();

signals:
    void sigSilentUpgrade();
    void sigCheckSilentUpgrade();
    void sigCheckForceUpgrade();
    void sigResponseForceUpgrade();
    void sigResponseCheckClientNetWork();
    void sigUpgradeAck();
    void sigUpgradeResult(int errorCode);
    void sigBeforeExit();
    void sigBeforeRestart();
    // 773 after a language change, 774 for a restart into a new client version.
    void sigRestart(QString startParams = QString(), int exitCode = 773);
    void sigLoadingTimeout();
    void sigNetworkError();
    void sigServerToast(QString msg);
    void sigWebNetworkOnline(int status);
    void sigUploadLog(int logType);
    void sigUploadNativeLog(int gameId, int gameContentId, int logType, bool isOldFile);
    void sigUpload2GameLogReq();
    // The settings' log upload has been answered: `ok` when the server took the archive.
    void sigUpload2GameLogAck(bool ok);
    void sigSilentUploadAllLog();
    void sigUploadNuboLog(int logType);
    void sigAccountMenu(QPoint position);
    void sigOperationAck(bool ok);
    void sigInitZmqReq(int gameId);
    void sigInitZmqFromRepair(int id);
    void sigDownloadReq(int contentId, int command, QString param = QString());
    void sigDownlaodAck(int contentId, int code, QString data);
    void sigZeroMQPorts(int pubPort, int subPort, int id);

private:
    void requestConfig(bool startUpCheck);
    void onStartUpConfig(GetAppInitConfgisResp reply);
    void onForcedConfig(GetAppInitConfgisResp reply);
    void onE93Reply(GetVarskEncryptData reply);
    void applyConfig(const ClientConfigRecord &config);
    void applyForceUpgrade();

    mutable std::mutex m_mutex;
    int m_zmqPubPort = 0;
    int m_zmqSubPort = 0;
    bool m_zmqInited = false;
    QByteArray m_relayToken;
    std::atomic<bool> m_upgradeReady{false};
    // Retries of the start-up configuration request (the client has one model).
    std::atomic<int> m_configInitRetries{0};
    ClientConfigRecord m_clientConfig;
    std::string m_varskEncryptData;
};
