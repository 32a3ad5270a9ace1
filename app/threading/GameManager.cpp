/*
 * Turns request signals from the library, session, notification, repair and title models into
 * calls on those models, and passes replies on as answer signals, status resets or log lines.
 * Models are looked up through ModelProvider when they are used, and a slot that lacks one it
 * needs returns without answering. The signal links are made to the model instances found while
 * connectSignals runs, so the models have to exist by then. Downloads and package patches first
 * pass guards that read the download state, and only then stop a patcher check or write flags.
 * Repairs chain fetch, path cleaning and the actual step through callbacks. Between requests the
 * object keeps its clock and the times of earlier package checks.
 */
#include "GameManager.h"

#include "FriendListModel.h"

#include "AppRegularModel.h"
#include "DiskUtil.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "K204Model.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "SqlModel.h"
#include "T559Model.h"
#include "UserSessionModel.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include <QElapsedTimer>
#include <QPointer>

namespace {

std::shared_ptr<MyGamesModel> games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

// Asks the state model to put a game back to rest. Without a state model this does nothing, so
// callers need no check of their own.
void resetGameStatus(int gameId)
{
    if (const auto state = ModelProvider::getModel<GameStateModel>())
        emit state->sigResetGameStatus(gameId);
}

// A reply that reached the server with a code that ended the session: the request is dropped
// and the game's button goes back to rest.
bool endedSession(const ModelResult &result)
{
    // The code alone does not decide: kKickedOut with ok false gives false, and the caller then
    // handles it as an ordinary failed request.
    switch (result.code) {
    case RespModel::kSessionExpired:
    case RespModel::kKickedOut:
    case RespModel::kPasswordChanged:
    case RespModel::kAccountDeleted:
        return result.ok;
    default:
        return false;
    }
}

// A game's package is checked for an update at most once in this time.
constexpr qint64 kMultiPkgCheckIntervalMs = 60 * 1000;

std::shared_ptr<GameRegularModel> regularGames()
{
    return ModelProvider::getModel<GameRegularModel>();
}

// Both parts are needed: a reply with ok true and code 500 counts as a failure, and so does code
// 200 with ok false.
bool succeeded(const ModelResult &result)
{
    return result.ok && result.code == 200;
}

// A package patch request of the T559 title was run or dropped: its server patch MD5 is spent.
void forgetT559PatchInfo(const QString &pkgIdx)
{
    if (const auto t559 = ModelProvider::getModel<T559Model>())
        t559->removePatchInfo(pkgIdx);
}

// Used to log a start-up reply as text. The unqualified to_json call is resolved through the
// namespace of the argument's type.
nlohmann::json toJson(const MyGames::StartupCheck::Res &entry)
{
    nlohmann::json json;
    to_json(json, entry);
    return json;
}

} // namespace

// The default clock counts milliseconds from its own first call, so its readings only make sense
// as differences between two of them.
GameManager::GameManager(int focusAppId)
    : m_focusAppId(focusAppId)
    , m_clock([] {
        // The timer is a function-local static, so it starts once and all managers on the default
        // clock share it. A timer made anew on each call would read about 0 every time, and the
        // interval check on package updates would refuse every repeat.
        static QElapsedTimer steady = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return steady.elapsed();
    })
{}

void GameManager::setClock(Clock clock)
{
    // Times already stored in m_lastMultiPkgCheck are not converted to the new clock, so replace
    // the clock before the first package check. The function must not be empty, because calling an
    // empty std::function throws.
    m_clock = std::move(clock);
}

