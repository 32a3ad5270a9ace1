/*
 * Works out where a game's folder and executable are and how much room it needs, and prepares the
 * lists for its uninstall. Paths come from the repository model, with exceptions for linked ids,
 * launcher games and T559. Build sizes arrive later from the games model and are cached under
 * m_sizesMutex; the space calculations read that cache and turn to the games model's own figures
 * when it gives zero. The uninstall request picks a version, fetches its files and writes two
 * lists before it reports success.
 */
#include "GameStateModel.h"

#include "File.h"
#include "DiskUtil.h"
#include "DlcModel.h"
#include "GameRunCatalogue.h"
#include "GameRunTables.h"
#include "HollinModel.h"
#include "InstallPaths.h"
#include "LauncherConfig.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "T559Model.h"
#include "WeakSelf.h"
#include "utils/K204Editions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <spdlog/spdlog.h>

namespace {

constexpr std::int64_t kGiB = 1073741824;
// Stands in for the computed size of T559, whose build and package sizes are not consulted for the
// space check.
constexpr std::int64_t kT559InstallSpace = 100 * kGiB;
constexpr std::int64_t kGame49ExtraSpace = 50 * kGiB;

std::shared_ptr<MyGamesModel> myGamesModel()
{
    return ModelProvider::getModel<MyGamesModel>();
}

// A version code names a file of its own inside the list folder: one plain name component.
bool isPlainFileName(const std::string &name)
{
    // The explicit length keeps NUL in the searched set; a string built from the bare literal
    // would end before it.
    return !name.empty() && name != "." && name != ".."
           && name.find_first_of(std::string("/\\\r\n\0", 6)) == std::string::npos;
}

// Writes `entries` one per line into `fileName` of the game's list folder, unless the file
// exists. Entries that would split or end the list early (empty, CR, LF, NUL) are left out.
bool writeListOnce(int gameId, const std::string &fileName, const std::vector<std::string> &entries)
{
    const QDir folder(GameStateModel::uninstallListFolder(gameId));
    const QString path = folder.filePath(QString::fromStdString(fileName));
    // An existing list counts as success and is left as it is, even if the entries passed now
    // differ.
    if (QFileInfo::exists(path))
        return true;
    if (!folder.mkpath(QStringLiteral(".")))
        return false;
    QByteArray text;
    for (const std::string &entry : entries) {
        if (entry.empty() || entry.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
            SPDLOG_WARN("[rp] game {} uninstall list {}: entry left out (empty or with a line break)",
                        gameId, fileName);
            continue;
        }
        text += QByteArray::fromStdString(entry) + '\n';
    }
    // QSaveFile writes to a temporary file and renames it on commit. A failed write thus leaves no
    // half list behind, which the existence check above would later take for a finished one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        SPDLOG_ERROR("[rp] game {} uninstall list {} not written: {}", gameId, fileName,
                     file.errorString().toStdString());
        return false;
    }
    return true;
}

GameStateModel::DlcSizes dlcSizesOf(const GameLastBuildItem &build)
{
    GameStateModel::DlcSizes sizes;
    for (const JsonText &pair : build.v2_dlc_sizes) {
        // Each element holds the text of one JSON object, such as {"id":3,"size":5000000000}. Text
        // that does not parse gives the pair (0, 0).
        const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(pair.text)).object();
        // Read as a double because toInt() is limited to 32 bits; whole byte counts up to 2^53
        // stay exact.
        sizes.emplace_back(object.value(QStringLiteral("id")).toInt(),
                           static_cast<std::int64_t>(object.value(QStringLiteral("size")).toDouble()));
    }
    return sizes;
}

} // namespace

// ---- folders and executables ----

QString GameStateModel::getGameInstallDir(int gameId)
{
    // A linked game has its base game's folder, so 136 is looked up as 131.
    const int id = toBaseGameId(gameId);
    const auto repo = repository();
    if (!repo)
        return {};
    // With the installer flag set, game 1 is read from a second record; setGameInstallDir() writes
    // both records to keep them equal.
    if (id == 1 && repo->hasInstallerFlag(1))
        return repo->installPathEx(1);
    return repo->installPath(id);
}

void GameStateModel::setGameInstallDir(int gameId, const QString &folder)
{
    const auto repo = repository();
    if (!repo)
        return;
    repo->setInstallPath(gameId, folder);
    if (gameId == 1 && repo->hasInstallerFlag(1))
        repo->setInstallPathEx(1, folder);
}

