/*
 * Fetches a manifest, checks and parses it, and works out what an update has to add, change, keep
 * or delete. A download is retried as a whole: the file is fetched to disk, read back, compared
 * with its expected hash and parsed, and a failure at any of these steps costs one attempt.
 * Comparison works by name: entries of the old manifest are struck off as the new one names them,
 * and what remains is to be deleted. The glob matcher serves the ignore rules, which matter only
 * for files that changed.
 */
#include "Manifest.h"

#include "Checksum.h"
#include "FileManager.h"
#include "FileOperate.h"
#include "FilePath.h"
#include "Io.h"
#include "JsonFields.h"
#include "SafePath.h"

#include "base/ErrorCollector.h"
#include "base/Http.h"
#include "base/log/Log.h"

#include <re2/re2.h>

#include <fcntl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace fetchrelay::common {
namespace {

// Counts the first try too, so attempts run from 0 to 20.
constexpr int kManifestAttempts = 21;
// Cap on how much of an unparsable manifest goes into the log.
constexpr std::size_t kLoggedManifestBytes = 1048576;
// Reported as NeedSpaceSize when the last attempt failed on a full disk; nothing here checks it in
// advance.
constexpr std::int64_t kManifestDiskNeed = 31457280;

Error readCrossFileIndex(const nlohmann::json &item, std::vector<CrossFileIndexInfo> &out)
{
    CrossFileIndexInfo info;
    utils::JsonFields f(item, "CrossFileIndexInfo");
    f.text("downloadable_id", info.DownloadableId);
    f.text("index_url", info.IndexUrl);
    f.integer("pb_size", info.PbSize);
    f.text("xxh", info.XXHash);
    // The record is added before the field error is returned, so after a failure the list may end
    // in a half-read record; use it only on success.
    out.push_back(std::move(info));
    return f.error();
}

Error readManifest(const nlohmann::json &item, std::vector<Manifest> &out)
{
    Manifest m;
    utils::JsonFields f(item, "Manifest");
    f.text("name", m.Name);
    f.text("index_url", m.IndexUrl);
    f.text("index_url_v2", m.IndexUrlV2);
    f.text("index_xxh", m.IndexXXHash);
    f.text("index_xxh_v2", m.IndexXXHashV2);
    f.text("index_dir", m.IndexDir);
    f.integer("stage_size", m.StageSize);
    f.integer("download_size", m.DownloadSize);
    f.integer("pb_size", m.PbSize);
    f.integer("pb_size_v2", m.PbSizeV2);
    f.objects("cross_file_index",
              [&](const nlohmann::json &c) { return readCrossFileIndex(c, m.CrossFileIndex); });
    f.objects("cross_file_index_v2",
              [&](const nlohmann::json &c) { return readCrossFileIndex(c, m.CrossFileIndexV2); });
    f.text("md5", m.Md5);
    f.text("xxh", m.XXHash);
    f.integer("dir", m.Dir);
    f.integer("compress_method", m.CompressMethod);
    f.integer("modify_time", m.ModifyTime);
    out.push_back(std::move(m));
    return f.error();
}

bool endsWith(const std::string &name, const std::string &suffix)
{
    return name.size() >= suffix.size()
           && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// One UTF-8 character at `at` (a lone byte when it is not valid); advances `at`.
char32_t nextChar(const std::string &s, std::size_t &at, bool &valid)
{
    const unsigned char c = static_cast<unsigned char>(s[at]);
    // The lead byte gives the length, and 0 marks a byte that can't start a character. For the
    // bytes C3 A9, C3 >> 5 is 6, so the length is 2; C3 & 1F leaves 3, and (3 << 6) | 29 gives E9.
    // The caller must make sure that `at` lies inside the string.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    valid = length > 0 && at + std::size_t(length) <= s.size();
    if (!valid) {
        ++at;
        return c;
    }
    char32_t value = length == 1 ? c : c & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(s[at + std::size_t(i)]);
        if ((next & 0xC0) != 0x80) {
            valid = false;
            // A broken sequence consumes just its first byte, so decoding resumes at the next byte
            // and always makes progress.
            ++at;
            return c;
        }
        value = (value << 6) | (next & 0x3F);
    }
    at += std::size_t(length);
    return value;
}

enum class Chunk { Match, NoMatch, Bad };

// A class member or range bound; false for a malformed class.
bool classChar(const std::string &chunk, std::size_t &at, char32_t &c)
{
    if (at >= chunk.size() || chunk[at] == '-' || chunk[at] == ']')
        return false;
    bool valid = true;
    c = nextChar(chunk, at, valid);
    // A class still needs its closing bracket, so a member that ends the chunk is malformed. This
    // also lets matchChunk read chunk[at] right after a successful call without a bounds check.
    return valid && at < chunk.size();
}

// Matches `chunk` (no "*") at the start of `s`; `rest` is what it leaves.
Chunk matchChunk(const std::string &chunk, const std::string &s, std::string &rest)
{
    std::size_t at = 0, pos = 0;
    // A mismatch doesn't return at once: the rest of the chunk is still walked, so that a
    // malformed class yields Bad rather than NoMatch. Once this is set, `s` is no longer read.
    bool failed = false;
    while (at < chunk.size()) {
        if (!failed && pos >= s.size())
            failed = true;
        if (chunk[at] == '[') {
            char32_t r = 0;
            if (!failed) {
                bool valid = true;
                r = nextChar(s, pos, valid);
            }
            ++at;
            bool negated = false;
            if (at < chunk.size() && chunk[at] == '^') {
                negated = true;
                ++at;
            }
            bool match = false;
            for (int ranges = 0;; ++ranges) {
                // The bracket closes the class only after at least one member, so "[]" reaches
                // classChar, which refuses it as malformed.
                if (at < chunk.size() && chunk[at] == ']' && ranges > 0) {
                    ++at;
                    break;
                }
                char32_t lo = 0, hi = 0;
                if (!classChar(chunk, at, lo))
                    return Chunk::Bad;
                // A single member is a range of one: "[a-cx]" tests a to c, then x to x.
                hi = lo;
                if (chunk[at] == '-') {
                    ++at;
                    if (!classChar(chunk, at, hi))
                        return Chunk::Bad;
                }
                if (lo <= r && r <= hi)
                    match = true;
            }
            // Fails a plain class without a hit and a negated class with one.
            if (match == negated)
                failed = true;
        } else if (chunk[at] == '?') {
            if (!failed) {
                // A question mark takes one whole UTF-8 character, but not a backslash, the only
                // separator this matcher knows; "/" is matched like any other character.
                if (s[pos] == '\\')
                    failed = true;
                bool valid = true;
                nextChar(s, pos, valid);
            }
            ++at;
        } else {
            if (!failed) {
                // Literals are compared byte by byte, which also works for multi-byte characters.
                // There is no escape character: a backslash in the pattern stands for itself.
                if (chunk[at] != s[pos])
                    failed = true;
                ++pos;
            }
            ++at;
        }
    }
    if (failed)
        return Chunk::NoMatch;
    rest = s.substr(pos);
    return Chunk::Match;
}

// Splits off the leading stars and the chunk up to the next star outside a class.
void scanChunk(std::string &pattern, bool &star, std::string &chunk)
{
    star = false;
    std::size_t at = 0;
    while (at < pattern.size() && pattern[at] == '*') {
        ++at;
        star = true;
    }
    pattern.erase(0, at);
    // A star inside brackets is a class member, not a wildcard. "*.[ab*]x*.pak" gives star = true
    // and the chunk ".[ab*]x", and leaves "*.pak" for the next call.
    bool inRange = false;
    std::size_t i = 0;
    for (; i < pattern.size(); ++i) {
        if (pattern[i] == '[')
            inRange = true;
        else if (pattern[i] == ']')
            inRange = false;
        else if (pattern[i] == '*' && !inRange)
            break;
    }
    chunk = pattern.substr(0, i);
    pattern.erase(0, i);
}

// Holds references to the glob and suffix lists, so it must not outlive them. One matching rule of
// any kind is enough.
struct IgnoreRules
{
    const std::vector<std::string> &globs;
    std::vector<std::unique_ptr<RE2>> expressions;
    const std::vector<std::string> &suffixes;

