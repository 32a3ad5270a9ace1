// The common base of the GPU tests: a device with render targets, geometry and pixel shaders, the
// operations the tests combine, and `timedDraw`, which times a batch between two GPU flushes.
// `startGpuTest` takes a test through `initDevice`, `setup` and `run`. Operations report success
// as true; their diagnostics go to the diagnostic stream (standard output unless set).
#pragma once

#include "GlDevice.h"

#include <array>
#include <iosfwd>
#include <memory>
#include <string>

namespace gpu {

// Common members of a test's parameter record; each test derives its own.
struct TestParameters {
    virtual ~TestParameters() = default;
    int width = 512;       // window and device size in pixels
    int height = 512;
    int components = 4;    // 1 to 4: selects the render-target format
    bool triangles = true; // full-target triangles, else quads
    int tileSize = 0;      // 0: whole-target draws, else the side of the scissor tiles
    int texCoordMode = 1;  // 1: coordinates run 0 to 1 across the target, 0: all zero
};

constexpr int kMaxRenderTargets = 16;  // MAXNUMRTS

class CommonDX {
public:
    virtual ~CommonDX();
    CommonDX(const CommonDX&) = delete;
    CommonDX& operator=(const CommonDX&) = delete;

    virtual void setDefaults() = 0;
    // Builds `count` triangles, each covering one scissor tile of a size x size target (tile
    // rows, then columns, repeated); 0 when the buffer cannot be made or no tile fits the target.
    virtual unsigned buildTiledTriangles(int size, int count, float depth, int texCoordMode);
    // `count` triangles (0, 0), (0, 2h), (2w, 0), each covering the whole target once.
    virtual unsigned buildTriangles(int width, int height, int count, float depth, int texCoordMode);
    // `count` quads of two triangles covering width x height.
    virtual unsigned buildQuads(int width, int height, int count, float depth, int texCoordMode);
    virtual bool initDevice();
    virtual bool setup() { return true; }
    // Builds the geometry of a draw batch into vertex-buffer slot `slot` (releasing what it held)
    // and reports the number of triangles to draw; false when it cannot be built.
    virtual bool makeGeometry(int slot, int size, int count, float depth, int texCoordMode, int* triangles);
    // Creates up to 16 targets of width x height, binds those the device can take, clears them
    // to opaque black.
    virtual bool createRenderTargets(int width, int height, int count, int components);
    // Draws a batch of `count` full-target triangles (or quads, or tiles) on a size x size
    // target with the bound program; returns its time in milliseconds, 0 when the batch could
    // not be drawn whole (no geometry, no tile fits the target, no program or target bound).
    virtual double timedDraw(int slot, int size, int count, int texCoordMode);
    virtual bool run() { return true; }
    virtual void releaseAll();

    // Assembles `text` into pixel-shader slot `slot`; on failure the assembler's error goes to
    // the benchmark log.
    bool assemblePixelShader(const std::string& text, int slot);

    void setWindow(const std::string& name, int width, int height);
    const std::string& windowName() const { return windowName_; }
    void setDiagnostics(std::ostream& stream) { diagnostics_ = &stream; }
    TestParameters& parameters() { return *parameters_; }
    GlDevice* device() const { return device_.get(); }
    unsigned renderTargetTexture(int index) const { return renderTargets_[index]; }

    static const char* formatName(TargetFormat format);

protected:
    CommonDX();
    // Next target in rotation: advances the written and the read index, binds the written
    // target as render target 0 and the read one to stage 2.
    void advanceRotation();
    // Draws the first render target onto the back buffer, as a device presents it.
    void presentFirstTarget();

    std::ostream* diagnostics_;
    std::unique_ptr<TestParameters> parameters_;
    std::unique_ptr<GlDevice> device_;
    bool created_ = false;
    int rotationCount_ = 0;
    int writtenTarget_ = 0;
    int readTarget_ = 1;
    std::string windowName_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    enum { MainGeometry, SecondGeometry, PresentationQuad };
    std::array<unsigned, 3> vertexBuffers_{};
    std::array<unsigned, kMaxRenderTargets> renderTargets_{};
    unsigned backBuffer_ = 0;
    std::array<unsigned, kMaxRenderTargets> inputTextures_{};
    std::array<unsigned, kMaxRenderTargets> pixelShaders_{};
    unsigned presentShader_ = 0;
};

// Runs one test: `initDevice`, then `setup` when that succeeded, then `run` when both did. There
// is no window: the name and size are kept with the test.
void startGpuTest(const std::string& name, CommonDX& test, int width, int height);

} // namespace gpu
