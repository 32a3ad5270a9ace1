// The process set-up of the downloader and the disk-full text of its failures.
#pragma once

#include <cstdint>
#include <string>

namespace fetchrelay::download {

// Once per process (a second call does nothing): picks the service environment, makes the
// storage layout for the content id and opens the log "download" in its downloading folder
// (reuse on). A failure unwinds: the log's own error as std::runtime_error, the layout's as its
// panic-level log line.
void SetupEnv(const std::string &env, bool oversea, std::int64_t appContentId,
              const std::string &gamePath, bool enableStdout);

// {"NeedSpaceSize":n}: the client's disk-full text for `needDiskSize` bytes.
std::string GetDiskFullMsg(std::int64_t needDiskSize);

} // namespace fetchrelay::download
