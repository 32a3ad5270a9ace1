#include "Channel.h"

#include "IpcAuth.h"
#include "base/log/Log.h"
#include "base/task/CancelFd.h"

#include <zmq_addon.hpp>

#include <array>
#include <vector>

namespace fetchrelay::cmd {
namespace {

std::string loopbackAddress(std::int64_t port, const std::string &explicitAddress)
{
    return explicitAddress.empty() ? fmt::format("tcp://127.0.0.1:{}", port) : explicitAddress;
}

// Lets a repeated line through the first time and then at most once a minute.
class OncePerMinute
{
public:
    explicit OncePerMinute(Clock &clock)
        : m_clock(clock)
    {}

    // Whether the line is written now; otherwise it counts as left out.
    bool due()
    {
        const TimePoint now = m_clock.now();
        if (m_written && now - m_last < std::chrono::minutes(1)) {
            ++m_skipped;
            return false;
        }
        m_written = true;
        m_last = now;
        m_leftOut = m_skipped;
        m_skipped = 0;
        return true;
    }
    // The lines left out before the one just let through.
    std::int64_t leftOut() const { return m_leftOut; }

private:
    Clock &m_clock;
    bool m_written = false;
    TimePoint m_last{};
    std::int64_t m_skipped = 0;
    std::int64_t m_leftOut = 0;
};

} // namespace

Channel::Channel(Clock &clock, std::string token)
    : m_clock(clock)
    , m_token(std::move(token))
    , m_context(1)
{}

Channel::~Channel()
{
    closeSubscriber();
    closePublisher();
}

Error Channel::attempt(zmq::socket_t &socket, const std::string &address, bool publisher,
                       const ContextPtr &ctx)
{
    using Outcome = ipcrelay::HandshakeMonitor::Outcome;
    // Watching starts before connecting, so that no handshake goes unseen.
    ipcrelay::HandshakeMonitor monitor(m_context, socket);
    socket.connect(address);
    auto [limited, cancel] = m_clock.withTimeout(ctx, connectTrySleep);
    const CancelFd ended(limited);
    std::string lastEvent;
    Error result;
    for (;;) {
        std::array<zmq::pollitem_t, 3> items{
            zmq::pollitem_t{monitor.events().handle(), 0, ZMQ_POLLIN, 0},
            zmq::pollitem_t{nullptr, ended.fd(), ZMQ_POLLIN, 0},
            zmq::pollitem_t{socket.handle(), 0, short(publisher ? ZMQ_POLLIN : 0), 0}};
        ipcrelay::pollRetrying(items.data(), items.size(), std::chrono::milliseconds(-1));
        if (items[0].revents & ZMQ_POLLIN) {
            std::string detail;
            const Outcome outcome = monitor.read(&detail);
            if (!detail.empty())
                lastEvent = detail;
            if (outcome == Outcome::Refused || outcome == Outcome::Failed) {
                result = Error(detail);
                break;
            }
            if (outcome == Outcome::Succeeded && !publisher)
                break;
        }
        if (items[2].revents & ZMQ_POLLIN) {
            zmq::message_t subscription;
            if (socket.recv(subscription, zmq::recv_flags::dontwait))
                break;
        }
        if (items[1].revents & ZMQ_POLLIN) {
            result = Error(lastEvent.empty() ? "no handshake within 1s"
                                             : "no handshake within 1s, last: " + lastEvent);
            break;
        }
    }
    cancel();
    if (result)
        socket.disconnect(address);
    return result;
}

bool Channel::connect(zmq::socket_t &socket, const std::string &role, const std::string &address,
                      const ContextPtr &ctx)
{
    // A client that keeps refusing (a downloader started without the token) would otherwise
    // write two lines a second for a month.
    OncePerMinute connecting(m_clock);
    OncePerMinute failed(m_clock);
    for (std::int64_t tries = 0; tries < connectTryTimes; ++tries) {
        if (connecting.due())
            FR_LOG.info(role + " connecting:", address);
        const TimePoint started = m_clock.now();
        Error err;
        try {
            err = attempt(socket, address, role == "publisher", ctx);
        } catch (const zmq::error_t &e) {
            err = Error(e.what(), e.num());
        }
        if (ctx->done())
            return false;
        if (!err)
            return true;
        if (failed.due()) {
            const std::int64_t leftOut = failed.leftOut();
            FR_LOG.withError(err).error(
                role + " could not dial:",
                leftOut > 0 ? fmt::format("{} ({} like lines left out)", address, leftOut)
                            : address);
        }
        if (!m_clock.sleepFor(ctx, started + connectTrySleep - m_clock.now()))
            return false;
    }
    FR_LOG.panic(role + " connect failed:", address);
}

std::unique_ptr<zmq::socket_t> Channel::connectedSocket(zmq::socket_type type, int lingerMs,
                                                        const std::string &role,
                                                        const std::string &address,
                                                        const ContextPtr &ctx)
{
    auto socket = std::make_unique<zmq::socket_t>(m_context, type);
    socket->set(zmq::sockopt::linger, lingerMs);
    if (!m_token.empty())
        ipcrelay::makePlainClient(*socket, m_token);
    if (!connect(*socket, role, address, ctx))
        return nullptr;
    FR_LOG.info(role + " connect success");
    return socket;
}

bool Channel::initPublisher(const std::string &contentIdText, std::int64_t pubport,
                            const std::string &pubAddr, const ContextPtr &ctx)
{
    FR_LOG.info("start create publisher, pub port:", pubport);
    // An XPUB socket speaks PUB on the wire and also shows the client's subscription, the sign
    // that messages sent from now on reach the client.
    std::unique_ptr<zmq::socket_t> socket = connectedSocket(
        zmq::socket_type::xpub, 1000, "publisher", loopbackAddress(pubport, pubAddr), ctx);
    if (!socket)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_pub = std::move(socket);
        m_sendMsgContentId = contentIdText;
    }
    FR_LOG.info("create publisher success");
    return true;
}

