// The loopback channel between the client and its downloaders, over real ZeroMQ sockets: the
// client's commands as the downloader's channel receives them (a publisher with the token check
// stands in for the client), and the authentication requests the client's token check answers.
// Frames are separated by zero bytes; an odd first byte sends them as an authentication request.
#include "DownloaderSupport.h"
#include "FuzzSupport.h"

#include "Channel.h"
#include "CmdOption.h"
#include "IpcAuth.h"

#include <zmq_addon.hpp>

#include <pthread.h>
#include <signal.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace fetchrelay;

namespace {

constexpr char kToken[] = "5f1d3c7a9b2e4f6081a3c5e7092b4d6f8a1c3e5079b2d4f6081a3c5e7092b4d6";
constexpr char kContentId[] = "7";

class Commands final : public cmd::ClientCommands
{
public:
    void Pause() override { ++count; }
    void Download() override { ++count; }
    void Cancel() override { ++count; }
    void ReceiveHeartBeat() override { ++count; }
    void HandleRateLimitMsg(const std::string &limit) override
    {
        (void)cmd::parseDecimal(limit);
        ++count;
    }
    int count = 0;
};

struct Link
{
    Link()
        : zap(context, kToken)
        , pub(context, zmq::socket_type::pub)
        , zapClient(context, zmq::socket_type::req)
        , channel(Clock::real(), kToken)
    {
        pub.set(zmq::sockopt::linger, 0);
        ipcrelay::makePlainServer(pub);
        pub.bind("tcp://127.0.0.1:0");
        const std::string endpoint = pub.get(zmq::sockopt::last_endpoint);
        const int port = std::atoi(endpoint.substr(endpoint.rfind(':') + 1).c_str());
        if (!channel.initSubscriber(kContentId, port, "", Context::background()))
            std::abort();
        // The subscription reaches the publisher some time after the handshake: heartbeats
        // until one gets through.
        Commands commands;
        while (commands.count == 0) {
            send({kContentId, "4"});
            auto [ctx, cancel] = WithCancel(Context::background());
            std::thread timeout([cancel = cancel] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                cancel();
            });
            channel.receiveAndHandleMsg(kContentId, commands, ctx);
            timeout.join();
        }
        zapClient.set(zmq::sockopt::linger, 0);
        zapClient.set(zmq::sockopt::rcvtimeo, 5000);
        zapClient.connect("inproc://zeromq.zap.01");
    }

    void send(const std::vector<std::string> &frames)
    {
        for (std::size_t i = 0; i < frames.size(); ++i)
            pub.send(zmq::buffer(frames[i]),
                     i + 1 < frames.size() ? zmq::send_flags::sndmore : zmq::send_flags::none);
    }

    zmq::context_t context;
    ipcrelay::ZapHandler zap;
    zmq::socket_t pub;
    zmq::socket_t zapClient;
    cmd::Channel channel;
};

// Runs `step` again when a signal (libFuzzer's alarm) interrupted it.
template<class Step>
void retryOnSignal(Step &&step)
{
    for (;;) {
        try {
            step();
            return;
        } catch (const zmq::error_t &e) {
            if (e.num() != EINTR)
                throw;
        }
    }
}

Link &link()
{
    static Link *link = new Link;
    return *link;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::downloaderRun();
    // libFuzzer's time-out alarm goes to this thread only: the threads of the channel and the
    // token check, which inherit the mask, never see it.
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    link();
    pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::vector<std::string> frames
        = fuzz::split(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1), '\0');
    if (frames.size() > 64)
        return 0;
    Link &l = link();
    if (data[0] & 1) {
        std::vector<zmq::const_buffer> request;
        for (const std::string &frame : frames)
            request.push_back(zmq::buffer(frame));
        retryOnSignal([&] { zmq::send_multipart(l.zapClient, request); });
        std::vector<zmq::message_t> reply;
        bool received = false;
        retryOnSignal([&] {
            reply.clear();
            received = bool(zmq::recv_multipart(l.zapClient, std::back_inserter(reply)));
        });
        // Every request is answered: version, request id, status code, text, user, metadata.
        if (!received || reply.size() != 6)
            std::abort();
        const bool accepted = reply[2].to_string_view() == "200";
        const bool rightToken = frames.size() == 8 && frames[5] == "PLAIN" && frames[7] == kToken;
        if (accepted != rightToken)
            std::abort();
        return 0;
    }
    // The channel subscribes to its content id: other messages never reach it.
    frames[0].insert(0, kContentId);
    l.send(frames);
    Commands commands;
    l.channel.receiveAndHandleMsg(kContentId, commands, Context::background());
    return 0;
}
