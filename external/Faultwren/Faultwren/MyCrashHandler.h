// The crash-report library's interface as the client uses it: one handler object that takes
// key-value parameters, a product name, a crash callback and an upload-result callback, and is
// then started.
#pragma once

#define FAULTWREN_API __attribute__((visibility("default")))

class FAULTWREN_API MyCrashHandler
{
public:
    // Called on the crashing thread before the report is written.
    using CrashCallback = void (*)();
    // Called with the service's answer text and status code once a report was sent.
    using UploadCallback = void (*)(const char *text, int code);

    // The process's single handler.
    static MyCrashHandler *getInstance();

    // Sets (or replaces) one parameter of every later report. The texts are copied.
    void setParam(const char *key, const char *value);
    void setProductName(const char *name);
    void setCrashCallback(CrashCallback callback);
    void setUploadCallback(UploadCallback callback);
    // Installs the handler; true when it is active.
    bool start();

private:
    MyCrashHandler() = default;
};
