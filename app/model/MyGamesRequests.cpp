// The game library model's web requests. Each reply is judged with respHasError (which runs the
// session handlers and reports an unresolved host), kept in the tables when it succeeded, and
// handed to the caller on the GUI thread, unless the model is gone.
#include "MyGamesModel.h"

#include "ConfigResp.h"
#include "DistributionResp.h"
#include "LibraryResp.h"
#include "LogicRequest.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "StartupResp.h"
#include "StoreResp.h"
#include "T559Model.h"
#include "UserResp.h"
#include "WeakSelf.h"

#include <spdlog/spdlog.h>

#include <QTextCodec>

namespace {

// The one code besides 200 that queryQrCode passes on to its listeners.
constexpr int kQrCodeExpired = 1345;
// The fixed id that getDriftwingServerInfo puts into sigServerInfo, since its own id parameter is
// not read.
constexpr int kDriftwingGameId = 43;

// The reply handler of a request: `handle(model, response)` runs while the model lives.
template <class Resp, class Handle>
LogicRequest::Callback<Resp> onReply(MyGamesModel *model, Handle handle)
{
    // The locked handle stays in scope while the handler runs. When the lock fails the handler is
    // skipped, so a caller's callback may never run and must not be the only place that frees
    // something.
    return [weak = weakSelf(model), handle = std::move(handle)](Resp response) mutable {
        if (const auto self = weak.lock())
            handle(*self, response);
    };
}

// Lets each request be made without a callback: calling an empty std::function would throw
// std::bad_function_call.
template <class Callback, class... Args>
void call(const Callback &callback, Args &&...args)
{
    if (callback)
        callback(std::forward<Args>(args)...);
}

// The id under which the web API delivers a game's content.
int downloadGameId(int gameId)
{
    // The mapped id is meant for the request alone. getGameDownloadInfo asks for 51 on behalf of
    // 49 but keeps the reply under 49, where readers look for it.
    if (gameId == 49)
        return 51;
    if (gameId == 37) {
        // Game 37 leaves the choice to T559Model; without that model the id stays 37.
        if (const auto t559 = ModelProvider::getModel<T559Model>())
            return t559->GetGameDownloadGameId();
    }
    return gameId;
}

// A title file carries no reply code: it arrived when its HTTP status was a success. A failed
// fetch goes through the common check, which reports an unresolved host as a network error.
bool titleFileFailed(const ResponseBase &response)
{
    // The order matters: with a successful HTTP status the right side is not evaluated, so a plain
    // text file is never judged by a reply code it does not have.
    return !response.ok && MyGamesModel::respHasError(response, MyGamesModel::kModelId);
}

// A title's text file goes to the caller as it came: the body, or the error body.
LogicRequest::Callback<ResponseBase> titleTextReply(
    MyGamesModel *model, MyGamesModel::Callback<MyGames::R418Version::Res> callback)
{
    // The check is called for its side effects and its result dropped, because the caller gets the
    // body in both cases and reads success from the ModelResult. The P731 getters hand their
    // callbacks in here too, so their Res types must stay compatible with R418Version::Res.
    return onReply<ResponseBase>(model, [callback](MyGamesModel &, const ResponseBase &response) {
        titleFileFailed(response);
        call(callback, makeModelResult(response), MyGames::R418Version::Res{response.raw});
    });
}

void emitNetworkError()
{
    // For requests that do not go through respHasError and so have to report an unresolved host
    // themselves.
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigNetworkError();
}

} // namespace

// ---- the library ----

void MyGamesModel::getInstalledGameListBrief(
    int force, int focusAppId, Callback<std::vector<CommonDataType::InstalledGameBrief>> callback)
{
    LogicRequest().getGameLibraryAppBriefList(force, focusAppId, onReply<InstalledGamesBriefResp>(
        this, [callback](MyGamesModel &self, const InstalledGamesBriefResp &response) {
            // The reply replaces the whole list, so a game absent from it is gone from the names
            // that getSavedAccountName and getInstallDirForGame look up. After a failure the old
            // list stays, while the caller gets an empty one.
            const bool ok = !respHasError(response, kModelId);
            if (ok) {
                // The guard ends with this block, before the callback runs. The mutex is not
                // recursive, so a callback that calls a locking getter would otherwise block its
                // own thread. The other handlers below keep to the same pattern.
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_brief = response.data;
            }
            call(callback, makeModelResult(response),
                 ok ? response.data : std::vector<CommonDataType::InstalledGameBrief>());
        }));
}

