// The texts that the typed calls build from their arguments. Private to LogicRequest's sources.
#pragma once

#include "RequestImpl.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace logicrequest {

// A number as its decimal text, with a leading "-" when negative.
std::string decimal(int value);
std::vector<std::string> decimals(const std::vector<int> &values);

// "[", the items joined by ",", "]": no quotes, no blanks; no items give "[]".
std::string bracketed(const std::vector<std::string> &items);

// The compact JSON text of `value` (no blanks, non-ASCII characters as UTF-8).
std::string compact(const nlohmann::json &value);

// The page object's text: {"cursor":cursor,"p_size":pageSize}.
std::string pageText(const std::string &cursor, int pageSize);

// Adds key = text, only when the text is not empty.
void putIfNotEmpty(ParamMap &params, const std::string &key, const std::string &text);

// `text` as one path segment: every byte but ASCII letters, digits and "-", ".", "_", "~" is
// written as "%" and two upper-case hexadecimal digits.
std::string pathSegment(const std::string &text);

} // namespace logicrequest
