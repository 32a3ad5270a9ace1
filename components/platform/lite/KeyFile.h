// Creation of a key file that several processes or threads may try to create at the same time.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Writes `size` bytes to a temporary file of its own (mode 0600) beside `path` and links it into
// place, so that whoever links first wins and everyone then reads the same key. True when `path`
// exists afterwards (made here or by a racing creator); false with errno set when the temporary
// file cannot be written or linked. The folder must exist.
bool createKey(const std::string &path, const void *data, std::size_t size);

} // namespace platform
