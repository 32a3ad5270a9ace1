#include "MachineMeasurements.h"

#include "BenchmarkLog.h"
#include "GpuScore.h"
#include "HardwareInfo.h"
#include "MemoryBandwidth.h"

namespace benchmark {

MachineMeasurements::MachineMeasurements()
{
    setHardwareLog([](const std::string &line) { logInfo("%s", line.c_str()); });
    gpu::setLogHook([](gpu::LogLevel level, const std::string &message) {
        switch (level) {
        case gpu::LogLevel::Error:
            logError("%s", message.c_str());
            break;
        case gpu::LogLevel::Information:
            logInfo("%s", message.c_str());
            break;
        case gpu::LogLevel::Debug:
            logDebug("%s", message.c_str());
            break;
        }
    });
}

std::string MachineMeasurements::diskSerial()
{
    return firstDiskSerial();
}

CpuFacts MachineMeasurements::cpu()
{
    CpuRecord record;
    readCpuRecord(record);
    return {record.brand(), record.cores, cpuScore(record)};
}

int MachineMeasurements::physicalMemoryMb()
{
    return ::benchmark::physicalMemoryMb();
}

float MachineMeasurements::memoryScore()
{
    return memoryBandwidthScore();
}

std::optional<MainAdapter> MachineMeasurements::mainAdapter()
{
    DisplayAdapterList list;
    listDisplayAdapters(list);
    const DisplayAdapter *main = list.mainAdapter();
    if (!main)
        return std::nullopt;
    return MainAdapter{static_cast<int>(main->vendorId), static_cast<int>(main->deviceId),
                       main->name, static_cast<int>(main->videoMemoryMb)};
}

float MachineMeasurements::gpuScore()
{
    return gpu::gpuScore();
}

} // namespace benchmark
