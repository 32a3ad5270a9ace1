/*
 * Times triangles that fill one to four render targets and converts the time to bytes written per
 * second. initDevice creates the targets, setup assembles one stored program per target count, and
 * run picks the matching program, steps through the sizes, presents the first target and releases
 * everything.
 */
#include "Outputbandwidth.h"

#include "StoredPrograms.h"

#include <ostream>

namespace gpu {

Outputbandwidth::Outputbandwidth()
{
    setDefaults();
}

void Outputbandwidth::setDefaults()
{
    parameters_ = std::make_unique<OutputbandwidthParameters>();
}

bool Outputbandwidth::initDevice()
{
    const OutputbandwidthParameters& p = config();
    return CommonDX::initDevice() && createRenderTargets(p.maxSize, p.maxSize, p.renderTargets, p.components);
}

bool Outputbandwidth::setup()
{
    vertexBuffers_[PresentationQuad] = buildQuads(windowWidth_, windowHeight_, 1, 0.0f, 1);
    if (!vertexBuffers_[PresentationQuad])
        return false;
    // Programs 107 to 110 go to slots 0 to 3, so slot = target count - 1. A missing one fails
    // setup even if its count is not used.
    for (int targets = 1; targets <= 4; ++targets)
        if (!assemblePixelShader(std::string(storedProgram(kFirstProgramId + targets - 1)), targets - 1))
            return false;
    return true;
}

bool Outputbandwidth::run()
{
    OutputbandwidthParameters& p = config();
    p.texCoordMode = 1;
    // The count indexes pixelShaders_ below, so it has to be in 1..4 here.
    if (p.renderTargets < 1 || p.renderTargets > 4) {
        *diagnostics_ << "Outputbandwidth: " << p.renderTargets << " render targets, 1 to 4 expected\n";
        releaseAll();
        return false;
    }
    device_->setPixelShader(pixelShaders_[p.renderTargets - 1]);
    timedDraw(MainGeometry, p.maxSize, 10, p.texCoordMode);  // warm-up
    for (int size = p.minSize; size <= p.maxSize; size = p.multiplyStep ? size * p.sizeStep : size + p.sizeStep) {
        const double ms = timedDraw(MainGeometry, size, p.trianglesPerBatch, p.texCoordMode);
        // Assigned, not summed: the last size measured decides the score. 512 × 512 pixels, 4
        // components, 1 target and 100 triangles make 0.390625 units of 2^30 bytes; in 10 ms that
        // is about 39.06.
        score_ = ms > 0 ? static_cast<float>(double(size) * size * (p.components * 4.0 * p.renderTargets * p.trianglesPerBatch)
                                             / 1073741824.0 / (ms / 1000.0))
                        : 0.0f;
        // Such a step would repeat the same size or move away from maxSize.
        if (p.sizeStep < 1 || (p.multiplyStep && p.sizeStep == 1))
            break;
    }
    presentFirstTarget();
    releaseAll();
    return true;
}

} // namespace gpu
