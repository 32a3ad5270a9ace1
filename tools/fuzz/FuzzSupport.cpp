/*
 * Prepares the process for a fuzz target and turns raw input bytes into a descriptor, a path or a
 * list of strings. The environment changes affect the whole process, so isolate() must run before
 * code that reads those variables. A root folder, memory file or seed that cannot be made throws
 * std::runtime_error.
 */
#include "FuzzSupport.h"

#include <spdlog/spdlog.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace fuzz {

const std::string &isolate()
{
    // The static initialiser runs once, so later calls return the same folder and leave the
    // environment alone.
    static const std::string root = [] {
        std::string pattern = "/tmp/zgfuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so from here on pattern holds the real path.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("no private folder for the fuzz run");
        for (const char *name : {"home", "config", "data", "cache", "state", "machine", "run"})
            mkdir((pattern + "/" + name).c_str(), 0700);
        setenv("HOME", (pattern + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
        setenv("XDG_STATE_HOME", (pattern + "/state").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (pattern + "/run").c_str(), 1);
        setenv("ZORVA_MACHINE_ROOT", (pattern + "/machine").c_str(), 1);
        setenv("ZORVA_RUNTIME_DIR", (pattern + "/run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return pattern;
    }();
    return root;
}

void quietLogs()
{
    spdlog::set_level(spdlog::level::off);
}

MemoryFile::MemoryFile(std::string_view bytes)
    : m_fd(memfd_create("fuzz-input", MFD_CLOEXEC))
{
    if (m_fd < 0)
        throw std::runtime_error("memfd_create failed");
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop resumes at done.
    while (done < bytes.size()) {
        const ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            throw std::runtime_error("memfd write failed");
        done += std::size_t(n);
    }
    // Writing left the offset at the end, where a reader would see an empty file.
    lseek(m_fd, 0, SEEK_SET);
}

MemoryFile::~MemoryFile()
{
    if (m_fd >= 0)
        close(m_fd);
}

int MemoryFile::release()
{
    // The -1 left behind keeps the destructor from closing the caller's descriptor.
    return std::exchange(m_fd, -1);
}

std::string MemoryFile::path() const
{
    return "/proc/self/fd/" + std::to_string(m_fd);
}

std::string seedsFolder()
{
    const char *folder = std::getenv("ZG_FUZZ_WRITE_SEEDS");
    return folder ? folder : "";
}

void writeSeed(const std::string &name, char selector, std::string_view bytes)
{
    std::ofstream out(seedsFolder() + "/" + name, std::ios::binary | std::ios::trunc);
    out.put(selector);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write seed " + name);
}

std::vector<std::string> split(std::string_view bytes, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = bytes.find(separator, start);
        // Without a further separator, end is npos and substr clamps the huge count to the
        // remainder. "a,,b" gives "a", "", "b"; empty input gives one empty piece.
        pieces.emplace_back(bytes.substr(start, end - start));
        if (end == std::string_view::npos)
            return pieces;
        start = end + 1;
    }
}

} // namespace fuzz
