/*
 * Accumulates products of two texture matrices over several draws and times them. setMatrixSizes
 * has to come before initDevice, which sizes the two render targets from it, and before setup,
 * which builds the programs, textures and tiles. A pass covers steps_ steps and adds to the value
 * its shader samples from s2. When N is not a multiple of steps_, a second, shorter program
 * handles the remainder; passPlan decides which program draws which pass, and run follows that
 * plan.
 */
#include "MatmatSingle.h"

#include "GpuHooks.h"

#include <algorithm>
#include <ostream>

namespace gpu {

namespace {

constexpr int kA8R8G8B8 = 21;  // the format's number, as the diagnostics give it

// One step: fetch A at r3.xy and B at r3.zw, then one or two multiply-adds into r2 (the last
// step's final one into the colour output).
void appendStep(std::string& text, bool first, bool last, bool oneMultiplyAdd)
{
    // r3 carries both fetch positions: x and w come from the pass offset in c0, y and z from the
    // pixel's own coordinates. Adding c1 = (1, 0, 0, 1) in later steps therefore changes x and w
    // and leaves y and z alone. r2 starts from the value in s2, so the sum continues from there.
    if (first)
        text += "mov r3, c0\n"
                "mov r3.y, v0.y\n"
                "mov r3.z, v0.x\n"
                "texld r2, v0, s2\n";
    else
        text += "add r3, r3, c1\n";
    // texld takes its coordinates from x and y, so the zwzw swizzle moves the second position
    // there.
    text += "texld r0, r3, s0\n"
            "texld r1, r3.zwzw, s1\n";
    if (!oneMultiplyAdd)
        text += "mad r2, r0.yyww, r1.zwzw, r2\n";
    // The last step writes oC0 directly, so the sum needs no final mov. With one step, that step
    // is both first and last.
    text += std::string("mad ") + (last ? "oC0" : "r2") + (first ? ", r0.xxzz, r1.xyxy, r2\n" : ", r0.yyww, r1.zwzw, r2\n");
}

} // namespace

Matmat_single::Matmat_single()
{
    setDefaults();
}

void Matmat_single::setDefaults()
{
    parameters_ = std::make_unique<MatmatParameters>();
}

void Matmat_single::setMatrixSizes(int n, int rowsA, int columnsB, int rowsB, int resultWidth, int resultHeight)
{
    n_ = n;
    rowsA_ = rowsA;
    columnsB_ = columnsB;
    rowsB_ = rowsB;
    resultWidth_ = resultWidth;
    resultHeight_ = resultHeight;
}

std::string Matmat_single::generateProgram(int steps, bool oneMultiplyAdd)
{
    std::string text = "ps_3_0\n"
                       "def c1, 1, 0, 0, 1\n"
                       "dcl_texcoord0 v0.xy\n"
                       "dcl_texcoord1 v1.xy\n"
                       "dcl_texcoord2 v2.xy\n"
                       "dcl_2d s0\n"
                       "dcl_2d s1\n"
                       "dcl_2d s2\n";
    for (int step = 0; step < steps; ++step)
        appendStep(text, step == 0, step == steps - 1, oneMultiplyAdd);
    // The figure lands in a comment the assembler drops, so it does not affect the shader. Six
    // steps give 9 + 5 × 4 = 29.
    const int count = 9 + 5 * (steps - 2) - (oneMultiplyAdd ? steps : 0);
    return text + "// " + std::to_string(count) + " instructions\n";
}

// Needs steps > 0, or the offset would not advance. N = 512 with 6 steps gives 86 passes at
// offsets 0, 6, ... 510. The last has 2 steps left, which sets the flag; it is declared outside
// both loops, so it holds for the following repetitions. A negative repetition count gives an
// empty plan.
std::vector<std::vector<MatmatPass>> Matmat_single::passPlan(int n, int steps, int repetitions)
{
    std::vector<std::vector<MatmatPass>> plan(static_cast<std::size_t>(std::max(repetitions, 0)));
    bool alternative = false;
    for (auto& passes : plan)
        for (int k = 0; k < n; k += steps) {
            alternative = alternative || n - k < steps;
            passes.push_back({k, alternative});
        }
    return plan;
}

// Rows are the outer loop, four bytes a texel. Row 7, column 8 holds 10, 20, 10, 20; no byte
// exceeds 50.
std::vector<std::uint8_t> Matmat_single::matrixA(int rows, int columns)
{
    std::vector<std::uint8_t> texels;
    texels.reserve(static_cast<std::size_t>(rows) * columns * 4);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            for (int value : {i % 6, j % 6, i % 6, j % 6})
                texels.push_back(static_cast<std::uint8_t>(value * 10));
    return texels;
}

// The inner loop runs over bytes, four per column, so a row is one repeated value: row 7 is all
// 10.
std::vector<std::uint8_t> Matmat_single::matrixB(int rows, int columns)
{
    std::vector<std::uint8_t> texels;
    texels.reserve(static_cast<std::size_t>(rows) * columns * 4);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns * 4; ++j)
            texels.push_back(static_cast<std::uint8_t>(i % 6 * 10));
    return texels;
}