void MyGamesModel::getGameLibraryAppForce(int gameId, int force, Callback<AppInfo> callback)
{
    LogicRequest().getGameLibraryAppForce(gameId, force, onReply<InstalledGameResp>(
        this, [callback](MyGamesModel &self, const InstalledGameResp &response) {
            const bool ok = !respHasError(response, kModelId);
            // The entry goes through storeEntry, like the replies fetched for names and folders,
            // and m_mutex is not held around that call.
            if (ok)
                self.storeEntry(response.data);
            call(callback, makeModelResult(response), ok ? response.data : AppInfo());
        }));
}

void MyGamesModel::getGameLibraryAppActivityNews(int gameId, Callback<AppActivityNewsData> callback)
{
    LogicRequest().getGameLibraryAppActivityNews(gameId, onReply<AppActivityNewsResp>(
        this, [gameId, callback](MyGamesModel &self, const AppActivityNewsResp &response) {
            // After a failure the caller gets empty news, but news stored earlier for this game
            // remain in the table.
            const bool ok = !respHasError(response, kModelId);
            if (ok) {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_activityNews[gameId] = response.data;
            }
            call(callback, makeModelResult(response), ok ? response.data : AppActivityNewsData());
        }));
}

void MyGamesModel::fetchTouristGame(int gameId, Callback<AppInfo> callback)
{
    LogicRequest().getGameLibraryApp(gameId, onReply<InstalledGameResp>(
        this, [callback](MyGamesModel &self, const InstalledGameResp &response) {
            const bool ok = !respHasError(response, kModelId);
            // The reply goes into a single slot of its own and not through storeEntry, so a
            // tourist game leaves the library entries alone. The next successful fetch replaces
            // it.
            if (ok) {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_touristGame = response.data;
            }
            call(callback, makeModelResult(response), ok ? response.data : AppInfo());
        }));
}

void MyGamesModel::fetchAppGroup(int gameId, Callback<AppGroupData> callback)
{
    LogicRequest().getGameLibraryAppGroup(gameId, onReply<AppGroupResp>(
        this, [gameId, callback](MyGamesModel &self, const AppGroupResp &response) {
            const bool ok = !respHasError(response, kModelId);
            if (ok) {
                // Groups are filed under their main app, so asking for a branch or for the main
                // app fills the same slot. If the reply for 81 names 1 as main app, it goes to
                // m_appGroups[1]; with a main id of 0 it goes to m_appGroups[81].
                const int mainId = response.data.group_main_app_id > 0
                                       ? response.data.group_main_app_id : gameId;
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_appGroups[mainId] = response.data;
            }
            call(callback, makeModelResult(response), ok ? response.data : AppGroupData());
        }));
}

void MyGamesModel::appDownloadCheck(int gameId, bool onSsd,
                                    Callback<CommonDataType::AppDownloadCheckItem> callback)
{
    // The API takes lists of ids and SSD flags; this sends one of each, so the two must keep the
    // same length and order if more are ever sent.
    LogicRequest().getGameLibraryAppDownloadCheck({std::to_string(gameId)}, {onSsd ? 1 : 0},
                                                  onReply<AppDownloadCheckResp>(
        this, [gameId, callback](MyGamesModel &, const AppDownloadCheckResp &response) {
            // Stays at its defaults when the check fails or the list has no entry for this game.
            // The ModelResult reveals the first case; in the second the item's app_id is what
            // differs.
            CommonDataType::AppDownloadCheckItem item;
            if (!respHasError(response, kModelId)) {
                for (const auto &entry : response.data.list) {
                    if (entry.app_id == gameId)
                        item = entry;
                }
            }
            call(callback, makeModelResult(response), item);
        }));
}

void MyGamesModel::checkPlatformUpdate(int gameId, Callback<bool> callback)
{
    LogicRequest().getGameLibraryAppPlatformCheck({std::to_string(gameId)}, onReply<AppPlatformCheckResp>(
        this, [gameId, callback](MyGamesModel &, const AppPlatformCheckResp &response) {
            // Starts as false, so a failed check or a reply without this game does not demand a
            // platform update. A caller that must tell these from a real "no" has to look at the
            // ModelResult.
            bool required = false;
            if (!respHasError(response, kModelId)) {
                for (const AppPlatformCheckItem &entry : response.data.list) {
                    if (entry.app_id == gameId)
                        required = entry.platform_update_required;
                }
            }
            call(callback, makeModelResult(response), required);
        }));
}

