// The core's roads of work: the order of one net task's results, the database
// thread down, and the question of a failing storage operation, asked on the UI thread for a
// caller on the UI thread (which it does not hold), on the net thread and on another thread.
#include "CoreHarness.h"

#include "global_service.h"
#include "local_db.h"
#include "tolv_data_storage.h"
#include "waitable_event.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <thread>

namespace {

// The question's windows, scripted: each question takes the next answer and records its thread.
class ScriptedQuestion
{
public:
    explicit ScriptedQuestion(std::vector<StorageQuestion::Answer> answers)
        : m_answers(std::move(answers))
    {}
    StorageQuestion::Ui ui()
    {
        return {[this](std::function<void(StorageQuestion::Answer)> answered) {
                    StorageQuestion::Answer answer = StorageQuestion::Answer::None;
                    {
                        std::lock_guard<std::mutex> lock(m_lock);
                        m_askedOn.push_back(std::this_thread::get_id());
                        const std::size_t next = m_askedOn.size() - 1;
                        if (next < m_answers.size())
                            answer = m_answers[next];
                    }
                    answered(answer);
                },
                [this] {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_failuresShownOn.push_back(std::this_thread::get_id());
                }};
    }
    std::vector<std::thread::id> askedOn() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_askedOn;
    }
    std::vector<std::thread::id> failuresShownOn() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_failuresShownOn;
    }

private:
    const std::vector<StorageQuestion::Answer> m_answers;
    mutable std::mutex m_lock;
    std::vector<std::thread::id> m_askedOn;
    std::vector<std::thread::id> m_failuresShownOn;
};

// A storage operation that fails its first `failures` attempts, each recorded with its thread.
struct ScriptedOperation
{
    int failures = 0;
    std::atomic<int> attempts{0};
    std::atomic<int> offTheDbThread{0};

    std::function<bool()> operation()
    {
        return [this] {
            if (!GlobalService::GetInstance().IsOnThread(GlobalService::kDb))
                ++offTheDbThread;
            return ++attempts > failures;
        };
    }
};

enum class Caller { UiThread, NetThread };

class StorageQuestionTest : public CoreTest
{
protected:
    void TearDown() override
    {
        core.SetStorageQuestionUi({});
        CoreTest::TearDown();
    }
    // Runs the operation as `caller` while this thread, the UI thread, pumps.
    bool runAs(Caller caller, const std::function<bool()> &operation)
    {
        if (caller == Caller::UiThread)
            return core.RunOnDbThread(operation);
        std::atomic<bool> done{false};
        bool result = false;
        EXPECT_TRUE(core.PostToNetThread([&] {
            result = core.RunOnDbThread(operation);
            done = true;
        }));
        EXPECT_TRUE(pump([&] { return done.load(); }));
        return result;
    }
    // Every task posted to the UI thread so far has run.
    void drainUiThread()
    {
        std::atomic<bool> reached{false};
        ASSERT_TRUE(core.PostToUiThread([&] { reached = true; }));
        ASSERT_TRUE(pump([&] { return reached.load(); }));
    }
};

const char *callerName(Caller caller)
{
    return caller == Caller::UiThread ? "UI-thread caller" : "net-thread caller";
}

} // namespace

