// The process-wide random source for draws that need no secrecy: ids, temporary names, address
// picks and roll-out draws. One generator, seeded once from std::random_device; draws are rare,
// so they share a lock. Any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace Util {

// A number drawn uniformly from [least, most].
std::int64_t randomBetween(std::int64_t least, std::int64_t most);

// Tests: the next draws give `values` in order, each limited to the draw's range; once they are
// used up the generator answers again. An empty list drops what is left of an earlier one.
void setRandomSequence(std::vector<std::int64_t> values);

} // namespace Util
