// How fast the GPU writes render targets.
#pragma once

#include "CommonDX.h"

namespace gpu {

struct OutputbandwidthParameters : TestParameters {
    int minSize = 512;
    int maxSize = 512;
    int sizeStep = 1;
    bool multiplyStep = false;  // multiply instead of adding the size step
    int renderTargets = 1;      // 1 to 4
    int trianglesPerBatch = 100;
};

class Outputbandwidth : public CommonDX {
public:
    // Resource ids of the programs for one to four render targets.
    static constexpr int kFirstProgramId = 107;

    Outputbandwidth();
    void setDefaults() override;
    bool initDevice() override;
    bool setup() override;
    bool run() override;

    OutputbandwidthParameters& config() { return static_cast<OutputbandwidthParameters&>(*parameters_); }
    // 2^30 bytes per second, counted at four bytes a component.
    float score() const { return score_; }

private:
    float score_ = 0;
};

} // namespace gpu
