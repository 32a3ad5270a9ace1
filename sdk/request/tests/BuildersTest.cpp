// Every request builder and page-URL builder against the account-and-payment role: what each
// sends (method, path, its own keys, fixed values, keys left out when empty), the common
// parameters, the page addresses, and the flows on the role's state.
#include "request_builders.h"

#include "RequestHarness.h"
#include "common_params.h"
#include "encoding.h"
#include "host_config.h"
#include "http.h"
#include "mcount_impl.h"
#include "request_hooks.h"
#include "symmetric_encrypt.h"
#include "text_convert.h"
#include "tolv_model.h"
#include "tolv_request.h"

#include <json/value.h>

#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr const char kSix[] =
    "nickname,avatar,realname_status,mobile_bind_status,mask_related_mobile,related_login_status";
constexpr const char kFour[] = "nickname,avatar,realname_status,mobile_bind_status";
constexpr const char kAny[] = "\x01"; // the key must be present, any value

std::string Md5(const std::string &text)
{
    std::string digest;
    qbase::MD5Digest(text.data(), text.size(), digest);
    return qbase::BinaryToHexString(digest);
}

std::string Base64Of(const std::string &text)
{
    std::string encoded;
    qbase::Base64Encode(text, encoded);
    return encoded;
}

// What one builder must send.
struct Sent
{
    const char *name;
    std::function<int()> send; // runs the builder on the net thread, gives the record's code
    const char *method;
    std::string path; // after the base URL, without the query
    std::map<std::string, std::string> keys;
    std::vector<std::string> absent;
    int timeout_ms = kRequestTimeoutMs;
};

class BuildersTest : public RoleTest
{
protected:
    std::string newOrder()
    {
        return control(QStringLiteral("tolv.order"), {{QStringLiteral("user_id"), QString::fromStdString(user.id)}})
            [QStringLiteral("order_id")]
            .toString()
            .toStdString();
    }
    // Runs a builder on the net thread; its record's code.
    template <class Build>
    int run(Build build)
    {
        int code = 0;
        onNetThread([&] { code = build(); });
        return code;
    }
};