QString GameStateModel::getGameExePath(int gameId)
{
    const int id = toBaseGameId(gameId);
    const auto repo = repository();
    if (!repo)
        return {};
    QString startPath = id == 1 && repo->hasInstallerFlag(1) ? repo->startupPathEx(1)
                                                              : repo->startupPath(id);
    if (id == 45) {
        const auto hollin = ModelProvider::getModel<HollinModel>();
        if (hollin && hollin->useFutureExecutable())
            startPath.replace(QStringLiteral("ombrel.exe"), QStringLiteral("ombrel_future.exe"));
    } else if (id == T559Model::kGameId) {
        // T559 has a second start path for its grey build; the package index recorded in the
        // repository decides which one applies. gameWorkingDir() makes the same choice, so program
        // and folder match.
        const auto t559 = ModelProvider::getModel<T559Model>();
        if (t559 && t559->IsGrey(repo->pkgIndex(id).toStdString(), false))
            startPath = repo->greyStartupPath(id);
    }
    // Without a start path the answer is empty, not the bare install folder.
    if (startPath.isEmpty())
        return {};
    const QString folder = gameExeFolder(id);
    QString reason;
    // Past a link only where the folder exists: below a missing one nothing can lead out.
    const QString joined = QFileInfo(folder).isDir()
                               ? InstallPaths::confinedJoinWithin(folder, startPath, &reason)
                               : InstallPaths::confinedJoin(folder, startPath, &reason);
    // A start path that would leave the game's folder is refused, and callers receive an empty
    // string; the reason goes to the log.
    if (joined.isEmpty()) {
        SPDLOG_ERROR("start path \"{}\" of game {} refused: {}", startPath.toStdString(), id,
                     reason.toStdString());
        return {};
    }
    return QDir::toNativeSeparators(joined);
}

QString GameStateModel::gameExeFolder(int gameId)
{
    const int id = toBaseGameId(gameId);
    QString folder = getGameInstallDir(id);
    // A K204 edition without a current install folder falls back on its last one, so its
    // executable path can still be built. getGameInstallDir() itself stays empty in that case.
    if (folder.isEmpty() && isK204EditionId(id)) {
        if (const auto repo = repository())
            folder = repo->lastInstallPath(id);
    }
    return folder;
}

QString GameStateModel::getGameExeDir(int gameId)
{
    return QFileInfo(getGameExePath(gameId)).absolutePath();
}

bool GameStateModel::isDirectStartGame(int gameId)
{
    // The catalogue lists a group under its main app, so a member is looked up by that id; 0 means
    // the game has no main app and its own id is used.
    const auto games = myGamesModel();
    const int mainId = games ? games->getAppGroupMainAppId(gameId) : 0;
    return !GameRunCatalogue::instance().hasRealExePath(mainId != 0 ? mainId : gameId);
}

QString GameStateModel::resolveGameExePath(int gameId)
{
    if (isDirectStartGame(gameId))
        return getGameExePath(gameId);
    const auto games = myGamesModel();
    const int mainId = games ? games->getAppGroupMainAppId(gameId) : 0;
    // For a launcher game this is the real game program, taken from the catalogue and joined to
    // the install folder, whereas getGameExePath() gives the program that is started.
    const QString relative = GameRunCatalogue::instance().realExePath(mainId != 0 ? mainId : gameId);
    return QDir::toNativeSeparators(QDir(getGameInstallDir(gameId)).absoluteFilePath(relative));
}

QString GameStateModel::gameWorkingDir(int gameId)
{
    const int id = toBaseGameId(gameId);
    const auto repo = repository();
    if (!repo)
        return {};
    const QString installDir = getGameInstallDir(id);
    QString folder;
    // Without a recorded working directory, games 36 and 37 run in the folder of their executable
    // and other games in the install folder.
    if (!repo->hasWorkingDirectory(id)) {
        folder = id == 36 || id == 37 ? getGameExeDir(id) : installDir;
    } else {
        QString relative = repo->workingDirectory(id);
        if (id == T559Model::kGameId) {
            const auto t559 = ModelProvider::getModel<T559Model>();
            if (t559 && t559->IsGrey(repo->pkgIndex(id).toStdString(), false))
                relative = repo->greyWorkingDirectory(id);
        }
        folder = QDir(installDir).absoluteFilePath(relative);
    }
    folder = QDir::toNativeSeparators(folder);
    SPDLOG_INFO("working dir: {}", folder.toStdString());
    return folder;
}

