// Where the library reads facts about the machine: the physical drives, the network adapters,
// the display monitors and the machine-id files. The process uses the system's; tests install
// fakes, as they replace the clock.
#pragma once

#include "text_convert.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class AdapterSource;
class DriveSource;
} // namespace platform

// Stand-in for the display monitors (EnumDisplayMonitors, GetMonitorInfo, the current display
// mode, MonitorFromWindow).
struct MonitorInfo
{
    std::uintptr_t handle = 0; // HMONITOR stand-in, never 0
    Rect rect;                 // in the desktop's coordinates
    std::int32_t modeWidth = 0;  // the display mode in pixels
    std::int32_t modeHeight = 0;
};

class MonitorSource
{
public:
    virtual ~MonitorSource() = default;
    virtual std::vector<MonitorInfo> monitors() const = 0;
    // The monitor holding the window's centre; 0 when there is none or the window is unknown.
    virtual std::uintptr_t monitorOfWindow(std::uint64_t window) const = 0;
};

struct HostSources
{
    const platform::DriveSource *drives = nullptr;
    const platform::AdapterSource *adapters = nullptr;
    const MonitorSource *monitors = nullptr;
    // "etc/machine-id" and "var/lib/dbus/machine-id" are read below this folder.
    std::string root = "/";
};

// Installs `sources` (null: the system's again); they must outlive their use.
void SetHostSources(const HostSources *sources);
const HostSources &CurrentHostSources();
