// The game library model's install folders, start parameters, title files, channel tests and
// page state.
#include "MyGamesModel.h"

#include "BehaviorModel.h"
#include "GameStateModel.h"
#include "HollinModel.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "DiskUtil.h"
#include "HexValue.h"
#include "LibraryResp.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "WeakSelf.h"
#include "utils/K204Editions.h"

#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {

// Ten mebibytes (10 × 1024 × 1024), handed to both disk searches below, so the initial folder and
// the change of drive work with the same reserve.
constexpr qint64 kInstallReserveBytes = 10485760;
// Sits directly under a drive root, both in the initial base folder and in the shortened path that
// getDefaultInstallPath falls back to.
const QString kAppsFolder = QStringLiteral("ZorvaApps");
// The names the library shows when it knows none: the second V63 volume's, and its own.
const char *const kV63SecondVolumeName = "V63 II";
const char *const kDefaultGameName = "ZorvaGames";

// A K204 edition's own command line: the edition's feature level and patch mode, unattended, and
// the window its title reports to (the edition manager's, in decimal).
QStringList k204StartParams(int gameId)
{
    const LauncherConfig *config = LauncherConfig::instanceForGame(gameId);
    const HWND window = LauncherMgr::instanceOf(config->edition())->getMessageWindow();
    // Each argument is a list item of its own, so none of them goes through the splitting at
    // blanks that stored parameters get in getGameStartParams.
    return {QStringLiteral("-%1").arg(config->getFeatureLevel()),
            QStringLiteral("-PatchMode=%1").arg(config->getPatchMode()), QStringLiteral("-UNATTENDED"),
            QStringLiteral("-launcherWinId=%1").arg(quint64(window)),
            QStringLiteral("--start_from_launcher=1")};
}

// A server name as one folder name: separators and control characters become "_"; an empty,
// blank, "." or ".." name is no name.
std::string folderName(const std::string &name)
{
    // Works on a QString so that whole characters are tested, not the bytes of the UTF-8 text.
    QString folder = QString::fromStdString(name);
    for (QChar &c : folder) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    // The trimmed copy serves the test alone; the returned name keeps its outer blanks. "A/B"
    // gives "A_B" and " .. " gives an empty name, but a lone tab has already become "_" by now and
    // so counts as a name.
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return {};
    return folder.toStdString();
}

// A prefix test that ignores case: "Platform_2" passes, "my_platform" does not.
bool startsWithPlatform(const std::string &channel)
{
    return QString::fromStdString(channel).startsWith(QLatin1String("platform"), Qt::CaseInsensitive);
}

// A channel id that is empty or not a number converts to 0, so it equals no positive game id in
// the channel tests.
int channelGameId(const RepositoryModel &repo)
{
    return QString::fromStdString(repo.channelGameId()).toInt();
}

// Either path is enough: a game with no current install path but a remembered last one still
// counts.
bool hasInstallOrLastPath(RepositoryModel &repo, int gameId)
{
    return !repo.installPath(gameId).isEmpty() || !repo.lastInstallPath(gameId).isEmpty();
}

// The "patch_version=" line of a version file, scrambled values decoded; empty without one.
QString patchVersionOf(const QString &path)
{
    // A file that cannot be opened gives the same empty result as a file without the line, which
    // lets getExtraPatchVersion go on to its second file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    const QString prefix = QStringLiteral("patch_version=");
    while (!in.atEnd()) {
        // Blanks around the line are dropped, but the key must match exactly, with its case and no
        // blank before "=". The first matching line ends the search, even when its value is empty.
        const QString line = in.readLine().trimmed();
        if (line.startsWith(prefix))
            return QString::fromStdString(Util::decodeHexValue(line.mid(prefix.size()).toStdString()));
    }
    return {};
}

} // namespace

// ---- names ----

std::string MyGamesModel::nameWithFallbacks(int gameId, const std::string &name) const
{
    // Tries the given name, then the name of the group's main app, then a fixed name, so the
    // result is never empty.
    if (!name.empty())
        return name;
    // A main id that is not positive, or is the game itself, is passed over: the first names no
    // app and the second leads back to the same entry.
    const int mainId = getAppGroupMainAppId(gameId);
    if (mainId > 0 && mainId != gameId) {
        const std::string mainName = entryField(mainId, &AppInfo::display_name);
        if (!mainName.empty())
            return mainName;
    }
    return gameId == 81 ? kV63SecondVolumeName : kDefaultGameName;
}

