// The hand-off between network threads and a verification window stand-in on the UI thread
// (the test's main thread with its Qt event loop).
#include "web_verify_handoff.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>

namespace {

// How the stand-in window behaves once shown.
enum class Window {
    ClosesWithResult,    // stores "{"for":"<address>"}" and is destroyed
    ClosesWithoutResult, // destroyed without a result
    StaysOpen,           // until the test acts
    CannotBeShown,       // the show fails
};

class HandoffTest : public ::testing::Test
{
protected:
    HandoffTest()
    {
        WebVerifyUi ui;
        ui.isUiThread = [] { return QThread::currentThread() == qApp->thread(); };
        ui.postToUiThread = [](std::function<void()> task) {
            return QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
        };
        ui.show = [this](const std::u16string &address, const std::string &ticket) {
            shown.push_back({address, ticket});
            switch (window) {
            case Window::ClosesWithResult:
                handoff.SetResult("{\"for\":\"" + std::string(address.begin(), address.end())
                                  + "\"}");
                handoff.Notify();
                return true;
            case Window::ClosesWithoutResult:
                handoff.Notify();
                return true;
            case Window::StaysOpen:
                if (onShown)
                    onShown();
                return true;
            case Window::CannotBeShown:
                return false;
            }
            return false;
        };
        handoff.SetUi(ui);
    }

    // Calls ShowAndWait on a network thread; the UI thread's loop runs until it returns.
    std::string showAndWait(const std::u16string &address, const std::string &ticket = {})
    {
        return runWaiters({address}, ticket)[0];
    }

    // One network thread per address; returns their results in the same order.
    std::vector<std::string> runWaiters(const std::vector<std::u16string> &addresses,
                                        const std::string &ticket = {})
    {
        QEventLoop loop;
        std::atomic<std::size_t> left{addresses.size()};
        std::vector<std::string> results(addresses.size());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            threads.emplace_back([&, i] {
                results[i] = handoff.ShowAndWait(addresses[i], ticket);
                if (--left == 0)
                    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
            });
        }
        loop.exec();
        for (std::thread &thread : threads)
            thread.join();
        return results;
    }

    WebVerifyHandoff handoff;
    Window window = Window::ClosesWithResult;
    std::function<void()> onShown;
    std::vector<std::pair<std::u16string, std::string>> shown;
};

TEST_F(HandoffTest, ClosedPageWithoutResultWakesWithAnEmptyResult)
{
    window = Window::ClosesWithoutResult;
    EXPECT_EQ(showAndWait(u"https://verify.example/a"), "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, u"https://verify.example/a");
    EXPECT_EQ(shown[0].second, "");
}

TEST_F(HandoffTest, ResultOfTheWindowIsTheWaitersReply)
{
    EXPECT_EQ(showAndWait(u"a", "ticket-7"), "{\"for\":\"a\"}");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, "ticket-7") << "the core shows the two-step window for it";
    EXPECT_EQ(handoff.GetResult(), "{\"for\":\"a\"}");
}

TEST_F(HandoffTest, FailedOrMissingShowEndsTheWait)
{
    window = Window::CannotBeShown;
    EXPECT_EQ(showAndWait(u"a"), "");
    handoff.SetUi({[] { return false; }, {}, {}});
    EXPECT_EQ(handoff.ShowAndWait(u"b", ""), "") << "no way to the UI thread";
    handoff.SetUi({[] { return false; },
                   [](std::function<void()>) { return false; },
                   [](const std::u16string &, const std::string &) { return true; }});
    EXPECT_EQ(handoff.ShowAndWait(u"c", ""), "") << "a refused post";
}

TEST_F(HandoffTest, CancelEndsTheWaitOfAnOpenWindow)
{
    window = Window::StaysOpen;
    onShown = [this] { handoff.Cancel(); };
    EXPECT_EQ(showAndWait(u"a"), "");
    onShown = {};
    window = Window::ClosesWithResult;
    EXPECT_EQ(showAndWait(u"b"), "{\"for\":\"b\"}") << "later verifications work again";
}

TEST_F(HandoffTest, CancelReleasesEveryWaiter)
{
    // Each window stays open until it is up; then the library is released. A waiter that arrives
    // after a release runs its own verification, which the next release ends.
    window = Window::StaysOpen;
    onShown = [this] { handoff.Cancel(); };
    const std::vector<std::string> results = runWaiters({u"a", u"b", u"c"});
    EXPECT_EQ(results, (std::vector<std::string>{"", "", ""}));
    EXPECT_GE(shown.size(), 1u);
}

TEST_F(HandoffTest, ConcurrentWaitersGetTheirOwnResults)
{
    const std::vector<std::u16string> addresses = {u"a", u"b", u"c", u"d"};
    const std::vector<std::string> results = runWaiters(addresses);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        EXPECT_EQ(results[i], "{\"for\":\"" + std::string(addresses[i].begin(), addresses[i].end())
                                  + "\"}");
    }
    EXPECT_EQ(shown.size(), addresses.size()) << "one verification each, one at a time";
}

// A form ends its net thread's wait before joining that thread: the present wait and any later
// one of that thread end at once, until its waits are allowed again.
TEST_F(HandoffTest, EndedThreadWaitsNoLongerUntilAllowed)
{
    window = Window::StaysOpen;
    std::atomic<std::uint32_t> waiter{0};
    onShown = [&] {
        if (shown.size() == 1)
            handoff.EndWaitsOf(waiter);
        else
            handoff.Notify();
    };
    std::vector<std::string> results;
    QEventLoop loop;
    std::thread thread([&] {
        waiter = std::uint32_t(::syscall(SYS_gettid));
        results.push_back(handoff.ShowAndWait(u"a", ""));
        results.push_back(handoff.ShowAndWait(u"b", ""));
        handoff.AllowWaitsOf(waiter);
        results.push_back(handoff.ShowAndWait(u"c", ""));
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    thread.join();
    EXPECT_EQ(results, (std::vector<std::string>{"", "", ""}));
    ASSERT_EQ(shown.size(), 2u) << "the ended thread's second wait showed nothing";
    EXPECT_EQ(shown[1].first, u"c");
}

TEST_F(HandoffTest, OnTheUiThreadItReturnsAtOnce)
{
    EXPECT_EQ(handoff.ShowAndWait(u"a", ""), "");
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.empty());
}

} // namespace