// Call this once: the connections are not made unique, so a second call would run each slot twice
// per signal. Without the library model nothing at all is connected, including the signals of the
// other models; each of those others is optional and is skipped on its own when missing.
void GameManager::connectSignals()
{
    const auto model = games();
    if (!model)
        return;
    const MyGamesModel *m = model.get();
    // Queued delivery runs a slot from the event loop of the thread this object lives in,
    // whichever thread emits. The arguments are copied into the event, so their types must be
    // known to Qt's meta-type system.
    const auto queued = Qt::QueuedConnection;
    connect(m, &MyGamesModel::sigCheckStartupTips, this, &GameManager::onCheckStartupTips, queued);
    connect(m, &MyGamesModel::sigCheckStartupCheck, this, &GameManager::onCheckStartupCheck, queued);
    connect(m, &MyGamesModel::sigCheckPlatformUpdate, this, &GameManager::onCheckPlatformUpdate, queued);
    connect(m, &MyGamesModel::sigCheckPlatformUpdateForAutoUpdate, this,
            &GameManager::onCheckPlatformUpdateForAutoUpdate, queued);
    connect(m, &MyGamesModel::sigCheckPlatformUpdateOnSwitchGame, this,
            &GameManager::onCheckPlatformUpdateOnSwitchGame, queued);
    connect(m, &MyGamesModel::sigCheckCrossDeviceLogin, this, &GameManager::onCheckCrossDeviceLogin,
            queued);
    connect(m, &MyGamesModel::sigGameBuildReq, this, &GameManager::onGameBuildReq, queued);
    connect(m, &MyGamesModel::sigGameRelateCheck, this, &GameManager::onGameRelateCheck, queued);
    connect(m, &MyGamesModel::sigFetchGamesBrief, this, &GameManager::onFetchGamesBrief, queued);
    connect(m, &MyGamesModel::sigFetchGameDetail, this, &GameManager::onFetchGameDetail, queued);
    connect(m, &MyGamesModel::sigFetchTouristGame, this, &GameManager::onFetchTouristGame, queued);
    connect(m, &MyGamesModel::sigFetchBranchTouristGame, this, &GameManager::onFetchBranchTouristGame,
            queued);
    connect(m, &MyGamesModel::sigFetchAppGroup, this, &GameManager::onFetchAppGroup, queued);
    connect(m, &MyGamesModel::sigRequestDownloadToolApp, this, &GameManager::onDownloadToolApp,
            queued);
    connect(m, &MyGamesModel::sigAppDownloadCheck, this, &GameManager::onAppDownloadCheck, queued);
    connect(m, &MyGamesModel::sigRequestHideGame, this, &GameManager::onRequestHideGame, queued);
    connect(m, &MyGamesModel::sigAutoBuyGame, this, &GameManager::onAutoBuyGame, queued);
    connect(m, &MyGamesModel::sigCheckMultiPkgState, this, &GameManager::onCheckMultiPkgState,
            queued);
    connect(m, &MyGamesModel::sigCheckMultiPkgUpdateState2, this,
            &GameManager::onCheckMultiPkgUpdateStage2, queued);
    connect(m, &MyGamesModel::sigCheckGameUpdateReq, this, &GameManager::onCheckGameUpdateReq,
            queued);
    connect(m, &MyGamesModel::sigFetchGameSize, this, &GameManager::onFetchGameSize, queued);
    connect(m, &MyGamesModel::sigFetchGameResource, this, &GameManager::onFetchGameResourceReq, queued);
    connect(m, &MyGamesModel::sigCancelDownload, this, &GameManager::onCancelDownload, queued);
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigLogoutConfirm, this, &GameManager::onLogoutConfirm,
                queued);
    if (const auto t559 = ModelProvider::getModel<T559Model>()) {
        connect(t559.get(), &T559Model::sigForcePatch, this, &GameManager::onForcePatch, queued);
        connect(t559.get(), &T559Model::sigDiskCompact, this, &GameManager::onDiskCompact, queued);
        connect(t559.get(), &T559Model::sigCheckPatchAndUpdate, this,
                &GameManager::onCheckPatchAndUpdate, queued);
    }
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        connect(notifications.get(), &NotificationsModel::sigPushRead, this,
                &GameManager::onPushRead, queued);
    if (const auto repair = ModelProvider::getModel<RepairModel>()) {
        const RepairModel *r = repair.get();
        connect(r, &RepairModel::sigCheckValidatyReq, this, &GameManager::onRequestCheckValidaty,
                queued);
        connect(r, &RepairModel::sigReuqestCrashRepair, this,
                &GameManager::onRequestCrashRepairGame, queued);
        connect(r, &RepairModel::sigReuqestRepair, this, &GameManager::onRequestRepairGame, queued);
        connect(r, &RepairModel::sigReuqestRepairV2, this, &GameManager::onRequestRepairGameV2,
                queued);
        connect(r, &RepairModel::sigRequestVerify, this, &GameManager::onRequestVerifyGame, queued);
    }
    // The remaining links are made last in two helpers, so they also depend on the early return
    // above not having been taken.
    connectK204Signals();
    connectGameRuntimeSignals();
}

void GameManager::onPushRead(const QList<int> &msgIds)
{
    if (const auto notifications = ModelProvider::getModel<NotificationsModel>())
        notifications->markPopUp(msgIds, {});
}

// ---- start-up checks ----

