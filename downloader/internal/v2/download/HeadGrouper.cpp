#include "HeadGrouper.h"

#include "FileFailure.h"
#include "PatchState.h"

#include "Checksum.h"
#include "FileOperate.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/OnExit.h"
#include "base/task/Go.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

namespace fetchrelay::download {
namespace {

// Records read between two returns of freed memory to the system.
constexpr int trimEveryRecords = 30;

std::string getIndexTmpFilePath(const std::string &path)
{
    return path + "_" + std::to_string(std::time(nullptr)) + ".tmp";
}

Error seekStart(File &file)
{
    if (::lseek(file.fd(), 0, SEEK_SET) < 0)
        return Error::fromErrno("seek", file.path(), errno);
    return {};
}

// Truncates an open file and starts a new stream of R records on it.
template<class R>
Error resetStream(File &file)
{
    if (Error err = seekStart(file))
        return err;
    if (::ftruncate(file.fd(), 0) < 0)
        return Error::fromErrno("truncate", file.path(), errno);
    return StateStreamWriter(file).writeHeader<R>();
}

const std::string &recordPath(const HeadGroupBrief &record)
{
    return record.New.Path;
}

const std::string &recordPath(const FileChunkGroup &record)
{
    return record.Path;
}

std::pair<bool, std::string> isHashValid(const EngineSettings &settings, const HeadGroupBrief &r)
{
    return isHeadGroupHashValid(settings, r);
}

std::pair<bool, std::string> isHashValid(const EngineSettings &settings, const FileChunkGroup &r)
{
    return isChunkGroupHashValid(settings, r);
}

} // namespace

// The texts of the two readers.
template<>
struct HeadGrouper::ReadTexts<HeadGroupBrief>
{
    static constexpr const char *start = "start read head groups";
    static constexpr const char *open = "open head file in read";
    static constexpr const char *seek = "seek head file";
    static constexpr const char *complete = "[head] read head group complete, total count: {}";
    static constexpr const char *kind = "head";
    static constexpr const char *readError = "read head group error: ";
    static constexpr const char *hashError = "read head group error, hash not match: ";
    static constexpr const char *canceled = "[head] head grouper read canceled, exit";
    static constexpr const char *closeError = "close head file error in read";
    static constexpr const char *closed = "head group read channel closed";
};

template<>
struct HeadGrouper::ReadTexts<FileChunkGroup>
{
    static constexpr const char *start = "start read chunk groups";
    static constexpr const char *open = "open chunk group file in read";
    static constexpr const char *seek = "seek chunk group file";
    static constexpr const char *complete = "[head] read chunk group complete, total count: {}";
    static constexpr const char *kind = "chunk";
    static constexpr const char *readError = "read chunk group error: ";
    static constexpr const char *hashError = "read chunk group error, hash not valid: ";
    static constexpr const char *canceled = "head grouper read chunk canceled, exit";
    static constexpr const char *closeError = "close chunk group file error in read";
    static constexpr const char *closed = "chunk group read channel closed";
};

HeadGrouper::HeadGrouper(ContextPtr ctx, const EngineSettings &settings,
                         std::shared_ptr<PatchStateManager> psm, std::string filename,
                         std::string chunkFilename,
                         const ManifestIndex &pathToDLManifest,
                         const ManifestIndex &pathToOldManifest,
                         const std::map<std::string, std::int32_t> &pathToOldFileIndex,
                         const std::map<std::string, int> &pathToCompressMethod)
    : m_ctx(std::move(ctx))
    , m_settings(settings)
    , m_psm(std::move(psm))
    , filename(std::move(filename))
    , chunkFilename(std::move(chunkFilename))
    , pathToDLManifest(pathToDLManifest)
    , pathToOldManifest(pathToOldManifest)
    , pathToOldFileIndex(pathToOldFileIndex)
    , pathToCompressMethod(pathToCompressMethod)
    , m_writeHeadChan(std::make_shared<HeadInfoQueue>(headInfoQueueCapacity))
{
    FR_LOG.info("group path:", this->filename);
    FR_LOG.info("chunk group path:", this->chunkFilename);
}

HeadGrouper::~HeadGrouper()
{
    closeAndWaitForGroup();
}

void HeadGrouper::startGroup(const std::vector<std::string> &targetPathList)
{
    if (Error err = InitFileOperator()) {
        FR_LOG.withError(err).error("head grouper reset failed");
        panicFileError(m_settings, err, fmt::format("head grouper reset failed, err: {}", err),
                       filename, "", 201);
    }
    if (targetPathList.empty())
        return;
    m_targetSaveHeadGroup.insert(targetPathList.begin(), targetPathList.end());
    stashHeadGroup.clear();
    FR_LOG.info("start head group routine, target count:", targetPathList.size());
    go("head-group", [this] { groupRoutine(); }, &groupWG);
}

void HeadGrouper::groupRoutine()
{
    OnExit closeFiles([this] { close(); });
    for (;;) {
        std::optional<HeadInfo> info = m_writeHeadChan->pop(m_ctx);
        if (!info) {
            if (m_ctx->done()) {
                cancelGroup();
                FR_LOG.info("head grouper canceled, exit");
            } else {
                FR_LOG.info("head grouper completed");
            }
            return;
        }
        handleHeadInfo(std::move(*info));
        if (++m_receivedCount % trimEveryRecords == 0)
            ::malloc_trim(0);
    }
}

void HeadGrouper::handleHeadInfo(HeadInfo info)
{
    FR_LOG.info("[head] handle group head info:", info.Path, info.HeadType, info.PbSize);
    HeadGroupPre &pre = stashHeadGroup[info.Path];
    switch (info.HeadType) {
    case HeadTypeNew:
    case HeadTypeUpdateNew:
        pre.Md5 = info.Md5;
        pre.New = info.Head;
        pre.NewPbSize = info.PbSize;
        pre.HasOld = info.HasOld;
        pre.HasCrossFileIndex = info.HasCrossFileIndex;
        break;
    case HeadTypeUpdateOld:
        pre.Old = info.Head;
        pre.HasOld = true;
        pre.HasCrossFileIndex = info.HasCrossFileIndex;
        break;
    case HeadTypeCrossFile:
        pre.CrossFileIndex = info.CrossFileIndex;
        pre.HasOld = info.HasOld;
        pre.HasCrossFileIndex = true;
        break;
    default:
        FR_LOG.panic("unknown head type:", info.HeadType);
    }
    const bool complete = pre.New && (!pre.HasOld || pre.Old)
                          && (!pre.HasCrossFileIndex || pre.CrossFileIndex);
    if (!complete)
        return;
    const HeadGroupPre done = std::move(pre);
    stashHeadGroup.erase(info.Path);
    groupFile(info.Path, done);
}

void HeadGrouper::groupFile(const std::string &path, const HeadGroupPre &pre)
{
    PreHandledGroup group = preHandleHeadGroup(pre.Old, pre.New, pre.CrossFileIndex.get());
    m_totalDownloadSize += group.downloadSize;
    m_totalCopySize += group.copySize;
    const auto method = pathToCompressMethod.find(path);
    const int compressMethod = method == pathToCompressMethod.end() ? 0 : method->second;

    HeadGroupBrief brief;
    brief.ChunkIdToOldSbsOffsets = std::move(group.chunkIdToOldSbsOffsets);
    brief.New = toSumHeadRecord(*pre.New);
    brief.Md5 = pre.Md5;
    brief.DownloadSize = group.downloadSize;
    brief.CopySize = group.copySize;
    brief.CompressMethod = compressMethod;
    if (group.crossFileMatchResult)
        brief.CrossFileMatchInfo = CrossFileMatchInfo{std::move(*group.crossFileMatchResult)};
    setHeadGroupHash(m_settings, brief);
    if (Error err = StateStreamWriter(writeFile).append(brief))
        handleGroupDataError(err, fmt::format("write head group error: {}", err));

    FileChunkGroup chunks;
    chunks.Path = pre.New->Path;
    chunks.NeedDownloadChunks.reserve(group.needDownloadChunks.size());
    for (const common::SumChunk &chunk : group.needDownloadChunks)
        chunks.NeedDownloadChunks.push_back(toSumChunkRecord(chunk));
    chunks.CompressMethod = compressMethod;
    setChunkGroupHash(m_settings, chunks);
    if (Error err = StateStreamWriter(chunkWriteFile).append(chunks))
        handleGroupDataError(err, fmt::format("write chunk group error: {}", err));
    if (m_groupedListener)
        m_groupedListener(chunks);

    m_targetSaveHeadGroup.erase(toManifestName(path));
    incStashGroupCount(-pre.NewPbSize);
    setHasSavedHeadFlag();
    FR_LOG.infof("{}-{}: {}    {}    {}\n", m_targetSaveHeadGroup.size(), pre.Old ? "U" : "A",
                 path, group.downloadSize, group.copySize);
}

PreHandledGroup HeadGrouper::preHandleHeadGroup(const std::shared_ptr<common::SumHead> &oldH,
                                                const std::shared_ptr<common::SumHead> &newH,
                                                const common::CrossFileMatchIndex *crossFileIndex) const
{
    struct ChunkBlocks
    {
        std::vector<const common::SumBuf *> blocks;
        std::vector<std::int32_t> indexes;
    };
    std::vector<std::string> chunkIds;
    std::map<std::string, ChunkBlocks> blocksOf;
    for (std::size_t i = 0; i < newH->Sums.size(); ++i) {
        const common::SumBuf &block = newH->Sums[i];
        auto [it, added] = blocksOf.try_emplace(block.ChunkId);
        if (added)
            chunkIds.push_back(block.ChunkId);
        it->second.blocks.push_back(&block);
        it->second.indexes.push_back(std::int32_t(i));
    }

    std::optional<common::FileMatcher> matcher;
    if (oldH)
        matcher.emplace(oldH, oldH->BlockLength);

    // Source file index of the cross-file index -> local index in the installed file list.
    std::map<std::int32_t, std::int32_t> usableFiles;
    if (crossFileIndex) {
        for (const auto &[index, file] : crossFileIndex->MatchFile) {
            const std::string name = toManifestName(file.Name);
            const auto old = pathToOldManifest.find(name);
            const auto local = pathToOldFileIndex.find(name);
            if (pathToDLManifest.count(name) != 0) {
                FR_LOG.infof("[head-cross-file] find file in update list, skip: {}, target: {}\n",
                             name, newH->Path);
            } else if (old != pathToOldManifest.end() && old->second->Md5 == file.Md5
                       && local != pathToOldFileIndex.end()) {
                usableFiles[index] = local->second;
                FR_LOG.infof("[head-cross-file] match file, target: {}, src: {}\n", newH->Path,
                             name);
            } else if (old != pathToOldManifest.end() && old->second->Md5 != file.Md5) {
                FR_LOG.infof("[head-cross-file] file md5 mismatch, skip: {}, local md5: {}, index "
                             "md5: {}, target: {}\n",
                             name, old->second->Md5, file.Md5, newH->Path);
            } else {
                FR_LOG.infof("[head-cross-file] file not found in old manifests, skip: {}, "
                             "target: {}\n",
                             name, newH->Path);
            }
        }
    }

    PreHandledGroup result;
    MatchResultMap newCrossFileMatchMap;
    std::set<std::string> copied;
    for (const std::string &chunkId : chunkIds) {
        if (!oldH && !crossFileIndex)
            continue;
        const ChunkBlocks &chunk = blocksOf[chunkId];
        std::vector<std::int64_t> offsets;
        bool allMatched = true;
        for (std::size_t b = 0; b < chunk.blocks.size() && allMatched; ++b) {
            bool matched = false;
            if (matcher) {
                if (const common::SumBuf *same = matcher->FindSameSumBuf(*chunk.blocks[b])) {
                    offsets.push_back(same->Offset);
                    matched = true;
                }
            }
            if (crossFileIndex) {
                const auto entry = crossFileIndex->MatchResult.find(chunk.indexes[b]);
                if (entry != crossFileIndex->MatchResult.end()) {
                    const auto usable = usableFiles.find(entry->second.FileIndex);
                    if (usable != usableFiles.end()) {
                        if (matched)
                            offsets.back() = -1;
                        else
                            offsets.push_back(-1);
                        MatchSumPositionRecord position;
                        position.Offset = entry->second.Offset;
                        position.FileIndex = usable->second;
                        newCrossFileMatchMap[chunk.indexes[b]] = position;
                        matched = true;
                    }
                }
            }
            allMatched = matched;
        }
        if (allMatched) {
            result.chunkIdToOldSbsOffsets[chunkId] = std::move(offsets);
            copied.insert(chunkId);
        }
    }
    if (crossFileIndex)
        result.crossFileMatchResult = std::move(newCrossFileMatchMap);

    std::map<std::string, const common::SumChunk *> chunkById;
    for (const common::SumChunk &chunk : newH->Chunks)
        chunkById.try_emplace(chunk.ChunkId, &chunk);
    for (const std::string &chunkId : chunkIds) {
        // The head writer refuses heads whose blocks name an unlisted chunk.
        const common::SumChunk &chunk = *chunkById.at(chunkId);
        if (copied.count(chunkId) != 0) {
            result.copySize += chunk.DecompressSize;
        } else {
            result.downloadSize += chunk.ChunkSize;
            result.needDownloadChunks.push_back(chunk);
        }
    }
    if (result.downloadSize == 0)
        FR_LOG.errorf("[head] download size is zero, path: {}, new head sum count: {}, new head "
                      "chunk count: {}, old head sum count: {}, old head chunk count: {}, "
                      "download chunk map len: {}\n",
                      newH->Path, newH->Sums.size(), newH->Chunks.size(),
                      oldH ? std::int64_t(oldH->Sums.size()) : -1,
                      oldH ? std::int64_t(oldH->Chunks.size()) : -1,
                      result.needDownloadChunks.size());
    return result;
}

void HeadGrouper::incStashGroupCount(std::int64_t cnt)
{
    if (m_ctx->done())
        return;
    std::lock_guard<std::mutex> lock(m_stashMutex);
    stashGroupCount += cnt;
    waitStashGroupCond.notify_all();
}

void HeadGrouper::waitUtilStashGroupSmallThan(std::int64_t cnt)
{
    if (m_ctx->done())
        return;
    CancelRegistration wake = m_ctx->onCancel([this] {
        std::lock_guard<std::mutex> lock(m_stashMutex);
        waitStashGroupCond.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_stashMutex);
    waitStashGroupCond.wait(lock, [&] { return stashGroupCount < cnt || m_ctx->done(); });
}

void HeadGrouper::cancelGroup()
{
    std::lock_guard<std::mutex> lock(m_stashMutex);
    stashGroupCount = 0;
    waitStashGroupCond.notify_all();
}

void HeadGrouper::closeAndWaitForGroup()
{
    m_writeHeadChan->close();
    groupWG.wait();
    close();
}

void HeadGrouper::close()
{
    std::lock_guard<std::mutex> lock(closeLock);
    if (isClosed)
        return;
    FR_LOG.info("[head] close head grouper start");
    if (Error err = writeFile.close())
        FR_LOG.withError(err).error("close writeFile error");
    if (Error err = chunkWriteFile.close())
        FR_LOG.withError(err).error("close chunk writeFile error");
    isClosed = true;
    FR_LOG.info("[head] close head grouper end");
}

Error HeadGrouper::InitFileOperator()
{
    if (hasInitFileOperator) {
        FR_LOG.info("[head] head file has init, skip");
        return {};
    }
    FR_LOG.info("[head] init head file");

    // Deletes and reopens one saved file; whether the delete worked.
    const auto reopen = [this](const std::string &path, File &file, const char *openMsg) {
        bool removed = file.isOpen();
        if (!file.isOpen()) {
            Error err = common::Remove(path);
            removed = !err || common::IsNotExist(err);
            if (removed)
                FR_LOG.info("[head] remove old head file success:", path);
            else
                FR_LOG.withError(err).error("[head] remove old head file failed:", path);
            Result<File> opened = common::OpenFileAutoCreate(path, O_RDWR, 0666);
            if (!opened.ok())
                panicFileError(m_settings, opened.error(), openMsg, path, "", 201);
            file = std::move(opened.value());
        }
        return removed;
    };
    const bool headRemoved = reopen(filename, writeFile, "open head file");
    const bool chunkRemoved = reopen(chunkFilename, chunkWriteFile, "open chunk index file");

    FR_LOG.info(headRemoved ? "[head] create new head file encoder"
                            : "[head] remove head file failed, use reset encoder");
    if (Error err = resetStream<HeadGroupBrief>(writeFile))
        return err;
    FR_LOG.info(chunkRemoved ? "[head] create new chunk head file encoder"
                             : "[head] remove chunk head file failed, use reset encoder");
    if (Error err = resetStream<FileChunkGroup>(chunkWriteFile))
        return err;

    m_totalDownloadSize = 0;
    m_totalCopySize = 0;
    {
        std::lock_guard<std::mutex> lock(m_stashMutex);
        stashGroupCount = 0;
    }
    hasInitFileOperator = true;
    FR_LOG.info("[head] init head grouper file operator complete");
    return {};
}

Error HeadGrouper::emptyFiles()
{
    if (Error err = resetStream<HeadGroupBrief>(writeFile))
        return err;
    return resetStream<FileChunkGroup>(chunkWriteFile);
}

std::set<std::string> HeadGrouper::handlePreSavedHead()
{
    const bool hasSavedHead = m_psm->state().HasSavedHead.load();
    FR_LOG.info("[head] current has saved head flag:", hasSavedHead);
    std::set<std::string> result;
    if (!hasSavedHead)
        return result;
    OnExit resetWhenEmpty([this, &result] {
        if (!result.empty())
            return;
        FR_LOG.info("[head] empty head or head data error, reset head download info");
        resetHeadDownloadInfo();
    });

    const auto moveAside = [](const std::string &path, const char *renameLog,
                              const char *failLog) -> std::optional<std::string> {
        const std::string tmp = getIndexTmpFilePath(path);
        FR_LOG.info(renameLog, path, "to:", tmp);
        if (Error err = common::RenameFile(path, tmp)) {
            FR_LOG.withError(err).error(failLog, path, tmp);
            return std::nullopt;
        }
        return tmp;
    };
    const auto removeTmp = [](const std::string &tmp) {
        if (Error err = common::Remove(tmp))
            FR_LOG.withError(err).error("remove tmp head file error in handle saved");
    };

    const std::optional<std::string> tmpHead
        = moveAside(filename, "[head] rename head file:", "copy head file failed:");
    if (!tmpHead)
        return result;
    OnExit removeTmpHead([&] { removeTmp(*tmpHead); });
    const std::optional<std::string> tmpChunk
        = moveAside(chunkFilename, "[head] rename chunk head file:", "copy chunk file failed:");
    if (!tmpChunk)
        return result;
    OnExit removeTmpChunk([&] { removeTmp(*tmpChunk); });

    if (Error err = InitFileOperator()) {
        FR_LOG.withError(err).error("init file operator failed");
        return result;
    }
    // Nothing carried over must leave both files empty, so that every file grouped again has
    // one record.
    const auto giveUp = [this](const Error &err, const char *what) {
        FR_LOG.withError(err).error(what);
        if (Error reset = emptyFiles())
            handleGroupDataError(reset, fmt::format("reset head files error: {}", reset));
    };
    Result<std::set<std::string>> heads = refreshGobFile<HeadGroupBrief>(*tmpHead, writeFile);
    if (!heads.ok()) {
        giveUp(heads.error(), "refresh head file failed");
        return result;
    }
    FR_LOG.info("[head] refresh head file complete:", filename);
    Result<std::set<std::string>> chunks
        = refreshGobFile<FileChunkGroup>(*tmpChunk, chunkWriteFile);
    if (!chunks.ok()) {
        giveUp(chunks.error(), "refresh chunk head file failed");
        return result;
    }
    FR_LOG.info("[head] refresh chunk head file complete:", chunkFilename);
    // A stop between the two appends of one file leaves it in one file only.
    if (heads.value() != chunks.value()) {
        giveUp(Error(fmt::format("head groups {} and chunk groups {} name other files",
                                 heads.value().size(), chunks.value().size())),
               "refresh head files differ");
        return result;
    }
    result = std::move(heads.value());
    return result;
}

template<class R>
Result<std::set<std::string>> HeadGrouper::refreshGobFile(const std::string &src, File &target)
{
    Result<File> opened = common::OpenReadFile(src);
    if (!opened.ok())
        panicFileError(m_settings, opened.error(), "open head file in handle saved", src, "", 201);
    File file = std::move(opened.value());
    OnExit closeSource([&file] {
        if (Error err = file.close())
            FR_LOG.withError(err).error("close head file error in handle saved");
    });
    if (Error err = seekStart(file))
        panicFileError(m_settings, err,
                       std::is_same_v<R, HeadGroupBrief> ? "seek head file in handle saved"
                                                         : "seek head file in handle save",
                       src, "", 202);

    const auto readError = [&src](const Error &err) {
        FR_LOG.withError(err).error("read src head error,", src);
        return err;
    };
    std::set<std::string> paths;
    StateStreamReader reader(file);
    Result<std::optional<StateStreamHeader>> header = reader.readHeader(R::recordTypeName());
    if (!header.ok())
        return readError(header.error());
    StateStreamWriter writer(target);
    for (;;) {
        Result<std::optional<nlohmann::json>> data = reader.next();
        if (!data.ok())
            return readError(data.error());
        if (!data.value())
            return paths;
        R record;
        try {
            record = data.value()->template get<R>();
        } catch (const nlohmann::json::exception &e) {
            return readError(Error(std::string("state record of wrong shape: ") + e.what(), 0,
                                   &kStateDecodeError));
        }
        if (Error err = writer.append(*data.value())) {
            FR_LOG.withError(err).error("write head error in handle saved,", src, target.path());
            return err;
        }
        if constexpr (std::is_same_v<R, HeadGroupBrief>) {
            m_totalDownloadSize += record.DownloadSize;
            m_totalCopySize += record.CopySize;
        }
        paths.insert(toManifestName(recordPath(record)));
    }
}

void HeadGrouper::setHasSavedHeadFlag()
{
    if (m_psm->state().HasSavedHead.load())
        return;
    m_psm->state().HasSavedHead = true;
    if (Error err = m_psm->flush(false)) {
        FR_LOG.withError(err).error("flush patch state when saved head flag failed");
        m_psm->state().HasSavedHead = false;
    }
}

void HeadGrouper::resetHeadDownloadInfo()
{
    m_psm->state().IsHeadDownloaded = false;
    m_psm->state().HasSavedHead = false;
    if (Error err = m_psm->flush(false))
        FR_LOG.withError(err).error("flush patch state failed");
    m_totalDownloadSize = 0;
    m_totalCopySize = 0;
}

void HeadGrouper::handleGroupDataError(const Error &err, const std::string &errMsg)
{
    resetHeadDownloadInfo();
    base::ErrorCollector.Panic(err, errMsg, 305);
}

void HeadGrouper::checkPathValid(const std::string &path, const char *msg)
{
    if (pathToDLManifest.count(toManifestName(path)) != 0)
        return;
    const std::string text = fmt::format("read {} path not valid, path: {}, path map len: {}", msg,
                                         path, pathToDLManifest.size());
    handleGroupDataError(Error(text), text);
}

void HeadGrouper::checkHeadCount(std::size_t count, const char *msg)
{
    if (count < pathToDLManifest.size()) {
        const std::string text = fmt::format("read {} count not match, read: {}, total: {}", msg,
                                             count, pathToDLManifest.size());
        handleGroupDataError(Error(text), text);
    }
    FR_LOG.infof("[head] check {} count complete, {} >= {}", msg, count, pathToDLManifest.size());
}

template<class R>
void HeadGrouper::checkRecord(const R &record, const char *kind, const std::string &hashErrorText)
{
    checkPathValid(recordPath(record), kind);
    if (!m_psm->IsFileDownloaded(recordPath(record))) {
        if (auto [valid, reason] = isHashValid(m_settings, record); !valid)
            handleGroupDataError(Error(reason), hashErrorText + reason);
    }
    if constexpr (std::is_same_v<R, HeadGroupBrief>) {
        if (!record.New.Sums.empty() && record.New.Chunks.empty()) {
            const std::string text = fmt::format(
                "read head error, chunk is empty, path:{}, sum len: {}, chunk len: {}",
                record.New.Path, record.New.Sums.size(), record.New.Chunks.size());
            handleGroupDataError(Error(text), text);
        }
    }
}

template<class R>
void HeadGrouper::readGroups(const std::string &path, BoundedQueue<std::shared_ptr<R>> &chan)
{
    using Texts = ReadTexts<R>;
    FR_LOG.info(Texts::start);
    File file;
    OnExit closeAll([&] {
        if (Error err = file.close())
            FR_LOG.withError(err).error(Texts::closeError);
        chan.close();
        FR_LOG.info(Texts::closed);
    });
    Result<File> opened = common::OpenFileAutoCreate(path, O_RDONLY, 0666);
    if (!opened.ok())
        panicFileError(m_settings, opened.error(), Texts::open, path, "", 201);
    file = std::move(opened.value());
    if (Error err = seekStart(file))
        panicFileError(m_settings, err, Texts::seek, path, "", 202);

    StateStreamReader reader(file);
    if (auto header = reader.readHeader(R::recordTypeName()); !header.ok())
        handleGroupDataError(header.error(), Texts::readError + header.error().text());
    std::size_t count = 0;
    for (;;) {
        Result<std::optional<R>> next = reader.template next<R>();
        if (!next.ok())
            handleGroupDataError(next.error(), Texts::readError + next.error().text());
        if (!next.value()) {
            FR_LOG.infof(fmt::runtime(Texts::complete), count);
            checkHeadCount(count, Texts::kind);
            return;
        }
        auto record = std::make_shared<R>(std::move(*next.value()));
        checkRecord(*record, Texts::kind, Texts::hashError);
        if (!chan.push(m_ctx, record)) {
            FR_LOG.info(Texts::canceled);
            return;
        }
        if constexpr (std::is_same_v<R, HeadGroupBrief>)
            FR_LOG.infof("[head] read head group: {}, compress method: {}, download size: {}, "
                         "copy size: {}, sum count: {}, chunk count: {}",
                         record->New.Path, record->CompressMethod, record->DownloadSize,
                         record->CopySize, record->New.Sums.size(), record->New.Chunks.size());
        else
            FR_LOG.infof("read chunk group: {}, compress method: {}", record->Path,
                         record->CompressMethod);
        ++count;
    }
}

void HeadGrouper::ReadHeadGroups(const std::shared_ptr<HeadGroupQueue> &headGroupChan)
{
    readGroups<HeadGroupBrief>(filename, *headGroupChan);
}

void HeadGrouper::ReadChunkGroups(const std::shared_ptr<ChunkGroupQueue> &chunkGroupChan)
{
    readGroups<FileChunkGroup>(chunkFilename, *chunkGroupChan);
}

Result<std::shared_ptr<HeadGroupBrief>> HeadGrouper::ReadSingleHeadGroup(const std::string &path)
{
    Result<File> opened = common::OpenReadFile(filename);
    if (!opened.ok())
        return opened.error();
    File file = std::move(opened.value());
    OnExit closeFile([&file] {
        if (Error err = file.close())
            FR_LOG.withError(err).error("close head file error in read single");
    });
    const std::string name = toManifestName(path);
    StateStreamReader reader(file);
    if (auto header = reader.readHeader(HeadGroupBrief::recordTypeName()); !header.ok())
        handleGroupDataError(header.error(),
                             "read single head group error: " + header.error().text());
    for (;;) {
        Result<std::optional<HeadGroupBrief>> next = reader.next<HeadGroupBrief>();
        if (!next.ok())
            handleGroupDataError(next.error(),
                                 "read single head group error: " + next.error().text());
        if (!next.value()) {
            std::string key = path;
            std::replace(key.begin(), key.end(), '/', '\\');
            const std::string text = "read single head group not found: " + key;
            handleGroupDataError(Error(text), text);
        }
        if (toManifestName(next.value()->New.Path) != name)
            continue;
        checkRecord(*next.value(), "head", "read single head group error, hash not match: ");
        if (m_ctx->done()) {
            FR_LOG.info("[head] head grouper read canceled, exit");
            return Error("context canceled");
        }
        return std::make_shared<HeadGroupBrief>(std::move(*next.value()));
    }
}

} // namespace fetchrelay::download
