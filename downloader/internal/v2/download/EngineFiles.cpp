#include "EngineFiles.h"

#include "FileFailure.h"

#include "FileOperate.h"
#include "Random.h"
#include "SafePath.h"

#include <fmt/format.h>

#include <algorithm>

namespace fetchrelay::download {
namespace {

std::string slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::pair<std::string, std::string> splitPath(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Makes `name` (a folder of the comparison) under `root`; a name that would leave `root` fails
// like the folder it names.
void makeComparisonFolders(const std::vector<std::string> &dirs, const std::string &root,
                           const char *operation, const EngineSettings &settings, Clock &clock)
{
    for (const std::string &dir : dirs) {
        Result<std::string> path = common::SafeJoin(root, dir);
        const std::string shown = path.ok() ? path.value() : root + "/" + dir;
        const Error err
            = path.ok() ? mkdirGameWithTransientRetry(path.value(), clock) : path.error();
        panicFileError(settings, err, operation, shown, "", 201);
    }
}

} // namespace

std::string tempFilePath(const std::string &path)
{
    return fmt::format("{}.{}.tmp", path, Util::randomBetween(0, 9999));
}

bool isPathExistsCaseSensitive(const ContextPtr &ctx, const std::string &fileName,
                               DirCache &dirCache, std::int64_t appId, EngineSettings &settings,
                               Clock &clock)
{
    const auto [folder, name] = splitPath(fileName);
    auto cached = dirCache.find(folder);
    if (cached == dirCache.end()) {
        Result<std::vector<std::string>> listing = common::fileOperator().fs().readDir(folder);
        if (listing.ok()) {
            cached = dirCache.emplace(folder, listing.value()).first;
        } else if (common::IsNotExist(listing.error())) {
            FR_LOG.info("check dir not exists:", folder);
            cached = dirCache.emplace(folder, std::vector<std::string>()).first;
        } else {
            FR_LOG.error("failed to read dir:", folder, listing.error());
            if (settings.shouldReportFolderReadFailure(clock.now())) {
                Result<api::ReportErrorResp> report = api::ReportError(
                    ctx, appId, fmt::format("[read dir in final] {}", listing.error()), 201, 3,
                    clock);
                if (!report.ok())
                    FR_LOG.withError(report.error())
                        .error("failed to report error when final remove");
            }
            return true;
        }
    }
    const std::vector<std::string> &entries = cached->second;
    if (std::find(entries.begin(), entries.end(), name) != entries.end()) {
        FR_LOG.info("check file found:", fileName);
        return true;
    }
    FR_LOG.infof("check file not found: {}  current entries: {} \n", fileName,
                 log::goList(entries));
    return false;
}

Error mkdirGameWithTransientRetry(const std::string &dir, Clock &clock)
{
    constexpr int kTries = 4;
    for (int attempt = 1;; ++attempt) {
        const Error err = common::MakeGameDirectory(dir);
        if (!err)
            return {};
        const common::DeviceError device = common::IsDeviceErrorWithLevel(err);
        if (!device.isDeviceError || device.level != 1 || attempt == kTries)
            return err;
        FR_LOG.warnf("[file-op] transient device error ({}) on mkdir game, retry {}/3, path: {}",
                     device.name, attempt, dir);
        clock.sleepFor(Context::background(), std::chrono::seconds(1));
    }
}

void MakeGameDirectories(const common::CompareManifest &cm, const common::FileManager &fm,
                         const EngineSettings &settings, Clock &clock)
{
    panicFileError(settings, common::MakeGameDirectory(fm.downloadStagePath),
                   "failed to create download dir", fm.downloadStagePath, "", 201);
    FR_LOG.info("create download base dir success");
    panicFileError(settings, common::MakeGameDirectory(fm.downloadChunkPath),
                   "failed to create chunk dir", fm.downloadChunkPath, "", 201);
    FR_LOG.info("create chunk base dir success");
    makeComparisonFolders(cm.Dir, fm.downloadStagePath, "failed to create download file dir",
                          settings, clock);
    FR_LOG.info("create download file dir success, count:", cm.Dir.size());
    makeComparisonFolders(cm.Dir, fm.GamePath, "failed to create game file dir", settings, clock);
    FR_LOG.info("create game file dir success, count:", cm.Dir.size());
}

std::string getAesKey(const std::string &path, const std::string &aesKey,
                      const std::map<std::string, std::string> &pathToAesKey, bool isHeadPath)
{
    const auto it = pathToAesKey.find(isHeadPath ? slashed(path) : path);
    return it == pathToAesKey.end() ? aesKey : it->second;
}

int getCompressMethod(const std::string &path,
                      const std::map<std::string, int> &pathToCompressMethod)
{
    const auto it = pathToCompressMethod.find(slashed(path));
    if (it != pathToCompressMethod.end())
        return it->second;
    std::vector<std::string> entries;
    for (const auto &[name, method] : pathToCompressMethod)
        entries.push_back(fmt::format("{}:{}", name, method));
    FR_LOG.error("get compress method error, use gzip, path:", path,
                 ", map:", fmt::format("map[{}]", fmt::join(entries, " ")));
    return 1;
}

std::vector<const common::Manifest *> getSortedManifest(
    const std::vector<common::Manifest> &manifests, bool reversed)
{
    std::vector<const common::Manifest *> sorted;
    sorted.reserve(manifests.size());
    for (const common::Manifest &entry : manifests)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [reversed](const auto *a, const auto *b) {
        return reversed ? a->StageSize > b->StageSize : a->StageSize < b->StageSize;
    });
    return sorted;
}

std::vector<std::string> fmtSubDownloadableInfo(const std::vector<api::SubDownloadableInfo> &list)
{
    std::vector<std::string> ids;
    for (const api::SubDownloadableInfo &info : list)
        ids.push_back(info.DownloadableId ? std::to_string(*info.DownloadableId) : "none");
    return ids;
}

} // namespace fetchrelay::download
