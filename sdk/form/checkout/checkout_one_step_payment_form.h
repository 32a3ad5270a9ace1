// CCheckoutOneStepPaymentForm: the password-free payment offer ("TOLV_ONE_PAYMENT",
// "layout/checkout/checkout_one_step_payment_form.xml") that the cashier and the pay form open
// over themselves after their order initialisation. It pays at once or hands control back,
// polls a pending payment every 3000 ms, tells its opener the outcome once through the Delegate
// and closes; the object deletes itself when its window is gone.
#pragma once

#include "base_form.h"
#include "notify_pump.h"
#include "order_model.h"
#include "tolv_model.h"

#include <string>

class CMpngAnimUI;

class CCheckoutOneStepPaymentForm : public BaseForm, public Tolv_DuiLib::CNotifyPump
{
public:
    class Delegate
    {
    public:
        // (false, amount, empty) after a payment; (true, empty, message) otherwise, the message
        // being the service's reason after a failed payment and empty when the player declined.
        virtual void OnOneStepPaymentResult(bool declined, const std::string &amount,
                                            const std::string &message) = 0;

    protected:
        ~Delegate() = default;
    };

    static constexpr UINT kPollTimer = 2;
    static constexpr int kPollIntervalMs = 3000;

    CCheckoutOneStepPaymentForm(const OrderInitResponse &order_init, Delegate *delegate);

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void OnFinalMessage(WindowHandle hwnd) override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

    // Opens the offer over `opener` with the opener's flags and the core's translator, as a
    // child window when the flags have the value 4; null when the window cannot be made.
    static CCheckoutOneStepPaymentForm *Open(const OrderInitResponse &order_init,
                                             Delegate *delegate, std::uint32_t flags,
                                             WindowHandle parent);

    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void StartPay();
    void RequestPay(const std::string &device_id, const std::string &token);
    void OnPayReply(const OnePayResultResponse &reply);
    void PollOrder();
    void OnPollReply(const QueryOrderResultResponse &reply);
    void FinishPaid(const std::string &amount);
    void FinishFailed(const std::string &message);
    void ShowBusy(bool show);

    OrderInitResponse m_orderInit;
    Delegate *m_delegate;
    Device m_device;
    User m_user;
    CControlUI *m_formMask = nullptr;
    CMpngAnimUI *m_mainLoading = nullptr;
    bool m_pollArmed = false;
    bool m_queryInFlight = false;
    bool m_finished = false;
    bool m_paySent = false; // the one payment of the offer went out
};
