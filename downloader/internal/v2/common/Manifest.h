// Version manifests: the JSON list of a downloadable's files, directories and links with their
// sizes, hashes and checksum-index addresses; their fetch into the depot cache with the hash check;
// and the comparison of the installed version's manifest with the target's, which decides what is
// fetched whole, rebuilt from old blocks, kept, left alone, deleted and made.
#pragma once

#include "base/task/Context.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace fetchrelay::common {

struct CrossFileIndexInfo
{
    std::string DownloadableId;
    std::string IndexUrl;
    int PbSize = 0;
    std::string XXHash;
};

struct Manifest
{
    std::string Name;
    std::string IndexUrl;
    std::string IndexUrlV2;
    std::string IndexXXHash;
    std::string IndexXXHashV2;
    std::string IndexDir;
    std::int64_t StageSize = 0;
    std::int64_t DownloadSize = 0;
    int PbSize = 0;
    int PbSizeV2 = 0;
    std::vector<CrossFileIndexInfo> CrossFileIndex;
    std::vector<CrossFileIndexInfo> CrossFileIndexV2;
    std::string Md5;
    std::string XXHash;
    int Dir = 0;
    int CompressMethod = 0;
    std::int64_t ModifyTime = 0;

    bool IsDir() const { return Dir == 1; }
};

struct Link
{
    std::string Name;
    std::string Target;
};

struct ManifestExtra
{
    std::vector<std::string> IgnorePaths;
};

struct CompareManifest
{
    std::vector<std::string> Dir;
    std::vector<Manifest> New;
    std::vector<Manifest> DiffNew;
    std::vector<Manifest> DiffOld;
    std::vector<std::string> Same;
    std::vector<std::string> Ignore;
    std::vector<Manifest> DeleteOld;
    std::vector<Link> NewLink;
    std::vector<Link> DeleteOldLink;
};

struct Manifests
{
    std::vector<Manifest> Files;
    std::vector<Link> Links;
    std::int64_t DownloadSize = 0;
    std::int64_t StageSize = 0;
    std::int64_t PbSize = 0;
    ManifestExtra Extra;

    // This manifest (the target) against the installed one's records and links.
    CompareManifest CompareOldManifest(const std::vector<Manifest> &oldFiles,
                                       const std::vector<Link> &oldLinks,
                                       const std::vector<std::string> &ignoreRegexPaths,
                                       const std::vector<std::string> &ignoreSuffixes) const;
    // A first install.
    CompareManifest GetCompareManifest() const;
    // Every file record that `old` also has is replaced by the old record.
    void MergeOldManifest(const Manifests &old);
    std::int64_t FileSize() const;
};

// The manifest of a JSON text; refuses a manifest without a file record and one that names a
// file or link the download storage must not take (an absolute name, "..", NUL, ...).
Result<Manifests> parseManifests(const std::string &text);

// Reads the manifest file at `path`, checks its XXH64 against `manifestXXHash` (exact text; an
// empty one skips the check) and parses it.
Result<Manifests> NewReadManifests(const std::string &path, const std::string &manifestXXHash);

// Fetches the manifest into the depot cache (up to 21 attempts) and reads it. Never returns a
// failure: an empty URL ends the run with 303, a certificate error with a clock 10 minutes off
// with 306, the last failure with 206 (disk full) or 304.
Manifests DownloadManifestByUrl(const ContextPtr &ctx, const std::string &manifestId,
                                const std::string &manifestUrl, const std::string &manifestXXHash);

// The names sorted by length, shortest first.
std::vector<std::string> getSortedDirs(const std::vector<std::string> &names);

// File-name matching as on the target system: "*" any run of characters but "\", "?" one such
// character, "[...]" a class with ranges (negated by "^"), no escape; the whole name must match.
// A malformed pattern matches nothing.
bool globMatch(const std::string &pattern, const std::string &name);

// The GET-into-a-file transfer of the manifest fetch.
struct DownloaderConfig
{
    std::string Url;
    std::string OutFilename;
    int CurrentRetryTime = 0;
    int Concurrency = 0;
};

class Downloader
{
public:
    static Result<Downloader> NewDownloaderFromConfig(const ContextPtr &ctx,
                                                      DownloaderConfig config);
    // GETs the URL as a CDN request and writes the body to the file; a status other than 200
    // is an error.
    Error Download();

private:
    explicit Downloader(DownloaderConfig config)
        : m_config(std::move(config))
    {}
    DownloaderConfig m_config;
};

// The last path element of a URL, cut before the first "?".
std::string detectFilename(const std::string &url);

} // namespace fetchrelay::common