void MyGamesModel::gameRelateCheck(int gameId, Callback<GameRelateCheckData> callback)
{
    LogicRequest().postGameLibraryAppPrecheck(gameId, onReply<GameRelateCheckResp>(
        this, [gameId, callback](MyGamesModel &self, const GameRelateCheckResp &response) {
            // The result is also kept per game. A failed check hands out empty data but does not
            // clear the result of an earlier one.
            const bool ok = !respHasError(response, kModelId);
            if (ok) {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_checkResults[gameId] = response.data;
            }
            call(callback, makeModelResult(response), ok ? response.data : GameRelateCheckData());
        }));
}

void MyGamesModel::hideGameOnServer(int gameId, bool hide, Callback<bool> callback)
{
    LogicRequest().postGameLibraryHiddenApp(gameId, hide ? 1 : 0, onReply<ResponseBase>(
        this, [callback](MyGamesModel &, const ResponseBase &response) {
            // The flag says whether the request succeeded, not whether the game is now hidden:
            // showing a game again successfully also yields true. No table is changed here.
            call(callback, makeModelResult(response), !respHasError(response, kModelId));
        }));
}

void MyGamesModel::removeGameFromCurrentAccount(int gameId)
{
    LogicRequest().postGameLibraryAppRemove(gameId, onReply<ResponseBase>(
        this, [gameId](MyGamesModel &self, const ResponseBase &response) {
            // The outcome is announced by signal, for failures too (with false), so a listener can
            // end its waiting state. The model's own tables are left as they are.
            emit self.sigRemoveGameFromServer(gameId, !respHasError(response, kModelId));
        }));
}

void MyGamesModel::updateDlcRedPoint(int gameId)
{
    // Sent with an empty handler: nobody is told of the outcome, and an error does not reach
    // respHasError through this class.
    LogicRequest().postGameLibraryAppRemoveDlcRedPoint(std::to_string(gameId), {});
}

void MyGamesModel::resetAllGameLibraryApps()
{
    // Also sent without a handler. The tables here keep their contents until later fetches replace
    // them.
    LogicRequest().postGameLibraryAppResetAll({});
}

void MyGamesModel::checkDownloadLimit(int gameId)
{
    LogicRequest().getGameLibraryAppDownloadLimitStatus(gameId, onReply<DownloadLimitResp>(
        this, [gameId](MyGamesModel &self, const DownloadLimitResp &response) {
            // The signal goes out for both answers, limited or not, but not for a failed check; a
            // listener then keeps the state it had.
            if (!respHasError(response, kModelId))
                emit self.sigDownloadLimit(gameId, response.data.is_limited);
        }));
}

void MyGamesModel::getRegLimitStatus(int gameId, Callback<RegLimitStatusData> callback)
{
    LogicRequest().getGameLibraryAppRegLimitStatus(gameId, onReply<RegLimitStatusResp>(
        this, [callback](MyGamesModel &, const RegLimitStatusResp &response) {
            // Nothing is stored, so each call asks the server again, and a failure yields default
            // data.
            const bool ok = !respHasError(response, kModelId);
            call(callback, makeModelResult(response), ok ? response.data : RegLimitStatusData());
        }));
}

void MyGamesModel::reportStartupTipsShown(int gameId)
{
    LogicRequest().postGameLibraryAppStartupTipsAction(
        gameId, onReply<ResponseBase>(this, [](MyGamesModel &, const ResponseBase &response) {
            // Called for its side effects alone, such as the session handlers; there is no caller
            // to inform.
            respHasError(response, kModelId);
        }));
}

void MyGamesModel::searchTopN(const std::string &keyword, Callback<MyGames::Search::Res> callback)
{
    LogicRequest().postAppSearchTopN(keyword, onReply<SearchTopNResp>(
        this, [callback](MyGamesModel &self, const SearchTopNResp &response) {
            const bool ok = !respHasError(response, kModelId);
            // The model keeps one search result, that of the last successful reply to arrive. A
            // failed search leaves it in place while the caller gets an empty result.
            if (ok) {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_lastSearch = response.data;
            }
            call(callback, makeModelResult(response), ok ? response.data : SearchTopNData());
        }));
}