void MyGamesModel::refreshName(int gameId, bool saved, std::function<void(std::string)> callback)
{
    // The request outlives this call, so it holds a weak handle. If the model is gone when the
    // reply comes, the callback is not run at all.
    LogicRequest().getGameLibraryApp(gameId, [weak = weakSelf(this), gameId, saved,
                                              callback](InstalledGameResp response) {
        const auto self = weak.lock();
        if (!self)
            return;
        // A reply for another id than the one asked for is not stored.
        if (!respHasError(response, kModelId) && response.data.app_id == gameId)
            self->storeEntry(response.data);
        // The getter is called without a callback here, so it cannot start another request. After
        // a failed fetch the caller therefore gets whatever name the tables or the fallbacks
        // yield, not an error.
        callback(saved ? self->getSavedAccountName(gameId) : self->getGameDisplayName(gameId));
    });
}

std::string MyGamesModel::getGameDisplayName(int gameId, std::function<void(std::string)> callback)
{
    const std::string own = entryField(gameId, &AppInfo::display_name);
    // With a known name the callback runs before this method returns; otherwise it runs when
    // refreshName has its reply. Meanwhile the return value may be a fallback name, so the later
    // callback can bring a different one.
    if (callback) {
        if (own.empty())
            refreshName(gameId, false, std::move(callback));
        else
            callback(own);
    }
    return nameWithFallbacks(gameId, own);
}

std::string MyGamesModel::getSavedAccountName(int gameId, std::function<void(std::string)> callback)
{
    // The name comes from the brief list, not from the library entry that getGameDisplayName
    // reads. The inner scope frees the mutex before the callback runs, because std::mutex is not
    // recursive and the callback may call a getter that locks it.
    std::string own;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &brief : m_brief) {
            if (brief.app_id == gameId)
                own = brief.display_name;
        }
    }
    if (callback) {
        if (own.empty())
            refreshName(gameId, true, std::move(callback));
        else
            callback(own);
    }
    return nameWithFallbacks(gameId, own);
}

// ---- install folders ----

std::string MyGamesModel::getInstallDirForGame(int gameId, std::function<void(std::string)> callback,
                                               const std::string &pkgIndex)
{
    // The sources are tried in a fixed order: the package name, the brief list, a child entry in
    // another app's group, the fixed name for 81, then the library entry. A later source is read
    // only while the name is still empty.
    std::string name;
    if (supportMultiPkg(gameId)) {
        const auto repo = repository();
        // An index given by the caller wins over the stored one; without a repository the index
        // stays empty.
        const QString index = !pkgIndex.empty() ? QString::fromStdString(pkgIndex)
                                                : (repo ? repo->pkgIndex(gameId) : QString());
        const std::vector<MultiPkgInfo> packages = getMultiPkgInfo(gameId);
        if (const MultiPkgInfo *package = currentPackage(packages, index))
            name = package->pkg_name;
    }
    if (name.empty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &brief : m_brief) {
            if (brief.app_id == gameId)
                name = brief.display_name;
        }
        // Groups whose main app is this game are skipped, so a child name is used just for a game
        // that is a branch of another app.
        for (const auto &[mainId, group] : m_appGroups) {
            for (const AppGroup &branch : group.app_group) {
                for (const AppGroupChild &child : branch.children) {
                    if (name.empty() && child.app_id == gameId && mainId != gameId)
                        name = child.name;
                }
            }
        }
    }
    // This stands before the entry lookup, so for 81 the fixed name wins over the library entry's
    // display name.
    if (name.empty() && gameId == 81)
        name = kV63SecondVolumeName;
    if (name.empty())
        name = entryField(gameId, &AppInfo::display_name);
    // Cleaning comes after the last source. A name such as ".." thus ends up empty without another
    // source being tried, and is then fetched like a missing one.
    name = folderName(name);

    if (callback) {
        if (!name.empty()) {
            callback(name);
        } else {
            LogicRequest().getGameLibraryApp(gameId, [weak = weakSelf(this), gameId, callback,
                                                      pkgIndex](InstalledGameResp response) {
                const auto self = weak.lock();
                if (!self)
                    return;
                if (!respHasError(response, kModelId) && response.data.app_id == gameId)
                    self->storeEntry(response.data);
                // The second pass has no callback, which limits the work to one fetch. The name
                // can still be empty, and the callback must be ready for that.
                callback(self->getInstallDirForGame(gameId, {}, pkgIndex));
            });
        }
    }
    return name;
}

