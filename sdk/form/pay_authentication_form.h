// PayAuthenticationForm: the player confirms an order on a phone before the payment goes ahead.
// It asks the service for a confirmation event, shows its QR code, polls the event and then
// either lets the pay call resume (event status 1, posted to the game's UI thread so that the
// resumed pay may delete this window) or reports to the game: 0 for a confirmed payment (status
// 2), 4 for a refusal (status 3), otherwise 2 together with the cancel of the event.
// The core owns the object.
#pragma once

#include "base_form.h"
#include "notify_pump.h"
#include "session_types.h"
#include "tolv_imp.h"

#include <atomic>
#include <string>

namespace Tolv_DuiLib {
class CTabLayoutUI;
}
class PayConfirmPollEventResponse;
class PayConfirmQrCodeResponse;

// The four pages of the window; notifications of their controls are routed to them, and none of
// them handles any of its own.
class CPageQrCode : public Tolv_DuiLib::CNotifyPump
{
};
class CPageScanned : public Tolv_DuiLib::CNotifyPump
{
};
class CPageSuccess : public Tolv_DuiLib::CNotifyPump
{
};
class CPageError : public Tolv_DuiLib::CNotifyPump
{
};

class PayAuthenticationForm : public BaseForm, public Tolv_DuiLib::CNotifyPump
{
public:
    using PayArguments = CTolvImp::PayAuthRequest;
    static constexpr UINT kPollTimer = 1;

    void SetPayArguments(const PayArguments &arguments) { m_payArgs = arguments; }

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void OnNetImageLoaded(CControlUI *control, bool ok) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(WindowHandle hwnd) override;

private:
    void CreateConfirmEvent();
    void OnConfirmEventCreated(const PayConfirmQrCodeResponse &reply);
    // Every poll's reply comes here; the poll thread reads nothing of the form.
    void OnPollReply(const PayConfirmPollEventResponse &reply);
    void ApplyStatus(int status);
    void ShowError(const QString &text);
    void OpenGamePage();

    Tolv_DuiLib::CTabLayoutUI *m_mainTab = nullptr;
    Tolv_DuiLib::CTabLayoutUI *m_hintTab = nullptr;
    CControlUI *m_gameIcon = nullptr;
    CControlUI *m_qrcodeImage = nullptr;
    CControlUI *m_openUrlTip = nullptr;
    CControlUI *m_errorMsg = nullptr;
    CPageQrCode m_qrcodePage;
    CPageScanned m_scannedPage;
    CPageSuccess m_successPage;
    CPageError m_errorPage;
    PayArguments m_payArgs;
    std::string m_eventId;               // UI thread
    int m_currStatus = -1;               // UI thread
    int m_resultStatus = -1;             // UI thread
    int m_pollInterval = 1;              // seconds; UI thread
    std::atomic<bool> m_pollBusy{false}; // set on a tick, cleared when its reply is handled
    Device m_device;                     // UI thread
    User m_user;                         // UI thread
};
