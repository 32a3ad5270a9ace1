// Coded failures: a failure that must end a run unwinds its task as an Exception, the task's
// ErrorHandle catches it, cancels the registered run and hands (code, message) to the failure
// forwarder, which sends it to the client.
#pragma once

#include "base/task/BoundedQueue.h"
#include "base/task/Context.h"
#include "base/task/Error.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fetchrelay::base {

// A coded failure (codes 100 to 306). Carries the call stack of the place that raised it.
struct Exception
{
    Exception(std::string msg, int code);

    std::string Msg;
    int Code;
    std::string Stack;
};

// The error of a service request cancelled by a pause; returned, never raised or reported.
inline const ErrorKind kPauseError{"receive pause, request canceled"};
Error PauseError();

using FailureQueue = BoundedQueue<Exception>;

class errorCollector
{
public:
    // Logs "code: %d, msg: %s" with `err` as the error field, then raises Exception(msg, code).
    [[noreturn]] void Panic(const Error &err, const std::string &msg, int code);

    // Hands the failure to the forwarder and waits until it took it; without a failure queue
    // (or once it is closed) the failure only reaches the log.
    void NotifyClientError(const std::string &msg, int code);

    // The failure queue (a hand-over), made on first call by the failure forwarder, and made
    // anew for a forwarder that starts after the last one's queue was closed.
    std::shared_ptr<FailureQueue> failureQueue();

private:
    std::shared_ptr<FailureQueue> currentQueue();

    std::mutex m_mutex;
    std::shared_ptr<FailureQueue> m_queue;
};

extern errorCollector ErrorCollector;

// The run registration: a failure caught by ErrorHandle cancels the registered run.
void SetCurrentContext(ContextPtr ctx, CancelFunc cancel);
void UnsetCurrentContext();

// Runs `body`, the catch of every long-running task: a failure that unwinds it is logged with its
// stack, cancels the registered run and is reported: a panic-level log line as 100 "Quaylight
// Runtime error", an Exception with its code and message, anything else as 101 with its text.
// A ProcessExit passes through.
void ErrorHandle(const std::function<void()> &body);

// The text of a failure value being handled (inside a catch block): an Exception as
// "{Msg Code}", a panic-level log line as its message, a standard exception as what().
std::string currentFailureText();

// Server and local time (ms since 1970) of the last distribution service answer; 0 until then.
extern std::atomic<std::int64_t> GlobalRecordServerTime;
extern std::atomic<std::int64_t> GlobalRecordLocalTime;

// Records the server's time with the local time now and logs both; returns whether they lie more
// than 10 minutes apart (IsLocalTimeError).
bool RecordServerTime(std::int64_t serverTimeMs);
// Both times recorded and more than 600,000 ms apart: a certificate error is then code 306.
bool IsLocalTimeError();

} // namespace fetchrelay::base
