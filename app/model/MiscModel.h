// The client's general signal hub, the keeper of the messaging plug-in's two loopback ports and
// of the flag that a silent self-update is ready.
#pragma once

#include "Model.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>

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

    // Set from the worker thread when a silent self-update has been prepared.
    void setUpgradeReady(bool ready);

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
    void sigUpload2GameLogAck();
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
    mutable std::mutex m_portsMutex;
    int m_zmqPubPort = 0;
    int m_zmqSubPort = 0;
    bool m_zmqInited = false;
    std::atomic<bool> m_upgradeReady{false};
};
