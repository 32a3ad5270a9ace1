#include "request_builders.h"

#include "aes_ecb.h"
#include "builder_steps.h"
#include "common_params.h"
#include "request_hooks.h"
#include "tolv_model.h"

#include <json/value.h>

// ---- Real name --------------------------------------------------------------------------

namespace {
const RequestRow kRealnameVerify{{"api/users/realname/verify"}, kPost, kRequestTimeoutMs,
                                 BaseUrlKind::Api,
                                 {"device_id", "token", "realname", "id_region", "id_num"}};
const RequestRow kRealnameUpdateByToken{{"api/users/realname/update_by_token"}, kPost,
                                        kRequestTimeoutMs, BaseUrlKind::Api,
                                        {"device_id", "token", "realname", "id_region", "id_num"}};
const RequestRow kQueryRealnameGuide{{"api/users/query_realname_guide"}, kGet, kRequestTimeoutMs,
                                     BaseUrlKind::RealnameGuide, {"game_id", "user_id"}};
const RequestRow kRealnameGuidePage{{"api/users/realname/guide"}, kGet, kRequestTimeoutMs,
                                    BaseUrlKind::Api, {"device_id", "token"}};
const RequestRow kFailedFacePage{{"page/assets/realname/failed_face/"}, kGet, kRequestTimeoutMs,
                                 BaseUrlKind::Api, {"device_id", "token", "scene"}};
const RequestRow kVerifySelfPage{{"page/assets/realname/verify_self/"}, kGet, kRequestTimeoutMs,
                                 BaseUrlKind::Api, {"device_id", "token", "scene"}};

RequestArgs IdentityArgs(const std::string &device_id, const std::string &token,
                         const std::string &realname, const std::string &id_region,
                         const std::string &id_num)
{
    return {{"device_id", device_id}, {"token", token}, {"realname", realname},
            {"id_region", id_region}, {"id_num", id_num}};
}
} // namespace

RealnameVerifyResponse RequestUsersRealnameVerify(const std::string &device_id,
                                                  const std::string &token,
                                                  const std::string &realname,
                                                  const std::string &id_region,
                                                  const std::string &id_num)
{
    return SendRow<RealnameVerifyResponse>(
        kRealnameVerify, IdentityArgs(device_id, token, realname, id_region, id_num));
}

RealnameVerifyResponse RequestUsersRealnameUpdateByToken(const std::string &device_id,
                                                         const std::string &token,
                                                         const std::string &realname,
                                                         const std::string &id_region,
                                                         const std::string &id_num)
{
    return SendRow<RealnameVerifyResponse>(
        kRealnameUpdateByToken, IdentityArgs(device_id, token, realname, id_region, id_num));
}

QueryRealnameGuideResponse RequestUsersQueryRealnameGuide(const std::string &user_id)
{
    QueryRealnameGuideResponse reply;
    reply.need_guide = 0;
    Send(kQueryRealnameGuide, {{"game_id", GameId()}, {"user_id", user_id}},
         reply);
    return reply;
}

std::u16string RequestUsersRealnameGuide(const std::string &device_id, const std::string &token)
{
    return WidePageUrl(kRealnameGuidePage, {{"device_id", device_id}, {"token", token}});
}

std::string RequestRealnameFailedFacePage(const std::string &device_id, const std::string &token,
                                          const std::string &scene)
{
    return PageUrl(kFailedFacePage, {{"device_id", device_id}, {"token", token}, {"scene", scene}});
}

std::string RequestRealnameVerifySelfPage(const std::string &device_id, const std::string &token,
                                          const std::string &scene)
{
    return PageUrl(kVerifySelfPage, {{"device_id", device_id}, {"token", token}, {"scene", scene}});
}

// ---- Login and token --------------------------------------------------------------------