// ---- content distribution ----

void MyGamesModel::getGameDownloadInfo(MyGames::DownloadGame::Req request,
                                       Callback<MyGames::DownloadGame::Res> callback, int)
{
    // The caller's id is kept apart from the mapped one in the request, since m_downloadInfo is
    // filled under the id the library uses.
    const int gameId = request.gameId;
    LogicRequest().getFileDistributionDownloadApp(
        downloadGameId(gameId), request.versionCode, request.grayScaleTags, false, request.dlcs,
        onReply<GameDownloadInfoResp>(this, [gameId, callback](MyGamesModel &self,
                                                                const GameDownloadInfoResp &response) {
            const bool ok = !respHasError(response, kModelId);
            if (ok) {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_downloadInfo[gameId] = response.data;
            }
            call(callback, makeModelResult(response), ok ? response.data : GameDownloadInfoData());
        }));
}

void MyGamesModel::getGameBuildInfo(MyGames::GameBuildInfo::Req request,
                                    Callback<MyGames::GameBuildInfo::Res> callback)
{
    // A plain query: the builds go to the caller, and neither the build tables nor
    // sigBuildInfoUpdated are touched. getGameLastBuild sends the same request and does both.
    LogicRequest().getFileDistributionLatestBuild(request.appIds, request.grayScaleTags, request.dlcs,
                                                  onReply<GameLastBuildResp>(
        this, [callback](MyGamesModel &, const GameLastBuildResp &response) {
            MyGames::GameBuildInfo::Res builds;
            if (!respHasError(response, kModelId))
                builds.builds = response.data.apps;
            call(callback, makeModelResult(response), builds);
        }));
}

void MyGamesModel::getGameLastBuild(MyGames::GameBuildInfo::Req request,
                                    Callback<MyGames::GameBuildInfo::Res> callback)
{
    // Copied for the reply handler, which can run after `request` is gone. The tags are stored
    // beside each build, so the model still knows which tags a build was asked with.
    const std::string tags = request.grayScaleTags;
    LogicRequest().getFileDistributionLatestBuild(request.appIds, request.grayScaleTags, request.dlcs,
                                                  onReply<GameLastBuildResp>(
        this, [tags, callback](MyGamesModel &self, const GameLastBuildResp &response) {
            MyGames::GameBuildInfo::Res builds;
            if (!respHasError(response, kModelId)) {
                builds.builds = response.data.apps;
                // The ids are collected while the tables are being filled, so that the signal can
                // be emitted after the lock is released; its slots may then read the new builds
                // from the model.
                std::vector<int> ids;
                {
                    std::lock_guard<std::mutex> lock(self.m_mutex);
                    for (const GameLastBuildItem &build : builds.builds) {
                        self.m_lastBuilds[build.app_id] = build;
                        self.m_lastBuildTags[build.app_id] = tags;
                        ids.push_back(build.app_id);
                    }
                }
                // Comes before the callback, so directly connected listeners are told first. A
                // successful reply without builds still emits, with an empty list.
                emit self.sigBuildInfoUpdated(ids);
            }
            call(callback, makeModelResult(response), builds);
        }));
}

void MyGamesModel::getGameUpdateInfo(MyGames::GameUpdateInfo::Req request,
                                     Callback<MyGames::GameUpdateInfo::Res> callback)
{
    // The request carries the id as text, while the table is keyed by number. Text that is not a
    // number gives 0, and the reply would then be stored under 0; the text itself is sent
    // unchanged.
    const int gameId = QString::fromStdString(request.gameId).toInt();
    LogicRequest().getFileDistributionMainContentDifference(
        request.gameId, request.versionCode, request.updateVersionCode, request.grayScaleTags,
        request.dlcs, request.targetDlcs,
        onReply<GameUpdateResp>(this, [gameId, callback](MyGamesModel &self,
                                                         const GameUpdateResp &response) {
            const bool ok = !respHasError(response, kModelId);
            if (ok) {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_updateInfo[gameId] = response.data;
            }
            call(callback, makeModelResult(response), ok ? response.data : GameUpdateData());
        }));
}

