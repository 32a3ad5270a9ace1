/*
 * Tests the channel between a downloader and its client over real loopback sockets, with
 * RelayClient standing in for the client. The fixture dials the client and then waits until the
 * subscription is seen, because a command published earlier would be lost. From there commands go
 * from the client through receiveAndHandleMsg into RecordingCommands, and records go back through
 * sendMsg into the client's message list. Two tests dial without the fixture's helper: one drives
 * the retries with a fake clock, the other offers a wrong token.
 */
#include "Channel.h"
#include "IpcAuth.h"
#include "RelayClient.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <future>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace fetchrelay;
using namespace fetchrelay::cmd;
using namespace std::chrono_literals;
using relayclient::RelayClient;

namespace {

// Turns each dispatched command into a text in order of arrival, so that one vector comparison
// checks both what was called and in which order.
class RecordingCommands : public ClientCommands
{
public:
    void Pause() override { calls.push_back("pause"); }
    void Download() override { calls.push_back("download"); }
    void Cancel() override { calls.push_back("cancel"); }
    void ReceiveHeartBeat() override { calls.push_back("heartbeat"); }
    void HandleRateLimitMsg(const std::string &limit) override
    {
        calls.push_back("limit " + limit);
    }

    std::vector<std::string> calls;
};

class ChannelTest : public ::testing::Test
{
protected:
    // A downloader's channel for `contentId`, connected to the stand-in.
    std::unique_ptr<Channel> connected(const std::string &contentId)
    {
        auto channel = std::make_unique<Channel>(Clock::real(), client.token().toStdString());
        // The ports cross over: the channel publishes to the port the client subscribes on, and
        // subscribes to the one the client publishes on.
        EXPECT_TRUE(channel->initPublisher(contentId, client.subPort(), "", Context::background()));
        EXPECT_TRUE(
            channel->initSubscriber(contentId, client.pubPort(), "", Context::background()));
        EXPECT_TRUE(client.waitForSubscriber(contentId, 10s));
        return channel;
    }

    LogCapture log;
    RelayClient client;
};

// Topics match by prefix, so the subscription to 12 also lets 123 through. The channel for 12
// therefore has two messages to receive: [123 2], which is logged and dropped, and then its own
// heartbeat.
TEST_F(ChannelTest, EachDownloaderActsOnlyOnItsOwnContentId)
{
    auto twelve = connected("12");
    auto hundredTwentyThree = connected("123");
    client.sendCommand(123, 2);
    client.sendCommand(12, 4);

    RecordingCommands forTwelve;
    RecordingCommands forOther;
    ASSERT_TRUE(hundredTwentyThree->receiveAndHandleMsg("123", forOther, Context::background()));
    ASSERT_TRUE(twelve->receiveAndHandleMsg("12", forTwelve, Context::background()));
    ASSERT_TRUE(twelve->receiveAndHandleMsg("12", forTwelve, Context::background()));
    EXPECT_EQ(forOther.calls, std::vector<std::string>{"download"});
    EXPECT_EQ(forTwelve.calls, std::vector<std::string>{"heartbeat"});
    EXPECT_TRUE(log.contains("base-log ERROR receive message with different content id: [123 2]"));
}

TEST_F(ChannelTest, CommandsAreDispatchedAndMalformedOnesDropped)
{
    auto channel = connected("12");
    // Six of these ten lead to a call. The codes "12" and "" are unknown; the message with no code
    // and the limit with no value are the two recovered panics. The closing heartbeat shows that
    // the channel still works after them.
    const std::vector<relayclient::Frames> sent = {
        {"12", "1"},
        {"12", "2", "ignored"},
        {"12", "3"},
        {"12", "4"},
        {"12", "5", "100000"},
        {"12", "12"},
        {"12", ""},
        {"12"},
        {"12", "5"},
        {"12", "4"},
    };
    for (const auto &frames : sent)
        client.send(frames);
    RecordingCommands commands;
    // One receive for each message sent: a dropped message returns true as well, so the count of
    // receives doesn't depend on what was valid.
    for (std::size_t i = 0; i < sent.size(); ++i)
        ASSERT_TRUE(channel->receiveAndHandleMsg("12", commands, Context::background()));

    EXPECT_EQ(commands.calls, (std::vector<std::string>{"pause", "download", "cancel", "heartbeat",
                                                        "limit 100000", "heartbeat"}));
    EXPECT_TRUE(log.contains("Unknown command: [12 12]"));
    EXPECT_TRUE(log.contains("Unknown command: [12 ]"));
    EXPECT_EQ(log.count("Recovered from panic in receiveAndHandleMsg:"), 2u);
    EXPECT_EQ(log.count("receive ipc msg"), sent.size());
}

TEST_F(ChannelTest, ConcurrentSendersNeverInterleaveFrames)
{
    auto channel = connected("12");
    constexpr int kThreads = 8;
    constexpr int kEach = 50;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the loop changes it while the threads run.
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                channel->sendMsg(2000 + t,
                                 "thread " + std::to_string(t) + " message " + std::to_string(i));
        });
    }
    for (std::thread &s : senders)
        s.join();
    ASSERT_TRUE(client.waitForCode(2000 + kThreads - 1, 10s, kEach));
    for (int t = 0; t < kThreads; ++t)
        ASSERT_TRUE(client.waitForCode(2000 + t, 10s, kEach));

    std::set<std::string> seen;
    for (const relayclient::Message &m : client.messages()) {
        if (m.code() < 2000)
            continue;
        ASSERT_EQ(m.frames.size(), 3u);
        EXPECT_EQ(m.contentId(), "12");
        // The code names the sending thread, so code 2003 must carry a text starting with "thread
        // 3 message "; anything else means that frames of two senders got mixed.
        EXPECT_EQ(m.data().rfind("thread " + std::to_string(m.code() - 2000) + " message ", 0), 0u);
        seen.insert(m.data());
    }
    // 8 x 50 = 400 distinct texts, so no message was lost.
    EXPECT_EQ(seen.size(), std::size_t(kThreads * kEach));
}

