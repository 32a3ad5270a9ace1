// Posted window messages: order, the close, and release of what is never handled.
#include "posted_message.h"
#include "ui_worker_form.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Notes each message before the base class acts on it, so the log does not depend on what the base
// does with it.
class RecordingWindow : public tkit::MessageWindow
{
public:
    std::vector<unsigned> handled;

protected:
    std::intptr_t HandleMessage(unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam) override
    {
        handled.push_back(message);
        return MessageWindow::HandleMessage(message, wparam, lparam);
    }
};

// A task that counts its runs and its destruction.
class CountingTask : public qbase::Task
{
public:
    // The counters belong to the test and must outlive each task. They are atomic because tasks
    // are also posted from a second thread.
    CountingTask(std::atomic<int> &runs, std::atomic<int> &released)
        : m_runs(runs)
        , m_released(released)
    {}
    ~CountingTask() override { ++m_released; }
    void Run() override { ++m_runs; }

private:
    std::atomic<int> &m_runs;
    std::atomic<int> &m_released;
};

void Pump()
{
    tkit::PumpPostedMessages(0);
}

} // namespace

// The library makes the application before it starts its threads, so that is where the headless
// web engine's environment is written; a web view made later finds it set.
TEST(PostedMessage, EnsuringTheApplicationPreparesTheHeadlessWebEngine)
{
    // Starting without the variable shows that "software" comes from the call below.
    qunsetenv("QT_QUICK_BACKEND");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--lang=zh-CN");
    ASSERT_TRUE(tkit::EnsureApplication());
    EXPECT_EQ(qgetenv("QT_QUICK_BACKEND"), "software");
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--lang=zh-CN --disable-gpu");
    // A second call must leave the flags alone: "--disable-gpu" appears once, behind the flags set
    // beforehand.
    ASSERT_TRUE(tkit::EnsureApplication());
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), "--lang=zh-CN --disable-gpu");
}

TEST(PostedMessage, MessagesFromAnotherThreadArriveInPostingOrder)
{
    auto *window = new RecordingWindow;
    const tkit::WindowHandle handle = window->handle();
    // The thread gets the handle by value and never touches the window. It is joined before the
    // pump runs, so all 100 messages are queued by then.
    std::thread poster([handle] {
        for (unsigned message = 2000; message < 2100; ++message)
            ASSERT_TRUE(tkit::PostMessage(handle, message, 0, 0));
    });
    poster.join();
    Pump();
    ASSERT_EQ(window->handled.size(), 100u);
    for (unsigned i = 0; i < 100; ++i)
        EXPECT_EQ(window->handled[i], 2000 + i);
    delete window;
}

TEST(PostedMessage, CloseReleasesTheMessagesBehindIt)
{
    auto *window = new RecordingWindow;
    const tkit::WindowHandle handle = window->handle();
    // Counts the release callbacks. The handled message 3000 adds nothing, 3001 behind the close
    // makes it 1, and the refused 3002 makes it 2.
    int dropped = 0;
    ASSERT_TRUE(tkit::PostMessage(handle, 3000, 0, 0, [&dropped] { ++dropped; }));
    ASSERT_TRUE(tkit::PostMessage(handle, tkit::kWmClose, 0, 0));
    ASSERT_TRUE(tkit::PostMessage(handle, 3001, 0, 0, [&dropped] { ++dropped; }));
    Pump();
    EXPECT_EQ(dropped, 1) << "the message behind the close is released unhandled";
    EXPECT_FALSE(tkit::PostMessage(handle, 3002, 0, 0, [&dropped] { ++dropped; }));
    EXPECT_EQ(dropped, 2) << "a post to a closed window is released at once";
}

TEST(PostedMessage, WorkerFormRunsTasksOnceAndReleasesThemAfterItsClose)
{
    std::atomic<int> runs{0};
    std::atomic<int> released{0};
    CUIWorkerForm form;
    // The form takes over the task even when the post fails, so the caller must not delete it.
    EXPECT_FALSE(form.PostTask(new CountingTask(runs, released)));
    EXPECT_EQ(released, 1) << "without a window the task is released unrun";

    ASSERT_TRUE(form.CreateWorkerWindow());
    ASSERT_TRUE(form.PostTask(new CountingTask(runs, released)));
    std::thread other([&] { ASSERT_TRUE(form.PostTask(new CountingTask(runs, released))); });
    other.join();
    form.DestroyWorkerWindow();
    // Refused although nothing has been pumped yet: after DestroyWorkerWindow() the form takes no
    // more tasks.
    EXPECT_FALSE(form.PostTask(new CountingTask(runs, released)));
    Pump();
    EXPECT_EQ(runs, 2) << "tasks queued ahead of the close run";
    // Four tasks were made: one refused before the window existed, two run, and one refused after
    // the destroy. Each is released exactly once.
    EXPECT_EQ(released, 4);
}
