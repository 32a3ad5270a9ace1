#include "PatchState.h"

#include "DownloadState.h"
#include "EngineFiles.h"
#include "FileFailure.h"

#include "Api.h"
#include "FileOperate.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/Go.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace fetchrelay::download {
namespace {

template<class V>
void assign(ConcurrentMap<std::string, V> &to, const std::map<std::string, V> &from)
{
    to.replace(from);
}
template<class V>
void assign(std::atomic<V> &to, V from)
{
    to = from;
}
template<class V>
void assign(std::map<std::string, V> &to, const ConcurrentMap<std::string, V> &from)
{
    to = from.copy();
}
template<class V>
void assign(V &to, const std::atomic<V> &from)
{
    to = from.load();
}

// The saved record from the file at its current offset, leaving `reader` behind it; an empty
// file gives an empty record.
Result<patchStateResp> decodeSavedRecord(StateStreamReader &reader)
{
    Result<std::optional<StateStreamHeader>> header
        = reader.readHeader(patchStateResp::recordTypeName());
    if (!header.ok())
        return header.error();
    if (!header.value())
        return patchStateResp{};
    Result<std::optional<patchStateResp>> record = reader.next<patchStateResp>();
    if (!record.ok())
        return record.error();
    if (!record.value())
        return Error("state stream: no patch state record", 0, &kStateDecodeError);
    return *record.value();
}

Result<patchStateResp> decodeSavedRecord(File &file)
{
    StateStreamReader reader(file);
    return decodeSavedRecord(reader);
}

} // namespace

void loadFromPatchStateResp(const patchStateResp &record, patchState &state)
{
#define FR_LOAD_FIELD(type, name) assign(state.name, record.name);
    PATCH_STATE_RESP_FIELDS(FR_LOAD_FIELD, FR_LOAD_FIELD)
#undef FR_LOAD_FIELD
}

void applyPatchProgress(const patchStateResp &progress, patchStateResp &record)
{
    for (const auto &[key, offset] : progress.DownloadingFile2Offset)
        record.DownloadingFile2Offset[key] = offset;
    for (const auto &[key, built] : progress.DownloadedFile) {
        if (built) {
            record.DownloadedFile[key] = true;
            record.DownloadingFile2Offset.erase(key);
        } else {
            record.DownloadedFile.erase(key);
        }
    }
    for (const auto &[key, verify] : progress.NeedVerifyFile) {
        if (verify)
            record.NeedVerifyFile[key] = true;
    }
    for (const auto &[chunkId, size] : progress.DownloadedChunk) {
        record.DownloadedChunk[chunkId] = size;
        record.DownloadingChunk2Offset.erase(chunkId);
    }
}

Result<patchStateResp> readPatchState(File &file)
{
    StateStreamReader reader(file);
    Result<patchStateResp> record = decodeSavedRecord(reader);
    if (!record.ok())
        return record;
    for (;;) {
        Result<std::optional<patchStateResp>> progress = reader.next<patchStateResp>();
        if (!progress.ok()) {
            FR_LOG.withError(progress.error())
                .warn("[patch state] progress after the saved state is cut, the rest is not "
                      "used:",
                      file.path());
            break;
        }
        if (!progress.value())
            break;
        applyPatchProgress(*progress.value(), record.value());
    }
    return record;
}

patchStateResp dumpPatchStateResp(const patchState &state)
{
    patchStateResp record;
#define FR_DUMP_FIELD(type, name) assign(record.name, state.name);
    PATCH_STATE_RESP_FIELDS(FR_DUMP_FIELD, FR_DUMP_FIELD)
#undef FR_DUMP_FIELD
    return record;
}

std::string getPathKey(const std::string &path)
{
    std::string key = path;
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
}

PatchStateManager::PatchStateManager(const ContextPtr &ctx, const Services &services,
                                     std::string patchFilePath)
    : m_ctx(ctx)
    , m_services(services)
    , m_patchFilePath(std::move(patchFilePath))
{}

PatchStateManager::~PatchStateManager()
{
    try {
        close();
    } catch (const base::Exception &) {
        FR_LOG.error("patch state final save failed:", base::currentFailureText());
    }
    m_tasks.wait();
}

std::shared_ptr<PatchStateManager>
PatchStateManager::newPatchStateManager(const ContextPtr &ctx, const Services &services,
                                        const std::string &patchFilePath,
                                        std::size_t manifestFileCount)
{
    std::shared_ptr<PatchStateManager> manager(new PatchStateManager(ctx, services, patchFilePath));
    manager->load(manifestFileCount);
    // Saves are allowed only once the file was read: a manager that failed to load must never
    // write its empty state over the file.
    manager->isClosed = false;
    manager->m_savesEnded = false;
    auto [saverCtx, stop] = WithCancel(ctx);
    manager->m_saverCtx = saverCtx;
    manager->cronFlushDone = stop;
    PatchStateManager *self = manager.get();
    go(
        "patch-saver", [self] { self->runSaver(); }, &manager->m_tasks);
    return manager;
}

