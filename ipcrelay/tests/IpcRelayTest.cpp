/*
 * Runs a real relay on loopback TCP against hand-made ZeroMQ peers and checks what crosses in both
 * directions. The fixture waits for the relay's ports before a test body starts; the test then
 * builds a RawPeer from those ports and a password, and connect() tells whether both directions
 * are up. What reaches the relay is seen through QSignalSpy, whose wait() also runs the event
 * loop; what leaves it is read with receive(). Waits have time limits, so a lost message ends in a
 * failed check and not in a hang.
 */
#include "IpcRelay.h"
#include "IpcAuth.h"
#include "QtPrinters.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <zmq_addon.hpp>

#include <atomic>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

using namespace std::chrono_literals;
using Frames = std::vector<std::string>;

namespace {

// Plays one downloader towards the relay: a publisher to the relay's subscribe port and a
// subscriber (to everything) on its publish port, with the given password.
class RawPeer
{
public:
    RawPeer(int relayPubPort, int relaySubPort, const std::optional<std::string> &token)
        : m_pub(m_context, zmq::socket_type::xpub)
        , m_sub(m_context, zmq::socket_type::sub)
        , m_subMonitor(m_context, m_sub)
    {
        for (zmq::socket_t *s : {&m_pub, &m_sub}) {
            // Zero linger lets the context end without waiting for messages still unsent, as a
            // refused peer may leave behind.
            s->set(zmq::sockopt::linger, 0);
            // Credentials have to be set before the connects below: ZeroMQ applies security
            // options only to connections made later.
            if (token)
                ipcrelay::makePlainClient(*s, *token);
        }
        m_sub.set(zmq::sockopt::subscribe, "");
        m_pub.connect("tcp://127.0.0.1:" + std::to_string(relaySubPort));
        m_sub.connect("tcp://127.0.0.1:" + std::to_string(relayPubPort));
    }

    // Both directions are up: the relay subscribed to the publisher, the subscriber's handshake
    // completed.
    bool connect()
    {
        if (m_subMonitor.waitFor(5s) != ipcrelay::HandshakeMonitor::Outcome::Succeeded)
            return false;
        // An XPUB socket receives its subscribers' subscriptions as messages, so a readable m_pub
        // means that the relay's subscription has arrived. Before that, a publisher drops what it
        // sends.
        zmq::pollitem_t item{m_pub.handle(), 0, ZMQ_POLLIN, 0};
        zmq::poll(&item, 1, 5s);
        zmq::message_t subscription;
        // After a poll that timed out there is nothing to read; dontwait then gives an empty
        // result, hence false, where a plain recv would block.
        return bool(m_pub.recv(subscription, zmq::recv_flags::dontwait));
    }

    void send(const Frames &frames)
    {
        // The buffers only point into the strings of `frames`, which therefore have to stay alive
        // until the send returns. The parts go out as one multipart message, which ZeroMQ delivers
        // whole or not at all.
        std::vector<zmq::const_buffer> parts;
        for (const std::string &f : frames)
            parts.push_back(zmq::buffer(f));
        zmq::send_multipart(m_pub, parts);
    }

    // Gives nothing when `limit` passes without a message; a limit of 0 ms only looks at what has
    // already arrived.
    std::optional<Frames> receive(std::chrono::milliseconds limit)
    {
        zmq::pollitem_t item{m_sub.handle(), 0, ZMQ_POLLIN, 0};
        if (zmq::poll(&item, 1, limit) == 0)
            return std::nullopt;
        std::vector<zmq::message_t> parts;
        if (!zmq::recv_multipart(m_sub, std::back_inserter(parts)))
            return std::nullopt;
        Frames frames;
        for (const auto &p : parts)
            frames.push_back(p.to_string());
        return frames;
    }

private:
    // Declared first and so destroyed last: ending a context waits until its sockets are closed.
    // The monitor, declared after m_sub, is likewise gone before the socket it watches.
    zmq::context_t m_context;
    zmq::socket_t m_pub;
    zmq::socket_t m_sub;
    ipcrelay::HandshakeMonitor m_subMonitor;
};

class IpcRelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with port 0.
        ASSERT_TRUE(ports.wait(5000));
        pubPort = ports.at(0).at(0).toInt();
        subPort = ports.at(0).at(1).toInt();
    }

    std::string token() const { return relay.token().toStdString(); }

    // Sends `probe` until the peer sees it: the relay has the peer's subscription from then on.
    void syncCommands(RawPeer &peer)
    {
        // A publisher drops commands nobody has subscribed to yet, so one probe could be lost; 500
        // tries of 10 ms give up after about 5 s. Further probes may still be on their way on
        // return, so a test that compares commands has to drain them first.
        for (int i = 0; i < 500; ++i) {
            relay.onOperation(77, 4);
            if (peer.receive(10ms))
                return;
        }
        FAIL() << "the peer never received a command";
    }

    // Stands before the spies, which take its address when they are built and are destroyed before
    // it.
    IpcRelay relay;
    QSignalSpy ports{&relay, &IpcRelay::sigPorts};
    QSignalSpy events{&relay, &IpcRelay::sigEvent};
    int pubPort = 0;
    int subPort = 0;
};

