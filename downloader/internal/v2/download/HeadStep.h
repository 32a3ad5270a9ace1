// The head step, the first phase of a job: fetches the checksum index (head) of every file to
// build (for a changed file also the installed version's head and, in an update, the cross-file
// match index) and hands them to the head grouper, which saves one head group per file. Files
// grouped by an earlier run are skipped; fetching pauses while the grouper's stash is full.
#pragma once

#include "HeadGrouper.h"

#include "Manifest.h"
#include "base/task/Clock.h"
#include "base/task/Context.h"

#include <map>
#include <optional>
#include <string>

namespace fetchrelay::download {

class DownloadState;

// Head fetches at once, at most.
constexpr int maxHeadDownloadWorker = 100;

// What the head step needs of the job.
struct HeadStepJob
{
    // Its New, DiffNew and DiffOld lists.
    const common::CompareManifest &cm;
    // The target's chunk key and the keys of the target's and the installed version's
    // sub-downloadables by manifest name.
    const std::string &aesKey;
    const std::map<std::string, std::string> &pathToAesKey;
    const std::map<std::string, std::string> &originPathToAesKey;
    // The installed downloadable; empty for a first download or a repair.
    const std::string &originDownloadableId;
};

// `DownloadHead` of the manager: fetches and groups the heads of the files that no earlier run
// grouped; true when none is left ungrouped (false when the run was cancelled). The grouper's
// totals then give the bytes to download and to copy.
bool DownloadHead(const ContextPtr &ctx, const HeadStepJob &job, HeadGrouper &headGrouper,
                  DownloadState &downloadState, Clock &clock = Clock::real());

// The cross-file index of an entry: none without an installed downloadable; else the record of
// that downloadable, or the first record.
std::optional<common::CrossFileIndexInfo>
getCrossIndexInfo(const common::Manifest &entry, const std::string &originDownloadableId);

} // namespace fetchrelay::download
