// QrcodeForm: the QR-code window of the pay window. It asks the service for a QR-code payment of
// the order, shows the code with the price and the method, polls the order every 3 seconds on
// its poll thread and hands the outcome to the pay window: 0 paid, 4 order status 6 or closed by
// the player, 1 status 7 or a refused request, 2 when the login is no longer valid. Ten failed
// queries stop the polling; the window then waits for its close button.
#pragma once

#include "base_form.h"
#include "pay_support.h"

#include <atomic>
#include <string>

class ApplyQrCodePayResponse;
class QueryOrderResultResponse;
class PayForm;

class QrcodeForm : public BaseForm
{
public:
    static constexpr UINT kPollTimer = 1;
    static constexpr int kPollMs = 3000;
    static constexpr int kFailedPollBudget = 10;

    QrcodeForm() = default;

    void SetPayData(std::string deviceId, std::string token, std::string orderId,
                    std::string key, std::string priceText, std::string name, std::string iconUrl);
    void SetOwner(PayForm *owner) { m_owner = owner; }

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void OnNetImageLoaded(CControlUI *control, bool ok) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

private:
    void ShowLogo();
    void RequestQrCode();
    void OnQrCodeReply(const ApplyQrCodePayResponse &reply);
    // Poll thread: one order query, its reply handed to the UI thread. A query may outlive the
    // form (closing gives the poll thread up), so it reads nothing of it.
    void PollOrder(const std::string &deviceId, const std::string &token,
                   const std::string &orderId);
    void OnPollReply(const QueryOrderResultResponse &reply);
    // UI thread: hands the result to the pay window and closes.
    void End(const PayStatus &result, bool relogin);

    PayStatus m_result{2, std::string()};
    int m_failedPollsLeft = kFailedPollBudget;
    std::string m_deviceId;
    std::string m_token;
    std::string m_orderId;
    std::string m_key;
    std::string m_priceText;
    std::string m_name;
    std::string m_iconUrl;
    std::atomic<bool> m_pollInFlight{false}; // set by a tick, cleared by the reply
    PayForm *m_owner = nullptr;
    CControlUI *m_qrcode = nullptr;
    CControlUI *m_logo = nullptr;
};
