/*
 * Runs a database operation and, when it fails, lets the player choose between another try and a
 * data reset. Run drives the loop: a worker thread posts the question to the UI thread and blocks
 * on a Wait, while the UI thread opens the question and returns false without blocking. Weak
 * references to the waits let EndWaits and EndWaitsOf release blocked callers. m_lock guards the
 * shared state and is let go before host or window callbacks run.
 */
#include "storage_question.h"

#include "framework_thread.h"
#include "qlog.h"

#include <algorithm>
#include <condition_variable>
#include <utility>

namespace {
constexpr const char kStorageQuestionSource[] = "impl\\storage_question";
}

// One caller's wait for the answer of a question posted to the UI thread.
struct StorageQuestion::Wait
{
    void Finish(Answer value)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The first answer wins. After the player's Retry, the guard's release still calls
            // Finish with None, which must not overwrite it.
            if (done)
                return;
            done = true;
            answer = value;
        }
        changed.notify_all();
    }
    bool Done()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return done;
    }
    Answer Await()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers an answer that came before this call as well as spurious wake-ups.
        changed.wait(lock, [this] { return done; });
        return answer;
    }

    // Taken at construction, so a Wait has to be created on the thread that will block on it;
    // EndWaitsOf finds it by this id.
    const std::uint32_t thread = qbase::CurrentThreadId(); // the waiting one
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    Answer answer = Answer::None;
};

namespace {

// Held by the posted question: a question released unrun (the worker window closed first) still
// ends its caller's wait.
struct WaitGuard
{
    explicit WaitGuard(std::function<void()> onRelease)
        : release(std::move(onRelease))
    {}
    ~WaitGuard() { release(); }
    std::function<void()> release;
};

} // namespace

StorageQuestion::StorageQuestion(Host host)
    : m_host(std::move(host))
{}

void StorageQuestion::SetUi(Ui ui)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_ui = std::move(ui);
}

StorageQuestion::Ui StorageQuestion::CurrentUi() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ui;
}

bool StorageQuestion::Run(const std::function<bool()> &operation)
{
    for (;;) {
        // runOnDb gives false both for a failed operation and for one that never ran. Only the
        // first is worth a question, and this flag tells them apart.
        bool ran = false;
        const bool result = m_host.runOnDb([&] {
            ran = true;
            return operation();
        });
        if (result || !ran)
            return result;
        const Asking ask = Asker();
        if (!ask)
            return false;
        if (m_host.isUiThread()) {
            AskWithoutWaiting(ask);
            return false;
        }
        switch (AskFromOtherThread(ask)) {
        case Answer::Retry:
            qbase::LogPrintHooked(16, kStorageQuestionSource, __LINE__,
                                  "storage operation retried");
            continue;
        case Answer::Reset:
            ResetData();
            // The caller gets false even after a successful reset, because the operation is not
            // run again on the emptied data.
            m_host.postToUi(m_host.signOut);
            return false;
        case Answer::None:
            return false;
        }
    }
}

StorageQuestion::Asking StorageQuestion::Asker() const
{
    if (ResetFailed())
        return nullptr;
    const Asking ask = CurrentUi().ask;
    if (!ask || !m_host.uiThreadReady()) {
        qbase::LogPrintHooked(6, kStorageQuestionSource, __LINE__,
                              "storage operation failed, no question can be asked");
        return nullptr;
    }
    return ask;
}

void StorageQuestion::AskWithoutWaiting(const Asking &ask)
{
    // Sets the mark and tests its old value in one step. A second failure while the question is
    // open only returns, so its operation stays failed.
    if (std::exchange(m_uiQuestionOpen, true)) {
        qbase::LogPrintHooked(6, kStorageQuestionSource, __LINE__,
                              "storage operation failed, its question is open already");
        return;
    }
    ask([this](Answer answer) {
        // Cleared for every answer, None included; otherwise the UI thread could not open another
        // question.
        m_uiQuestionOpen = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (answer != Answer::Reset || m_waitsEnded) // an answer after the release acts not
                return;
        }
        ResetData();
        m_host.postToUi(m_host.signOut);
    });
}