TEST_F(IpcRelayTest, ReportsTwoDifferentPortsOnceAndKeepsItsTokenInProcess)
{
    EXPECT_GT(pubPort, 0);
    EXPECT_GT(subPort, 0);
    EXPECT_NE(pubPort, subPort);
    EXPECT_EQ(ports.count(), 1);
    EXPECT_EQ(token().size(), 64u);
    EXPECT_FALSE(qEnvironmentVariableIsSet(ipcrelay::kTokenVariable))
        << "children the client starts must not inherit the token";
}

TEST_F(IpcRelayTest, AcceptsOnlyWholeWellFormedMessages)
{
    RawPeer peer(pubPort, subPort, token());
    ASSERT_TRUE(peer.connect());
    const std::string path = "{\"filepath\":\"D:/游戏/é.pak\"}";
    // Four of the ten messages may come through. Codes 0 and -1 are valid, while "abc" and an
    // empty code are not; a zero or empty id, a missing third frame and empty data are dropped
    // too. Messages of one peer keep their order, so once id 99 arrives, everything sent before it
    // has been judged.
    const std::vector<Frames> sent = {
        {"12", "2", path},
        {"12", "0", "zero code"},
        {"12", "abc", "bad code"},
        {"0", "2", "content id zero"},
        {"", "2", "empty content id"},
        {"12", "2001"},
        {"12", "8", ""},
        {"12", "", "empty code"},
        {"13", "-1", "download process about to quit"},
        {"99", "9", "end"},
    };
    for (const Frames &f : sent)
        peer.send(f);
    // Waiting for four is enough to catch a wrongly accepted message: it would come ahead of id 99
    // and spoil the comparison below.
    while (events.count() < 4)
        ASSERT_TRUE(events.wait(5000));

    const QList<QVariantList> expected = {
        {12, 2, QString::fromStdString(path)},
        {12, 0, QStringLiteral("zero code")},
        {13, -1, QStringLiteral("download process about to quit")},
        {99, 9, QStringLiteral("end")},
    };
    EXPECT_EQ(QList<QVariantList>(events), expected);
}

TEST_F(IpcRelayTest, OperationsReachASubscribedPeerAsTwoOrThreeFrames)
{
    RawPeer peer(pubPort, subPort, token());
    ASSERT_TRUE(peer.connect());
    syncCommands(peer);
    // Drains leftover probes until 50 ms pass in silence; otherwise a late {"77", "4"} would be
    // taken for the first operation below.
    while (peer.receive(50ms)) {
    }
    relay.onOperation(12, 4);
    relay.onOperation(-5, 5, QString::fromUtf8("100000 é"));
    EXPECT_EQ(peer.receive(5s), (Frames{"12", "4"}));
    EXPECT_EQ(peer.receive(5s), (Frames{"-5", "5", "100000 é"}));
}

TEST_F(IpcRelayTest, PeersWithoutTheTokenCannotTalkOrListen)
{
    RawPeer trusted(pubPort, subPort, token());
    ASSERT_TRUE(trusted.connect());
    syncCommands(trusted);

    for (const auto &password :
         {std::optional<std::string>(), std::optional<std::string>("0123")}) {
        SCOPED_TRACE(password ? "wrong token" : "no token");
        RawPeer intruder(pubPort, subPort, password);
        EXPECT_FALSE(intruder.connect());
        intruder.send({"12", "8", "{\"StateFlags\":8}"});
        relay.onOperation(12, 3);
        EXPECT_TRUE(trusted.receive(5s)) << "the trusted peer still gets commands";
        EXPECT_FALSE(intruder.receive(0ms));
    }
    trusted.send({"12", "2", "trusted"});
    ASSERT_TRUE(events.wait(5000));
    // The count covers the whole test, so a refused peer's message that had been delivered by now
    // would raise it above one.
    EXPECT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(2).toString(), "trusted");
}

