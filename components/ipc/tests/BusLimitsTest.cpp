// The bus's limits against a peer that floods it: queued messages per window, connections per
// process and in all, descriptors running out. Past each limit the window serves on, loses no
// message it took, and logs the condition once.
#include "BusPeer.h"
#include "OwnWindow.h"
#include "QtPrinters.h"
#include "RawPeer.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint32_t kFloodMessage = 0x8400;
constexpr uint32_t kMarkerMessage = 0x8401;
constexpr int kPerProcess = 64;  // connections of one process a serving thread keeps
constexpr int kAltogether = 256; // connections a serving thread keeps in all

void drainOwnQueue()
{
    zg_msg msg;
    while (zgbus_peek_message(&msg))
        ;
}

// Reads the peer's message lines until one for `message` comes; how many came before it.
int linesUntil(BusPeer &peer, uint32_t message)
{
    const QString wanted = QStringLiteral("0x%1").arg(message, 0, 16);
    for (int before = 0;; ++before) {
        const QString line = peer.waitForLine(QStringLiteral("message"));
        if (line.isEmpty())
            return -1;
        if (peerField(line, QStringLiteral("msg")) == wanted)
            return before;
    }
}

// A child process that opens `count` connections to `hwnd` and posts once on each (wParam
// `first` onwards). askForSync() makes it post kMarkerMessage + 1 on its first connection; end()
// kills it, which closes its connections.
class Holder
{
public:
    Holder(zg_hwnd hwnd, int count, zg_wparam first)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        // Everything the child writes is made here: it must not allocate after the fork.
        const QByteArray path = socketPath(hwnd);
        std::vector<QByteArray> posts;
        for (int i = 0; i < count; ++i)
            posts.push_back(frame(ZGB_POST, kFloodMessage, hwnd, 0, first + zg_wparam(i)));
        const QByteArray sync = frame(ZGB_POST, kMarkerMessage + 1, hwnd);
        std::vector<int> connections(size_t(count), -1);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[1]);
            for (int i = 0; i < count; ++i) {
                connections[size_t(i)] = connectTo(path);
                if (connections[size_t(i)] < 0
                    || !writeAll(connections[size_t(i)], posts[size_t(i)]))
                    ::_exit(1);
            }
            char byte;
            while (::read(fds[0], &byte, 1) == 1)
                writeAll(connections[0], sync);
            ::_exit(0);
        }
        ::close(fds[0]);
        m_control = fds[1];
    }
    ~Holder() { end(); }

    void askForSync() { EXPECT_EQ(::write(m_control, "s", 1), 1); }
    void end()
    {
        if (m_control >= 0)
            ::close(m_control);
        m_control = -1;
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_control = -1;
};

} // namespace

TEST(BusQueue, APostToAFullQueueFailsWithTheQuotaErrorUntilOneIsServed)
{
    OwnWindow own([](const zg_msg &) -> zg_lresult { return 0; });
    for (int i = 0; i < ZG_MAX_QUEUED; ++i)
        ASSERT_EQ(zgbus_post_message(own.hwnd(), kFloodMessage, zg_wparam(i), 0), 1) << i;
    EXPECT_EQ(zgbus_post_message(own.hwnd(), kFloodMessage, ZG_MAX_QUEUED, 0), 0);
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_NOT_ENOUGH_QUOTA));

    zg_msg msg;
    ASSERT_EQ(zgbus_peek_message(&msg), 1);
    EXPECT_EQ(msg.wParam, 0u);
    EXPECT_EQ(zgbus_post_message(own.hwnd(), kFloodMessage, ZG_MAX_QUEUED, 0), 1);
    drainOwnQueue();
}

