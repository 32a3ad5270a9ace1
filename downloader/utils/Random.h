// Random draws for ids, temporary names and address picks.
#pragma once

#include <cstdint>

namespace fetchrelay::utils {

// A number drawn uniformly from [least, most] by one process-wide generator. Draws are rare, so
// they share a lock instead of giving every thread a generator of its own.
std::int64_t randomBetween(std::int64_t least, std::int64_t most);

} // namespace fetchrelay::utils