TEST_F(BuildersTest, EveryBuilderSendsItsMethodPathAndKeys)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const std::string D = device.id, K = device.key, U = user.id, T = user.token;
    const std::string O = newOrder();
    const std::string G = kGameId;
    const std::string six = kSix;

    // The record's code, whatever its type.
    const auto code = [](auto &&record) { return int(record.code); };
    const auto with = [](auto record, auto fill) {
        fill(record);
        return int(record.code);
    };

    const std::vector<Sent> table = {
        {"realname verify", [&] { return code(RequestUsersRealnameVerify(D, T, "张三", "1", "110101199003070011")); },
         "POST", "api/users/realname/verify",
         {{"device_id", D}, {"token", T}, {"realname", "张三"}, {"id_region", "1"}, {"id_num", "110101199003070011"}}, {}},
        {"realname update", [&] { return code(RequestUsersRealnameUpdateByToken(D, T, "张三", "1", "110101199003070011")); },
         "POST", "api/users/realname/update_by_token",
         {{"device_id", D}, {"token", T}, {"realname", "张三"}, {"id_region", "1"}, {"id_num", "110101199003070011"}}, {}},
        {"realname guide query", [&] { return code(RequestUsersQueryRealnameGuide(U)); },
         "GET", "api/users/query_realname_guide", {{"game_id", G}, {"user_id", U}}, {}},
        {"ticket login", [&] { return code(RequestUsersLoginTicket(D, "no-such-ticket", 1)); },
         "POST", "api/users/login/ticket",
         {{"device_id", D}, {"ticket", "no-such-ticket"}, {"is_remember_account", "1"}, {"opt_fields", six}}, {}},
        {"token login", [&] { return code(RequestUserInfo(U, D, T, "", "")); },
         "GET", "games/" + G + "/devices/" + D + "/users/" + U,
         {{"token", T}, {"opt_fields", kFour}, {"realname_status", "1"}, {"verify_status", "1"}},
         {"username", "otp_code"}},
        {"token login with name and code", [&] { return code(RequestUserInfo(U, D, T, kPlayerName, "135790")); },
         "GET", "games/" + G + "/devices/" + D + "/users/" + U,
         {{"token", T}, {"username", kPlayerName}, {"otp_code", "135790"}}, {}},
        {"corvanet login", [&] { return code(RequestUsersLoginCorvanetAuth(D, "sso-1")); },
         "POST", "api/users/login/corvanet/auth",
         {{"device_id", D}, {"sso_token", "sso-1"}, {"opt_fields", six}}, {}},
        {"check token", [&] { return with(CheckTokenResponse(), [&](auto &r) { RequestUsersCheckToken(r, D, U, T, "127.0.0.1"); }); },
         "GET", "api/users/check_token",
         {{"device_id", D}, {"user_id", U}, {"token", T}, {"client_ip", "127.0.0.1"}, {"game_id", G}}, {}},
        {"token check on the user path", [&] { return with(CheckTokenResponse(), [&](auto &r) { RequestGamesDevicesUsers(r, D, U, T); }); },
         "GET", "games/" + G + "/devices/" + D + "/users/" + U, {{"token", T}, {"cv", ""}}, {}},
        {"two-step result", [&] { return code(RequestReverifyMibaoResult(D, "no-such-ticket")); },
         "GET", "api/reverify/mibao/result", {{"device_id", D}, {"ticket", "no-such-ticket"}}, {}},
        {"device registration", [&] { return code(RequestGamesDevicesInitPelvDevice()); },
         "POST", "games/" + G + "/devices",
         {{"udid", kUdid}, {"init_pelv_device", "0"}, {"mac", kAny}, {"unique_id", kAny}, {"brand", "Microsoft"},
          {"device_name", kAny}, {"device_type", "Computer"}, {"device_model", "pc_mode"}, {"resolution", kAny},
          {"system_name", "windows"}, {"system_version", kAny}},
         {"device_id"}},
        {"transform", [&] { return code(RequestGamesDevicesTransformPelv(D, K)); },
         "POST", "games/" + G + "/devices/" + D + "/transform_pelv", {{"params", kAny}}, {"device_id", "udid", "mac"}},
        {"user information", [&] { return code(RequestQueryUserInfo(D, U, T)); },
         "GET", "games/" + G + "/devices/" + D + "/users/" + U + "/info", {{"token", T}, {"opt_fields", six}}, {}},
        {"account-system ticket", [&] { return code(RequestUsersGetPelvLoginTicketByToken(D, U, T)); },
         "POST", "api/users/get_pelv_login_ticket_by_token", {{"device_id", D}, {"user_id", U}, {"token", T}}, {}},
        {"user ticket", [&] { return code(RequestUsersCreateTicket(D, U, T)); },
         "POST", "api/users/create_ticket", {{"device_id", D}, {"user_id", U}, {"token", T}}, {}},
        {"appeal", [&] { return with(AppealResponse(), [&](auto &r) { RequestOtherGetAppealUrl(r, T, D, "login"); }); },
         "GET", "api/other/get_appeal_url", {{"token", T}, {"device_id", D}, {"scene", "login"}}, {}},
        {"mobile web link", [&] { return with(OutgoingResponse(), [&](auto &r) { RequestGamesDevicesOutgoingsMobileWeb(r, D); }); },
         "GET", "games/" + G + "/devices/" + D + "/outgoings/mobile_web", {{"pelv_udid", kUdid}}, {"token"}},
        {"outgoing link", [&] { return with(OutgoingResponse(), [&](auto &r) { RequestOutgoings(r, D, U, "account", T); }); },
         "GET", "games/" + G + "/devices/" + D + "/users/" + U + "/outgoings/account", {{"token", T}, {"pelv_udid", kUdid}}, {}},
        {"login methods", [&] { return with(LoginMethodsResponse(), [&](auto &r) { RequestGamesLoginMethods(r, "h1"); }); },
         "GET", "games/" + G + "/login_methods", {{"country_codes_hash", "h1"}}, {}},
        {"mobile sms", [&] { return with(MobileLoginGetSmsResponse(), [&](auto &r) { RequestUsersLoginMobileGetSms(r, D, "13800001001"); }); },
         "POST", "api/users/login/mobile/get_sms", {{"device_id", D}, {"mobile", "13800001001"}, {"pelv_udid", kUdid}}, {}},
        {"mobile2 sms", [&] { return with(MobileLoginGetSmsResponse(), [&](auto &r) { RequestUsersLoginMobile2SendVerifySms(r, D, "13800001001"); }); },
         "GET", "api/users/login/mobile2/send_verify_sms", {{"device_id", D}, {"mobile_num", "13800001001"}, {"method", "1"}}, {}},
        {"mobile sms check", [&] { return with(MobileLoginVerifySmsResponse(), [&](auto &r) { RequestUsersLoginMobileVerifySms(r, D, "13800001001", "000000", ""); }); },
         "POST", "api/users/login/mobile/verify_sms",
         {{"device_id", D}, {"mobile", "13800001001"}, {"smscode", "000000"}, {"up_content", ""}, {"login_for", "1"}, {"pelv_udid", kUdid}}, {}},
        {"mobile2 sms login", [&] { return with(MobileLoginFinishResponse(), [&](auto &r) { RequestUsersLoginMobile2LoginBySms(r, D, "13800001001", "000000", ""); }); },
         "POST", "api/users/login/mobile2/login_by_sms",
         {{"device_id", D}, {"mobile_num", "13800001001"}, {"sms_code", "000000"}, {"upsms_ticket", ""}, {"opt_fields", six}}, {}},
        {"mobile finish, no relation, no flags", [&] { return with(MobileLoginFinishResponse(), [&](auto &r) { RequestUsersLoginMobileFinish(r, D, "tk", "13800001001", "", false, true); }); },
         "POST", "api/users/login/mobile/finish",
         {{"device_id", D}, {"ticket", "tk"}, {"login_for", "1"}, {"opt_fields", six}, {"pelv_udid", kUdid}},
         {"relation_id", "is_from_confirm_page", "no_reuse_remind"}},
        {"mobile finish, relation and both flags", [&] { return with(MobileLoginFinishResponse(), [&](auto &r) { RequestUsersLoginMobileFinish(r, D, "tk", "13800001001", "r-1", true, true); }); },
         "POST", "api/users/login/mobile/finish",
         {{"relation_id", "r-1"}, {"is_from_confirm_page", "1"}, {"no_reuse_remind", "1"}}, {}},
        {"mobile finish, confirm page only", [&] { return with(MobileLoginFinishResponse(), [&](auto &r) { RequestUsersLoginMobileFinish(r, D, "tk", "13800001001", "", true, false); }); },
         "POST", "api/users/login/mobile/finish", {{"is_from_confirm_page", "1"}}, {"no_reuse_remind", "relation_id"}},
        {"mobile password", [&] { return with(MobileLoginVerifyPwdResponse(), [&](auto &r) { RequestUsersLoginMobileVerifyPwd(r, D, "13800001001", kPlayerPassword); }); },
         "POST", "api/users/login/mobile/verify_pwd",
         {{"device_id", D}, {"mobile", "13800001001"}, {"password", Md5(kPlayerPassword)}, {"login_for", "1"},
          {"opt_fields", six}, {"pelv_udid", kUdid}}, {}},
        {"mobile set password", [&] { return with(MobileLoginSetPwdResponse(), [&](auto &r) { RequestUsersLoginMobileSetPwd(r, D, T, "new-pass"); }); },
         "POST", "api/users/login/mobile/set_pwd", {{"device_id", D}, {"token", T}, {"password", "new-pass"}, {"pelv_udid", kUdid}}, {}},
        {"second sms", [&] { return with(MobileLoginGetSms2Response(), [&](auto &r) { RequestUsersLoginMobileGetSms2(r, D, U, T); }); },
         "POST", "api/users/login/mobile/get_sms2", {{"device_id", D}, {"user_id", U}, {"token", T}, {"pelv_udid", kUdid}}, {}},
        {"second sms check", [&] { return with(MobileLoginVerifySms2Response(), [&](auto &r) { RequestUsersLoginMobileVerifySms2(r, D, U, T, "000000", "", 5); }); },
         "POST", "api/users/login/mobile/verify_sms2",
         {{"device_id", D}, {"user_id", U}, {"token", T}, {"smscode", "000000"}, {"up_content", ""}, {"login_for", "5"}, {"pelv_udid", kUdid}}, {}},
        {"mobile look-up", [&] { return with(MobileUserInfoResponse(), [&](auto &r) { RequestUsersLoginMobileUserInfo(r, D, "13800001001"); }); },
         "POST", "api/users/login/mobile/user_info", {{"device_id", D}, {"mobile", "13800001001"}}, {}},
        {"risk release", [&] { return with(MobileReleaseRiskResponse(), [&](auto &r) { RequestUsersLoginMobileReleaseRisk(r, D, T, "rl-1"); }); },
         "POST", "api/users/login/mobile/release_risk", {{"device_id", D}, {"token", T}, {"rl_verify_ticket", "rl-1"}}, {}},
        {"related status", [&] { return with(MobileUpdateRelatedStatusResponse(), [&](auto &r) { RequestUsersLoginMobileUpdateRlStatus(r, D, T, "login_guide", 1); }); },
         "POST", "api/users/login/mobile/update_rl_status", {{"device_id", D}, {"token", T}, {"scene", "login_guide"}, {"rl_status", "1"}}, {}},
        {"mobile guide", [&] { return with(MobileGuideResponse(), [&](auto &r) { RequestUsersLoginMobileGuide(r, D, T, 17, 18); }); },
         "POST", "api/users/login/mobile/guide",
         {{"device_id", D}, {"token", T}, {"last_guide_timestamp", "17"}, {"last_guide_switch_timestamp", "18"}}, {}},
        {"payment sms", [&] { return with(EmptyResponse(), [&](auto &r) { RequestUsersCommonSendSms(r, D, T); }); },
         "GET", "api/users/common/send_sms", {{"device_id", D}, {"token", T}, {"game_id", G}, {"op_type", "1"}}, {}},
        {"qr login code", [&] { return code(RequestQrcodeCreateLogin(D)); },
         "GET", "api/qrcode/create_login", {{"device_id", D}, {"qrcode_channel_type", "2"}, {"is_remember", "2"}}, {}},
        {"qr image", [&] { return code(RequestQrcodeImage("u-1")); }, "GET", "api/qrcode/image", {{"uuid", "u-1"}}, {}},
        {"qr first query", [&] { return with(QrCodeQueryResponse(), [&](auto &r) { RequestQrcodeQuery(r, "u-1"); }); },
         "GET", "api/qrcode/query", {{"uuid", "u-1"}}, {"curr_status"}},
        {"qr status poll", [&] { return with(QrCodeQueryResponse(), [&](auto &r) { RequestQrcodeQueryStatus(r, "u-1", 0); }); },
         "GET", "api/qrcode/query", {{"uuid", "u-1"}, {"curr_status", "0"}}, {}, kStatusPollTimeoutMs},
        {"qr exchange", [&] { return with(QrCodeLoginExchangeTokenResponse(), [&](auto &r) { RequestUsersLoginQrcodeExchangeToken(r, D, K, "no-such-code"); }); },
         "POST", "api/users/login/qrcode/exchange_token", {{"device_id", D}, {"opt_fields", six}, {"encrypt_code", kAny}},
         {"code", "params"}},
        {"order init", [&] { return code(RequestGamesOrdersInit(D, T, O)); },
         "GET", "games/" + G + "/orders/" + O + "/init", {{"id", D}, {"token", T}, {"only_signpay_method", "1"}}, {"device_id"}},
        {"cashier", [&] { return with(OrderInitResponse(), [&](auto &r) { RequestOrderCashier(r, D, T, O, 3); }); },
         "GET", "games/" + G + "/orders/" + O + "/init", {{"id", D}, {"token", T}, {"pay_cashier_type", "3"}}, {"only_signpay_method"}},
        {"e-card apply", [&] { return with(ApplyEcardOrMcPointPayResponse(), [&](auto &r) { RequestGamesOrdersPayments(r, D, T, O, "ecard"); }); },
         "GET", "games/" + G + "/orders/" + O + "/payments", {{"id", D}, {"token", T}, {"pay_method", "ecard"}, {"use_web", "1"}}, {}},
        {"e-card pay with coordinates", [&] { return with(ApplyEcardOrMcPointPayResponse2(), [&](auto &r) { RequestPayment(r, D, T, O, "pw", "ppc", "", "123", "", {"A1", "B2", "C3"}, "ecard"); }); },
         "GET", "games/" + G + "/orders/" + O + "/payments/ecard",
         {{"id", D}, {"token", T}, {"passwd", "pw"}, {"pptype", "ppc"}, {"otppwd", ""}, {"ppcpwd", "123"}, {"smspwd", ""}, {"cos", "A1;B2;C3"}},
         {"pay_method"}},
        {"e-card pay without coordinates", [&] { return with(ApplyEcardOrMcPointPayResponse2(), [&](auto &r) { RequestPayment(r, D, T, O, "pw", "", "", "", "", {}, "mcpoint"); }); },
         "GET", "games/" + G + "/orders/" + O + "/payments/mcpoint", {{"smspwd", ""}, {"pptype", ""}}, {"cos"}},
        {"qr pay apply", [&] { return with(ApplyQrCodePayResponse(), [&](auto &r) { RequestPaymentQuery(r, D, T, O, "alipayqr"); }); },
         "GET", "games/" + G + "/orders/" + O + "/payments", {{"pay_method", "alipayqr"}}, {"use_web"}},
        {"epay without sub-method", [&] { return with(ApplyEpayOrderResponse(), [&](auto &r) { RequestEpayPayment(r, D, T, O, "", ""); }); },
         "GET", "games/" + G + "/orders/" + O + "/payments/epay", {{"id", D}, {"token", T}}, {"sub_pay_method", "quick_pay_id"}},
        {"epay with sub-method", [&] { return with(ApplyEpayOrderResponse(), [&](auto &r) { RequestEpayPayment(r, D, T, O, "bank", "q-1"); }); },
         "GET", "games/" + G + "/orders/" + O + "/payments/epay", {{"sub_pay_method", "bank"}, {"quick_pay_id", "q-1"}}, {}},
        {"alipay page", [&] { return with(ApplyAlipayOrderResponse(), [&](auto &r) { RequestAlipayPcPay(r, D, T, O); }); },
         "GET", "games/" + G + "/orders/" + O + "/payments/alipaypc", {{"id", D}, {"token", T}}, {}},
        {"e-card balance", [&] { return with(UserEcardBalanceResponse(), [&](auto &r) { RequestGamesOrdersUserEcardBalance(r, D, T, O); }); },
         "GET", "games/" + G + "/orders/" + O + "/user_ecard_balance", {{"id", D}, {"token", T}}, {}},
        {"one-step pay", [&] { return with(OnePayResultResponse(), [&](auto &r) { RequestPaymentsOneStepPaymentGames(r, D, T, O, "alipay"); }); },
         "GET", "api/payments/one_step_payment/games/" + G + "/orders/" + O + "/pay",
         {{"device_id", D}, {"token", T}, {"pay_method", "alipay"}}, {"id"}},
        {"order status", [&] { return with(QueryOrderResultResponse(), [&](auto &r) { RequestOrderJson(r, D, T, O); }); },
         "GET", "games/" + G + "/orders/" + O + ".json", {{"id", D}, {"token", T}}, {}},
        {"qr pay code", [&] { return code(RequestQrcodeCreatePay(D, T, O)); },
         "GET", "api/qrcode/create_pay", {{"device_id", D}, {"token", T}, {"order_id", O}, {"qrcode_channel_type", "2"}}, {}},
        {"external qr pay code", [&] { return code(RequestQrcodeCreateExternalPay(O, U, 5)); },
         "GET", "api/qrcode/create_external_pay",
         {{"order_id", O}, {"user_id", U}, {"src_client_type", "5"}, {"qrcode_channel_type", "2"}}, {"token", "device_id"}},
        {"external qr image", [&] { return code(RequestQrcodeExternalImage(U, O)); },
         "GET", "api/qrcode/external_image", {{"uid", U}, {"data_id", O}}, {}},
        {"external qr first query", [&] { return code(RequestQrcodeQueryExternal(U, O)); },
         "GET", "api/qrcode/query_external", {{"uid", U}, {"order_id", O}}, {"curr_status"}},
        {"external qr status poll", [&] { return code(RequestQrcodeQueryExternalStatus(U, O, 3)); },
         "GET", "api/qrcode/query_external", {{"curr_status", "3"}}, {}, kStatusPollTimeoutMs},
        {"pay confirm code", [&] { return code(RequestPaymentsPayConfirmQrcodeCreate(O, D, T)); },
         "POST", "api/payments/pay_confirm/qrcode_create", {{"order_id", O}, {"device_id", D}, {"token", T}}, {}},
        {"pay confirm first poll", [&] { return code(RequestPaymentsPayConfirmPollEvent(D, "ev-0", -1)); },
         "GET", "api/payments/pay_confirm/poll_event", {{"device_id", D}, {"event_id", "ev-0"}}, {"curr_status"},
         kStatusPollTimeoutMs},
        {"pay confirm cancel", [&] { return code(RequestPaymentsPayConfirmCancelEvent(D, "ev-0")); },
         "POST", "api/payments/pay_confirm/cancel_event", {{"device_id", D}, {"event_id", "ev-0"}}, {}},
        {"sign methods", [&] { return code(RequestContractSignMethods(D, T)); },
         "GET", "api/contract/sign_methods", {{"device_id", D}, {"token", T}}, {"user_id"}},
        {"contract info", [&] { return code(RequestContractInfo(D, U, T)); },
         "GET", "api/contract/info", {{"device_id", D}, {"user_id", U}, {"token", T}}, {}},
        {"contract apply", [&] { return code(RequestContractApply(D, U, T, 2)); },
         "GET", "api/contract/apply", {{"device_id", D}, {"user_id", U}, {"token", T}, {"sign_method", "2"}}, {"order_id"}},
        {"contract apply and pay", [&] { return code(RequestContractApplyAndPay(D, U, T, 2, O)); },
         "GET", "api/contract/apply_and_pay", {{"sign_method", "2"}, {"order_id", O}}, {}},
        {"contract code poll", [&] { return code(RequestQrcodeContractQuery(D, U, T, "q-9")); },
         "GET", "api/qrcode/contract/query", {{"device_id", D}, {"user_id", U}, {"token", T}, {"qrcode_uid", "q-9"}}, {},
         kStatusPollTimeoutMs},
        {"contract query", [&] { return code(RequestContractQuery(D, U, T)); },
         "GET", "api/contract/query", {{"device_id", D}, {"user_id", U}, {"token", T}}, {}},
        {"contract priority", [&] { return code(RequestContractPriority(D, U, T, 2)); },
         "POST", "api/contract/priority", {{"device_id", D}, {"user_id", U}, {"token", T}, {"sign_type", "2"}}, {}},
        {"contract unsign", [&] { return code(RequestContractUnsign(D, U, T, 2)); },
         "POST", "api/contract/unsign", {{"device_id", D}, {"user_id", U}, {"token", T}, {"sign_type", "2"}}, {}},
        {"sign pay", [&] { return code(RequestGamesOrdersPaymentsSignpay(D, T, O)); },
         "POST", "games/" + G + "/orders/" + O + "/payments/signpay", {{"id", D}, {"token", T}}, {"order_id", "device_id"}},
        {"user centre", [&] { return code(RequestGamesDevicesUsersUserCenter(D, U, T)); },
         "GET", "games/" + G + "/devices/" + D + "/users/" + U + "/user_center", {{"token", T}}, {}},
        {"game configuration", [&] { return code(RequestGamesPcConfig(D)); },
         "GET", "games/pc_config", {{"device_id", D}}, {}},
        {"common configuration", [&] { return code(RequestConfigCommon()); },
         "GET", "config/common.json", {{"game_id", G}}, {"device_id"}},
        {"device report", [&] {
             RequestParams description = BuildDeviceInfoJson();
             description["mac"] = "m-1"; // an entry replaces what the builder set
             return code(RequestDevicesUpload("not-this-id", [&] { description["device_id"] = D; return description; }()));
         },
         "POST", "api/devices/upload", {{"device_id", D}, {"udid", kUdid}, {"mac", "m-1"}}, {}},
        {"data upload", [&] { return code(RequestDataUpload(D, U, T, K, "role_info", Json::Value(Json::objectValue))); },
         "POST", "api/data/upload", {{"game_id", G}, {"device_id", D}, {"user_id", U}, {"token", T}, {"params", kAny}},
         {"role_info", "type"}},
        {"logout", [&] { return with(UserLogoutResponse(), [&](auto &r) { RequestGamesDevicesUsersLogout(r, U, D, T, K); }); },
         "POST", "games/" + G + "/devices/" + D + "/users/" + U + "/logout", {{"params", kAny}}, {"token", "user_id"}},
    };

    // The role's own codes that a wrong request form gives (its form, its common parameters,
    // a missing key, a block or "un" that does not decrypt, the credential, the time header).
    const std::vector<int> formRefusals = {9001, 9002, 9003, 9004, 9005, 9006, 9007};
    // The time limit of the latest exchange, as the dispatcher set it.
    std::atomic<std::int64_t> timeoutUs{0};
    RequestHooks hooks = CurrentRequestHooks();
    hooks.recordServerApi = [&timeoutUs, record = hooks.recordServerApi](const qbase::Http &http, bool is_retry) {
        timeoutUs = http.GetTimeout();
        record(http, is_retry);
    };
    InstallRequestHooks(hooks);
    for (const Sent &row : table) {
        SCOPED_TRACE(row.name);
        timeoutUs = 0;
        const int result = run(row.send);
        EXPECT_EQ(timeoutUs.load(), std::int64_t(row.timeout_ms) * 1000);
        EXPECT_EQ(std::count(formRefusals.begin(), formRefusals.end(), result), 0) << result;
        const DevServer::Request request = lastRequest();
        EXPECT_EQ(request.method.toStdString(), row.method);
        EXPECT_TRUE(request.path.endsWith(QByteArray::fromStdString("/" + row.path)))
            << request.path.toStdString();
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        if (row.method == std::string("GET")) {
            EXPECT_TRUE(request.body.isEmpty());
        }
        const std::map<std::string, std::string> params = lastParams();
        for (const auto &[key, value] : row.keys) {
            const auto found = params.find(key);
            EXPECT_NE(found, params.end()) << key;
            if (found != params.end() && value != kAny) {
                EXPECT_EQ(found->second, value) << key;
            }
        }
        for (const std::string &key : row.absent)
            EXPECT_EQ(params.count(key), 0u) << key;
    }
}

