// One request builder per endpoint of the account and payment service, and the page-URL builders
// that make a web page's address instead of sending a request.
//
// A builder takes the endpoint's inputs as UTF-8 texts (numbers as int), blocks the calling worker
// thread for the whole exchange and leaves every outcome in the record's code and reason: it never
// fails on its own and checks none of its arguments. Builders whose caller keeps the record take
// it as their first argument; the others return it. Never call one on the game's UI thread.
//
// Device id, device key and token are those of the stored device and the signed-in user; the game
// id and the device unique id are the initialisation's. A device key that does not decode to 16,
// 24 or 32 bytes sends an empty encrypted block.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Json {
class Value;
}

class AppealResponse;
class ApplyAlipayOrderResponse;
class ApplyEcardOrMcPointPayResponse;
class ApplyEcardOrMcPointPayResponse2;
class ApplyEpayOrderResponse;
class ApplyQrCodePayResponse;
class ApplySignPayQrcodeResponse;
class CheckTokenResponse;
class CommonJsonConfigResponse;
class CorvanetLoginResponse;
class DeviceResponse;
class EmptyResponse;
class GameConfigResponse;
class LanguageI18nResponse;
class LoginMethodsResponse;
class MobileGuideResponse;
class MobileLoginFinishResponse;
class MobileLoginGetSms2Response;
class MobileLoginGetSmsResponse;
class MobileLoginSetPwdResponse;
class MobileLoginVerifyPwdResponse;
class MobileLoginVerifySms2Response;
class MobileLoginVerifySmsResponse;
class MobileReleaseRiskResponse;
class MobileUpdateRelatedStatusResponse;
class MobileUserInfoResponse;
class OnePayResultResponse;
class OrderInitResponse;
class OutgoingResponse;
class PayConfirmCancelEventResponse;
class PayConfirmPollEventResponse;
class PayConfirmQrCodeResponse;
class PelvDeviceResponse;
class PelvLoginTicketResponse;
class QrCodeCreateExternalPayResponse;
class QrCodeCreateLoginResponse;
class QrCodeCreatePayResponse;
class QrCodeExternalImageResponse;
class QrCodeImageResponse;
class QrCodeLoginExchangeTokenResponse;
class QrCodeQueryExternalResponse;
class QrCodeQueryResponse;
class QueryOrderResultResponse;
class QueryRealnameGuideResponse;
class QueryUserInfoResponse;
class QueryUserSignedPayTypesResponse;
class RealnameVerifyResponse;
class SetSignPayPriorResponse;
class SignPayMethodsResponse;
class SignPayResponse;
class SignPayStatusResponse;
class SubscribePayQrcodeStatusResponse;
class TicketLoginResponse;
class TokenLoginResponse;
class TwoStepVerifyResponse;
class UnsubscribePayResponse;
class UpdateDeviceResponse;
class UploadUserDataResponse;
class UserCenterConfigResponse;
class UserEcardBalanceResponse;
class UserLogoutResponse;
class UserResponse;
class UserTicketResponse;

// Real name.
RealnameVerifyResponse RequestUsersRealnameVerify(const std::string &device_id,
                                                  const std::string &token,
                                                  const std::string &realname,
                                                  const std::string &id_region,
                                                  const std::string &id_num);
RealnameVerifyResponse RequestUsersRealnameUpdateByToken(const std::string &device_id,
                                                         const std::string &token,
                                                         const std::string &realname,
                                                         const std::string &id_region,
                                                         const std::string &id_num);
// On the real-name guide host.
QueryRealnameGuideResponse RequestUsersQueryRealnameGuide(const std::string &user_id);
std::u16string RequestUsersRealnameGuide(const std::string &device_id, const std::string &token);
std::string RequestRealnameFailedFacePage(const std::string &device_id, const std::string &token,
                                          const std::string &scene);
std::string RequestRealnameVerifySelfPage(const std::string &device_id, const std::string &token,
                                          const std::string &scene);