    bool matches(const std::string &name) const
    {
        for (const std::string &glob : globs) {
            if (globMatch(glob, name))
                return true;
        }
        for (const auto &re : expressions) {
            // The expression has to cover the whole name; a hit on part of it doesn't count.
            if (RE2::FullMatch(name, *re))
                return true;
        }
        for (const std::string &suffix : suffixes) {
            if (endsWith(name, suffix))
                return true;
        }
        return false;
    }
};

} // namespace

// Works through the pattern one chunk at a time, each with a flag for a star before it, and cuts
// the matched part off the name. A chunk is tried at the start of the name first and, after a
// star, at each later position up to a backslash. A malformed chunk makes the result false, so a
// broken glob ignores nothing.
bool globMatch(const std::string &patternText, const std::string &nameText)
{
    std::string pattern = patternText;
    std::string name = nameText;
    while (!pattern.empty()) {
        bool star = false;
        std::string chunk;
        scanChunk(pattern, star, chunk);
        if (star && chunk.empty())
            return name.find('\\') == std::string::npos;
        std::string rest;
        Chunk result = matchChunk(chunk, name, rest);
        // The last chunk must also use up the name; a match that leaves something over goes on to
        // the search below.
        if (result == Chunk::Match && (rest.empty() || !pattern.empty())) {
            name = rest;
            continue;
        }
        if (result == Chunk::Bad)
            return false;
        bool advanced = false;
        if (star) {
            for (std::size_t i = 0; i < name.size() && name[i] != '\\'; ++i) {
                result = matchChunk(chunk, name.substr(i + 1), rest);
                if (result == Chunk::Match) {
                    // For "*.pak" and "a.pak.pak" the first hit leaves ".pak" over, so the search
                    // moves on to the second one, which ends the name.
                    if (pattern.empty() && !rest.empty())
                        continue;
                    name = rest;
                    advanced = true;
                    break;
                }
                if (result == Chunk::Bad)
                    return false;
            }
        }
        if (advanced)
            continue;
        return false;
    }
    // Decides only for a pattern that was empty from the start, which matches just an empty name;
    // otherwise the last chunk has already used the name up.
    return name.empty();
}

