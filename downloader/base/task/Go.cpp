#include "Go.h"

#include "Process.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

#include <fmt/format.h>

#include <pthread.h>
#include <system_error>
#include <thread>

namespace fetchrelay {
namespace {

void start(const std::string &name, std::function<void()> guarded, WaitGroup *group)
{
    if (group)
        group->add();
    try {
        std::thread([name, guarded = std::move(guarded), group] {
            ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
            try {
                guarded();
            } catch (const ProcessExit &) {
                // the process "ended" under a test hook: the task just stops
            }
            if (group)
                group->done();
        }).detach();
    } catch (const std::system_error &e) {
        // Out of threads or memory for a stack: the caller's task ends with a coded failure,
        // and nothing waits for the task that never ran.
        if (group)
            group->done();
        throw base::Exception(fmt::format("start task {} failed: {}", name, e.what()), 101);
    }
}

} // namespace

void go(const std::string &name, std::function<void()> body, WaitGroup *group)
{
    start(
        name, [body = std::move(body)] { base::ErrorHandle(body); }, group);
}

void goRecover(const std::string &name, const std::string &label, std::function<void()> body,
               WaitGroup *group)
{
    start(
        name,
        [label, body = std::move(body)] {
            try {
                body();
            } catch (const ProcessExit &) {
                throw;
            } catch (...) {
                FR_LOG.error(label, base::currentFailureText());
            }
        },
        group);
}

} // namespace fetchrelay
