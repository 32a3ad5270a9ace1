// Process-wide hooks of the GPU tests: the log the program installs, the performance counter they
// time with and the device they open. Tests replace the counter and the device opener.
#pragma once

#include "GlDevice.h"
#include "GpuScore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gpu {

// Hands a line to the installed log hook, if any.
void logLine(LogLevel level, const std::string& message);

// The performance counter: CLOCK_MONOTONIC in nanoseconds unless a source is installed.
constexpr std::int64_t kCounterFrequency = 1000000000;
using CounterSource = std::function<std::int64_t()>;
void setCounterSource(CounterSource source);  // empty restores the monotonic clock
std::int64_t readCounter();

using DeviceOpener = std::function<std::unique_ptr<GlDevice>(std::string* error)>;
void setDeviceOpener(DeviceOpener opener);  // empty restores GlDevice::open
std::unique_ptr<GlDevice> openDevice(std::string* error);

} // namespace gpu
