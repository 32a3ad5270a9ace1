// What the K204 configuration asks of the client's models above it: the game's start path in
// the client's settings, the redownload-check usage event and the global download limit. The
// client installs its implementation at start with Installed<LauncherHost>::set; this base
// answers as a client without models: nothing stored, nothing sent, no limit.
#pragma once

#include <QString>

class LauncherHost
{
public:
    virtual ~LauncherHost() = default;
    virtual void setStartupPath(int /*gameId*/, const QString & /*relativePath*/) {}
    virtual void pkgRedownloadCheck(int /*gameId*/) {}
    virtual bool limitDownloadSpeed() { return false; }
    // KiB per second.
    virtual int limitDownloadSpeedValue() { return 0; }
};
