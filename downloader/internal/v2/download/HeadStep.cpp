#include "HeadStep.h"

#include "DownloadState.h"
#include "EngineFiles.h"
#include "HeadWriters.h"

#include "QueueDownloader.h"
#include "base/log/Log.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace fetchrelay::download {
namespace {

std::int64_t shownHeadSize(std::int64_t size)
{
    return std::int64_t(double(size) * fakeHeadSizeRatio);
}

std::string describeNames(const std::set<std::string> &names)
{
    std::string text = "map[";
    for (const std::string &name : names)
        text += (text.size() > 4 ? " " : "") + name;
    return text + "]";
}

// Queues the fetches of one file's parts.
class HeadFetches
{
public:
    HeadFetches(const ContextPtr &ctx, const HeadStepJob &job, HeadGrouper &grouper,
                DownloadState &downloadState, std::shared_ptr<downloader::QueueDownloader> pool)
        : m_ctx(ctx)
        , m_job(job)
        , m_grouper(grouper)
        , m_downloadState(downloadState)
        , m_pool(std::move(pool))
    {}

    // The file's cross-file index, when it has one; true when it was queued.
    bool crossFileIndex(const common::Manifest &entry, const std::string &key, bool hasOld)
    {
        const std::optional<common::CrossFileIndexInfo> info
            = getCrossIndexInfo(entry, m_job.originDownloadableId);
        if (!info)
            return false;
        FR_LOG.info(hasOld ? "update file found cross file index, download:"
                           : "new file found cross file index, download:",
                    entry.Name, ", downloadable id:", info->DownloadableId);
        auto writer = std::make_shared<CrossFileIndexWriter>(
            m_ctx, entry.Name, info->PbSize, info->XXHash, hasOld, m_grouper.writeHeadChan());
        m_pool->AddDownloadQueue(m_ctx, info->IndexUrl,
                                 (hasOld ? "cross-file-index-diff-" : "cross-file-index-new-")
                                     + entry.Name,
                                 entry.Name, 0, key, entry.CompressMethod, writer);
        return true;
    }

    void head(const common::Manifest &entry, const std::string &key, int headType,
              bool hasCrossFileIndex, const std::string &itemName)
    {
        auto writer = std::make_shared<HeadWriter>(
            m_ctx, entry.Name, entry.PbSizeV2, entry.StageSize, entry.IndexXXHashV2, entry.Md5,
            headType, hasCrossFileIndex, headType != HeadTypeNew, m_downloadState,
            m_grouper.writeHeadChan());
        m_pool->AddDownloadQueue(m_ctx, entry.IndexUrlV2, itemName + entry.Name, entry.Name, 0, key,
                                 entry.CompressMethod, writer);
    }

private:
    const ContextPtr &m_ctx;
    const HeadStepJob &m_job;
    HeadGrouper &m_grouper;
    DownloadState &m_downloadState;
    std::shared_ptr<downloader::QueueDownloader> m_pool;
};

} // namespace

std::optional<common::CrossFileIndexInfo> getCrossIndexInfo(const common::Manifest &entry,
                                                            const std::string &originDownloadableId)
{
    if (originDownloadableId.empty())
        return std::nullopt;
    for (const common::CrossFileIndexInfo &info : entry.CrossFileIndexV2) {
        if (info.DownloadableId == originDownloadableId) {
            FR_LOG.info("find match cross file index:", info.DownloadableId,
                        "for manifest:", entry.Name);
            return info;
        }
    }
    if (entry.CrossFileIndexV2.empty())
        return std::nullopt;
    const common::CrossFileIndexInfo &first = entry.CrossFileIndexV2.front();
    FR_LOG.info("no cross file index match found, try use:", first.DownloadableId,
                "for manifest:", entry.Name);
    return first;
}

