// The worker thread's messaging-plug-in manager: it brings up the plug-in (IpcRelay) that carries
// the client's channel to its downloader programs, once per process and only on demand.
//
// A download whose engine needs the channel asks for it with MiscModel::sigInitZmqReq, a repair
// through the downloader program with MiscModel::sigInitZmqFromRepair. The first request creates
// the plug-in and hands its token to MiscModel; every download asked for before the ports arrive
// is remembered, in order and once. When the plug-in reports its ports, one step on the GUI thread
// records them in MiscModel, starts each remembered download and then announces the ports with
// MiscModel::sigZeroMQPorts (carrying the first requested game id), so that whoever sees the
// announcement finds the channel up.
//
// Lives on the worker thread; its state is touched there only.
#pragma once

#include <QList>
#include <QObject>

class IpcRelay;

class IPCManager : public QObject
{
    Q_OBJECT

public:
    IPCManager();
    ~IPCManager() override;

    void connectSignals();
    // Stops the plug-in and schedules its deletion; nothing without one.
    void quitPlugin();

public slots:
    void onInitZmq(int gameId);
    void onZeroMQPorts(int pubPort, int subPort);
    void onInitZmqFromRepair(int gameId);
    void onZeroMQPortsFromRepair(int pubPort, int subPort);

private:
    // Creates the plug-in and its connections, unless it exists; `firstGameId` is the id the
    // ports announcement carries.
    void createPlugin(int firstGameId, void (IPCManager::*portsSlot)(int, int));
    // Records the ports, starts the remembered downloads and announces the ports, on the GUI
    // thread.
    void announcePorts(int pubPort, int subPort);
    // Starts the downloads of `gameIds` on the GUI thread, in order.
    static void startDownloads(const QList<int> &gameIds);

    IpcRelay *m_relay = nullptr;
    int m_firstGameId = 0;
    // Every download this manager was asked to start, in order, each once.
    QList<int> m_downloadGameIds;
    bool m_portsKnown = false;
};
