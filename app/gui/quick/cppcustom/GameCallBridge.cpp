/*
 * Carries calls from a QML page into the client's models and the models' news back to the page.
 * The constructor wires the model signals to the bridge's own; after that a call typically reads
 * or writes a stored setting at once, or emits a request signal on a model and reports nothing
 * about its outcome. What becomes of such a request reaches the page through the wired signals.
 * Package questions go to `repository()`, which takes the K6 title's current package when no index
 * is passed, so switching that index changes the answers. Two maps of request times hold back
 * repeated build and start requests.
 */
#include "GameCallBridge.h"

#include "AppEnvironment.h"
#include "FolderPicker.h"
#include "GameConfirmDialogs.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "IpcModel.h"
#include "KivMainViewManager.h"
#include "LinkOpener.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "StateClock.h"
#include "T559Model.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

// The K6 title's id, used in place of the caller's id in two spots: the compaction test of
// `checkGameEnginePatch` and the resource manager request.
constexpr int kK6GameId = 37;

std::shared_ptr<MyGamesModel> games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<T559Model> title()
{
    return ModelProvider::getModel<T559Model>();
}

// An empty path has to be tested by itself, because QDir takes it for the working directory and
// would judge that instead. Hidden and system entries count as content: a folder holding just a
// dot file is not empty.
bool folderIsEmpty(const QString &path)
{
    const QDir folder(path);
    return path.isEmpty() || !folder.exists()
           || folder.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

GameCallBridge::GameCallBridge()
{
    connectModels();
}

// Runs once, from the constructor. With `this` as the receiver throughout, Qt drops the
// connections when the bridge goes. They do not keep the models alive, since `connect` takes raw
// pointers and the shared pointers here end with the method.
void GameCallBridge::connectModels()
{
    const auto state = ModelProvider::getModel<GameStateModel>();
    const auto library = games();
    const auto t559 = title();
    connect(state.get(), &GameStateModel::sigUpdateStatus, this,
            &GameCallBridge::gameDownloadState);
    // sigError(1203, 37, 69) becomes gameDownloadError(1203, 37): the code stays in front of the
    // game id, the reverse of gameDownloadState, and the third argument is dropped.
    connect(state.get(), &GameStateModel::sigError, this,
            [this](int errorCode, int gameId, int) { emit gameDownloadError(errorCode, gameId); });
    connect(library.get(), &MyGamesModel::sigUninstalled, this,
            [this](int gameId, int) { emit gameUninstalled(gameId); });
    connect(ModelProvider::getModel<IpcModel>().get(), &IpcModel::sigGameStatus, this,
            &GameCallBridge::gameRunningState);
    connect(library.get(), &MyGamesModel::sigGameDownloadProgress, this,
            &GameCallBridge::gameProgress);
    connect(state.get(), &GameStateModel::sigSyncFenbaoState, this,
            &GameCallBridge::gameFenbaoProgress);
    // Not relayed directly: `onGameUpdateStatus` gives a false flag a second look before the page
    // hears of it.
    connect(library.get(), &MyGamesModel::sigSyncMultiPkgUpdate, this,
            &GameCallBridge::onGameUpdateStatus);
    connect(library.get(), &MyGamesModel::sigSwitchDXStatus, this, &GameCallBridge::switchDXStatus);
    connect(t559.get(), &T559Model::sigGameCrashOnStart, this, &GameCallBridge::gameCrash);
    connect(library.get(), &MyGamesModel::sigGameVisible, this, &GameCallBridge::gameVisible);
    connect(library.get(), &MyGamesModel::sigAnimateClickGame, this,
            &GameCallBridge::animateClickGame);
    connect(state.get(), &GameStateModel::sigRequestForcePatch, this,
            &GameCallBridge::requestForcePatch);
    connect(t559.get(), &T559Model::sigSwitchPkg, this, &GameCallBridge::switchPkg);
    connect(library.get(), &MyGamesModel::sigStartGameDetach, this,
            &GameCallBridge::startGameDetach);
    connect(library.get(), &MyGamesModel::sigStartGameShowup, this,
            &GameCallBridge::startGameShowup);
    connect(t559.get(), &T559Model::sigCheckPlatformUpdateAck, this,
            &GameCallBridge::checkPlatFormUpdateAck);
    connect(ModelProvider::getModel<VarskModel>().get(), &VarskModel::sigVskLoginAck, this,
            &GameCallBridge::checkVskLoginAck);
    connect(t559.get(), &T559Model::sigCheckCrossDeviceLoingAck, this,
            &GameCallBridge::checkCrossDeviceLoginAck);
    // QOverload picks the form with two bools; the lambda drops both, so the page hears userLogged
    // whatever they say.
    connect(ModelProvider::getModel<UserSessionModel>().get(),
            QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin), this,
            [this] { emit userLogged(); });
    connect(library.get(), &MyGamesModel::sigSwitchGame, this, &GameCallBridge::switchGame);
}

