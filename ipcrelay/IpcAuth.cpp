#include "IpcAuth.h"

#include <QDebug>
#include <QRandomGenerator>

#include <zmq_addon.hpp>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <vector>

namespace ipcrelay {

namespace {

// Runs `call` again while a signal interrupts it (libzmq then has taken nothing).
template<class Call>
auto againWhenInterrupted(Call call)
{
    for (;;) {
        try {
            return call();
        } catch (const zmq::error_t &e) {
            if (e.num() != EINTR)
                throw;
        }
    }
}

} // namespace

int pollRetrying(zmq::pollitem_t *items, std::size_t count, std::chrono::milliseconds timeout)
{
    return againWhenInterrupted([&] { return zmq::poll(items, count, timeout); });
}

bool recvMessage(zmq::socket_t &socket, std::vector<zmq::message_t> &frames)
{
    frames.clear();
    zmq::message_t first;
    if (!againWhenInterrupted([&] { return socket.recv(first, zmq::recv_flags::dontwait); }))
        return false;
    bool more = first.more();
    frames.push_back(std::move(first));
    // The other frames of a message arrive with its first.
    while (more) {
        zmq::message_t part;
        againWhenInterrupted([&] { return socket.recv(part, zmq::recv_flags::none); });
        more = part.more();
        frames.push_back(std::move(part));
    }
    return true;
}

void sendMessage(zmq::socket_t &socket, const std::vector<zmq::const_buffer> &frames)
{
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const zmq::send_flags flags
            = i + 1 < frames.size() ? zmq::send_flags::sndmore : zmq::send_flags::none;
        againWhenInterrupted([&] { return socket.send(frames[i], flags); });
    }
}

namespace {

constexpr char kZapEndpoint[] = "inproc://zeromq.zap.01";

// Compares in time that does not depend on where the texts differ.
bool sameSecret(const zmq::message_t &given, const QByteArray &expected)
{
    if (given.size() != std::size_t(expected.size()))
        return false;
    const auto *a = static_cast<const unsigned char *>(given.data());
    unsigned char diff = 0;
    for (int i = 0; i < expected.size(); ++i)
        diff |= a[i] ^ static_cast<unsigned char>(expected[i]);
    return diff == 0;
}

std::string uniqueEndpoint(const char *kind)
{
    static std::atomic<int> next{0};
    return std::string("inproc://ipcrelay-") + kind + '-' + std::to_string(next++);
}

// Answers one authentication request: PLAIN with the token is accepted, anything else refused.
void answer(zmq::socket_t &requests, const QByteArray &token)
{
    std::vector<zmq::message_t> request;
    if (!recvMessage(requests, request))
        return;
    // version, request id, domain, address, identity, mechanism, credentials...
    const bool accepted = request.size() == 8 && request[5].to_string_view() == "PLAIN"
                          && sameSecret(request[7], token);
    sendMessage(requests, {zmq::str_buffer("1.0"),
                           zmq::buffer(request.size() > 1 ? request[1].data() : nullptr,
                                       request.size() > 1 ? request[1].size() : 0),
                           accepted ? zmq::str_buffer("200") : zmq::str_buffer("400"),
                           accepted ? zmq::str_buffer("OK") : zmq::str_buffer("token refused"),
                           zmq::str_buffer(""), zmq::str_buffer("")});
}

// Serves the handler's requests until the stop socket speaks or the context ends. A failure of
// one request is printed and the handler goes on serving.
void serve(zmq::socket_t &requests, zmq::socket_t &stop, const QByteArray &token)
{
    std::array<zmq::pollitem_t, 2> items{zmq::pollitem_t{requests.handle(), 0, ZMQ_POLLIN, 0},
                                         zmq::pollitem_t{stop.handle(), 0, ZMQ_POLLIN, 0}};
    for (;;) {
        try {
            pollRetrying(items.data(), items.size(), std::chrono::milliseconds(-1));
            if (items[1].revents & ZMQ_POLLIN)
                return;
            if (items[0].revents & ZMQ_POLLIN)
                answer(requests, token);
        } catch (const zmq::error_t &e) {
            if (e.num() == ETERM)
                return;
            if (e.num() != EINTR)
                qDebug().noquote() << "IPCImpl: authentication request failed:" << e.what();
        } catch (const std::exception &e) {
            qDebug().noquote() << "IPCImpl: authentication request failed:" << e.what();
        }
    }
}

} // namespace

QByteArray makeToken()
{
    std::array<quint32, 8> words;
    QRandomGenerator::system()->fillRange(words.data(), int(words.size()));
    return QByteArray(reinterpret_cast<const char *>(words.data()), int(sizeof words)).toHex();
}

