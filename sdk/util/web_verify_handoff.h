// The meeting point of a request that needs a web or two-step verification: the network thread
// asks the UI thread to show the verification and waits; the verification window stores its
// result and, when it is destroyed, wakes the waiter.
//
// Every wait ends: when the verification cannot be shown (no UI wiring, a refused post, a failed
// show) the waiter is woken at once with an empty result; Cancel (the library's release) wakes
// every waiter with an empty result; on the UI thread ShowAndWait returns at once. Verifications
// run one at a time: a second caller waits for the first one's end, then runs its own, and each
// caller gets only its own result.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>

// How the hand-off reaches the UI thread; the core installs it at start.
struct WebVerifyUi
{
    // Whether the calling thread is the library's UI thread.
    std::function<bool()> isUiThread;
    // Runs the task on the UI thread (window message 1025); false when refused.
    std::function<bool(std::function<void()>)> postToUiThread;
    // On the UI thread: shows a two-step verification window when the ticket is not empty, else
    // the web verification page for the address; false when nothing could be shown.
    std::function<bool(const std::u16string &address, const std::string &ticket)> show;
};

class WebVerifyHandoff
{
public:
    // The library's hand-off.
    static WebVerifyHandoff &Instance();

    // Replaces the wiring; returns the one there was.
    WebVerifyUi SetUi(WebVerifyUi ui);

    // Network-thread side: shows the verification and waits until its window is gone; returns
    // the result it stored (empty when none, when it could not be shown or when cancelled).
    std::string ShowAndWait(const std::u16string &address, const std::string &ticket);
    // Window side (UI thread): stores the result of the running verification.
    void SetResult(const std::string &text);
    // Window side (UI thread): the verification window is gone; wakes its waiter.
    void Notify();
    // The result stored by the running (else the last) verification.
    std::string GetResult();
    // Wakes every waiter, running or queued, with an empty result.
    void Cancel();
    // Ends the waits of one thread (its system id) with an empty result, the present one and
    // any it starts until AllowWaitsOf: a form ends its net thread's wait before joining it, as
    // the window that would end it needs the thread that joins.
    void EndWaitsOf(std::uint32_t thread);
    void AllowWaitsOf(std::uint32_t thread);

private:
    void ShowOnUiThread(std::uint64_t cycle, const std::u16string &address,
                        const std::string &ticket);
    // Ends the verification `cycle` with an empty result, if it still runs.
    void Abandon(std::uint64_t cycle);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    WebVerifyUi m_ui;             // guarded by m_mutex
    bool m_busy = false;          // a verification runs
    bool m_done = false;          // its window is gone
    std::string m_result;         // its result
    std::uint64_t m_cycle = 0;    // the running verification's number
    std::uint64_t m_cancels = 0;  // Cancel calls so far
    std::set<std::uint32_t> m_ended; // threads whose waits end at once
};
