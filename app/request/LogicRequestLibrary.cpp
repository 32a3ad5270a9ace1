// Game library calls.
#include "LibraryResp.h"
#include "LogicRequestSend.h"
#include "LogicRequestTexts.h"

using namespace logicrequest;

void LogicRequest::getGameLibraryAppBriefList(int force, int focusAppId,
                                              Callback<InstalledGamesBriefResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app/brief_list",
              {{"force", decimal(force)}, {"focus_app_id", decimal(focusAppId)}},
              std::move(callback));
}

void LogicRequest::getGameLibraryApp(int appId, Callback<InstalledGameResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app",
                  {{"app_id", decimal(appId)}, {"force", "1"}}, std::move(callback));
}

void LogicRequest::getGameLibraryAppForce(int appId, int force,
                                          Callback<InstalledGameResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app",
                  {{"app_id", decimal(appId)}, {"force", decimal(force)}}, std::move(callback));
}

void LogicRequest::getGameLibraryAppSpecific(int appId, Callback<SpecificGameResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app",
                  {{"app_id", decimal(appId)}, {"force", "1"}}, std::move(callback));
}

void LogicRequest::getGameLibraryAppGroup(int appId, Callback<AppGroupResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app_group",
                  {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::getGameLibraryAppActivityNews(int appId, Callback<AppActivityNewsResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app/activity_news",
                  {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::getGameLibraryAppOwnership(std::string jfGameId,
                                              Callback<GameOwnershipExResp> callback)
{
    if (!jfGameId.empty())
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app/ownership",
                  {{"jf_game_id", jfGameId}}, std::move(callback));
}

void LogicRequest::getGameLibraryAppDownloadCheck(Texts appIds, std::vector<int> installedOnSsd,
                                                  Callback<AppDownloadCheckResp> callback)
{
    if (!appIds.empty())
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app/download_check",
                  {{"app_ids", bracketed(appIds)},
                   {"installed_on_ssd", bracketed(decimals(installedOnSsd))}},
                  std::move(callback));
}

void LogicRequest::getGameLibraryAppPlatformCheck(Texts appIds,
                                                  Callback<AppPlatformCheckResp> callback)
{
    if (!appIds.empty())
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app/platform_check",
                  {{"app_ids", bracketed(appIds)}}, std::move(callback));
}

void LogicRequest::getGameLibraryAppDownloadLimitStatus(int appId,
                                                        Callback<DownloadLimitResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app/download_limit/status",
              {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::getGameLibraryAppRegLimitStatus(int appId, Callback<RegLimitStatusResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/app/reg_limit/status",
                  {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::postGameLibraryAppPrecheck(int appId, Callback<GameRelateCheckResp> callback)
{
    const ParamMap texts = {{"app_id", decimal(appId)}};
    sendBody(Sender::ApiEx, kMethodPost, "/app/v1/game_library/app/precheck", texts,
             std::move(callback));
}

void LogicRequest::getGameLibraryHiddenAppList(Callback<HiddenGamesResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/game_library/hidden_app/list", {},
              std::move(callback));
}

void LogicRequest::postGameLibraryHiddenApp(int appId, int isHidden,
                                            Callback<ResponseBase> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/game_library/hidden_app",
             {{"app_id", decimal(appId)}, {"is_hidden", decimal(isHidden)}}, std::move(callback));
}

void LogicRequest::postGameLibraryAppRemove(int appId, Callback<ResponseBase> callback)
{
    if (appId > 0)
        sendBody(Sender::Api, kMethodPost, "/app/v1/game_library/app/remove",
                 {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::postGameLibraryAppRemoveDlcRedPoint(std::string appId,
                                                       Callback<RiriVucRedPointResp> callback)
{
    if (!appId.empty())
        sendBody(Sender::Api, kMethodPost, "/app/v1/game_library/app/remove_dlc_red_point",
                 {{"app_id", appId}}, std::move(callback));
}

void LogicRequest::postGameLibraryAppResetAll(Callback<ResponseBase> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/game_library/app/reset_all", nullptr,
             std::move(callback));
}

void LogicRequest::deleteThirdPartyAccount(int appId, std::string accountId,
                                           Callback<ResponseBase> callback)
{
    // The id comes from a server reply: it must stay one segment below the collection.
    if (accountId.empty() || accountId == "." || accountId == "..")
        return;
    sendQuery(Sender::Api, kMethodDelete, "/app/v1/third_party_account/" + pathSegment(accountId),
              {{"app_id", decimal(appId)}}, std::move(callback));
}