// Picks the package by the same index rule as getInstallDirForGame, so the space check and the
// folder name speak of the same package. Empty for a game without several packages or when no
// package matches.
QString MyGamesModel::installPackageName(int gameId, const std::string &pkgIndex) const
{
    if (!supportMultiPkg(gameId))
        return {};
    const auto repo = repository();
    const QString index = !pkgIndex.empty() ? QString::fromStdString(pkgIndex)
                                            : (repo ? repo->pkgIndex(gameId) : QString());
    const std::vector<MultiPkgInfo> packages = getMultiPkgInfo(gameId);
    const MultiPkgInfo *package = currentPackage(packages, index);
    // The package pointer comes from a search of the local list, so the name is copied out rather
    // than the pointer returned.
    return package ? QString::fromStdString(package->pkg_name) : QString();
}

// Moves the path to another drive when its own lacks room, and keeps the folders below the drive.
// The path comes back unchanged when a model is absent, the room suffices or no other drive fits,
// so the result does not prove that there is room.
QString MyGamesModel::onDriveWithRoom(int gameId, const QString &packageName, const QString &path)
{
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repo = repository();
    if (!gameState || !games || !repo || gameState->isSizeEnoughForInstall(gameId, path, packageName))
        return path;
    // An emulator app goes where the emulator is.
    if (games->getAppType(gameId) && repo->isNuboInstalled()
        && QFileInfo::exists(repo->installPath(101) + QStringLiteral("/uninstall.exe")))
        return path;
    QString drive;
    if (!Util::findSuitableDisk(drive, gameState->getRequiredInstallSpace(gameId, packageName), false,
                                kInstallReserveBytes))
        return path;
    const QString rest = path.mid(Util::driveOf(path).size());
    return QDir::cleanPath(drive + QLatin1Char('/') + rest);
}

QString MyGamesModel::getDefaultInstallPath(int gameId, const std::string &pkgIndex,
                                            std::function<void(QString)> done)
{
    const auto repo = repository();
    // Asks for a drive with no space need beyond the reserve. If none qualifies, the drive of the
    // running program is used, so a folder results in either case.
    const auto initialFolder = [] {
        QString drive;
        if (!Util::findSuitableDisk(drive, 0, false, kInstallReserveBytes)) {
            drive = Util::driveOf(QCoreApplication::applicationDirPath());
            SPDLOG_INFO("driveSuitable={0}", false);
        }
        return QDir(drive).filePath(kAppsFolder);
    };

    // 1. The stored base, or the initial folder stored as the base.
    QString base = repo ? repo->defaultGamePath() : QString();
    if (base.isEmpty()) {
        base = initialFolder();
        SPDLOG_INFO("setDefaultGamePath {}", base.toStdString());
        if (repo)
            repo->setDefaultGamePath(base);
    }
    // 2. A game that needs a plain path gets the initial folder when the base is not one.
    static const QRegularExpression plainPath(QStringLiteral("^[\\w\\s:/\\\\]*$"));
    // Without the Unicode option \w covers ASCII letters, digits and "_" alone: "D:/My Games"
    // passes, while "D:/Spiele-ä" fails on both the hyphen and the umlaut. The replacement holds
    // for this call; the stored base stays as it is.
    if (getMustEnPath(gameId) && !plainPath.match(base).hasMatch())
        base = initialFolder();

    // 3-6. The folder of the game, on a drive with room for it, kept short, in native separators.
    const int maxLength = getInstallPathMaxLength(gameId);
    const QString packageName = installPackageName(gameId, pkgIndex);
    // Everything is captured by value because the lambda is copied into the fetch callback below
    // and may run after this method has returned.
    const auto compose = [base, maxLength, gameId, packageName](const std::string &folder) {
        // The drive is settled before the length is measured, and the short form keeps that drive.
        // With a limit of 24, "D:/Work/Library/Base/Game" (25 characters) becomes
        // "D:/ZorvaApps/Game"; a path of exactly the limit is kept.
        QString path = onDriveWithRoom(gameId, packageName, QDir(base).filePath(QString::fromStdString(folder)));
        if (path.size() > maxLength)
            path = QDir(Util::driveOf(path)).filePath(kAppsFolder + QLatin1Char('/')
                                                      + QString::fromStdString(folder));
        return QDir::toNativeSeparators(path);
    };

    const std::string folder = getInstallDirForGame(gameId, {}, pkgIndex);
    if (!folder.empty()) {
        const QString path = compose(folder);
        if (done)
            done(path);
        return path;
    }
    if (done) {
        // Reached when no folder name is known yet. The fetch may fail as well, and then `done`
        // gets an empty path, not the bare base.
        getInstallDirForGame(gameId, [compose, done](std::string fetched) {
            done(fetched.empty() ? QString() : compose(fetched));
        }, pkgIndex);
    }
    // Without a folder name the return value is the base alone; the game's own path arrives
    // through `done`.
    return QDir::toNativeSeparators(base);
}

