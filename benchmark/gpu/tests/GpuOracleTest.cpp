// The GLSL translation on this machine's GL against the CPU interpreter of the same programs.
#include "GpuRig.h"
#include "InstrIssue.h"
#include "MatmatSingle.h"
#include "ShaderInterpreter.h"
#include "StoredPrograms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace gpu;
using gpu::oracle::GpuRig;

namespace {

// Side of the square targets and textures; small, because the interpreter runs once per pixel and
// target.
constexpr int kSize = 8;

// NaN matches only NaN, and an infinity only one of the same sign; both need their own branch
// because subtracting them would give NaN and fail the last test. The tolerance is absolute up to
// magnitude 1 and relative above it: 2e-5 at an expected 100 allows 0.002.
bool close(float actual, float expected, float tolerance)
{
    if (std::isnan(expected) || std::isnan(actual))
        return std::isnan(expected) && std::isnan(actual);
    if (std::isinf(expected) || std::isinf(actual))
        return actual == expected;
    return std::fabs(actual - expected) <= tolerance * std::max(1.0f, std::fabs(expected));
}

// A fatal assertion cannot be used in a function that returns a value, so a parse failure is
// recorded and the caller goes on with an empty program.
ShaderProgram parse(const std::string& text)
{
    std::string error;
    auto program = assembleShader(text, &error);
    EXPECT_TRUE(program) << error;
    return program.value_or(ShaderProgram{});
}

} // namespace

class GpuOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig.setDiagnostics(diagnostics);
        ASSERT_TRUE(rig.open(kSize, kSize)) << diagnostics.str();
    }

    // Draws one full-target triangle with `text` and compares every pixel of `targets` targets
    // with the interpreter.
    void compare(const std::string& text, int components, int targets, oracle::ShaderInterpreter& interpreter)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // program.
        ASSERT_TRUE(rig.assemblePixelShader(text, 0)) << text;
        rig.bindShader(0);
        // The last argument selects coordinates that run across the target, which is what
        // pixelTexCoord supplies to the interpreter.
        rig.timedDraw(0, kSize, 1, 1);
        // Must name the format the bound targets were created with, so `components` has to equal
        // the count given to createRenderTargets. Three components share the byte format with
        // four.
        const TargetFormat format = components == 1   ? TargetFormat::R32F
                                    : components == 2 ? TargetFormat::RG32F
                                                      : TargetFormat::RGBA8;
        // Byte targets may differ by one step of 1/255, with a little slack for float error, since
        // the two sides can round a borderline value differently.
        const float tolerance = format == TargetFormat::RGBA8 ? 1.01f / 255.0f : 2e-5f;
        for (int t = 0; t < targets; ++t) {
            const std::vector<Vec4> pixels = rig.device()->readTarget(t);
            ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kSize * kSize));
            int mismatches = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    // One run yields all the outputs, of which t picks one. storedAs then applies
                    // what the target format does to a value, so that both sides are compared as
                    // stored.
                    const Vec4 expected = oracle::storedAs(
                        format, interpreter.run(oracle::pixelTexCoord(x, y, kSize, kSize))[t]);
                    const Vec4& actual = pixels[static_cast<std::size_t>(y) * kSize + x];
                    // The counter moves only on a mismatch, because && stops early, and it
                    // restarts for each target: at most four failures are printed per target.
                    for (int i = 0; i < 4; ++i)
                        if (!close(actual[i], expected[i], tolerance) && mismatches++ < 4)
                            ADD_FAILURE() << "target " << t << " pixel " << x << "," << y << " component " << i
                                          << ": GL " << actual[i] << ", interpreter " << expected[i];
                }
        }
    }

    void compareKind(std::string_view kind, int n, int components)
    {
        SCOPED_TRACE(std::string(kind) + " n=" + std::to_string(n) + " components=" + std::to_string(components));
        const std::string text = InstrIssue::generateProgram(kind, n, components);
        oracle::ShaderInterpreter interpreter(parse(text));
        const Vec4 constants[3] = {{0.75f, 0.7f, 0.75f, 0.7f}, {0.5f, 0.45f, 0.45f, 0.5f}, {0.25f, 0.2f, 0.245f, 0.15f}};
        // The device and the interpreter must receive identical constants, or the comparison would
        // measure the inputs and not the translation.
        for (int i = 0; i < 3; ++i) {
            rig.device()->setConstant(i, constants[i]);
            interpreter.setConstant(i, constants[i]);
        }
        compare(text, components, 1, interpreter);
    }

    std::ostringstream diagnostics;
    GpuRig rig;
};

namespace {

} // namespace

