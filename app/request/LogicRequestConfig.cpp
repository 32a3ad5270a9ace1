// Configuration and reporting calls, and the services beside the web API: analytics, the file
// upload and the name-service tool.
#include "AppEnvironment.h"
#include "ConfigResp.h"
#include "LibraryResp.h"
#include "LogicRequestSend.h"
#include "LogicRequestTexts.h"
#include "MessageResp.h"
#include "ServiceSettings.h"
#include "SocialResp.h"

using namespace logicrequest;

void LogicRequest::getConfigInit(Callback<GetAppInitConfgisResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/config/init", {}, std::move(callback));
}

void LogicRequest::getConfigServerInfo(Callback<ServerInfoResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/config/server_info", {}, std::move(callback));
}

void LogicRequest::getClientPushRules(Callback<PushRules> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/client_push/rules", {}, std::move(callback));
}

void LogicRequest::getUserSettings(Callback<SettingSocialResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/user_settings", {}, std::move(callback));
}

void LogicRequest::postUserSettings(nlohmann::json settings, Callback<ResponseBase> callback)
{
    nlohmann::json body = nlohmann::json::object();
    if (settings.is_object())
        body.update(settings);
    sendBody(Sender::Api, kMethodPost, "/app/v1/user_settings", std::move(body),
             std::move(callback));
}

void LogicRequest::getNetworkProbeConfig(int appId, Callback<NetworkProbConfigResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/network_probe/config",
                  {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::getGameDiscussionAppSection(int appId,
                                               Callback<GetDiscussionSectionsResp> callback)
{
    if (appId > 0)
        sendQuery(Sender::Api, kMethodGet, "/app/v1/game_discussion/app/section",
                  {{"app_id", decimal(appId)}}, std::move(callback));
}

void LogicRequest::postAppSearchTopN(std::string keyword, Callback<SearchTopNResp> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/app_search/top_n", {{"keyword", keyword}},
             std::move(callback));
}

void LogicRequest::postEventClientLogUpload(std::string success, std::string failReason,
                                            std::string url, int logType,
                                            Callback<SyncFilePicker2ServerResp> callback)
{
    sendBody(
        Sender::ApiEx, kMethodPost, "/app/v1/event/client_log_upload",
        {{"log_type", logType}, {"success", success}, {"fail_reason", failReason}, {"url", url}},
        std::move(callback));
}

void LogicRequest::requestBehaviorConfig(Callback<BehaviorConfigResp> callback)
{
    AppEnvironment &environment = AppEnvironment::instance();
    const auto request = makeRequest<BehaviorConfigResp>(std::move(callback)).impl();
    request->headers = {{"X-Auth-Token", environment.analyticsAppKey()}};
    request->doRequest(kMethodPost, environment.analyticsApiUrl() + "/sdk/project_config", true);
}

void LogicRequest::postBehavior(std::string url, nlohmann::json headers, nlohmann::json body,
                                Callback<PostBehaviorResp> callback)
{
    const auto request = makeRequest<PostBehaviorResp>(std::move(callback)).impl();
    request->headers = std::move(headers);
    request->body = std::move(body);
    request->doRequest(kMethodPost, url, true);
}

std::shared_ptr<ResponseBase>
LogicRequest::requestDNSFromNSTool(Callback<DNSFromNSToolResp> callback)
{
    const std::string address
        = ServiceSettings::text(QStringLiteral("service/nsTool/url")).toStdString();
    return makeRequest<DNSFromNSToolResp>(std::move(callback)).impl()->getDNSFromNSTool(address);
}

void LogicRequest::uploadFile(QByteArray bytes, std::string authorization,
                              Callback<PostFilePickerResp> callback)
{
    const auto request = makeRequest<PostFilePickerResp>(std::move(callback)).impl();
    request->headers = {{"Authorization", authorization}};
    request->fileData = std::move(bytes);
    request->doRequestFilePicker(kMethodPost, AppEnvironment::instance().filePickerUrl());
}