// ---- sizes before a download ----

int GameStateModel::downloadGameId(int gameId)
{
    if (gameId == T559Model::kGameId) {
        // T559 lets its own model choose which id is downloaded; if that model is absent the id
        // stays as given.
        const auto t559 = ModelProvider::getModel<T559Model>();
        return t559 ? t559->GetGameDownloadGameId() : gameId;
    }
    return gameId == 49 ? 51 : gameId;
}

bool GameStateModel::hasBuildSize(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_sizesMutex);
    return m_buildSizes.count(gameId) != 0;
}

void GameStateModel::requestBuildSizes(int gameId, std::function<void(bool hasBuild)> answer)
{
    const auto games = myGamesModel();
    const auto repo = repository();
    // The answer is called only after a reply with code 200. A missing model or a failed request
    // ends silently, so callers must not count on being called back.
    if (!games || !repo)
        return;
    const int id = downloadGameId(gameId);
    MyGames::GameBuildInfo::Req request;
    // The request carries the download id while the reply is stored under the id asked for. Game
    // 49, for instance, is requested as 51 and cached as 49, where hasBuildSize() looks for it.
    request.appIds = {std::to_string(id)};
    request.grayScaleTags = repo->grayScaleTags(id);
    request.dlcs = games->getDownloadDlcIds(id);
    // The reply may arrive after this model is gone, so the callback holds a weak reference and
    // gives up when it has expired.
    games->getGameBuildInfo(request, [weak = weakSelf(this), gameId, answer](
                                         ModelResult result, MyGames::GameBuildInfo::Res builds) {
        const auto self = weak.lock();
        if (!self || !result.ok || result.code != 200)
            return;
        if (!builds.builds.empty()) {
            // The lock ends with this block, before the answer runs, so the answer may call
            // methods that take m_sizesMutex themselves. Without a build nothing is cached and the
            // next call asks again.
            std::lock_guard<std::mutex> lock(self->m_sizesMutex);
            self->m_buildSizes[gameId] = builds.builds.front().size;
            self->m_dlcSizes[gameId] = dlcSizesOf(builds.builds.front());
        }
        answer(!builds.builds.empty());
    });
}

void GameStateModel::withBuildSizes(int gameId, std::function<void(bool hasBuild)> answer)
{
    // A cached size is answered at once, within this call; otherwise the answer comes with the
    // reply. Callers have to cope with both.
    if (hasBuildSize(gameId))
        answer(true);
    else
        requestBuildSizes(gameId, std::move(answer));
}

void GameStateModel::fetchAndDownloadGame(int gameId)
{
    const auto games = myGamesModel();
    if (!games)
        return;
    withBuildSizes(gameId, [games, gameId](bool hasBuild) {
        // The flag is also true without a build when the game has no main app; a group member
        // without a build reports false.
        emit games->sigFetchAndDownloadGameAck(gameId, hasBuild || games->getAppGroupMainAppId(gameId) == 0);
    });
}

void GameStateModel::fetchAndDownloadGameVersion2(int gameId)
{
    const auto games = myGamesModel();
    if (!games)
        return;
    // The flag is ignored: this signal tells that the lookup has finished, not whether a build was
    // found.
    withBuildSizes(gameId, [games, gameId](bool) {
        emit games->sigFetchAndDownloadGameAckVersion2(gameId);
    });
}

void GameStateModel::fetchGameSize(int gameId)
{
    const auto games = myGamesModel();
    if (!games)
        return;
    if (hasBuildSize(gameId)) {
        emit games->sigFetchGameSizeAck(gameId);
        return;
    }
    requestBuildSizes(gameId, [games, gameId](bool) { emit games->sigFetchGameSizeAck(gameId); });
}