// Headers made at run time, the unencoded "un" tail and the blocks' contents as the role
// decrypted them.
TEST_F(BuildersTest, OwnStepsReachTheRoleIntact)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const std::string mobile = "13800001001";
    onNetThread([&] {
        MobileLoginVerifyPwdResponse reply;
        RequestUsersLoginMobileVerifyPwd(reply, device.id, mobile, kPlayerPassword);
        EXPECT_EQ(reply.code, 0) << reply.reason;
        EXPECT_EQ(reply.user.user_typed_username, mobile);
    });
    const DevServer::Request pwd = lastRequest();
    EXPECT_EQ(pwd.query.toStdString(), "un=" + Base64Of(mobile));

    // A name whose Base64 holds "+", "/" and "=" reaches the URL unencoded.
    const std::string odd = "\xfb\xff\xbe?";
    onNetThread([&] {
        MobileLoginFinishResponse reply;
        RequestUsersLoginMobileFinish(reply, device.id, "tk", odd, "", false, false);
        EXPECT_EQ(reply.user.user_typed_username, odd); // set whatever the outcome
    });
    EXPECT_EQ(lastRequest().query.toStdString(), "un=" + Base64Of(odd));
    EXPECT_NE(Base64Of(odd).find_first_of("+/="), std::string::npos);

    onNetThread([&] {
        QrCodeLoginExchangeTokenResponse reply;
        RequestUsersLoginQrcodeExchangeToken(reply, device.id, device.key, "no-such-code");
    });
    const QByteArray stamp = lastRequest().header("X-Tolv-Timestamp");
    ASSERT_FALSE(stamp.isEmpty());
    EXPECT_TRUE(std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }));

    onNetThread([&] {
        CheckTokenResponse reply;
        RequestUsersCheckToken(reply, device.id, user.id, user.token, "127.0.0.1");
        EXPECT_EQ(reply.code, 0) << reply.reason;
    });
    const DevServer::Request check = lastRequest();
    EXPECT_EQ(check.header("Authorization").toStdString(), HostConfig::GetInstance().GetBillingAuth());
    EXPECT_FALSE(logged(HostConfig::GetInstance().GetBillingAuth())) << "the credential is never logged";
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(check.query)).allQueryItemValues(QStringLiteral("game_id")).size(), 1);

    // The data upload's block, as the role decrypted it.
    const Json::Value role = SampleRole();
    onNetThread([&] {
        const UploadUserDataResponse reply =
            RequestDataUpload(device.id, user.id, user.token, device.key, "role_info", role);
        EXPECT_EQ(reply.code, 0) << reply.reason;
    });
    const QJsonArray uploads = control(QStringLiteral("tolv.reports"))[QStringLiteral("uploads")].toArray();
    ASSERT_FALSE(uploads.isEmpty());
    EXPECT_EQ(uploads.last().toObject()[QStringLiteral("plain")].toString().toStdString(),
              JsonToString([&] {
                  Json::Value block(Json::objectValue);
                  block["role_info"] = role;
                  block["type"] = "role_info";
                  return block;
              }()));
}

