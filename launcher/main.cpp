#include "main.h"

#include "AppInitialization.h"
#include "CommandLine.h"
#include "DaskApp.h"
#include "FileNames.h"
#include "FolderPreparation.h"
#include "KivIPCMessage.h"
#include "PortableRegistryCheck.h"
#include "ProcessLayer.h"
#include "SpdLog.h"

#include <QDir>
#include <QFile>

#include <spdlog/spdlog.h>

#include <unistd.h>

namespace launcher {
namespace {

constexpr const char *kLauncherVersion = "0.0.0.5";
constexpr const char *kClientName = "ZorvaGamesLauncher";

} // namespace

namespace {

// Whether process `pid` runs with this process's home, where the bus of its windows is; a process
// whose environment cannot be read counts as this home's.
bool inThisHome(quint32 pid)
{
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environment.open(QIODevice::ReadOnly))
        return true;
    for (const QByteArray &entry : environment.readAll().split('\0')) {
        if (entry.startsWith("HOME="))
            return QDir(QFile::decodeName(entry.mid(5))) == QDir::home();
    }
    return true;
}

} // namespace

bool isClientProcessRunning()
{
    const auto processes = platform::ProcessLayer::instance()->snapshot();
    if (!processes)
        return false;
    const QString client = platform::programFileName(QStringLiteral("ZorvaGamesInstaller.exe"));
    // Another account's client, or a client of another home of this account, has its window in
    // another bus: it cannot be forwarded to.
    const qint64 user = ::geteuid();
    for (const platform::ProcessEntry &process : *processes) {
        if (process.exeName == client && process.uid == user && inThisHome(process.pid))
            return true;
    }
    return false;
}

int run(const std::vector<std::string> &arguments, const LauncherOptions &options)
{
    initLauncherLog();
    std::string commandLine = joinedCommandLine(arguments);
    SPDLOG_INFO("launcher startup, pid={}, version={}, pCmdLine={}", ::getpid(), kLauncherVersion,
                commandLine);

    if (const FolderRequest request = folderRequest(commandLine); request.kind != FolderRequest::None) {
        const int result = prepareFolder(request);
        flushSpdLog();
        return result;
    }

    PortableRegistryCheck(options.portableInitBoundMs).checkAndInitPortableRegistry();
    const bool webCommand = isWebCmd(commandLine);
    std::string gameId = kClientName;
    SPDLOG_INFO("ipc start with game id {}", gameId);
    kivipc::RegisterClient(gameId);

    if (!webCommand) {
        if (const auto found = getGameIdFromCmdLine(arguments)) {
            if (!found->empty())
                gameId = *found;
            // A game id argument is not forwarded as a game command.
            commandLine.clear();
        }
    }
    const bool forwardsLine = webCommand || isGameCmd(commandLine);

    if (kivipc::ServerExists() || isClientProcessRunning()) {
        SPDLOG_INFO("Server started");
        SPDLOG_INFO("will switch to game {}", gameId);
        if (forwardsLine)
            kivipc::SendPair(gameId, commandLine);
        else
            kivipc::SendText(gameId);
    } else {
        SPDLOG_INFO("Server not start, will start it");
        if (openDaskApp(QString::fromUtf8(gameId.c_str()),
                        forwardsLine ? QString::fromUtf8(commandLine.c_str()) : QString())) {
            flushSpdLog();
            return 0;
        }
    }
    unInitSpdLog();
    return 0;
}

} // namespace launcher
