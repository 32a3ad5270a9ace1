// What the K204 pipeline asks of the client's models above it: the game's start path in the
// client's settings, the redownload-check usage event, the global download limit, the desktop
// shortcut and the title's GPU configuration. The client installs its implementation at start
// with Installed<LauncherHost>::set; this base answers as a client without models: nothing
// stored, nothing sent, no limit, no reply.
#pragma once

#include <QString>

#include <functional>

struct GPUConfigResp;

class LauncherHost
{
public:
    virtual ~LauncherHost() = default;
    virtual void setStartupPath(int /*gameId*/, const QString & /*relativePath*/) {}
    virtual void pkgRedownloadCheck(int /*gameId*/) {}
    virtual bool limitDownloadSpeed() { return false; }
    // KiB per second.
    virtual int limitDownloadSpeedValue() { return 0; }
    virtual void createDesktopShortcutDefault(int /*gameId*/) {}
    // Fetches the title's GPU configuration; `done` runs once with the reply.
    using GpuConfigDone = std::function<void(const GPUConfigResp &)>;
    virtual void fetchGpuConfig(GpuConfigDone /*done*/) {}
};
