// What the K204 pipeline asks of the client's models above it: the game's start path in the
// client's settings, the redownload-check usage event, the global download limit, the desktop
// shortcut, the title's GPU configuration, the game's install path and download time in the
// client's settings, the pipeline's usage events, the game start with its watch and the service's
// drop file. The client installs its implementation at start with Installed<LauncherHost>::set; this
// base answers as a client without models: nothing stored, nothing sent, no limit, no reply, no
// game started. Any thread unless a call says otherwise.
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

    // The game's install folder in the client's settings; empty when none is stored.
    virtual QString installPath(int /*gameId*/) { return {}; }
    virtual void clearInstallPath(int /*gameId*/) {}
    virtual void setDownloadTime(int /*gameId*/, qint64 /*secondsSinceEpoch*/) {}
    // Usage events: a pipeline download starts; the title exited during a title-driven download.
    virtual void installGameStart(int /*gameId*/) {}
    virtual void exitExceptionOnDownload() {}

    // Starts the game through the client's game start and waits for it to be handed over; the
    // started process's id, 0 or less when none started. Called on a worker's own thread.
    virtual qint64 startGame(int /*gameId*/) { return 0; }
    // Asks the running-game model to watch the started game of the edition.
    virtual void startMonitorGameState(int /*gameId*/, int /*edition*/) {}
    // Writes the service's drop file of the game (a title-driven download completed).
    virtual void createInstallFileForServer(int /*gameId*/) {}
};
