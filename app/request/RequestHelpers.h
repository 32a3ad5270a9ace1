// The small steps the senders share: query and form texts, header lists and content types.
#pragma once

#include "RequestImpl.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Keeps ASCII letters, digits and "-", "_", ".", "~", "=" (the equals sign is not escaped),
// turns a blank into "+", and writes every other byte as "%" and two upper-case hex digits.
std::string urlEncode(const std::string &value);

// "key=urlEncode(value)" for each entry in the map's order, joined by `separator`; keys are not
// encoded. An empty map gives an empty text.
std::string joinParams(const ParamMap &params, const std::string &separator);

// One "name:value" line per member, in the object's (sorted) key order. A value that is not a
// string raises the JSON library's type error.
std::vector<std::string> toHeaderList(const nlohmann::json &headers);

// With `cipher`: the body becomes its request-cipher form and Content-Type
// "application/octet-stream"; otherwise Content-Type "application/json".
void setBodyContentType(bool cipher, nlohmann::json &headers, std::string &body);

// Content-Type "application/x-www-form-urlencoded".
void setFormContentType(nlohmann::json &headers);
