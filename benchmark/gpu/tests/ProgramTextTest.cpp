/*
 * Checks the text of the generated and stored shader programs, along with the pass plan and the
 * matrix bytes, without opening a device. Generated text is compared in two ways: as lines or
 * whole strings, which pins the exact wording, and parsed by assembleShader, which gives
 * instruction counts, outputs, samplers and constants. Line positions used here count non-empty
 * lines only. A change to a generator's layout will therefore usually have to be matched by the
 * expected strings and the offsets in these tests.
 */
#include "InstrIssue.h"
#include "MatmatSingle.h"
#include "ShaderAssembly.h"
#include "StoredPrograms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using namespace gpu;

namespace {

// Blank lines are dropped, so the empty line that ends a generated program does not become its
// last line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Records a failure with the whole text and returns an empty program, so the caller's counts then
// fail as well instead of crashing.
ShaderProgram parsed(const std::string& text)
{
    std::string error;
    const auto program = assembleShader(text, &error);
    EXPECT_TRUE(program) << error << "\n" << text;
    return program.value_or(ShaderProgram{});
}

} // namespace

TEST(InstrIssueProgram, EveryKindEndsByInstructionCountModFour)
{
    struct Case {
        const char* kind;
        int bodyLess;  // body instructions = n - bodyLess
        const char* finals[4];
    };
    // The finals are indexed by n % 4 because the registers rotate with a period of four. For mul
    // the last instruction reads the two registers written most recently: n = 64 has 63 body
    // instructions, which end by writing r3 and then r0, hence `r0, r3`. For pow it reads the last
    // register written and that one's own source.
    const Case cases[] = {
        {"mul", 1, {"mul oC0.xyzw, r0, r3", "mul oC0.xyzw, r0, r1", "mul oC0.xyzw, r1, r2", "mul oC0.xyzw, r2, r3"}},
        {"mad", 1, {"mad oC0.xyzw, r0, r1, r0", "mad oC0.xyzw, r0, r1, r0", "mad oC0.xyzw, r0, r1, r0", "mad oC0.xyzw, r0, r1, r0"}},
        {"exp", 0, {"add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1"}},
        {"log", 0, {"add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1"}},
        {"pow", 1, {"add oC0, r2.x, r0.x", "add oC0, r3.x, r1.x", "add oC0, r0.x, r2.x", "add oC0, r1.x, r3.x"}},
        {"rsq", 0, {"add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1"}},
        {"dp3", 1, {"add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1"}},
        {"dp4", 1, {"add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1", "add oC0, r0, r1"}},
    };
    for (const Case& c : cases)
        for (int n = 64; n < 68; ++n) {
            SCOPED_TRACE(std::string(c.kind) + " n=" + std::to_string(n));
            const std::string text = InstrIssue::generateProgram(c.kind, n, 4);
            const auto lines = linesOf(text);
            // Fatal, since the fixed indices below would otherwise run past the end.
            ASSERT_GE(lines.size(), 4u);
            EXPECT_EQ(lines[0], "ps_3_0");
            EXPECT_EQ(lines[1], "mov r0, c0");
            EXPECT_EQ(lines[2], "mov r1, c1");
            EXPECT_EQ(lines.back(), c.finals[n % 4]);
            // The four other lines are the version, the two copies and the final instruction. For
            // mul with n = 64 that is 67 - 4 = 63.
            EXPECT_EQ(static_cast<int>(lines.size()) - 4, n - c.bodyLess);
            // The version line is not an instruction, so only three are added to the body here.
            EXPECT_EQ(static_cast<int>(parsed(text).instructions.size()), n - c.bodyLess + 3);
            EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
        }
}

