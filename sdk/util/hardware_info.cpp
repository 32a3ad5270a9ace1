#include "hardware_info.h"

#include "host_sources.h"
#include "system_util.h"

#include "DriveIdentify.h"
#include "FileVersion.h"

#include <mutex>
#include <vector>

namespace {

struct MonitorScale
{
    std::uintptr_t handle;
    double horizontal;
    double vertical;
};

std::mutex g_monitorsLock;
std::vector<MonitorScale> g_monitors; // guarded by g_monitorsLock

double ratio(std::int32_t pixels, std::int32_t units)
{
    return units == 0 ? 1.0 : static_cast<double>(pixels) / units;
}

} // namespace

std::string GetHardDriveSerial(int strategy)
{
    static std::mutex queryLock;
    std::lock_guard<std::mutex> lock(queryLock);
    const struct
    {
        platform::DriveReader reader;
        int highestStrategy;
    } readers[] = {
        {platform::DriveReader::AdminRights, 0},
        {platform::DriveReader::ZeroRights, 1},
        {platform::DriveReader::Smart, 2},
    };
    const platform::DriveSource &drives = *CurrentHostSources().drives;
    for (const auto &entry : readers) {
        if (strategy > entry.highestStrategy)
            continue;
        const platform::DriveReading reading = platform::readDriveSerial(entry.reader, drives);
        if (reading.success)
            return reading.serial;
    }
    return {};
}

void EnumMonitors()
{
    const std::vector<MonitorInfo> monitors = CurrentHostSources().monitors->monitors();
    std::vector<MonitorScale> scales;
    for (const MonitorInfo &monitor : monitors) {
        scales.push_back({monitor.handle,
                          ratio(monitor.modeWidth, monitor.rect.right - monitor.rect.left),
                          ratio(monitor.modeHeight, monitor.rect.bottom - monitor.rect.top)});
    }
    std::lock_guard<std::mutex> lock(g_monitorsLock);
    g_monitors = std::move(scales);
}

float GetWindowMonitorScale(std::uint64_t window)
{
    const std::uintptr_t monitor = CurrentHostSources().monitors->monitorOfWindow(window);
    std::lock_guard<std::mutex> lock(g_monitorsLock);
    for (const MonitorScale &scale : g_monitors) {
        if (monitor != 0 && scale.handle == monitor)
            return static_cast<float>(scale.horizontal);
    }
    return 1.0f;
}

std::atomic<std::uint64_t> *GetGameWindowHandle()
{
    static std::atomic<std::uint64_t> handle{0};
    return &handle;
}

HostVersion ReadHostVersion(const std::u16string &exePath)
{
    HostVersion version;
    if (const auto numbers = platform::versionFromElfNote(WStringToUtf8(exePath))) {
        version.fileVersion = numbers->text();
        version.productVersion = version.fileVersion;
    }
    return version;
}

const HostVersion &GetHostVersion()
{
    static const HostVersion version = ReadHostVersion(GetHostExePath());
    return version;
}

std::string GetGameVersionText()
{
    const HostVersion &version = GetHostVersion();
    if (!version.productVersion.empty())
        return version.productVersion;
    return version.fileVersion.empty() ? "0" : version.fileVersion;
}