void PatchStateManager::load(std::size_t manifestFileCount)
{
    FR_LOG.info("patch file path:", m_patchFilePath);
    Result<File> file = common::OpenFileAutoCreate(m_patchFilePath, O_RDWR | O_CLOEXEC, 0666);
    panicFileError(m_services.settings, file.ok() ? Error() : file.error(), "open patch file",
                   m_patchFilePath, "", 201);
    Result<patchStateResp> record = readPatchState(file.value());
    if (!record.ok()) {
        const Error &err = record.error();
        Result<api::ReportErrorResp> report = api::ReportError(
            m_ctx, m_services.reportAppId, fmt::format("[patch state] decode error {}", err), 101,
            3, m_services.clock);
        if (!report.ok())
            FR_LOG.withError(report.error())
                .error("failed to report error when patch state decode error");
        FR_LOG.error("report patch state decode error");
        FR_LOG.withError(err).error("parse patch file failed，reconstruct patch：", err);
    }
    loadFromPatchStateResp(record.ok() ? record.value() : patchStateResp{}, m_state);
    const std::map<std::string, bool> downloaded = m_state.DownloadedFile.copy();
    for (const auto &entry : downloaded)
        downloadedFileSync.insert(entry.first);
    downloadedFileCount = int(downloadedFileSync.size());
    FR_LOG.infof("load patch success, file downloaded: {}/{}, need verify file: {}, byte "
                 "downloaded: {}, total download: {}, total copy: {}, has save head: {}, is head "
                 "downloaded: {}, is all chunk downloaded: {}",
                 downloadedFileSync.size(), manifestFileCount, m_state.NeedVerifyFile.size(),
                 m_state.ByteDownloaded.load(), m_state.ByteToDownload.load(),
                 m_state.ByteToCopy.load(), m_state.HasSavedHead.load(),
                 m_state.IsHeadDownloaded.load(), m_state.IsAllChunkDownloaded.load());
    if (Error err = file.value().close())
        FR_LOG.error("close patch file error in new:", m_patchFilePath, err);
}

void PatchStateManager::runSaver()
{
    int counter = 0;
    while (m_services.clock.sleepFor(m_saverCtx, std::chrono::seconds(1))) {
        Error err;
        if (registerFlushChan.exchange(false)) {
            FR_LOG.info("read register flush");
            err = flush(false);
            counter = 0;
        } else if (++counter % 10 == 0) {
            err = flush(true);
        }
        if (err)
            FR_LOG.withError(err).error("patch state refresh failed");
    }
    // The final save is left to the owner's close(): tasks of a cancelled run still store what
    // they reach while they stop (a builder's flushed offset), and a save now would lose it.
    if (m_ctx->done())
        FR_LOG.info("download canceled，patch state mgr closed");
}

Error PatchStateManager::flush(bool tryLock)
{
    std::unique_lock<std::mutex> held(lock, std::defer_lock);
    if (tryLock) {
        if (!held.try_lock())
            return {};
    } else {
        held.lock();
    }
    return m_savesEnded ? Error() : flushLocked();
}

Error PatchStateManager::flushLocked()
{
    const TimePoint start = m_services.clock.now();
    const DownloadState &ds = m_services.downloadState;
    m_state.ByteDownloaded = ds.ByteCurrentDownloaded.load() + ds.BytePreDownloaded.load();
    {
        std::lock_guard<std::mutex> guard(m_appendLock);
        m_collecting = true;
    }
    struct EndCollecting
    {
        PatchStateManager &psm;
        ~EndCollecting()
        {
            std::lock_guard<std::mutex> guard(psm.m_appendLock);
            psm.m_collecting = false;
            psm.m_sinceCopy.clear();
        }
    } endCollecting{*this};
    const patchStateResp record = dumpPatchStateResp(m_state);
    const std::string hash = common::CalculateReflectHash(record);
    for (int attempt = 0; attempt < 5; ++attempt) {
        Result<bool> passed = doFlush(record, hash);
        if (!passed.ok())
            return passed.error();
        if (passed.value()) {
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                m_services.clock.now() - start);
            FR_LOG.info("patch state refresh success, time usage:",
                        fmt::format("{}µs", took.count()));
            return {};
        }
        FR_LOG.error("patch state hash check failed, retry flush, retry times:", attempt);
    }
    return {};
}

