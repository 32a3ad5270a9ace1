// What the QR-code pay, pay authentication and period pay windows share: the order's analytics
// pay events, the game's callback object and the waiting animation.
#pragma once

#include <QJsonObject>

#include <string>

namespace Tolv {
class ApiCallBack;
}
namespace Tolv_DuiLib {
class CControlUI;
}

namespace pay_window {

// Order statuses of the service: paid, and the two final ones without payment.
constexpr int kOrderPaid = 4;
constexpr int kOrderFailed = 6;
constexpr int kOrderClosed = 7;

// Records the pay event `name` with the members of `data`.
void RecordPayEvent(const char *name, const QJsonObject &data);
// "order_start" with the order id, then the page view `page`.
void RecordOrderStart(const std::string &order_id, const char *page);
// "order_finish" with the order id and "success" for code 0, else "fail".
void RecordOrderFinish(const std::string &order_id, int code);
// The game's callback object; null when the game registered none.
Tolv::ApiCallBack *GameCallback();
// Whether the library's most recent service reply said the token is no longer valid (1306).
bool TokenInvalidated();
// Whether an order status ends the polling of an order: 4 paid, 6 and 7 final without payment.
bool IsFinalOrderStatus(int status);
// Opens a UTF-8 address in the default browser (http and https only).
void OpenInBrowser(const std::string &url);
// Gives an "MPng" control the library's waiting frames and plays it; nothing for null.
void PlayWaitingAnimation(Tolv_DuiLib::CControlUI *animation);

} // namespace pay_window