void GameManager::onCheckStartupTips(int gameId)
{
    if (const auto model = games()) {
        // There are three outcomes: an ended session resets the game and sends no answer, any
        // other failure answers with empty tips, and a success answers with the received tips. A
        // listener therefore cannot tell a failed request from one that had no tips.
        model->getStartupTips(gameId, [model = model.get(), gameId](ModelResult result, std::string tips) {
            if (endedSession(result))
                resetGameStatus(gameId);
            else
                emit model->sigCheckStartupTipsAck(gameId, succeeded(result) ? tips : std::string());
        });
    }
}

void GameManager::onCheckStartupCheck(int gameId, bool onSsd)
{
    if (const auto model = games()) {
        model->startupCheck(gameId, onSsd, [model = model.get(), gameId](ModelResult result,
                                                                         MyGames::StartupCheck::Res entry) {
            SPDLOG_INFO("[sc] repsonse startupCheck {}", toJson(entry).dump());
            // Only an ended session is held back here. Any other result, failed or not, is
            // answered with the fields of the entry as the callback received it, so the listener
            // decides on can_startup and the error codes, not on the request's result.
            if (endedSession(result))
                resetGameStatus(gameId);
            else
                emit model->sigCheckStartupCheckAck(gameId, entry.can_startup, entry.error_codes,
                                                    entry.game_lifecycle_monitor_conf);
        });
    }
}

// ---- platform checks ----

void GameManager::onCheckPlatformUpdate(int gameId)
{
    if (const auto model = games()) {
        // This is stricter than the start-up checks: any failure resets the game, not just an
        // ended session, and no reminder is sent. A success is answered even when no update is
        // required, with required false.
        model->checkPlatformUpdate(gameId, [model = model.get(), gameId](ModelResult result, bool required) {
            if (succeeded(result))
                emit model->sigRemindUpdatePlatform(gameId, required);
            else
                resetGameStatus(gameId);
        });
    }
}

void GameManager::onCheckPlatformUpdateForAutoUpdate(int gameId)
{
    if (const auto model = games()) {
        // The request and failure handling match onCheckPlatformUpdate; the separate answer signal
        // lets listeners tell an automatic update from the other occasions.
        model->checkPlatformUpdate(gameId, [model = model.get(), gameId](ModelResult result, bool required) {
            if (succeeded(result))
                emit model->sigRemindUpdatePlatformForAutoUpdate(gameId, required);
            else
                resetGameStatus(gameId);
        });
    }
}

void GameManager::onCheckPlatformUpdateOnSwitchGame(int gameId)
{
    if (const auto model = games()) {
        model->checkPlatformUpdate(gameId, [model = model.get(), gameId](ModelResult result, bool required) {
            // A failure is dropped without a reset, so a listener must not wait for an answer to
            // this check.
            if (succeeded(result))
                emit model->sigRemindUpdatePlatformOnSwitchGame(gameId, required);
        });
    }
}

void GameManager::onCheckCrossDeviceLogin(int gameId)
{
    const auto friends = ModelProvider::getModel<FriendListModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!friends || !session)
        return;
    // The user's own id is sent as a one-element list, and the game id goes along with the
    // request. Nothing is emitted from here in either case.
    friends->requestOnlineStatus({QString::fromStdString(session->getUserId())}, false, gameId);
}

// ---- builds and pre-checks ----

void GameManager::onGameBuildReq(int gameId)
{
    const auto model = games();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!model || !repo)
        return;
    MyGames::GameBuildInfo::Req request{{std::to_string(gameId)}, repo->grayScaleTags(gameId),
                                        model->getDownloadDlcIds(gameId)};
    // The reply's result and content are both ignored here. The answer says only that the request
    // has finished, so a failed request is acknowledged just like a successful one.
    model->getGameLastBuild(request, [model = model.get(), gameId](ModelResult, MyGames::GameBuildInfo::Res) {
        emit model->sigGameBuildAck(gameId);
    });
}

void GameManager::onGameRelateCheck(int gameId)
{
    if (const auto model = games()) {
        // As with the build request, the answer marks the end of the request and carries no
        // verdict.
        model->gameRelateCheck(gameId, [model = model.get(), gameId](ModelResult, GameRelateCheckData) {
            emit model->sigGameRelateCheckAck(gameId);
        });
    }
}

// ---- library fetches ----