// Login and token. The password login sends the user name, the password's MD5 digest and the
// one-time code (when given) only inside the encrypted block, and sets the reply user's typed
// user name whatever the outcome.
void RequestGamesDevicesUsersLogin(UserResponse &reply, const std::string &username,
                                   const std::string &password, const std::string &otp_code,
                                   const std::string &device_id, const std::string &device_key);
void RequestGamesDevicesUsersLogout(UserLogoutResponse &reply, const std::string &user_id,
                                    const std::string &device_id, const std::string &token,
                                    const std::string &device_key);
TicketLoginResponse RequestUsersLoginTicket(const std::string &device_id,
                                            const std::string &ticket, int is_remember_account);
TokenLoginResponse RequestUserInfo(const std::string &user_id, const std::string &device_id,
                                   const std::string &token, const std::string &username,
                                   const std::string &otp_code);
CorvanetLoginResponse RequestUsersLoginCorvanetAuth(const std::string &device_id,
                                                    const std::string &sso_token);
// Sends the environment's billing credential as "Authorization".
void RequestUsersCheckToken(CheckTokenResponse &reply, const std::string &device_id,
                            const std::string &user_id, const std::string &token,
                            const std::string &client_ip);
void RequestGamesDevicesUsers(CheckTokenResponse &reply, const std::string &device_id,
                              const std::string &user_id, const std::string &token);
TwoStepVerifyResponse RequestReverifyMibaoResult(const std::string &device_id,
                                                 const std::string &ticket);
std::u16string RequestUsersLoginPcOauth(const std::string &device_id, int login_type);
std::u16string RequestRegister2(const std::string &device_id);

// Account information and device.
DeviceResponse RequestGamesDevicesInitPelvDevice();
PelvDeviceResponse RequestGamesDevicesTransformPelv(const std::string &device_id,
                                                    const std::string &device_key);
QueryUserInfoResponse RequestQueryUserInfo(const std::string &device_id,
                                           const std::string &user_id, const std::string &token);
PelvLoginTicketResponse RequestUsersGetPelvLoginTicketByToken(const std::string &device_id,
                                                              const std::string &user_id,
                                                              const std::string &token);
UserTicketResponse RequestUsersCreateTicket(const std::string &device_id,
                                            const std::string &user_id, const std::string &token);
void RequestOtherGetAppealUrl(AppealResponse &reply, const std::string &token,
                              const std::string &device_id, const std::string &scene);
void RequestGamesDevicesOutgoingsMobileWeb(OutgoingResponse &reply, const std::string &device_id);
void RequestOutgoings(OutgoingResponse &reply, const std::string &device_id,
                      const std::string &user_id, const std::string &entry,
                      const std::string &token);
void RequestGamesLoginMethods(LoginMethodsResponse &reply, const std::string &country_codes_hash);

// Mobile login. The finish, password and SMS logins set the reply user's typed user name to the
// mobile number whatever the outcome.
void RequestUsersLoginMobileGetSms(MobileLoginGetSmsResponse &reply, const std::string &device_id,
                                   const std::string &mobile);
void RequestUsersLoginMobile2SendVerifySms(MobileLoginGetSmsResponse &reply,
                                           const std::string &device_id,
                                           const std::string &mobile_num);
void RequestUsersLoginMobileVerifySms(MobileLoginVerifySmsResponse &reply,
                                      const std::string &device_id, const std::string &mobile,
                                      const std::string &smscode, const std::string &up_content);
void RequestUsersLoginMobile2LoginBySms(MobileLoginFinishResponse &reply,
                                        const std::string &device_id,
                                        const std::string &mobile_num,
                                        const std::string &sms_code,
                                        const std::string &upsms_ticket);
void RequestUsersLoginMobileFinish(MobileLoginFinishResponse &reply, const std::string &device_id,
                                   const std::string &ticket, const std::string &mobile,
                                   const std::string &relation_id, bool is_from_confirm_page,
                                   bool no_reuse_remind);
void RequestUsersLoginMobileVerifyPwd(MobileLoginVerifyPwdResponse &reply,
                                      const std::string &device_id, const std::string &mobile,
                                      const std::string &password);
