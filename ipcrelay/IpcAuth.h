// The token check of the loopback channel between the client and its downloaders.
//
// Both ends of the channel belong to the platform, so it uses ZeroMQ's own security: the
// client's two sockets are PLAIN servers, and a ZAP handler in the client's ZeroMQ context
// accepts a handshake only when its password is the client's random token. The relay hands the
// token to its owner, which passes it in the environment of each downloader it starts
// (ZORVA_IPC_TOKEN; a process's environment is readable only by its own user, unlike its command
// line), never in its own, so no other child inherits it; the downloader sets it as the PLAIN
// password of both its sockets. Frames, ports and options of the
// channel stay as they are.
#pragma once

#include <QByteArray>

#include <zmq.hpp>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace ipcrelay {

inline constexpr char kTokenVariable[] = "ZORVA_IPC_TOKEN";
inline constexpr char kPlainUser[] = "fetchrelay";

// 32 random bytes from the system's secure source, as 64 lower-case hex digits.
QByteArray makeToken();

// zmq::poll that waits again when a signal interrupts it (a signal handler installed by the
// program, e.g. by Qt or a crash reporter, reaches any thread).
int pollRetrying(zmq::pollitem_t *items, std::size_t count, std::chrono::milliseconds timeout);

// Receives the frames of one whole message when one waits (false when none does). A signal
// never cuts a message in two: an interrupted call is made again.
bool recvMessage(zmq::socket_t &socket, std::vector<zmq::message_t> &frames);
// Sends the frames as one message, making interrupted calls again.
void sendMessage(zmq::socket_t &socket, const std::vector<zmq::const_buffer> &frames);

// Makes `socket` a PLAIN server (before it binds).
void makePlainServer(zmq::socket_t &socket);
// Gives `socket` the PLAIN client credentials with `token` as the password (before it connects).
void makePlainClient(zmq::socket_t &socket, const std::string &token);

// Answers the authentication requests of one ZeroMQ context: PLAIN with the token is accepted,
// everything else refused. Make it before any socket of the context binds: without a handler,
// libzmq lets any password in. It must be destroyed before the context is closed.
class ZapHandler
{
public:
    ZapHandler(zmq::context_t &context, QByteArray token);
    ~ZapHandler();

    ZapHandler(const ZapHandler &) = delete;
    ZapHandler &operator=(const ZapHandler &) = delete;

private:
    zmq::socket_t m_stop;
    std::thread m_thread;
};

// Follows the handshakes of one connecting socket through a ZeroMQ socket monitor: libzmq's
// connect returns at once and connects in the background, so a connection counts as made only
// once its handshake (token check included) has completed.
class HandshakeMonitor
{
public:
    enum class Outcome { None, Succeeded, Refused, Failed, Retried };

    // Make it before `watched` connects; it stops monitoring when destroyed.
    HandshakeMonitor(zmq::context_t &context, zmq::socket_t &watched);
    ~HandshakeMonitor();
    HandshakeMonitor(const HandshakeMonitor &) = delete;
    HandshakeMonitor &operator=(const HandshakeMonitor &) = delete;

    // The monitor's socket, readable when an event waits (for polling beside other sources).
    zmq::socket_t &events() { return m_events; }
    // Reads one waiting event without blocking: None when there is none or it tells nothing
    // about the handshake. `detail` gets a text for logs.
    Outcome read(std::string *detail = nullptr);
    // Whether an event waits to be read.
    bool pending();
    // Reads events until a handshake succeeded or failed, or `limit` (real time) passed (None).
    Outcome waitFor(std::chrono::milliseconds limit);

private:
    zmq::socket_t &m_watched;
    zmq::socket_t m_events;
};

} // namespace ipcrelay