void GameManager::onFetchGamesBrief()
{
    // When the database model exists but is not loaded, the hidden games are fetched before the
    // brief list is requested. The callback's flag is ignored, so the list is still requested if
    // that fetch fails. Without a database model the list is requested at once.
    const auto sql = ModelProvider::getModel<SqlModel>();
    if (sql && !sql->isLoaded()) {
        // The callback may come after this object is gone; the QPointer is null by then and the
        // fetch is dropped. The queued invocation brings fetchBrief back to this object's own
        // thread instead of running it wherever the callback runs.
        QPointer<GameManager> self(this);
        sql->fetchHiddenGames([self](bool) {
            if (self)
                QMetaObject::invokeMethod(self, &GameManager::fetchBrief, Qt::QueuedConnection);
        });
        return;
    }
    fetchBrief();
}

void GameManager::fetchBrief()
{
    const auto model = games();
    if (!model)
        return;
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // The flag is 1 only when a session exists and its login is downgraded. A missing session
    // gives 0.
    const int force = session && session->isDowngradedLogin() ? 1 : 0;
    model->getInstalledGameListBrief(force, m_focusAppId, [model = model.get()](
                                                   ModelResult result,
                                                   std::vector<CommonDataType::InstalledGameBrief> list) {
        // The list goes out before the acknowledgement, so a listener that reacts to the
        // acknowledgement comes after the list in emission order. A failure sends no list, only
        // the acknowledgement with false.
        if (succeeded(result))
            emit model->sigInstalledGameBriefList(list);
        emit model->sigFetchGamesAck(succeeded(result));
    });
}

void GameManager::onFetchGameDetail(int gameId)
{
    const auto model = games();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!model)
        return;
    // Compares the channel's game id as a number. With id "1234", game 1234 and the channel not
    // yet released, this is true. Text that is not a number converts to 0 and so can match only
    // game id 0.
    const bool channelPackage = repo && !repo->isChannelReleased()
                                && QString::fromStdString(repo->channelGameId()).toInt() == gameId;
    const bool downgraded = session && session->isDowngradedLogin();
    // The condition groups as (channelPackage || downgraded) ? 1 : 0, so either reason alone
    // forces the request.
    model->getGameLibraryAppForce(gameId, channelPackage || downgraded ? 1 : 0,
                                  [model = model.get(), gameId](ModelResult result, AppInfo entry) {
        if (!succeeded(result)) {
            emit model->sigFetchGameDetailErrAck(gameId);
            return;
        }
        emit model->sigInstalledGame(entry);
        // The news is asked for only after the game itself has been announced, so a slow or failed
        // news request does not hold back the details. A news failure is silent.
        model->getGameLibraryAppActivityNews(gameId, [model, gameId](ModelResult news, AppActivityNewsData) {
            if (succeeded(news))
                emit model->sigUpdateAppActivityNews(gameId);
        });
    });
}

void GameManager::onFetchTouristGame(int gameId)
{
    if (const auto model = games()) {
        model->fetchTouristGame(gameId, [model = model.get()](ModelResult result, AppInfo) {
            // The signal carries no game id, and a failure emits nothing.
            if (succeeded(result))
                emit model->sigTouristGame();
        });
    }
}

void GameManager::onFetchBranchTouristGame(int gameId)
{
    if (const auto model = games()) {
        // The force flag is fixed at 1 here, unlike the detail fetch, which works it out. The
        // result is announced by the same signal as a game's details, but without an error answer
        // or a news request.
        model->getGameLibraryAppForce(gameId, 1, [model = model.get()](ModelResult result, AppInfo entry) {
            if (succeeded(result))
                emit model->sigInstalledGame(entry);
        });
    }
}

void GameManager::onFetchAppGroup(int gameId)
{
    if (const auto model = games()) {
        model->fetchAppGroup(gameId, [model = model.get(), gameId](ModelResult result, AppGroupData group) {
            // The answer names the group's main app when there is one, otherwise the requested
            // game. Asked for game 42, a main id of 7 answers with 7, and an id of 0 answers with
            // 42. Listeners cannot always match the answer against the id they asked for.
            const int groupId = group.group_main_app_id > 0 ? group.group_main_app_id : gameId;
            emit model->sigFetchAppGroupAck(groupId, succeeded(result));
        });
    }
}

void GameManager::onAppDownloadCheck(int gameId)
{
    const auto model = games();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!model)
        return;
    const QString path = repo ? repo->installPath(gameId) : QString();
    // An unknown install path counts as not on an SSD. The path is tested first, so the disk is
    // not queried with an empty one.
    const bool onSsd = !path.isEmpty() && Util::isSSD(path);
    model->appDownloadCheck(gameId, onSsd, [model = model.get(), gameId](
                                               ModelResult, CommonDataType::AppDownloadCheckItem item) {
        // The item is passed on whatever the result was, so the listener gets no sign of a failed
        // request beyond the item's content.
        emit model->sigAppDownloadCheckAck(gameId, item);
    });
}

