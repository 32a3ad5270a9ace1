#include "Process.h"

#include <spdlog/spdlog.h>

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace fetchrelay::Process {
namespace {

std::mutex hookMutex;
std::function<void(int)> exitHook;

} // namespace

void exit(int code)
{
    std::function<void(int)> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        hook = exitHook;
    }
    if (hook) {
        hook(code);
        throw ProcessExit{code};
    }
    spdlog::apply_all([](const std::shared_ptr<spdlog::logger> &logger) { logger->flush(); });
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

void setExitHook(std::function<void(int)> hook)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    exitHook = std::move(hook);
}

} // namespace fetchrelay::Process
