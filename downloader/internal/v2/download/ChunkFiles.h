// Where downloaded chunks wait on disk until the file builders read them back: one folder per new
// file under the chunk root, named by the MD5 of the file's key, with one file per chunk id.
#pragma once

#include "base/task/Error.h"

#include <string>

namespace fetchrelay::download {

// The chunk folder of the file `path`: the lower-case hex MD5 of the path with every "/" turned
// into "\", under `chunkRoot`.
std::string getChunkDirPath(const std::string &chunkRoot, const std::string &path);

// The chunk file of `chunkId` in that folder; refused unless the id is a plain file name.
Result<std::string> getChunkPath(const std::string &chunkRoot, const std::string &path,
                                 const std::string &chunkId);

} // namespace fetchrelay::download
