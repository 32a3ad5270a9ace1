// What every payment window shares: the result record the pay window and its child windows hand
// each other, the verification data of a point payment, the order statuses, and the rules of the
// price text, the current method of an order, the recharge address, the browser and analytics
// hand-offs, the game's callback object and the waiting animation.
#pragma once

#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PayMethod;
namespace Tolv {
class ApiCallBack;
}
namespace Tolv_DuiLib {
class CControlUI;
}

// An order status (4 to 7) or a result code, with its message, handed to the pay window.
struct PayStatus
{
    std::int32_t code = 0;
    std::string message; // UTF-8
};

// The proof of a point payment: the password and one verification (pptype "sms", "ppc" or "otp"
// with its code) with the security-card coordinates asked for. All texts UTF-8.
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

// One pay action of a window at a time (UI thread): Begin refuses while an earlier action's
// reply is still on its way, so a second press sends nothing.
class ActionLatch
{
public:
    bool Begin() { return !std::exchange(m_busy, true); }
    void End() { m_busy = false; }

private:
    bool m_busy = false;
};

// Whether a reply is the service's answer. Below 0 nothing usable arrived (no connection, a
// time-out, a body that is not the service's): the request may still have been carried out.
bool IsServiceAnswer(int code);

// Order statuses of the service: paid, and the two final ones without payment.
constexpr int kOrderPaid = 4;
constexpr int kOrderFailed = 6;
constexpr int kOrderClosed = 7;

// Whether an order status ends the polling of an order: 4 paid, 6 and 7 final without payment.
bool IsFinalOrderStatus(int status);

// "￥ " and the amount for the currency exactly "CNY"; else the currency, a blank and the amount.
std::string PriceText(const std::string &currency, const std::string &amount);

// The enabled method named by `defaultKey`, else the first enabled method; none when no method
// is enabled.
std::optional<PayMethod> CurrentMethod(const std::vector<PayMethod> &methods,
                                       const std::string &defaultKey);

// The recharge address of a deposit URL with the login token and the client version, both
// encoded, joined with "&" when the URL holds a query. None (with a log line that leaves the
// query out, under `logSource`) unless the deposit URL is https with a host.
std::optional<std::string> RechargeAddress(const std::string &depositUrl, const std::string &token,
                                           const std::string &clientVersion,
                                           const char *logSource = "form\\pay_support");

// The payment help pages and the account site ("tolv/link/..." settings).
std::string PayHelpUrl();
std::string AlipayHelpUrl();
std::string EpayHelpUrl();
std::string AccountSiteUrl();

// Opens a UTF-8 address in the player's browser (http and https only).
void OpenInBrowser(const std::string &url);

// Hands a payment event with its JSON data to the analytics recorder.
void RecordPayEvent(const char *name, const QJsonObject &data);
// "order_start" with the order id, then the page view `page`.
void RecordOrderStart(const std::string &orderId, const char *page);
// "order_finish" with the order id and "success" for code 0, else "fail".
void RecordOrderFinish(const std::string &orderId, int code);

// The game's callback object; null when the game registered none.
Tolv::ApiCallBack *GameCallback();
// Whether the library's most recent service reply said the token is no longer valid (1306).
bool TokenInvalidated();

// Gives an "MPng" control the library's waiting frames and shows it; nothing for null.
void PlayWaitingAnimation(Tolv_DuiLib::CControlUI *animation);

} // namespace pay_support
