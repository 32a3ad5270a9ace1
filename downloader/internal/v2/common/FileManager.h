// The download storage layout: the ".dlstorage" tree inside the game folder, where the downloader
// keeps everything between runs. The one file manager of the process fixes the names of that
// tree for the current origin and target downloadables, makes its folders at start and deletes
// the state files of other downloadables.
#pragma once

#include "FileOperate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fetchrelay::common {

class FileManager
{
public:
    // Sets the ids of the running job; called before any path operation of a run.
    void UpdateDownloadableId(const std::string &origin, const std::string &target, bool isRepair);

    std::string GetManifestFilepath(const std::string &manifestId) const;
    std::string GetHeadPath() const;
    std::string GetChunkHeadPath() const;
    std::string GetPatchPath() const;

    // Plain deletes, logged; never fail the run.
    void CleanHeadFile();
    void CleanPatchFile();
    // Deletes the state files of downloadables other than these.
    void DeleteUselessFile(const std::string &origin, const std::string &target,
                           const std::vector<std::string> &subIds);

    std::string originDownloadableId;
    std::string targetDownloadableId;
    int mode = 2;
    bool isRepair = false;
    std::string GamePath;
    std::string DownloadingPath;
    std::string downloadStagePath;
    std::string downloadCacheRootPath;
    std::string downloadChunkPath;
    std::string DepotCachePath;
    std::int64_t appContentId = 0;
    std::string appPath;

private:
    friend std::shared_ptr<FileManager> NewFileManager(std::int64_t, const std::string &, int,
                                                       FileOperator &);
    explicit FileManager(FileOperator &ops)
        : m_ops(ops)
    {}
    void cleanFile(const std::string &path, const char *what);
    void
    cleanFolder(const std::string &folder,
                const std::function<bool(const std::string &name, const std::string &ext)> &keep);

    FileOperator &m_ops;
};

// Absolute and, cleaned, not the root folder.
bool isValidGamePath(const std::string &path);
bool isRootDirectory(const std::string &path);

// Makes the layout for content `appContentId` in the game folder `appPath` and its three folders,
// sets the root of the path-safety check and of the permission repair to the game folder and
// stores the manager as FileManagerTool. An invalid path or a folder that cannot be made is
// logged at panic level (the run stops with code 100).
std::shared_ptr<FileManager> NewFileManager(std::int64_t appContentId, const std::string &appPath,
                                            int mode, FileOperator &ops = fileOperator());

// The process's file manager; null until NewFileManager ran.
std::shared_ptr<FileManager> FileManagerTool();

} // namespace fetchrelay::common