// The clock counts ticks of 100 ns, so 10,000,000 of them make one second.
double GameCallBridge::nowSeconds()
{
    return static_cast<double>(fsm::StateClock::nowTicks()) / 10000000.0;
}

// ---- packages, versions and install state ----

void GameCallBridge::setGameUninstall(int gameId)
{
    const auto repo = repository();
    // Read before `removeGame` and written back after it, so the stored folder outlives the
    // removal and `getDefaultInstallPath` can still offer it for a later install.
    const QString path = repo->installPath(gameId);
    repo->removeGame(gameId);
    repo->setInstallPath(gameId, path);
}

void GameCallBridge::clearHalfDownloadFlag(int gameId)
{
    repository()->removeHalfDownloadFlags(gameId);
}

QString GameCallBridge::gameVersionCode(int gameId, QString pkgIdx)
{
    return repository()->gameVersionCode(gameId, pkgIdx.toStdString());
}

void GameCallBridge::setGameInstallPath(int gameId, QString path, QString index)
{
    repository()->setInstallPath(gameId, path, index);
}

QString GameCallBridge::gameInstallPath(int gameId, QString index)
{
    return repository()->installPath(gameId, index);
}

bool GameCallBridge::gameHalfDownload(int gameId)
{
    return repository()->hasHalfDownloadFlag(gameId);
}

QString GameCallBridge::getDefaultInstallPath(int gameId, QString index)
{
    QString path = gameInstallPath(gameId, index);
    if (path.isEmpty())
        path = games()->getDefaultInstallPath(gameId, index.toStdString());
    return QDir::fromNativeSeparators(path);
}

QString GameCallBridge::gameName(int gameId)
{
    return QString::fromStdString(games()->getInstallDirForGame(gameId));
}

// The mark is read before it is set, so a game's first question answers false and later ones true.
// Merely asking uses up the first answer.
bool GameCallBridge::existDownloadTip(int gameId)
{
    const auto repo = repository();
    const bool existed = repo->hasDownloadTips(gameId);
    repo->setDownloadTips(gameId);
    return existed;
}

// True at the first package with a version or a half-download flag, false for a game without a
// package list. Which package is current makes no difference.
bool GameCallBridge::isAllPkgInstalled(int gameId)
{
    const auto repo = repository();
    for (const QString &index : games()->getMultiPkgIds(gameId)) {
        if (!repo->gameVersionCode(gameId, index.toStdString()).isEmpty()
            || repo->hasHalfDownloadFlag(gameId, index))
            return true;
    }
    return false;
}

bool GameCallBridge::isHalfDownload(int gameId)
{
    return repository()->hasHalfDownloadFlag(gameId);
}

// Both parts look at the current package: with "std" installed but "low" current, this answers
// false while `isAllPkgInstallFinish` answers true.
bool GameCallBridge::isInstalled(int gameId)
{
    return isInstallFinish(gameId) || isHalfDownload(gameId);
}

bool GameCallBridge::isInstallFinish(int gameId)
{
    return !repository()->gameVersionCode(gameId).isEmpty();
}

bool GameCallBridge::isAllPkgInstallFinish(int gameId)
{
    const auto repo = repository();
    for (const QString &index : games()->getMultiPkgIds(gameId)) {
        if (!repo->gameVersionCode(gameId, index.toStdString()).isEmpty())
            return true;
    }
    return false;
}