TEST_F(CoreTest, TheResultsOfOneNetTaskArriveInTheirOrder)
{
    ASSERT_TRUE(init(&game));
    std::vector<int> arrived;
    std::vector<std::thread::id> threads;
    ASSERT_TRUE(core.PostToNetThread([&] {
        for (int result = 1; result <= 2; ++result) {
            core.PostToUiThread([&, result] {
                arrived.push_back(result);
                threads.push_back(std::this_thread::get_id());
            });
        }
    }));
    ASSERT_TRUE(pump([&] { return arrived.size() == 2; }));
    EXPECT_EQ(arrived, (std::vector<int>{1, 2}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

// A waiting caller's operation runs again after "retry"; the UI thread's caller cannot wait, so
// it has its failure at once and the next operation is the retry.
TEST_F(StorageQuestionTest, ARetriedOperationRunsAgainOnTheDatabaseThread)
{
    ASSERT_TRUE(init(&game));
    for (const Caller caller : {Caller::UiThread, Caller::NetThread}) {
        SCOPED_TRACE(callerName(caller));
        ScriptedQuestion question({StorageQuestion::Answer::Retry, StorageQuestion::Answer::Retry});
        core.SetStorageQuestionUi(question.ui());
        ScriptedOperation operation;
        operation.failures = 2;
        const bool waits = caller == Caller::NetThread;
        EXPECT_EQ(runAs(caller, operation.operation()), waits);
        EXPECT_EQ(operation.attempts, waits ? 3 : 1);
        EXPECT_EQ(operation.offTheDbThread, 0);
        EXPECT_EQ(question.askedOn(),
                  (std::vector<std::thread::id>(waits ? 2 : 1, std::this_thread::get_id())))
            << "asked on the UI thread";
    }
}

TEST_F(StorageQuestionTest, AResetSignsOutEmptiesTheDatabaseAndAnswersFalse)
{
    ASSERT_TRUE(init(&game));
    for (const Caller caller : {Caller::UiThread, Caller::NetThread}) {
        SCOPED_TRACE(callerName(caller));
        ASSERT_TRUE(SavePreviousLoginMethod(7));
        ScriptedQuestion question({StorageQuestion::Answer::Reset});
        core.SetStorageQuestionUi(question.ui());
        ScriptedOperation operation;
        operation.failures = 1;
        const std::size_t logouts = game.callsOf(2).size();
        EXPECT_FALSE(runAs(caller, operation.operation()));
        EXPECT_EQ(operation.attempts, 1) << "a reset tries nothing again";
        EXPECT_EQ(question.askedOn(), (std::vector<std::thread::id>{std::this_thread::get_id()}));
        drainUiThread();
        const std::vector<SlotCall> slot2 = game.callsOf(2);
        ASSERT_EQ(slot2.size(), logouts + 1);
        EXPECT_EQ(slot2.back().arguments, (std::vector<std::string>{""}));
        EXPECT_EQ(slot2.back().thread, std::this_thread::get_id());
        EXPECT_EQ(LoadPreviousLoginMethod(), -1) << "the database was emptied";
        EXPECT_TRUE(question.failuresShownOn().empty());
    }
}

// The file cannot go: the failure box shows, on the UI thread, whoever asked. Until the next
// init nothing is asked again, the sign-out's own writes included: one question, one sign-out.
TEST_F(StorageQuestionTest, AResetThatCannotRemoveTheFileShowsItsFailureAndAsksNoMore)
{
    for (const Caller caller : {Caller::UiThread, Caller::NetThread}) {
        SCOPED_TRACE(callerName(caller));
        core.Release(); // a new init opens the database again and may ask again
        ASSERT_TRUE(init(&game));
        drainNetThread(); // what init sent there is over before the file goes
        const QString file = QString::fromStdString(GetLocalDbPath());
        ASSERT_TRUE(QFile::remove(file) || !QFile::exists(file));
        ASSERT_TRUE(QDir().mkpath(file + "/inside")) << "a folder in the file's place stays";
        ScriptedQuestion question({StorageQuestion::Answer::Reset, StorageQuestion::Answer::Reset});
        core.SetStorageQuestionUi(question.ui());
        const std::size_t logouts = game.callsOf(2).size();
        ScriptedOperation operation;
        operation.failures = 2;
        EXPECT_FALSE(runAs(caller, operation.operation()));
        drainUiThread();
        EXPECT_EQ(question.failuresShownOn(),
                  (std::vector<std::thread::id>{std::this_thread::get_id()}));
        EXPECT_EQ(game.callsOf(2).size(), logouts + 1);
        EXPECT_FALSE(runAs(caller, operation.operation()));
        EXPECT_EQ(operation.attempts, 2) << "tried once more, not asked";
        EXPECT_EQ(question.askedOn().size(), 1u);
        ASSERT_TRUE(QDir(file).removeRecursively());
    }
}

// Without the worker window no question can be shown: the operation fails at once. So also
// without the window library's question.
TEST_F(StorageQuestionTest, WithoutAWorkerWindowTheAnswerIsFalse)
{
    ScriptedQuestion question({StorageQuestion::Answer::Retry});
    ASSERT_TRUE(init(&game));
    ScriptedOperation unanswered;
    unanswered.failures = 1;
    EXPECT_FALSE(core.RunOnDbThread(unanswered.operation())) << "no question installed";
    EXPECT_EQ(unanswered.attempts, 1);

    core.SetStorageQuestionUi(question.ui());
    core.Release();
    const auto fails = [&](const std::function<bool(const std::function<bool()> &)> &run) {
        ScriptedOperation operation;
        operation.failures = 1;
        EXPECT_FALSE(run(operation.operation()));
        EXPECT_EQ(operation.attempts, 1);
    };
    fails([&](const std::function<bool()> &operation) { return core.RunOnDbThread(operation); });
    fails([&](const std::function<bool()> &operation) {
        bool result = true;
        std::thread([&] { result = core.RunOnDbThread(operation); }).join();
        return result;
    });
    EXPECT_TRUE(question.askedOn().empty());
}

// Release ends a net-thread caller's wait for the answer, so that the net thread can stop.
TEST_F(StorageQuestionTest, ReleaseEndsAWaitForTheAnswer)
{
    ASSERT_TRUE(init(&game));
    ScriptedQuestion question({StorageQuestion::Answer::Retry});
    core.SetStorageQuestionUi(question.ui());
    ScriptedOperation operation;
    operation.failures = 1;
    std::atomic<bool> result{true};
    qbase::WaitableEvent attempted(false, false);
    ASSERT_TRUE(core.PostToNetThread([&] {
        result = core.RunOnDbThread([&] {
            attempted.Signal();
            return operation.operation()();
        });
    }));
    attempted.Wait();
    core.Release(); // returns: the wait ended without an answer
    EXPECT_FALSE(result);
    EXPECT_EQ(operation.attempts, 1);
    tkit::PumpPostedMessages(0); // a question queued before the close is not asked any more
    EXPECT_TRUE(question.askedOn().empty());
}

// A form joins its net thread on the UI thread, which then never asks the question that thread
// waits for: the form ends that thread's waits first.
TEST_F(StorageQuestionTest, EndingOneThreadsWaitsReturnsItsOperationWithoutAnAnswer)
{
    ASSERT_TRUE(init(&game));
    ScriptedQuestion question({StorageQuestion::Answer::Retry});
    core.SetStorageQuestionUi(question.ui());
    ScriptedOperation operation;
    operation.failures = 1;
    std::atomic<bool> result{true};
    std::atomic<std::uint32_t> waiter{0};
    qbase::WaitableEvent attempted(false, false);
    std::thread caller([&] {
        waiter = qbase::CurrentThreadId();
        result = core.RunOnDbThread([&] {
            attempted.Signal();
            return operation.operation()();
        });
    });
    attempted.Wait();
    core.EndStorageWaitsOf(waiter);
    caller.join(); // returns: the wait ended without an answer, the UI thread never pumped
    EXPECT_FALSE(result);
    EXPECT_EQ(operation.attempts, 1);
    core.AllowStorageWaitsOf(waiter);
    drainUiThread(); // the question queued before the end is not asked any more
    EXPECT_TRUE(question.askedOn().empty());

    // Allowed again, a failing operation of the UI thread's net thread is asked about as before.
    operation.attempts = 0;
    EXPECT_TRUE(runAs(Caller::NetThread, operation.operation()));
    EXPECT_EQ(question.askedOn().size(), 1u);
}
