// The typed web API calls, one member per endpoint.
//
// A caller makes a LogicRequest, calls one member with its arguments and a completion, and drops
// it; the member returns at once. The exchange runs on the global thread pool and the completion
// receives a copy of the typed reply on the GUI thread (requestDNSFromNSTool: on the calling
// thread, before it returns). A member whose argument check fails sends nothing, logs nothing
// and releases its completion without calling it; the checks are named with each member.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ResponseBase;
struct AppActivityNewsResp;
struct AppDlcsResp;
struct AppDownloadCheckResp;
struct AppGroupResp;
struct AppPlatformCheckResp;
struct AppStartupResp;
struct AppTickResp;
struct BehaviorConfigResp;
struct CheckUpgradeResp;
struct DNSFromNSToolResp;
struct DownloadLimitResp;
struct FeedbackTokenResp;
struct FriendListResp;
struct FriendListUserSearchResp;
struct FriendRequestCountResp;
struct FriendRequestListResp;
struct FriendResp;
struct FriendStatusListResp;
struct GameDownloadInfoResp;
struct GameGoodsFreeGainResp;
struct GameGoodsFreeTrialResp;
struct GameLastBuildResp;
struct GameOwnershipExResp;
struct GameOwnershipResp;
struct GameRelateCheckResp;
struct GameUpdateResp;
struct GetAppInitConfgisResp;
struct GetDiscussionSectionsResp;
struct GetExchangeCodeResp;
struct GetLoginStateResp;
struct GetUserAgeInfoResp;
struct GetUserInfoResp;
struct GetVarskEncryptData;
struct GetWsTokenResp;
struct GPUConfigResp;
struct GreyControlResp;
struct HiddenGamesResp;
struct InstalledGameResp;
struct InstalledGamesBriefResp;
struct LoginResp;
struct NetworkProbConfigResp;
struct NotificationListResp;
struct NotificationMarkReadResp;
struct NotificationStausResp;
struct OrderResp;
struct PatchInfoResp;
struct PostBehaviorResp;
struct PostFilePickerResp;
struct PushRules;
struct QrcodeCodeResp;
struct QrcodeLoginResp;
struct RegLimitStatusResp;
struct ReportResp;
struct RiriVucRedPointResp;
struct RuleMarkProcessedResp;
struct SearchTopNResp;
struct ServerInfoResp;
struct SettingSocialResp;
struct SpecificGameResp;
struct StartupCheckResp;
struct StartupTipResp;
struct StickTopResp;
struct StudentVerifyResp;
struct SyncFilePicker2ServerResp;
struct ThirdPartyAccounTicketResp;
struct ThirdPartyAccoutResp;
struct TokenResp;
struct UserGameAccountListsResp;
struct UserGameAccountResp;
struct UserRemarkNameEditResp;

class LogicRequest
{
public:
    template<class Resp>
    using Callback = std::function<void(Resp)>;
    using Texts = std::vector<std::string>;

    // Game library. App ids and flags travel as decimal texts; a list of them as "[a,b]".
    void getGameLibraryAppBriefList(int force, int focusAppId,
                                    Callback<InstalledGamesBriefResp> callback);
    void getGameLibraryApp(int appId, Callback<InstalledGameResp> callback); // appId > 0
    void getGameLibraryAppForce(int appId, int force,
                                Callback<InstalledGameResp> callback);              // appId > 0
    void getGameLibraryAppSpecific(int appId, Callback<SpecificGameResp> callback); // appId > 0
    void getGameLibraryAppGroup(int appId, Callback<AppGroupResp> callback);        // appId > 0
    void getGameLibraryAppActivityNews(int appId,
                                       Callback<AppActivityNewsResp> callback); // appId > 0
    void getGameLibraryAppOwnership(std::string jfGameId,
                                    Callback<GameOwnershipExResp> callback); // not empty
    void
    getGameLibraryAppDownloadCheck(Texts appIds, std::vector<int> installedOnSsd,
                                   Callback<AppDownloadCheckResp> callback); // appIds not empty
    void getGameLibraryAppPlatformCheck(Texts appIds,
                                        Callback<AppPlatformCheckResp> callback); // not empty
    void getGameLibraryAppDownloadLimitStatus(int appId, Callback<DownloadLimitResp> callback);
    void getGameLibraryAppRegLimitStatus(int appId,
                                         Callback<RegLimitStatusResp> callback); // appId > 0
    void postGameLibraryAppPrecheck(int appId, Callback<GameRelateCheckResp> callback);
    void getGameLibraryHiddenAppList(Callback<HiddenGamesResp> callback);
    void postGameLibraryHiddenApp(int appId, int isHidden, Callback<ResponseBase> callback);
    void postGameLibraryAppRemove(int appId, Callback<ResponseBase> callback); // appId > 0
    void postGameLibraryAppRemoveDlcRedPoint(std::string appId,
                                             Callback<RiriVucRedPointResp> callback); // not empty
    void postGameLibraryAppResetAll(Callback<ResponseBase> callback);
    // The account id becomes one percent-encoded path segment; an empty id, "." or ".." sends
    // nothing.
    void deleteThirdPartyAccount(int appId, std::string accountId, Callback<ResponseBase> callback);

