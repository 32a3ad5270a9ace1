// The account-security windows of the pay window.
//
// PayVerifyForm asks for the account password (collect mode, the one the pay window uses) and
// hands it back; in pay mode it also asks for a security-card code and a one-time token code and
// sends the payment with verification itself, the reply going to the pay window. Closing it
// reports status 6. PayVerifyNoticeForm explains why the payment needs a verification.
#pragma once

#include "base_form.h"
#include "pay_support.h"

#include <string>
#include <vector>

class ApplyEcardOrMcPointPayResponse2;
class PayForm;

class PayVerifyForm : public BaseForm
{
public:
    explicit PayVerifyForm(PayForm &owner)
        : m_owner(owner)
    {}

    void SetRequestData(std::string deviceId, std::string token, std::string orderId,
                        std::string key);
    // Collect mode wants the password only and ignores the other arguments.
    void SetMode(bool collect, bool password, bool card, bool token,
                 std::vector<std::string> coordinates);
    std::string GetPassword() const { return m_password; } // UTF-8

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

private:
    void FitToContent();
    void Confirm();
    void SubmitPayment();
    void OnPayReply(const ApplyEcardOrMcPointPayResponse2 &reply);
    void SetInputsEnabled(bool enabled);
    void ShowError(const QString &text, bool tooltip);
    QString TextOf(const char *name) const;

    PayForm &m_owner;
    PayStatus m_result;
    std::string m_password;  // UTF-8
    std::string m_cardCode;  // UTF-8
    std::string m_tokenCode; // UTF-8
    bool m_collect = false;
    bool m_passwordWanted = true;
    bool m_cardWanted = true;
    bool m_tokenWanted = true;
    std::vector<std::string> m_coordinates;
    std::string m_coordinateText;
    std::string m_orderId;
    std::string m_deviceId;
    std::string m_token;
    std::string m_key;
};

class PayVerifyNoticeForm : public BaseForm
{
public:
    explicit PayVerifyNoticeForm(PayForm &owner)
        : m_owner(owner)
    {}

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

private:
    PayForm &m_owner;
};
