// CCheckoutVerifyPage: the cashier's overlay ("layout/checkout/checkout_verify_page.xml") that
// collects the proof of a point payment that the apply reply asks for: the password and/or one
// verification (secure mobile by SMS, security card, one-time token), sends the payment with it
// and reacts to the reply. Its SMS countdown runs on its own timer, also while it is hidden.
#pragma once

#include "checkout_model.h"
#include "checkout_page.h"

class CCheckoutVerifyPage : public CCheckoutPage
{
public:
    enum Page { kPassword = 0, kSecurity = 1, kCannotVerify = 2, kHelp = 3 };
    static constexpr unsigned kCountdownTimer = 4;
    static constexpr int kCountdownSeconds = 60;

    QString GetClass() const override { return QStringLiteral("CheckoutVerifyPageUI"); }

    void Init(CCheckoutForm *form, CheckoutModel *model);
    void Refresh();

    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnLink(Tolv_DuiLib::TNotifyUI &msg);
    void OnSelectChanged(Tolv_DuiLib::TNotifyUI &msg);
    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void ShowSecurityVerification();
    void Confirm();
    void SendSms();
    void SubmitPayment(const PayVerifyInfo &info);
    void OnVerifiedPayReply(const ApplyEcardOrMcPointPayResponse2 &reply);
    void OnSendSmsReply(const EmptyResponse &reply);
    bool OnCountdownTimer(void *param);
    int CurrentPage() const;
    void SelectInput(int kind);
    std::string EditText(const char *name) const;

    int m_countdown = kCountdownSeconds;
};
