#include "GameRepositionModel.h"

#include "Directories.h"
#include "FileNames.h"
#include "FileSearch.h"
#include "GameRegularModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProgramRunner.h"
#include "RegTool.h"
#include "RepositoryModel.h"
#include "ShellLayer.h"
#include "ClientUninstallProtection.h"
#include "WeakSelf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <spdlog/spdlog.h>

namespace {

QString repositionText(const char *key)
{
    return QCoreApplication::translate("KIV", key);
}

// The installed or staged version of one content entry; empty when absent or not a text.
QString versionOf(const QJsonObject &root, const char *contents, const QString &key)
{
    return root.value(QLatin1String(contents)).toObject().value(key).toObject()
        .value(QLatin1String("Version")).toString();
}

} // namespace

QString GameRepositionModel::stateFilePattern(int gameId)
{
    return QStringLiteral(".dlstorage/downloading/%1_app.state").arg(gameId);
}

QString GameRepositionModel::gameFolderOf(const QString &statePath, int gameId)
{
    const QString path = QDir::fromNativeSeparators(statePath);
    const int at = path.lastIndexOf(stateFilePattern(gameId), -1, Qt::CaseInsensitive);
    return at < 0 ? QString() : path.left(at);
}

void GameRepositionModel::onCancel()
{
    m_cancel = true;
}

void GameRepositionModel::findFileName(int gameId, const QString &folder)
{
    m_cancel = false;
    emit sigFileNameStart(gameId);

    FileSearchOptions options;
    options.excludedDirs = QStringList{QStringLiteral("temp"), QStringLiteral("cache")};
    const FileSearchResult result =
        FileSearch(stateFilePattern(gameId), options, &m_cancel).findFileUnder(folder);
    if (result.found)
        SPDLOG_DEBUG("[rp] found {} ({}), {} bytes, modified {}", result.absolutePath.toStdString(),
                     result.relativePath.toStdString(), result.size,
                     result.lastModified.toString(Qt::ISODate).toStdString());
    else
        SPDLOG_DEBUG("[rp] no state file of game {} below {}", gameId, folder.toStdString());

    if (m_cancel.exchange(false))
        return;
    if (!result.found) {
        SPDLOG_INFO("[rp] filepath {} not found", folder.toStdString());
        emit sigFindFileNameFinish(gameId, 0,
                                   repositionText(QT_TRANSLATE_NOOP("KIV", "game_file_not_found")));
        return;
    }
    if (!checkValidity(result.absolutePath, gameId)) {
        SPDLOG_INFO("[rp] filepath {} is invalide", folder.toStdString());
        emit sigFindFileNameFinish(
            gameId, 0, repositionText(QT_TRANSLATE_NOOP("KIV", "game_file_path_illegal")));
        return;
    }
    const QString gameFolder = gameFolderOf(result.absolutePath, gameId);
    if (Util::isDirWritable(gameFolder)) {
        SPDLOG_INFO("[rp] filepath {} is writable", gameFolder.toStdString());
        emit sigFindFileNameFinish(gameId, 1, result.absolutePath);
        return;
    }
    SPDLOG_INFO("[rp] filepath can not be writable {}, will lift privilege", gameFolder.toStdString());
    if (runLauncherToModifyPathPrivilege(gameFolder, gameId)) {
        emit sigFindFileNameFinish(gameId, 1, result.absolutePath);
        return;
    }
    SPDLOG_INFO("[rp] lift privilege failure {}", gameFolder.toStdString());
    emit sigFindFileNameFinish(gameId, 0,
                               repositionText(QT_TRANSLATE_NOOP("KIV", "game_path_can_not_read")));
}

bool GameRepositionModel::checkValidity(const QString &statePath, int gameId)
{
    QString protectedFolder;
    if (UninstallFolderGuard::isValidGameFolder(gameFolderOf(statePath, gameId),
                                                clientUninstallProtection().protectedFolders,
                                                nullptr, &protectedFolder))
        return true;
    if (!protectedFolder.isEmpty())
        SPDLOG_INFO("[rp] match default special path: {} with filePath: {}",
                    statePath.toStdString(), protectedFolder.toStdString());
    return false;
}