// A loopback port that nobody listens on (for now).
int freePort()
{
    // The address keeps port 0, which lets the kernel choose a free port; getsockname reads the
    // choice back, and closing the socket frees it for a later listener.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST(ChannelConnectTest, RetriesEverySecondUntilTheClientListens)
{
    LogCapture log;
    FakeClock clock;
    const int pubPort = freePort();
    const int subPort = freePort();
    const QByteArray token = ipcrelay::makeToken();
    Channel channel(clock, token.toStdString());
    auto connecting = std::async(std::launch::async, [&] {
        return channel.initPublisher("12", subPort, "", Context::background());
    });
    const std::string failure
        = "publisher could not dial: tcp://127.0.0.1:" + std::to_string(subPort);
    // Each attempt waits for its second; the first failure is logged, the next ones once a
    // minute with the count of those left out.
    for (std::size_t attempt = 1; attempt <= 125; ++attempt) {
        ASSERT_TRUE(clock.waitForTimers(1));
        clock.advance(1s);
    }
    ASSERT_TRUE(clock.waitForTimers(1)); // the 125th failure is handled
    // Of the 125 failures the 1st, 61st and 121st are logged. The last two each stand for 59
    // silent ones: 2 to 60 and 62 to 120.
    EXPECT_EQ(log.count(failure), 3u);
    EXPECT_EQ(log.count(failure + " (59 like lines left out)"), 2u);
    EXPECT_EQ(log.count("publisher connecting:"), 3u);

    // The clock is not moved again, so the connection has to come about while the current
    // attempt's second is still pending.
    RelayClient client(pubPort, subPort, token);
    EXPECT_TRUE(connecting.get()) << "the next attempt connects within its second";
    channel.sendMsg(8, "done");
    EXPECT_TRUE(client.waitForCode(8, 10s));
}

TEST_F(ChannelTest, AWrongTokenIsRefusedAndLogged)
{
    Channel channel(Clock::real(), "not the token");
    auto [ctx, cancel] = WithCancel(Context::background());
    // c is a copy of the context, as a structured binding can't be captured by name before C++20.
    auto connecting = std::async(std::launch::async, [&, c = ctx] {
        return channel.initSubscriber("12", client.pubPort(), "", c);
    });
    ASSERT_TRUE(log.waitFor("subscriber could not dial:"));
    // The cancel has to come before get(), which would otherwise wait on a dial that goes on
    // trying.
    cancel();
    EXPECT_FALSE(connecting.get());
    EXPECT_TRUE(log.contains("handshake refused, status 400"));
}

} // namespace
