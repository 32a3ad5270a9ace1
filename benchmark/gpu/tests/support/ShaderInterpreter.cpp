#include "ShaderInterpreter.h"

#include <algorithm>
#include <cmath>

namespace gpu::oracle {

CpuTexture CpuTexture::fromBgra(int width, int height, const std::vector<std::uint8_t>& bytes)
{
    CpuTexture texture{width, height, {}};
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
        texture.texels.push_back({bytes[i + 2] / 255.0f, bytes[i + 1] / 255.0f, bytes[i] / 255.0f, bytes[i + 3] / 255.0f});
    return texture;
}

Vec4 CpuTexture::sample(float u, float v) const
{
    const int x = std::clamp(static_cast<int>(std::floor(u * static_cast<float>(width))), 0, width - 1);
    const int y = std::clamp(static_cast<int>(std::floor(v * static_cast<float>(height))), 0, height - 1);
    return texels[static_cast<std::size_t>(y) * width + x];
}

ShaderInterpreter::ShaderInterpreter(ShaderProgram program)
    : program_(std::move(program))
{
}

std::array<Vec4, 4> ShaderInterpreter::run(const Vec4& texCoord0) const
{
    std::map<int, Vec4> temps, inputs;
    std::array<Vec4, 4> outputs{};
    for (const auto& [reg, set] : program_.inputTexCoordSet)
        inputs[reg] = set == 0 ? texCoord0 : Vec4{};

    const auto read = [&](const Source& s) {
        Vec4 raw{};
        switch (s.reg.file) {
        case RegisterFile::Temp: raw = temps[s.reg.index]; break;
        case RegisterFile::Constant: {
            const auto defined = program_.definitions.find(s.reg.index);
            if (defined != program_.definitions.end()) {
                raw = defined->second;
            } else {
                const auto set = constants_.find(s.reg.index);
                raw = set == constants_.end() ? Vec4{} : set->second;
            }
            break;
        }
        case RegisterFile::Input:
        case RegisterFile::TexCoord: raw = inputs[s.reg.index]; break;
        default: break;
        }
        return Vec4{raw[s.swizzle[0]], raw[s.swizzle[1]], raw[s.swizzle[2]], raw[s.swizzle[3]]};
    };
    const auto all = [](float v) { return Vec4{v, v, v, v}; };

    for (const Instruction& in : program_.instructions) {
        const Vec4 a = read(in.src[0]);
        const Vec4 b = in.sourceCount > 1 ? read(in.src[1]) : Vec4{};
        const Vec4 c = in.sourceCount > 2 ? read(in.src[2]) : Vec4{};
        Vec4 result{};
        switch (in.op) {
        case Opcode::Mov: result = a; break;
        case Opcode::Add: for (int i = 0; i < 4; ++i) result[i] = a[i] + b[i]; break;
        case Opcode::Mul: for (int i = 0; i < 4; ++i) result[i] = a[i] * b[i]; break;
        case Opcode::Mad: for (int i = 0; i < 4; ++i) result[i] = a[i] * b[i] + c[i]; break;
        case Opcode::Exp: result = all(std::exp2(a[0])); break;
        case Opcode::Log: result = all(std::log2(std::fabs(a[0]))); break;
        case Opcode::Rsq: result = all(1.0f / std::sqrt(std::fabs(a[0]))); break;
        case Opcode::Pow: result = all(std::pow(std::fabs(a[0]), b[0])); break;
        case Opcode::Dp3: result = all(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]); break;
        case Opcode::Dp4: result = all(a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]); break;
        case Opcode::Texld: {
            const auto texture = textures_.find(in.src[1].reg.index);
            result = texture == textures_.end() || !texture->second ? Vec4{0, 0, 0, 1}
                                                                    : texture->second->sample(a[0], a[1]);
            break;
        }
        }
        Vec4& dst = in.dst.reg.file == RegisterFile::Output ? outputs[in.dst.reg.index] : temps[in.dst.reg.index];
        for (int i = 0; i < 4; ++i)
            if (in.dst.mask & (1 << i))
                dst[i] = result[i];
    }
    return outputs;
}

Vec4 storedAs(TargetFormat format, const Vec4& value)
{
    switch (format) {
    case TargetFormat::R32F: return {value[0], 0, 0, 1};
    case TargetFormat::RG32F: return {value[0], value[1], 0, 1};
    case TargetFormat::RGBA8: break;
    }
    Vec4 stored{};
    for (int i = 0; i < 4; ++i) {
        const float v = std::isnan(value[i]) ? 0.0f : std::clamp(value[i], 0.0f, 1.0f);
        stored[i] = std::round(v * 255.0f) / 255.0f;
    }
    return stored;
}

Vec4 pixelTexCoord(int x, int y, int width, int height)
{
    return {(static_cast<float>(x) + 0.5f) / static_cast<float>(width),
            (static_cast<float>(y) + 0.5f) / static_cast<float>(height), 0.0f, 1.0f};
}

} // namespace gpu::oracle
