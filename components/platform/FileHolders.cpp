#include "FileHolders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kMaxSessions = 64;
// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

struct FileId
{
    dev_t dev;
    ino_t ino;
    bool operator<(const FileId &o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

std::string readFirstLine(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::uint64_t bootTimeSeconds()
{
    std::ifstream in("/proc/stat");
    std::string key;
    while (in >> key) {
        if (key == "btime") {
            std::uint64_t value = 0;
            in >> value;
            return value;
        }
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

bool holdsByDescriptor(const std::string &procDir, const std::set<FileId> &files)
{
    const std::string fdDir = procDir + "/fd";
    DIR *dir = ::opendir(fdDir.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat st {};
        if (::stat((fdDir + '/' + entry->d_name).c_str(), &st) == 0
            && files.count(FileId{st.st_dev, st.st_ino})) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool holdsByMapping(const std::string &procDir, const std::set<FileId> &files)
{
    std::ifstream maps(procDir + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        // address perms offset major:minor inode [path]
        char address[64], perms[8], offset[32];
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(line.c_str(), "%63s %7s %31s %x:%x %llu", address, perms, offset, &major,
                        &minor, &inode)
                == 6
            && inode != 0 && files.count(FileId{makedev(major, minor), ino_t(inode)})) {
            return true;
        }
    }
    return false;
}

void copyUnits(const std::u16string &text, char16_t *target, std::size_t capacity)
{
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::copy_n(text.begin(), n, target);
    target[n] = u'\0';
}

// Fills the record from /proc/<pid>/stat and /proc/<pid>/comm; false when the process is gone.
bool describe(std::uint32_t pid, const std::string &procDir, std::uint64_t bootTime,
              RM_PROCESS_INFO &info)
{
    const std::string stat = readFirstLine(procDir + "/stat");
    const std::string::size_type close = stat.rfind(')');
    if (close == std::string::npos)
        return false;
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> values; // from field 3 (state) on
    for (std::string value; fields >> value;)
        values.push_back(value);
    if (values.size() < 20)
        return false;
    const long session = std::stol(values[3]);
    const long ttyNr = std::stol(values[4]);
    const std::uint64_t startTicks = std::stoull(values[19]);

    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    const std::uint64_t start100ns = bootTime * 10000000ULL
                                     + startTicks * 10000000ULL / std::uint64_t(ticksPerSecond)
                                     + kUnixEpochAsFileTime;
    info.Process.dwProcessId = pid;
    info.Process.ProcessStartTime.dwLowDateTime = std::uint32_t(start100ns);
    info.Process.ProcessStartTime.dwHighDateTime = std::uint32_t(start100ns >> 32);
    copyUnits(utf8ToUtf16(readFirstLine(procDir + "/comm")), info.strAppName,
              CCH_RM_MAX_APP_NAME + 1);
    info.ApplicationType = ttyNr != 0 ? RmConsole : RmUnknownApp;
    info.AppStatus = RmStatusRunning;
    info.TSSessionId = std::uint32_t(session);
    info.bRestartable = 0;
    return true;
}

class LinuxRestartManager final : public RestartManagerApi
{
public:
    std::uint32_t RmStartSession(std::uint32_t *sessionHandle, std::uint32_t flags,
                                 char16_t *sessionKey) override
    {
        if (!sessionHandle || !sessionKey || flags != 0)
            return RM_ERROR_INVALID_PARAMETER;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sessions.size() >= kMaxSessions)
            return RM_ERROR_MAX_SESSIONS_REACHED;
        const std::uint32_t handle = m_nextHandle++;
        m_sessions[handle];
        static const char16_t hex[] = u"0123456789abcdef";
        std::uniform_int_distribution<int> digit(0, 15);
        for (int i = 0; i < CCH_RM_SESSION_KEY; ++i)
            sessionKey[i] = hex[digit(m_random)];
        sessionKey[CCH_RM_SESSION_KEY] = u'\0';
        *sessionHandle = handle;
        return RM_ERROR_SUCCESS;
    }

    std::uint32_t RmRegisterResources(std::uint32_t sessionHandle, std::uint32_t nFiles,
                                      const char16_t *const *fileNames, std::uint32_t,
                                      const RM_UNIQUE_PROCESS *, std::uint32_t,
                                      const char16_t *const *) override
    {
        if (nFiles > 0 && !fileNames)
            return RM_ERROR_INVALID_PARAMETER;
        std::set<FileId> ids;
        for (std::uint32_t i = 0; i < nFiles; ++i) {
            const char16_t *name = fileNames[i];
            std::size_t length = 0;
            while (name[length])
                ++length;
            struct stat st {};
            // A file that does not exist may be registered; nobody can hold it.
            if (::stat(utf16ToUtf8(name, length).c_str(), &st) == 0)
                ids.insert(FileId{st.st_dev, st.st_ino});
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        auto session = m_sessions.find(sessionHandle);
        if (session == m_sessions.end())
            return RM_ERROR_INVALID_HANDLE;
        session->second.insert(ids.begin(), ids.end());
        return RM_ERROR_SUCCESS;
    }

    std::uint32_t RmGetList(std::uint32_t sessionHandle, std::uint32_t *procInfoNeeded,
                            std::uint32_t *procInfo, RM_PROCESS_INFO *affectedApps,
                            std::uint32_t *rebootReasons) override
    {
        if (!procInfoNeeded || !procInfo || !rebootReasons || (*procInfo > 0 && !affectedApps))
            return RM_ERROR_INVALID_PARAMETER;
        std::set<FileId> files;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto session = m_sessions.find(sessionHandle);
            if (session == m_sessions.end())
                return RM_ERROR_INVALID_HANDLE;
            files = session->second;
        }
        const std::vector<RM_PROCESS_INFO> holders = findHolders(files);
        *rebootReasons = 0;
        *procInfoNeeded = std::uint32_t(holders.size());
        if (holders.size() > *procInfo)
            return RM_ERROR_MORE_DATA;
        std::copy(holders.begin(), holders.end(), affectedApps);
        *procInfo = std::uint32_t(holders.size());
        return RM_ERROR_SUCCESS;
    }

    std::uint32_t RmEndSession(std::uint32_t sessionHandle) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sessions.erase(sessionHandle) ? RM_ERROR_SUCCESS : RM_ERROR_INVALID_HANDLE;
    }

private:
    static std::vector<RM_PROCESS_INFO> findHolders(const std::set<FileId> &files)
    {
        std::vector<RM_PROCESS_INFO> holders;
        if (files.empty())
            return holders;
        const std::uint64_t bootTime = bootTimeSeconds();
        DIR *proc = ::opendir("/proc");
        if (!proc)
            return holders;
        while (const dirent *entry = ::readdir(proc)) {
            const std::string name = entry->d_name;
            if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            const std::string procDir = "/proc/" + name;
            if (!holdsByDescriptor(procDir, files) && !holdsByMapping(procDir, files))
                continue;
            RM_PROCESS_INFO info;
            if (describe(std::uint32_t(std::stoul(name)), procDir, bootTime, info))
                holders.push_back(info);
        }
        ::closedir(proc);
        return holders;
    }

    std::mutex m_mutex;
    std::map<std::uint32_t, std::set<FileId>> m_sessions;
    std::uint32_t m_nextHandle = 1;
    std::mt19937 m_random{std::random_device{}()};
};

} // namespace

RestartManagerApi &restartManager()
{
    static LinuxRestartManager instance;
    return instance;
}

std::u16string utf8ToUtf16(const std::string &text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        char32_t cp = 0xFFFD;
        std::size_t length = 1;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead >> 5) == 0x6) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead >> 4) == 0xE) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead >> 3) == 0x1E) {
            length = 4;
            cp = lead & 0x07;
        }
        if (length > 1) {
            bool valid = i + length <= text.size();
            for (std::size_t k = 1; valid && k < length; ++k) {
                const unsigned char c = static_cast<unsigned char>(text[i + k]);
                valid = (c >> 6) == 0x2;
                cp = (cp << 6) | (c & 0x3F);
            }
            if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = 0xFFFD;
                length = 1;
            }
        }
        i += length;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(const char16_t *text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

} // namespace platform
