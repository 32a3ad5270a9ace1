#include "request_builders.h"

#include "builder_steps.h"
#include "tolv_model.h"

// ---- Mobile login -----------------------------------------------------------------------

namespace {
const RequestRow kMobileGetSms{{"api/users/login/mobile/get_sms"}, kPost, kRequestTimeoutMs,
                               BaseUrlKind::Api, {"device_id", "mobile", "pelv_udid"}};
const RequestRow kMobile2SendVerifySms{{"api/users/login/mobile2/send_verify_sms"}, kGet,
                                       kRequestTimeoutMs, BaseUrlKind::Api,
                                       {"device_id", "mobile_num"}, {}, {{"method", "1"}}};
const RequestRow kMobileVerifySms{{"api/users/login/mobile/verify_sms"}, kPost,
                                  kRequestTimeoutMs, BaseUrlKind::Api,
                                  {"device_id", "mobile", "smscode", "up_content", "pelv_udid"},
                                  {}, {{"login_for", "1"}}};
const RequestRow kMobile2LoginBySms{{"api/users/login/mobile2/login_by_sms"}, kPost,
                                    kRequestTimeoutMs, BaseUrlKind::Api,
                                    {"device_id", "mobile_num", "sms_code", "upsms_ticket"}, {},
                                    {{"opt_fields", kSixFields}}};
const RequestRow kMobileFinish{{"api/users/login/mobile/finish?un="}, kPost, kRequestTimeoutMs,
                               BaseUrlKind::Api, {"device_id", "ticket", "pelv_udid"},
                               {"relation_id", "is_from_confirm_page", "no_reuse_remind"},
                               {{"login_for", "1"}, {"opt_fields", kSixFields}}};
const RequestRow kMobileVerifyPwd{{"api/users/login/mobile/verify_pwd?un="}, kPost,
                                  kRequestTimeoutMs, BaseUrlKind::Api,
                                  {"device_id", "mobile", "password", "pelv_udid"}, {},
                                  {{"login_for", "1"}, {"opt_fields", kSixFields}}};
const RequestRow kMobileSetPwd{{"api/users/login/mobile/set_pwd"}, kPost, kRequestTimeoutMs,
                               BaseUrlKind::Api, {"device_id", "token", "password", "pelv_udid"}};
const RequestRow kMobileGetSms2{{"api/users/login/mobile/get_sms2"}, kPost, kRequestTimeoutMs,
                                BaseUrlKind::Api, {"device_id", "user_id", "token", "pelv_udid"}};
const RequestRow kMobileVerifySms2{{"api/users/login/mobile/verify_sms2"}, kPost,
                                   kRequestTimeoutMs, BaseUrlKind::Api,
                                   {"device_id", "user_id", "token", "smscode", "up_content",
                                    "login_for", "pelv_udid"}};
const RequestRow kMobileUserInfo{{"api/users/login/mobile/user_info"}, kPost, kRequestTimeoutMs,
                                 BaseUrlKind::Api, {"device_id", "mobile"}};
const RequestRow kMobileReleaseRisk{{"api/users/login/mobile/release_risk"}, kPost,
                                    kRequestTimeoutMs, BaseUrlKind::Api,
                                    {"device_id", "token", "rl_verify_ticket"}};
const RequestRow kMobileUpdateRlStatus{{"api/users/login/mobile/update_rl_status"}, kPost,
                                       kRequestTimeoutMs, BaseUrlKind::Api,
                                       {"device_id", "token", "scene", "rl_status"}};
const RequestRow kMobileGuide{{"api/users/login/mobile/guide"}, kPost, kRequestTimeoutMs,
                              BaseUrlKind::Api,
                              {"device_id", "token", "last_guide_timestamp",
                               "last_guide_switch_timestamp"}};
const RequestRow kCommonSendSms{{"api/users/common/send_sms"}, kGet, kRequestTimeoutMs,
                                BaseUrlKind::Api, {"device_id", "token", "game_id"}, {},
                                {{"op_type", "1"}}};
} // namespace

void RequestUsersLoginMobileGetSms(MobileLoginGetSmsResponse &reply, const std::string &device_id,
                                   const std::string &mobile)
{
    Send(kMobileGetSms,
         {{"device_id", device_id}, {"mobile", mobile}, {"pelv_udid", DeviceUniqueId()}}, reply);
}

void RequestUsersLoginMobile2SendVerifySms(MobileLoginGetSmsResponse &reply,
                                           const std::string &device_id,
                                           const std::string &mobile_num)
{
    Send(kMobile2SendVerifySms, {{"device_id", device_id}, {"mobile_num", mobile_num}}, reply);
}

void RequestUsersLoginMobileVerifySms(MobileLoginVerifySmsResponse &reply,
                                      const std::string &device_id, const std::string &mobile,
                                      const std::string &smscode, const std::string &up_content)
{
    Send(kMobileVerifySms,
         {{"device_id", device_id},
          {"mobile", mobile},
          {"smscode", smscode},
          {"up_content", up_content},
          {"pelv_udid", DeviceUniqueId()}},
         reply);
}