StorageQuestion::Answer StorageQuestion::AskFromOtherThread(const Asking &ask)
{
    auto wait = std::make_shared<Wait>();
    {
        // The check and the registration share one lock with EndWaits and EndWaitsOf. Either they
        // find this wait in the list, or this caller sees their mark and does not block.
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_waitsEnded || m_endedThreads.count(wait->thread))
            return Answer::None;
        // Waits whose callers have returned are dropped here, which keeps the list from growing
        // with each question.
        m_waits.erase(std::remove_if(m_waits.begin(), m_waits.end(),
                                     [](const std::weak_ptr<Wait> &w) { return w.expired(); }),
                      m_waits.end());
        m_waits.push_back(wait);
    }
    // Held by the posted question and then by its answer: a question released unasked or
    // unanswered (the worker window closed first) still ends the wait.
    auto guard = std::make_shared<WaitGuard>([wait] { wait->Finish(Answer::None); });
    // The result can be ignored: a refused task is released unrun, and the guard it held then ends
    // the wait with None.
    m_host.postToUi([this, wait, guard, ask] {
        // The wait may have been ended while the task was queued; nobody would be left to use the
        // answer.
        if (wait->Done())
            return;
        if (ResetFailed()) { // a reset may have failed meanwhile
            wait->Finish(Answer::None);
            return;
        }
        ask([wait, guard](Answer answer) { wait->Finish(answer); });
    });
    // This thread's own reference must go before it blocks. Kept until the return, it would hold
    // the guard alive, and a dropped question would leave Await blocked.
    guard.reset();
    return wait->Await();
}

bool StorageQuestion::ResetFailed() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_reset == ResetState::None)
        return false;
    qbase::LogPrintHooked(6, kStorageQuestionSource, __LINE__,
                          m_reset == ResetState::Running
                              ? "storage operation failed while the data is reset"
                              : "storage operation failed, the data could not be reset");
    return true;
}

void StorageQuestion::SetResetState(ResetState state)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_reset = state;
}

void StorageQuestion::ResetData()
{
    // An operation that fails while the files are reset asks nothing either.
    SetResetState(ResetState::Running);
    // A database thread that does not run also gives false, so it counts as a failed reset and
    // stops further questions until AllowWaits.
    if (m_host.runOnDb(m_host.resetFiles)) {
        SetResetState(ResetState::None);
        return;
    }
    SetResetState(ResetState::Failed);
    qbase::LogPrintHooked(6, kStorageQuestionSource, __LINE__, "reset data failed");
    const std::function<void()> show = CurrentUi().showResetFailure;
    if (!show)
        return;
    // Both cases occur: Run calls this from a worker thread, and the answer to a question opened
    // without waiting arrives on the UI thread.
    if (m_host.isUiThread())
        show();
    else
        m_host.postToUi(show);
}

void StorageQuestion::EndWaits()
{
    std::vector<std::weak_ptr<Wait>> waits;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_waitsEnded = true;
        // Emptied under the lock but finished outside it. A blocked caller holds its own Wait, so
        // lock() fails only for callers that have already left.
        waits.swap(m_waits);
    }
    for (const std::weak_ptr<Wait> &weak : waits) {
        if (const std::shared_ptr<Wait> wait = weak.lock())
            wait->Finish(Answer::None);
    }
}

void StorageQuestion::AllowWaits()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_waitsEnded = false;
    m_reset = ResetState::None;
}

void StorageQuestion::EndWaitsOf(std::uint32_t thread)
{
    // Zero stands for no thread, so nothing is marked as ended.
    if (!thread)
        return;
    std::vector<std::shared_ptr<Wait>> waits;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Marked before the scan and under the same lock, so a wait of this thread cannot slip in
        // between. Finished entries stay in m_waits until the next question removes them.
        m_endedThreads.insert(thread);
        for (const std::weak_ptr<Wait> &weak : m_waits) {
            std::shared_ptr<Wait> wait = weak.lock();
            if (wait && wait->thread == thread)
                waits.push_back(std::move(wait));
        }
    }
    for (const std::shared_ptr<Wait> &wait : waits)
        wait->Finish(Answer::None);
}

void StorageQuestion::AllowWaitsOf(std::uint32_t thread)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Erasing an id that was not marked does nothing, so no check is needed first.
    m_endedThreads.erase(thread);
}
