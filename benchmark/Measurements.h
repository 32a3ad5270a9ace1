// What the benchmark form reads and measures of the machine. The program's implementation calls
// the hardware, memory and GPU code; tests give fixed facts.
#pragma once

#include <optional>
#include <string>

namespace benchmark {

struct CpuFacts
{
    std::string brand;
    int cores = 0;
    float score = 0;
};

// The main display adapter: the one with the most video memory, never one with 0 MB.
struct MainAdapter
{
    int vendorId = 0;
    int deviceId = 0;
    std::string name;
    int videoMemoryMb = 0;
};

class Measurements
{
public:
    virtual ~Measurements() = default;

    // The first non-empty disk serial of the four device paths tried in order, as read.
    virtual std::string diskSerial() = 0;
    // The processor record and its score.
    virtual CpuFacts cpu() = 0;
    virtual int physicalMemoryMb() = 0;
    virtual float memoryScore() = 0;
    virtual std::optional<MainAdapter> mainAdapter() = 0;
    virtual float gpuScore() = 0;
};

} // namespace benchmark
