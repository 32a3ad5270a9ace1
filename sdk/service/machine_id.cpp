#include "machine_id.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<MachineGuidReader> g_reader{nullptr};
std::mutex g_lock;
std::string g_digest; // guarded by g_lock

bool Read(std::string &id, int level)
{
    const MachineGuidReader reader = g_reader;
    return reader && reader(id, level);
}

} // namespace

void SetMachineGuidReader(MachineGuidReader reader)
{
    g_reader = reader;
}

std::string GetMachineIdDigest()
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_digest.empty()) {
        std::string id;
        if (Read(id, 0))
            g_digest = id;
    }
    return g_digest;
}

bool RefreshMachineId()
{
    std::string id;
    const bool read = Read(id, 1);
    std::lock_guard<std::mutex> lock(g_lock);
    g_digest = id;
    return read;
}