bool GameCallBridge::isGameFolderEmpty(int gameId)
{
    return folderIsEmpty(repository()->installPath(gameId));
}

QString GameCallBridge::gamePatchVersion()
{
    return games()->getExtraPatchVersion();
}

// Keeps the library's order, because `position` counts the entries against the recommended level:
// level 1 marks the second package, and level 5 with three packages marks none.
QVariant GameCallBridge::gameMultiPkgInfo(int gameId)
{
    const auto repo = repository();
    const int level = title()->GetRecommendLevel(false);
    QVariantList list;
    int position = 0;
    for (const MultiPkgInfo &entry : games()->getMultiPkgInfo(gameId)) {
        QVariantMap map;
        map.insert(QStringLiteral("desc"), QString::fromStdString(entry.pkg_desc));
        map.insert(QStringLiteral("rmd"), position++ == level);
        map.insert(QStringLiteral("state"), QString::fromStdString(entry.state));
        map.insert(QStringLiteral("xsize"), qlonglong(entry.pkg_size));
        map.insert(QStringLiteral("installed_desc"), QString::fromStdString(entry.installed_desc));
        map.insert(QStringLiteral("pkgIndex"), QString::fromStdString(entry.pkg_index));
        map.insert(QStringLiteral("downloaded"),
                   !repo->gameVersionCode(gameId, entry.pkg_index).isEmpty());
        list << map;
    }
    return list;
}

QString GameCallBridge::gameCurrentPkgIndex(int gameId)
{
    return repository()->pkgIndex(gameId);
}

void GameCallBridge::setGameCurrentPkgIndex(int gameId, QString index)
{
    repository()->setPkgIndex(gameId, index);
}

QString GameCallBridge::gameHardwareRequirement(int gameId)
{
    return QString::fromStdString(games()->getSystemRequirementIntroUrl(gameId));
}

void GameCallBridge::openGameAgreement()
{
    Util::openExternalLink(gameAgreementUrl());
}

// Base64 can contain +, / and =, which carry meaning in a query (a + is often read as a space),
// hence the percent-encoding on top of it.
QUrl GameCallBridge::gameAgreementUrl()
{
    static const QByteArray kAgreementData
        = R"({"gameid":"t559","app_channel":"orlimar","platform":"p"})";
    return QUrl(QString::fromStdString(AppEnvironment::instance().gameAgreementUrl())
                + QStringLiteral("/api/template/v89/latest.html?data=")
                + QString::fromLatin1(QUrl::toPercentEncoding(
                    QString::fromLatin1(kAgreementData.toBase64()))));
}

QVariantMap GameCallBridge::fenbaoDisplayNames(int)
{
    QVariantMap names;
    for (const auto &[key, name] : title()->getPackageNameTable())
        names.insert(QString::fromStdString(key), QString::fromStdString(name));
    return names;
}

// Without the test for an empty folder, the joined path would start at "/LocalData" and be looked
// up from the root.
bool GameCallBridge::hasFenbaoSizesTag(int gameId, QString pkgIndex)
{
    const QString folder = repository()->installPath(gameId, pkgIndex);
    return !folder.isEmpty()
           && QFileInfo::exists(folder + QStringLiteral("/LocalData/Patch/fenbao_sizes.tag"));
}

// The arguments are captured by value because the timer fires after this call has ended. With
// `this` as its context, the timer's pick is dropped if the bridge goes first.
void GameCallBridge::chooseFolder(int gameId, QString pkgIdx, QString defaultFolder)
{
    // The picker runs its own event loop: the page's call returns first.
    QTimer::singleShot(0, this, [this, gameId, pkgIdx, defaultFolder] {
        const QString folder = pickFolder(getMainWindow(), defaultFolder);
        if (!folder.isEmpty())
            emit selectFolderAccept(gameId, pkgIdx, folder);
    });
    SPDLOG_INFO("chooseFolder open.");
}

// ---- per-game switches ----

void GameCallBridge::setDX11Enabled(int gameId, bool enabled)
{
    repository()->setUseDx11(gameId, enabled);
}

bool GameCallBridge::dx11Enabled(int gameId)
{
    return repository()->useDx11(gameId);
}