void RequestUsersLoginMobile2LoginBySms(MobileLoginFinishResponse &reply,
                                        const std::string &device_id,
                                        const std::string &mobile_num,
                                        const std::string &sms_code,
                                        const std::string &upsms_ticket)
{
    Send(kMobile2LoginBySms,
         {{"device_id", device_id},
          {"mobile_num", mobile_num},
          {"sms_code", sms_code},
          {"upsms_ticket", upsms_ticket}},
         reply);
    reply.user.user_typed_username = mobile_num;
}

void RequestUsersLoginMobileFinish(MobileLoginFinishResponse &reply, const std::string &device_id,
                                   const std::string &ticket, const std::string &mobile,
                                   const std::string &relation_id, bool is_from_confirm_page,
                                   bool no_reuse_remind)
{
    PreparedRequest request = BuildRowRequest(
        kMobileFinish, {{"device_id", device_id},
                        {"ticket", ticket},
                        {"pelv_udid", DeviceUniqueId()},
                        {"relation_id", relation_id},
                        {"is_from_confirm_page", Flag(is_from_confirm_page)},
                        {"no_reuse_remind", Flag(is_from_confirm_page && no_reuse_remind)}});
    AddNameTail(request, mobile);
    Send(request, reply);
    reply.user.user_typed_username = mobile;
}

void RequestUsersLoginMobileVerifyPwd(MobileLoginVerifyPwdResponse &reply,
                                      const std::string &device_id, const std::string &mobile,
                                      const std::string &password)
{
    PreparedRequest request = BuildRowRequest(kMobileVerifyPwd, {{"device_id", device_id},
                                                                 {"mobile", mobile},
                                                                 {"password", Md5Hex(password)},
                                                                 {"pelv_udid", DeviceUniqueId()}});
    AddNameTail(request, mobile);
    Send(request, reply);
    reply.user.user_typed_username = mobile;
}

void RequestUsersLoginMobileSetPwd(MobileLoginSetPwdResponse &reply, const std::string &device_id,
                                   const std::string &token, const std::string &password)
{
    Send(kMobileSetPwd,
         {{"device_id", device_id},
          {"token", token},
          {"password", password},
          {"pelv_udid", DeviceUniqueId()}},
         reply);
}

void RequestUsersLoginMobileGetSms2(MobileLoginGetSms2Response &reply,
                                    const std::string &device_id, const std::string &user_id,
                                    const std::string &token)
{
    Send(kMobileGetSms2,
         {{"device_id", device_id},
          {"user_id", user_id},
          {"token", token},
          {"pelv_udid", DeviceUniqueId()}},
         reply);
}

void RequestUsersLoginMobileVerifySms2(MobileLoginVerifySms2Response &reply,
                                       const std::string &device_id, const std::string &user_id,
                                       const std::string &token, const std::string &smscode,
                                       const std::string &up_content, int login_for)
{
    Send(kMobileVerifySms2,
         {{"device_id", device_id},
          {"user_id", user_id},
          {"token", token},
          {"smscode", smscode},
          {"up_content", up_content},
          {"login_for", Decimal(login_for)},
          {"pelv_udid", DeviceUniqueId()}},
         reply);
}

void RequestUsersLoginMobileUserInfo(MobileUserInfoResponse &reply, const std::string &device_id,
                                     const std::string &mobile)
{
    Send(kMobileUserInfo, {{"device_id", device_id}, {"mobile", mobile}}, reply);
}

void RequestUsersLoginMobileReleaseRisk(MobileReleaseRiskResponse &reply,
                                        const std::string &device_id, const std::string &token,
                                        const std::string &rl_verify_ticket)
{
    Send(kMobileReleaseRisk,
         {{"device_id", device_id}, {"token", token}, {"rl_verify_ticket", rl_verify_ticket}},
         reply);
}

void RequestUsersLoginMobileUpdateRlStatus(MobileUpdateRelatedStatusResponse &reply,
                                           const std::string &device_id,
                                           const std::string &token, const std::string &scene,
                                           int rl_status)
{
    Send(kMobileUpdateRlStatus,
         {{"device_id", device_id},
          {"token", token},
          {"scene", scene},
          {"rl_status", Decimal(rl_status)}},
         reply);
}

void RequestUsersLoginMobileGuide(MobileGuideResponse &reply, const std::string &device_id,
                                  const std::string &token, int last_guide_timestamp,
                                  int last_guide_switch_timestamp)
{
    Send(kMobileGuide,
         {{"device_id", device_id},
          {"token", token},
          {"last_guide_timestamp", Decimal(last_guide_timestamp)},
          {"last_guide_switch_timestamp", Decimal(last_guide_switch_timestamp)}},
         reply);
}

void RequestUsersCommonSendSms(EmptyResponse &reply, const std::string &device_id,
                               const std::string &token)
{
    Send(kCommonSendSms,
         {{"device_id", device_id}, {"token", token}, {"game_id", GameId()}},
         reply);
}
