// Deletes one file even when it is read-only. True when the file is gone or was never there, and
// for a directory, which is left alone; false, with an error line in the log, when the file stays.
#pragma once

#include <string>

namespace benchmark {

bool DelFileEx(const std::string &path);

} // namespace benchmark
