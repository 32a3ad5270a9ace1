// The question a failing storage operation asks the player: try it again, or reset the local data
// (which signs the player out and forgets the remembered accounts). Each attempt runs on the
// database thread; the question is a window of the UI thread that never runs a nested loop there.
// A caller on another thread waits for the answer. A caller on the UI thread cannot wait without
// holding the game's loop: its operation fails at once and the answer is acted on when it comes
// (a reset resets; the next operation is the retry).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class StorageQuestion
{
public:
    enum class Answer { None, Retry, Reset };

    // Opens the question and returns; `answered` gets the answer once, when it ends.
    using Asking = std::function<void(std::function<void(Answer)> answered)>;

    // The question's windows, installed by the window library. Both open on the UI thread and
    // return.
    struct Ui
    {
        Asking ask;
        std::function<void()> showResetFailure;
    };

    // What the question needs of the core.
    struct Host
    {
        std::function<bool()> isUiThread;
        // Whether a question can be shown: the UI thread's worker window exists.
        std::function<bool()> uiThreadReady;
        // Runs the task later on the UI thread; false, with the task released unrun, when refused.
        std::function<bool(std::function<void()>)> postToUi;
        // Runs the operation on the database thread and waits; false at once when that thread
        // does not run.
        std::function<bool(const std::function<bool()> &)> runOnDb;
        // The sign-out that a reset posts to the UI thread.
        std::function<void()> signOut;
        // Deletes the local database file and opens an empty one; false when the file stays.
        std::function<bool()> resetFiles;
    };

    explicit StorageQuestion(Host host);

    void SetUi(Ui ui);
    // Runs `operation` until it succeeds, the player resets (false) or no question can be asked
    // (false). A database thread that does not run answers false at once. While a reset runs,
    // and after one failed until the next init, nothing is asked: the data is gone or out of
    // reach, and the sign-out's own storage writes would ask again without end. The sign-out
    // follows the reset. On the UI thread a failure is false at once, with the question left
    // open (one at a time) and a reset made when the player chooses it.
    bool Run(const std::function<bool()> &operation);
    // The file work on the database thread; when the file stays, the failure box on the UI thread.
    void ResetData();
    // Ends every wait for an answer with no answer, and answers the waits that start from now on
    // at once (the release, before the net thread stops), until AllowWaits (init), which also
    // lets a failed reset's data be asked about again.
    void EndWaits();
    void AllowWaits();
    // Ends the waits of the thread `thread` (its framework id) with no answer, and answers its
    // waits from now on at once, until AllowWaitsOf: a form ends its net thread's wait before it
    // joins that thread on the UI thread, which would otherwise never ask the question.
    void EndWaitsOf(std::uint32_t thread);
    void AllowWaitsOf(std::uint32_t thread);

private:
    struct Wait;

    Ui CurrentUi() const;
    // The asking window of the UI, or none (logged) when no question can be shown now.
    Asking Asker() const;
    Answer AskFromOtherThread(const Asking &ask);
    // On the UI thread: opens the question unless one opened so is still open; a reset follows
    // its answer.
    void AskWithoutWaiting(const Asking &ask);
    enum class ResetState { None, Running, Failed };
    // Whether a reset runs or failed since the last init: then nothing is asked (logged).
    bool ResetFailed() const;
    void SetResetState(ResetState state);

    const Host m_host;
    mutable std::mutex m_lock;
    Ui m_ui;                                  // guarded by m_lock
    std::vector<std::weak_ptr<Wait>> m_waits; // guarded by m_lock
    bool m_waitsEnded = false;                // guarded by m_lock
    std::set<std::uint32_t> m_endedThreads;   // guarded by m_lock
    ResetState m_reset = ResetState::None;    // guarded by m_lock
    bool m_uiQuestionOpen = false;            // UI thread: asked by AskWithoutWaiting
};
