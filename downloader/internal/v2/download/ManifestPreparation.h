// The manifests of one run before they are compared: each read from the depot cache or fetched,
// the sub-downloadables' manifests folded into the main one with the chunk key of every file they
// bring, the index generation and compression chosen per file, the target narrowed to the repair
// list in repair mode, and the repair list file itself.
#pragma once

#include "Api.h"
#include "Manifest.h"

#include "base/task/Context.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fetchrelay::download {

// File name to the chunk key of the sub-downloadable that brought the file.
using PathToAesKey = std::map<std::string, std::string>;

// The cached manifest `manifestId` when it passes the hash check and reads (every name safe, at
// least one file record), else the one fetched from `manifestUrl`. Never returns a failure: the
// fetch ends the run with its coded failure (303, 304, 206 or 306).
common::Manifests readManifest(const ContextPtr &ctx, const std::string &manifestId,
                               const std::string &manifestUrl, const std::string &manifestXXHash);

// The main manifest with every sub-downloadable's manifest folded in, in list order, and the
// key of each file the subs brought.
std::pair<common::Manifests, PathToAesKey>
readManifestWithSub(const ContextPtr &ctx, const std::string &manifestId,
                    const std::string &manifestUrl, const std::string &manifestXXHash,
                    const std::vector<api::SubDownloadableInfo> &subList);

// Each sub entry replaces the main entry of its name or is appended; either way it is keyed with
// `aesKey`. Links, totals and extra settings of the main manifest stay.
void combineManifest(common::Manifests &mainManifest, const common::Manifests &subManifest,
                     const std::string &subDownloadableId, const std::string &aesKey,
                     PathToAesKey &pathToAesKey);

// Per file, the index generation to fetch: the own-method one when its compression is supported
// and `useCompatibleGzip` is off, else the compatible gzip one when the file has it.
void HandleCompressForManifest(common::Manifests &manifest, bool useCompatibleGzip);

// Keeps the folders and the files named in `repairFiles` (exact names), in manifest order.
void handleRepairManifest(common::Manifests &manifest, const std::vector<std::string> &repairFiles);

// The lines of the repair list, unchanged but for a line feed and a carriage return before it;
// a line longer than 65,536 bytes with its line end, or a read failure, gives the lines read
// so far and the error.
std::pair<std::vector<std::string>, Error> parseRepairFiles(const std::string &repairListPath);

} // namespace fetchrelay::download
