#include "host_sources.h"

#include "desktop.h"

#include "DriveIdentify.h"
#include "NetworkAdapters.h"

#include <atomic>

namespace {

const HostSources &systemSources()
{
    static const platform::LinuxDriveSource drives;
    static const platform::LinuxAdapterSource adapters;
    static const QtMonitorSource monitors;
    static const HostSources sources{&drives, &adapters, &monitors, "/"};
    return sources;
}

std::atomic<const HostSources *> g_sources{nullptr};

} // namespace

void SetHostSources(const HostSources *sources)
{
    g_sources = sources;
}

const HostSources &CurrentHostSources()
{
    const HostSources *sources = g_sources;
    return sources ? *sources : systemSources();
}
