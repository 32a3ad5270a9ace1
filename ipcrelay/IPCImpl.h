// The inner object of IpcRelay: the ZeroMQ context, the two sockets and the receiver thread.
#pragma once

#include "IpcAuth.h"

#include <QObject>
#include <QString>

#include <zmq.hpp>

#include <atomic>
#include <memory>
#include <thread>

class IPCImpl : public QObject
{
    Q_OBJECT

public:
    IPCImpl();
    ~IPCImpl() override;

    // Binds the publish socket and starts the receiver thread, which binds the subscribe socket.
    void start();
    void send(int id, int command);
    void send(int id, int command, const QString &data);
    void quit();
    // The channel's token, made by start().
    QByteArray token() const { return m_token; }

signals:
    void sigPorts(int pub, int sub);
    void sigEvent(int id, int type, QString var);

private:
    void receiveLoop();
    // One pass of the receiver: prints refused peers and relays at most one message.
    void relayOne(zmq::socket_t &sub, ipcrelay::HandshakeMonitor &subMonitor);
    void sendFrames(std::initializer_list<QByteArray> frames);

    QByteArray m_token;
    std::unique_ptr<zmq::context_t> m_context;
    std::unique_ptr<ipcrelay::ZapHandler> m_zap;
    std::unique_ptr<zmq::socket_t> m_pub;
    std::unique_ptr<ipcrelay::HandshakeMonitor> m_pubMonitor; // read on the receiver thread
    std::thread m_receiver;
    int m_pubPort = -1;
    int m_subPort = -1;
    std::atomic<bool> m_stop{false};
};
