// The pixel-shader programs built into the benchmark as resources of type "PSH".
#pragma once

#include <string_view>

namespace gpu {

// The text of program `id` (107 to 110: Outputbandwidth with one to four render targets),
// followed by a zero; empty for any other id.
std::string_view storedProgram(int id);

} // namespace gpu