bool DownloadHead(const ContextPtr &ctx, const HeadStepJob &job, HeadGrouper &headGrouper,
                  DownloadState &downloadState, Clock &clock)
{
    const common::CompareManifest &cm = job.cm;
    const std::set<std::string> saved = headGrouper.handlePreSavedHead();
    const auto isSaved = [&saved](const common::Manifest &entry, bool withLog) {
        const bool found = saved.count(entry.Name) != 0;
        if (found && withLog)
            FR_LOG.info("head is saved:", entry.Name);
        return found;
    };

    std::int64_t totalSize = 0;
    std::int64_t preDownloadedSize = 0;
    std::vector<std::string> targetPathList;
    for (const std::vector<common::Manifest> *list : {&cm.New, &cm.DiffNew, &cm.DiffOld}) {
        for (const common::Manifest &entry : *list) {
            totalSize += entry.PbSizeV2;
            if (isSaved(entry, true))
                preDownloadedSize += entry.PbSizeV2;
            else if (list != &cm.DiffOld)
                targetPathList.push_back(entry.Name);
        }
    }
    FR_LOG.info("");
    FR_LOG.info("total download head size:", shownHeadSize(totalSize),
                "pre download size:", shownHeadSize(preDownloadedSize));
    downloadState.UpdateHeadByteToDownload(shownHeadSize(preDownloadedSize),
                                           shownHeadSize(totalSize));
    downloadState.UpdateStateFlag(3);

    FR_LOG.info("start head group, targetPathList len:", targetPathList.size());
    headGrouper.startGroup(targetPathList);

    const int workerNum
        = int(std::min<std::size_t>(2 * cm.DiffNew.size() + cm.New.size(), maxHeadDownloadWorker));
    FR_LOG.info("start download head, worker num:", workerNum);
    if (workerNum > 0) {
        auto pool = downloader::QueueDownloader::NewQueueDownloader(
            "head-downloader", ctx, workerNum, downloadState.downloadHeadRate, clock);
        HeadFetches fetches(ctx, job, headGrouper, downloadState, pool);

        for (const common::Manifest *sorted : getSortedManifest(cm.New, true)) {
            const common::Manifest &entry = *sorted;
            if (ctx->done())
                break;
            if (isSaved(entry, false))
                continue;
            const std::string key = getAesKey(entry.Name, job.aesKey, job.pathToAesKey, false);
            headGrouper.waitUtilStashGroupSmallThan(headStashLimit);
            const bool hasCrossFileIndex = fetches.crossFileIndex(entry, key, false);
            fetches.head(entry, key, HeadTypeNew, hasCrossFileIndex, "index-new-");
            headGrouper.incStashGroupCount(entry.PbSizeV2);
        }

        std::map<std::string, const common::Manifest *> diffOld;
        for (const common::Manifest &entry : cm.DiffOld)
            diffOld[entry.Name] = &entry;
        for (const common::Manifest *sorted : getSortedManifest(cm.DiffNew, true)) {
            const common::Manifest &entry = *sorted;
            if (ctx->done())
                break;
            if (isSaved(entry, false))
                continue;
            headGrouper.waitUtilStashGroupSmallThan(headStashLimit);
            const std::string key = getAesKey(entry.Name, job.aesKey, job.pathToAesKey, false);
            const bool hasCrossFileIndex = fetches.crossFileIndex(entry, key, true);
            fetches.head(entry, key, HeadTypeUpdateNew, hasCrossFileIndex, "index-diff-new-");
            const auto old = diffOld.find(entry.Name);
            if (old != diffOld.end()) {
                const std::string oldKey
                    = getAesKey(entry.Name, job.aesKey, job.originPathToAesKey, false);
                fetches.head(*old->second, oldKey, HeadTypeUpdateOld, hasCrossFileIndex,
                             "index-diff-old-");
            } else {
                FR_LOG.error("[head] changed file without its installed entry:", entry.Name);
            }
            headGrouper.incStashGroupCount(entry.PbSizeV2);
        }
        pool->Close();
    }
    headGrouper.closeAndWaitForGroup();

    const std::set<std::string> left = headGrouper.targetSaveHeadGroup();
    FR_LOG.info("[head] current left target group:", describeNames(left));
    return left.empty();
}

} // namespace fetchrelay::download