void GameCallBridge::setDlssEnabled(int gameId, bool enabled)
{
    repository()->setUseDlss(gameId, enabled);
}

bool GameCallBridge::dlssEnabled(int gameId)
{
    return repository()->useDlss(gameId);
}

// ---- requests and checks ----

void GameCallBridge::requestGameBuild(int gameId)
{
    const auto repo = repository();
    if (repo->gameVersionCode(gameId).isEmpty()) {
        SPDLOG_WARN("requestGameBuid: local version is empty.");
        return;
    }
    if (ModelProvider::getModel<GameRegularModel>()->isDownloading(gameId)) {
        SPDLOG_WARN("requestGameBuid: game -- {} is downloading.", gameId);
        return;
    }
    const QString index = repo->pkgIndex(gameId);
    const double now = nowSeconds();
    // An index without an entry counts from 0, which lies far enough before a wall-clock time to
    // pass. After a request accepted at 0 s, one at 59 s is refused and one at 60 s goes through.
    // Games whose current index is the same share the entry.
    if (now - m_buildRequestTimes.value(index, 0) < kBuildRequestIntervalSeconds) {
        SPDLOG_INFO("requestGameBuild: request too frequent, won't do it.");
        return;
    }
    // Stamped past the guards, so a refused request neither starts the wait nor extends it.
    m_buildRequestTimes.insert(index, now);
    SPDLOG_INFO("requestGameBuild: about to check 4-stage update.");
    emit games()->sigGameBuildReq(gameId);
}

void GameCallBridge::checkGameUpdate(int gameId)
{
    if (isGameFolderEmpty(gameId)) {
        SPDLOG_ERROR("Game Timeout: game is not exist, about to quit.");
        return;
    }
    SPDLOG_INFO("Game Timeout: about to check patch status.");
    emit games()->sigCheckGameUpdateReq(gameId);
}

// The compaction test is asked about game 37, while the emitted signal carries the caller's id and
// that game's current index. When the engine tag is found, the compaction test is skipped.
void GameCallBridge::checkGameEnginePatch(int gameId)
{
    const QString index = repository()->pkgIndex(gameId);
    const auto t559 = title();
    if (t559->hasEngineUpdateTag() || t559->isNeedCompatch(kK6GameId))
        emit t559->sigForcePatch(gameId, index);
    else
        emit t559->sigCheckPatchAndUpdate(gameId, index);
}

void GameCallBridge::forcePatch(int gameId)
{
    const QString index = repository()->pkgIndex(gameId);
    SPDLOG_INFO("[GameCallBridge] forcePatch: gameId={}, pkgIdx={}", gameId, index.toStdString());
    emit title()->sigForcePatch(gameId, index);
}

void GameCallBridge::checkGreyControl(int gameId)
{
    emit title()->sigUpdateGreyControl(gameId);
}

bool GameCallBridge::needUpdateGame(int gameId)
{
    return games()->matchesInstalledBuild(gameId);
}

bool GameCallBridge::forceUninstall(int gameId)
{
    return games()->checkForceUninstall(gameId);
}

void GameCallBridge::requestLogin()
{
    emit ModelProvider::getModel<UserSessionModel>()->sigRequestUserLogin();
}

bool GameCallBridge::isUserLogged()
{
    return ModelProvider::getModel<UserSessionModel>()->isSignedIn();
}

bool GameCallBridge::isAllowRequest(int gameId)
{
    const MainWindow *window = getMainWindow();
    return repository()->isT559Game(gameId) && window && window->isGameScene();
}

void GameCallBridge::startGame(int gameId)
{
    const double now = nowSeconds();
    if (now - m_startRequestTimes.value(gameId, 0) < kStartRequestIntervalSeconds) {
        SPDLOG_INFO("Game Start: request too frequent, won't do it.");
        return;
    }
    // Stamped before the signal goes out: a slot that calls `startGame` for the same game during
    // the emit finds the new time and is refused.
    m_startRequestTimes.insert(gameId, now);
    emit games()->sigStartGameReq(gameId);
}

void GameCallBridge::downloadGame(int gameId, bool half)
{
    emit games()->sigDownloadGameReq(gameId, half);
}

