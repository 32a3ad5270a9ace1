// A bare test on the GPU framework for the tests: opens a device and reaches what the tests'
// subclasses reach.
#pragma once

#include "CommonDX.h"

#include <memory>

namespace gpu::oracle {

class GpuRig : public CommonDX {
public:
    GpuRig() { setDefaults(); }
    void setDefaults() override { parameters_ = std::make_unique<TestParameters>(); }
    bool open(int width, int height)
    {
        setWindow("rig", width, height);
        return initDevice();
    }
    void bindShader(int slot) { device_->setPixelShader(pixelShaders_[slot]); }
    unsigned shader(int slot) const { return pixelShaders_[slot]; }
};

} // namespace gpu::oracle