// The receiving thread reads its window's frames while it waits for an answer of its own, so
// posts pile up in the queue without being handled.
TEST(BusQueue, AFullWindowHoldsTheFramesOfOtherThreadsAndLosesNoneItTook)
{
    std::promise<void> receiverWaits;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<zg_hwnd> busyCreated;
    std::thread busy([&] {
        OwnWindow window([&](const zg_msg &msg) -> zg_lresult {
            if (msg.message == kMarkerMessage) {
                receiverWaits.set_value();
                released.wait();
            }
            return 0;
        });
        busyCreated.set_value(window.hwnd());
        zg_msg msg;
        while (zgbus_get_message(&msg, -1) > 0)
            zgbus_dispatch_message(&msg);
    });
    const zg_hwnd busyWindow = busyCreated.get_future().get();

    std::promise<zg_hwnd> created;
    std::promise<long> expected;
    std::promise<std::vector<zg_wparam>> delivered;
    std::promise<zg_wparam> after;
    std::thread receiver([&] {
        std::vector<zg_wparam> seen;
        OwnWindow window([](const zg_msg &) -> zg_lresult { return 0; });
        created.set_value(window.hwnd());
        zg_lresult result = 0;
        zgbus_send_message_timeout(busyWindow, kMarkerMessage, 0, 0, 60000, &result);
        const long count = expected.get_future().get();
        zg_msg msg;
        while (long(seen.size()) < count && zgbus_get_message(&msg, 10000) > 0)
            seen.push_back(msg.wParam);
        delivered.set_value(seen);
        after.set_value(zgbus_get_message(&msg, 10000) > 0 ? msg.wParam : 0);
        zgbus_post_message(busyWindow, ZG_WM_QUIT, 0, 0);
    });
    const zg_hwnd hwnd = created.get_future().get();
    receiverWaits.get_future().wait();

    long taken = 0;
    while (taken < 3 * ZG_MAX_QUEUED
           && zgbus_post_message(hwnd, kFloodMessage, zg_wparam(taken), 0))
        ++taken;
    EXPECT_EQ(zgbus_get_last_error(), uint32_t(ZG_ERROR_NOT_ENOUGH_QUOTA));
    EXPECT_GE(taken, ZG_MAX_QUEUED) << "the queue holds its full count";
    EXPECT_LT(taken, 3 * ZG_MAX_QUEUED);

    expected.set_value(taken);
    release.set_value();
    std::vector<zg_wparam> order(static_cast<size_t>(taken));
    std::iota(order.begin(), order.end(), zg_wparam(0));
    EXPECT_EQ(delivered.get_future().get(), order) << "every taken post, in order";
    // The sender has heard that the window reads again.
    EXPECT_EQ(zgbus_post_message(hwnd, kFloodMessage, 7, 0), 1);
    EXPECT_EQ(after.get_future().get(), 7u);
    receiver.join();
    busy.join();
}

