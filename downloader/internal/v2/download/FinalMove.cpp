#include "FinalMove.h"

#include "FileFailure.h"
#include "PatchState.h"

#include "FileSystem.h"
#include "SafePath.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

namespace fetchrelay::download {
namespace {

constexpr const char *finalMoveOperation = "final move download file";
constexpr const char *deleteOldOperation = "delete old file in final";

} // namespace

FinalMove::FinalMove(ContextPtr ctx, const FinalMoveServices &services)
    : m_ctx(std::move(ctx))
    , m_services(services)
{}

void FinalMove::cleanFiles(const common::CompareManifest &cm)
{
    FR_LOG.info("start clean files");
    moveFiles(cm.New);
    FR_LOG.info("rename new file success");
    moveFiles(cm.DiffNew);
    FR_LOG.info("rename diff new file success");
    deleteOldFiles(cm.DeleteOld);
    FR_LOG.info("remove old file success");
}

std::string FinalMove::join(const std::string &folder, const std::string &name,
                            const char *operation)
{
    Result<std::string> path = common::SafeJoin(folder, name);
    if (!path.ok())
        panicFileError(m_services.settings, path.error(), operation, folder, name, 205);
    return path.value();
}

void FinalMove::moveFiles(const std::vector<common::Manifest> &entries)
{
    for (const common::Manifest &entry : entries) {
        if (!entry.IsDir())
            moveFile(entry);
    }
}

void FinalMove::moveFile(const common::Manifest &entry)
{
    const std::string source = join(m_services.stagePath, entry.Name, finalMoveOperation);
    const std::string destination = join(m_services.gamePath, entry.Name, finalMoveOperation);

    Result<common::FileInfo> info = m_services.ops.fs().stat(source);
    if (!info.ok() && !common::IsNotExist(info.error())) {
        FR_LOG.withError(info.error())
            .error("final move file stat error:", source, "->", destination);
    } else if (info.ok() && info.value().size == 0 && entry.StageSize != 0) {
        FR_LOG.error("skip rename file, size not match,", info.value().size, "!=", entry.StageSize,
                     ", path:", source, "->", destination);
        // The empty stage file must be built again by the next run, never installed.
        m_services.psm.DeleteDownloadedFile(entry.Name);
        m_services.psm.DeleteDownloadingFile2Offset(entry.Name);
        if (const Error err = m_services.psm.flush(false))
            FR_LOG.withError(err).error("flush patch state failed");
        base::ErrorCollector.Panic(Error("size not match"),
                                   fmt::format("{}, size not match, {} != {}, path: {} -> {}",
                                               finalMoveOperation, info.value().size,
                                               entry.StageSize, source, destination),
                                   205);
    }

    const Error err = m_services.ops.RenameFile(source, destination);
    if (err && !common::IsNotExist(err))
        panicFileError(m_services.settings, err, finalMoveOperation, source, destination, 205);
    if (!err)
        FR_LOG.info("finish, rename file:", source, "->", destination);
}

void FinalMove::deleteOldFiles(const std::vector<common::Manifest> &entries)
{
    DirCache dirCache;
    for (const common::Manifest &entry : entries) {
        const std::string path = join(m_services.gamePath, entry.Name, deleteOldOperation);
        FR_LOG.info("check remove file:", path);
        if (!isPathExistsCaseSensitive(m_ctx, path, dirCache, m_services.appId, m_services.settings,
                                       m_services.clock)) {
            FR_LOG.info("remove file ignore:", path);
            continue;
        }
        const Error err = m_services.ops.RemoveAll(path);
        if (err && !common::IsNotExist(err))
            panicFileError(m_services.settings, err, deleteOldOperation, path, "", 205);
        FR_LOG.info("remove file success:", path);
    }
}

void removeDownloadFileDir(const common::FileManager &fm, const EngineSettings &settings,
                           common::FileOperator &ops)
{
    struct Folder
    {
        const std::string &path;
        const char *operation;
        const char *success;
    };
    const Folder folders[] = {
        {fm.downloadStagePath, "remove download file dir", "remove download file dir success"},
        {fm.downloadChunkPath, "remove chunk download file dir",
         "remove download chunk dir success"},
    };
    for (const Folder &folder : folders) {
        const Error err = ops.RemoveAll(folder.path);
        if (err && !common::IsNotExist(err))
            panicFileError(settings, err, folder.operation, folder.path, "", 204);
        FR_LOG.info(folder.success);
    }
}

} // namespace fetchrelay::download
