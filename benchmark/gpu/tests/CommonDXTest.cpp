/*
 * Checks the rendering framework through a rig that each test opens afresh at 128 by 128. The
 * usual path is to create targets, assemble a program into slot 0, bind it, draw with timedDraw
 * and read target 0 back. Coverage is judged by counting pixels that still equal the clear colour,
 * so the programs used for it must write some other colour. Assembling alone is not enough to
 * draw: without bindShader the device refuses the batch.
 */
#include "GpuRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

using namespace gpu;
using gpu::oracle::GpuRig;

namespace {

// The 2 in w lies outside the byte range on purpose: a byte target has to clamp it to 1.
constexpr const char* kConstantProgram = "ps_3_0\ndef c0, 0.25, 0.5, 0.75, 2\nmov oC0, c0\n";

} // namespace

class Framework : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before open, so that a failed open can explain itself in the assertion message.
        rig.setDiagnostics(diagnostics);
        ASSERT_TRUE(rig.open(128, 128)) << diagnostics.str();
    }

    // Pixels of target 0 that still hold the clear colour.
    int untouched()
    {
        // The comparison is exact, which works because black with alpha 1 is stored without
        // rounding in the formats used here.
        int count = 0;
        for (const Vec4& pixel : rig.device()->readTarget(0))
            count += pixel == Vec4{0, 0, 0, 1};
        return count;
    }

    // Declared before rig and so destroyed after it, because rig has been handed this stream.
    std::ostringstream diagnostics;
    GpuRig rig;
};

namespace {

} // namespace

TEST_F(Framework, TwentyTargetsCreateSixteenAndBindWhatTheDeviceTakes)
{
    ASSERT_TRUE(rig.createRenderTargets(8, 8, 20, 4));
    EXPECT_EQ(diagnostics.str(), "ERROR numRenderTargets> MAXNUMRTS. Setting numRenderTargets = MAXNUMRTS \n");
    // A set drops duplicates, so a size of 16 proves that no two targets share a texture.
    std::set<unsigned> textures;
    for (int i = 0; i < kMaxRenderTargets; ++i)
        textures.insert(rig.renderTargetTexture(i));
    EXPECT_EQ(textures.size(), 16u);
    EXPECT_EQ(textures.count(0u), 0u);
    // The device may take fewer attachments than the 16 textures created; slots past its limit
    // must stay unbound, which reads as 0.
    const int limit = std::min(rig.device()->maxColorAttachments(), kMaxRenderTargets);
    for (int i = 0; i < kMaxRenderTargets; ++i)
        EXPECT_EQ(rig.device()->renderTarget(i), i < limit ? rig.renderTargetTexture(i) : 0u) << i;
}