void MyGamesModel::fetchDownloadToolApp(int toolAppId, Callback<MyGames::DownloadToolApp::Res> callback)
{
    LogicRequest().getFileDistributionDownloadToolApp(toolAppId, onReply<GameDownloadInfoResp>(
        this, [toolAppId, callback](MyGamesModel &self, const GameDownloadInfoResp &response) {
            MyGames::DownloadToolApp::Res tool;
            if (!respHasError(response, kModelId)) {
                // Name and icon are copied out of the download data, which is also passed on
                // whole, so the caller needs no second request for them.
                tool = {response.data.display_name, response.data.icon, response.data};
                std::lock_guard<std::mutex> lock(self.m_mutex);
                // The tool-app model downloads from it (getDownloadData).
                self.m_downloadInfo[toolAppId] = response.data;
                // Both tables are filled under one lock, so a reader that takes the mutex cannot
                // find a tool app without its download data. The texts are converted to QString
                // here.
                self.m_toolApps[toolAppId] = {toolAppId, {}, {},
                                              QString::fromStdString(tool.displayName),
                                              QString::fromStdString(tool.icon)};
            }
            call(callback, makeModelResult(response), tool);
        }));
}

void MyGamesModel::reportDownload(MyGames::DownloadReport record)
{
    // Sent without a handler, so a lost report has no effect on the download it describes.
    LogicRequest().postFileDistributionReport(record.appId, record.message, record.code,
                                              record.downloadMode, record.scene, {});
}

void MyGamesModel::requestGameNetworkProbConfig(int gameId,
                                                Callback<MyGames::NetworkProbConfig::Res> callback)
{
    LogicRequest().getNetworkProbeConfig(gameId, onReply<NetworkProbConfigResp>(
        this, [gameId, callback](MyGamesModel &self, const NetworkProbConfigResp &response) {
            // Stored per game on success. On failure the caller gets a default configuration,
            // while one stored earlier stays available in the model.
            const bool ok = !respHasError(response, kModelId);
            if (ok) {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_networkProbe[gameId] = response.data;
            }
            call(callback, makeModelResult(response), ok ? response.data : NetworkProbConfigData());
        }));
}

// ---- start-up and play session ----

void MyGamesModel::getStartupTips(int gameId, Callback<std::string> callback)
{
    LogicRequest().getGameLibraryAppStartupTips(gameId, onReply<StartupTipResp>(
        this, [callback](MyGamesModel &, const StartupTipResp &response) {
            // An empty text can mean a failed request or a game without a tip; the ModelResult
            // tells them apart.
            const bool ok = !respHasError(response, kModelId);
            call(callback, makeModelResult(response), ok ? response.data.startup_tips : std::string());
        }));
}

void MyGamesModel::startupCheck(int gameId, bool onSsd, Callback<MyGames::StartupCheck::Res> callback)
{
    // This API takes the SSD flag as text, "1" or "0", where the download check takes it as a
    // number.
    LogicRequest().getGameLibraryAppStartupCheck({std::to_string(gameId)}, {onSsd ? "1" : "0"},
                                                 onReply<StartupCheckResp>(
        this, [gameId, callback](MyGamesModel &, const StartupCheckResp &response) {
            const bool ok = !respHasError(response, kModelId);
            MyGames::StartupCheck::Res entry;
            // One id was sent, so the first entry is taken as the answer without comparing its id.
            if (ok && !response.data.list.empty()) {
                entry = response.data.list.front();
            } else {
                SPDLOG_WARN("startupCheck of game {} failed (code {}) or is empty: the game may start",
                            gameId, response.code);
                // A failed or empty check lets the game start, so a server outage does not lock
                // players out. The ModelResult still carries the failure, and the id is filled in
                // so that the entry looks like a regular answer.
                entry.app_id = gameId;
                entry.can_startup = true;
            }
            call(callback, makeModelResult(response), entry);
        }));
}

void MyGamesModel::startupGame(int gameId, std::function<void(ModelResult)> callback)
{
    LogicRequest().postGameLibraryAppStartup(gameId, onReply<AppStartupResp>(
        this, [gameId, callback](MyGamesModel &self, const AppStartupResp &response) {
            // The start record stays in the model and the callback gets the ModelResult alone. It
            // is stored before the callback runs, so the caller can read it from there. A failed
            // start leaves the record of an earlier one.
            if (!respHasError(response, kModelId)) {
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_startRecords[gameId] = response.data;
            }
            call(callback, makeModelResult(response));
        }));
}

