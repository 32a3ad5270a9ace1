// SubscriptionPayForm: the window of contract payment. In payment mode it pays one order with the
// user's signed contract, by signing a contract and paying in one scan, or by scanning a QR code,
// then polls the order and reports one result code to the game when it closes. In management mode
// it lists the user's contracts and those that can still be signed, and signs, cancels and
// reorders them; it reports nothing then. The service steps run on the form net thread, one at a
// time; their results come back as posted tasks.
#pragma once

#include "base_form.h"
#include "general_qrcode_form.h"
#include "order_model.h"
#include "pay_support.h"
#include "subscription_pages.h"
#include "user_model.h"

#include <string>
#include <vector>

class SubscriptionPayForm : public BaseForm, public Tolv_DuiLib::CNotifyPump
{
public:
    enum Mode { kManagement = 0, kPayment = 1 };
    enum Tab { kTabWaiting, kTabManagement, kTabPayment, kTabError, kTabSuccess, kTabUnknown };
    static constexpr UINT kToastTimer = 101;
    static constexpr UINT kResultTimer = 102;
    static constexpr int kToastMs = 2000;
    static constexpr int kDefaultPollSeconds = 2;
    static constexpr int kDefaultPolls = 7;

    // The outcome of a QR-code window.
    struct QrcodeResult
    {
        int code = GeneralQrcodeForm::kResultFailed;
        std::string message;
    };

    explicit SubscriptionPayForm(int mode);

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    // Reports the result (payment mode), clears the core's window flags and deletes the form.
    void OnFinalMessage(WindowHandle hwnd) override;

    void SetOrderId(std::string order_id) { m_orderId = std::move(order_id); }
    int GetMode() const { return m_mode; }
    int GetResultCode() const { return m_resultCode; }

    // Page operations (UI thread).
    void ShowWaitingPage(const QString &text);
    void ShowErrorPage(const QString &text);
    void ShowSuccessPage();
    void ShowNoResultPage(const QString &text, std::function<void()> retry);
    void ShowToast(const QString &text, bool show, bool auto_hide);
    void ShowCovers(bool show); // the mouse blocker and the busy mask
    void SelectTab(int tab);

    // The payment actions (UI thread).
    void PayWithSelected(const EntranceAppendix &entry);
    void SignAndPay(const EntranceAppendix &entry);
    // The QR-code windows, modal without a nested loop: `done` gets the outcome once the
    // window has gone, unless this form went first.
    using QrcodeDone = std::function<void(const QrcodeResult &)>;
    void PayByQrcode(QrcodeDone done);
    void SignByQrcode(int sign_method, const std::string &order_id, QrcodeDone done);
    // The order-result polling.
    void StartPayResultQuery(const QString &text);

    // Form net thread: the signed types again; false when the request failed (the error page
    // is posted then).
    bool LoadSignedTypes();

    // What the pages read (UI thread, after the loading step that wrote them has posted).
    const std::vector<SignPayMethod> &SignMethods() const { return m_signMethods; }
    const std::vector<UserSignedPayType> &SignedTypes() const { return m_signedTypes; }
    const OrderInitResponse &Order() const { return m_order; }
    const Device &GetDevice() const { return m_device; }
    const User &GetUser() const { return m_user; }
    PagePayment &Payment() { return m_payment; }
    PageManagement &Management() { return m_management; }

private:
    // Form net thread steps.
    void LoadPayment();
    void LoadManagement();
    bool LoadSignMethods();
    void Signpay();
    // One order query; true when it concluded (its page is posted then).
    bool QueryPayResultOnce();
    // The interval and count from the common configuration, then the first query.
    void FirstPayResultQuery(int interval, int polls);
    void OnResultTick();

    void RunQrcodeWindow(GeneralQrcodeForm::Config config, const char *failure, QrcodeDone done);
    // The functions that the QR-code window runs on its form net thread, for a contract and
    // for the order's first pay method.
    GeneralQrcodeForm::Config ContractQrcodeConfig(int sign_method, const std::string &order_id);
    GeneralQrcodeForm::Config PaymentQrcodeConfig();

    void HideOverlays(); // the toast, the mouse blocker and timer 101

    const int m_mode;
    std::string m_orderId;
    int m_resultCode = 2;
    OrderInitResponse m_order;
    Device m_device;
    User m_user;
    std::vector<SignPayMethod> m_signMethods;
    std::vector<UserSignedPayType> m_signedTypes;
    int m_pollSeconds = kDefaultPollSeconds; // UI thread
    int m_pollsLeft = kDefaultPolls;         // UI thread
    pay_support::ActionLatch m_payAction;    // UI thread: a deduction request is on its way
    Tolv_DuiLib::CTabLayoutUI *m_mainTab = nullptr;
    CControlUI *m_toast = nullptr;
    CControlUI *m_mouseBlocker = nullptr;
    CControlUI *m_busyMask = nullptr;
    PageWaiting m_waiting;
    PageManagement m_management;
    PagePayment m_payment;
    PageError m_error;
    PageSuccess m_success;
    PageUnknown m_unknown;
};