namespace {
const RequestRow kLogin{{"games", ":game_id", "devices", ":device_id", "users"}, kPost,
                        kRequestTimeoutMs, BaseUrlKind::Api, {}, {},
                        {{"opt_fields", kSixFields}}};
const RequestRow kLogout{UserPath({"logout"}), kPost};
const RequestRow kLoginTicket{{"api/users/login/ticket"}, kPost, kRequestTimeoutMs,
                              BaseUrlKind::Api, {"device_id", "ticket", "is_remember_account"},
                              {}, {{"opt_fields", kSixFields}}};
const RequestRow kUserInfo{UserPath(), kGet, kRequestTimeoutMs, BaseUrlKind::Api, {"token"},
                           {"username", "otp_code"},
                           {{"opt_fields", kFourFields}, {"realname_status", "1"},
                            {"verify_status", "1"}}};
const RequestRow kCorvanetAuth{{"api/users/login/corvanet/auth"}, kPost, kRequestTimeoutMs,
                               BaseUrlKind::Api, {"device_id", "sso_token"}, {},
                               {{"opt_fields", kSixFields}}};
const RequestRow kCheckToken{{"api/users/check_token"}, kGet, kRequestTimeoutMs,
                             BaseUrlKind::Api,
                             {"device_id", "user_id", "token", "client_ip", "game_id"}, {}, {},
                             {{"Authorization", ":authorization"}}};
const RequestRow kDevicesUsers{UserPath(), kGet, kRequestTimeoutMs, BaseUrlKind::Api, {"token"},
                               {}, {{"cv", ""}}};
const RequestRow kReverifyMibaoResult{{"api/reverify/mibao/result"}, kGet, kRequestTimeoutMs,
                                      BaseUrlKind::Api, {"device_id", "ticket"}};
const RequestRow kPcOauthPage{{"api/users/login/pc/oauth"}, kGet, kRequestTimeoutMs,
                              BaseUrlKind::Api, {"device_id", "login_type"}, {},
                              {{"opt_fields", kSixFields}}};
const RequestRow kRegister2Page{{"register2"}, kGet, kRequestTimeoutMs, BaseUrlKind::Api,
                                {"device_id"}};
} // namespace

void RequestGamesDevicesUsersLogin(UserResponse &reply, const std::string &username,
                                   const std::string &password, const std::string &otp_code,
                                   const std::string &device_id, const std::string &device_key)
{
    PreparedRequest request = BuildRowRequest(kLogin, {{"device_id", device_id}});
    Json::Value block(Json::objectValue);
    block["username"] = username;
    block["password"] = Md5Hex(password);
    block["unique_id"] = BuildDeviceInfoJson()["unique_id"];
    if (!otp_code.empty())
        block["otp_code"] = otp_code;
    request.params["un"] = Base64(username);
    AddBlock(request, device_key, block);
    Send(request, reply);
    reply.user.user_typed_username = username;
}

void RequestGamesDevicesUsersLogout(UserLogoutResponse &reply, const std::string &user_id,
                                    const std::string &device_id, const std::string &token,
                                    const std::string &device_key)
{
    PreparedRequest request =
        BuildRowRequest(kLogout, {{"device_id", device_id}, {"user_id", user_id}});
    Json::Value block(Json::objectValue);
    block["token"] = token;
    AddBlock(request, device_key, block);
    Send(request, reply);
}

TicketLoginResponse RequestUsersLoginTicket(const std::string &device_id,
                                            const std::string &ticket, int is_remember_account)
{
    return SendRow<TicketLoginResponse>(kLoginTicket,
                                        {{"device_id", device_id},
                                         {"ticket", ticket},
                                         {"is_remember_account", Decimal(is_remember_account)}});
}

TokenLoginResponse RequestUserInfo(const std::string &user_id, const std::string &device_id,
                                   const std::string &token, const std::string &username,
                                   const std::string &otp_code)
{
    return SendRow<TokenLoginResponse>(kUserInfo, {{"user_id", user_id},
                                                   {"device_id", device_id},
                                                   {"token", token},
                                                   {"username", username},
                                                   {"otp_code", otp_code}});
}