void GameCallBridge::pauseGame(int gameId, bool pause)
{
    emit games()->sigPauseGameReq(gameId, pause);
}

void GameCallBridge::syncGameState(int gameId, int state)
{
    emit games()->sigSyncGameState(gameId, state);
}

// The last selected game is compared when the timer fires, not when the page calls. Calls are not
// merged: each one sets a timer of its own.
void GameCallBridge::forceUninstGame(int gameId)
{
    QTimer::singleShot(kForceUninstallDelayMs, this, [gameId] {
        if (repository()->lastGameId() == gameId)
            emit games()->sigForceUninstall(gameId);
    });
}

void GameCallBridge::customUninstGame(int gameId)
{
    emit games()->sigUninstallReq(gameId);
}

void GameCallBridge::checkGameState(int gameId)
{
    emit games()->sigCheckMultiPkgState(gameId);
}

// Blocks the page's call until the dialog is answered, as exec() runs a nested event loop. A
// rejected dialog emits nothing.
void GameCallBridge::cancelCompact(int gameId)
{
    SPDLOG_INFO("cancel compact: {0}", gameId);
    ConfirmDialogVersion2 dialog(QString(), QStringLiteral("当前正在执行磁盘空间优化，是否取消？"),
                                 false, getMainWindow());
    if (dialog.exec() == QDialog::Accepted)
        onConfirmCancelCompact(gameId);
}

void GameCallBridge::cancelCompactWithoutAck(int gameId)
{
    emit games()->sigCancelCompact(gameId);
}

void GameCallBridge::diskSpaceNotEnough(int gameId)
{
    emit games()->sigDiskSpaceNotEnought(gameId);
}

void GameCallBridge::diskPermissionNotEnough(int gameId)
{
    emit games()->sigDiskPermissionNotEnough(gameId);
}

void GameCallBridge::pathLengthExceed(int gameId)
{
    emit games()->sigPathLengthExceed(gameId);
}

void GameCallBridge::checkPlatformUpdate(int gameId)
{
    SPDLOG_INFO("checkPlatformUpdate: about to check platform update, before game button click.");
    emit title()->sigCheckPlatformUpdate(gameId);
}

// Without an account just the sign-in starts; this method does not go on to the cross-device check
// afterwards. The page learns the result through `checkVskLoginAck`.
void GameCallBridge::checkVarskLogin(int gameId)
{
    const auto varsk = ModelProvider::getModel<VarskModel>();
    if (varsk->hasLogin())
        checkCrossDeviceLogin(gameId);
    else
        varsk->login(gameId);
}

// The request leaves through the library's model, but the answer is taken from the title's model
// and relayed as `checkCrossDeviceLoginAck`.
void GameCallBridge::checkCrossDeviceLogin(int gameId)
{
    SPDLOG_INFO("checkPlatformUpdate: about to check cross deivce login, before game button "
                "click.");
    emit games()->sigCheckCrossDeviceLogin(gameId);
}

void GameCallBridge::openPkgResourceManager()
{
    SPDLOG_INFO("[GameCallBridge] openPkgResourceManager (placeholder)");
    emit games()->sigOpenPkgResourceManager(kK6GameId);
}

void GameCallBridge::onConfirmCancelCompact(int gameId)
{
    SPDLOG_INFO("confirm cancel compact");
    emit games()->sigCancelCompact(gameId);
}

// For example, ("std", false) with 7000000000 in that package's size file reaches the page as
// true; without a size file it stays false. A true flag skips the test.
void GameCallBridge::onGameUpdateStatus(int gameId, QString pkgIndex, bool update)
{
    if (update) {
        SPDLOG_INFO("onGameUpdateStatus: got only_check update status - {}", update);
    } else {
        update = checkMpkStatus(gameId, pkgIndex);
        SPDLOG_INFO("onGameUpdateStatus: got mpk update status - {}", update);
    }
    emit gameUpdateStatus(gameId, pkgIndex, update);
}

bool GameCallBridge::checkMpkStatus(int gameId, QString pkgIndex)
{
    SPDLOG_INFO("check compact with index - {}.", pkgIndex.toStdString());
    return title()->isNeedCompatch(gameId, pkgIndex);
}
