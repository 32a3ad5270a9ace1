// What the web API exchange reads of the client's models at the moment of use: the session's
// token and sign-in state, the channel and its inner-usage switch from the settings store, and
// the graphics adapters with their driver versions.
//
// The models provide the real context, installed with Installed<RequestContext>::set; this base
// answers as a client without models does (not signed in, no token, channel "platform", no
// inner usage, no adapters), which is what Installed<RequestContext>::current() gives while none
// is installed.
#pragma once

#include <QStringList>

#include <string>

class RequestContext
{
public:
    virtual ~RequestContext() = default;
    virtual std::string sessionToken() { return {}; }
    virtual bool isSignedIn() { return false; }
    virtual std::string channel() { return "platform"; }
    virtual bool channelInnerUsage() { return false; }
    virtual QStringList displayDevices() { return {}; }
    virtual QStringList gpuDriverVersions() { return {}; }
};