void makePlainServer(zmq::socket_t &socket)
{
    socket.set(zmq::sockopt::plain_server, 1);
}

void makePlainClient(zmq::socket_t &socket, const std::string &token)
{
    socket.set(zmq::sockopt::plain_username, kPlainUser);
    socket.set(zmq::sockopt::plain_password, token);
}

ZapHandler::ZapHandler(zmq::context_t &context, QByteArray token)
    : m_stop(context, zmq::socket_type::pair)
{
    const std::string control = uniqueEndpoint("zap-control");
    m_stop.set(zmq::sockopt::linger, 0);
    m_stop.bind(control);
    // The handler's socket is bound before the constructor returns, so no handshake of the
    // context can run without it.
    std::promise<void> bound;
    std::future<void> ready = bound.get_future();
    m_thread = std::thread([&context, &bound, control, token = std::move(token)]() mutable {
        zmq::socket_t requests(context, zmq::socket_type::rep);
        zmq::socket_t stop(context, zmq::socket_type::pair);
        requests.set(zmq::sockopt::linger, 0);
        stop.set(zmq::sockopt::linger, 0);
        try {
            requests.bind(kZapEndpoint);
            stop.connect(control);
        } catch (...) {
            bound.set_exception(std::current_exception());
            return;
        }
        bound.set_value();
        serve(requests, stop, token);
    });
    try {
        ready.get();
    } catch (...) {
        m_thread.join();
        throw;
    }
}

ZapHandler::~ZapHandler()
{
    m_stop.send(zmq::str_buffer("stop"), zmq::send_flags::dontwait);
    m_thread.join();
}

HandshakeMonitor::HandshakeMonitor(zmq::context_t &context, zmq::socket_t &watched)
    : m_watched(watched)
    , m_events(context, zmq::socket_type::pair)
{
    const std::string endpoint = uniqueEndpoint("monitor");
    const int events = ZMQ_EVENT_HANDSHAKE_SUCCEEDED | ZMQ_EVENT_HANDSHAKE_FAILED_AUTH
                       | ZMQ_EVENT_HANDSHAKE_FAILED_PROTOCOL | ZMQ_EVENT_HANDSHAKE_FAILED_NO_DETAIL
                       | ZMQ_EVENT_CONNECT_RETRIED;
    if (zmq_socket_monitor(watched.handle(), endpoint.c_str(), events) != 0)
        throw zmq::error_t();
    m_events.set(zmq::sockopt::linger, 0);
    m_events.connect(endpoint);
}

HandshakeMonitor::~HandshakeMonitor()
{
    zmq_socket_monitor(m_watched.handle(), nullptr, 0);
}

HandshakeMonitor::Outcome HandshakeMonitor::read(std::string *detail)
{
    std::vector<zmq::message_t> event;
    if (!zmq::recv_multipart(m_events, std::back_inserter(event), zmq::recv_flags::dontwait)
        || event.size() != 2 || event[0].size() < 6)
        return Outcome::None;
    std::uint16_t id = 0;
    std::uint32_t value = 0;
    std::memcpy(&id, event[0].data(), sizeof id);
    std::memcpy(&value, static_cast<const char *>(event[0].data()) + sizeof id, sizeof value);
    const std::string peer = event[1].to_string();
    auto say = [&](const std::string &text) {
        if (detail)
            *detail = text + " (" + peer + ")";
    };
    switch (id) {
    case ZMQ_EVENT_HANDSHAKE_SUCCEEDED:
        say("handshake succeeded");
        return Outcome::Succeeded;
    case ZMQ_EVENT_HANDSHAKE_FAILED_AUTH:
        say("handshake refused, status " + std::to_string(value));
        return Outcome::Refused;
    case ZMQ_EVENT_CONNECT_RETRIED:
        say("connection refused, retrying");
        return Outcome::Retried;
    default:
        say("handshake failed");
        return Outcome::Failed;
    }
}

bool HandshakeMonitor::pending()
{
    zmq::pollitem_t item{m_events.handle(), 0, ZMQ_POLLIN, 0};
    return pollRetrying(&item, 1, std::chrono::milliseconds(0)) > 0;
}

HandshakeMonitor::Outcome HandshakeMonitor::waitFor(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Outcome::None;
        zmq::pollitem_t item{m_events.handle(), 0, ZMQ_POLLIN, 0};
        pollRetrying(&item, 1, left);
        const Outcome outcome = read();
        if (outcome != Outcome::None && outcome != Outcome::Retried)
            return outcome;
    }
}

} // namespace ipcrelay
