#include "WorkerGroups.h"

#include "QueueDownloader.h"
#include "base/log/Log.h"

namespace fetchrelay::download {
namespace {

BuildTuning tuningFor(bool direct, bool isSSD)
{
    BuildTuning tuning;
    if (direct) {
        tuning.timeouts = FetchTimeouts{10, 10, 60, 180};
        if (isSSD) {
            tuning.groups = {{10239, 200, 1}, {1048575, 60, 1}, {1073741824, 12, 1}};
            tuning.flushBufferSizes = {1 * MiB, 2 * MiB};
        } else {
            tuning.groups = {{10239, 150, 1}, {5242879, 6, 1}, {1073741824, 2, 6}};
            tuning.flushBufferSizes = {1 * MiB, 36 * MiB};
        }
    } else if (!isSSD) {
        tuning.flushBufferSizes = {64 * MiB};
        tuning.chunkDownloadWorkerNum = 30;
    }
    return tuning;
}

} // namespace

void setDirectBuildMode(EngineSettings &settings, bool direct)
{
    const bool isSSD = settings.isSSD;
    settings.DirectBuildMode = direct;
    BuildTuning tuning = tuningFor(direct, isSSD);

    downloader::QueueSettings &fetch = downloader::queueSettings();
    fetch.SingleReadTimeoutMin = tuning.timeouts.stallMin;
    fetch.SingleReadTimeoutInc = tuning.timeouts.stallInc;
    fetch.SingleReadTimeoutMax = tuning.timeouts.stallMax;
    fetch.DownloadTimeoutSeconds = tuning.timeouts.exchange;

    FR_LOG.info("set direct build mode:", direct, ", is ssd:", isSSD,
                ", build worker groups:", tuning.groups.size());
    settings.setTuning(std::move(tuning));
}

void setMultiBuildWorkerInUpdate(EngineSettings &settings)
{
    if (settings.DirectBuildMode || !settings.isSSD)
        return;
    BuildTuning tuning = *settings.tuning();
    tuning.groups = {{6291456, 2, 16}};
    settings.setTuning(std::move(tuning));
    FR_LOG.info("set build worker num: 2");
}

void setHelvoBuildWorker(EngineSettings &settings, int maxTasks)
{
    BuildTuning tuning = *settings.tuning();
    if (settings.DirectBuildMode) {
        tuning.groups = {{1073741824, maxTasks, 1}};
    } else {
        for (WorkerGroupConfig &group : tuning.groups)
            group.downloaderWorkerNum = maxTasks;
    }
    settings.setTuning(std::move(tuning));
    FR_LOG.info("set helvo build worker config, max tasks:", maxTasks);
}

} // namespace fetchrelay::download
