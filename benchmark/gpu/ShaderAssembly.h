// The pixel-shader assembly subset the GPU tests use, parsed into a program that the GLSL emitter
// and the tests' interpreter both read. Meanings are those of shader model 2.0/3.0: `exp` is 2^x,
// `log` is log2|x|, `rsq` is 1/sqrt|x|, `pow` is |a|^b, scalar results fill the write mask.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gpu {

using Vec4 = std::array<float, 4>;

enum class Opcode { Mov, Add, Mul, Mad, Exp, Log, Pow, Rsq, Dp3, Dp4, Texld };

// r, c, v (ps_3_0 inputs), t (ps_2_0 texture coordinates), s and oC.
enum class RegisterFile { Temp, Constant, Input, TexCoord, Sampler, Output };

struct Register {
    RegisterFile file = RegisterFile::Temp;
    int index = 0;
};

struct Source {
    Register reg;
    std::array<std::uint8_t, 4> swizzle{0, 1, 2, 3};  // component read for x, y, z, w
};

struct Destination {
    Register reg;
    std::uint8_t mask = 0xF;  // bit 0 = x ... bit 3 = w
};

struct Instruction {
    Opcode op = Opcode::Mov;
    Destination dst;
    std::array<Source, 3> src{};
    int sourceCount = 0;
    int line = 0;
};

struct ShaderProgram {
    int majorVersion = 0;                   // 2 or 3
    std::map<int, Vec4> definitions;        // def cN
    std::map<int, int> inputTexCoordSet;    // declared v (ps_3_0) or t (ps_2_0) register -> its set
    std::vector<int> samplers;              // declared s registers, ascending
    std::vector<Instruction> instructions;

    // Constants the program reads but does not define: the device supplies them.
    std::vector<int> externalConstants() const;
    // 1 + the highest colour output written (0 when none).
    int outputCount() const;
};

// Number of source operands of an opcode.
int sourceCount(Opcode op);

// Parses `text`; on failure returns nothing and sets `error` to "line N: ...".
std::optional<ShaderProgram> assembleShader(std::string_view text, std::string* error);

} // namespace gpu
