#include "CommonDX.h"

#include "GpuHooks.h"

#include <iostream>

namespace gpu {

namespace {

constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFF;

Vertex vertexAt(float x, float y, float depth, float u, float v)
{
    Vertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = depth;
    vertex.rhw = 1.0f;
    vertex.colour = kOpaqueWhite;
    vertex.tex[0][0] = u;
    vertex.tex[0][1] = v;
    return vertex;
}

// What a device does when no pixel shader is bound and stage 0 selects its texture.
constexpr const char* kStageZeroCopy = "ps_2_0\n"
                                       "dcl t0\n"
                                       "dcl_2d s0\n"
                                       "texld r0, t0, s0\n"
                                       "mov oC0, r0\n";

} // namespace

CommonDX::CommonDX()
    : diagnostics_(&std::cout)
{
}

CommonDX::~CommonDX()
{
    releaseAll();
}

void CommonDX::setWindow(const std::string& name, int width, int height)
{
    windowName_ = name;
    windowWidth_ = width;
    windowHeight_ = height;
}

const char* CommonDX::formatName(TargetFormat format)
{
    switch (format) {
    case TargetFormat::R32F: return "D3DFMT_R32F";
    case TargetFormat::RG32F: return "D3DFMT_G32R32F";
    case TargetFormat::RGBA8: break;
    }
    return "D3DFMT_A8R8G8B8";
}

bool CommonDX::initDevice()
{
    std::string error;
    device_ = openDevice(&error);
    if (!device_) {
        *diagnostics_ << "Cannot create the device: " << error << "\n";
        return false;
    }
    backBuffer_ = device_->createTexture(windowWidth_, windowHeight_, TargetFormat::RGBA8);
    if (!backBuffer_)
        return false;
    created_ = true;
    return true;
}

unsigned CommonDX::buildTriangles(int width, int height, int count, float depth, int texCoordMode)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float t = texCoordMode == 1 ? 2.0f : 0.0f;
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
        vertices.push_back(vertexAt(0, 0, depth, 0, 0));
        vertices.push_back(vertexAt(0, 2 * h, depth, 0, t));
        vertices.push_back(vertexAt(2 * w, 0, depth, t, 0));
    }
    return device_->createVertexBuffer(vertices);
}

unsigned CommonDX::buildTiledTriangles(int size, int count, float depth, int texCoordMode)
{
    const int tile = parameters_->tileSize;
    if (tile <= 0 || tile > size)
        return 0;  // no tile fits the target
    const int tiles = size / tile;
    const float s = static_cast<float>(size);
    const float scale = texCoordMode == 1 ? 1.0f / s : 0.0f;
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % tiles * tile);
        const float y = static_cast<float>(i / tiles % tiles * tile);
        const float reach = 2.0f * static_cast<float>(tile);
        vertices.push_back(vertexAt(x, y, depth, x * scale, y * scale));
        vertices.push_back(vertexAt(x, y + reach, depth, x * scale, (y + reach) * scale));
        vertices.push_back(vertexAt(x + reach, y, depth, (x + reach) * scale, y * scale));
    }
    return device_->createVertexBuffer(vertices);
}

unsigned CommonDX::buildQuads(int width, int height, int count, float depth, int texCoordMode)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float t = texCoordMode == 1 ? 1.0f : 0.0f;
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<std::size_t>(count) * 6);
    for (int i = 0; i < count; ++i) {
        vertices.push_back(vertexAt(0, 0, depth, 0, 0));
        vertices.push_back(vertexAt(0, h, depth, 0, t));
        vertices.push_back(vertexAt(w, 0, depth, t, 0));
        vertices.push_back(vertexAt(0, h, depth, 0, t));
        vertices.push_back(vertexAt(w, 0, depth, t, 0));
        vertices.push_back(vertexAt(w, h, depth, t, t));
    }
    return device_->createVertexBuffer(vertices);
}

bool CommonDX::makeGeometry(int slot, int size, int count, float depth, int texCoordMode, int* triangles)
{
    unsigned& buffer = vertexBuffers_[slot];
    if (buffer) {
        device_->releaseVertexBuffer(buffer);
        buffer = 0;
    }
    const int tile = parameters_->tileSize;
    if (!parameters_->triangles) {
        if (tile)  // no test asks for tiled quads; what they would be is left open
            return false;
        buffer = buildQuads(size, size, count, depth, texCoordMode);
        *triangles = 2 * count;
    } else if (tile) {
        const int tiles = size / tile;
        *triangles = count * tiles * tiles;
        buffer = buildTiledTriangles(size, *triangles, depth, texCoordMode);
    } else {
        buffer = buildTriangles(size, size, count, depth, texCoordMode);
        *triangles = count;
    }
    return buffer != 0;
}