bool GameRepositionModel::runLauncherToModifyPathPrivilege(const QString &folder, int)
{
    const QString installed = RegTool::getDaskInstalledPath();
    if (installed.isEmpty())
        return false;
    // An installed path ending in a separator names the folder itself.
    const QString launcherFolder = Util::parentPath(QDir::fromNativeSeparators(installed));
    const QString launcher = QDir(launcherFolder).filePath(
        platform::programFileName(QStringLiteral("ZorvaGamesLauncher.exe")));
    const QString parameters = QStringLiteral("--reRootPath=") + folder;
    SPDLOG_INFO("[rp] launcherPath:{},lpParameters{}", launcher.toStdString(),
                parameters.toStdString());

    ProgramRunner runner(launcher, {parameters});
    if (const int error = runner.start(); error != platform::kStartedElevated) {
        SPDLOG_ERROR("[rp] run launcher failed, last error: {}", error);
        return false;
    }
    const quint32 exitCode = runner.waitForExit(-1);
    if (exitCode == 1 && Util::isDirWritable(folder)) {
        SPDLOG_INFO("[rp] modify path success! lpParameters{}", parameters.toStdString());
        return true;
    }
    SPDLOG_INFO("[rp] modify path failed! lpParameters{}, last error {}", parameters.toStdString(),
                exitCode);
    return false;
}

void GameRepositionModel::constructGameReg(const RepositionTarget &target)
{
    SPDLOG_INFO("[rp] start constructGameReg");
    emit sigRepositionStart(target.gameId);

    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    MyGames::DownloadGame::Req request;
    request.gameId = target.gameId;
    request.grayScaleTags = repository->grayScaleTags(target.gameId);
    request.dlcs = repository->dlcs(target.gameId);
    games->getGameDownloadInfo(
        request, [weak = weakSelf(this), target](ModelResult result, const GameDownloadInfoData &) {
            const auto self = weak.lock();
            if (!self)
                return;
            if (!result.ok || result.code != 200) {
                SPDLOG_INFO("[rp] finish constructGameReg failure {}", result.code);
                emit self->sigRepositionFinish(target.gameId, 0);
                return;
            }
            self->adopt(target.gameId, target.statePath, result.code);
        });
}

void GameRepositionModel::adopt(int gameId, const QString &statePath, int replyCode)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();

    repository->setAppContentId(gameId, games->getAppContentId(gameId));
    games->getGameDisplayName(gameId, [gameId](const std::string &name) {
        if (const auto store = ModelProvider::getModel<RepositoryModel>())
            store->setDisplayName(gameId, QString::fromStdString(name));
    });
    QString installPath = gameFolderOf(statePath, gameId);
    installPath.chop(1);
    installPath = QDir::toNativeSeparators(installPath);
    repository->setInstallPath(gameId, installPath);
    repository->setLastInstallPath(gameId, installPath);
    const DownloadData record = games->getGameVersionRecord(gameId);
    repository->setRunningProcessPaths(gameId, QString::fromStdString(games->getRunningProcessPaths(gameId)));
    repository->setRunningProcessName(gameId, QString::fromStdString(games->getRunningProcessName(gameId)));
    repository->setStartupPath(gameId, QString::fromStdString(record.startup_path));
    repository->setUninstallProcessName(gameId, QString::fromStdString(games->getUninstallProcessName(gameId)));

    const ReadVersionResult version = readVersionCode(gameId, statePath);
    if (version.version.isEmpty()) {
        SPDLOG_INFO("[rp] not find version code, constructGameReg failure {}", replyCode);
        emit sigRepositionFinish(gameId, 0);
        return;
    }
    if (version.staged)
        repository->setDownloadVersionCode(gameId, version.version);
    else
        repository->setVersionCode(gameId, version.version);
    repository->setWorkingDirectory(gameId, QString::fromStdString(record.working_directory));
    SPDLOG_INFO("[rp] finish constructGameReg ok");
    ModelProvider::getModel<GameRegularModel>()->createDesktopShortcut(gameId, false);
    emit sigRepositionFinish(gameId, version.staged ? 2 : 1);
}

ReadVersionResult GameRepositionModel::readVersionCode(int gameId, const QString &statePath)
{
    QFile file(statePath);
    if (!file.exists()) {
        SPDLOG_INFO("[rp] file not exist {}", statePath.toStdString());
        return {};
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        SPDLOG_INFO("[rp] file not open");
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        SPDLOG_INFO("[rp] JSON parse error {}", error.errorString().toStdString());
        return {};
    }
    const QJsonObject root = document.object();
    const int contentId = ModelProvider::getModel<RepositoryModel>()->appContentId(gameId);
    const QString key = QString::number(contentId);
    if (const QString installed = versionOf(root, "installed_contents", key); !installed.isEmpty()) {
        SPDLOG_INFO("[rp] version code from installed_contents: {}", installed.toStdString());
        return {installed, false};
    }
    if (const QString staged = versionOf(root, "staged_contents", key); !staged.isEmpty()) {
        SPDLOG_INFO("[rp] version code from staged_contents (download in progress): {}",
                    staged.toStdString());
        return {staged, true};
    }
    SPDLOG_INFO("[rp] no versioncode in installed_contents or staged_contents for appContentId {}",
                contentId);
    return {};
}
