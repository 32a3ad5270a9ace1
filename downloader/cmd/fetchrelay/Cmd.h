// What the entry needs of the download engine: making the one download command of the process,
// its runs, its pause and its state reports, and the engine's SSD flag.
#pragma once

#include "CmdOption.h"
#include "base/task/Context.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fetchrelay::cmd {

// NewCmd's arguments.
struct CmdInit
{
    std::int64_t gameId = 0;
    std::int64_t contentId = 0;
    std::string path;
    std::string env;
    bool oversea = false;
    std::string targetVersion;
    std::string originVersion;
    std::vector<DLCInfo> targetDLCs;
    std::vector<DLCInfo> originDLCs;
    bool isRepairMode = false;
    std::string repairListPath;
    std::string deviceId;
    std::string appVersion;
    std::string secKeyPath;
    std::string version;           // the downloader's own version
    std::vector<std::string> args; // the command line after the program name
};

using SendFunction = std::function<void(int code, const std::string &data)>;

class Cmd
{
public:
    virtual ~Cmd() = default;
    // One run under `ctx`; returns when the run ends (a failure unwinds as a coded failure).
    virtual void Download(const ContextPtr &ctx) = 0;
    // Cancels the run with `cancel`, waits for it to end and reports the stopped state.
    virtual void Pause(const CancelFunc &cancel) = 0;
    virtual bool IsDownloading() const = 0;
    virtual bool IsPausing() const = 0;
    // Every state change and progress record goes out through `send`.
    virtual void InitCallback(SendFunction send) = 0;
};

class Engine
{
public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<Cmd> NewCmd(const CmdInit &init) = 0;
    virtual void SetDownloadIsSSD(bool isSSD) = 0;
};

} // namespace fetchrelay::cmd
