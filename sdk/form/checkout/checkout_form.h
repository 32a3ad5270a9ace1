// CCheckoutForm: the cashier ("TOLV_CHECKOUT_FORM", "layout/checkout/checkout_form.xml"). It owns
// the CheckoutModel, asks the service to initialise the order for the cashier, hosts the select,
// result and verify pages, may hand the order to the one-step window, polls the order every
// 3000 ms once a payment is under way, and reports one result code to the game from its final
// message. The core keeps the object after its window has gone.
#pragma once

#include "base_form.h"
#include "checkout_model.h"
#include "checkout_one_step_payment_form.h"
#include "container.h"
#include "notify_pump.h"
#include "pay_support.h"
#include "timed_toast.h"

#include <string>

class CCheckoutSelectPage;
class CCheckoutResultPage;
class CCheckoutVerifyPage;
class CMpngAnimUI;

// A result of the cashier: the code reported to the game and its message.
struct CheckoutResult
{
    std::int32_t code = 0;
    std::string message;
};

class CCheckoutForm : public BaseForm,
                      public Tolv_DuiLib::CNotifyPump,
                      public CCheckoutOneStepPaymentForm::Delegate
{
public:
    static constexpr UINT kOrderInitMessage = Tolv_DuiLib::WM_USER + 100; // 1124
    static constexpr UINT kPollTimer = 2;
    static constexpr int kPollIntervalMs = 3000;
    static constexpr UINT kToastTimer = 200;

    explicit CCheckoutForm(std::string order_id);
    ~CCheckoutForm() override;

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnFinalMessage(WindowHandle hwnd) override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    void OnOneStepPaymentResult(bool declined, const std::string &amount,
                                const std::string &message) override;

    // The pages' operations (UI thread).
    void CloseWithCode(int code) { CloseForm(code); }
    static QString GetPayMethodIcon(const std::string &key);
    // The cashier's analytics page name, one for the process ("order_checkstand_2" at first).
    static std::string GetPageName();
    static void SetPageName(const std::string &name);
    void ShowToast(const std::string &text, int duration_ms);
    void ShowBusy(bool show);
    void ShowResultLoading();
    void ShowResultSuccess(const std::string &amount, const std::string &title);
    void ShowResultFailure(const CheckoutResult &result, const std::string &text);
    void ShowVerifyPage();
    void HideVerifyPage();
    void ShowSelectPage();
    // Arms timer 2 once in the window's life; later calls do nothing.
    void StartOrderPolling();
    // One order query under the busy shade, for a payment in the browser.
    void ConfirmBrowserPay();
    // The payment of the selected method with the proof, on the result page's waiting state.
    // Nothing is sent while an earlier pay action is on its way.
    void PayOrder(const PayVerifyInfo &info);
    // One pay action at a time: false while an earlier one waits for its reply; the page that
    // began one ends it when the reply is back.
    bool BeginPayAction() { return m_payAction.Begin(); }
    void EndPayAction() { m_payAction.End(); }
    // After a payment whose outcome is not known: the order's status decides the result page
    // (and the code for the game); without an answer the order polling goes on.
    void ReadBackOrder(const std::string &pay_message);

    CheckoutModel &GetModel() { return m_model; }
    CCheckoutSelectPage *GetSelectPage() const { return m_selectPage; }
    CCheckoutResultPage *GetResultPage() const { return m_resultPage; }
    CCheckoutVerifyPage *GetVerifyPage() const { return m_verifyPage; }

    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    bool FindControls();
    void StartOrderInit();
    void OnOrderInitReply();
    void OpenOneStepPayment();
    void OnPayReply(const ApplyEcardOrMcPointPayResponse2 &reply);
    void OnReadBackReply(const QueryOrderResultResponse &reply, const std::string &pay_message);
    void OnConfirmReply(const QueryOrderResultResponse &reply);
    void PollOrder();
    void OnPollReply(const QueryOrderResultResponse &reply);
    void SetMaskAndLoading(bool show);
    void StopPolling();
    void RecordOrderEvent(const char *event, bool finished);

    std::string m_orderId;
    CheckoutModel m_model;
    Tolv_DuiLib::CTabLayoutUI *m_mainTab = nullptr;
    Tolv_DuiLib::CContainerUI *m_toastWrapper = nullptr;
    CControlUI *m_toastText = nullptr;
    CControlUI *m_mouseBlocker = nullptr;
    TimedToast m_toast;
    CControlUI *m_formMask = nullptr;
    CMpngAnimUI *m_mainLoading = nullptr;
    CCheckoutSelectPage *m_selectPage = nullptr;
    CCheckoutResultPage *m_resultPage = nullptr;
    CCheckoutVerifyPage *m_verifyPage = nullptr;
    bool m_pollArmed = false;
    bool m_queryInFlight = false;
    pay_support::ActionLatch m_payAction;
};