void GameManager::onRequestHideGame(int gameId, bool hide)
{
    if (const auto model = games()) {
        model->hideGameOnServer(gameId, hide, [model = model.get(), gameId, hide](ModelResult, bool success) {
            // The reported success is the callback's own flag, not the result's code, and the
            // signal takes the hide state as 1 or 0.
            emit model->sigHideGame(success, gameId, hide ? 1 : 0);
        });
    }
}

void GameManager::onAutoBuyGame(int gameId)
{
    if (const auto model = games()) {
        model->getFreeGameGoodsInAppId(gameId, [gameId](ModelResult result,
                                                        MyGames::GameGoodsFreeInAppId::Res) {
            // The outcome is only logged here; no signal is emitted and the game's status is not
            // touched.
            SPDLOG_INFO("auto gain of game {}: ok {} code {} msg {}", gameId, result.ok, result.code,
                        result.msg);
        });
    }
}

// ---- downloads ----

void GameManager::onDownloadGame(int gameId, bool update, int type, bool checkOnly)
{
    SPDLOG_INFO("onDownloadGame: {}, {}, {}", gameId, update, type);
    const auto model = regularGames();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto library = games();
    if (!model || !repo || !library)
        return;
    // This comes before anything is stopped or stored, so a second request leaves the running
    // download and its update flag as they are.
    if (model->isDownloading(gameId)) {
        SPDLOG_ERROR("onDownloadGame: about to restore game state cause of current state is "
                     "downloading.");
        resetGameStatus(gameId);
        return;
    }
    model->stopDownloader(gameId);
    // The emulator mark is only ever set here. A game that is not an emulator app leaves the
    // stored mark unchanged.
    if (library->isEmulatorApp(gameId))
        repo->setIsNuboGame(gameId);
    // Written for both values, so a first installation clears a flag left by an earlier update. It
    // is stored before any of the three branches below starts work.
    repo->setUpdateFlag(gameId, update);
    // Three ways lead on. A patcher game with its patcher in place runs it, one without it fetches
    // its content first, and any other game uses the regular downloader. The type and checkOnly
    // values reach only the first way; the other two ignore them.
    if (GameRegularModel::isPatcherGame(gameId) && GameRegularModel::hasPatcher(gameId)) {
        SPDLOG_INFO("onDownloadGame: common downloader -- {}", gameId);
        model->commonUpdate(gameId, type, checkOnly);
    } else if (GameRegularModel::isPatcherGame(gameId)) {
        downloadPatcherGameContent(gameId);
    } else {
        SPDLOG_INFO("onDownloadGame: aria downloader with  {}", gameId);
        model->startDownloader(gameId);
    }
}

void GameManager::downloadPatcherGameContent(int gameId)
{
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    if (!gameState)
        return;
    SPDLOG_INFO("onDownloadGame: no patcher in the folder of {}, its content first", gameId);
    // The downloader starts only from the completion, since it needs the fetched information
    // first. The caller has returned by then, so success or failure shows up through the game's
    // state alone.
    gameState->fetchGameResource(gameId, [gameId](const ModelResult &result) {
        if (!succeeded(result)) {
            SPDLOG_ERROR("onDownloadGame: no download info for {} ({}, {})", gameId, result.code,
                         result.msg);
            resetGameStatus(gameId);
            return;
        }
        SPDLOG_INFO("onDownloadGame: aria downloader with  {}", gameId);
        // The model is looked up again because the reply comes later, and the callback holds no
        // reference to it.
        if (const auto model = regularGames())
            model->startDownloader(gameId);
    });
}

void GameManager::onDownloadToolApp(int appId)
{
    SPDLOG_INFO("[td] onDownloadToolApp, tool app id: {}", appId);
    const auto model = ModelProvider::getModel<AppRegularModel>();
    if (!model)
        return;
    // Unlike a game's download, this stops no patcher check and writes no flags. The reset goes
    // through the same state signal, with the app id in place of a game id.
    if (model->isDownloading(appId)) {
        SPDLOG_WARN("[td] onDownloadToolApp: about to restore game state cause of current state is "
                    "downloading.");
        resetGameStatus(appId);
        return;
    }
    model->startDownloader(appId);
    SPDLOG_INFO("[td] onDownloadToolApp: aria downloader with tool app id: {}", appId);
}

// ---- the games' own patchers ----

