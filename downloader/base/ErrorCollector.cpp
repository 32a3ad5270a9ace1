#include "ErrorCollector.h"

#include "base/log/Log.h"
#include "base/task/Process.h"
#include "base/task/Stack.h"

#include <chrono>
#include <exception>

namespace fetchrelay::base {

errorCollector ErrorCollector;
std::atomic<std::int64_t> GlobalRecordServerTime{0};
std::atomic<std::int64_t> GlobalRecordLocalTime{0};

namespace {

constexpr std::int64_t kMaxClockSkewMs = 600'000;

struct RunRegistration
{
    std::mutex mutex;
    ContextPtr ctx;
    CancelFunc cancelCurrentCtx;
    bool isContextSet = false;
} run;

bool skewed(std::int64_t server, std::int64_t local)
{
    return server != 0 && local != 0
           && (server - local > kMaxClockSkewMs || local - server > kMaxClockSkewMs);
}

void cancelRegisteredRun()
{
    CancelFunc cancel;
    {
        std::lock_guard<std::mutex> lock(run.mutex);
        if (!run.isContextSet)
            return;
        cancel = run.cancelCurrentCtx;
    }
    FR_LOG.error("recover from panic, cancel context");
    cancel();
}

void report(const std::string &text, const std::string &stack)
{
    FR_LOG.error("Recovered from panic:", text);
    FR_LOG.withError(Error(text).withStack(stack)).error("Recovered from panic");
    cancelRegisteredRun();
}

} // namespace

Exception::Exception(std::string msg, int code)
    : Msg(std::move(msg))
    , Code(code)
    , Stack(captureStack(1))
{}

Error PauseError()
{
    return Error("receive pause, request canceled", 0, &kPauseError);
}

void errorCollector::Panic(const Error &err, const std::string &msg, int code)
{
    FR_LOG.withError(err).errorf("code: {}, msg: {}", code, msg);
    throw Exception(msg, code);
}

std::shared_ptr<FailureQueue> errorCollector::currentQueue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue;
}

std::shared_ptr<FailureQueue> errorCollector::failureQueue()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_queue || m_queue->closed())
        m_queue = std::make_shared<FailureQueue>(0);
    return m_queue;
}

void errorCollector::NotifyClientError(const std::string &msg, int code)
{
    if (const std::shared_ptr<FailureQueue> queue = currentQueue())
        queue->push(Context::background(), Exception(msg, code));
    FR_LOG.errorf("notify client error, code: {}, msg: {}\n", code, msg);
}

void SetCurrentContext(ContextPtr ctx, CancelFunc cancel)
{
    std::lock_guard<std::mutex> lock(run.mutex);
    run.ctx = std::move(ctx);
    run.cancelCurrentCtx = std::move(cancel);
    run.isContextSet = true;
}

void UnsetCurrentContext()
{
    std::lock_guard<std::mutex> lock(run.mutex);
    run.isContextSet = false;
}

std::string currentFailureText()
{
    try {
        throw;
    } catch (const Exception &e) {
        return fmt::format("{{{} {}}}", e.Msg, e.Code);
    } catch (const log::LogEntryPanic &e) {
        return e.message;
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

void ErrorHandle(const std::function<void()> &body)
{
    try {
        body();
    } catch (const ProcessExit &) {
        throw;
    } catch (const log::LogEntryPanic &) {
        report(currentFailureText(), captureStack());
        FR_LOG.error("panic log entry, send runtime error");
        ErrorCollector.NotifyClientError("Quaylight Runtime error", 100);
    } catch (const Exception &e) {
        report(currentFailureText(), e.Stack);
        FR_LOG.error("panic exception, send code and msg:", currentFailureText());
        ErrorCollector.NotifyClientError(e.Msg, e.Code);
    } catch (...) {
        const std::string text = currentFailureText();
        report(text, captureStack());
        FR_LOG.error("panic default, send unknown mistake");
        ErrorCollector.NotifyClientError(text, 101);
    }
}

bool RecordServerTime(std::int64_t serverTimeMs)
{
    const std::int64_t local = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    GlobalRecordServerTime = serverTimeMs;
    GlobalRecordLocalTime = local;
    const bool isError = skewed(serverTimeMs, local);
    FR_LOG.info("record time, server:", serverTimeMs, ", local:", local,
                ", diff:", serverTimeMs - local, ", is error:", isError);
    return isError;
}

bool IsLocalTimeError()
{
    return skewed(GlobalRecordServerTime, GlobalRecordLocalTime);
}

} // namespace fetchrelay::base
