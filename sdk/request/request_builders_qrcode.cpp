#include "request_builders.h"

#include "aes_ecb.h"
#include "builder_steps.h"
#include "tolv_model.h"

#include <chrono>

// ---- QR-code login ----------------------------------------------------------------------

namespace {
const RequestRow kQrcodeCreateLogin{{"api/qrcode/create_login"}, kGet, kRequestTimeoutMs,
                                    BaseUrlKind::Api, {"device_id"}, {},
                                    {{"qrcode_channel_type", "2"}, {"is_remember", "2"}}};
const RequestRow kQrcodeImage{{"api/qrcode/image"}, kGet, kRequestTimeoutMs, BaseUrlKind::Api,
                              {"uuid"}};
const RequestRow kQrcodeQuery{{"api/qrcode/query"}, kGet, kRequestTimeoutMs, BaseUrlKind::Api,
                              {"uuid"}};
const RequestRow kQrcodeQueryStatus{{"api/qrcode/query"}, kGet, kStatusPollTimeoutMs,
                                    BaseUrlKind::Api, {"uuid", "curr_status"}};
const RequestRow kQrcodeExchangeToken{{"api/users/login/qrcode/exchange_token"}, kPost,
                                      kRequestTimeoutMs, BaseUrlKind::Api, {"device_id"}, {},
                                      {{"opt_fields", kSixFields}},
                                      {{"X-Tolv-Timestamp", ":timestamp"}}};

std::string NowSeconds()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}
} // namespace

QrCodeCreateLoginResponse RequestQrcodeCreateLogin(const std::string &device_id)
{
    return SendRow<QrCodeCreateLoginResponse>(kQrcodeCreateLogin, {{"device_id", device_id}});
}

QrCodeImageResponse RequestQrcodeImage(const std::string &uuid)
{
    return SendRow<QrCodeImageResponse>(kQrcodeImage, {{"uuid", uuid}});
}

void RequestQrcodeQuery(QrCodeQueryResponse &reply, const std::string &uuid)
{
    Send(kQrcodeQuery, {{"uuid", uuid}}, reply);
}

void RequestQrcodeQueryStatus(QrCodeQueryResponse &reply, const std::string &uuid,
                              int curr_status)
{
    Send(kQrcodeQueryStatus, {{"uuid", uuid}, {"curr_status", Decimal(curr_status)}}, reply);
}

void RequestUsersLoginQrcodeExchangeToken(QrCodeLoginExchangeTokenResponse &reply,
                                          const std::string &device_id,
                                          const std::string &device_key,
                                          const std::string &login_code)
{
    PreparedRequest request = BuildRowRequest(
        kQrcodeExchangeToken, {{"device_id", device_id}, {"timestamp", NowSeconds()}});
    request.params["encrypt_code"] = EncryptParamsBlock(device_key, login_code);
    Send(request, reply);
}