    // Content distribution and store. Texts are sent as given; empty optional texts are left out.
    void getFileDistributionDownloadDlcs(int appId, Callback<AppDlcsResp> callback); // appId > 0
    void getFileDistributionDownloadApp(int appId, std::string targetVersionCode,
                                        std::string grayscaleTags, bool isRepair,
                                        std::string v2Dlcs,
                                        Callback<GameDownloadInfoResp> callback); // appId > 0
    void getFileDistributionDownloadToolApp(int appId,
                                            Callback<GameDownloadInfoResp> callback); // appId > 0
    void getFileDistributionLatestBuild(Texts appIds, std::string grayscaleTags, std::string v2Dlcs,
                                        Callback<GameLastBuildResp> callback); // appIds not empty
    void getFileDistributionMainContentDifference(
        std::string appId, std::string originVersionCode, std::string targetVersionCode,
        std::string grayscaleTags, std::string originV2Dlcs, std::string targetV2Dlcs,
        Callback<GameUpdateResp> callback); // appId not empty
    void postFileDistributionReport(int appId, std::string errMsg, int code, int downloadMode,
                                    int scene, Callback<ReportResp> callback);
    void getDownloadClientUpgrade(Callback<CheckUpgradeResp> callback);
    void getGameStoreAppContentGoodsOwnership(int appId,
                                              Callback<GameOwnershipResp> callback); // appId > 0
    void postGameStoreAppContentGoodsFreeGain(int goodsId,
                                              Callback<GameGoodsFreeGainResp> callback);
    void postGameStoreAppContentGoodsFreeGainInAppId(int appId,
                                                     Callback<GameGoodsFreeTrialResp> callback);
    void postGameStoreAppContentGoodsFreeTrial(int goodsId,
                                               Callback<GameGoodsFreeTrialResp> callback);
    void getExchangeCode(Callback<GetExchangeCodeResp> callback);
    void getTradeOrder(int orderId, Callback<OrderResp> callback);

    // Title files, by full address, without the common headers. The raw fetches hand the file
    // back in `raw`; the addresses of the environment are asked for at call time.
    void fetchDriftwingServerList(Callback<ResponseBase> callback);
    void fetchR418PatchList(Callback<ResponseBase> callback);
    void fetchP731PatchMd5List(Callback<ResponseBase> callback);
    void fetchP731EngineMd5List(Callback<ResponseBase> callback);
    void fetchT559LauncherConfig(Callback<ResponseBase> callback);
    void fetchK204GpuConfig(std::string url, Callback<GPUConfigResp> callback);
    void fetchT559GreyControl(std::string url, Callback<GreyControlResp> callback);
    void fetchT559PatchInfo(std::string url, Callback<PatchInfoResp> callback);

    // Friends and users. A page travels as the compact JSON text {"cursor","p_size"}.
    void postFriendRequest(std::string userId, Callback<ResponseBase> callback);
    void postFriendCancel(std::string userId, Callback<ResponseBase> callback);
    void getFriendRequestCount(Callback<FriendRequestCountResp> callback);
    void getFriendRequestList(nlohmann::json page, Callback<FriendRequestListResp> callback);
    void postFriendRequestApprove(int requestId, Callback<ResponseBase> callback);
    void postFriendRequestReject(int requestId, Callback<ResponseBase> callback);
    void getFriendList(std::string cursor, int pageSize, Callback<FriendListResp> callback);
    void getFriendPinTopList(std::string cursor, int pageSize, Callback<FriendListResp> callback);
    void postFriendPinTop(std::string userId, bool pin, Callback<StickTopResp> callback);
    void setFriendRemarkName(std::string userId, std::string remarkName,
                             Callback<UserRemarkNameEditResp> callback);
    // An empty id asks for the signed-in user's own record.
    void getUser(std::string userId, Callback<GetUserInfoResp> callback);
    void getUserEx(std::string userId, Callback<FriendResp> callback);
    void getUserOnlineStatus(std::string ids, Callback<FriendStatusListResp> callback);
    void getUserGameAccount(std::string userId, Callback<UserGameAccountResp> callback);
    void getUserGameAccountList(std::string ids, Callback<UserGameAccountListsResp> callback);
    void getUserSearch(std::string keyword, std::string cursor, int pageSize,
                       Callback<FriendListUserSearchResp> callback);