bool CommonDX::createRenderTargets(int width, int height, int count, int components)
{
    if (count > kMaxRenderTargets) {
        *diagnostics_ << "ERROR numRenderTargets> MAXNUMRTS. Setting numRenderTargets = MAXNUMRTS \n";
        count = kMaxRenderTargets;
    }
    const TargetFormat format = components == 1   ? TargetFormat::R32F
                                : components == 2 ? TargetFormat::RG32F
                                                  : TargetFormat::RGBA8;
    for (int i = 0; i < count; ++i) {
        renderTargets_[i] = device_->createTexture(width, height, format);
        if (!renderTargets_[i]) {
            *diagnostics_ << "CreateRenderTargets:: Error creating rendertarget\n";
            return false;
        }
        // A device refuses target indexes beyond its limit; those targets stay unbound.
        device_->setRenderTarget(i, renderTargets_[i]);
    }
    device_->clear({0, 0, 0, 1});
    return true;
}

double CommonDX::timedDraw(int slot, int size, int count, int texCoordMode)
{
    int triangles = 0;
    if (!makeGeometry(slot, size, count, 0.0f, texCoordMode, &triangles))
        return 0;
    device_->setStream(vertexBuffers_[slot]);
    const Rect savedScissor = device_->scissor();
    const bool savedScissorTest = device_->scissorEnabled();

    device_->flush();
    const std::int64_t start = readCounter();
    const int tile = parameters_->tileSize;
    bool drawn = true;
    if (!tile) {
        drawn = device_->drawTriangles(0, triangles);
    } else {
        device_->enableScissor(true);
        const int tiles = size / tile;
        int vertex = 0;
        for (int i = 0; i < count; ++i)
            for (int row = 0; row < tiles; ++row)
                for (int column = 0; column < tiles; ++column) {
                    device_->setScissor({column * tile, row * tile, (column + 1) * tile, (row + 1) * tile});
                    drawn = device_->drawTriangles(vertex, 1) && drawn;
                    vertex += 3;
                }
    }
    device_->flush();
    const std::int64_t end = readCounter();

    device_->releaseVertexBuffer(vertexBuffers_[slot]);
    vertexBuffers_[slot] = 0;
    device_->setScissor(savedScissor);
    device_->enableScissor(savedScissorTest);
    // A batch that drew nothing, or not all of it, has no time to score.
    if (!drawn || triangles == 0)
        return 0;
    return static_cast<double>(end - start) / static_cast<double>(kCounterFrequency) * 1000.0;
}

bool CommonDX::assemblePixelShader(const std::string& text, int slot)
{
    std::string error;
    const std::optional<ShaderProgram> program = assembleShader(text, &error);
    unsigned shader = program ? device_->createPixelShader(*program, &error) : 0;
    if (!shader) {
        logLine(LogLevel::Error, error);
        return false;
    }
    pixelShaders_[slot] = shader;
    return true;
}

void CommonDX::advanceRotation()
{
    writtenTarget_ = (writtenTarget_ + 1) % rotationCount_;
    readTarget_ = (readTarget_ + 1) % rotationCount_;
    device_->setRenderTarget(0, renderTargets_[writtenTarget_]);
    device_->setTexture(2, renderTargets_[readTarget_]);
}

void CommonDX::presentFirstTarget()
{
    if (!presentShader_) {
        std::string error;
        const std::optional<ShaderProgram> copy = assembleShader(kStageZeroCopy, &error);
        presentShader_ = copy ? device_->createPixelShader(*copy, &error) : 0;
        if (!presentShader_) {
            *diagnostics_ << error << "\n";
            return;
        }
    }
    const unsigned target = device_->renderTarget(0);
    const unsigned stream = device_->stream();
    const unsigned shader = device_->pixelShader();
    device_->setTexture(0, renderTargets_[0]);
    device_->setRenderTarget(0, backBuffer_);
    device_->setStream(vertexBuffers_[PresentationQuad]);
    device_->setPixelShader(presentShader_);
    device_->clear({0, 0, 0, 1});
    device_->drawTriangles(0, 2);
    device_->flush();
    device_->setRenderTarget(0, target);
    device_->setTexture(0, inputTextures_[0]);
    device_->setStream(stream);
    device_->setPixelShader(shader);
}

void CommonDX::releaseAll()
{
    // The device owns every object it made: ending it frees them all.
    device_.reset();
    vertexBuffers_.fill(0);
    renderTargets_.fill(0);
    inputTextures_.fill(0);
    pixelShaders_.fill(0);
    backBuffer_ = 0;
    presentShader_ = 0;
    created_ = false;
}

void startGpuTest(const std::string& name, CommonDX& test, int width, int height)
{
    test.setWindow(name, width, height);
    if (test.initDevice() && test.setup())
        test.run();
}

} // namespace gpu