bool GameManager::preparePackagePatch(const char *slot, int gameId, const QString &pkgIdx)
{
    const auto model = regularGames();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!model || !repo)
        return false;
    // Both refusals come before the first change, so a refused request leaves the patcher check
    // and the update flag untouched.
    if (model->isDownloading(gameId)) {
        SPDLOG_INFO("{}: game is downloading, about to quit.", slot);
        return false;
    }
    // Requests arrive queued, so the selected package can change between sending and handling. A
    // request made for package "2" while "3" is now selected is dropped, and "2" is not patched
    // over the new choice.
    const QString current = repo->pkgIndex(gameId);
    if (current != pkgIdx) {
        SPDLOG_INFO("{}: current pkgidx is {}, last pkgidx is {}, about to quit.", slot,
                    current.toStdString(), pkgIdx.toStdString());
        return false;
    }
    // From here on the game is changed: its check is stopped and it is marked as updating. A
    // caller that gets true is expected to start its run right away.
    model->stopDownloader(gameId);
    repo->setUpdateFlag(gameId, true);
    return true;
}

void GameManager::onCheckPatchAndUpdate(int gameId, QString pkgIdx)
{
    if (preparePackagePatch("onCheckPatchAndUpdate", gameId, pkgIdx))
        regularGames()->checkPatchAndUpdate(gameId, pkgIdx);
    // Placed outside the condition on purpose of the contract: the entry is removed for a refused
    // request as well as for one that was started.
    forgetT559PatchInfo(pkgIdx);
}

void GameManager::onDiskCompact(int gameId, QString pkgIdx)
{
    if (preparePackagePatch("onDiskCompact", gameId, pkgIdx))
        regularGames()->diskCompact(gameId, pkgIdx);
    forgetT559PatchInfo(pkgIdx);
}

void GameManager::onForcePatch(int gameId, QString pkgIdx)
{
    if (preparePackagePatch("onForcePatch", gameId, pkgIdx))
        regularGames()->forcePatch(gameId, pkgIdx);
    forgetT559PatchInfo(pkgIdx);
}

void GameManager::onCheckGamePatch(int gameId, QString pkgIdx)
{
    const auto model = regularGames();
    if (!model)
        return;
    if (model->isDownloading(gameId)) {
        SPDLOG_INFO("onCheckGamePatch: game is downloading, about to quit.");
        return;
    }
    // The guard is lighter than the one for the package patches: the package is not compared with
    // the selected one, no running check is stopped and the update flag stays as it is.
    model->checkPatch(gameId, pkgIdx);
}

void GameManager::onCheckMultiPkgState(int gameId)
{
    const auto model = regularGames();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const auto library = games();
    if (!model || !repo || !library)
        return;
    if (repo->gameVersionCode(gameId).isEmpty()) {
        SPDLOG_WARN("onCheckMultiPkgState: local version of game {} is empty.", gameId);
        return;
    }
    if (model->checkUpdateStatus(gameId)) {
        SPDLOG_WARN("onCheckMultiPkgState: game {} is downloading.", gameId);
        return;
    }
    const QString pkgIdx = repo->pkgIndex(gameId);
    const qint64 now = m_clock();
    // The key joins game and package, so selecting another package allows a check at once, while
    // going back to the first one still meets its old time.
    const auto last = m_lastMultiPkgCheck.constFind({gameId, pkgIdx});
    // With a last check at 5000 ms, a request at 64999 is refused because 59999 is below 60000,
    // and one at 65000 passes. A pair with no entry passes straight away.
    if (last != m_lastMultiPkgCheck.constEnd() && now - *last < kMultiPkgCheckIntervalMs) {
        SPDLOG_INFO("onCheckMultiPkgState: request too frequent, won't do it.");
        return;
    }
    // The time is stored only for requests that pass, so refused ones do not lengthen the wait. It
    // is stored before the second stage has run, so a check that later comes to nothing still uses
    // up the interval.
    m_lastMultiPkgCheck.insert({gameId, pkgIdx}, now);
    SPDLOG_INFO("onCheckMultiPkgState: game {}, pkgIndex {}", gameId, pkgIdx.toStdString());
    emit library->sigCheckMultiPkgUpdateStage1(gameId, pkgIdx);
}

void GameManager::onCheckMultiPkgUpdateStage2(int gameId, QString pkgIdx)
{
    // The package comes from the signal and is used as given; the version, busy and interval
    // checks of the first stage are not repeated.
    if (const auto model = regularGames())
        model->checkUpdate(gameId, pkgIdx);
}