Result<bool> PatchStateManager::doFlush(const patchStateResp &record, const std::string &hash)
{
    common::FileSystem &fs = common::fileOperator().fs();
    const std::string tmp = tempFilePath(m_patchFilePath);
    if (fs.lstat(tmp).ok()) {
        if (Error err = fs.remove(tmp))
            return err;
    }
    Result<File> file = common::OpenFileAutoCreate(tmp, O_RDWR | O_TRUNC | O_CLOEXEC, 0666);
    if (!file.ok())
        return file.error();
    StateStreamWriter writer(file.value());
    if (Error err = writer.writeHeader<patchStateResp>())
        return err;
    if (Error err = writer.append(record))
        return err;
    if (Error err = common::SyncFile(file.value()))
        return err;
    if (Error err = file.value().close())
        return err;
    {
        std::lock_guard<std::mutex> guard(m_appendLock);
        if (Error err = common::RenameFile(tmp, m_patchFilePath))
            return err;
        if (Error err = appendTo(m_patchFilePath, m_sinceCopy))
            FR_LOG.withError(err).error("[patch state] progress not appended:", m_patchFilePath);
    }
    if (Error err = common::SyncParentDir(m_patchFilePath))
        FR_LOG.withError(err).error("sync patch state folder failed:", m_patchFilePath);
    return isSaveStateValid(m_patchFilePath, hash);
}

bool PatchStateManager::isSaveStateValid(const std::string &path, const std::string &hash)
{
    if (hash.empty())
        return true;
    Result<File> file = common::OpenFileAutoCreate(path, O_RDWR | O_CLOEXEC, 0666);
    panicFileError(m_services.settings, file.ok() ? Error() : file.error(),
                   "open patch file for check", path, "", 201);
    Result<patchStateResp> record = decodeSavedRecord(file.value());
    bool passed = false;
    if (!record.ok()) {
        FR_LOG.withError(record.error()).error("check patch state hash failed:", path, "", hash);
    } else {
        const std::string readHash = common::CalculateReflectHash(record.value());
        passed = readHash == hash;
        if (passed)
            FR_LOG.info("check patch state hash success:", path, readHash, hash);
        else
            FR_LOG.error("check patch state hash failed:", path, readHash, hash);
    }
    if (Error err = file.value().close())
        FR_LOG.error("close patch file error for check:", path, err);
    return passed;
}

void PatchStateManager::appendProgress(const patchStateResp &progress)
{
    std::lock_guard<std::mutex> guard(m_appendLock);
    if (m_savesEnded)
        return;
    if (m_collecting)
        m_sinceCopy.push_back(progress);
    if (Error err = appendTo(m_patchFilePath, {progress}))
        FR_LOG.withError(err).error("[patch state] progress not appended:", m_patchFilePath);
}

Error PatchStateManager::appendTo(const std::string &path,
                                  const std::vector<patchStateResp> &records)
{
    if (records.empty())
        return {};
    // Never created here: a file that the end of the job removed stays removed.
    Result<File> file = common::fileOperator().fs().open(path, O_WRONLY | O_APPEND | O_CLOEXEC, 0);
    if (!file.ok())
        return file.error();
    struct stat st
    {
    };
    if (::fstat(file.value().fd(), &st) != 0)
        return Error::fromErrno("stat", path, errno);
    std::string bytes;
    if (st.st_size == 0) {
        bytes = encodeStateHeader(StateStreamHeader{
            patchStateResp::recordTypeName(), common::CalculateTypeReflectHash<patchStateResp>()});
    }
    for (const patchStateResp &record : records)
        bytes += encodeStateRecord(nlohmann::json(record));
    if (Error err = file.value().write(bytes))
        return err;
    return file.value().close();
}

void PatchStateManager::registerFlush()
{
    registerFlushChan = true;
}

void PatchStateManager::close()
{
    std::lock_guard<std::mutex> guard(closeLock);
    if (isClosed)
        return;
    if (cronFlushDone)
        cronFlushDone();
    std::lock_guard<std::mutex> saving(lock);
    if (Error err = flushLocked())
        FR_LOG.withError(err).error("刷新patch状态失败");
    std::lock_guard<std::mutex> appending(m_appendLock);
    m_savesEnded = true;
    isClosed = true;
}

void PatchStateManager::closeAndClean()
{
    close();
    if (Error err = common::fileOperator().fs().remove(m_patchFilePath))
        FR_LOG.withError(err).error("remove patch file error");
}

bool PatchStateManager::IsFileDownloaded(const std::string &path) const
{
    return m_state.DownloadedFile.Contains(getPathKey(path));
}

std::optional<bool> PatchStateManager::LoadDownloadedFile(const std::string &path) const
{
    return m_state.DownloadedFile.Load(getPathKey(path));
}

