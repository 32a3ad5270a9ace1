/*
 * Each path goes through a permission log and then a query for its holders, and the holders found
 * are gathered in one map keyed by path. That map feeds both the message text and the analytics
 * event, so the two describe the same processes. A failed step for one path does not stop the
 * paths after it.
 */
#include "ProcessLock.h"

#include "RestartManager.h"
#include "SystemErrorText.h"
#include "permission/Permission.h"
#include "tallyo/Tallyo.h"

#include "base/log/Log.h"

#include <sys/stat.h>

#include <cerrno>

namespace fetchrelay::download {

std::pair<int, std::string> CheckProcessLock(const std::vector<std::string> &paths)
{
    // Only a path with at least one holder gets an entry, and a path listed twice shares one. The
    // returned count is therefore of distinct held paths: one file held by three processes counts
    // 1.
    std::map<std::string, ProcessInfos> holders;
    Error kept;
    for (const std::string &path : paths) {
        if (path.empty())
            continue;
        if (Error err = permission::LogWindowsPermissions(path))
            FR_LOG.withError(err).error("get windows permission failed:", err, path);
        Result<ProcessInfos> found = LogFileProcessLock(path);
        kept = found.ok() ? Error() : found.error();
        if (found.ok() && !found.value().empty())
            holders[path] = found.value();
    }
    const std::string text = genLockProcessInfoMsg(holders);
    tallyo::LogEventPermissionPath(holders);
    // With no holder and no kept error the text is "{no process lock}"; a kept error is put in
    // front, before " | ".
    return {int(holders.size()),
            kept ? fmt::format("{{{} | {}}}", kept, text) : fmt::format("{{{}}}", text)};
}

Result<ProcessInfos> LogFileProcessLock(const std::string &path)
{
    struct stat st
    {
    };
    // A failed stat is only logged and the query still runs. A folder ends here with an empty
    // list, which CheckProcessLock treats as not held.
    if (::stat(path.c_str(), &st) != 0) {
        const int code = errno;
        FR_LOG.error("stat path error, path:", path, platform::fileErrorText("stat", path, code));
    } else if (S_ISDIR(st.st_mode)) {
        FR_LOG.info("find path is directory, skip find lock process:", path);
        return ProcessInfos();
    }
    Result<ProcessInfos> infos = utils::Unlocker().FindLockProcessInfo({path});
    if (!infos.ok()) {
        FR_LOG.errorf("{} get file process lock info failed: {}\n", path, infos.error());
        return infos.error();
    }
    if (!infos.value().empty())
        FR_LOG.errorf("{} lock by process:\n {}\n", path,
                      utils::GetProcessInfoListString(infos.value()));
    else
        FR_LOG.infof("{} has no process lock\n", path);
    return infos;
}

std::string genLockProcessInfoMsg(const std::map<std::string, ProcessInfos> &pathMapProcessInfos)
{
    std::vector<std::string> texts;
    for (const auto &[path, infos] : pathMapProcessInfos) {
        for (const platform::RM_PROCESS_INFO &info : infos)
            texts.push_back(fmt::format("(process_name: {}, status: {}, path: {})",
                                        utils::GetAppName(info),
                                        utils::ApplicationTypeName(info.ApplicationType), path));
    }
    return texts.empty() ? "no process lock" : fmt::format("{}", fmt::join(texts, " | "));
}

} // namespace fetchrelay::download