// ---- start parameters and title files ----

QStringList MyGamesModel::getGameStartParams(int gameId)
{
    const auto repo = repository();
    // Game 136 borrows the stored parameters of 131. The steps below go on with the original id.
    const int textGameId = gameId == 136 ? 131 : gameId;
    // Stored parameters are cut at each blank and empty pieces dropped. Quotes do not group, so
    // one stored parameter cannot contain a blank.
    QStringList params = isK204EditionId(gameId)
                             ? k204StartParams(gameId)
                             : QString::fromStdString(entryField(textGameId, &AppInfo::startup_params))
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (gameId == 45) {
        const auto hollin = ModelProvider::getModel<HollinModel>();
        // An assignment, not an addition: whatever the library stores for 45 is dropped. Without a
        // HollinModel the "worldv4" arguments are used.
        params = QStringList{QStringLiteral("--dx11"), QStringLiteral("--start=Script")};
        if (hollin && hollin->getCurrentGameId() == 58)
            params << QStringLiteral("--script-args=world_classic") << QStringLiteral("--classic=1");
        else
            params << QStringLiteral("--script-args=worldv4");
    }
    // The sub-channel is passed on only if the channel itself belongs to game 54, not for a 54
    // started under another game's channel.
    if (gameId == 54 && repo && channelGameId(*repo) == 54 && !repo->subChannel().empty())
        params << QStringLiteral("--subchannel=%1").arg(QString::fromStdString(repo->subChannel()));

    const GameClientConfig extend = getExtendData(gameId);
    if (extend.show_dx_option && repo) {
        const int dxType = repo->dxType(gameId);
        // A type of 1 selects the dx11 text and any other value the dx12 text, so an unset type
        // ends up with dx12. The chosen parameters go behind those gathered so far.
        const std::string &text = dxType == 1 ? extend.dx11_startup_params : extend.dx12_startup_params;
        const QStringList dxParams = QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!dxParams.isEmpty()) {
            SPDLOG_INFO("dxType {}", dxType);
            params << dxParams;
        }
    }
    return params;
}

