#include "b27_game_repair.h"

#include "delay_loaded_dll.h"
#include "qlog.h"
#include "system_util.h"
#include "text_convert.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

constexpr const char kB27GameRepairSource[] = "native\\b27_game_repair";
constexpr const char kLibrary[] = "libZorvaGamesRepairGameSDK.so";
constexpr const char kBuildVersion[] = "1.0.0.0";

using SuccessCallback = void (*)();
using FailureCallback = void (*)(int code, const char *message);
using GetInstanceFn = void *(*)();
using CheckRepairStatusFn = bool (*)(void *, int, SuccessCallback, FailureCallback);
using MarkContentCorruptFn = bool (*)(void *, int, const char *);
using ReleaseInstanceFn = void (*)(void **);

std::atomic<RepairReporter> g_reporter{nullptr};

void Report(int kind, int code, const char *message)
{
    if (const RepairReporter reporter = g_reporter)
        reporter(kind, code, message);
}

void OnSuccess()
{
    Report(1, 0, "");
}

void OnFailure(int code, const char *message)
{
    Report(0, code, message ? message : "");
}

} // namespace

struct RepairSdkHolder
{
    ~RepairSdkHolder()
    {
        if (instance && release)
            release(&instance);
    }

    std::mutex lock;
    void *instance = nullptr; // guarded by lock, as the entry points
    GetInstanceFn getInstance = nullptr;
    CheckRepairStatusFn checkRepairStatus = nullptr;
    MarkContentCorruptFn markContentCorrupt = nullptr;
    ReleaseInstanceFn release = nullptr;
    std::string version = "0.0.0.0";
};

void SetRepairReporter(RepairReporter reporter)
{
    g_reporter = reporter;
}

RepairSdkHolder *GetRepairSdkInstance()
{
    static RepairSdkHolder holder;
    return &holder;
}

bool LoadRepairSdk(RepairSdkHolder *holder)
{
    std::lock_guard<std::mutex> lock(holder->lock);
    if (holder->instance)
        return true;
    std::vector<void *> entries;
    if (!DelayLoadedDll::LoadAllImports(
            kLibrary, {"GetInstance", "checkRepairStatus", "markContentCorrupt", "ReleaseInstance"},
            entries))
        return false;
    holder->getInstance = reinterpret_cast<GetInstanceFn>(entries[0]);
    holder->checkRepairStatus = reinterpret_cast<CheckRepairStatusFn>(entries[1]);
    holder->markContentCorrupt = reinterpret_cast<MarkContentCorruptFn>(entries[2]);
    holder->release = reinterpret_cast<ReleaseInstanceFn>(entries[3]);
    holder->version = GetFileVersionText(Utf8ToWString(DelayLoadedDll::PathBeside(kLibrary)));
    if (!IsVersionAtLeast(holder->version, kBuildVersion)) {
        qbase::LogPrintHooked(8, kB27GameRepairSource, __LINE__, "Current ZorvaGamesRepairGamesSDK version %s < build version %s",
                        holder->version.c_str(), kBuildVersion);
    }
    holder->instance = holder->getInstance();
    if (!holder->instance) {
        qbase::LogPrintHooked(6, kB27GameRepairSource, __LINE__, "Failed to GetInstance() from ZorvaGamesRepairGamesSDK");
        return false;
    }
    return true;
}

bool RepairSdkCheckStatus(RepairSdkHolder *holder, int value)
{
    void *instance;
    CheckRepairStatusFn check;
    {
        std::lock_guard<std::mutex> lock(holder->lock);
        instance = holder->instance;
        check = holder->checkRepairStatus;
    }
    if (!instance) {
        static constexpr char kText[] = "Unloaded B27RepairGamesSDK, failed to checkRepairStatus()";
        qbase::LogPrintHooked(6, kB27GameRepairSource, __LINE__, "%s", kText);
        Report(0, -1, kText);
        return false;
    }
    return check(instance, value, &OnSuccess, &OnFailure);
}

bool RepairSdkMarkContentCorrupt(RepairSdkHolder *holder, int type, const char *text)
{
    void *instance;
    MarkContentCorruptFn mark;
    {
        std::lock_guard<std::mutex> lock(holder->lock);
        instance = holder->instance;
        mark = holder->markContentCorrupt;
    }
    if (!instance) {
        qbase::LogPrintHooked(6, kB27GameRepairSource, __LINE__,
                        "Unloaded B27RepairGamesSDK, failed to markContentCorrupt()");
        return false;
    }
    return mark(instance, type, text ? text : "");
}