void MyGamesModel::appTick(std::int64_t packed, std::function<void(ModelResult)> callback)
{
    // Two 32-bit ids travel in one value: the game in the low half, the tick record in the high
    // half. Record 7 of game 45 is 7 × 4294967296 + 45 = 30064771117, which unpacks to 45 and 7.
    const int gameId = static_cast<std::int32_t>(packed & 0xffffffff);
    // Going through the unsigned type makes the shift fill with zeros; the cast to 32 bits then
    // restores the sign of the record id.
    const int tickRecordId = static_cast<std::int32_t>(static_cast<std::uint64_t>(packed) >> 32);
    LogicRequest().postGameLibraryAppTick(gameId, tickRecordId, onReply<AppTickResp>(
        this, [callback](MyGamesModel &, const AppTickResp &response) {
            // Run for the session handlers and the report of an unresolved host. The caller judges
            // the tick by the ModelResult.
            respHasError(response, kModelId);
            call(callback, makeModelResult(response));
        }));
}

void MyGamesModel::reportGameExit(std::int64_t packed, std::function<void(ModelResult)> callback)
{
    // Uses the packing of appTick, so a caller can pass the same value to both; a change to the
    // layout must be made in both methods.
    const int gameId = static_cast<std::int32_t>(packed & 0xffffffff);
    const int tickRecordId = static_cast<std::int32_t>(static_cast<std::uint64_t>(packed) >> 32);
    LogicRequest().postGameLibraryAppExit(gameId, tickRecordId, onReply<ResponseBase>(
        this, [callback](MyGamesModel &, const ResponseBase &response) {
            respHasError(response, kModelId);
            call(callback, makeModelResult(response));
        }));
}

// ---- store ----

void MyGamesModel::checkGameOwnership(int gameId, Callback<MyGames::GameOwnership::Res> callback)
{
    LogicRequest().getGameStoreAppContentGoodsOwnership(gameId, onReply<GameOwnershipResp>(
        this, [callback](MyGamesModel &, const GameOwnershipResp &response) {
            // A failed request yields default ownership data, which must not be read as "not
            // owned" before the ModelResult has been looked at.
            const bool ok = !respHasError(response, kModelId);
            call(callback, makeModelResult(response), ok ? response.data : GameOwnershipData());
        }));
}

void MyGamesModel::getFreeGameGoods(int goodsId, Callback<MyGames::GameGoodsFree::Res> callback)
{
    LogicRequest().postGameStoreAppContentGoodsFreeGain(goodsId, onReply<GameGoodsFreeGainResp>(
        this, [callback](MyGamesModel &, const GameGoodsFreeGainResp &response) {
            // The gain data reaches the caller and is not stored; the ownership is not updated
            // here either, so it takes a new checkGameOwnership call to see a change.
            const bool ok = !respHasError(response, kModelId);
            call(callback, makeModelResult(response), ok ? response.data : GameGoodsFreeGainData());
        }));
}

void MyGamesModel::getTrialGameGoods(int goodsId, Callback<MyGames::GameGoodsFree::Res> callback)
{
    LogicRequest().postGameStoreAppContentGoodsFreeTrial(goodsId, onReply<GameGoodsFreeTrialResp>(
        this, [callback](MyGamesModel &, const GameGoodsFreeTrialResp &response) {
            respHasError(response, kModelId);
            // Shares its callback type with getFreeGameGoods, but the data is a default object
            // even on success. The outcome of the trial is in the ModelResult.
            call(callback, makeModelResult(response), GameGoodsFreeGainData());
        }));
}

void MyGamesModel::getFreeGameGoodsInAppId(int appId,
                                           Callback<MyGames::GameGoodsFreeInAppId::Res> callback)
{
    LogicRequest().postGameStoreAppContentGoodsFreeGainInAppId(appId, onReply<GameGoodsFreeTrialResp>(
        this, [callback](MyGamesModel &, const GameGoodsFreeTrialResp &response) {
            respHasError(response, kModelId);
            // Here too the ModelResult carries the whole answer and the second argument is a
            // default value. The id sent is that of an app, not of goods as in the two methods
            // above.
            call(callback, makeModelResult(response), MyGames::GameGoodsFreeInAppId::Res());
        }));
}