// A parent's name is shorter than that of anything below it, so sorting by length puts parents
// first: "a/b/c", "a", "a/b" becomes "a", "a/b", "a/b/c". Names of equal length keep their order.
std::vector<std::string> getSortedDirs(const std::vector<std::string> &names)
{
    std::vector<std::string> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string &a, const std::string &b) {
        return a.size() < b.size();
    });
    return sorted;
}

Result<Manifests> parseManifests(const std::string &text)
{
    Result<nlohmann::json> json = utils::parseJson(text);
    if (!json.ok())
        return json.error();
    Manifests m;
    utils::JsonFields f(json.value(), "Manifests");
    f.objects("files", [&](const nlohmann::json &item) { return readManifest(item, m.Files); });
    f.objects("links", [&](const nlohmann::json &item) {
        Link link;
        utils::JsonFields l(item, "Link");
        l.text("name", link.Name);
        l.text("target", link.Target);
        m.Links.push_back(std::move(link));
        return l.error();
    });
    f.integer("download_size", m.DownloadSize);
    f.integer("stage_size", m.StageSize);
    f.integer("pb_size", m.PbSize);
    // An absent or null "extra" is allowed and adds no ignore paths.
    if (const nlohmann::json *extra = f.find("extra"); extra && !extra->is_null()) {
        utils::JsonFields e(*extra, "ManifestExtra");
        e.textList("IgnorePaths", m.Extra.IgnorePaths);
        if (e.error())
            return e.error();
    }
    if (f.error())
        return f.error();
    // Compared with an old manifest, an empty file list would put each old file that no link names
    // on the delete list.
    if (m.Files.empty())
        return Error("manifest holds no file record");
    // One refused name fails the whole manifest, so a caller never gets a list with some records
    // dropped.
    for (const Manifest &file : m.Files) {
        if (Error err = ValidateName(file.Name))
            return Error::wrap("manifest file record refused: " + err.text(), err);
    }
    for (const Link &link : m.Links) {
        if (Error err = ValidateName(link.Name))
            return Error::wrap("manifest link refused: " + err.text(), err);
    }
    return m;
}

