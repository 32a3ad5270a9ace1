#include "ShaderAssembly.h"

#include <gtest/gtest.h>

using namespace gpu;

TEST(ShaderAssembly, AcceptsTheSubset)
{
    struct Case {
        const char* name;
        std::string_view text;
        std::size_t instructions;
    };
    const Case cases[] = {
        {"version-only", "ps_3_0\n", 0},
        {"line-comments", "// head\nps_3_0 ; tail\nmov r0, c0 // copy\nmov oC0, r0\n", 2},
        {"block-comment-over-lines", "ps_2_0\ndef c0, 1, 2, 3, 4\n/* ps_1_1\nbogus r0\n*/mov oC0, c0\n", 1},
        {"crlf-and-tabs", "ps_3_0\r\n\tmov\tr0 ,\tc0\r\nmov oC0, r0\r\n", 2},
        {"stored-zero-at-end", std::string_view("ps_2_0\nmov oC0, c0\n\0", 20), 1},
        {"masks-and-swizzles", "ps_3_0\nmov r0.xz, c0.wzyx\nmov r0.yw, c1.x\nmov r1.xyz, r0.rgba\nmov oC0.w, r1.xy\n", 4},
        {"every-opcode", "ps_3_0\ndcl_texcoord0 v0.xy\ndcl_2d s3\nmov r0, c0\nadd r1, r0, c1\nmul r1, r1, r0\n"
                         "mad r1, r1, r0, c2\nexp r2, r1.x\nlog r2.y, r1.z\npow r3, r1.x, r2.y\nrsq r3.z, r3.w\n"
                         "dp3 r4, r1, r2\ndp4 r4.w, r1, r3\ntexld r5, v0, s3\nmov oC3, r5\n", 12},
        {"ps2-texcoord", "ps_2_0\ndcl t1.xy\ndcl_2d s0\ntexld r0, t1, s0\nmov oC0, r0\n", 2},
        {"negative-and-exponent-def", "ps_3_0\ndef c5, -1.5, 2e-3, .25, 7\nmov oC0, c5\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto program = assembleShader(c.text, &error);
        ASSERT_TRUE(program) << error;
        EXPECT_EQ(program->instructions.size(), c.instructions);
    }
}

TEST(ShaderAssembly, ReadsOperandsAsTheHardwareDoes)
{
    std::string error;
    const auto program = assembleShader("ps_3_0\ndef c5, -1.5, 2e-3, .25, 7\nmov r0.xz, c0.wy\nmov oC1.yw, r0.z\n", &error);
    ASSERT_TRUE(program) << error;
    const Instruction& first = program->instructions[0];
    EXPECT_EQ(first.dst.mask, 0x5);
    EXPECT_EQ(first.src[0].swizzle, (std::array<std::uint8_t, 4>{3, 1, 1, 1}));  // a short swizzle repeats its last
    EXPECT_EQ(program->instructions[1].dst.reg.file, RegisterFile::Output);
    EXPECT_EQ(program->instructions[1].dst.reg.index, 1);
    EXPECT_EQ(program->outputCount(), 2);
    EXPECT_EQ(program->definitions.at(5), (Vec4{-1.5f, 2e-3f, 0.25f, 7.0f}));
    EXPECT_EQ(program->externalConstants(), std::vector<int>{0});
}

TEST(ShaderAssembly, RefusesWithTheLineAndTheFault)
{
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"empty", "", "line 1: missing shader version"},
        {"no-version", "\nmov oC0, c0\n", "line 2: missing shader version before 'mov'"},
        {"version-twice", "ps_3_0\nps_2_0\n", "line 2: shader version given twice"},
        {"vertex-version", "vs_3_0\n", "line 1: missing shader version before 'vs_3_0'"},
        {"unknown-instruction", "ps_3_0\nmov r0, c0\nsincos r1, r0.x\n", "line 3: unknown instruction 'sincos'"},
        {"saturate-modifier", "ps_3_0\nmov_sat oC0, c0\n", "line 2: unknown instruction 'mov_sat'"},
        {"operand-count", "ps_3_0\nadd r0, c0\n", "line 2: 'add' takes 3 operands, found 2"},
        {"empty-operand", "ps_3_0\nmov r0, \n", "line 2: empty operand"},
        {"bad-register", "ps_3_0\nmov r0, q0\n", "line 2: bad register 'q0'"},
        {"negated-source", "ps_3_0\nmov r0, -c0\n", "line 2: bad register '-c0'"},
        {"register-range", "ps_3_0\nmov r32, c0\n", "line 2: register 'r32' out of range"},
        {"output-range", "ps_3_0\nmov oC4, c0\n", "line 2: register 'oC4' out of range"},
        {"bad-swizzle", "ps_3_0\nmov r0, c0.xq\n", "line 2: bad swizzle '.xq'"},
        {"long-swizzle", "ps_3_0\nmov r0, c0.xyzwx\n", "line 2: bad swizzle '.xyzwx'"},
        {"mask-order", "ps_3_0\nmov r0.yx, c0\n", "line 2: bad write mask '.yx'"},
        {"write-constant", "ps_3_0\nmov c0, c1\n", "line 2: 'c0' cannot be written"},
        {"read-output", "ps_3_0\nmov oC0, c0\nmov r0, oC0\n", "line 3: 'oC0' cannot be read"},
        {"read-unwritten-temp", "ps_3_0\nmov oC0, r2\n", "line 2: 'r2' is read before it is written"},
        {"undeclared-input", "ps_3_0\nmov oC0, v0\n", "line 2: 'v0' is not declared"},
        {"colour-input-ps2", "ps_2_0\ndcl t0\nmov oC0, v0\n", "line 3: 'v0' is not declared"},
        {"undeclared-sampler", "ps_3_0\ndcl_texcoord0 v0\ntexld r0, v0, s1\n", "line 3: sampler 's1' is not declared"},
        {"texld-without-sampler", "ps_3_0\ndcl_texcoord0 v0\ntexld r0, v0, c0\n", "line 3: 'texld' needs a sampler, found 'c0'"},
        {"sampler-as-source", "ps_3_0\ndcl_2d s0\nmov r0, s0\n", "line 3: 's0' cannot be read here"},
        {"scalar-needs-replicate", "ps_3_0\nexp r0, c0\n", "line 2: 'exp' needs a single-component source, found 'c0'"},
        {"pow-second-operand", "ps_3_0\npow r0, c0.x, c1.xy\n", "line 2: 'pow' needs a single-component source, found 'c1.xy'"},
        {"bad-number", "ps_3_0\ndef c0, 1, 2, x, 4\n", "line 2: bad number 'x'"},
        {"infinite-number", "ps_3_0\ndef c0, 1, inf, 3, 4\n", "line 2: bad number 'inf'"},
        {"def-count", "ps_3_0\ndef c0, 1, 2, 3\n", "line 2: 'def' takes 5 operands, found 4"},
        {"def-temp", "ps_3_0\ndef r0, 1, 2, 3, 4\n", "line 2: 'def' needs a constant register, found 'r0'"},
        {"dcl-texcoord-in-ps2", "ps_2_0\ndcl_texcoord0 v0\n", "line 2: 'dcl_texcoord0' needs ps_3_0"},
        {"dcl-in-ps3", "ps_3_0\ndcl t0\n", "line 2: 'dcl' needs ps_2_0"},
        {"unknown-declaration", "ps_3_0\ndcl_cube s0\n", "line 2: unknown declaration 'dcl_cube'"},
        {"colour-declaration", "ps_3_0\ndcl_color0 v0\n", "line 2: unknown declaration 'dcl_color0'"},
        {"unterminated-comment", "ps_3_0\n\n/* open\nmov oC0, c0\n", "line 3: unterminated comment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(assembleShader(c.text, &error));
        EXPECT_EQ(error, c.error);
    }
}