void MyGamesModel::queryTradeOrder(int orderId, Callback<MyGames::Order::Res> callback)
{
    LogicRequest().getTradeOrder(orderId, onReply<OrderResp>(
        this, [orderId, callback](MyGamesModel &, const OrderResp &response) {
            // The callback runs for a successful reply alone, whereas the other requests of this
            // section also report failures through it. A caller that waits for an order needs its
            // own way to stop waiting. The order id is added from the request, so the caller can
            // match the answer.
            if (!respHasError(response, kModelId))
                call(callback, makeModelResult(response), MyGames::Order::Res{orderId, response.data});
        }));
}

void MyGamesModel::getServerInformation(Callback<MyGames::ServerInfo::Res> callback)
{
    LogicRequest().getConfigServerInfo(onReply<ServerInfoResp>(
        this, [callback](MyGamesModel &, const ServerInfoResp &response) {
            // Not cached; a failure gives default data together with the failed ModelResult.
            const bool ok = !respHasError(response, kModelId);
            call(callback, makeModelResult(response), ok ? response.data : ServerInfoData());
        }));
}

// ---- accounts and QR-code sign-in ----

void MyGamesModel::createQrCodeLogin(MyGames::QrCodeLogin::Req request,
                                     Callback<MyGames::QrCodeLogin::Res> callback)
{
    // Copied because the reply handler outlives `request`. The signal carries it so that a
    // listener can tell which app the code belongs to.
    const std::string appId = request.appId;
    LogicRequest().tolvQrcodeCreateLogin(request.appId, request.deviceId, request.dstGameId,
                                         onReply<QrcodeLoginResp>(
        this, [appId, callback](MyGamesModel &self, const QrcodeLoginResp &response) {
            // Judged by HTTP status and code directly, without respHasError, so a failure here
            // does not start the session handlers. The signal needs a good reply, while the
            // callback below runs in both cases.
            if (response.ok && response.code == 200)
                emit self.sigQrCodeUuid(appId, response.uuid, response.query_interval);
            else
                SPDLOG_ERROR("Http request not get qrcode uuid");
            call(callback, makeModelResult(response),
                 MyGames::QrCodeLogin::Res{response.uuid, response.query_interval});
        }));
}

void MyGamesModel::queryQrCode(MyGames::QrCodeQuery::Req request,
                               Callback<MyGames::QrCodeQuery::Res> callback)
{
    // The app id, the code's uuid and the game id are copied so that the signal can name the query
    // it answers, even when several are under way.
    const std::string appId = request.appId;
    const std::string uuid = request.uuid;
    const int gameId = request.gameId;
    LogicRequest().tolvQrcodeQuery(request.appId, request.uuid, request.lastStatus,
                                   onReply<QrcodeCodeResp>(
        this, [appId, uuid, gameId, callback](MyGamesModel &self, const QrcodeCodeResp &response) {
            const bool success = response.ok && response.code == 200;
            if (success) {
                // The uuid and its login code are written under one lock, so a reader that takes
                // the mutex never pairs the code of one query with the uuid of another. An expired
                // or failed query leaves the stored pair alone.
                std::lock_guard<std::mutex> lock(self.m_mutex);
                self.m_qrUuids[gameId] = uuid;
                self.m_qrCodes[gameId] = response.login_info.code;
            } else if (response.code == kQrCodeExpired) {
                SPDLOG_INFO("qrcode expired, resp.code:{}", response.code);
            } else {
                SPDLOG_ERROR("Http request not get qrcode uuid");
            }
            // Expiry is signalled like a success, with its own code, so a listener can react to
            // it. Other failures raise no signal and show up in the callback's ModelResult alone.
            if (success || response.code == kQrCodeExpired)
                emit self.sigQrCodeQuery(response.code, appId, uuid, response.qrcode.status,
                                         response.login_info.code, gameId);
            call(callback, makeModelResult(response),
                 MyGames::QrCodeQuery::Res{response.qrcode.status, response.login_info.code});
        }));
}