void GameManager::onCheckGameUpdateReq(int gameId)
{
    const auto model = regularGames();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!model || !repo)
        return;
    if (model->checkUpdateStatus(gameId)) {
        SPDLOG_WARN("onCheckGameUpdateReq: game {} is downloading.", gameId);
        return;
    }
    // This path neither reads nor updates the stored check times, so it is not limited by the
    // interval and does not delay a later staged check.
    model->checkUpdate(gameId, repo->pkgIndex(gameId));
}

// ---- checks and repairs ----

namespace {

// What a repair request does with the fetched download info.
using RepairInfoFetched = std::function<void(const Repair::GameInfo::Res &)>;

// Fetches the game's repair download info with its stored version, tags and DLCs; `fetched`
// runs on the GUI thread after a reply with code 200, `failed` (when given, after the critical
// log) after any other answer.
void fetchRepairInfo(int gameId, RepairInfoFetched fetched, std::function<void()> failed)
{
    // If either model is missing, neither callback runs, so the game's status is not reset in that
    // case.
    const auto repair = ModelProvider::getModel<RepairModel>();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!repair || !repo)
        return;
    RepairRequest request;
    request.gameId = gameId;
    request.versionCode = repo->versionCode(gameId).toStdString();
    request.grayScaleTags = repo->grayScaleTags(gameId);
    request.isRepair = true;
    request.dlcs = repo->dlcs(gameId);
    // Both callbacks are moved into the completion because the reply comes after this function has
    // returned.
    repair->requestRepairDownloadInfo(
        request, [gameId, fetched = std::move(fetched),
                  failed = std::move(failed)](ModelResult result, Repair::GameInfo::Res info) {
            if (succeeded(result)) {
                fetched(info);
                return;
            }
            SPDLOG_CRITICAL("GameManager: failed to repair game with id {}", gameId);
            // The verification passes an empty function here, and calling an empty std::function
            // would throw.
            if (failed)
                failed();
        });
}

// Removes the fetched after-repair paths, then runs `next` with the model.
RepairInfoFetched cleanThen(int gameId, void (RepairModel::*next)(int))
{
    // Builds the step to run after the fetch instead of running it, so the crash check and the
    // verification share the cleaning and differ only in the member function given as next.
    return [gameId, next](const Repair::GameInfo::Res &info) {
        const auto repair = ModelProvider::getModel<RepairModel>();
        if (!repair)
            return;
        // The completion holds a weak pointer: it does not keep the model alive while paths are
        // being removed, and if the model is gone by the end, the next step is skipped. The
        // completion receives no result, so next runs without knowing how the cleaning went.
        repair->cleanPath(gameId, info.after_repair_clean_paths,
                          [weak = std::weak_ptr<RepairModel>(repair), gameId, next] {
                              if (const auto model = weak.lock())
                                  (model.get()->*next)(gameId);
                          });
    };
}

} // namespace

void GameManager::onRequestCheckValidaty(int gameId)
{
    if (const auto repair = ModelProvider::getModel<RepairModel>())
        repair->checkGame(gameId);
}

void GameManager::onRequestCrashRepairGame(int gameId)
{
    // The order is fetch, clean, then crashCheck, each started from the completion of the one
    // before. Only a failed fetch leads to the reset given here.
    fetchRepairInfo(gameId, cleanThen(gameId, &RepairModel::crashCheck),
                    [gameId] { resetGameStatus(gameId); });
}

void GameManager::onRequestRepairGame(int gameId, int)
{
    const auto repair = ModelProvider::getModel<RepairModel>();
    const auto library = games();
    if (!repair || !library)
        return;
    // The flag is read for each request, so a change applies to the next repair. No download info
    // is fetched on this path first.
    if (library->getRepairUseClassic(gameId))
        repair->repairGame(gameId, false);
    else
        repair->startRepairFR(gameId, false);
}

void GameManager::onRequestRepairGameV2(int gameId)
{
    // The fetched info itself is not used here; its successful arrival is just the condition for
    // starting. No paths are cleaned, unlike in the crash check and the verification.
    fetchRepairInfo(
        gameId,
        [gameId](const Repair::GameInfo::Res &) {
            if (const auto repair = ModelProvider::getModel<RepairModel>())
                repair->repairGameV2(gameId);
        },
        [gameId] { resetGameStatus(gameId); });
}

void GameManager::onRequestVerifyGame(int gameId, int)
{
    SPDLOG_ERROR("GameManager: about to repair game with id {}", gameId);
    fetchRepairInfo(gameId, cleanThen(gameId, &RepairModel::verifyGame), {});
}

