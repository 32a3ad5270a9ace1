#include "ManifestPreparation.h"

#include "FileManager.h"
#include "Io.h"

#include "base/log/Log.h"

#include <set>

namespace fetchrelay::download {
namespace {

constexpr std::size_t kMaxRepairLine = 65536;

bool isSupportedCompress(int method)
{
    return method == 0 || method == 1 || method == 2;
}

// Appends the lines of `text` to `lines`; stops at a line that does not fit.
Error splitRepairLines(const std::string &text, std::vector<std::string> &lines)
{
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t end = feed == std::string::npos ? text.size() : feed + 1;
        if (end - start > kMaxRepairLine)
            return Error(
                fmt::format("line {} is longer than {} bytes", lines.size() + 1, kMaxRepairLine));
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end;
    }
    return {};
}

} // namespace

common::Manifests readManifest(const ContextPtr &ctx, const std::string &manifestId,
                               const std::string &manifestUrl, const std::string &manifestXXHash)
{
    const std::string path = common::FileManagerTool()->GetManifestFilepath(manifestId);
    Result<common::Manifests> stored = common::NewReadManifests(path, manifestXXHash);
    if (stored.ok())
        return std::move(stored.value());
    FR_LOG.info("manifest not found, try download:", manifestId);
    return common::DownloadManifestByUrl(ctx, manifestId, manifestUrl, manifestXXHash);
}

std::pair<common::Manifests, PathToAesKey>
readManifestWithSub(const ContextPtr &ctx, const std::string &manifestId,
                    const std::string &manifestUrl, const std::string &manifestXXHash,
                    const std::vector<api::SubDownloadableInfo> &subList)
{
    common::Manifests manifest = readManifest(ctx, manifestId, manifestUrl, manifestXXHash);
    PathToAesKey pathToAesKey;
    for (const api::SubDownloadableInfo &sub : subList) {
        const std::string subId = std::to_string(sub.DownloadableId.value_or(0));
        const common::Manifests subManifest
            = readManifest(ctx, subId, sub.ManifestUrl, sub.ManifestXXHash);
        combineManifest(manifest, subManifest, subId, sub.AesKey, pathToAesKey);
    }
    return {std::move(manifest), std::move(pathToAesKey)};
}

void combineManifest(common::Manifests &mainManifest, const common::Manifests &subManifest,
                     const std::string &subDownloadableId, const std::string &aesKey,
                     PathToAesKey &pathToAesKey)
{
    FR_LOG.info("combine manifest, downloadable id:", subDownloadableId);
    std::map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < mainManifest.Files.size(); ++i)
        index[mainManifest.Files[i].Name] = i;
    for (const common::Manifest &entry : subManifest.Files) {
        auto at = index.find(entry.Name);
        if (at != index.end()) {
            FR_LOG.info("replace manifest file:", entry.Name);
            mainManifest.Files[at->second] = entry;
        } else {
            FR_LOG.info("add manifest file:", entry.Name);
            mainManifest.Files.push_back(entry);
        }
        pathToAesKey[entry.Name] = aesKey;
    }
}

void HandleCompressForManifest(common::Manifests &manifest, bool useCompatibleGzip)
{
    if (useCompatibleGzip)
        FR_LOG.info("use compatible gzip first");
    for (common::Manifest &entry : manifest.Files) {
        if (entry.IsDir())
            continue;
        const bool supported = isSupportedCompress(entry.CompressMethod);
        if (!supported)
            FR_LOG.info("not support compress method, try use compatible gzip：", entry.Name,
                        entry.CompressMethod);
        if (!useCompatibleGzip && supported && !entry.IndexUrlV2.empty())
            continue;
        if (entry.IndexUrl.empty()) {
            FR_LOG.info("no compatible gzip available，use origin compress：", entry.Name,
                        entry.CompressMethod);
            continue;
        }
        entry.CompressMethod = 1;
        entry.IndexUrlV2 = entry.IndexUrl;
        entry.PbSizeV2 = entry.PbSize;
        entry.IndexXXHashV2 = entry.IndexXXHash;
        entry.CrossFileIndexV2 = entry.CrossFileIndex;
    }
}

void handleRepairManifest(common::Manifests &manifest, const std::vector<std::string> &repairFiles)
{
    const std::set<std::string> wanted(repairFiles.begin(), repairFiles.end());
    std::vector<common::Manifest> kept;
    std::vector<std::string> names;
    for (common::Manifest &entry : manifest.Files) {
        if (entry.IsDir()) {
            kept.push_back(std::move(entry));
        } else if (wanted.count(entry.Name)) {
            names.push_back(entry.Name);
            kept.push_back(std::move(entry));
        }
    }
    manifest.Files = std::move(kept);
    FR_LOG.infof("filter repair files complete, repair count: {}, repair files: {}", names.size(),
                 log::goList(names));
}

std::pair<std::vector<std::string>, Error> parseRepairFiles(const std::string &repairListPath)
{
    Result<std::unique_ptr<io::OsFile>> file = io::OsFile::open(repairListPath);
    if (!file.ok()) {
        FR_LOG.withError(file.error()).error("Error opening repair list file:", repairListPath);
        return {{}, file.error()};
    }
    Result<std::string> bytes = io::readAll(*file.value());
    (void)file.value()->close();
    std::vector<std::string> lines;
    const Error err = bytes.ok() ? splitRepairLines(bytes.value(), lines) : bytes.error();
    if (err)
        FR_LOG.error("Error reading repair list file:", err.text());
    return {std::move(lines), err};
}

} // namespace fetchrelay::download