TEST_F(BuildersTest, CommonParametersAreSentOnceAndOptionalOnesOnlyWhenSet)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const auto send = [&] {
        onNetThread([&] { RequestGamesPcConfig(device.id); });
        return lastParams();
    };
    std::map<std::string, std::string> params = send();
    EXPECT_EQ(params["cv"], "c4.17.2");
    EXPECT_EQ(params["app_mode"], "2");
    EXPECT_EQ(params["game_id"], kGameId);
    EXPECT_EQ(params["jf_game_id"], kJfGameId);
    EXPECT_EQ(params["app_type"], "games");
    EXPECT_EQ(params["arch"], "win_x64");
    EXPECT_EQ(params["mcount_app_key"], MCountImpl::GetAppKey());
    for (const char *optional : {"gas_env", "is_outer_browser_open", "bill_pid", "_cloud_extra_base64"})
        EXPECT_EQ(params.count(optional), 0u) << optional;

    const bool on = true;
    const int one = 1;
    core.SetOption("tolv_option_is_jf_test_env", &on);
    core.SetOption("tolv_option_web_verify_is_outer_browser_open", &one);
    core.SetOption("tolv_option_bill_pid", "pid-7");
    core.SetOption("tolv_option_custom_device_info", "eyJhIjoxfQ==");
    params = send();
    EXPECT_EQ(params["gas_env"], "test");
    EXPECT_EQ(params["is_outer_browser_open"], "1");
    EXPECT_EQ(params["bill_pid"], "pid-7");
    EXPECT_EQ(params["_cloud_extra_base64"], "eyJhIjoxfQ==");

    ASSERT_TRUE(init(1)); // "Duplicate init" replaces the values
    EXPECT_EQ(send()["app_mode"], "1");
}

