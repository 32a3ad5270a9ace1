// The one way text from a server becomes a JSON document.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace replyparsing {

// Objects and arrays nested deeper than this are refused: every later step (copies, readers,
// writers) may then recurse without running out of stack.
constexpr int kMaxDepth = 64;

// Parses `text` (with line and block comments when `allowComments`). Raises nlohmann's
// exceptions as its parser does (parse_error for text that is not JSON, out_of_range for a
// number beyond a double) and parse_error for a document nested deeper than kMaxDepth.
nlohmann::json parse(const std::string &text, bool allowComments = false);

} // namespace replyparsing
