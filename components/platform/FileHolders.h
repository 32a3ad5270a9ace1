// Stand-in for the Windows Restart Manager (Rstrtmgr.dll: RmStartSession, RmRegisterResources,
// RmGetList, RmEndSession), which names the processes that hold files open.
//
// The records keep the Windows layout and the Win32 result codes (0 success, 6 invalid handle,
// 87 invalid parameter, 234 more data, 353 too many sessions), so callers keep their logic. The
// list comes from /proc/*/fd and /proc/*/maps, matched by device and inode: process id, start
// time from /proc/<pid>/stat as a FILETIME, the name from /proc/<pid>/comm, and application type
// 5 (RmConsole) for a process with a controlling terminal, else 0 (RmUnknownApp). Only processes
// that this user may inspect are seen. Qt-free.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct FILETIME
{
    std::uint32_t dwLowDateTime = 0;
    std::uint32_t dwHighDateTime = 0;
};

struct RM_UNIQUE_PROCESS
{
    std::uint32_t dwProcessId = 0;
    FILETIME ProcessStartTime;
};

constexpr int CCH_RM_MAX_APP_NAME = 255;
constexpr int CCH_RM_MAX_SVC_NAME = 63;
constexpr int CCH_RM_SESSION_KEY = 32;

struct RM_PROCESS_INFO
{
    RM_UNIQUE_PROCESS Process;
    char16_t strAppName[CCH_RM_MAX_APP_NAME + 1] = {};
    char16_t strServiceShortName[CCH_RM_MAX_SVC_NAME + 1] = {};
    std::uint32_t ApplicationType = 0;
    std::uint32_t AppStatus = 0;
    std::uint32_t TSSessionId = 0;
    std::int32_t bRestartable = 0;
};

constexpr std::uint32_t RmUnknownApp = 0;
constexpr std::uint32_t RmConsole = 5;
constexpr std::uint32_t RmStatusRunning = 1;

constexpr std::uint32_t RM_ERROR_SUCCESS = 0;
constexpr std::uint32_t RM_ERROR_INVALID_HANDLE = 6;
constexpr std::uint32_t RM_ERROR_INVALID_PARAMETER = 87;
constexpr std::uint32_t RM_ERROR_MORE_DATA = 234;
constexpr std::uint32_t RM_ERROR_MAX_SESSIONS_REACHED = 353;

class RestartManagerApi
{
public:
    virtual ~RestartManagerApi() = default;

    // `sessionKey` receives CCH_RM_SESSION_KEY + 1 units (the key and a NUL).
    virtual std::uint32_t RmStartSession(std::uint32_t *sessionHandle, std::uint32_t flags,
                                         char16_t *sessionKey) = 0;
    virtual std::uint32_t RmRegisterResources(std::uint32_t sessionHandle, std::uint32_t nFiles,
                                              const char16_t *const *fileNames,
                                              std::uint32_t nApplications,
                                              const RM_UNIQUE_PROCESS *applications,
                                              std::uint32_t nServices,
                                              const char16_t *const *serviceNames) = 0;
    // Records of the processes that hold the registered files. With *procInfo smaller than the
    // count, only *procInfoNeeded is set and the result is 234.
    virtual std::uint32_t RmGetList(std::uint32_t sessionHandle, std::uint32_t *procInfoNeeded,
                                    std::uint32_t *procInfo, RM_PROCESS_INFO *affectedApps,
                                    std::uint32_t *rebootReasons) = 0;
    virtual std::uint32_t RmEndSession(std::uint32_t sessionHandle) = 0;
};

// The process's restart manager.
RestartManagerApi &restartManager();

// UTF-8 to UTF-16 and back; invalid sequences become U+FFFD.
std::u16string utf8ToUtf16(const std::string &text);
std::string utf16ToUtf8(const char16_t *text, std::size_t length);

} // namespace platform
