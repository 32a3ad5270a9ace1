// The facts and scores of this machine: disk serial, processor, memory, display adapters, the
// memory test and the GPU tests. Creating it routes their log lines into the benchmark log.
#pragma once

#include "Measurements.h"

namespace benchmark {

class MachineMeasurements : public Measurements
{
public:
    MachineMeasurements();

    std::string diskSerial() override;
    CpuFacts cpu() override;
    int physicalMemoryMb() override;
    float memoryScore() override;
    std::optional<MainAdapter> mainAdapter() override;
    float gpuScore() override;
};

} // namespace benchmark
