#include "RestartManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <map>

namespace fetchrelay::utils {
namespace {

constexpr std::size_t kMaxRegisteredFiles = 64;
constexpr std::uint32_t kMaxListRecords = 128;
constexpr auto kLockRetry = std::chrono::milliseconds(50);

std::string decodeUnits(const char16_t *units, std::size_t capacity)
{
    const std::size_t length = std::find(units, units + capacity, u'\0') - units;
    return platform::utf16ToUtf8(units, length);
}

// A method body whose unexpected failure (an exception unwinding it) becomes its error.
template <class Body>
auto guarded(Body body) -> decltype(body())
{
    try {
        return body();
    } catch (const std::exception &e) {
        return Error(fmt::format("call panic: {}", e.what()));
    }
}

// Pads to `width` characters (not bytes); longer texts are kept whole.
std::string pad(const std::string &text, std::size_t width)
{
    const std::size_t chars = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return chars >= width ? text : text + std::string(width - chars, ' ');
}

std::string row(const std::string &a, const std::string &b, const std::string &c,
                const std::string &d)
{
    return pad(a, 10) + '\t' + pad(b, 32) + '\t' + pad(c, 32) + '\t' + pad(d, 15) + '\n';
}

} // namespace

std::string ApplicationTypeName(std::uint32_t type)
{
    static const std::map<std::uint32_t, std::string> names = {
        {0, "RmUnknownApp"}, {1, "RmMainWindow"}, {2, "RmOtherWindow"}, {3, "RmService"},
        {4, "RmExplorer"},   {5, "RmConsole"},    {1000, "RmCritical"}};
    auto it = names.find(type);
    return it == names.end() ? std::string() : it->second;
}

std::string GetAppName(const RM_PROCESS_INFO &info)
{
    return decodeUnits(info.strAppName, platform::CCH_RM_MAX_APP_NAME + 1);
}

std::string GetServiceShortName(const RM_PROCESS_INFO &info)
{
    return decodeUnits(info.strServiceShortName, platform::CCH_RM_MAX_SVC_NAME + 1);
}

Result<std::unique_ptr<RestartManager>> RestartManager::NewRestartManager(
    bool autoSessionOn, platform::RestartManagerApi &api)
{
    try {
        std::unique_ptr<RestartManager> manager(new RestartManager(api));
        if (autoSessionOn) {
            if (Error err = manager->StartSession())
                return err;
        }
        return manager;
    } catch (const std::exception &e) {
        return Error(fmt::format("panic of NewRestartManager: {}", e.what()));
    }
}

Error RestartManager::StartSession()
{
    return guarded([&] {
        const std::uint32_t rc = m_api.RmStartSession(&sessionHandle, 0, sessionKey);
        if (rc != 0)
            return Error(fmt::format("RmStartSession failed with error: {}", rc));
        is_session_start = true;
        return Error();
    });
}

Error RestartManager::RegisterResources(const std::vector<std::string> &filePaths)
{
    return guarded([&] {
        if (filePaths.size() > kMaxRegisteredFiles)
            return Error(fmt::format("too many files to register: {}", filePaths.size()));
        std::vector<std::u16string> wide;
        for (const std::string &path : filePaths) {
            if (path.find('\0') != std::string::npos)
                return Error(fmt::format("failed to convert file path({}) to UTF16: {}", path,
                                         "invalid argument"));
            wide.push_back(platform::utf8ToUtf16(path));
        }
        std::vector<const char16_t *> names;
        for (const std::u16string &w : wide)
            names.push_back(w.c_str());
        const std::uint32_t rc = m_api.RmRegisterResources(
            sessionHandle, std::uint32_t(names.size()), names.data(), 0, nullptr, 0, nullptr);
        if (rc != 0)
            return Error(fmt::format("RmRegisterResources failed with error: {}", rc));
        return Error();
    });
}

Result<std::vector<RM_PROCESS_INFO>> RestartManager::GetList()
{
    try {
        std::uint32_t needed = 0;
        std::uint32_t count = 0;
        std::uint32_t reasons = 0;
        std::uint32_t rc = m_api.RmGetList(sessionHandle, &needed, &count, nullptr, &reasons);
        if (rc == 0)
            return std::vector<RM_PROCESS_INFO>();
        if (rc != platform::RM_ERROR_MORE_DATA)
            return Error(fmt::format("RmGetList failed with error: {}", rc));
        if (needed == 0)
            return std::vector<RM_PROCESS_INFO>();
        std::vector<RM_PROCESS_INFO> records(kMaxListRecords);
        count = std::min(needed, kMaxListRecords);
        rc = m_api.RmGetList(sessionHandle, &needed, &count, records.data(), &reasons);
        if (rc != 0)
            return Error(fmt::format("RmGetList failed with error: {}", rc));
        records.resize(count);
        return records;
    } catch (const std::exception &e) {
        return Error(fmt::format("call panic: {}", e.what()));
    }
}

Error RestartManager::EndSession()
{
    return guarded([&] {
        const std::uint32_t rc = m_api.RmEndSession(sessionHandle);
        if (rc != 0)
            return Error(fmt::format("RmEndSession failed with error: {}", rc));
        is_session_start = false;
        sessionHandle = 0;
        std::fill(std::begin(sessionKey), std::end(sessionKey), u'\0');
        return Error();
    });
}

Result<std::vector<RM_PROCESS_INFO>> Unlocker::FindLockProcessInfo(
    const std::vector<std::string> &filePaths)
{
    Result<std::unique_ptr<RestartManager>> manager = RestartManager::NewRestartManager(true, m_api);
    if (!manager.ok())
        return Error(fmt::format("NewRestartManager failed: {}", manager.error().text()));
    RestartManager &rm = *manager.value();
    Result<std::vector<RM_PROCESS_INFO>> result = [&]() -> Result<std::vector<RM_PROCESS_INFO>> {
        if (Error err = rm.RegisterResources(filePaths))
            return Error(fmt::format("RegisterResources failed: {}", err.text()));
        Result<std::vector<RM_PROCESS_INFO>> list = rm.GetList();
        if (!list.ok())
            return Error(fmt::format("GetList failed: {}", list.error().text()));
        return list;
    }();
    rm.EndSession(); // its error is of no use to the caller
    return result;
}

std::string GetProcessInfoListString(const std::vector<RM_PROCESS_INFO> &pinfos)
{
    if (pinfos.empty())
        return {};
    std::string text = row("进程ID", "进程名", "服务名", "进程类型");
    for (const RM_PROCESS_INFO &info : pinfos) {
        text += row(std::to_string(info.Process.dwProcessId), GetAppName(info),
                    GetServiceShortName(info), ApplicationTypeName(info.ApplicationType));
    }
    return text;
}

bool LockWithTimeout(const ContextPtr &ctx, std::mutex &mutex, Duration timeout, Clock &clock)
{
    if (mutex.try_lock())
        return true;
    const TimePoint deadline = clock.now() + timeout;
    for (;;) {
        if (ctx->done())
            return false;
        const Duration left = deadline - clock.now();
        if (left <= Duration::zero())
            return false;
        if (!clock.sleepFor(ctx, std::min<Duration>(kLockRetry, left)))
            return false;
        if (mutex.try_lock())
            return true;
    }
}

} // namespace fetchrelay::utils
