/*
 * Lays out the downloader's storage folders below a game folder, builds the paths of its state
 * files and deletes the ones no longer needed. NewFileManager checks the game path, sets the roots
 * that limit file operations, makes the folders and then publishes the manager for the whole
 * process. The head, chunk and patch paths are computed at each call from the ids last given to
 * UpdateDownloadableId, so that call has to come first.
 */
#include "FileManager.h"

#include "FilePath.h"
#include "SafePath.h"
#include "permission/Permission.h"

#include "base/log/Log.h"

#include <fmt/format.h>

#include <mutex>

namespace fetchrelay::common {
namespace {

// Guards the shared pointer below, not the fields of the manager it points to.
std::mutex toolMutex;
std::shared_ptr<FileManager> fileManagerTool;

// Ids are matched as substrings because they sit inside longer names such as 42_a_b.patch.
bool nameHasAny(const std::string &name, const std::vector<std::string> &ids)
{
    for (const std::string &id : ids) {
        if (name.find(id) != std::string::npos)
            return true;
    }
    return false;
}

// The dot belongs to the result: "x.tar.gz" gives ".gz", and a name without a dot gives an empty
// string.
std::string extensionOf(const std::string &name)
{
    const std::string::size_type dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

void makeFolder(FileOperator &ops, const std::string &path, const char *failure)
{
    if (Error err = ops.MakeGameDirectory(path))
        FR_LOG.withError(err).panic(failure + err.text());
}

} // namespace

bool isRootDirectory(const std::string &path)
{
    return filepath::Clean(path) == "/";
}

bool isValidGamePath(const std::string &path)
{
    return !path.empty() && path[0] == '/' && !isRootDirectory(path);
}

// The manager keeps a reference to ops, so ops must outlive it. A later call replaces the
// published manager, while holders of the earlier one keep it alive.
std::shared_ptr<FileManager> NewFileManager(std::int64_t appContentId, const std::string &appPath,
                                            int mode, FileOperator &ops)
{
    if (!isValidGamePath(appPath))
        FR_LOG.panic("game path is not valid:", appPath);
    const std::string game = filepath::Clean(appPath);
    // Both roots must be set before the folders are made, since MakeGameDirectory checks its path
    // and reads the safety root when it has to clear a file out of the way.
    SetSafeCheckRootPath(game);
    permission::SetBoundRoot(game);

    std::shared_ptr<FileManager> manager(new FileManager(ops));
    manager->mode = mode;
    manager->appContentId = appContentId;
    manager->appPath = game;
    manager->GamePath = game;
    manager->downloadCacheRootPath = game + "/.dlstorage";
    manager->DownloadingPath = manager->downloadCacheRootPath + "/downloading";
    manager->DepotCachePath = manager->downloadCacheRootPath + "/depotcache";
    // For content 42 in /games/a this is /games/a/.dlstorage/downloading/42, and the chunk folder
    // beside it is 42_chunks. Neither of the two is created here.
    manager->downloadStagePath = manager->DownloadingPath + "/" + std::to_string(appContentId);
    manager->downloadChunkPath
        = manager->DownloadingPath + "/" + fmt::format("{}_chunks", appContentId);

    makeFolder(ops, manager->DownloadingPath, "创建下载文件夹失败\n");
    makeFolder(ops, manager->DepotCachePath, "创建depot文件夹失败\n");
    makeFolder(ops, game, "创建game文件夹失败\n");

    // Published last, so other callers never get a manager whose folders are still being made.
    std::lock_guard<std::mutex> lock(toolMutex);
    fileManagerTool = manager;
    return manager;
}

std::shared_ptr<FileManager> FileManagerTool()
{
    std::lock_guard<std::mutex> lock(toolMutex);
    return fileManagerTool;
}

void FileManager::UpdateDownloadableId(const std::string &origin, const std::string &target,
                                       bool repair)
{
    originDownloadableId = origin;
    targetDownloadableId = target;
    isRepair = repair;
}

std::string FileManager::GetManifestFilepath(const std::string &manifestId) const
{
    return DepotCachePath + "/" + fmt::format("{}_{}.manifest", appContentId, manifestId);
}

std::string FileManager::GetHeadPath() const
{
    return DepotCachePath + "/" + targetDownloadableId + (isRepair ? "_repair.index" : ".index");
}

std::string FileManager::GetChunkHeadPath() const
{
    return DepotCachePath + "/" + targetDownloadableId + (isRepair ? "_repair.chunk" : ".chunk");
}

// Repair wins over an origin id. For content 42, origin a and target b the name is
// 42_b_repair.patch in repair, else 42_a_b.patch, or 42_b.patch without an origin.
std::string FileManager::GetPatchPath() const
{
    std::string name;
    if (isRepair)
        name = fmt::format("{}_{}_repair.patch", appContentId, targetDownloadableId);
    else if (!originDownloadableId.empty())
        name = fmt::format("{}_{}_{}.patch", appContentId, originDownloadableId,
                           targetDownloadableId);
    else
        name = fmt::format("{}_{}.patch", appContentId, targetDownloadableId);
    return DownloadingPath + "/" + name;
}

void FileManager::cleanFile(const std::string &path, const char *what)
{
    if (Error err = m_ops.fs().remove(path)) {
        if (IsNotExist(err))
            FR_LOG.info(fmt::format("{} file not exist: {}", what, path));
        else
            FR_LOG.withError(err).error(fmt::format("remove {} file failed:", what), path);
    }
    FR_LOG.info(fmt::format("clean {} file success: {}", what, path));
}

// Both names follow the current isRepair flag, so the files of the other mode stay.
void FileManager::CleanHeadFile()
{
    cleanFile(GetHeadPath(), "head");
    cleanFile(GetChunkHeadPath(), "chunk head");
}

void FileManager::CleanPatchFile()
{
    cleanFile(GetPatchPath(), "patch");
}

// Looks at one level only: folders, and entries that cannot be examined, are passed over. keep
// gets the name and its extension and returns true for a file that must stay.
void FileManager::cleanFolder(
    const std::string &folder,
    const std::function<bool(const std::string &name, const std::string &ext)> &keep)
{
    FR_LOG.info("walk path:", folder);
    Result<std::vector<std::string>> names = m_ops.fs().readDir(folder);
    if (!names.ok()) {
        FR_LOG.withError(names.error()).error("walk path failed:", folder);
        return;
    }
    for (const std::string &name : names.value()) {
        const std::string path = folder + "/" + name;
        Result<FileInfo> info = m_ops.fs().lstat(path);
        if (!info.ok() || info.value().isDir)
            continue;
        if (!keep(name, extensionOf(name)))
            m_ops.fs().remove(path); // a file that stays is harmless; the next run tries again
    }
}

void FileManager::DeleteUselessFile(const std::string &origin, const std::string &target,
                                    const std::vector<std::string> &subIds)
{
    std::vector<std::string> excluded = subIds;
    excluded.push_back(origin);
    excluded.push_back(target);
    FR_LOG.info("start clean files, exclude ids:", log::goList(excluded));

    // Manifests stay for any of the listed ids, but index, chunk and temporary files only for the
    // target: with origin a and target b, a.index goes and b_repair.index stays. Unknown
    // extensions are kept.
    cleanFolder(DepotCachePath, [&](const std::string &name, const std::string &ext) {
        if (ext == ".manifest")
            return nameHasAny(name, excluded);
        if (ext == ".chunk" || ext == ".index" || ext == ".tmp")
            return name.find(target) != std::string::npos;
        return true;
    });
    // Here temporary files always go, even those of the target.
    cleanFolder(DownloadingPath, [&](const std::string &name, const std::string &ext) {
        if (ext == ".patch")
            return nameHasAny(name, excluded);
        return ext != ".tmp";
    });
}

} // namespace fetchrelay::common