bool Matmat_single::initDevice()
{
    // The base call comes first because the lines below need device_.
    if (!CommonDX::initDevice() || !createRenderTargets(resultWidth_, resultHeight_, 2, 4))
        return false;
    rotationCount_ = 2;
    // Two targets exist, but the programs write just oC0, so slot 1 is set to 0.
    device_->setRenderTarget(1, 0);
    return true;
}

// stage is both the texture slot and the sampler number in the program: 0 for A (s0), 1 for B
// (s1). A failed creation is tried once more before setup gives up.
bool Matmat_single::createMatrixTexture(int stage, int width, int height, const std::vector<std::uint8_t>& texels)
{
    const std::string failure =
        std::string(" Cannot create tex with format : ") + formatName(TargetFormat::RGBA8) + "\n";
    unsigned texture = device_->createTexture(width, height, TargetFormat::RGBA8);
    if (!texture) {
        *diagnostics_ << failure << " . Trying format " << kA8R8G8B8 << "\n";
        texture = device_->createTexture(width, height, TargetFormat::RGBA8);
        if (!texture) {
            *diagnostics_ << failure;
            return false;
        }
    }
    device_->fillBgra(texture, texels);
    inputTextures_[stage] = texture;
    device_->setTexture(stage, texture);
    return true;
}

// Covers the result with square tiles of two triangles (six vertices) and leaves their number in
// tiles_ for run's draw calls. A 512 × 512 result with 256-pixel tiles gives 4 tiles and 24
// vertices. If the tile size does not divide the result, the edge tiles reach past it, with
// texture coordinates above 1.
unsigned Matmat_single::buildTiles()
{
    const int t = config().matrixTileSize;
    std::vector<Vertex> vertices;
    tiles_ = 0;
    const auto corner = [this](int x, int y) {
        Vertex v;
        v.x = static_cast<float>(x);
        v.y = static_cast<float>(y);
        v.colour = 0xFFFFFFFF;
        v.tex[0][0] = static_cast<float>(x) / static_cast<float>(resultWidth_);
        v.tex[0][1] = static_cast<float>(y) / static_cast<float>(resultHeight_);
        return v;
    };
    for (int x = 0; x < resultWidth_; x += t)
        for (int y = 0; y < resultHeight_; y += t) {
            for (const auto& [cx, cy] : {std::pair{x, y}, {x + t, y}, {x, y + t}, {x + t, y + t}, {x + t, y}, {x, y + t}})
                vertices.push_back(corner(cx, cy));
            ++tiles_;
        }
    return device_->createVertexBuffer(vertices);
}