// The hash is taken over the raw bytes and compared before any parsing. An empty expected hash
// skips the comparison, and the text then only has to parse and pass the checks of parseManifests.
Result<Manifests> NewReadManifests(const std::string &path, const std::string &manifestXXHash)
{
    Result<std::unique_ptr<io::OsFile>> file = io::OsFile::open(path);
    if (!file.ok())
        return file.error();
    Result<std::string> bytes = io::readAll(*file.value());
    if (!bytes.ok())
        return bytes.error();
    if (!manifestXXHash.empty()) {
        const std::string computed = CalcXXHash(bytes.value());
        if (computed != manifestXXHash) {
            const Error err(fmt::format("manifest xxh check failed, path: {}, {} != {}", path,
                                        computed, manifestXXHash));
            FR_LOG.error(err.text());
            return err;
        }
        FR_LOG.infof("manifest xxh check passed, path: {}, {} = {}", path, computed,
                     manifestXXHash);
    } else {
        FR_LOG.info("manifest xxh is empty, skip check:", path);
    }
    Result<Manifests> manifests = parseManifests(bytes.value());
    if (!manifests.ok())
        FR_LOG.withError(manifests.error())
            .error("failed to unmarshal manifest file:",
                   bytes.value().substr(0, kLoggedManifestBytes));
    return manifests;
}