CorvanetLoginResponse RequestUsersLoginCorvanetAuth(const std::string &device_id,
                                                    const std::string &sso_token)
{
    return SendRow<CorvanetLoginResponse>(kCorvanetAuth,
                                          {{"device_id", device_id}, {"sso_token", sso_token}});
}

void RequestUsersCheckToken(CheckTokenResponse &reply, const std::string &device_id,
                            const std::string &user_id, const std::string &token,
                            const std::string &client_ip)
{
    Send(kCheckToken,
         {{"device_id", device_id},
          {"user_id", user_id},
          {"token", token},
          {"client_ip", client_ip},
          {"game_id", GameId()},
          {"authorization", HookText(CurrentRequestHooks().billingAuth)}},
         reply);
}

void RequestGamesDevicesUsers(CheckTokenResponse &reply, const std::string &device_id,
                              const std::string &user_id, const std::string &token)
{
    Send(kDevicesUsers, {{"device_id", device_id}, {"user_id", user_id}, {"token", token}}, reply);
}

TwoStepVerifyResponse RequestReverifyMibaoResult(const std::string &device_id,
                                                 const std::string &ticket)
{
    return SendRow<TwoStepVerifyResponse>(kReverifyMibaoResult,
                                          {{"device_id", device_id}, {"ticket", ticket}});
}

std::u16string RequestUsersLoginPcOauth(const std::string &device_id, int login_type)
{
    return WidePageUrl(kPcOauthPage, {{"device_id", device_id}, {"login_type", Decimal(login_type)}});
}

std::u16string RequestRegister2(const std::string &device_id)
{
    return WidePageUrl(kRegister2Page, {{"device_id", device_id}});
}

// ---- Account information and device -----------------------------------------------------

namespace {
const RequestRow kInitPelvDevice{{"games", ":game_id", "devices"}, kPost, kRequestTimeoutMs,
                                 BaseUrlKind::Api, {"udid"}, {}, {{"init_pelv_device", "0"}}};
const RequestRow kTransformPelv{{"games", ":game_id", "devices", ":device_id", "transform_pelv"},
                                kPost};
const RequestRow kQueryUserInfo{UserPath({"info"}), kGet, kRequestTimeoutMs, BaseUrlKind::Api,
                                {"token"}, {}, {{"opt_fields", kSixFields}}};
const RequestRow kPelvLoginTicketByToken{{"api/users/get_pelv_login_ticket_by_token"}, kPost,
                                         kRequestTimeoutMs, BaseUrlKind::Api,
                                         {"device_id", "user_id", "token"}};
const RequestRow kCreateTicket{{"api/users/create_ticket"}, kPost, kRequestTimeoutMs,
                               BaseUrlKind::Api, {"device_id", "user_id", "token"}};
const RequestRow kAppealUrl{{"api", "other", "get_appeal_url"}, kGet, kRequestTimeoutMs,
                            BaseUrlKind::Api, {"token", "device_id", "scene"}};
const RequestRow kOutgoingsMobileWeb{
    {"games", ":game_id", "devices", ":device_id", "outgoings", "mobile_web"}, kGet,
    kRequestTimeoutMs, BaseUrlKind::Api, {"pelv_udid"}};
const RequestRow kOutgoings{UserPath({"outgoings", ":entry"}), kGet, kRequestTimeoutMs,
                            BaseUrlKind::Api, {"token", "pelv_udid"}};
const RequestRow kLoginMethods{{"games", ":game_id", "login_methods"}, kGet, kRequestTimeoutMs,
                               BaseUrlKind::Api, {"country_codes_hash"}};
} // namespace

DeviceResponse RequestGamesDevicesInitPelvDevice()
{
    PreparedRequest request = BuildRowRequest(kInitPelvDevice, {{"udid", DeviceUniqueId()}});
    for (const auto &[name, value] : BuildDeviceInfoJson())
        request.params[name] = value;
    DeviceResponse reply;
    Send(request, reply);
    return reply;
}

