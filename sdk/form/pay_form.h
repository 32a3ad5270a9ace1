// PayForm: the classic payment window. For one order of the game it loads the order and its pay
// methods, lets the player choose a method, pays by it (a QR-code window, the browser with order
// polling, or points with recharge and security verification), shows the outcome and reports a
// result code to the game when the window ends: 0 paid, 1 failed, 2 not finished, 4 closed by
// the player or order status 6.
//
// An order that allows the one-step payment first goes to the one-step window; the window answers
// as its delegate and the cashier shows when the player pays another way.
//
// The window owns its child windows and deletes them with itself. Requests and order queries run
// on the window's net thread; every reply is handled on the UI thread.
#pragma once

#include "base_form.h"
#include "checkout_one_step_payment_form.h"
#include "order_model.h"
#include "pay_support.h"
#include "user_model.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class EmptyResponse;
class PayConfirmForm;
class PayVerifyForm;
class PayVerifyNoticeForm;
class QrcodeForm;
class RechargeConfirmForm;
class CPayMethodGridUI;
class CVerifyMethodGridUI;

class PayForm : public BaseForm, public CCheckoutOneStepPaymentForm::Delegate
{
public:
    enum Timer : UINT {
        kRevealTimer = 1,
        kPollTimer = 2,
        kArmTimer = 3,
        kSmsTimer = 4,
        kToastTimer = 5,
    };
    static constexpr int kRevealMs = 150;
    static constexpr int kPollMs = 3000;
    static constexpr int kArmMs = 500;
    static constexpr int kSmsMs = 1000;
    static constexpr int kToastMs = 2000;
    static constexpr int kSmsCountdown = 60;
    static constexpr int kGoodsNameLine = 25;

    PayForm();
    ~PayForm() override;

    void SetOrderId(std::string orderId) { m_orderId = std::move(orderId); }

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    // The report to the game.
    void OnFinalMessage(WindowHandle hwnd) override;

    // Called by the child windows, on the UI thread.
    void ShowPayStatus(const PayStatus &status);
    void OnVerifyResult(const PayStatus &status);
    void ContinueWithPassword();
    void OnConfirmFinished();
    void CloseVerifyNotice();
    void OnRechargeConfirmed(int choice);
    void MarkReloginNeeded() { m_reloginNeeded = true; }
    void OnOneStepPaymentResult(bool declined, const std::string &amount,
                                const std::string &message) override;

    int GetResultCode() const { return m_resultCode; }

private:
    // Order set-up, cashier and dispatch.
    void StartOrderInit();
    void OnOrderInitReply(const OrderInitResponse &reply);
    void OpenOneStepPayment();
    void ShowCashier();
    void OnMethodSelected();
    void ConfirmPay();
    void OpenQrcodeForm();
    void ShowResultPage();
    void RevealStep();
    void FitToGrid();
    void BackToBaseHeight();
    void MoveBottomBar(int height);
    void SetGoodsName(const std::string &name);
    // A child window of this one over it: child style when this window is a child window.
    bool CreateChild(BaseForm &child, const QString &title);
    void ShowMask(bool show);
    int GetBalanceState(const std::string &key) const;
    void SetBalanceState(const std::string &key, int state);

    // Payment steps.
    void StartBrowserPayment();
    void OnBrowserOrderReply(int code, const std::string &reason, const std::string &url);
    // Net thread: one order query; a final status is posted to the UI thread.
    void PollOrder(const std::string &key, const std::string &deviceId, const std::string &token,
                   const std::string &orderId);
    void OnPollResult(const PayStatus &status);
    void ApplyPointPay();
    void OnPointApplyReply(const ApplyEcardOrMcPointPayResponse &reply);
    void OpenRechargePage();
    void OpenRechargeConfirm();
    void ShowVerification(const ApplyEcardOrMcPointPayResponse &reply);
    void SubmitPointPay();
    void OnPointPayReply(const ApplyEcardOrMcPointPayResponse2 &reply);
    void SendSmsCode(const std::string &deviceId, const std::string &token);
    void OnSmsCodeSent(const EmptyResponse &reply);
    void SmsCountdownStep();
    void OpenPayConfirm();
    void OpenVerifyNotice();
    void ShowToast(const QString &text);
    void EnableCashier(bool enable);
    // The waiting page, its page view and the base height.
    void SwitchToWaiting();
    // The analytics page of all pay windows, and a click on it.
    static void SetPageName(const char *name);
    static void RecordClick(const std::string &button);
    void ShowBalanceText(int balance);
    CControlUI *Find(const char *name) const;
    void SetText(const char *name, const QString &text);
    void SelectTab(const char *name, int page);
    int CurrentTab(const char *name) const;

    CControlUI *m_formMask = nullptr;
    CControlUI *m_bottomBar = nullptr;
    CControlUI *m_confirmPay = nullptr;
    CControlUI *m_refreshBalance = nullptr;
    CPayMethodGridUI *m_methodGrid = nullptr;
    CVerifyMethodGridUI *m_verifyGrid = nullptr;

    std::unique_ptr<QrcodeForm> m_qrcodeForm;
    std::unique_ptr<PayVerifyForm> m_verifyForm;
    std::unique_ptr<PayVerifyNoticeForm> m_verifyNoticeForm;
    std::unique_ptr<RechargeConfirmForm> m_rechargeConfirmForm;
    std::unique_ptr<PayConfirmForm> m_payConfirmForm;

    OrderInitResponse m_orderInit;
    OrderInfo m_order;
    Device m_device;
    User m_user;
    PayMethod m_currentMethod;
    PayMethod m_lastPayMethod;
    std::vector<PayMethod> m_methods;
    std::string m_orderId;
    std::string m_priceText;
    QString m_resultTitle;
    int m_resultCode = 2;
    std::string m_resultReason;
    int m_ecardState = 0;
    int m_mcpointState = 0;
    ApplyEcardOrMcPointPayResponse m_pointsApply;
    std::string m_payPassword; // UTF-8
    int m_baseHeight = 0;
    int m_fittedHeight = 0;
    std::atomic<bool> m_pollInFlight{false};
    bool m_recharged = false;
    bool m_confirmFinished = false;
    bool m_reloginNeeded = false;
    bool m_payArmed = true;
    pay_support::ActionLatch m_payAction; // a payment step's request is on its way
    // The open one-step window; it can outlive this window when the game window owns it.
    WindowHandle m_oneStepWindow = 0;
};