    // Sign-in and account.
    void postLogin(std::string sauthJson, std::string state, Callback<LoginResp> callback);
    void getLogin(std::string code, std::string guestConfirmCode, std::string state,
                  std::string loginType, Callback<LoginResp> callback);
    void getLoginState(std::string url, Callback<GetLoginStateResp> callback);
    void getLoginWsToken(Callback<GetWsTokenResp> callback);
    void postLoginLogout(Callback<ResponseBase> callback);
    void tolvQrcodeCreateLogin(std::string gameId, std::string deviceId, std::string dstGameId,
                               Callback<QrcodeLoginResp> callback); // gameId not empty
    void tolvQrcodeQuery(std::string gameId, std::string uuid, std::string currStatus,
                         Callback<QrcodeCodeResp> callback); // gameId and uuid not empty
    void getThirdPartyAccount(int appId, Callback<ThirdPartyAccoutResp> callback);
    void getThirdPartyAccountTicket(int appId, std::string code, std::string deviceId,
                                    std::string accountId,
                                    Callback<ThirdPartyAccounTicketResp> callback);
    void getUserAgeInfo(Callback<GetUserAgeInfoResp> callback);
    // The action data is a JSON text, sent as its value. When it is not JSON nothing is sent: a
    // warning names the action key, and the completion runs once on the GUI thread with ok false,
    // code -1 and msg "invalid action_data".
    void postUserAgeInfoPinAuthorizedAction(std::string actionKey, std::string actionData,
                                            Callback<ResponseBase> callback);
    void getGameExtendU26StudentVerify(int finalCheck, Callback<StudentVerifyResp> callback);
    void getTokenFpGen(Callback<TokenResp> callback);
    // The signed-in user's token, or the guest token when nobody is signed in.
    void getFeedbackToken(Callback<FeedbackTokenResp> callback);
    void postClientVarskEncryptData(std::string clientIp, Callback<GetVarskEncryptData> callback);

    // Message box and push rules.
    void getMessageBoxMessages(int pageIndex, int pageSize,
                               Callback<NotificationListResp> callback); // both >= 1
    void getMessageBoxMessagesFiltered(int pageIndex, int pageSize, int pageView, int status,
                                       Callback<NotificationListResp> callback); // both >= 1
    void getMessageBoxUnread(Callback<NotificationStausResp> callback);
    void postMessageBoxMessageMarkRead(int msgId, Callback<NotificationMarkReadResp> callback);
    void postMessageBoxMessageMarkPopUp(std::vector<int> msgIds, Callback<ResponseBase> callback);
    void postClientPushRuleMarkProcessed(int ruleId, Callback<RuleMarkProcessedResp> callback);

    // Game start-up and play session.
    void getGameLibraryAppStartupCheck(Texts appIds, Texts installedOnSsd,
                                       Callback<StartupCheckResp> callback);
    void getGameLibraryAppStartupTips(int appId, Callback<StartupTipResp> callback);
    void postGameLibraryAppStartupTipsAction(int appId, Callback<ResponseBase> callback);
    void postGameLibraryAppStartup(int appId, Callback<AppStartupResp> callback); // appId > 0
    void postGameLibraryAppTick(int appId, int tickRecordId,
                                Callback<AppTickResp> callback); // appId > 0
    void postGameLibraryAppExit(int appId, int tickRecordId,
                                Callback<ResponseBase> callback); // appId > 0

    // Configuration and reporting.
    void getConfigInit(Callback<GetAppInitConfgisResp> callback);
    void getConfigServerInfo(Callback<ServerInfoResp> callback);
    void getClientPushRules(Callback<PushRules> callback);
    void getUserSettings(Callback<SettingSocialResp> callback);
    // The body is a copy of the members of `settings` (an object); null sends {}.
    void postUserSettings(nlohmann::json settings, Callback<ResponseBase> callback);
    void getNetworkProbeConfig(int appId, Callback<NetworkProbConfigResp> callback); // appId > 0
    void getGameDiscussionAppSection(int appId,
                                     Callback<GetDiscussionSectionsResp> callback); // appId > 0
    void postAppSearchTopN(std::string keyword, Callback<SearchTopNResp> callback);
    void postEventClientLogUpload(std::string success, std::string failReason, std::string url,
                                  int logType, Callback<SyncFilePicker2ServerResp> callback);
    void requestBehaviorConfig(Callback<BehaviorConfigResp> callback);
    void postBehavior(std::string url, nlohmann::json headers, nlohmann::json body,
                      Callback<PostBehaviorResp> callback);
    // Synchronous: returns the response (a DNSFromNSToolResp) after the completion has run on
    // this thread; null when the process began to quit meanwhile.
    std::shared_ptr<ResponseBase> requestDNSFromNSTool(Callback<DNSFromNSToolResp> callback);
    void uploadFile(QByteArray bytes, std::string authorization,
                    Callback<PostFilePickerResp> callback);
};
