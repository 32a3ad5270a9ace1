/*
 * Decides whether the disk can hold the rest of a job and whether there is room to spare for
 * several build workers. It works from the sizes of the files still to build and the patch state,
 * and compares the need with the free space plus what is already staged. Too little space sets
 * state 7 and ends the job with a disk-full failure.
 */
#include "DiskSpace.h"

#include "DownloadState.h"
#include "FileFailure.h"
#include "PatchState.h"

#include "base/log/Log.h"

#include <algorithm>

namespace fetchrelay::download {
namespace {

// Stage sizes of the files still to build, smallest first.
std::vector<std::int64_t> remainingStageSizes(const common::CompareManifest &cm,
                                              const PatchStateManager &psm)
{
    std::vector<std::int64_t> sizes;
    for (const std::vector<common::Manifest> *list : {&cm.New, &cm.DiffNew}) {
        for (const common::Manifest &file : *list) {
            // Finished files and those with a recorded offset are left out, so a resumed job asks
            // for less space.
            if (psm.IsFileDownloaded(file.Name) || psm.LoadDownloadingFile2Offset(file.Name))
                continue;
            sizes.push_back(file.StageSize);
        }
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

} // namespace

bool checkDiskSizeEnough(const common::CompareManifest &cm, const DiskSpaceServices &services)
{
    const std::vector<std::int64_t> sizes = remainingStageSizes(cm, services.psm);
    const BuildTuningPtr tuning = services.settings.tuning();

    // The largest files, as many of each group as the group builds at once.
    std::int64_t total = 0;
    std::int64_t concurrent = 0;
    std::vector<int> building(tuning->groups.size(), 0);
    // Walks from the largest size down. With sizes 10, 8 and 6 in one group of two workers, total
    // becomes 24 and concurrent 18.
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it) {
        total += *it;
        const std::size_t group = tuning->groupIndexFor(*it);
        if (building[group] < tuning->groups[group].workerNum) {
            ++building[group];
            concurrent += *it;
        }
    }

    const patchState &state = services.psm.state();
    std::int64_t chunksLeft = state.ByteToDownload;
    for (const auto &[chunkId, size] : state.DownloadedChunk.copy())
        chunksLeft -= size;

    // An update counts the files being built at once plus the chunks still to fetch; a direct
    // build counts the full size of all remaining files. With the sizes above and 5 left to fetch,
    // that is 23 against 24, each plus the patch state's share of total.
    const bool update = !services.settings.DirectBuildMode;
    const std::int64_t need
        = total / PatchStateSizeRate + (update ? concurrent + chunksLeft : total);

    Result<common::DiskSize> disk = services.ops.GetDiskSize(services.gamePath);
    // An unreadable disk size counts as no free space, so the check fails rather than overfilling
    // the disk.
    const std::int64_t free = disk.ok() ? std::int64_t(disk.value().free) : 0;
    Result<common::FileInfo> stage = services.ops.fs().stat(services.stagePath);
    const std::int64_t staged = stage.ok() && !stage.value().isDir ? stage.value().size : 0;

    FR_LOG.info("Need size:", need, "Available size:", free, "Already staged size:", staged,
                "Left download size:", chunksLeft);
    // Stored before the check, so it is set when the check fails as well.
    services.settings.currentNeedDiskSize = need;
    if (free + staged < need) {
        services.downloadState.UpdateStateFlag(7);
        PanicDiskFull(services.settings, Error("disk not enough"), "disk not enough");
    }

    // Sizes are ascending, so the last but one is the second largest; with fewer than two files it
    // is 0.
    const std::int64_t secondLargest = sizes.size() >= 2 ? sizes[sizes.size() - 2] : 0;
    const std::int64_t extra = free + staged - need;
    FR_LOG.info("extra size:", extra, ", second big file size:", secondLargest);
    if (extra > secondLargest + canMultiBuildExtraSize) {
        FR_LOG.info("disk enough, can set multiple build worker");
        return true;
    }
    FR_LOG.info("disk not enough, can't set multiple build worker");
    return false;
}

} // namespace fetchrelay::download