TEST(InstrIssueProgram, BodiesFollowTheRegisterPattern)
{
    struct Case {
        const char* kind;
        int n;
        int components;
        const char* body;  // after the two copies
    };
    // The component count shows up as a write mask on mul and mad alone, such as .xy for two; exp,
    // rsq and dp3 write whole registers and pow only x. In the first case n = 5 gives four body
    // instructions, which write r2, r3, r0 and r1, and then the final one.
    const Case cases[] = {
        {"mul", 5, 2, "mul r2.xy, r0, r1\nmul r3.xy, r1, r2\nmul r0.xy, r2, r3\nmul r1.xy, r3, r0\nmul oC0.xy, r0, r1\n"},
        {"mad", 3, 1, "mad r1.x, r1, r1, r1\nmad r0.x, r0, r0, r0\nmad oC0.x, r0, r1, r0\n"},
        {"exp", 3, 4, "exp r0, r0.x\nexp r1, r1.x\nexp r0, r0.x\nadd oC0, r0, r1\n"},
        {"rsq", 2, 3, "rsq r0, r0.x\nrsq r1, r1.x\nadd oC0, r0, r1\n"},
        {"pow", 6, 4, "pow r2.x, r0.x, r0.x\npow r3.x, r1.x, r1.x\npow r0.x, r2.x, r2.x\npow r1.x, r3.x, r3.x\n"
                      "pow r2.x, r0.x, r0.x\nadd oC0, r0.x, r2.x\n"},
        {"dp3", 3, 4, "dp3 r0, r0, r0\ndp3 r1, r1, r1\nadd oC0, r0, r1\n"},
        {"mul", 4, 3, "mul r2.xyz, r0, r1\nmul r3.xyz, r1, r2\nmul r0.xyz, r2, r3\nmul oC0.xyz, r0, r3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " n=" + std::to_string(c.n));
        EXPECT_EQ(InstrIssue::generateProgram(c.kind, c.n, c.components),
                  std::string("ps_3_0\nmov r0, c0\nmov r1, c1\n") + c.body + "\n");
    }
}

TEST(MatmatProgram, CountCommentAndMultiplyAdds)
{
    struct Case {
        int steps;
        bool oneMultiplyAdd;
        const char* comment;
        int multiplyAdds;
    };
    // A step has two multiply-adds, or one with the switch on: six steps give 12 or 6.
    const Case cases[] = {
        {6, false, "// 29 instructions", 12},
        {2, false, "// 9 instructions", 4},  // the remainder program for N = 512
        {6, true, "// 23 instructions", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        const std::string text = Matmat_single::generateProgram(c.steps, c.oneMultiplyAdd);
        const auto lines = linesOf(text);
        EXPECT_EQ(lines.back(), c.comment);
        const ShaderProgram program = parsed(text);
        const auto count = [&](Opcode op) {
            return std::count_if(program.instructions.begin(), program.instructions.end(),
                                 [op](const Instruction& in) { return in.op == op; });
        };
        EXPECT_EQ(count(Opcode::Mad), c.multiplyAdds);
        // Each step samples twice, and one further lookup is made per program; six steps make 13.
        EXPECT_EQ(count(Opcode::Texld), 1 + 2 * c.steps);
        // Coordinates advance only between steps, so the last step needs no add.
        EXPECT_EQ(count(Opcode::Add), c.steps - 1);
        EXPECT_EQ(program.instructions.back().dst.reg.file, RegisterFile::Output);
        EXPECT_EQ(program.outputCount(), 1);
        EXPECT_EQ(program.samplers, (std::vector<int>{0, 1, 2}));
        // Any other constant the program reads must be defined in its own text, or it would be
        // listed here too.
        EXPECT_EQ(program.externalConstants(), std::vector<int>{0});  // c0 is the pass offset
    }
    // The one-multiply-add switch leaves out the first multiply-add of every step.
    const auto single = linesOf(Matmat_single::generateProgram(2, true));
    EXPECT_EQ(single[13], "texld r1, r3.zwzw, s1");
    EXPECT_EQ(single[14], "mad r2, r0.xxzz, r1.xyxy, r2");
    EXPECT_EQ(single[15], "add r3, r3, c1");
    // The last multiply-add adds the sum gathered in r2 and writes straight to the output.
    EXPECT_EQ(single[18], "mad oC0, r0.yyww, r1.zwzw, r2");
}

TEST(MatmatProgram, PassPlanSwitchesToTheRemainderProgramAndKeepsIt)
{
    // 512 elements in steps of 6 make 85 full passes, which cover 510, and one remainder pass for
    // the last two: 86 passes, the last at offset 510. The plan holds one such list for each of
    // the ten rotations.
    const auto plan = Matmat_single::passPlan(512, 6, 10);
    ASSERT_EQ(plan.size(), 10u);
    ASSERT_EQ(plan[0].size(), 86u);
    for (int i = 0; i < 85; ++i)
        EXPECT_FALSE(plan[0][i].alternative) << i;
    EXPECT_TRUE(plan[0][85].alternative);
    EXPECT_EQ(plan[0][85].offset, 510);
    for (std::size_t r = 1; r < plan.size(); ++r) {
        ASSERT_EQ(plan[r].size(), 86u);
        // The switch is not undone when a new rotation starts: from the second on, all passes use
        // the remainder program, while offsets still advance by 6.
        EXPECT_TRUE(std::all_of(plan[r].begin(), plan[r].end(), [](const MatmatPass& p) { return p.alternative; }));
        EXPECT_EQ(plan[r][1].offset, 6);
    }
    // 512 / 8 = 64 leaves no remainder, so the alternative program is never chosen.
    const auto even = Matmat_single::passPlan(512, 8, 2);
    EXPECT_EQ(even[1].size(), 64u);
    EXPECT_TRUE(std::none_of(even[1].begin(), even[1].end(), [](const MatmatPass& p) { return p.alternative; }));
}

TEST(MatmatProgram, MatricesHoldTheirElementsTimesTen)
{
    // Unequal dimensions, 8 rows of 7, so that mixing up rows and columns would land on another
    // element.
    const auto a = Matmat_single::matrixA(8, 7);
    ASSERT_EQ(a.size(), 8u * 7u * 4u);
    // Texels are stored row by row at four bytes each: (7 * 7 + 3) * 4 = 208 of 224 bytes.
    const std::size_t at = (7u * 7u + 3u) * 4u;  // row 7, column 3
    EXPECT_EQ(std::vector<std::uint8_t>(a.begin() + at, a.begin() + at + 4), (std::vector<std::uint8_t>{10, 30, 10, 30}));
    const auto b = Matmat_single::matrixB(8, 7);
    const std::size_t bt = (5u * 7u + 6u) * 4u;  // row 5, column 6
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + bt, b.begin() + bt + 4), (std::vector<std::uint8_t>{50, 50, 50, 50}));
}

TEST(StoredPrograms, WriteOneToFourOutputsAndSkipTheDisabledBlock)
{
    for (int id = 107; id <= 110; ++id) {
        SCOPED_TRACE(id);
        const std::string_view text = storedProgram(id);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\0');
        // Makes sure the text really has a block comment, so that the counts below also show the
        // parser skipping it.
        EXPECT_NE(text.find("/*"), std::string_view::npos);
        const ShaderProgram program = parsed(std::string(text));
        EXPECT_EQ(program.majorVersion, 2);
        EXPECT_EQ(program.outputCount(), id - 106);
        // One instruction more than there are outputs: two for 107, five for 110.
        EXPECT_EQ(program.instructions.size(), static_cast<std::size_t>(id - 106 + 1));
        EXPECT_EQ(program.definitions.at(0), (Vec4{0.5f, 0.6f, 0.7f, 0.8f}));
        // The programs define all the constants they read, so a caller can draw them without
        // setting any.
        EXPECT_TRUE(program.externalConstants().empty());
    }
    // The ids just outside the range on either side give an empty view.
    EXPECT_TRUE(storedProgram(106).empty());
    EXPECT_TRUE(storedProgram(111).empty());
}
