// Giga-instructions per second of InstrIssue's mad batch (128 x 128, 500 triangles, 64
// instructions), translated from the assembly and written by hand in GLSL, on this machine's GL.
#include "CommonDX.h"
#include "GlslEmitter.h"
#include "InstrIssue.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr int kSize = 128;
constexpr int kTriangles = 500;
// Must match the hand-written bodies as well as the assembled program: 63 multiply-adds in the
// body and one in the tail make 64. Changing it alone would leave the GLSL variants credited with
// work they don't do.
constexpr int kInstructions = 64;
constexpr int kRuns = 10;

// The mad kind's program by hand: 63 multiply-adds alternating on r1 and r0, then one into the
// output. Straight-line as the translation is, and as a loop, which compiles to less code.
constexpr const char* kHandWrittenHead = R"(#version 330 core
uniform vec4 c0;
uniform vec4 c1;
layout(location = 0) out vec4 oC0;
void main()
{
    vec4 r0 = c0;
    vec4 r1 = c1;
)";
// Starts and ends on r1, so there are 32 lines for r1 and 31 for r0. Each line needs the result of
// the line two above it, which keeps two independent dependency chains running side by side.
constexpr const char* kStraightLine = R"(    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
    r0 = r0 * r0 + r0;
    r1 = r1 * r1 + r1;
)";
// Gives the same count as the straight-line body: 31 passes of two multiply-adds are 62, and the
// r1 line after the loop is the 63rd.
constexpr const char* kLoop = R"(    for (int i = 0; i < 31; ++i) {
        r1 = r1 * r1 + r1;
        r0 = r0 * r0 + r0;
    }
    r1 = r1 * r1 + r1;
)";
// Reads both registers, so neither chain is dead code that the GLSL compiler could drop.
constexpr const char* kHandWrittenTail = "    oC0 = r0 * r1 + r0;\n}\n";

class Bench : public gpu::CommonDX {
public:
    // A virtual call from a constructor resolves to this class's own override, so parameters_ is
    // filled before any other method runs.
    Bench() { setDefaults(); }
    void setDefaults() override { parameters_ = std::make_unique<gpu::TestParameters>(); }
    void use(unsigned shader) { device_->setPixelShader(shader); }
};

// Takes the fastest of kRuns draws, which filters out runs slowed by other load. The division by
// 1000 turns timedDraw's figure into seconds, and the huge starting value lets the first run
// replace it.
double bestSeconds(Bench& bench, unsigned shader)
{
    bench.use(shader);
    bench.timedDraw(0, kSize, kTriangles, 1);  // warm-up
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i)
        best = std::min(best, bench.timedDraw(0, kSize, kTriangles, 1) / 1000.0);
    return best;
}

} // namespace

int main()
{
    Bench bench;
    bench.setWindow("benchmark_shader", kSize, kSize);
    // The checks short-circuit, so render targets are attempted only once the device has come up.
    if (!bench.initDevice() || !bench.createRenderTargets(kSize, kSize, 1, 4)) {
        std::fprintf(stderr, "no GL device\n");
        return 1;
    }
    std::string error;
    const auto program = gpu::assembleShader(gpu::InstrIssue::generateProgram("mad", kInstructions, 4), &error);
    const unsigned translated = program ? bench.device()->createPixelShader(*program, &error) : 0;
    // Joins head, body and tail into one source and passes the assembled program along with it.
    // Without that program it yields 0, the value the check below treats as failure, so a failed
    // assembly also stops the hand-written variants.
    const auto handWritten = [&](const char* body) {
        return program ? bench.device()->createPixelShader(std::string(kHandWrittenHead) + body + kHandWrittenTail,
                                                           *program, &error)
                       : 0u;
    };
    const unsigned straightLine = handWritten(kStraightLine);
    const unsigned loop = handWritten(kLoop);
    if (!translated || !straightLine || !loop) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Set once for all three shaders: slots 0 and 1 are meant for the c0 and c1 that start r0 and
    // r1.
    const gpu::Vec4 c0{0.75f, 0.7f, 0.75f, 0.7f}, c1{0.5f, 0.45f, 0.45f, 0.5f};
    bench.device()->setConstant(0, c0);
    bench.device()->setConstant(1, c1);
    // Counts each triangle as covering the whole target: 128 x 128 x 64 x 500 = 524,288,000
    // instructions, or about 0.524 giga. A best run of 0.1 s would therefore print about 5.243
    // giga-instructions/s.
    const double work = double(kSize) * kSize * kInstructions * kTriangles / 1e9;
    std::printf("mad batch: %d x %d, %d triangles, %d instructions, best of %d\n", kSize, kSize, kTriangles,
                kInstructions, kRuns);
    const std::pair<const char*, unsigned> shaders[] = {
        {"translated", translated}, {"GLSL straight-line", straightLine}, {"GLSL loop", loop}};
    for (const auto& [name, shader] : shaders) {
        const double seconds = bestSeconds(bench, shader);
        std::printf("%-18s %.3f s  %.3f giga-instructions/s\n", name, seconds, work / seconds);
    }
    return 0;
}
