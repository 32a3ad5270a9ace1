// What every fuzz target shares: a private home, quiet logs, and input as files and pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Points HOME, the XDG folders, the machine root and the runtime folder at a fresh private folder
// (as the tests' isolated runs do) and returns it. Call it once, from LLVMFuzzerInitialize.
const std::string &isolate();

// Drops the lines of spdlog's default logger: the targets feed thousands of bad inputs a second.
void quietLogs();

// An anonymous file in memory holding `bytes`, open for reading at its start; `path()` names it
// for code that opens files by name.
class MemoryFile
{
public:
    explicit MemoryFile(std::string_view bytes);
    ~MemoryFile();
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;

    int fd() const { return m_fd; }
    // Gives up the descriptor (for readers that close it themselves).
    int release();
    std::string path() const;

private:
    int m_fd = -1;
};

// Seeds that only the code itself can write (state streams, sealed key files): when the variable
// ZG_FUZZ_WRITE_SEEDS names a folder, a target writes them there from LLVMFuzzerInitialize and
// exits. Empty when it is not set.
std::string seedsFolder();
// The seed `name`: the target's selector byte, then `bytes`.
void writeSeed(const std::string &name, char selector, std::string_view bytes);

// `bytes` cut at every `separator`.
std::vector<std::string> split(std::string_view bytes, char separator);

} // namespace fuzz
