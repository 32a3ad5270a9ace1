// Which processes hold a file (through the restart manager of the platform layer), that list as
// a text table, and a mutex wait bounded by a time-out and a context.
#pragma once

#include "FileHolders.h"

#include "base/task/Clock.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fetchrelay::utils {

using RM_PROCESS_INFO = platform::RM_PROCESS_INFO;

// The names of the restart manager's application types; empty for a type not listed.
std::string ApplicationTypeName(std::uint32_t type);
std::string GetAppName(const RM_PROCESS_INFO &info);
std::string GetServiceShortName(const RM_PROCESS_INFO &info);

class RestartManager
{
public:
    // A manager over `api`; with `autoSessionOn` the session is started at once.
    static Result<std::unique_ptr<RestartManager>> NewRestartManager(
        bool autoSessionOn, platform::RestartManagerApi &api = platform::restartManager());

    Error StartSession();
    // At most 64 paths.
    Error RegisterResources(const std::vector<std::string> &filePaths);
    Result<std::vector<RM_PROCESS_INFO>> GetList();
    Error EndSession();

private:
    explicit RestartManager(platform::RestartManagerApi &api) : m_api(api) {}

    platform::RestartManagerApi &m_api;
    std::uint32_t sessionHandle = 0;
    char16_t sessionKey[256] = {};
    bool is_session_start = false;
};

class Unlocker
{
public:
    explicit Unlocker(platform::RestartManagerApi &api = platform::restartManager()) : m_api(api) {}
    // The processes that hold any of the files; the session is always ended.
    Result<std::vector<RM_PROCESS_INFO>> FindLockProcessInfo(const std::vector<std::string> &filePaths);

private:
    platform::RestartManagerApi &m_api;
};

// The list as a table of four columns with a heading line; empty for an empty list.
std::string GetProcessInfoListString(const std::vector<RM_PROCESS_INFO> &pinfos);

// True when `mutex` was taken (the caller then holds it); false after `timeout` or when `ctx`
// ends. Tries every 50 ms.
bool LockWithTimeout(const ContextPtr &ctx, std::mutex &mutex, Duration timeout,
                     Clock &clock = Clock::real());

} // namespace fetchrelay::utils
