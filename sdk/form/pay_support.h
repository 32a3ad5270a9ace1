// What the pay window and its child windows share: the result record they hand each other, the
// verification data of a point payment, and the rules of the price text, the current method of
// an order, the recharge address and the browser and analytics hand-offs.
#pragma once

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PayMethod;

// An order status (4 to 7) or a result code, with its message, handed to the pay window.
struct PayStatus
{
    std::int32_t code = 0;
    std::string message; // UTF-8
};

// The verification data of one payment request. All texts UTF-8.
struct PayVerifyInfo
{
    std::string passwd;
    std::string pptype; // "sms", "ppc", "otp" or empty
    std::string otppwd;
    std::string ppcpwd;
    std::string smspwd;
    std::vector<std::string> cos;
};

namespace pay_support {

// "￥ " and the amount for the currency exactly "CNY"; else the currency, a blank and the amount.
std::string PriceText(const std::string &currency, const std::string &amount);

// The enabled method named by `defaultKey`, else the first enabled method; none when no method
// is enabled.
std::optional<PayMethod> CurrentMethod(const std::vector<PayMethod> &methods,
                                       const std::string &defaultKey);

// The recharge address of a deposit URL with the login token and the client version, both
// encoded, joined with "&" when the URL holds a query. None (with a log line that leaves the
// query out) unless the deposit URL is https with a host.
std::optional<std::string> RechargeAddress(const std::string &depositUrl, const std::string &token,
                                           const std::string &clientVersion);

// The payment help pages and the account site ("tolv/link/..." settings).
std::string PayHelpUrl();
std::string AlipayHelpUrl();
std::string EpayHelpUrl();
std::string AccountSiteUrl();

// Opens a UTF-8 address in the player's browser (http and https only).
void OpenInBrowser(const std::string &url);

// Hands a payment event with its JSON data to the analytics recorder.
void RecordPayEvent(const char *name, const QJsonObject &data);

} // namespace pay_support