void RequestUsersLoginMobileSetPwd(MobileLoginSetPwdResponse &reply, const std::string &device_id,
                                   const std::string &token, const std::string &password);
void RequestUsersLoginMobileGetSms2(MobileLoginGetSms2Response &reply,
                                    const std::string &device_id, const std::string &user_id,
                                    const std::string &token);
void RequestUsersLoginMobileVerifySms2(MobileLoginVerifySms2Response &reply,
                                       const std::string &device_id, const std::string &user_id,
                                       const std::string &token, const std::string &smscode,
                                       const std::string &up_content, int login_for);
void RequestUsersLoginMobileUserInfo(MobileUserInfoResponse &reply, const std::string &device_id,
                                     const std::string &mobile);
void RequestUsersLoginMobileReleaseRisk(MobileReleaseRiskResponse &reply,
                                        const std::string &device_id, const std::string &token,
                                        const std::string &rl_verify_ticket);
void RequestUsersLoginMobileUpdateRlStatus(MobileUpdateRelatedStatusResponse &reply,
                                           const std::string &device_id,
                                           const std::string &token, const std::string &scene,
                                           int rl_status);
void RequestUsersLoginMobileGuide(MobileGuideResponse &reply, const std::string &device_id,
                                  const std::string &token, int last_guide_timestamp,
                                  int last_guide_switch_timestamp);
void RequestUsersCommonSendSms(EmptyResponse &reply, const std::string &device_id,
                               const std::string &token);

// QR-code login. The exchange sends the login code only encrypted under the device key, with the
// current time as "X-Tolv-Timestamp".
QrCodeCreateLoginResponse RequestQrcodeCreateLogin(const std::string &device_id);
QrCodeImageResponse RequestQrcodeImage(const std::string &uuid);
void RequestQrcodeQuery(QrCodeQueryResponse &reply, const std::string &uuid);
void RequestQrcodeQueryStatus(QrCodeQueryResponse &reply, const std::string &uuid,
                              int curr_status);
void RequestUsersLoginQrcodeExchangeToken(QrCodeLoginExchangeTokenResponse &reply,
                                          const std::string &device_id,
                                          const std::string &device_key,
                                          const std::string &login_code);

// Orders and the cashier: every call a GET.
OrderInitResponse RequestGamesOrdersInit(const std::string &device_id, const std::string &token,
                                         const std::string &order_id);
void RequestOrderCashier(OrderInitResponse &reply, const std::string &device_id,
                         const std::string &token, const std::string &order_id,
                         int pay_cashier_type);
void RequestGamesOrdersPayments(ApplyEcardOrMcPointPayResponse &reply,
                                const std::string &device_id, const std::string &token,
                                const std::string &order_id, const std::string &pay_method);
// "cos" is the coordinates joined with ";", sent only when there are any.
void RequestPayment(ApplyEcardOrMcPointPayResponse2 &reply, const std::string &device_id,
                    const std::string &token, const std::string &order_id,
                    const std::string &passwd, const std::string &pptype,
                    const std::string &otppwd, const std::string &ppcpwd,
                    const std::string &smspwd, const std::vector<std::string> &cos,
                    const std::string &pay_method);
void RequestPaymentQuery(ApplyQrCodePayResponse &reply, const std::string &device_id,
                         const std::string &token, const std::string &order_id,
                         const std::string &pay_method);
void RequestEpayPayment(ApplyEpayOrderResponse &reply, const std::string &device_id,
                        const std::string &token, const std::string &order_id,
                        const std::string &sub_pay_method, const std::string &quick_pay_id);
void RequestAlipayPcPay(ApplyAlipayOrderResponse &reply, const std::string &device_id,
                        const std::string &token, const std::string &order_id);
void RequestGamesOrdersUserEcardBalance(UserEcardBalanceResponse &reply,
                                        const std::string &device_id, const std::string &token,
                                        const std::string &order_id);
void RequestPaymentsOneStepPaymentGames(OnePayResultResponse &reply,
                                        const std::string &device_id, const std::string &token,
                                        const std::string &order_id,
                                        const std::string &pay_method);