PelvDeviceResponse RequestGamesDevicesTransformPelv(const std::string &device_id,
                                                    const std::string &device_key)
{
    PreparedRequest request = BuildRowRequest(kTransformPelv, {{"device_id", device_id}});
    Json::Value block(Json::objectValue);
    for (const auto &[name, value] : BuildDeviceInfoJson())
        block[name] = value;
    block["device_id"] = device_id;
    block["udid"] = DeviceUniqueId();
    AddBlock(request, device_key, block);
    PelvDeviceResponse reply;
    Send(request, reply);
    return reply;
}

QueryUserInfoResponse RequestQueryUserInfo(const std::string &device_id,
                                           const std::string &user_id, const std::string &token)
{
    return SendRow<QueryUserInfoResponse>(
        kQueryUserInfo, {{"device_id", device_id}, {"user_id", user_id}, {"token", token}});
}

PelvLoginTicketResponse RequestUsersGetPelvLoginTicketByToken(const std::string &device_id,
                                                              const std::string &user_id,
                                                              const std::string &token)
{
    return SendRow<PelvLoginTicketResponse>(
        kPelvLoginTicketByToken, {{"device_id", device_id}, {"user_id", user_id}, {"token", token}});
}

UserTicketResponse RequestUsersCreateTicket(const std::string &device_id,
                                            const std::string &user_id, const std::string &token)
{
    return SendRow<UserTicketResponse>(
        kCreateTicket, {{"device_id", device_id}, {"user_id", user_id}, {"token", token}});
}

void RequestOtherGetAppealUrl(AppealResponse &reply, const std::string &token,
                              const std::string &device_id, const std::string &scene)
{
    Send(kAppealUrl, {{"token", token}, {"device_id", device_id}, {"scene", scene}}, reply);
}

void RequestGamesDevicesOutgoingsMobileWeb(OutgoingResponse &reply, const std::string &device_id)
{
    Send(kOutgoingsMobileWeb, {{"device_id", device_id}, {"pelv_udid", DeviceUniqueId()}}, reply);
}

void RequestOutgoings(OutgoingResponse &reply, const std::string &device_id,
                      const std::string &user_id, const std::string &entry,
                      const std::string &token)
{
    Send(kOutgoings,
         {{"device_id", device_id},
          {"user_id", user_id},
          {"entry", entry},
          {"token", token},
          {"pelv_udid", DeviceUniqueId()}},
         reply);
}

void RequestGamesLoginMethods(LoginMethodsResponse &reply, const std::string &country_codes_hash)
{
    Send(kLoginMethods, {{"country_codes_hash", country_codes_hash}}, reply);
}

// ---- Device report and data upload ------------------------------------------------------

namespace {
const RequestRow kDevicesUpload{{"api/devices/upload"}, kPost, kRequestTimeoutMs,
                                BaseUrlKind::Api, {"device_id", "udid"}};
const RequestRow kDataUpload{{"api/data/upload"}, kPost, kRequestTimeoutMs, BaseUrlKind::Api,
                             {"game_id", "device_id", "user_id", "token"}};
} // namespace

UpdateDeviceResponse RequestDevicesUpload(const std::string &device_id,
                                          const std::map<std::string, std::string> &extra)
{
    PreparedRequest request =
        BuildRowRequest(kDevicesUpload, {{"device_id", device_id}, {"udid", DeviceUniqueId()}});
    for (const auto &[name, value] : extra)
        request.params[name] = value;
    UpdateDeviceResponse reply;
    Send(request, reply);
    return reply;
}

UploadUserDataResponse RequestDataUpload(const std::string &device_id, const std::string &user_id,
                                         const std::string &token, const std::string &device_key,
                                         const std::string &kind, const Json::Value &data)
{
    PreparedRequest request = BuildRowRequest(kDataUpload, {{"game_id", GameId()},
                                                            {"device_id", device_id},
                                                            {"user_id", user_id},
                                                            {"token", token}});
    Json::Value block(Json::objectValue);
    block[kind] = data;
    block["type"] = kind;
    AddBlock(request, device_key, block);
    UploadUserDataResponse reply;
    Send(request, reply);
    return reply;
}
