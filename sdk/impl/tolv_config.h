// The library's configuration file "tolv.json": the deployment's settings (service hosts,
// credentials, keys), made at build time from the "tolv/..." keys of the platform's data file.
// It is read once, from $TOLV_CONFIG_FILE when that is set, else from the library's own folder.
// "${NAME}" in a text is replaced by the environment variable NAME. Values are never logged.
#pragma once

#include <string>

namespace TolvConfig {

// The text of `key`; empty when the file, the key or a text value is missing.
std::string Value(const std::string &key);

// Reads `path` in place of the file found so far (tests).
void LoadFrom(const std::string &path);

} // namespace TolvConfig
