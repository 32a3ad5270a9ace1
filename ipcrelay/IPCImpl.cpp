#include "IPCImpl.h"

#include <QDebug>

#include <zmq_addon.hpp>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr char kAnyLoopbackPort[] = "tcp://127.0.0.1:0";
constexpr auto kPass = std::chrono::milliseconds(15);
// Bounds the wait for unsent commands when the relay quits.
constexpr int kLingerMs = 1000;

// The value of a text: its leading decimal digits with an optional sign; 0 when there are none.
int valueOf(const std::string &text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

// Binds to a port the system picks, prints the endpoint and returns its port (0 when unbound).
int bindAndReport(zmq::socket_t &socket, const char *label)
{
    try {
        socket.bind(kAnyLoopbackPort);
    } catch (const zmq::error_t &e) {
        qDebug().noquote() << "IPCImpl:" << label << "bind failed:" << e.what();
    }
    const std::string endpoint = socket.get(zmq::sockopt::last_endpoint);
    std::printf("IPCImpl: %s port is %s\n", label, endpoint.c_str());
    std::fflush(stdout);
    const std::size_t colon = endpoint.rfind(':');
    return valueOf(colon == std::string::npos ? endpoint : endpoint.substr(colon + 1));
}

// Prints every handshake that failed (a peer without the channel token) since the last call.
void printRefusals(ipcrelay::HandshakeMonitor &monitor)
{
    using Outcome = ipcrelay::HandshakeMonitor::Outcome;
    while (monitor.pending()) {
        std::string detail;
        const Outcome outcome = monitor.read(&detail);
        if (outcome == Outcome::Refused || outcome == Outcome::Failed)
            qDebug().noquote() << "IPCImpl: refused a peer:" << QString::fromStdString(detail);
    }
}

} // namespace

IPCImpl::IPCImpl() = default;

IPCImpl::~IPCImpl()
{
    quit();
}

void IPCImpl::start()
{
    try {
        m_token = ipcrelay::makeToken();
        m_context = std::make_unique<zmq::context_t>(1);
        m_zap = std::make_unique<ipcrelay::ZapHandler>(*m_context, m_token);
        m_pub = std::make_unique<zmq::socket_t>(*m_context, zmq::socket_type::pub);
        m_pub->set(zmq::sockopt::linger, kLingerMs);
        ipcrelay::makePlainServer(*m_pub);
        m_pubMonitor = std::make_unique<ipcrelay::HandshakeMonitor>(*m_context, *m_pub);
        m_pubPort = bindAndReport(*m_pub, "pub");
    } catch (const zmq::error_t &e) {
        qDebug().noquote() << "IPCImpl: start failed:" << e.what();
    }
    m_receiver = std::thread(&IPCImpl::receiveLoop, this);
}

void IPCImpl::receiveLoop()
{
    if (!m_pubMonitor) { // start() failed: no token check, so no sockets
        m_subPort = 0;
        emit sigPorts(m_pubPort, m_subPort);
        return;
    }
    try {
        zmq::socket_t sub(*m_context, zmq::socket_type::sub);
        sub.set(zmq::sockopt::linger, 0);
        ipcrelay::makePlainServer(sub);
        ipcrelay::HandshakeMonitor subMonitor(*m_context, sub);
        m_subPort = bindAndReport(sub, "sub");
        emit sigPorts(m_pubPort, m_subPort);
        sub.set(zmq::sockopt::subscribe, "");
        std::printf("IPCImpl about to roll.\n");
        std::fflush(stdout);

        while (!m_stop) {
            try {
                relayOne(sub, subMonitor);
            } catch (const zmq::error_t &e) {
                if (e.num() == ETERM)
                    break;
                // An interrupted call (a signal) or a failed message: the loop goes on.
                if (e.num() != EINTR)
                    qDebug().noquote() << "IPCImpl: receiving failed:" << e.what();
            }
            std::this_thread::sleep_until(std::chrono::steady_clock::now() + kPass);
        }
    } catch (const std::exception &e) {
        qDebug().noquote() << "IPCImpl: receiving failed:" << e.what();
    }
}

void IPCImpl::relayOne(zmq::socket_t &sub, ipcrelay::HandshakeMonitor &subMonitor)
{
    printRefusals(*m_pubMonitor);
    printRefusals(subMonitor);
    // Whole messages only: a bad message is discarded with all its frames.
    std::vector<zmq::message_t> frames;
    if (!ipcrelay::recvMessage(sub, frames) || frames.size() < 3)
        return;
    const std::string id = frames[0].to_string();
    const std::string code = frames[1].to_string();
    const std::string data = frames[2].to_string();
    const bool valid = valueOf(id) != 0 && !code.empty() && (valueOf(code) != 0 || code[0] == '0')
                       && !data.empty();
    if (!valid)
        return;
    std::printf("IPCImpl get [%s][%s][%s]\n", id.c_str(), code.c_str(), data.c_str());
    std::fflush(stdout);
    emit sigEvent(valueOf(id), valueOf(code), QString::fromUtf8(data.data(), int(data.size())));
}

void IPCImpl::sendFrames(std::initializer_list<QByteArray> frames)
{
    if (!m_pub)
        return;
    std::vector<zmq::const_buffer> buffers;
    for (const QByteArray &frame : frames)
        buffers.push_back(zmq::buffer(frame.constData(), std::size_t(frame.size())));
    try {
        ipcrelay::sendMessage(*m_pub, buffers);
    } catch (const zmq::error_t &e) {
        qDebug().noquote() << "IPCImpl: send failed:" << e.what();
    }
}

void IPCImpl::send(int id, int command)
{
    sendFrames({QByteArray::number(id), QByteArray::number(command)});
}

void IPCImpl::send(int id, int command, const QString &data)
{
    sendFrames({QByteArray::number(id), QByteArray::number(command), data.toUtf8()});
}

void IPCImpl::quit()
{
    if (m_receiver.joinable()) {
        m_stop = true;
        m_receiver.join();
    }
    m_pubMonitor.reset();
    m_pub.reset();
    m_zap.reset();
    m_context.reset();
}
