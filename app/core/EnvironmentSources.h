// What the environment table reads of the client's models at the moment of use: the debug web
// host and the interface language and machine GUID of the settings store, the session's token,
// and the R418 title's patch checksum path of the game library.
//
// The models provide the real sources, installed with Installed<EnvironmentSources>::set; this
// base answers as a client without models does (no debug host, no language, no GUID, no token,
// no patch path), which is what Installed<EnvironmentSources>::current() gives while none is
// installed.
#pragma once

#include <QString>

#include <string>

class EnvironmentSources
{
public:
    virtual ~EnvironmentSources() = default;
    virtual std::string debugWebViewDomain() { return {}; }
    virtual QString language() { return {}; }
    virtual QString machineGuid() { return {}; }
    virtual std::string sessionToken() { return {}; }
    virtual QString patchMd5FilePath(int /*gameId*/) { return {}; }
};
