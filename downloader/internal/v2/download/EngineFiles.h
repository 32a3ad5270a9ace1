// The engine's shared file and path helpers: the game's folders made with retries on transient
// device errors, the letter-case exact existence check of the final clean-up, a file's chunk key
// and compression method, a manifest list sorted by size and the version of the saved head
// groups.
#pragma once

#include "EngineSettings.h"

#include "Api.h"
#include "Checksum.h"
#include "FileManager.h"
#include "Manifest.h"
#include "RecordHash.h"
#include "base/log/Log.h"
#include "base/task/Clock.h"
#include "base/task/Context.h"

#include <map>
#include <string>
#include <vector>

namespace fetchrelay::download {

// "<path>.<n>.tmp" with a random n from 0 to 9999: where a state file is written before it is
// moved over `path`.
std::string tempFilePath(const std::string &path);

// A run's manifest entries by manifest name ("/" separators), pointing into the lists that hold
// them (the job's comparison), which outlive the index: a run holds each entry once.
using ManifestIndex = std::map<std::string, const common::Manifest *>;

// Folder listings by folder, shared by the checks of one clean-up.
using DirCache = std::map<std::string, std::vector<std::string>>;

// True when the folder of `fileName` holds an entry named exactly as its last element, letter
// case included. A folder that cannot be read counts as holding it (reported to the service as
// app `appId` at most once per 10 s).
bool isPathExistsCaseSensitive(const ContextPtr &ctx, const std::string &fileName,
                               DirCache &dirCache, std::int64_t appId, EngineSettings &settings,
                               Clock &clock = Clock::real());

// Makes `dir` and its parents: up to four tries, 1 s apart after a transient device error.
Error mkdirGameWithTransientRetry(const std::string &dir, Clock &clock = Clock::real());

// The stage and chunk folders, then every folder of the comparison in the stage folder and in
// the game folder. A failure (a folder name that would leave its folder included) raises the
// file failure of the step with code 201.
void MakeGameDirectories(const common::CompareManifest &cm, const common::FileManager &fm,
                         const EngineSettings &settings, Clock &clock = Clock::real());

// The chunk key of a file: the map's entry for `path` ("\" read as "/" for a head's path), else
// `aesKey`.
std::string getAesKey(const std::string &path, const std::string &aesKey,
                      const std::map<std::string, std::string> &pathToAesKey, bool isHeadPath);
// The compression method of a file ("\" read as "/"); 1 (gzip) when the map has none.
int getCompressMethod(const std::string &path,
                      const std::map<std::string, int> &pathToCompressMethod);
// The entries sorted by stage size, ascending or, with `reversed`, descending; they point into
// `manifests`.
std::vector<const common::Manifest *> getSortedManifest(
    const std::vector<common::Manifest> &manifests, bool reversed);
// The downloadable id of each entry in decimal ("none" where the service left it out).
std::vector<std::string> fmtSubDownloadableInfo(const std::vector<api::SubDownloadableInfo> &list);

// Fixes the version of the saved head groups from the type hashes of their two record types:
// "1-<hash of Brief>-<hash of Group>", and its digest as the tag.
template<class Brief, class Group>
void initGlobalHeadSaveVersion(EngineSettings &settings)
{
    const std::string version = GlobalHeadSaveVersionPrefix + "-"
                                + common::CalculateTypeReflectHash<Brief>() + "-"
                                + common::CalculateTypeReflectHash<Group>();
    const std::string tag = common::CalcXXHash(version);
    settings.setHeadSaveVersion(version, tag);
    FR_LOG.info("init global head save version:", version, tag);
}

} // namespace fetchrelay::download