void MyGamesModel::getThirdPartyAccount(int gameId, Callback<MyGames::SavedAccount::Res> callback)
{
    LogicRequest().getThirdPartyAccount(gameId, onReply<ThirdPartyAccoutResp>(
        this, [callback](MyGamesModel &self, const ThirdPartyAccoutResp &response) {
            const bool ok = !respHasError(response, kModelId);
            // An empty account id in a good reply means that there is no account to offer: no
            // signal then, but the callback still runs. When there is one, the signal comes before
            // the callback.
            if (ok && !response.data.account_id.empty())
                emit self.sigHasRemeberAccount(response.data.account_id, response.data.account_name,
                                               response.data.login_type_icon);
            call(callback, makeModelResult(response), ok ? response.data : ThirdPartyAccoutData());
        }));
}

void MyGamesModel::deleteThirdPartyAccount(MyGames::DeleteAccount::Req request,
                                           std::function<void(ModelResult)> callback)
{
    LogicRequest().deleteThirdPartyAccount(request.gameId, request.accountId, onReply<ResponseBase>(
        this, [callback](MyGamesModel &, const ResponseBase &response) {
            // The check handles session and network errors; the ModelResult tells the caller
            // whether the account was removed. Nothing held in the model is changed.
            respHasError(response, kModelId);
            call(callback, makeModelResult(response));
        }));
}

bool MyGamesModel::getDNSInfoFromNSTool(std::function<void(DNSFromNSToolData)> callback)
{
    bool correct = false;
    LogicRequest().requestDNSFromNSTool(onReply<DNSFromNSToolResp>(
        this, [&correct, callback](MyGamesModel &, const DNSFromNSToolResp &response) {
            const bool ok = response.ok && response.code == 200;
            // This reply bypasses respHasError, so an unresolved host is reported here by hand.
            // Other failures pass without a network error signal.
            if (!response.ok && response.code == kTransportCannotResolve) {
                SPDLOG_INFO("Http request error.");
                emitNetworkError();
            }
            correct = ok && response.data.res == "correct";
            // The callback gets no ModelResult, so a failed request looks like an answer with
            // default fields.
            call(callback, ok ? response.data : DNSFromNSToolData());
        }));
    return correct;
}

// ---- title files ----

void MyGamesModel::getR418BuildInfo(Callback<MyGames::R418Version::Res> callback)
{
    // The list is handed on as unparsed text; making sense of it is left to the caller.
    LogicRequest().fetchR418PatchList(titleTextReply(this, std::move(callback)));
}

void MyGamesModel::getP731BuildInfo(Callback<MyGames::P731Version::Res> callback)
{
    // Uses the R418 reply handler, so the same rule holds: on failure the text is the error body,
    // and the ModelResult has to be looked at first.
    LogicRequest().fetchP731PatchMd5List(titleTextReply(this, std::move(callback)));
}

void MyGamesModel::getP731EngineBuildInfo(Callback<MyGames::P731EngineVersion::Res> callback)
{
    // A separate request from the patch list above; the two replies can arrive in either order.
    LogicRequest().fetchP731EngineMd5List(titleTextReply(this, std::move(callback)));
}

void MyGamesModel::getDriftwingServerInfo(int, std::function<void(ModelResult)> callback)
{
    LogicRequest().fetchDriftwingServerList(onReply<ResponseBase>(
        this, [callback](MyGamesModel &self, const ResponseBase &response) {
            if (!titleFileFailed(response)) {
                // The list is decoded as GBK. codecForName returns null when the codec is not
                // available, and the bytes are then read as UTF-8, which garbles Chinese text but
                // keeps the ASCII parts.
                QTextCodec *gbk = QTextCodec::codecForName("GBK");
                // The length is passed explicitly, so decoding does not stop at a zero byte in the
                // body.
                const QString text = gbk ? gbk->toUnicode(response.raw.data(), int(response.raw.size()))
                                         : QString::fromStdString(response.raw);
                // Parsed into a local object and copied in as a whole under the lock. Readers
                // never see a half-filled list, and text that cannot be parsed leaves the previous
                // one in place.
                DriftwingServerInfo info;
                if (parseDriftwingServerInfo(text, info)) {
                    {
                        std::lock_guard<std::mutex> lock(self.m_mutex);
                        self.m_driftwing = info;
                    }
                    // Emitted after the inner block has released the mutex, so a slot can read the
                    // new server list from the model at once.
                    emit self.sigServerInfo(kDriftwingGameId, QString());
                }
            }
            // Reports on the fetch, not on the parsing: a list that arrived but could not be
            // parsed still gives a successful result, and the missing sigServerInfo is the sign of
            // it.
            call(callback, makeModelResult(response));
        }));
}
