#include "init_parameters.h"
#include "storage_host.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex g_lock;
InitParameters g_parameters; // guarded by g_lock
std::atomic<StorageHost *> g_host{nullptr};
} // namespace

InitParameters GetInitParameters()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_parameters;
}

void ModifyInitParameters(const std::function<void(InitParameters &)> &change)
{
    std::lock_guard<std::mutex> lock(g_lock);
    change(g_parameters);
}

void ResetInitParameters()
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_parameters = InitParameters();
}

void InstallStorageHost(StorageHost *host)
{
    g_host = host;
}

StorageHost *CurrentStorageHost()
{
    return g_host;
}