// ---- the game process model's requests ----

void GameManager::onFetchAndDownloadGameReq(int gameId)
{
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->fetchAndDownloadGame(gameId);
}

void GameManager::onFetchGameResourceReq(int gameId)
{
    // No completion is passed, unlike in downloadPatcherGameContent, so nothing in this class
    // follows up on the result.
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->fetchGameResource(gameId);
}

void GameManager::onFetchGameSize(int gameId)
{
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->fetchGameSize(gameId);
}

void GameManager::onCancelDownload(int gameId)
{
    // The id is captured by value and the state model is looked up inside the task, since the task
    // may run after this slot has returned.
    Runner::runInMainThread([gameId] {
        if (const auto gameState = ModelProvider::getModel<GameStateModel>())
            gameState->cancelDownload(gameId);
    });
}

void GameManager::onLogoutConfirm()
{
    Runner::runInMainThread([] {
        if (const auto gameState = ModelProvider::getModel<GameStateModel>())
            gameState->cancelAllDownloads();
    });
}

// ---- the game process model's fetch-and-download and download requests and the T559 title ----

void GameManager::connectGameRuntimeSignals()
{
    const auto queued = Qt::QueuedConnection;
    if (const auto model = games()) {
        connect(model.get(), &MyGamesModel::sigFetchAndDownloadGame, this,
                &GameManager::onFetchAndDownloadGameReq, queued);
        // The manager is passed as context although the lambda does not use it: it decides the
        // thread the lambda runs on and ends the connection when the manager is destroyed.
        connect(model.get(), &MyGamesModel::sigFetchAndDownloadGameVersion2, this,
                [](int gameId) {
                    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
                        gameState->fetchAndDownloadGameVersion2(gameId);
                },
                queued);
        // The game process model's download request after the download information arrived:
        // a patcher's run completes a first installation (type 1) unless it is an update.
        connect(model.get(), &MyGamesModel::sigRequestDownload, this,
                [this](int gameId, int isUpdate, int) {
                    // An isUpdate of 1 becomes update true with type 0, and 0 becomes update false
                    // with type 1. The signal's last argument is not used, and the run is never a
                    // check only.
                    onDownloadGame(gameId, isUpdate != 0, isUpdate ? 0 : 1, false);
                },
                queued);
        connect(model.get(), &MyGamesModel::sigCheckGamePatchReq, this,
                &GameManager::onCheckGamePatchReq, queued);
    }
    if (const auto t559 = ModelProvider::getModel<T559Model>()) {
        connect(t559.get(), &T559Model::sigUpdateGreyControl, this,
                &GameManager::onUpdateGreyControl, queued);
        connect(t559.get(), &T559Model::sigCheckPlatformUpdate, this,
                &GameManager::onT559CheckPlatformUpdate, queued);
    }
}

void GameManager::onCheckGamePatchReq(int gameId)
{
    if (const auto t559 = ModelProvider::getModel<T559Model>())
        t559->checkGamePatchInfo(gameId);
}

void GameManager::onUpdateGreyControl(int)
{
    // The game id of the signal is dropped, as the configuration is refreshed for the title as a
    // whole.
    if (const auto t559 = ModelProvider::getModel<T559Model>())
        t559->updateGreyControl();
}

void GameManager::onT559CheckPlatformUpdate(int gameId)
{
    const auto model = games();
    if (!model)
        return;
    model->checkPlatformUpdate(gameId, [gameId](ModelResult result, bool required) {
        // The answer is given after a failure too, so the page is not left waiting, but a failed
        // check looks the same as no update being required. The game's status is not reset, unlike
        // in onCheckPlatformUpdate.
        if (const auto t559 = ModelProvider::getModel<T559Model>())
            emit t559->sigCheckPlatformUpdateAck(gameId, succeeded(result) && required);
    });
}

// ---- the K204 title ----

void GameManager::connectK204Signals()
{
    // Covers editions 0 to 3, with 3 included. An edition without a model is skipped and the
    // others are still connected.
    for (int edition = 0; edition <= 3; ++edition) {
        if (const auto model = K204Model::modelForEdition(edition))
            connect(model.get(), &K204Model::sigGPUConfig, this, &GameManager::onGPUConfig,
                    Qt::QueuedConnection);
    }
}

void GameManager::onGPUConfig(int game)
{
    // The lookup goes by game id, not by the edition number used when connecting, so the value in
    // the signal must be a game id.
    if (const auto model = K204Model::modelForGameId(game))
        model->requestGpuConfig();
}
