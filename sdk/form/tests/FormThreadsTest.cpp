// The form's worker threads: posting to each target, the poll thread's discard, closing with
// results in flight, and a net-thread request that waits for a web verification while the form
// closes.
#include "FormTestSupport.h"

#include "LogPipe.h"
#include "web_verify_handoff.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

namespace {

using namespace Tolv_DuiLib;
using formtest::GameWindow;
using formtest::HasLine;
using formtest::TestForm;
using formtest::WaitFor;

class FormThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_form.CreateOver(m_game.Handle())); }
    void TearDown() override { m_log.lines(); }

    formtest::ScopedFixtureSkin m_skin{
        {{"layout/plain.xml", "<Window size=\"100,50\"><VerticalLayout/></Window>"}}};
    GameWindow m_game;
    TestForm m_form{QStringLiteral("layout/plain.xml")};
    // Last, so that it ends logging before the form goes.
    LogPipe m_log;
};

TEST_F(FormThreadsTest, UnknownKindDropsTheTaskSilently)
{
    m_log.lines();
    std::atomic<bool> ran{false};
    m_form.PostWorkToThread(3, qbase::NewRunnableFunction([&ran] { ran = true; }));
    m_form.PostWorkToThread(-1, qbase::NewRunnableFunction([&ran] { ran = true; }));
    formtest::Drain();
    m_form.StopNetThreadsOnly(); // both threads are done with anything queued
    EXPECT_FALSE(ran);
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(FormThreadsTest, PostsAfterCloseFailWithTheirLinesAndNeverRun)
{
    std::atomic<int> ran{0};
    m_form.CloseForm(0);
    m_form.PostToNetThread([&ran] { ++ran; });
    m_form.PostToPollThread([&ran] { ++ran; });
    m_form.PostDelayedToNetThread([&ran] { ++ran; }, 0);
    const std::vector<std::string> lines = m_log.lines();
    EXPECT_TRUE(HasLine(lines, "PostWorkToThread failed, net thread not running"));
    EXPECT_TRUE(HasLine(lines, "PostWorkToThread failed, net poll thread not running"));
    EXPECT_TRUE(HasLine(lines, "PostDelayWorkToNetThread failed, net thread not running"));
    EXPECT_EQ(ran, 0);

    m_form.RestartPollThread();
    EXPECT_FALSE(m_form.HasPollThread());
}

TEST_F(FormThreadsTest, UiPostsOfOneThreadRunInOrderOnTheUiThread)
{
    QStringList order;
    std::atomic<bool> wrongThread{false};
    QThread *ui = QThread::currentThread();
    m_form.PostToNetThread([&] {
        for (const char *name : {"first", "second", "third"}) {
            m_form.PostToUiThread([&, name] {
                wrongThread = wrongThread || QThread::currentThread() != ui;
                order.append(QLatin1String(name));
            });
        }
    });
    EXPECT_TRUE(WaitFor([&] { return order.size() == 3; }));
    EXPECT_EQ(order.join(',').toStdString(), "first,second,third");
    EXPECT_FALSE(wrongThread);
}

TEST_F(FormThreadsTest, DiscardedPollThreadDeliversNothingAndTheNewOneWorksAtOnce)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    std::atomic<bool> oldFinished{false};
    bool oldDelivered = false;
    m_form.PostToPollThread([&, released] {
        started.set_value();
        released.wait(); // the status query held at the server
        m_form.PostToUiThread([&] { oldDelivered = true; });
        oldFinished = true;
    });
    started.get_future().wait();

    m_form.RestartPollThread();
    ASSERT_TRUE(m_form.HasPollThread());
    bool newDelivered = false;
    m_form.PostToPollThread([&] { m_form.PostToUiThread([&] { newDelivered = true; }); });
    EXPECT_TRUE(WaitFor([&] { return newDelivered; }));

    release.set_value();
    ASSERT_TRUE(WaitFor([&] { return oldFinished.load(); }));
    formtest::Drain();
    EXPECT_FALSE(oldDelivered);
}

// CloseForm's two steps with the net thread's result posted between them: the close is queued
// first, so the window is gone before the result's turn.
TEST_F(FormThreadsTest, ResultQueuedBehindTheCloseNeverRuns)
{
    std::promise<void> closed;
    std::shared_future<void> closePosted = closed.get_future().share();
    bool delivered = false;
    m_form.PostToNetThread([&, closePosted] {
        closePosted.wait();
        m_form.PostToUiThread([&] { delivered = true; });
    });
    m_form.Close(0);
    closed.set_value();
    m_form.StopNetThreadsOnly(); // the net thread finishes its task before it is joined
    EXPECT_TRUE(WaitFor([&] { return m_form.finalMessages == 1; }));
    formtest::Drain();
    EXPECT_FALSE(delivered);
}

TEST_F(FormThreadsTest, TaskMessageWithoutTaskIsAnsweredZero)
{
    EXPECT_EQ(m_form.SendMessage(BaseForm::kTaskMessage, 0, 0), 0);
}

// The net thread waits for a verification window that only the UI thread could end; closing the
// form must not join it while it waits.
TEST_F(FormThreadsTest, ClosingEndsTheNetThreadsVerificationWait)
{
    WebVerifyHandoff &handoff = WebVerifyHandoff::Instance();
    QThread *ui = QThread::currentThread();
    std::atomic<bool> shown{false};
    // The core's wiring is installed once for the process: it comes back at the end of the case.
    struct Restore
    {
        ~Restore() { WebVerifyHandoff::Instance().SetUi(std::move(core)); }
        WebVerifyUi core;
    } restore;
    restore.core = handoff.SetUi({[ui] { return QThread::currentThread() == ui; },
                   [this](std::function<void()> task) {
                       m_form.PostToUiThread(std::move(task));
                       return true;
                   },
                   [&shown](const std::u16string &, const std::string &) {
                       shown = true; // a window that the player never closes
                       return true;
                   }});
    std::string result = "unset";
    std::atomic<bool> returned{false};
    m_form.PostToNetThread([&] {
        result = handoff.ShowAndWait(u"https://verify.test/", std::string());
        returned = true;
    });
    ASSERT_TRUE(WaitFor([&] { return shown.load(); }));

    m_form.CloseForm(0);
    EXPECT_TRUE(returned);
    EXPECT_EQ(result, "");
}

} // namespace
