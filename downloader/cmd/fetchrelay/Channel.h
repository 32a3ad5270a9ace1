// The downloader's end of the loopback channel to the client: a publisher (messages
// [content id, code, data] to the client) and a subscriber (the client's commands for this
// content id). Both sockets carry the client's token as their PLAIN password.
#pragma once

#include "base/task/Clock.h"

#include <zmq.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace fetchrelay::cmd {

// What the client's commands do (the entry implements them).
class ClientCommands
{
public:
    virtual ~ClientCommands() = default;
    virtual void Pause() = 0;                                      // "1"
    virtual void Download() = 0;                                   // "2"
    virtual void Cancel() = 0;                                     // "3"
    virtual void ReceiveHeartBeat() = 0;                           // "4"
    virtual void HandleRateLimitMsg(const std::string &limit) = 0; // "5"
};

class Channel
{
public:
    static constexpr std::int64_t connectTryTimes = 2'678'400;
    static constexpr Duration connectTrySleep = std::chrono::seconds(1);

    // `token` is the client's channel token (empty: none, and the client refuses the sockets).
    Channel(Clock &clock, std::string token);
    ~Channel();

    // Connect to "tcp://127.0.0.1:<port>" (or the given address). An attempt counts once the
    // handshake (token check included) completed within connectTrySleep, and for the publisher
    // once the client's subscription arrived; a failed attempt is logged and retried. Logs at the
    // panic level when every attempt failed. False when `ctx` was cancelled first.
    bool initPublisher(const std::string &contentIdText, std::int64_t pubport,
                       const std::string &pubAddr, const ContextPtr &ctx);
    bool initSubscriber(const std::string &contentIdText, std::int64_t subport,
                        const std::string &subAddr, const ContextPtr &ctx);

    // Sends one whole message [content id, code, data]; callable from any task.
    void sendMsg(int code, const std::string &data);
    void sendQuitMessage();

    // Waits for one message and runs its command. False when `ctx` was cancelled first.
    bool receiveAndHandleMsg(const std::string &contentIdText, ClientCommands &commands,
                             const ContextPtr &ctx);

    void closePublisher();
    void closeSubscriber();

private:
    bool connect(zmq::socket_t &socket, const std::string &role, const std::string &address,
                 const ContextPtr &ctx);
    // A socket of `type` with the token, connected to `address`; null when `ctx` ended first.
    std::unique_ptr<zmq::socket_t> connectedSocket(zmq::socket_type type, int lingerMs,
                                                   const std::string &role,
                                                   const std::string &address,
                                                   const ContextPtr &ctx);
    // One connection attempt: connected within connectTrySleep, or the reason it was not.
    Error attempt(zmq::socket_t &socket, const std::string &address, bool publisher,
                  const ContextPtr &ctx);

    Clock &m_clock;
    const std::string m_token;
    zmq::context_t m_context;
    std::mutex m_sendMutex;
    std::unique_ptr<zmq::socket_t> m_pub;
    std::unique_ptr<zmq::socket_t> m_sub;
    std::string m_sendMsgContentId;
};

} // namespace fetchrelay::cmd
