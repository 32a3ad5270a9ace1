// Words of the service that windows, the core and the order records share.
#pragma once

#include <string>

// The name of a login channel ("orlimar" for 1, "mobile2" for 14, ...); "unknown" for others.
const char *LoginTypeName(int channel);
// Whether the client can offer a pay method of this name (exact, case-sensitive).
bool IsKnownPayMethod(const std::string &name);
