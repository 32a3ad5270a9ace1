// The download-acceleration library's interface as the client imports it: one download interface
// that takes JSON command texts, and a listener that the library calls back on its own threads.
// The operations' order is the library's: callers rely on it.
#pragma once

#define VARSK_HELVO_API __attribute__((visibility("default")))

namespace VarskHelvo {

class IVarskDownloadListener
{
public:
    // A progress report (JSON) of the running job.
    virtual void onProgress(const char *json) = 0;
    // A finish report (JSON); for a finished block `data` holds its bytes during the call.
    virtual void onFinish(const char *json, const void *data) = 0;

protected:
    ~IVarskDownloadListener() = default;
};

class VARSK_HELVO_API IVarskDownloadInterface
{
public:
    // The library's one interface; never freed.
    static IVarskDownloadInterface *getDLInst();

    virtual void setListener(IVarskDownloadListener *listener) = 0;
    // Takes one zero-terminated UTF-8 JSON command; the library copies what it keeps.
    virtual void extendFunc(const char *command) = 0;

protected:
    ~IVarskDownloadInterface() = default;
};

} // namespace VarskHelvo
