// PeriodPayForm: pays a game order on Alipay's PC payment page. It asks the service for the
// order's payment page, opens it in the player's browser, shows a paying page and polls the
// order every 3 seconds until a final state, then shows success or failure. Closing reports the
// result code to the game (slot 3; slot 2 as well when the token was no longer valid).
//
// Result codes: 0 paid, 1 failed, 2 closed before the payment page was opened, 4 the payment
// page is open or the order ended in status 6. The core owns the object.
#pragma once

#include "base_form.h"
#include "session_types.h"

#include <atomic>
#include <string>

namespace Tolv_DuiLib {
class CTabLayoutUI;
}
class ApplyAlipayOrderResponse;
class QueryOrderResultResponse;

class PeriodPayForm : public BaseForm
{
public:
    static constexpr UINT kOrderPollTimer = 2;
    static constexpr int kOrderPollMs = 3000;

    void SetOrderId(std::string order_id) { m_orderId = std::move(order_id); }
    int GetResultCode() const { return m_resultCode; }

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(WindowHandle hwnd) override;

private:
    void StartPayment();
    void OnApplyReply(const ApplyAlipayOrderResponse &reply);
    // Every order query's reply comes here; a final one stops the timer. The poll thread reads
    // nothing of the form, as its query may outlive the window.
    void OnOrderResult(const QueryOrderResultResponse &reply);
    void ShowFinalPage(const char *icon, const QString &title, const QString &message);
    void ShowFailure(const QString &title, const QString &message);

    Tolv_DuiLib::CTabLayoutUI *m_tab = nullptr;
    Tolv_DuiLib::CTabLayoutUI *m_resultIconTab = nullptr;
    CControlUI *m_resultIcon = nullptr;
    CControlUI *m_resultTitle = nullptr;
    CControlUI *m_resultMsg = nullptr;
    CControlUI *m_paddingPlaceholder = nullptr;
    std::string m_orderId;
    int m_resultCode = 2;                // UI thread
    std::atomic<bool> m_pollBusy{false}; // set on a tick, cleared when its reply is handled
    Device m_device;                     // UI thread
    User m_user;                         // UI thread
};
