// A CPU interpreter of the pixel-shader subset: what a program computes for one pixel, with the
// same meanings the GLSL translation gives it. The GPU tests compare read-backs against it.
#pragma once

#include "GlDevice.h"
#include "ShaderAssembly.h"

#include <array>
#include <map>
#include <vector>

namespace gpu::oracle {

// A texture sampled nearest, clamped to the edge, without mip levels.
struct CpuTexture {
    int width = 0;
    int height = 0;
    std::vector<Vec4> texels;  // RGBA, top row first

    // From A8R8G8B8 texels (bytes B, G, R, A), top row first.
    static CpuTexture fromBgra(int width, int height, const std::vector<std::uint8_t>& bytes);
    Vec4 sample(float u, float v) const;
};

class ShaderInterpreter {
public:
    explicit ShaderInterpreter(ShaderProgram program);
    void setConstant(int index, const Vec4& value) { constants_[index] = value; }
    void setTexture(int stage, const CpuTexture* texture) { textures_[stage] = texture; }
    // The four colour outputs for a pixel whose texture set 0 is `texCoord0`.
    std::array<Vec4, 4> run(const Vec4& texCoord0) const;

private:
    ShaderProgram program_;
    std::map<int, Vec4> constants_;
    std::map<int, const CpuTexture*> textures_;
};

// What a target of `format` holds after `value` is written to it, read back as RGBA.
Vec4 storedAs(TargetFormat format, const Vec4& value);

// Texture set 0 at the centre of pixel (x, y) of a width x height target drawn with full-target
// geometry in texture-coordinate mode 1.
Vec4 pixelTexCoord(int x, int y, int width, int height);

} // namespace gpu::oracle
