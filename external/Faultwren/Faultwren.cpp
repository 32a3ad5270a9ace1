#include "Faultwren/FaultwrenStub.h"

#include <map>
#include <mutex>

namespace {

struct HandlerState
{
    std::mutex mutex;
    std::vector<std::string> record;
    std::map<std::string, std::string> params;
    MyCrashHandler::CrashCallback crashCallback = nullptr;
    MyCrashHandler::UploadCallback uploadCallback = nullptr;
};

HandlerState &state()
{
    static HandlerState instance;
    return instance;
}

std::string text(const char *value)
{
    return value ? std::string(value) : std::string();
}

void append(std::string line)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().record.push_back(std::move(line));
}

} // namespace

MyCrashHandler *MyCrashHandler::getInstance()
{
    static MyCrashHandler handler;
    return &handler;
}

void MyCrashHandler::setParam(const char *key, const char *value)
{
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().params[text(key)] = text(value);
    }
    append("param " + text(key) + "=" + text(value));
}

void MyCrashHandler::setProductName(const char *name)
{
    append("product " + text(name));
}

void MyCrashHandler::setCrashCallback(CrashCallback callback)
{
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().crashCallback = callback;
    }
    append("crashCallback");
}

void MyCrashHandler::setUploadCallback(UploadCallback callback)
{
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().uploadCallback = callback;
    }
    append("uploadCallback");
}

bool MyCrashHandler::start()
{
    append("start");
    return true;
}

std::vector<std::string> faultwrenStubRecord()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().record;
}

std::string faultwrenStubParam(const std::string &key)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    const auto it = state().params.find(key);
    return it == state().params.end() ? std::string() : it->second;
}

bool faultwrenStubRaiseCrash()
{
    MyCrashHandler::CrashCallback callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        callback = state().crashCallback;
    }
    if (callback)
        callback();
    return callback != nullptr;
}

bool faultwrenStubReportUpload(const char *text, int code)
{
    MyCrashHandler::UploadCallback callback = nullptr;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        callback = state().uploadCallback;
    }
    if (callback)
        callback(text, code);
    return callback != nullptr;
}

void faultwrenStubReset()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().record.clear();
    state().params.clear();
    state().crashCallback = nullptr;
    state().uploadCallback = nullptr;
}
