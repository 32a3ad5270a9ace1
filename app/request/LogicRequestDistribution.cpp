// Content distribution and store calls.
#include "DistributionResp.h"
#include "LogicRequestSend.h"
#include "LogicRequestTexts.h"
#include "StoreResp.h"

using namespace logicrequest;

void LogicRequest::getFileDistributionDownloadDlcs(int appId, Callback<AppDlcsResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/file_distribution/download_dlcs",
                  {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::getFileDistributionDownloadApp(int appId, std::string targetVersionCode,
                                                  std::string grayscaleTags, bool isRepair,
                                                  std::string v2Dlcs,
                                                  Callback<GameDownloadInfoResp> callback)
{
    if (appId <= 0)
        return;
    ParamMap params = {{"app_id", decimal(appId)}, {"version", "1"}};
    putIfNotEmpty(params, "target_version_code", targetVersionCode);
    putIfNotEmpty(params, "grayscale_tags", grayscaleTags);
    if (isRepair)
        params["is_repair"] = "1";
    putIfNotEmpty(params, "v2_dlcs", v2Dlcs);
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/file_distribution/download_app", params,
              std::move(callback));
}

void LogicRequest::getFileDistributionDownloadToolApp(int appId,
                                                      Callback<GameDownloadInfoResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/file_distribution/download_tool_app",
                  {{"app_id", decimal(appId)}, {"version", "1"}}, std::move(callback));
}

void LogicRequest::getFileDistributionLatestBuild(Texts appIds, std::string grayscaleTags,
                                                  std::string v2Dlcs,
                                                  Callback<GameLastBuildResp> callback)
{
    if (appIds.empty())
        return;
    ParamMap params = {{"app_ids", bracketed(appIds)}};
    putIfNotEmpty(params, "grayscale_tags", grayscaleTags);
    if (!v2Dlcs.empty())
        params["app_v2_dlcs"] = bracketed({v2Dlcs});
    sendQuery(Sender::Api, kMethodGet, "/app/v1/file_distribution/latest_build", params,
              std::move(callback));
}

void LogicRequest::getFileDistributionMainContentDifference(
    std::string appId, std::string originVersionCode, std::string targetVersionCode,
    std::string grayscaleTags, std::string originV2Dlcs, std::string targetV2Dlcs,
    Callback<GameUpdateResp> callback)
{
    if (appId.empty())
        return;
    ParamMap params = {{"app_id", appId}};
    putIfNotEmpty(params, "origin_version_code", originVersionCode);
    putIfNotEmpty(params, "target_version_code", targetVersionCode);
    putIfNotEmpty(params, "grayscale_tags", grayscaleTags);
    putIfNotEmpty(params, "origin_v2_dlcs", originV2Dlcs);
    putIfNotEmpty(params, "target_v2_dlcs", targetV2Dlcs);
    sendQuery(Sender::Api, kMethodGet, "/app/v1/file_distribution/main_content_difference", params,
              std::move(callback));
}

void LogicRequest::postFileDistributionReport(int appId, std::string errMsg, int code,
                                              int downloadMode, int scene,
                                              Callback<ReportResp> callback)
{
    sendBody(Sender::ApiEx, kMethodPost, "/app/v1/file_distribution/report",
             {{"app_id", appId},
              {"code", code},
              {"download_mode", downloadMode},
              {"scene", scene},
              {"err_msg", errMsg}},
             std::move(callback));
}

void LogicRequest::getDownloadClientUpgrade(Callback<CheckUpgradeResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/download_client/upgrade", {},
              std::move(callback));
}

void LogicRequest::getGameStoreAppContentGoodsOwnership(int appId,
                                                        Callback<GameOwnershipResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_store/app_content_goods/ownership",
                  {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::postGameStoreAppContentGoodsFreeGain(int goodsId,
                                                        Callback<GameGoodsFreeGainResp> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/game_store/app_content_goods/free_gain",
             {{"app_content_goods_id", decimal(goodsId)}}, std::move(callback));
}

void LogicRequest::postGameStoreAppContentGoodsFreeGainInAppId(
    int appId, Callback<GameGoodsFreeTrialResp> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/game_store/app_content_goods/free_gain",
             {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::postGameStoreAppContentGoodsFreeTrial(int goodsId,
                                                         Callback<GameGoodsFreeTrialResp> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/game_store/app_content_goods/free_trial",
             {{"app_content_goods_id", decimal(goodsId)}}, std::move(callback));
}

void LogicRequest::getExchangeCode(Callback<GetExchangeCodeResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/exchange/code", {}, std::move(callback));
}

void LogicRequest::getTradeOrder(int orderId, Callback<OrderResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/trade/order", {{"order_id", decimal(orderId)}},
              std::move(callback));
}
