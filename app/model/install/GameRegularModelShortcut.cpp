// The game's desktop shortcut and the drop files that ask the service to list or unlist it.
#include "GameRegularModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "Downloader.h"
#include "File.h"
#include "FileNames.h"
#include "Runner.h"
#include "Shortcut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace {

constexpr int kV63FirstVolume = 1;
constexpr int kV63SecondVolume = 81;
constexpr int kNoInstallDropGameId = 37;

QString iconPathOf(int gameId)
{
    return Util::File::writeLocation(Util::File::kIcon) + QLatin1Char('/') + QString::number(gameId)
           + QStringLiteral(".ico");
}

// Writes a request the service has not taken yet; one still waiting is left alone. `kind` names
// the request in the log ("install", "uninstall").
void writeNewDropFile(const QString &path, const QByteArray &content, const char *kind)
{
    if (QFileInfo::exists(path)) {
        SPDLOG_INFO("file exists {}", path.toStdString());
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        SPDLOG_INFO("{}Path {} open fail", kind, path.toStdString());
        return;
    }
    if (file.write(content) != content.size() || !file.flush()) {
        SPDLOG_ERROR("write {} file failed {}: {}", kind, path.toStdString(),
                     file.errorString().toStdString());
        return;
    }
    file.close();
    SPDLOG_INFO("write {} file success {}", kind, path.toStdString());
}

// The game's folder in the service's drop folder, created when missing; empty when it cannot be.
// `kind` names the request in the log ("installDirPath", "uninstallDirPath").
QString dropFolder(int gameId, const char *kind)
{
    const QString folder = Util::File::serviceGamesFolder() + QString::number(gameId);
    if (!QFileInfo(folder).isDir()) {
        const bool created = QDir().mkpath(folder);
        SPDLOG_INFO("{} create result={}", kind, created);
        if (!created)
            return {};
    }
    return folder;
}

} // namespace

void GameRegularModel::createDesktopShortcut(int gameId, bool checkExist)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!repo || !games)
        return;
    if (checkExist) {
        const bool installed = !repo->gameVersionCode(gameId).isEmpty();
        const bool forced = games->isShortcutRebuildForced(gameId);
        if (installed && !forced) {
            const QString existing = repo->shortcutPath(gameId);
            if (!existing.isEmpty() && QFileInfo::exists(existing))
                SPDLOG_INFO("shortcut exist:{},checkExist={}", existing.toStdString(), checkExist);
            else
                SPDLOG_INFO("no need to rebuild shortcut for game {} updating", gameId);
            return;
        }
    }
    const bool scriptInstall = games->isInstallScriptRequired(gameId);
    const int mainAppId = games->getAppGroupMainAppId(gameId);
    const int ownerId = mainAppId != 0 ? mainAppId : gameId;
    const int linkId = ownerId == kV63SecondVolume ? kV63FirstVolume : ownerId;
    const QString iconPath = iconPathOf(linkId);
    QDir programFolder(QCoreApplication::applicationDirPath());
    programFolder.cdUp();
    const QString launcherPath = programFolder.filePath(
        platform::programFileName(QStringLiteral("ZorvaGamesLauncher.exe")));
    const QString name = QString::fromStdString(games->getGameDisplayName(linkId));
    SPDLOG_INFO("Create ShortCut gameName:{}, scriptInstall:{}, path: {}", name.toStdString(),
                scriptInstall, launcherPath.toStdString());

    // The shortcut names the icon's path; the icon arrives there once fetched, off this thread.
    const std::string iconUrl = games->getAppBuildPkgIcon(linkId);
    if (!iconUrl.empty())
        Runner::runInThreadPool([iconUrl, iconPath] {
            if (!Util::Net::Downloader().downloadFile(iconUrl, iconPath))
                SPDLOG_WARN("shortcut icon not fetched: {}", iconPath.toStdString());
        });

    QString startMenuPath;
    const QString shortcut
        = Util::createInternetLinkToDesktop(linkId, iconPath, name, startMenuPath);
    if (shortcut.isEmpty()) {
        SPDLOG_ERROR("Create ShortCut failed: {}", launcherPath.toStdString());
    } else {
        repo->setShortcutPath(ownerId, QDir::fromNativeSeparators(shortcut));
        repo->setStartMenuPath(ownerId, QDir::fromNativeSeparators(startMenuPath));
    }
    Util::refreshNotificationArea();
}

void GameRegularModel::createDesktopShortcutDefault(int gameId)
{
    createDesktopShortcut(gameId, false);
}

void GameRegularModel::createInstallFileForServer(int gameId)
{
    if (gameId == kV63FirstVolume || gameId == kNoInstallDropGameId) {
        SPDLOG_INFO("{} dont need createInstallFileForServer", gameId);
        return;
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    const QString folder = dropFolder(gameId, "installDirPath");
    if (folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("/install");

    QString iconPath = iconPathOf(gameId);
    if (gameId == kV63SecondVolume && !QFileInfo::exists(iconPath)) {
        SPDLOG_INFO("[my] will create install info for v63 ironmoss");
        iconPath = iconPathOf(kV63FirstVolume);
    }
    // The library keeps keys sorted, which is the order the service expects.
    const nlohmann::json info = {
        {"DisplayIcon", QDir::toNativeSeparators(iconPath).toStdString()},
        {"DisplayName", games->getGameDisplayName(gameId)},
        {"GameId", std::to_string(gameId)},
        {"Publisher", games->getDeveloper(gameId)},
    };
    const std::string content
        = info.dump(0, ' ', true, nlohmann::json::error_handler_t::replace) + "\n";
    writeNewDropFile(path, QByteArray::fromStdString(content), "install");
}

void GameRegularModel::createUninstallFileForServer(int gameId)
{
    if (gameId == kV63FirstVolume) {
        SPDLOG_INFO("{} dont need createUninstallFileForServer", gameId);
        return;
    }
    const QString folder = dropFolder(gameId, "uninstallDirPath");
    if (folder.isEmpty())
        return;
    const QString path = folder + QStringLiteral("/uninstall");
    writeNewDropFile(path, "\n", "uninstall");
}

bool GameRegularModel::isV63PairInstalled(int gameId)
{
    if (!isV63Game(gameId))
        return false;
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    return repo && !repo->versionCode(kV63FirstVolume).isEmpty()
           && !repo->versionCode(kV63SecondVolume).isEmpty();
}
