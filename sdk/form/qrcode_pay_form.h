// QrcodePayForm: pays a game order by a QR code scanned with a phone app. In external mode (the
// default) the service makes an external QR order for the game order and the window polls it,
// its order state included; in order mode the service makes a QR code for the order, the window
// polls the code until it is scanned and then the order itself. Success or failure shows on the
// result page; closing reports the result code to the game (slot 3, with the external order's
// serial number when the service sent one; slot 2 as well when the token was no longer valid).
//
// Result codes: 0 paid, 1 failed, 2 no outcome (also on the scanned page). Every reply reaches
// the UI thread inside a posted task, and the timers start and stop there only. The core owns
// the object.
#pragma once

#include "base_form.h"
#include "session_types.h"

#include <QByteArray>

#include <atomic>
#include <string>

namespace Tolv_DuiLib {
class CTabLayoutUI;
}
class DownloadResponse;
class QrCodeQueryExternalResponse;
class QrCodeQueryResponse;
class QueryOrderResultResponse;

class QrcodePayForm : public BaseForm
{
public:
    // Timers: the order mode's code status, the external order, the order mode's order result.
    static constexpr UINT kQrStatusTimer = 0;
    static constexpr UINT kExternalTimer = 1;
    static constexpr UINT kOrderResultTimer = 2;
    static constexpr int kOrderResultMs = 3000;

    void SetOrder(std::string order_id, bool order_mode);
    int GetResultCode() const { return m_resultCode; }

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnFinalMessage(WindowHandle hwnd) override;

private:
    enum class Kind { kFailed, kScanned, kSuccess };
    // What a creation reply gives the window, in either mode.
    struct Created
    {
        int code = 0;
        std::string reason;
        std::string uuid;
        std::string scanner_name;
        std::string icon_url;
        int query_interval = 1;
    };

    // Net thread.
    void CreateQrcode();
    void FetchQrImage(const std::string &uid, const std::string &uuid);
    // UI thread.
    void OnCreateReply(const Device &device, const User &user, const Created &reply);
    void OnQrImage(const DownloadResponse &reply, const QString &name);
    void OnExternalPollReply(const QrCodeQueryExternalResponse &reply);
    void OnQrPollReply(const QrCodeQueryResponse &reply);
    void OnOrderPollReply(const QueryOrderResultResponse &reply);
    void ShowResult(Kind kind, const QString &title, const QString &message);
    void ShowFailure(const std::string &reason);
    void SetScannerName(const std::string &name);

    Tolv_DuiLib::CTabLayoutUI *m_tab = nullptr;
    CControlUI *m_loadingAnim = nullptr;
    CControlUI *m_qrcode = nullptr;
    CControlUI *m_qrcodeIcon = nullptr;
    CControlUI *m_qrcodeTips = nullptr;
    CControlUI *m_resultIcon = nullptr;
    CControlUI *m_resultTitle = nullptr;
    CControlUI *m_resultMsg = nullptr;
    CControlUI *m_backToGame = nullptr;
    std::string m_orderId;
    bool m_orderMode = false;
    int m_resultCode = 2;                // UI thread
    std::string m_qrUuid;                // UI thread; polls carry a copy
    std::atomic<bool> m_pollBusy{false}; // set on a tick, cleared when its reply is handled
    int m_currStatus = -1;               // UI thread
    int m_pollInterval = 1;              // seconds; UI thread
    Device m_device;                     // UI thread
    User m_user;                         // UI thread
    std::string m_externalSn;            // UI thread: written from the posted poll replies
};