// Sorts the new records by what the old manifest holds under the same name. Each new name is
// struck from both old indexes, whatever its kind, so the names left at the end exist only in the
// old manifest. With old files a, b, c and new files a (same), b (other Md5), d, the result is
// Same a, a DiffNew and DiffOld pair for b, New d and DeleteOld c.
CompareManifest Manifests::CompareOldManifest(const std::vector<Manifest> &oldFiles,
                                              const std::vector<Link> &oldLinks,
                                              const std::vector<std::string> &ignoreRegexPaths,
                                              const std::vector<std::string> &ignoreSuffixes) const
{
    // The indexes point into the caller's lists, which must stay unchanged during the call. Of
    // records with the same name, the last one counts.
    std::map<std::string, const Manifest *> oldIndex;
    for (const Manifest &o : oldFiles)
        oldIndex[o.Name] = &o;
    std::map<std::string, const Link *> linkIndex;
    for (const Link &l : oldLinks)
        linkIndex[l.Name] = &l;

    IgnoreRules ignore{Extra.IgnorePaths, {}, ignoreSuffixes};
    for (const std::string &expression : ignoreRegexPaths) {
        RE2::Options options;
        // RE2's own error output is turned off because the failure is logged here. A bad
        // expression is left out and the other rules still apply.
        options.set_log_errors(false);
        auto re = std::make_unique<RE2>(expression, options);
        if (!re->ok()) {
            FR_LOG.withError(Error(re->error()))
                .error("failed to compile ignore regex path:", expression);
            continue;
        }
        ignore.expressions.push_back(std::move(re));
    }

    CompareManifest cm;
    std::vector<std::string> dirs;
    for (const Manifest &f : Files) {
        if (f.IsDir()) {
            dirs.push_back(f.Name);
        } else {
            auto old = oldIndex.find(f.Name);
            // A name that was a folder and is now a file has no old content to compare with, so it
            // counts as new.
            if (old != oldIndex.end() && !old->second->IsDir()) {
                const Manifest &o = *old->second;
                // Both hash and size must agree. The ignore rules are asked only after this fails,
                // so an unchanged file lands in Same even if a rule matches it, and a new file is
                // never ignored.
                if (f.Md5 == o.Md5 && f.StageSize == o.StageSize) {
                    cm.Same.push_back(f.Name);
                } else if (ignore.matches(f.Name)) {
                    FR_LOG.info("ignore file:", f.Name);
                    cm.Ignore.push_back(f.Name);
                } else {
                    // The two lists grow together: the same position in both holds the new and old
                    // record of one file.
                    cm.DiffNew.push_back(f);
                    cm.DiffOld.push_back(o);
                }
            } else {
                cm.New.push_back(f);
            }
        }
        oldIndex.erase(f.Name);
        // A link replaced by a file or folder of the same name must not show up as a link to
        // delete.
        linkIndex.erase(f.Name);
    }
    for (const Link &k : Links) {
        auto old = linkIndex.find(k.Name);
        // A link whose target is unchanged goes into no list.
        if (old == linkIndex.end() || old->second->Target != k.Target)
            cm.NewLink.push_back(k);
        // An old file whose name is now a link is left out of DeleteOld, since the new manifest
        // still uses the name.
        oldIndex.erase(k.Name);
        linkIndex.erase(k.Name);
    }
    // Walking the old list instead of the index keeps the old manifest's order. Folder records
    // that are gone are listed here along with files.
    for (const Manifest &o : oldFiles) {
        if (oldIndex.count(o.Name))
            cm.DeleteOld.push_back(o);
    }
    for (const Link &l : oldLinks) {
        if (linkIndex.count(l.Name))
            cm.DeleteOldLink.push_back(l);
    }
    cm.Dir = getSortedDirs(dirs);
    return cm;
}

// The comparison for a run without an old manifest: each file and link is new, and no ignore rule
// is applied.
CompareManifest Manifests::GetCompareManifest() const
{
    CompareManifest cm;
    // The run holds this list to its end: no spare capacity of a growing vector.
    cm.New.reserve(Files.size());
    std::vector<std::string> dirs;
    for (const Manifest &f : Files) {
        if (f.IsDir())
            dirs.push_back(f.Name);
        else
            cm.New.push_back(f);
    }
    cm.NewLink = Links;
    cm.Dir = getSortedDirs(dirs);
    return cm;
}

// Replaces whole records by the old ones of the same name. Names found only in the old manifest
// are not added, and the size totals of this manifest stay as they were.
void Manifests::MergeOldManifest(const Manifests &old)
{
    std::map<std::string, const Manifest *> index;
    for (const Manifest &o : old.Files)
        index[o.Name] = &o;
    for (Manifest &f : Files) {
        auto it = index.find(f.Name);
        if (it != index.end())
            f = *it->second;
    }
}

// Adds up the records rather than using the manifest's own stage_size, so the result follows a
// MergeOldManifest.
std::int64_t Manifests::FileSize() const
{
    std::int64_t total = 0;
    for (const Manifest &f : Files)
        total += f.StageSize;
    return total;
}

std::string detectFilename(const std::string &url)
{
    // The query is cut first, as a slash in it would mislead Base: "a/b.json?p=x/y" gives
    // "b.json". Without a "?" the whole text is kept.
    const std::string path = url.substr(0, url.find('?'));
    return filepath::Base(path);
}

