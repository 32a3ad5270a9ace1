/*
 * Opens the log, tries the rollback and then starts the client, whatever the rollback came to. The
 * order matters: the client's program path is worked out from the recorded version, so that
 * version has to be written before either the auto-run entry or the start uses it.
 */
#include "main.h"

#include "AppInitialization.h"
#include "CommandLine.h"
#include "DaskApp.h"
#include "DesktopEntry.h"
#include "RegTool.h"
#include "SpdLog.h"

#include <QFile>
#include <QProcess>

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace repair {
namespace {

constexpr const char *kRepairVersion = "0.1.0.0";

// Unknown is kept apart from Absent so that the log can show the errno; neither leads to a
// rollback.
enum class Presence { Present, Absent, Unknown };

// `error` is written only when stat fails, so the caller sets it beforehand. Any kind of file
// counts as present, not just a folder.
Presence presenceOf(const QString &path, int *error)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return Presence::Present;
    *error = errno;
    // These three mean that no such path exists. Others, such as EACCES, leave the question open.
    return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? Presence::Absent
                                                                        : Presence::Unknown;
}

} // namespace

bool updateCurrentVersion(const QString &version)
{
    return launcher::writeUserRegistryText(QStringLiteral("upgrade/installerVersion"), version);
}

bool updateAutoRunPath(const QString &program)
{
    return platform::writeAutostartEntry(program) == QFileDevice::NoError;
}

void repairVersion()
{
    const QString folder = RegTool::getDaskInstalledPath();
    if (folder.isEmpty()) {
        SPDLOG_ERROR("zorvagamesinstall.exe path not found, something must wrong");
        return;
    }
    const QString previous = RegTool::getInstallerPreviousVersion();
    int error = 0;
    // An empty version has to be caught first: `folder + previous` would be the install folder
    // itself, which exists and would pass as a previous version. The join adds no separator, so
    // `folder` must end in one.
    const Presence presence = previous.isEmpty() ? Presence::Absent
                                                 : presenceOf(folder + previous, &error);
    if (presence != Presence::Present) {
        if (presence == Presence::Unknown)
            SPDLOG_ERROR("zorvagames install version path not found, something must wrong, "
                         "errno={}",
                         error);
        else
            SPDLOG_ERROR("zorvagames install version path not found, something must wrong");
        return;
    }
    SPDLOG_ERROR(updateCurrentVersion(previous) ? "updateCurrentVersion success"
                                                : "updateCurrentVersion fail");
    // An entry the player switched off (absent or hidden) is not turned back on.
    if (!platform::desktopEntryActive(platform::autostartFilePath()))
        SPDLOG_ERROR("auto-run is off, updateAutoRunPath skipped");
    else
        SPDLOG_ERROR(updateAutoRunPath(launcher::clientProgram(folder)) ? "updateAutoRunPath success"
                                                                        : "updateAutoRunPath fail");
}

bool openInstallerApp(const QString &gameId, const QString &webParameter)
{
    if (gameId.isEmpty()) {
        SPDLOG_ERROR("will open zorvagamesinstall.exe, but game id is empty, something must wrong");
        return false;
    }
    const QString folder = RegTool::getDaskInstalledPath();
    if (folder.isEmpty()) {
        SPDLOG_ERROR("zorvagamesinstall.exe path not found, something must wrong");
        return false;
    }
    const QString client = launcher::clientProgram(folder);
    // Quoted for the log only; startDetached takes the arguments as a list and needs no quoting.
    SPDLOG_ERROR("startInstaller:{}",
                 launcher::quotedCommandLine(client, gameId, webParameter).toStdString());
    // The install folder becomes the client's working directory.
    return QProcess::startDetached(client, launcher::clientArguments(gameId, webParameter), folder);
}

int run(const std::vector<std::string> &arguments)
{
    initRepairLog();
    SPDLOG_INFO("repair startup, pid={}, version={}, pCmdLine={}", ::getpid(), kRepairVersion,
                launcher::joinedCommandLine(arguments));
    repairVersion();
    if (openInstallerApp(QStringLiteral("repair"), {})) {
        // The caller leaves through _exit, which runs no destructors or exit handlers, so buffered
        // log lines have to be written out here.
        flushSpdLog();
        return 0;
    }
    unInitSpdLog();
    return 0;
}

} // namespace repair
