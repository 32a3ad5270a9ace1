// GLSL 3.30 for a parsed pixel-shader program. Texture-coordinate set 0 arrives as the input
// `texCoord0` from the fixed vertex stage; the other sets read (0, 0, 0, 0). Defined constants
// become `const vec4 cN`, the others `uniform vec4 cN`; samplers are `uniform sampler2D sN`;
// colour output N is `layout(location = N) out vec4 oCN`.
#pragma once

#include "ShaderAssembly.h"

#include <string>

namespace gpu {

std::string emitGlsl(const ShaderProgram& program);

// The fixed vertex stage: pre-transformed pixel positions to clip space over the uniform
// `targetSize` (2x/W - 1, 1 - 2y/H), passing the colour and texture set 0 as (u, v, 0, 1).
const char* fixedVertexGlsl();

} // namespace gpu
