#include "request_hooks.h"

#include <mutex>

namespace {
std::mutex g_lock;
RequestHooks g_hooks; // guarded by g_lock
} // namespace

void InstallRequestHooks(RequestHooks hooks)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_hooks = std::move(hooks);
}

RequestHooks CurrentRequestHooks()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_hooks;
}

std::string HookText(const std::function<std::string()> &hook)
{
    return hook ? hook() : std::string();
}
