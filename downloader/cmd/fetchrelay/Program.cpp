/*
 * Connects the shell to the engine by filling the shared service table and making the download
 * command. installEngineServices() must come before Entry::main(), which calls several services
 * without checking that they are set.
 */
#include "Program.h"

#include "ProcessLock.h"
#include "ShellServices.h"

#include "FileManager.h"
#include "FileOperate.h"
#include "RateLimiter.h"
#include "SafePath.h"
#include "permission/Permission.h"
#include "tallyo/Tallyo.h"

namespace fetchrelay::cmd {

void installEngineServices()
{
    download::ShellServices &s = download::services();
    s.NewFileManager = [](std::int64_t appContentId, const std::string &gamePath, int mode) {
        const std::shared_ptr<common::FileManager> fm
            = common::NewFileManager(appContentId, gamePath, mode);
        return download::StorageLayout{fm->GamePath, fm->DownloadingPath,
                                       common::SafeCheckRootPath()};
    };
    s.OpenFileAutoCreate = common::OpenFileAutoCreate;
    s.RenameFile = common::RenameFile;
    s.GetDiskSize = [](const std::string &path) {
        Result<common::DiskSize> size = common::GetDiskSize(path);
        // Failure travels inside the struct with both sizes 0, so callers must test err before
        // they use free.
        if (!size.ok())
            return download::DiskSize{0, 0, size.error()};
        return download::DiskSize{size.value().total, size.value().free, Error()};
    };
    s.SetGlobalRateLimit = downloader::SetGlobalRateLimit;
    s.InitTallyo = [](const ContextPtr &ctx, const download::TallyoOptions &o) {
        // The arguments go by position and many neighbours are strings, so a swapped pair would
        // still compile.
        return tallyo::Init(ctx, o.appKey, o.deviceId, o.sysVer, o.uid, o.appVer, o.channel,
                            o.subChannel, o.locale, o.macAddr, o.isSSD, o.delay, o.gameId,
                            o.contentId, o.originVersion, o.targetVersion, o.oversea);
    };
    s.LogEvent = tallyo::LogEvent;
    s.SetPermissionFixEnabled = permission::SetPermissionFixEnabled;
    s.CheckProcessLock = download::CheckProcessLock;
}

std::unique_ptr<download::DownloadCommand> ProgramEngine::NewCmd(const CmdInit &init)
{
    std::unique_ptr<download::Cmd> cmd = download::NewCmd(init);
    cmd->settings().isSSD = m_isSSD.load();
    // A plain pointer without ownership: the caller owns the command and must keep it alive while
    // SetDownloadIsSSD() can be called.
    m_cmd = cmd.get();
    return cmd;
}

void ProgramEngine::SetDownloadIsSSD(bool isSSD)
{
    // Stored first for a command not yet made: false set now is copied by a later NewCmd().
    m_isSSD = isSSD;
    if (download::Cmd *cmd = m_cmd.load())
        cmd->settings().isSSD = isSSD;
}

} // namespace fetchrelay::cmd
