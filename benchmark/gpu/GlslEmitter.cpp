/*
 * Turns a parsed pixel-shader program into GLSL text, one assignment per instruction, and supplies
 * the vertex shader it is linked with. `emitGlsl` writes declarations first, then a `main` that
 * sets up registers and runs the instructions, with small helpers spelling operands. The names are
 * a contract: `GlDevice` looks up sN, cN and `targetSize`, and `texCoord0` joins the two shaders.
 */
#include "GlslEmitter.h"

#include <cstdio>
#include <set>

namespace gpu {

namespace {

// Nine significant digits preserve a float exactly. Whole numbers get a fraction to stay float
// literals: 1 gives "1.0", while 0.5 and 1e+10 remain as printed.
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    std::string s = text;
    if (s.find_first_of(".eEni") == std::string::npos)
        s += ".0";
    return s;
}

std::string registerName(const Register& reg)
{
    switch (reg.file) {
    case RegisterFile::Temp: return "r" + std::to_string(reg.index);
    case RegisterFile::Constant: return "c" + std::to_string(reg.index);
    case RegisterFile::Input: return "v" + std::to_string(reg.index);
    case RegisterFile::TexCoord: return "t" + std::to_string(reg.index);
    case RegisterFile::Sampler: return "s" + std::to_string(reg.index);
    case RegisterFile::Output: return "oC" + std::to_string(reg.index);
    }
    return {};
}

// Swizzle entries index the literal and must be 0 to 3; 0, 0, 0, 3 on temp 1 gives "r1.xxxw".
std::string source(const Source& s)
{
    std::string text = registerName(s.reg) + ".";
    for (std::uint8_t c : s.swizzle)
        text += "xyzw"[c];
    return text;
}

std::string scalar(const Source& s)
{
    return registerName(s.reg) + "." + "xyzw"[s.swizzle[0]];
}

// Bit 0 is x and bit 3 is w, so 11 (1 + 2 + 8) gives "xyw".
std::string mask(std::uint8_t bits)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        if (bits & (1 << i))
            text += "xyzw"[i];
    return text;
}

// The instruction's value as a vec4 expression.
std::string value(const Instruction& in)
{
    const auto s = [&](int i) { return source(in.src[i]); };
    switch (in.op) {
    case Opcode::Mov: return s(0);
    // The parentheses let the caller append the write mask to the whole expression.
    case Opcode::Add: return "(" + s(0) + " + " + s(1) + ")";
    case Opcode::Mul: return "(" + s(0) + " * " + s(1) + ")";
    case Opcode::Mad: return "(" + s(0) + " * " + s(1) + " + " + s(2) + ")";
    case Opcode::Exp: return "vec4(exp2(" + scalar(in.src[0]) + "))";
    // GLSL leaves log2, inversesqrt and pow undefined for negative arguments, hence the `abs`.
    // Scalar results are spread over a vec4 so that any write mask fits.
    case Opcode::Log: return "vec4(log2(abs(" + scalar(in.src[0]) + ")))";
    case Opcode::Rsq: return "vec4(inversesqrt(abs(" + scalar(in.src[0]) + ")))";
    case Opcode::Pow: return "vec4(pow(abs(" + scalar(in.src[0]) + "), " + scalar(in.src[1]) + "))";
    case Opcode::Dp3: return "vec4(dot(" + s(0) + ".xyz, " + s(1) + ".xyz))";
    case Opcode::Dp4: return "vec4(dot(" + s(0) + ", " + s(1) + "))";
    case Opcode::Texld: return "texture(" + registerName(in.src[1].reg) + ", " + s(0) + ".xy)";
    }
    return {};
}

} // namespace

std::string emitGlsl(const ShaderProgram& program)
{
    std::string out = "#version 330 core\nin vec4 texCoord0;\n";
    for (int sampler : program.samplers)
        out += "uniform sampler2D s" + std::to_string(sampler) + ";\n";
    for (int c : program.externalConstants())
        out += "uniform vec4 c" + std::to_string(c) + ";\n";
    // Constants defined in the program are compiled in, so `setConstant` does not affect them.
    for (const auto& [index, v] : program.definitions)
        out += "const vec4 c" + std::to_string(index) + " = vec4(" + number(v[0]) + ", " + number(v[1])
               + ", " + number(v[2]) + ", " + number(v[3]) + ");\n";
    const int outputs = program.outputCount();
    for (int i = 0; i < outputs; ++i)
        out += "layout(location = " + std::to_string(i) + ") out vec4 oC" + std::to_string(i) + ";\n";

    out += "void main()\n{\n";
    const char* inputPrefix = program.majorVersion == 3 ? "v" : "t";
    // The vertex shader passes on one coordinate set; inputs mapped to other sets read zero.
    for (const auto& [reg, set] : program.inputTexCoordSet)
        out += std::string("    vec4 ") + inputPrefix + std::to_string(reg) + " = "
               + (set == 0 ? "texCoord0" : "vec4(0.0)") + ";\n";
    // Temps are gathered from destinations, each once, and zeroed because a masked write may leave
    // components unset.
    std::set<int> temps;
    for (const Instruction& in : program.instructions)
        if (in.dst.reg.file == RegisterFile::Temp)
            temps.insert(in.dst.reg.index);
    for (int r : temps)
        out += "    vec4 r" + std::to_string(r) + " = vec4(0.0);\n";
    for (int i = 0; i < outputs; ++i)
        out += "    oC" + std::to_string(i) + " = vec4(0.0);\n";
    for (const Instruction& in : program.instructions) {
        const std::string m = mask(in.dst.mask);
        // Mask 3 on a Mad gives "r0.xy = (r1.xyzw * c0.xyzw + r2.xyzw).xy;". The right side is
        // evaluated first, so a destination may also be a source.
        out += "    " + registerName(in.dst.reg) + "." + m + " = " + value(in) + "." + m + ";\n";
    }
    out += "}\n";
    return out;
}

// Maps pixels to clip space with y pointing down: at width 512, x 0, 256 and 512 become -1, 0 and
// 1, while y 0 becomes 1. Attribute locations must match `setStream`.
const char* fixedVertexGlsl()
{
    return "#version 330 core\n"
           "layout(location = 0) in vec4 position;\n"
           "layout(location = 1) in vec4 colour;\n"
           "layout(location = 2) in vec2 texCoord;\n"
           "uniform vec2 targetSize;\n"
           "out vec4 vertexColour;\n"
           "out vec4 texCoord0;\n"
           "void main()\n"
           "{\n"
           "    gl_Position = vec4(2.0 * position.x / targetSize.x - 1.0,\n"
           "                       1.0 - 2.0 * position.y / targetSize.y, position.z, 1.0);\n"
           "    vertexColour = colour;\n"
           "    texCoord0 = vec4(texCoord, 0.0, 1.0);\n"
           "}\n";
}

} // namespace gpu
