// Standard Base64 (with padding) as the downloader's Go-born texts expect it: decoding stops at
// the first fault and keeps what it decoded before, and the error names the offending offset
// ("illegal base64 data at input byte 4"). Line breaks are skipped.
#pragma once

#include "base/task/Error.h"

#include <string>

namespace fetchrelay {

struct Base64Decoded
{
    std::string bytes;
    Error err;
};

Base64Decoded base64Decode(const std::string &text);

} // namespace fetchrelay