TEST_F(BuildersTest, PageAddresses)
{
    const std::string base = HostConfig::GetInstance().GetBaseUrl();

    const std::string face = RequestRealnameFailedFacePage("d-1", "t-1", "");
    EXPECT_EQ(face.rfind(base + "page/assets/realname/failed_face/?", 0), 0u) << face;
    EXPECT_EQ(std::count(face.begin(), face.end(), '?'), 1);
    EXPECT_NE(face.back(), '&');
    const QUrlQuery faceQuery(QUrl(QString::fromStdString(face)));
    EXPECT_TRUE(faceQuery.hasQueryItem(QStringLiteral("scene")));
    EXPECT_TRUE(faceQuery.queryItemValue(QStringLiteral("scene")).isEmpty());
    EXPECT_EQ(faceQuery.queryItemValue(QStringLiteral("device_id")), QStringLiteral("d-1"));
    EXPECT_EQ(faceQuery.queryItemValue(QStringLiteral("game_id")), QString::fromLatin1(kGameId));

    const std::string self = RequestRealnameVerifySelfPage("d-1", "t 1", "s");
    EXPECT_EQ(self.rfind(base + "page/assets/realname/verify_self/?", 0), 0u) << self;
    EXPECT_NE(self.find("token=t+1"), std::string::npos);

    EXPECT_EQ(RequestOtherReview(), Utf8ToWString(base + "api/other/review?cv=c4.17.2"));

    const std::string guide = WStringToUtf8(RequestUsersRealnameGuide("d-1", "t-1"));
    EXPECT_EQ(guide.rfind(base + "api/users/realname/guide?", 0), 0u) << guide;
    const std::string oauth = WStringToUtf8(RequestUsersLoginPcOauth("d-1", 9));
    EXPECT_EQ(oauth.rfind(base + "api/users/login/pc/oauth?", 0), 0u) << oauth;
    EXPECT_NE(oauth.find("login_type=9"), std::string::npos);
    EXPECT_NE(oauth.find(std::string("opt_fields=") + qbase::UrlEncode(kSix)), std::string::npos);
    const std::string reg = WStringToUtf8(RequestRegister2("d-1"));
    EXPECT_EQ(reg.rfind(base + "register2?", 0), 0u) << reg;

    // The translation request: its own map on the translation base, without common parameters.
    onNetThread([] { RequestConfig(); });
    const QJsonObject call = lastCall();
    std::map<std::string, std::string> params;
    const QJsonObject recorded = call[QStringLiteral("params")].toObject();
    for (auto it = recorded.begin(); it != recorded.end(); ++it)
        params[it.key().toStdString()] = it.value().toString().toStdString();
    EXPECT_EQ(params, (std::map<std::string, std::string>{{"project", "orlimar"},
                                                          {"cp", "p"},
                                                          {"cv", "4.17.2"},
                                                          {"app_id", kJfGameId},
                                                          {"app_mode", "2"}}));
    EXPECT_EQ(call[QStringLiteral("route")].toString(), QStringLiteral("api/config"));
}

} // namespace