void GameStateModel::fetchGameResource(int gameId, std::function<void(const ModelResult &)> answer)
{
    const auto games = myGamesModel();
    const auto repo = repository();
    if (!games || !repo)
        return;
    MyGames::DownloadGame::Req request;
    request.gameId = gameId;
    request.versionCode = repo->downloadVersionCode(gameId).toStdString();
    request.grayScaleTags = repo->grayScaleTags(gameId);
    request.dlcs = repo->dlcs(gameId);
    // Without a listener the request gets a null callback; wrapping an empty function would throw
    // as soon as the reply invoked it.
    if (!answer) {
        games->getGameDownloadInfo(request, nullptr);
        return;
    }
    games->getGameDownloadInfo(request, [answer = std::move(answer)](ModelResult result,
                                                                     MyGames::DownloadGame::Res) {
        // Failures are passed on as well, so the listener has to check the result itself.
        answer(result);
    });
}

// ---- install space ----

std::int64_t GameStateModel::installedDlcSize(int gameId, const DlcSizes &sizes)
{
    const auto repo = repository();
    const std::string installed = repo ? repo->dlcs(gameId) : std::string();
    if (sizes.empty() || installed.empty())
        return 0;
    std::int64_t total = 0;
    for (const QJsonValue &dlc : QJsonDocument::fromJson(QByteArray::fromStdString(installed)).array()) {
        // An installed DLC is listed either as an object with an id or as a bare number. With
        // [{"id":3},5] installed and sizes (3, 100), (5, 20) and (7, 9), the total is 120.
        const int dlcId = dlc.isObject() ? dlc.toObject().value(QStringLiteral("id")).toInt() : dlc.toInt();
        for (const auto &[id, size] : sizes) {
            if (id == dlcId)
                total += size;
        }
    }
    return total;
}

std::int64_t GameStateModel::getK204RequiredSpace(int gameId)
{
    // K204 editions take their figure from the launcher configuration and bypass the size cache.
    if (isK204EditionId(gameId))
        return LauncherConfig::instanceForGame(gameId)->getRequiredSpace();
    std::int64_t size = 0;
    DlcSizes dlcSizes;
    {
        // Both values are copied out so that the lock is not held during the calls into other
        // models below.
        std::lock_guard<std::mutex> lock(m_sizesMutex);
        const auto build = m_buildSizes.find(gameId);
        size = build != m_buildSizes.end() ? build->second : 0;
        const auto dlcs = m_dlcSizes.find(gameId);
        if (dlcs != m_dlcSizes.end())
            dlcSizes = dlcs->second;
    }
    if (isH5ButtonGame(gameId))
        size += installedDlcSize(gameId, dlcSizes);
    // Zero means no size is cached yet, or none is known, so the games model's figure is used
    // instead.
    if (size == 0) {
        if (const auto games = myGamesModel())
            size = games->getK204NeededSpace(gameId);
    }
    return size;
}

std::int64_t GameStateModel::getNeededSpace(int gameId, int dlcId, const QString &packageName)
{
    const auto repo = repository();
    const auto games = myGamesModel();
    std::int64_t size = 0;
    if (dlcId == kWholeGameDlcId) {
        size = getK204RequiredSpace(gameId);
    } else if (const auto dlcs = ModelProvider::getModel<DlcModel>()) {
        size = dlcs->getDlcDownloadSize(gameId, dlcId);
    }
    // A zero from either branch above, including a missing DLC model, is treated as unknown and
    // replaced by the games model's estimate.
    if (size == 0 && games)
        size = games->getNeededDownloadSize(gameId, dlcId);
    // A named package is added on top of the game's size, and the first one with that name counts.
    // T559 is left out here.
    if (!packageName.isEmpty() && repo && games && !repo->isT559Game(gameId)) {
        for (const MultiPkgInfo &package : games->getMultiPkgInfo(gameId)) {
            if (package.pkg_name == packageName.toStdString()) {
                size += package.pkg_size;
                break;
            }
        }
    }
    return size;
}

std::int64_t GameStateModel::getRequiredInstallSpace(int gameId, const QString &packageName, int dlcId)
{
    std::int64_t size = gameId == T559Model::kGameId ? kT559InstallSpace
                                                      : getNeededSpace(gameId, dlcId, packageName);
    // This comes on top of the computed size: a 20 GiB build of game 49 needs 70 GiB before any
    // emulator reserve.
    if (gameId == 49)
        size += kGame49ExtraSpace;
    const auto games = myGamesModel();
    const auto repo = repository();
    if (games && repo && games->getAppType(gameId)) {
        // The emulator counts as present only if the repository says so and its uninstaller exists
        // in the folder of game 101; a leftover record alone leads to the first-install reserve.
        const bool emulatorPresent
            = repo->isNuboInstalled()
              && QFileInfo::exists(repo->installPath(101) + QStringLiteral("/uninstall.exe"));
        size += emulatorPresent ? games->getNuboNonFirstReservedDiskSpace(gameId)
                                : games->getNuboFirstReservedDiskSpace(gameId);
    }
    return size;
}

