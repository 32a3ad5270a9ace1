// What the downloader's shell (entry, set-up, signature policy) calls of the engine's shared
// services: the storage layout, the guarded file operations and the disk-size query, the global
// rate limiter, the analytics client, the path-permission repair switch and the process-lock
// report. They are built with the engine's other shared services; whoever builds them installs
// them here before the entry runs, and tests install fakes.
#pragma once

#include "base/File.h"
#include "base/task/Context.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fetchrelay::download {

// The folders of the game's storage tree that the shell needs.
struct StorageLayout
{
    std::string GamePath;          // the cleaned game folder
    std::string DownloadingPath;   // <game>/.dlstorage/downloading
    std::string SafeCheckRootPath; // root of the path-safety check
};

struct DiskSize
{
    std::uint64_t total = 0;
    std::uint64_t free = 0;
    Error err;
};

// The analytics client's start values.
struct TallyoOptions
{
    std::string appKey, deviceId, sysVer, uid, appVer, channel, subChannel, locale, macAddr;
    bool isSSD = false;
    int delay = 60;
    std::int64_t gameId = 0, contentId = 0;
    std::string originVersion, targetVersion;
    bool oversea = false;
};

struct ShellServices
{
    // Makes the storage layout for the content id (mode 2); may unwind with a panic-level log.
    std::function<StorageLayout(std::int64_t appContentId, const std::string &gamePath, int mode)>
        NewFileManager;
    // The retrying file operations that replace the log's own.
    std::function<Result<File>(const std::string &path, int flags, unsigned perm)>
        OpenFileAutoCreate;
    std::function<Error(const std::string &oldPath, const std::string &newPath)> RenameFile;
    std::function<DiskSize(const std::string &path)> GetDiskSize;
    // Bytes per second, 0 for none.
    std::function<void(std::int64_t bytesPerSecond)> SetGlobalRateLimit;
    // Starts the analytics client; returns at once when the client is up or failed.
    std::function<Error(const ContextPtr &ctx, const TallyoOptions &options)> InitTallyo;
    // Logs one analytics event; returns at once and never fails the caller.
    std::function<void(const std::string &eventName, const nlohmann::json &data, bool delay)>
        LogEvent;
    std::function<void(bool on)> SetPermissionFixEnabled;
    // (number of paths held by processes, "{...}" report text)
    std::function<std::pair<int, std::string>(const std::vector<std::string> &paths)>
        CheckProcessLock;
};

// The process's services (each empty until installed).
ShellServices &services();

} // namespace fetchrelay::download
