/*
 * Keeps the log hook, counter source and device opener in function-local statics, constructed on
 * first use, so a setter also works during static initialisation. A reader tests its hook at the
 * call and falls back when the hook is empty.
 */
#include "GpuHooks.h"

#include <ctime>

namespace gpu {

namespace {

LogHook& logHook()
{
    static LogHook hook;
    return hook;
}

CounterSource& counterSource()
{
    static CounterSource source;
    return source;
}

DeviceOpener& deviceOpener()
{
    static DeviceOpener opener;
    return opener;
}

} // namespace

void setLogHook(LogHook hook)
{
    logHook() = std::move(hook);
}

void logLine(LogLevel level, const std::string& message)
{
    if (logHook())
        logHook()(level, message);
}

void setCounterSource(CounterSource source)
{
    counterSource() = std::move(source);
}

std::int64_t readCounter()
{
    if (counterSource())
        return counterSource()();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // One tick is a nanosecond: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(now.tv_sec) * kCounterFrequency + now.tv_nsec;
}

void setDeviceOpener(DeviceOpener opener)
{
    deviceOpener() = std::move(opener);
}

std::unique_ptr<GlDevice> openDevice(std::string* error)
{
    return deviceOpener() ? deviceOpener()(error) : GlDevice::open(error);
}

} // namespace gpu