TEST_F(GpuOracle, EveryGeneratedAndStoredProgramCompiles)
{
    std::vector<std::string> texts;
    for (std::string_view kind : InstrIssue::kKinds)
        for (int components = 1; components <= 4; ++components)
            texts.push_back(InstrIssue::generateProgram(kind, 64, components));
    for (int steps : {1, 2, 6})
        for (bool one : {false, true})
            texts.push_back(Matmat_single::generateProgram(steps, one));
    // The copied text keeps its closing zero, so the assembler has to accept one at the end.
    for (int id = 107; id <= 110; ++id)
        texts.emplace_back(storedProgram(id));
    for (const std::string& text : texts) {
        std::string error;
        // Non-fatal, so one run reports every text that fails to compile; a handle of 0 means
        // failure.
        EXPECT_NE(rig.device()->createPixelShader(parse(text), &error), 0u) << error << "\n" << text;
    }
}

// Four instructions keep the values small enough to compare as floats. For exp, r0 goes 0.75,
// 1.68, 3.21 and r1 goes 0.5, 1.41, 2.67, so the red channel ends near 5.87.
TEST_F(GpuOracle, KindsAtFourInstructionsOnFloatTargets)
{
    for (int components : {1, 2}) {
        rig.releaseAll();
        ASSERT_TRUE(rig.open(kSize, kSize));
        ASSERT_TRUE(rig.createRenderTargets(kSize, kSize, 1, components));
        for (std::string_view kind : InstrIssue::kKinds)
            compareKind(kind, 4, components);
    }
}

// At this length values run away: repeated exp takes 0.75 through 1.68, 3.21, 9.24 and about 600
// to infinity. Byte targets clamp that to 1, which leaves a result both sides can agree on.
TEST_F(GpuOracle, KindsAtSixtyFourInstructionsSaturateOnByteTargets)
{
    ASSERT_TRUE(rig.createRenderTargets(kSize, kSize, 1, 4));
    for (std::string_view kind : InstrIssue::kKinds)
        compareKind(kind, 64, 4);
}

TEST_F(GpuOracle, OneMatrixPassOnByteMatrices)
{
    ASSERT_TRUE(rig.createRenderTargets(kSize, kSize, 2, 4));
    // Target 1 is unbound because its texture is sampled below; a texture must not be read while
    // it is also being drawn to.
    rig.device()->setRenderTarget(1, 0);
    const std::vector<std::uint8_t> a = Matmat_single::matrixA(kSize, kSize);
    const std::vector<std::uint8_t> b = Matmat_single::matrixB(kSize, kSize);
    GlDevice& device = *rig.device();
    const unsigned textureA = device.createTexture(kSize, kSize, TargetFormat::RGBA8);
    const unsigned textureB = device.createTexture(kSize, kSize, TargetFormat::RGBA8);
    device.fillBgra(textureA, a);
    device.fillBgra(textureB, b);
    device.setTexture(0, textureA);
    device.setTexture(1, textureB);
    device.setTexture(2, rig.renderTargetTexture(1));  // the previous partial result: cleared to black

    // Built from the same bytes as the GL textures, so both sides see the same matrices.
    const oracle::CpuTexture cpuA = oracle::CpuTexture::fromBgra(kSize, kSize, a);
    const oracle::CpuTexture cpuB = oracle::CpuTexture::fromBgra(kSize, kSize, b);
    // Matches the cleared target texture, including its alpha of 1.
    const oracle::CpuTexture previous{kSize, kSize, std::vector<Vec4>(kSize * kSize, Vec4{0, 0, 0, 1})};
    for (float offset : {0.0f, 0.25f}) {
        SCOPED_TRACE(offset);
        const std::string text = Matmat_single::generateProgram(6, false);
        oracle::ShaderInterpreter interpreter(parse(text));
        // The interpreter is given addresses, so the textures are declared outside the loop and
        // outlive it.
        interpreter.setTexture(0, &cpuA);
        interpreter.setTexture(1, &cpuB);
        interpreter.setTexture(2, &previous);
        interpreter.setConstant(0, {offset, offset, offset, offset});
        device.setConstant(0, {offset, offset, offset, offset});
        compare(text, 4, 1, interpreter);
    }
}

TEST_F(GpuOracle, StoredProgramsWriteTheirTargets)
{
    ASSERT_TRUE(rig.createRenderTargets(kSize, kSize, 4, 4));
    for (int id = 107; id <= 110; ++id) {
        SCOPED_TRACE(id);
        rig.device()->clear({0, 0, 0, 1});
        const std::string text(storedProgram(id));
        oracle::ShaderInterpreter interpreter(parse(text));
        // Program 107 has one output and 110 has four, hence id - 106; for 110 the check of
        // leftover targets below has nothing to do.
        compare(text, 4, id - 106, interpreter);
        for (int t = id - 106; t < 4; ++t)  // targets beyond the program's outputs keep their black
            for (const Vec4& pixel : rig.device()->readTarget(t))
                ASSERT_EQ(pixel, (Vec4{0, 0, 0, 1})) << "target " << t;
    }
}
