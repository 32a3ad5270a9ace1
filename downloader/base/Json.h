// Lookups in the JSON records the downloader reads. Keys match without regard to letter case, as
// Go's decoder matches them (an exact match wins over a case-insensitive one).
#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace fetchrelay {

// The member of `object` named `key`; null when `object` is not an object or has no such member.
const nlohmann::json *jsonFind(const nlohmann::json &object, std::string_view key);

} // namespace fetchrelay
