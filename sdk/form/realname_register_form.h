// RealnameRegisterForm: the real-name registration ("TOLV_AAS_REALNAME_REGISTER",
// "layout/realname_register.xml") of a player of the library's own accounts. Page 0 takes the
// region, the name and the ID number, which the service checks; page 1 shows them back for
// confirmation, after which the service stores them; page 2 shows the anti-addiction rules. In
// forced mode the player may only register or leave: closing without a registration logs out.
// Its end reports to the core (CTolvImp::OnRealnameFormClosed). UI thread; the two requests run
// on the form's net thread.
#pragma once

#include "base_form.h"
#include "timed_toast.h"
#include "user_model.h"

#include <string>

class CCountryCodeListUI;
class RealnameVerifyResponse;
namespace Tolv_DuiLib {
class CEditUI;
class CLabelUI;
class CTabLayoutUI;
class CContainerUI;
} // namespace Tolv_DuiLib

class RealnameRegisterForm : public BaseForm
{
public:
    enum Page { kInputPage = 0, kConfirmPage = 1, kRulesPage = 2 };
    static constexpr UINT kToastTimer = 200;
    static constexpr int kOverseasToastMs = 2000;

    explicit RealnameRegisterForm(bool forced);

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    void InitWindow() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnFinalMessage(WindowHandle hwnd) override;
    void AdjustOffset(int &x, int &y) override { AddLoginFormOffset(x, y); }

    // UTF-8 texts with the library's markup: the caller's explanation and the rules of page 2.
    void SetSubTitle(const std::string &text);
    void SetRulesText(const std::string &text);

    // Whether the region needs customer service instead: not mainland China while the game
    // configuration's oversea_realname_guide is 3.
    bool NeedsServiceRegistration() const;
    bool IsRegistered() const { return m_registered; }
    const std::string &GetRegionCode() const { return m_regionCode; }

private:
    bool LookUpControls();
    void OnClick(CControlUI *sender);
    void OnLink(const Tolv_DuiLib::TNotifyUI &msg);
    void OnCountryListChanged();
    void ShowCountryList(bool open, bool record);
    void UpdateIdLabels();
    void Submit();
    // Sends the region, name and ID number with the device and the user's token on the net
    // thread; the reply comes back to `handler` on the UI thread.
    using IdentityRequest = RealnameVerifyResponse (*)(const std::string &, const std::string &,
                                                       const std::string &, const std::string &,
                                                       const std::string &);
    using ReplyHandler = void (RealnameRegisterForm::*)(const RealnameVerifyResponse &);
    void SendIdentity(IdentityRequest request, ReplyHandler handler);
    // A refusal shows its reason; else the confirmation page.
    void OnVerifyReply(const RealnameVerifyResponse &reply);
    // The reply's need_aas is kept whatever its code; a refusal shows its reason, else the
    // window closes registered.
    void OnConfirmReply(const RealnameVerifyResponse &reply);
    void ShowMessage(const QString &text);
    void ShowPage(int page);
    void FitInfoContainer();
    void RecordClick(const char *button) const;
    bool IsIdCardRegion() const;

    const bool m_forced;
    bool m_ready = false; // every control was found
    std::u16string m_name;
    std::u16string m_idNumber;
    std::string m_regionCode = "86";
    User m_user;
    Device m_device;
    bool m_overseasReview = true;
    bool m_registered = false;
    bool m_needAas = true;
    std::string m_pageName;
    TimedToast m_toast;

    Tolv_DuiLib::CEditUI *m_nameEdit = nullptr;
    Tolv_DuiLib::CEditUI *m_cardEdit = nullptr;
    Tolv_DuiLib::CLabelUI *m_nameLabel = nullptr;
    Tolv_DuiLib::CLabelUI *m_typeLabel = nullptr;
    Tolv_DuiLib::CLabelUI *m_cardLabel = nullptr;
    Tolv_DuiLib::CLabelUI *m_subTitle = nullptr;
    Tolv_DuiLib::CLabelUI *m_rules = nullptr;
    CControlUI *m_illegalToast = nullptr;
    CControlUI *m_registerToast = nullptr;
    Tolv_DuiLib::CTabLayoutUI *m_switch = nullptr;
    CControlUI *m_skipButton = nullptr;
    CControlUI *m_exitButton = nullptr;
    CControlUI *m_dropdownButton = nullptr;
    CControlUI *m_dropbackButton = nullptr;
    CCountryCodeListUI *m_codeList = nullptr;
    CControlUI *m_countryName = nullptr;
    CControlUI *m_rulesLink = nullptr;
    CControlUI *m_cardTypeLabel = nullptr;
    Tolv_DuiLib::CContainerUI *m_infoContainer = nullptr;
    CControlUI *m_noteLabel = nullptr;
    CControlUI *m_registerButton = nullptr;
    CControlUI *m_toastWrapper = nullptr;
    CControlUI *m_mouseBlocker = nullptr;
};