Result<Downloader> Downloader::NewDownloaderFromConfig(const ContextPtr &, DownloaderConfig config)
{
    if (config.Url.empty())
        return Error("Url is empty");
    if (config.Concurrency <= 0) {
        config.Concurrency = 1;
        FR_LOG.info("Concurrency level: 1");
    }
    if (config.OutFilename.empty())
        config.OutFilename = detectFilename(config.Url);
    FR_LOG.infof("Output file: {}", filepath::Base(config.OutFilename));
    return Downloader(std::move(config));
}

// The body is held in memory and the output file opened only after a 200 answer, so a failed
// request neither creates nor empties it.
Error Downloader::Download()
{
    Result<base::HttpResponse> response
        = base::HttpGet(m_config.Url, true, m_config.CurrentRetryTime);
    if (!response.ok())
        return response.error();
    if (response.value().StatusCode != 200)
        return Error(fmt::format("status {}", response.value().StatusCode));
    Result<File> file = OpenFileAutoCreate(m_config.OutFilename, O_WRONLY | O_TRUNC, 0666);
    if (!file.ok())
        return file.error();
    if (Error err = file.value().write(response.value().Body))
        return err;
    // A write error may surface only at close, so its result decides the outcome.
    return file.value().close();
}

// Returns only with a manifest that was read and parsed. All other ways out go through Panic,
// which must not come back: no return follows the last one.
Manifests DownloadManifestByUrl(const ContextPtr &ctx, const std::string &manifestId,
                                const std::string &manifestUrl, const std::string &manifestXXHash)
{
    const std::string target = FileManagerTool()->GetManifestFilepath(manifestId);
    if (manifestUrl.empty())
        base::ErrorCollector.Panic(Error(), "manifest url is empty, manifest id: " + manifestId,
                                   303);
    std::string message;
    Error lastErr;
    for (int attempt = 0; attempt < kManifestAttempts; ++attempt) {
        // Clears what an earlier attempt or run left behind, so that the read below sees this
        // download. A missing file is the normal case on the first try.
        if (Error err = Remove(target); err && !IsNotExist(err))
            FR_LOG.withError(err).error("try remove target manifest failed:", target);
        if (ctx->done())
            FR_LOG.error("download manifest canceled");
        Result<Downloader> downloader = Downloader::NewDownloaderFromConfig(
            ctx, DownloaderConfig{manifestUrl, target, attempt, 0});
        Error err = downloader.ok() ? downloader.value().Download() : downloader.error();
        if (err) {
            lastErr = err;
            message = "download manifest failed: " + err.text();
            // With a wrong local clock certificates look expired or not yet valid, and further
            // attempts would fail alike, so this ends the retries at once.
            if (err.text().find("certificate") != std::string::npos && base::IsLocalTimeError())
                base::ErrorCollector.Panic(
                    err,
                    fmt::format("local time error, local time: {}, server time: {}, origin err: {}",
                                base::GlobalRecordLocalTime.load(),
                                base::GlobalRecordServerTime.load(), message),
                    306);
            FR_LOG.withError(err).error(message);
            continue;
        }
        // A wrong hash or unreadable content is handled like a failed download: it is logged and
        // the file is fetched again.
        Result<Manifests> manifests = NewReadManifests(target, manifestXXHash);
        if (manifests.ok())
            return std::move(manifests.value());
        lastErr = manifests.error();
        message = "failed to read manifest file after download, err: " + lastErr.text();
        FR_LOG.withError(lastErr).error(message);
    }
    message
        += fmt::format(", try count exceeded (manifest id: {}, manifest url: {}, manifest xxh: {})",
                       manifestId, manifestUrl, manifestXXHash);
    FR_LOG.withError(lastErr).error(message);
    // Only the last attempt's error is judged; a full disk met earlier and followed by another
    // failure ends in the general code 304.
    if (IsDiskFullError(lastErr))
        base::ErrorCollector.Panic(
            lastErr, nlohmann::json{{"NeedSpaceSize", kManifestDiskNeed}}.dump(), 206);
    base::ErrorCollector.Panic(lastErr, message, 304);
}

} // namespace fetchrelay::common