bool GameStateModel::isSizeEnoughForInstall(int gameId, const QString &path, const QString &packageName)
{
    const std::int64_t needed = getRequiredInstallSpace(gameId, packageName, kWholeGameDlcId);
    const std::int64_t free = Util::getDiskStatus(path);
    // The log shows whole GiB, rounded down, while the comparison uses bytes. Both numbers can
    // therefore read the same although the check fails.
    SPDLOG_INFO("gameId {}, neededSize {}, spaceSize {}", gameId, needed / kGiB, free / kGiB);
    return free >= needed;
}

// ---- uninstall preparation ----

QString GameStateModel::uninstallListFolder(int gameId)
{
    return QDir(Util::File::writeLocation(Util::File::kGame)).filePath(QString::number(gameId));
}

bool GameStateModel::writeUninstallFileList(int gameId, const std::string &version,
                                            const std::vector<DownloadFileEntry> &files)
{
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const DownloadFileEntry &file : files)
        paths.push_back(file.path);
    return writeListOnce(gameId, version, paths);
}

bool GameStateModel::writeUninstallPatchList(int gameId, const std::string &version,
                                             const std::vector<GameOwnedPath> &owned)
{
    std::vector<std::string> paths;
    paths.reserve(owned.size());
    for (const GameOwnedPath &entry : owned)
        paths.push_back(entry.path);
    // The suffix keeps this list apart from the file list of the same version, which lies in the
    // same folder.
    return writeListOnce(gameId, version + "_patch", paths);
}

void GameStateModel::requestGameInfoForUninstall(int gameId, std::function<void(bool)> callback)
{
    const auto games = myGamesModel();
    const auto repo = repository();
    if (!games || !repo) {
        callback(false);
        return;
    }
    // The update version comes first, then the installed one, then the one being downloaded; the
    // first that is not empty names both the request and the lists.
    QString version = repo->updateVersionCode(gameId);
    if (version.isEmpty())
        version = repo->versionCode(gameId);
    if (version.isEmpty())
        version = repo->downloadVersionCode(gameId);
    const std::string versionCode = version.toStdString();
    if (versionCode.empty()) {
        SPDLOG_WARN("[rp] target version is empty when request download_app for uninstalling, "
                    "something may by wrong or from game reposition model");
    } else if (!isPlainFileName(versionCode)) {
        // The version becomes a file name, so one with a separator could place the list outside
        // its folder. It is turned down before any request goes out.
        SPDLOG_WARN("[rp] game {} version code {} cannot name an uninstall list", gameId, versionCode);
        callback(false);
        return;
    }
    MyGames::DownloadGame::Req request;
    request.gameId = gameId;
    request.versionCode = versionCode;
    request.grayScaleTags = repo->grayScaleTags(gameId);
    // The target DLC set is preferred, and the installed set serves when no target is recorded.
    request.dlcs = !repo->targetDlcs(gameId).empty() ? repo->targetDlcs(gameId) : repo->dlcs(gameId);
    games->getGameDownloadInfo(request, [games, gameId, versionCode, callback](
                                            ModelResult result, MyGames::DownloadGame::Res info) {
        // A failed reply reports false and writes nothing, so an empty list cannot block a later
        // attempt through the existence check.
        if (!result.ok || result.code != 200) {
            callback(false);
            return;
        }
        // An empty version names no list: the request went out and nothing is written.
        const bool written = versionCode.empty()
                             || (writeUninstallFileList(gameId, versionCode, info.main_content.files)
                                 && writeUninstallPatchList(gameId, versionCode,
                                                            games->getGameOwnedPaths(gameId)));
        // True means both lists exist or the version was empty. The patch list is tried only after
        // the file list succeeded, so a false answer can leave the file list in place, and a retry
        // then keeps it.
        callback(written);
    });
}

void GameStateModel::resetGameKeepInstallPath(int gameId)
{
    if (const auto repo = repository())
        repo->resetGameKeepInstallPath(gameId);
}