// The order's status: games/<game id>/orders/<order id>.json.
void RequestOrderJson(QueryOrderResultResponse &reply, const std::string &device_id,
                      const std::string &token, const std::string &order_id);

// QR-code pay and pay confirmation.
QrCodeCreatePayResponse RequestQrcodeCreatePay(const std::string &device_id,
                                               const std::string &token,
                                               const std::string &order_id);
QrCodeCreateExternalPayResponse RequestQrcodeCreateExternalPay(const std::string &order_id,
                                                               const std::string &user_id,
                                                               int src_client_type);
QrCodeExternalImageResponse RequestQrcodeExternalImage(const std::string &user_id,
                                                       const std::string &order_id);
QrCodeQueryExternalResponse RequestQrcodeQueryExternal(const std::string &user_id,
                                                       const std::string &order_id);
QrCodeQueryExternalResponse RequestQrcodeQueryExternalStatus(const std::string &user_id,
                                                             const std::string &order_id,
                                                             int curr_status);
PayConfirmQrCodeResponse RequestPaymentsPayConfirmQrcodeCreate(const std::string &order_id,
                                                               const std::string &device_id,
                                                               const std::string &token);
// "curr_status" only when it is 0 or more (a first poll passes -1).
PayConfirmPollEventResponse RequestPaymentsPayConfirmPollEvent(const std::string &device_id,
                                                               const std::string &event_id,
                                                               int curr_status);
PayConfirmCancelEventResponse RequestPaymentsPayConfirmCancelEvent(const std::string &device_id,
                                                                   const std::string &event_id);

// Subscriptions.
SignPayMethodsResponse RequestContractSignMethods(const std::string &device_id,
                                                  const std::string &token);
QueryUserSignedPayTypesResponse RequestContractInfo(const std::string &device_id,
                                                    const std::string &user_id,
                                                    const std::string &token);
ApplySignPayQrcodeResponse RequestContractApply(const std::string &device_id,
                                                const std::string &user_id,
                                                const std::string &token, int sign_method);
ApplySignPayQrcodeResponse RequestContractApplyAndPay(const std::string &device_id,
                                                      const std::string &user_id,
                                                      const std::string &token, int sign_method,
                                                      const std::string &order_id);
SubscribePayQrcodeStatusResponse RequestQrcodeContractQuery(const std::string &device_id,
                                                            const std::string &user_id,
                                                            const std::string &token,
                                                            const std::string &qrcode_uid);
SignPayStatusResponse RequestContractQuery(const std::string &device_id,
                                           const std::string &user_id, const std::string &token);
SetSignPayPriorResponse RequestContractPriority(const std::string &device_id,
                                                const std::string &user_id,
                                                const std::string &token, int sign_type);
UnsubscribePayResponse RequestContractUnsign(const std::string &device_id,
                                             const std::string &user_id, const std::string &token,
                                             int sign_type);
SignPayResponse RequestGamesOrdersPaymentsSignpay(const std::string &device_id,
                                                  const std::string &token,
                                                  const std::string &order_id);

// User centre.
UserCenterConfigResponse RequestGamesDevicesUsersUserCenter(const std::string &device_id,
                                                            const std::string &user_id,
                                                            const std::string &token);

// Configurations. RequestConfig goes to the translation service without the common parameters.
GameConfigResponse RequestGamesPcConfig(const std::string &device_id);
CommonJsonConfigResponse RequestConfigCommon();
LanguageI18nResponse RequestConfig();
std::u16string RequestOtherReview();

// Device report and data upload. Entries of `extra` replace parameters of the same name.
UpdateDeviceResponse RequestDevicesUpload(const std::string &device_id,
                                          const std::map<std::string, std::string> &extra);
// The block {"<kind>": data, "type": kind} encrypted under the device key.
UploadUserDataResponse RequestDataUpload(const std::string &device_id, const std::string &user_id,
                                         const std::string &token, const std::string &device_key,
                                         const std::string &kind, const Json::Value &data);