void PatchStateManager::StoreDownloadedFile(const std::string &path, bool value)
{
    const std::string key = getPathKey(path);
    const bool verify = m_services.settings.GlobalDiskVerifyOpen.load();
    int count;
    {
        std::lock_guard<std::mutex> guard(downloadedFileLock);
        if (verify)
            m_state.NeedVerifyFile.Store(key, true);
        m_state.DownloadedFile.Store(key, value);
        downloadedFileSync.insert(key);
        count = int(downloadedFileSync.size());
        downloadedFileCount = count;
    }
    FR_LOG.info("record downloaded file count:", count, ", path:", key);
    patchStateResp progress;
    progress.DownloadedFile[key] = value;
    if (verify)
        progress.NeedVerifyFile[key] = true;
    appendProgress(progress);
    if (!verify)
        return;
    go(
        "verify-notify",
        [this, key, count] {
            FR_LOG.info("download complete, notify need verify file:", key);
            NotifyNeedVerifyFile();
            if (count >= m_services.downloadState.fileTotal()) {
                FR_LOG.info("all file downloaded, update verify download state");
                m_services.downloadState.UpdateVerifyStateFlag();
            }
        },
        &m_tasks);
}

void PatchStateManager::DeleteDownloadedFile(const std::string &path)
{
    const std::string key = getPathKey(path);
    int count;
    {
        std::lock_guard<std::mutex> guard(downloadedFileLock);
        m_state.DownloadedFile.Delete(key);
        downloadedFileSync.erase(key);
        count = int(downloadedFileSync.size());
        downloadedFileCount = count;
    }
    FR_LOG.info("[delete] record downloaded file count:", count, "path:", key);
    patchStateResp progress;
    progress.DownloadedFile[key] = false;
    appendProgress(progress);
}

std::optional<std::int64_t>
PatchStateManager::LoadDownloadingFile2Offset(const std::string &path) const
{
    return m_state.DownloadingFile2Offset.Load(getPathKey(path));
}

void PatchStateManager::StoreDownloadingFile2Offset(const std::string &path, std::int64_t value)
{
    m_state.DownloadingFile2Offset.Store(getPathKey(path), value);
}

void PatchStateManager::RecordDownloadingFile2Offset(const std::string &path, std::int64_t value)
{
    const std::string key = getPathKey(path);
    m_state.DownloadingFile2Offset.Store(key, value);
    patchStateResp progress;
    progress.DownloadingFile2Offset[key] = value;
    appendProgress(progress);
}

void PatchStateManager::RecordDownloadedChunk(const std::string &chunkId, std::int64_t size)
{
    m_state.DownloadingChunk2Offset.Delete(chunkId);
    m_state.DownloadedChunk.Store(chunkId, size);
    patchStateResp progress;
    progress.DownloadedChunk[chunkId] = size;
    appendProgress(progress);
}

void PatchStateManager::DeleteDownloadingFile2Offset(const std::string &path)
{
    m_state.DownloadingFile2Offset.Delete(getPathKey(path));
}

bool PatchStateManager::IsChunkDownloaded(const std::string &chunkId) const
{
    return m_state.DownloadedChunk.Contains(chunkId);
}

void PatchStateManager::DeleteNeedVerifyFile(const std::string &key)
{
    m_state.NeedVerifyFile.Delete(key);
}

void PatchStateManager::NotifyNeedVerifyFile()
{
    verifyFileNotifyChan.tryPush(true);
}

bool PatchStateManager::WaitForNeedVerifyFile(const ContextPtr &ctx)
{
    return verifyFileNotifyChan.pop(ctx).has_value();
}

std::vector<std::string> filesBuiltOrBuilding(const std::string &patchPath)
{
    Result<File> file = common::fileOperator().fs().open(patchPath, O_RDONLY | O_CLOEXEC, 0);
    if (!file.ok()) {
        if (!common::IsNotExist(file.error()))
            FR_LOG.withError(file.error()).error("[run back] cannot open patch state:", patchPath);
        return {};
    }
    Result<patchStateResp> record = readPatchState(file.value());
    if (!record.ok()) {
        FR_LOG.withError(record.error()).error("[run back] cannot read patch state:", patchPath);
        return {};
    }
    std::set<std::string> names;
    const auto add = [&names](std::string name) {
        std::replace(name.begin(), name.end(), '\\', '/');
        names.insert(std::move(name));
    };
    for (const auto &[name, built] : record.value().DownloadedFile) {
        if (built)
            add(name);
    }
    for (const auto &entry : record.value().DownloadingFile2Offset)
        add(entry.first);
    return {names.begin(), names.end()};
}

} // namespace fetchrelay::download