bool Matmat_single::setup()
{
    const MatmatParameters& p = config();
    // Zero or negative values would make the modulo below divide by zero or keep the tile and pass
    // loops from ending.
    if (p.matrixTileSize <= 0 || p.stepsPerPass <= 0 || n_ <= 0)
        return false;
    vertexBuffers_[PresentationQuad] = buildQuads(windowWidth_, windowHeight_, 1, 0.0f, 1);

    // A pass never has more steps than N: N = 4 with 6 per pass becomes one pass of 4 and no
    // remainder.
    steps_ = std::min(p.stepsPerPass, n_);
    hasRemainder_ = n_ % steps_ != 0;
    if (!assemblePixelShader(generateProgram(steps_, p.oneMultiplyAdd), 0)
        || (hasRemainder_ && !assemblePixelShader(generateProgram(n_ % steps_, p.oneMultiplyAdd), 1)))
        return false;

    // Textures are given as width then height, the texel builders take rows then columns; hence
    // the swapped arguments.
    if (!createMatrixTexture(0, n_, rowsA_, matrixA(rowsA_, n_))
        || !createMatrixTexture(1, columnsB_, rowsB_, matrixB(rowsB_, columnsB_)))
        return false;

    vertexBuffers_[MainGeometry] = buildTiles();
    vertexBuffers_[SecondGeometry] = buildQuads(resultWidth_, resultHeight_, 1, 0.0f, 1);
    return vertexBuffers_[PresentationQuad] && vertexBuffers_[MainGeometry] && vertexBuffers_[SecondGeometry];
}

bool Matmat_single::run()
{
    const MatmatParameters& p = config();
    advanceRotation();
    // Draws once with the remainder program before the clock starts, so its first use falls
    // outside the timed span.
    if (hasRemainder_) {
        device_->setPixelShader(pixelShaders_[1]);
        device_->setConstant(0, {0, 0, 0, 0});
        device_->setStream(vertexBuffers_[SecondGeometry]);
        device_->drawTriangles(0, 2);
    }

    const auto plan = passPlan(n_, steps_, p.repetitions);
    device_->setStream(vertexBuffers_[MainGeometry]);
    device_->setPixelShader(pixelShaders_[0]);
    // Earlier work is flushed before the first counter reading and the passes' own draws before
    // the second; the measured span depends on both flushes.
    device_->flush();
    const std::int64_t start = readCounter();
    bool alternativeBound = false;
    bool drawn = true;
    for (const auto& passes : plan) {
        device_->setConstant(0, {0, 0, 0, 0});
        for (const MatmatPass& pass : passes) {
            advanceRotation();
            // Switches programs at most once and does not go back, which is what the plan's flags
            // expect.
            if (pass.alternative && !alternativeBound) {
                device_->setPixelShader(pixelShaders_[1]);
                alternativeBound = true;
            }
            const float k = static_cast<float>(pass.offset);
            device_->setConstant(0, {k, k, k, k});
            // The draw stands left of && so that a failed draw does not skip the later ones; it
            // just leaves the score at 0.
            drawn = device_->drawTriangles(0, 2 * tiles_) && drawn;
        }
    }
    device_->flush();
    const std::int64_t end = readCounter();

    const double seconds = static_cast<double>(end - start) / static_cast<double>(kCounterFrequency);
    const double passes = plan.empty() ? 0 : static_cast<double>(plan.back().size());
    const double area = double(resultWidth_) * resultHeight_;
    // Counts 2N fetches and one s2 read per pass for each result pixel, at 16 bytes. N = 512, a
    // 512 × 512 result, 86 passes and 10 repetitions make 43.36 units of 2^30 bytes; in 2 s that
    // scores 21.68.
    if (drawn && seconds > 0)
        score_ = static_cast<float>((2.0 * n_ * area + passes * area) * p.repetitions * 16 / 1073741824.0 / seconds);
    releaseAll();
    return true;
}

} // namespace gpu
