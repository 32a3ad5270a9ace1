// Stands in for the Direct3D 9 device of the GPU tests: an OpenGL 3.3 core context made current
// without a surface on an EGL surfaceless display (a render node when there is one, the software
// renderer otherwise). Render targets are textures on one framebuffer; textures sample nearest,
// without mip levels, clamped to the edge; geometry is pre-transformed 68-byte vertices; pixel
// shaders are the assembly subset translated to GLSL. Objects are plain handles (0 = none) owned
// by the device and freed with its context. Call everything on the thread that opened it.
#pragma once

#include "ShaderAssembly.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gpu {

enum class TargetFormat { R32F, RG32F, RGBA8 };

// Pre-transformed position (x, y, z, 1/w) in pixels, a diffuse colour (A8R8G8B8) and six
// texture-coordinate sets: the flexible vertex format 0x644.
struct Vertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    std::uint32_t colour = 0;
    float tex[6][2] = {};
};
static_assert(sizeof(Vertex) == 68, "the vertex stride is 68 bytes");

// A rectangle in pixels, top-left origin, right and bottom exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

class GlDevice {
public:
    // Opens a display and a 3.3 core context and makes it current. Nothing when there is no
    // display, no such context or no framebuffer; `error` then says why.
    static std::unique_ptr<GlDevice> open(std::string* error);
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    int maxColorAttachments() const { return maxColorAttachments_; }

    // A texture usable as render target and as input; 0 when it cannot be created.
    unsigned createTexture(int width, int height, TargetFormat format);
    // Fills a texture from A8R8G8B8 texels (bytes B, G, R, A), top row first.
    void fillBgra(unsigned texture, const std::vector<std::uint8_t>& texels);
    void releaseTexture(unsigned texture);

    // Binds a texture as colour target `index` (0 unbinds); indexes beyond the attachment limit
    // are refused with false.
    bool setRenderTarget(int index, unsigned texture);
    unsigned renderTarget(int index) const;
    void setTexture(int stage, unsigned texture);
    // Clears the bound targets.
    void clear(const Vec4& colour);

    // Translates and links a program; 0 and `error` when the driver refuses it.
    unsigned createPixelShader(const ShaderProgram& program, std::string* error);
    // The same from GLSL written for `program`'s interface (its samplers, constants, outputs).
    unsigned createPixelShader(const std::string& glsl, const ShaderProgram& program, std::string* error);
    void setPixelShader(unsigned shader);
    unsigned pixelShader() const { return currentShader_; }
    void setConstant(int index, const Vec4& value);

    unsigned createVertexBuffer(const std::vector<Vertex>& vertices);
    void releaseVertexBuffer(unsigned buffer);
    void setStream(unsigned buffer);
    unsigned stream() const { return stream_; }
    // Draws `triangles` triangles of the stream from `firstVertex`, with viewport and
    // clip-space mapping over the size of render target 0. False, drawing nothing, without a
    // bound program, without a target or with targets the device cannot draw into.
    bool drawTriangles(int firstVertex, int triangles);

    Rect scissor() const;
    void setScissor(const Rect& rect);
    void enableScissor(bool on);
    bool scissorEnabled() const;

    // Waits until the GPU has finished every command issued so far.
    void flush();

    // Render target `index` read back as RGBA floats, top row first.
    std::vector<Vec4> readTarget(int index) const;

private:
    struct Context;
    struct Shader;
    explicit GlDevice(std::unique_ptr<Context> context);
    bool prepareDraw();
    void targetSize(int* width, int* height) const;

    std::unique_ptr<Context> context_;
    int maxColorAttachments_ = 0;
    int maxDrawBuffers_ = 0;
    unsigned framebuffer_ = 0;
    unsigned vertexArray_ = 0;
    unsigned vertexShader_ = 0;
    std::vector<unsigned> targets_;
    struct Size {
        int width, height;
    };
    std::map<unsigned, Size> textureSizes_;
    std::vector<std::unique_ptr<Shader>> shaders_;
    unsigned currentShader_ = 0;
    unsigned stream_ = 0;
    std::vector<Vec4> constants_;
};

} // namespace gpu