TEST_F(Framework, FormatsFollowTheComponentCount)
{
    struct Case {
        int components;
        Vec4 stored;
    };
    // Channels a format lacks read back as 0, and alpha as 1. Bytes round to the nearest step:
    // 0.25 * 255 = 63.75 becomes 64, and 0.75 * 255 = 191.25 becomes 191.
    const Case cases[] = {
        {1, {0.25f, 0, 0, 1}},
        {2, {0.25f, 0.5f, 0, 1}},
        {3, {64 / 255.0f, 128 / 255.0f, 191 / 255.0f, 1}},
        {4, {64 / 255.0f, 128 / 255.0f, 191 / 255.0f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        rig.releaseAll();
        ASSERT_TRUE(rig.open(8, 8));
        ASSERT_TRUE(rig.createRenderTargets(8, 8, 1, c.components));
        ASSERT_TRUE(rig.assemblePixelShader(kConstantProgram, 0));
        rig.bindShader(0);
        rig.timedDraw(0, 8, 1, 1);
        const std::vector<Vec4> pixels = rig.device()->readTarget(0);
        ASSERT_EQ(pixels.size(), 64u);
        // Pixel 27 is column 3 of row 3 in the 8 by 8 target, away from the edges.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(pixels[27][i], c.stored[i], 1e-6) << i;
    }
}

TEST_F(Framework, TimedDrawOfFiveHundredTrianglesWritesEveryPixel)
{
    ASSERT_TRUE(rig.createRenderTargets(128, 128, 1, 4));
    ASSERT_TRUE(rig.assemblePixelShader(kConstantProgram, 0));
    rig.bindShader(0);
    // Counting before the draw shows that the coverage found afterwards comes from the draw
    // itself.
    ASSERT_EQ(untouched(), 128 * 128);
    EXPECT_GT(rig.timedDraw(0, 128, 500, 1), 0.0);
    EXPECT_EQ(untouched(), 0);
}

TEST_F(Framework, TexCoordModesRunAcrossTheTargetOrStayZero)
{
    ASSERT_TRUE(rig.createRenderTargets(8, 8, 1, 2));
    ASSERT_TRUE(rig.assemblePixelShader("ps_3_0\ndcl_texcoord0 v0\nmov oC0, v0\n", 0));
    rig.bindShader(0);
    // Mode 1 runs first, so the zeros of mode 0 must overwrite nonzero pixels and cannot be left
    // over from the clear.
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        rig.timedDraw(0, 8, 1, mode);
        const std::vector<Vec4> pixels = rig.device()->readTarget(0);
        const int x = 5, y = 2;  // top-left origin
        // Coordinates are sampled at pixel centres: column 5 gives (5 + 0.5) / 8 = 0.6875 and row
        // 2 gives 0.3125. The two differ, so swapped axes would show.
        EXPECT_NEAR(pixels[y * 8 + x][0], mode ? 5.5f / 8 : 0.0f, 1e-5);
        EXPECT_NEAR(pixels[y * 8 + x][1], mode ? 2.5f / 8 : 0.0f, 1e-5);
    }
}

TEST_F(Framework, TiledDrawCoversEveryTileAndRestoresTheScissor)
{
    ASSERT_TRUE(rig.createRenderTargets(16, 16, 1, 4));
    ASSERT_TRUE(rig.assemblePixelShader(kConstantProgram, 0));
    rig.bindShader(0);
    const Rect saved{1, 2, 5, 7};
    rig.device()->setScissor(saved);
    rig.parameters().tileSize = 4;
    int triangles = 0;
    ASSERT_TRUE(rig.makeGeometry(0, 16, 3, 0.0f, 1, &triangles));
    // Tiles of 4 split the 16 by 16 target into 4 * 4 = 16 tiles, and each gets all three
    // triangles: 48.
    EXPECT_EQ(triangles, 3 * 16);
    rig.timedDraw(0, 16, 1, 1);
    EXPECT_EQ(untouched(), 0);
    EXPECT_EQ(rig.device()->scissor(), saved);
    EXPECT_FALSE(rig.device()->scissorEnabled());
}

TEST_F(Framework, GeometryKindsReportTheirTriangles)
{
    int triangles = 0;
    ASSERT_TRUE(rig.makeGeometry(0, 64, 5, 0.0f, 1, &triangles));
    EXPECT_EQ(triangles, 5);
    rig.parameters().triangles = false;
    ASSERT_TRUE(rig.makeGeometry(0, 64, 5, 0.0f, 1, &triangles));
    // Each quad counts as two triangles, so five quads report ten.
    EXPECT_EQ(triangles, 10);
    rig.parameters().tileSize = 16;  // quads in tiles: no test asks for them
    EXPECT_FALSE(rig.makeGeometry(0, 64, 5, 0.0f, 1, &triangles));
}

TEST_F(Framework, ABatchThatCannotBeDrawnTakesNoTime)
{
    ASSERT_TRUE(rig.createRenderTargets(16, 16, 1, 4));
    ASSERT_TRUE(rig.assemblePixelShader(kConstantProgram, 0));

    // No program bound: the device refuses every draw.
    EXPECT_EQ(rig.timedDraw(0, 16, 1, 1), 0.0);
    EXPECT_EQ(untouched(), 16 * 16);

    // A tile larger than the target: no tile to draw, and no geometry to build.
    rig.bindShader(0);
    rig.parameters().tileSize = 32;
    EXPECT_EQ(rig.buildTiledTriangles(16, 1, 0.0f, 1), 0u);
    EXPECT_EQ(rig.timedDraw(0, 16, 1, 1), 0.0);
    EXPECT_EQ(untouched(), 16 * 16);
}