bool Channel::initSubscriber(const std::string &contentIdText, std::int64_t subport,
                             const std::string &subAddr, const ContextPtr &ctx)
{
    FR_LOG.info("start create subscriber, sub port:", subport);
    std::unique_ptr<zmq::socket_t> socket = connectedSocket(zmq::socket_type::sub, 0, "subscriber",
                                                            loopbackAddress(subport, subAddr), ctx);
    if (!socket)
        return false;
    try {
        socket->set(zmq::sockopt::subscribe, contentIdText);
    } catch (const zmq::error_t &e) {
        FR_LOG.withError(Error(e.what(), e.num()))
            .panic("subscriber could not set option:", contentIdText);
    }
    m_sub = std::move(socket);
    FR_LOG.info("create subscriber success");
    return true;
}

void Channel::sendMsg(int code, const std::string &data)
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    Error err;
    if (!m_pub) {
        err = Error("publisher not connected");
    } else {
        const std::string codeText = std::to_string(code);
        const std::vector<zmq::const_buffer> frames{zmq::buffer(m_sendMsgContentId),
                                                      zmq::buffer(codeText), zmq::buffer(data)};
        try {
            ipcrelay::sendMessage(*m_pub, frames);
        } catch (const zmq::error_t &e) {
            err = Error(e.what(), e.num());
        }
    }
    if (err)
        FR_LOG.withError(err).errorf("ipc publish msg failed: {} {}\n", code, data);
}

void Channel::sendQuitMessage()
{
    sendMsg(-1, "download process about to quit");
}

bool Channel::receiveAndHandleMsg(const std::string &contentIdText, ClientCommands &commands,
                                  const ContextPtr &ctx)
{
    std::vector<std::string> frames;
    try {
        const CancelFd cancelled(ctx);
        std::array<zmq::pollitem_t, 2> items{
            zmq::pollitem_t{m_sub->handle(), 0, ZMQ_POLLIN, 0},
            zmq::pollitem_t{nullptr, cancelled.fd(), ZMQ_POLLIN, 0}};
        ipcrelay::pollRetrying(items.data(), items.size(), std::chrono::milliseconds(-1));
        if (ctx->done())
            return false;
        std::vector<zmq::message_t> parts;
        if (!ipcrelay::recvMessage(*m_sub, parts))
            return true;
        for (const zmq::message_t &part : parts)
            frames.push_back(part.to_string());
    } catch (const zmq::error_t &e) {
        FR_LOG.withError(Error(e.what(), e.num())).error("could not receive message");
        return true;
    }

    FR_LOG.info("receive ipc msg");
    try {
        if (frames.at(0) != contentIdText) {
            FR_LOG.errorf("receive message with different content id: {}\n", log::goList(frames));
            return true;
        }
        const std::string &command = frames.at(1);
        if (command == "1")
            commands.Pause();
        else if (command == "2")
            commands.Download();
        else if (command == "3")
            commands.Cancel();
        else if (command == "4")
            commands.ReceiveHeartBeat();
        else if (command == "5")
            commands.HandleRateLimitMsg(frames.at(2));
        else
            FR_LOG.error("Unknown command:", log::goList(frames));
    } catch (const std::exception &e) {
        FR_LOG.error("Recovered from panic in receiveAndHandleMsg:", e.what());
        FR_LOG.withError(Error(e.what()).withStack()).error("Recovered from panic");
    }
    return true;
}

void Channel::closePublisher()
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (!m_pub)
        return;
    try {
        m_pub->close();
    } catch (const zmq::error_t &e) {
        FR_LOG.withError(Error(e.what(), e.num())).error("close ipc publisher failed");
    }
    m_pub.reset();
}

void Channel::closeSubscriber()
{
    if (!m_sub)
        return;
    try {
        m_sub->close();
    } catch (const zmq::error_t &e) {
        FR_LOG.withError(Error(e.what(), e.num())).error("close ipc subscriber failed");
    }
    m_sub.reset();
}

} // namespace fetchrelay::cmd
