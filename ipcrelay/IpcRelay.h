// The client's end of the channel to its downloader processes: binds a publish and a subscribe
// socket on 127.0.0.1 with ports the system picks, reports them once (sigPorts), sends numbered
// operations to downloaders and turns every message from a downloader into sigEvent. Only peers
// that hold the relay's token can connect: the owner passes it to the downloaders it starts, in
// their own environment only.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

#if defined(IPCRELAY_LIBRARY)
#define IPCRELAY_EXPORT Q_DECL_EXPORT
#else
#define IPCRELAY_EXPORT Q_DECL_IMPORT
#endif

class IPCImpl;

class IPCRELAY_EXPORT IpcRelay : public QObject
{
    Q_OBJECT

public:
    // Binds both sockets and starts the receiver thread. ZeroMQ errors are printed, not thrown;
    // a receiver thread that cannot start throws (the relay is then not made).
    explicit IpcRelay(QObject *parent = nullptr);
    ~IpcRelay() override;

    // Sends [content id, command].
    void onOperation(int id, int command);
    // Sends [content id, command, data]; the data as UTF-8.
    void onOperation(int id, int command, QString data);
    // Stops receiving and closes the sockets; a second call does nothing. Never call it from a
    // slot that runs on the receiver thread.
    void quit();
    // The channel's token (64 hex digits): a secret, never logged.
    QByteArray token() const;

signals:
    void sigPorts(int pubPort, int subPort);
    void sigEvent(int id, int type, QString var);

private:
    IPCImpl *m_impl;
    std::shared_ptr<IPCImpl> m_implRef;
};