// Empty when the game has no install path, the file cannot be opened or the element is missing;
// callers cannot tell these apart.
std::string MyGamesModel::getGreyConfigAddrV2(int gameId)
{
    const auto repo = repository();
    const QString folder = repo ? repo->installPath(gameId) : QString();
    if (folder.isEmpty())
        return {};
    QFile file(QDir(folder).filePath(QStringLiteral("deploy/config/config")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // The first "launcher_check" element counts, at whatever depth. Malformed XML also ends
        // the loop, since the reader reports atEnd after an error.
        if (xml.readNext() == QXmlStreamReader::StartElement
            && xml.name() == QLatin1String("launcher_check"))
            return Util::decodeHexValue(xml.readElementText().trimmed().toStdString());
    }
    return {};
}

QString MyGamesModel::getExtraPatchVersion()
{
    const auto repo = repository();
    const QString folder = repo ? repo->installPath(37) : QString();
    if (folder.isEmpty())
        return {};
    const QDir install(folder);
    // The patch folder's version wins. The package's file is read when the first one is absent,
    // lacks the line or yields an empty value.
    const QString patched = patchVersionOf(install.filePath(QStringLiteral("LocalData/Patch/extra_version")));
    return !patched.isEmpty() ? patched
                              : patchVersionOf(install.filePath(QStringLiteral("Package/extra_version")));
}

// ---- channel and title tests ----

bool MyGamesModel::isWebGame(int gameId) const
{
    // The debug setting overrides the list and makes each game native.
    const auto repo = repository();
    if (repo && repo->debugAllGameToNative() == "1")
        return false;
    // Games not in this set, unknown ids included, count as web games; giving a game a native page
    // means adding its id here.
    static const std::set<int> nativePages = {28, 37, 42, 46, 60, 62, 64, 69};
    return nativePages.count(gameId) == 0;
}

bool MyGamesModel::isChannelGameNotInstalled(int gameId) const
{
    const auto repo = repository();
    // True just for the game the channel belongs to, when neither a current nor a last path is
    // known. Game 132 and the "platform" channels are excluded, and without a repository the
    // answer is false.
    return repo && gameId != 132 && !startsWithPlatform(repo->channel())
           && channelGameId(*repo) == gameId && !hasInstallOrLastPath(*repo, gameId);
}

bool MyGamesModel::isPkgGameNotInstalled(int gameId) const
{
    const auto repo = repository();
    if (!repo)
        return false;
    if (supportMultiPkg(gameId))
        return repo->installPath(gameId).isEmpty() || repo->lastInstallPath(gameId).isEmpty();
    // For a game with a single package this is the test of isChannelGameNotInstalled without the
    // exception for 132.
    return !startsWithPlatform(repo->channel()) && channelGameId(*repo) == gameId
           && !hasInstallOrLastPath(*repo, gameId);
}

bool MyGamesModel::isChannelVolumeNotInstalled(int gameId) const
{
    const auto repo = repository();
    if (!repo || startsWithPlatform(repo->channel()))
        return false;
    const int channelGame = channelGameId(*repo);
    // On channel 1 both V63 volumes are judged together: asked about 81 while 1 has a last path,
    // this returns false.
    if (channelGame == 1 && isV63Game(gameId))
        return !hasInstallOrLastPath(*repo, 1) && !hasInstallOrLastPath(*repo, 81);
    return channelGame == gameId && repo->lastInstallPath(gameId).isEmpty();
}

// The id merely has to be a V63 one; the answer covers both volumes. A version code or an install
// path of either is enough.
bool MyGamesModel::isV63VolumeInstalled(int gameId)
{
    const auto repo = repository();
    if (!repo || !isV63Game(gameId))
        return false;
    return repo->hasVersionCode(1) || repo->hasVersionCode(81) || !repo->installPath(1).isEmpty()
           || !repo->installPath(81).isEmpty();
}

int MyGamesModel::resolveV63VolumeGameId(int gameId) const
{
    if (!isV63Game(gameId))
        return gameId;
    const auto repo = repository();
    // Volume 81 is the default: it is returned for any stored value but 1 and also without a
    // repository. Ids outside V63 pass through unchanged.
    return repo && repo->v63CurrentVolume() == 1 ? 1 : 81;
}

// ---- page state and actions ----

void MyGamesModel::setLastGameId(int gameId)
{
    if (const auto repo = repository())
        repo->setLastGameId(gameId);
}

void MyGamesModel::switchGame(int gameId)
{
    // Stored before the signals go out, so a slot that runs at once and asks for the last game
    // already finds the new id.
    setLastGameId(gameId);
    emit sigFetchGameDetailDelay(gameId);
    emit sigSwitchGame(gameId);
    // The read mark is raised as the other model's own signal; without that model the switch is
    // complete all the same.
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        emit notifications->sigSetReservationRead(gameId);
    SPDLOG_INFO("switch game：switch game to {}", gameId);
}

void MyGamesModel::switchSceneFromElsewhere(int gameId)
{
    // The scene signal goes out first and the view is recorded afterwards; without a behavior
    // model nothing is recorded.
    emit sigSwitchSceneFromElsewhere(ui::SceneTypeGame, gameId);
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->myGameView(gameId);
}

void MyGamesModel::gotoStartGameFromElsewhere(int gameId)
{
    // Differs from switchSceneFromElsewhere in the signal alone, and counts as a view of the game
    // in the same way.
    emit sigGotoStartGameFromElsewhere(ui::SceneTypeGame, gameId);
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->myGameView(gameId);
}

void MyGamesModel::releaseChannel()
{
    // The release is stored before it is announced; the signal goes out even when there is no
    // repository to store it in.
    if (const auto repo = repository())
        repo->setChannelRelease();
    emit sigReleaseChannel();
}
