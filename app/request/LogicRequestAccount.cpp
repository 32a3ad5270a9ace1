// Sign-in and account calls, and the QR-code sign-in of the account SDK service.
#include "Installed.h"
#include "LogicRequestSend.h"
#include "LogicRequestTexts.h"
#include "ReplyParsing.h"
#include "RequestContext.h"
#include "Runner.h"
#include "UserResp.h"

#include <spdlog/spdlog.h>

using namespace logicrequest;

namespace {

void sendTolv(const std::shared_ptr<RequestImpl> &request, const std::string &path,
              const ParamMap &params)
{
    request->setParams(params);
    request->doRequestTolv(kMethodGet, path);
}

} // namespace

void LogicRequest::postLogin(std::string sauthJson, std::string state, Callback<LoginResp> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/login",
             {{"sauth_json", sauthJson}, {"state", state}}, std::move(callback));
}

void LogicRequest::getLogin(std::string code, std::string guestConfirmCode, std::string state,
                            std::string loginType, Callback<LoginResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/login",
              {{"code", code},
               {"create_guest_confirm_code", guestConfirmCode},
               {"state", state},
               {"login_type", loginType}},
              std::move(callback));
}

void LogicRequest::getLoginState(std::string url, Callback<GetLoginStateResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/login/state", {{"url", url}}, std::move(callback));
}

void LogicRequest::getLoginWsToken(Callback<GetWsTokenResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/login/ws_token", {}, std::move(callback));
}

void LogicRequest::postLoginLogout(Callback<ResponseBase> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/login/logout", nullptr, std::move(callback));
}

void LogicRequest::tolvQrcodeCreateLogin(std::string gameId, std::string deviceId,
                                         std::string dstGameId, Callback<QrcodeLoginResp> callback)
{
    if (gameId.empty())
        return;
    ParamMap params
        = {{"game_id", gameId}, {"qrcode_channel_type", "2"},  {"is_remember", "2"},
           {"cv", "c0.0.0"},    {"dst_jf_game_id", dstGameId}, {"app_channel", "b27_sdk_cn"}};
    putIfNotEmpty(params, "device_id", deviceId);
    sendTolv(makeRequest<QrcodeLoginResp>(std::move(callback)).impl(),
             "/tolv/api/qrcode/create_login", params);
}

void LogicRequest::tolvQrcodeQuery(std::string gameId, std::string uuid, std::string currStatus,
                                   Callback<QrcodeCodeResp> callback)
{
    if (gameId.empty() || uuid.empty())
        return;
    ParamMap params = {{"game_id", gameId}, {"uuid", uuid}, {"cv", "c0.0.0"}};
    putIfNotEmpty(params, "curr_status", currStatus);
    sendTolv(makeRequest<QrcodeCodeResp>(std::move(callback)).impl(), "/tolv/api/qrcode/query",
             params);
}

void LogicRequest::getThirdPartyAccount(int appId, Callback<ThirdPartyAccoutResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/third_party_account", {{"app_id", decimal(appId)}},
              std::move(callback));
}

void LogicRequest::getThirdPartyAccountTicket(int appId, std::string code, std::string deviceId,
                                              std::string accountId,
                                              Callback<ThirdPartyAccounTicketResp> callback)
{
    ParamMap params = {{"app_id", decimal(appId)}, {"code", code}, {"device_id", deviceId}};
    putIfNotEmpty(params, "account_id", accountId);
    sendQuery(Sender::Api, kMethodGet, "/app/v1/third_party_account/ticket", params,
              std::move(callback));
}

void LogicRequest::getUserAgeInfo(Callback<GetUserAgeInfoResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/user/age_info", {}, std::move(callback));
}

void LogicRequest::postUserAgeInfoPinAuthorizedAction(std::string actionKey, std::string actionData,
                                                      Callback<ResponseBase> callback)
{
    // The text came from a server reply: it is held to the same depth limit as a reply.
    nlohmann::json data;
    try {
        data = replyparsing::parse(actionData);
    } catch (const nlohmann::json::exception &) {
        // Nothing is sent; the caller still gets its one answer.
        SPDLOG_WARN("pin authorized action {} not sent: its action_data is not JSON", actionKey);
        ResponseBase refused;
        refused.ok = false;
        refused.code = -1;
        refused.msg = "invalid action_data";
        Runner::runInMainThread([callback = std::move(callback), refused] {
            if (callback)
                callback(refused);
        });
        return;
    }
    sendBody(Sender::ApiEx, kMethodPost, "/app/v1/user/age_info/pin_authorized_action",
             {{"action_key", actionKey}, {"action_data", std::move(data)}}, std::move(callback));
}

void LogicRequest::getGameExtendU26StudentVerify(int finalCheck,
                                                 Callback<StudentVerifyResp> callback)
{
    sendQuery(Sender::ApiEx, kMethodGet, "/app/v1/game_extend/u26/student_verify",
              {{"final_check", decimal(finalCheck)}}, std::move(callback));
}

void LogicRequest::getTokenFpGen(Callback<TokenResp> callback)
{
    sendQuery(Sender::Api, kMethodGet, "/app/v1/token/fp/gen", {{"file_type", "2"}},
              std::move(callback));
}

void LogicRequest::getFeedbackToken(Callback<FeedbackTokenResp> callback)
{
    sendQuery(Sender::Api, kMethodGet,
              Installed<RequestContext>::current()->isSignedIn() ? "/app/v1/feedback/token"
                                                                 : "/app/v1/feedback/guest_token",
              {}, std::move(callback));
}

void LogicRequest::postClientVarskEncryptData(std::string clientIp,
                                              Callback<GetVarskEncryptData> callback)
{
    sendBody(Sender::Api, kMethodPost, "/app/v1/client/varsk_encrypt_data",
             {{"client_ip", clientIp}, {"source", "orlimarV2"}}, std::move(callback));
}