TEST(BusConnections, AProcessBeyondItsLimitIsRefusedAndTheWindowServesOn)
{
    BusPeer peer({QStringLiteral("--window=class=Game,title=g")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);
    const zg_hwnd hwnd = windows[0];
    std::vector<int> fds;
    for (int i = 0; i < kPerProcess; ++i) {
        fds.push_back(connectTo(socketPath(hwnd)));
        ASSERT_GE(fds.back(), 0);
        ASSERT_TRUE(writeAll(fds.back(), frame(ZGB_POST, kFloodMessage, hwnd, 0, zg_wparam(i))));
    }
    for (int i = 0; i < kPerProcess; ++i)
        ASSERT_FALSE(peer.waitForLine(QStringLiteral("message")).isEmpty()) << i;

    const int refused = connectTo(socketPath(hwnd));
    ASSERT_GE(refused, 0);
    EXPECT_TRUE(closedByPeer(refused));
    EXPECT_TRUE(peer.waitForText(QStringLiteral("refused a connection from pid %1: it has %2 open")
                                     .arg(::getpid())
                                     .arg(kPerProcess)));

    ASSERT_TRUE(writeAll(fds[0], frame(ZGB_POST, kMarkerMessage, hwnd)));
    EXPECT_EQ(linesUntil(peer, kMarkerMessage), 0);
    ::close(refused);
    for (int fd : fds)
        ::close(fd);
}

// Liveness probes (connect, read the credentials, close) pile up while a window's process is
// stopped; they must not push a real connection of the same process over its limit.
TEST(BusConnections, EndedProbesDoNotCountAgainstTheProcessThatMadeThem)
{
    BusPeer peer({QStringLiteral("--window=class=Game,title=g")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);
    const zg_hwnd hwnd = windows[0];
    ASSERT_EQ(::kill(pid_t(peer.pid()), SIGSTOP), 0);
    for (int i = 0; i < 2 * kPerProcess; ++i)
        ASSERT_EQ(zgbus_is_window(hwnd), 1) << i;
    ASSERT_EQ(zgbus_post_message(hwnd, kMarkerMessage, 0, 0), 1);
    ASSERT_EQ(::kill(pid_t(peer.pid()), SIGCONT), 0);
    EXPECT_EQ(linesUntil(peer, kMarkerMessage), 0);
    EXPECT_TRUE(peer.allLines().filter(QStringLiteral("refused")).isEmpty());
}

TEST(BusConnections, AtTheLimitOfAllConnectionsANewOneWaitsUntilAnotherCloses)
{
    BusPeer peer({QStringLiteral("--window=class=Game,title=g")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);
    const zg_hwnd hwnd = windows[0];
    std::vector<std::unique_ptr<Holder>> holders;
    for (int h = 0; h < kAltogether / kPerProcess; ++h)
        holders.push_back(std::make_unique<Holder>(hwnd, kPerProcess, zg_wparam(h * kPerProcess)));
    for (int i = 0; i < kAltogether; ++i)
        ASSERT_FALSE(peer.waitForLine(QStringLiteral("message")).isEmpty()) << i;
    EXPECT_TRUE(peer.waitForText(
        QStringLiteral("%1 connections open: accepting again once one closes").arg(kAltogether)));

    const int waiting = connectTo(socketPath(hwnd));
    ASSERT_GE(waiting, 0);
    ASSERT_TRUE(writeAll(waiting, frame(ZGB_POST, kMarkerMessage, hwnd)));
    holders[0]->askForSync();
    EXPECT_EQ(linesUntil(peer, kMarkerMessage + 1), 0) << "the waiting connection was not taken";

    holders[0]->end();
    EXPECT_EQ(linesUntil(peer, kMarkerMessage), 0) << "taken once a holder closed";
    ::close(waiting);
}

TEST(BusConnections, WithoutFreeDescriptorsAcceptingPausesAndIsLoggedOnce)
{
    BusPeer peer({QStringLiteral("--max-files=32"), QStringLiteral("--window=class=Game,title=g")});
    const QList<zg_hwnd> windows = peer.ready();
    ASSERT_EQ(windows.size(), 1);
    const zg_hwnd hwnd = windows[0];
    std::vector<int> fds;
    for (int i = 0; i < 48; ++i) {
        fds.push_back(connectTo(socketPath(hwnd)));
        ASSERT_GE(fds.back(), 0);
        ASSERT_TRUE(writeAll(fds.back(), frame(ZGB_POST, kFloodMessage, hwnd, 0, zg_wparam(i))));
    }
    ASSERT_TRUE(
        peer.waitForText(QStringLiteral("cannot accept: Too many open files; accepting pauses")));

    // The first connection was taken before the descriptors ran out: the window serves on.
    ASSERT_TRUE(writeAll(fds[0], frame(ZGB_POST, kMarkerMessage, hwnd)));
    EXPECT_GE(linesUntil(peer, kMarkerMessage), 0);
    EXPECT_EQ(peer.allLines().filter(QStringLiteral("cannot accept")).size(), 1)
        << peer.allLines().join(QLatin1Char('\n')).toStdString();
    for (int fd : fds)
        ::close(fd);
}