// Calls of the relay's threads that a signal interrupts (its handler installed without
// SA_RESTART, as programs and libraries install theirs) wait again: every other thread of the
// process gets signals while peers authenticate and messages flow.
TEST_F(IpcRelayTest, SignalsToItsThreadsDuringTrafficChangeNothing)
{
    struct sigaction action = {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    struct sigaction previous = {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    const pid_t testThread = ::gettid();
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    // Declared before the guard, which is destroyed first and so still finds the thread to join;
    // destroying a joinable std::thread would end the program. The guard holds &stop merely
    // because unique_ptr runs its deleter for non-null pointers only.
    std::thread signaller;
    // Stops the signals however the test ends.
    const std::unique_ptr<void, std::function<void(void *)>> stopSignals(&stop, [&](void *) {
        stop = true;
        if (signaller.joinable())
            signaller.join();
        // Ignoring drops the signals still pending, which the old handler would not survive.
        ::signal(SIGUSR1, SIG_IGN);
        ::sigaction(SIGUSR1, &previous, nullptr);
    });
    signaller = std::thread([&] {
        const pid_t own = ::gettid();
        while (!stop) {
            // Read anew each round, because threads come and go. A thread that ends between the
            // listing and tgkill() only makes that call fail, which is ignored.
            const QStringList tasks = QDir(QStringLiteral("/proc/self/task"))
                                          .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString &task : tasks) {
                const pid_t tid = task.toInt();
                if (tid != testThread && tid != own)
                    ::tgkill(::getpid(), tid, SIGUSR1);
            }
            ++rounds;
            std::this_thread::sleep_for(1ms);
        }
    });

    QList<QVariantList> expected;
    for (int i = 0; i < 20; ++i) {
        // A new peer each round puts a whole handshake under signals, not just one message.
        // Waiting for the round's event before the next peer keeps the expected order fixed.
        RawPeer peer(pubPort, subPort, token());
        ASSERT_TRUE(peer.connect()) << "round " << i;
        const std::string text = "round " + std::to_string(i);
        peer.send({"12", "2", text});
        expected.append({12, 2, QString::fromStdString(text)});
        while (events.count() < expected.size())
            ASSERT_TRUE(events.wait(5000)) << "round " << i;
    }
    // Shows that signals really were being sent alongside; without it the test could pass with an
    // idle signaller.
    EXPECT_GT(rounds.load(), 20);
    EXPECT_EQ(QList<QVariantList>(events), expected);
}

TEST(IpcRelayLifecycle, QuitTwiceThenDestroyAndANewRelayStillReceives)
{
    {
        IpcRelay first;
        QSignalSpy ports(&first, &IpcRelay::sigPorts);
        ASSERT_TRUE(ports.wait(5000));
        first.quit();
        first.quit();
        // Nothing is compared here: the second quit() and a send after it merely have to return
        // normally.
        first.onOperation(1, 2);
    }
    auto second = std::make_unique<IpcRelay>();
    QSignalSpy ports(second.get(), &IpcRelay::sigPorts);
    QSignalSpy events(second.get(), &IpcRelay::sigEvent);
    ASSERT_TRUE(ports.wait(5000));
    second->quit();
    // The new relay is built before the assignment destroys the old one, so both exist for a
    // moment. The first two spies watched the old relay, hence the new pair below.
    second = std::make_unique<IpcRelay>();
    QSignalSpy thirdPorts(second.get(), &IpcRelay::sigPorts);
    QSignalSpy thirdEvents(second.get(), &IpcRelay::sigEvent);
    ASSERT_TRUE(thirdPorts.wait(5000));

    RawPeer peer(thirdPorts.at(0).at(0).toInt(), thirdPorts.at(0).at(1).toInt(),
                 second->token().toStdString());
    ASSERT_TRUE(peer.connect());
    peer.send({"7", "8", "done"});
    ASSERT_TRUE(thirdEvents.wait(5000));
    EXPECT_EQ(thirdEvents.at(0).at(0).toInt(), 7);
}

} // namespace
