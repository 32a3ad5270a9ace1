#include "ShellFakes.h"

#include "base/log/Log.h"

namespace fetchrelay::cmd {

ShellFakes::ShellFakes()
{
    download::ShellServices &s = download::services();
    s.NewFileManager = [](std::int64_t, const std::string &gamePath, int) {
        if (gamePath.empty() || gamePath[0] != '/')
            FR_LOG.panic("game path is not valid:", gamePath);
        const std::string downloading = gamePath + "/.dlstorage/downloading";
        if (const Error err = makeDirectories(downloading, 0755))
            FR_LOG.withError(err).panic("创建下载文件夹失败\n");
        return download::StorageLayout{gamePath, downloading, gamePath};
    };
    s.GetDiskSize = [this](const std::string &) {
        return download::DiskSize{std::uint64_t(1) << 41, freeBytes.load(), Error()};
    };
    s.SetGlobalRateLimit = [this](std::int64_t limit) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rateLimits.push_back(limit);
        m_changed.notify_all();
    };
    s.InitTallyo = [](const ContextPtr &, const download::TallyoOptions &) {
        return Error();
    };
    s.LogEvent = [this](const std::string &name, const nlohmann::json &, bool) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(name);
    };
    s.SetPermissionFixEnabled = [this](bool on) {
        permissionFix = on;
    };
    s.CheckProcessLock = [](const std::vector<std::string> &) {
        return std::make_pair(0, std::string("{no process lock}"));
    };
}

std::vector<std::int64_t> ShellFakes::rateLimits() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rateLimits;
}

bool ShellFakes::waitForRateLimits(std::size_t count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(20),
                              [&] { return m_rateLimits.size() >= count; });
}

std::vector<std::string> ShellFakes::events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

} // namespace fetchrelay::cmd
