/*
 * Generates one shader per instruction kind, times a batch of triangles drawn with it and sums the
 * rates. initDevice makes a render target of maxSize, which bounds the sizes run steps through.
 * run calls measureKind for the kinds in order, scales the sum and releases the resources.
 * measureKind takes its text from the virtual programText, so a subclass can substitute other
 * programs.
 */
#include "InstrIssue.h"

#include <ostream>

namespace gpu {

namespace {

const char* maskFor(int components)
{
    static const char* const masks[] = {".x", ".xy", ".xyz", ".xyzw"};
    // Clamps the count to 1..4: 0 gives ".x" and 9 gives ".xyzw".
    return masks[components < 1 ? 0 : components > 4 ? 3 : components - 1];
}

} // namespace

InstrIssue::InstrIssue()
{
    setDefaults();
}

void InstrIssue::setDefaults()
{
    parameters_ = std::make_unique<InstrIssueParameters>();
}

// Instructions write registers that later ones read, and a closing line writes oC0. That line is
// the nth instruction for mul, mad, pow, dp3 and dp4; for exp, log and rsq it is an add on top of
// the n.
std::string InstrIssue::generateProgram(std::string_view kind, int n, int components)
{
    const std::string m = maskFor(components);
    std::string text = "ps_3_0\nmov r0, c0\nmov r1, c1\n";
    const auto line = [&text](const std::string& s) { text += s + "\n"; };
    const std::string k(kind);
    if (kind == "mul") {
        static const char* const forms[4] = {"r2%s, r0, r1", "r3%s, r1, r2", "r0%s, r2, r3", "r1%s, r3, r0"};
        // Indexed by n % 4 to pick the two registers written last. With n = 64 the loop ends on r3
        // (i = 61) and r0 (i = 62), and entry 0 reads r0 and r3.
        static const char* const finals[4] = {"r0, r3", "r0, r1", "r1, r2", "r2, r3"};
        for (int i = 0; i < n - 1; ++i) {
            char body[32];
            std::snprintf(body, sizeof body, forms[i % 4], m.c_str());
            line("mul " + std::string(body));
        }
        // Adding 4 before the second modulo keeps the index in 0..3 for a negative n too: -1 gives
        // 3.
        line("mul oC0" + m + ", " + finals[((n % 4) + 4) % 4]);
    } else if (kind == "mad") {
        for (int i = 0; i < n - 1; ++i)
            line(i % 2 == 0 ? "mad r1" + m + ", r1, r1, r1" : "mad r0" + m + ", r0, r0, r0");
        line("mad oC0" + m + ", r0, r1, r0");
    } else if (kind == "exp" || kind == "log" || kind == "rsq") {
        for (int i = 0; i < n; ++i)
            line(k + (i % 2 == 0 ? " r0, r0.x" : " r1, r1.x"));
        line("add oC0, r0, r1");
    } else if (kind == "pow") {
        static const char* const forms[4] = {"r2.x, r0.x, r0.x", "r3.x, r1.x, r1.x", "r0.x, r2.x, r2.x",
                                             "r1.x, r3.x, r3.x"};
        static const char* const finals[4] = {"r2.x, r0.x", "r3.x, r1.x", "r0.x, r2.x", "r1.x, r3.x"};
        for (int i = 0; i < n - 1; ++i)
            line("pow " + std::string(forms[i % 4]));
        line("add oC0, " + std::string(finals[((n % 4) + 4) % 4]));
    } else if (kind == "dp3" || kind == "dp4") {
        for (int i = 0; i < n - 1; ++i)
            line(k + (i % 2 == 0 ? " r0, r0, r0" : " r1, r1, r1"));
        line("add oC0, r0, r1");
    } else {
        line(k);
    }
    return text + "\n";
}

std::string InstrIssue::programText(std::string_view kind, int n, int components) const
{
    return generateProgram(kind, n, components);
}

bool InstrIssue::initDevice()
{
    return CommonDX::initDevice() && createRenderTargets(config().maxSize, config().maxSize, 1, config().components);
}

bool InstrIssue::setup()
{
    vertexBuffers_[PresentationQuad] = buildQuads(windowWidth_, windowHeight_, 1, 0.0f, 1);
    return vertexBuffers_[PresentationQuad] != 0;
}

bool InstrIssue::measureKind(std::string_view kind, int size)
{
    const InstrIssueParameters& p = config();
    if (!assemblePixelShader(programText(kind, p.instructions, p.components), 0)) {
        *diagnostics_ << "Couldn't bind program.\n";
        return false;
    }
    device_->setConstant(0, {0.75f, 0.7f, 0.75f, 0.7f});
    device_->setConstant(1, {0.5f, 0.45f, 0.45f, 0.5f});
    device_->setConstant(2, {0.25f, 0.2f, 0.245f, 0.15f});
    device_->setPixelShader(pixelShaders_[0]);
    timedDraw(MainGeometry, size, p.trianglesPerBatch, 1);  // warm-up
    const double ms = timedDraw(MainGeometry, size, p.trianglesPerBatch, 1);
    // Counts size × size pixels per triangle. 128 × 128 pixels, 64 instructions and 500 triangles
    // make 0.524 giga-instructions, so 10 ms add about 52.4. A time of 0.1 ms or less adds
    // nothing.
    if (ms > 0.1)
        score_ += static_cast<float>(double(size) * size * p.instructions * p.trianglesPerBatch / 1e9 / (ms / 1000.0));
    return true;
}

bool InstrIssue::run()
{
    const InstrIssueParameters& p = config();
    for (int size = p.minSize; size <= p.maxSize;
         size = p.multiplyStep ? size * p.sizeStep : size + p.sizeStep) {
        // A program that fails to assemble ends the kinds for this size; the sums of the earlier
        // kinds stay in score_.
        for (std::string_view kind : kKinds)
            if (!measureKind(kind, size))
                break;
        // A step below 1, or a multiplication by 1, would never get past maxSize, so the loop ends
        // after one size.
        if (p.sizeStep < 1 || (p.multiplyStep && p.sizeStep == 1))
            break;
    }
    // Divides by the eight kinds, including those that added nothing.
    score_ *= 0.125f;
    releaseAll();
    return true;
}

} // namespace gpu
