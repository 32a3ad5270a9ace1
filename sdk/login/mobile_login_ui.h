// CMobileLoginUI ("MobileLogin" in layouts): the mobile-number page of the login window. It loads
// "layout/mobile_login.xml" into itself and runs every mobile sign-in step: number and SMS code,
// number and password, SMS verification, setting a password and the two pages of a number that
// the carrier recycled. The login window owns it, forwards its notifications and window messages
// and offers the operations it calls back (busy state, prompts, completion, remembered users).
//
// UI thread only. Requests run through the embedded model on the login window's net thread and
// come back as result records through the UI poster; a record that arrives after the panel is
// gone is dropped.
#pragma once

#include "login_pages.h"
#include "country_code_list.h"
#include "mobile_model.h"

#include "ui_defs.h"
#include "window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tolv_DuiLib {
class CButtonUI;
class CContainerUI;
class CEditUI;
class CLabelUI;
class COptionUI;
class CTabLayoutUI;
class CTextUI;
} // namespace Tolv_DuiLib
class BaseForm;

class CMobileLoginUI : public CLoginPageUI
{
public:
    using Model = Tolv::Login::Mobile::Model;
    using Poster = std::function<void(std::function<void()>)>;

    enum Page { kPageInput = 0, kPageSmsVerify, kPageSetPassword, kPageNewOwner, kPageOldOwner };
    static constexpr Tolv_DuiLib::UINT kSmsTimer = 4097;
    static constexpr Tolv_DuiLib::UINT kSms2Timer = 4098;
    // The up-SMS alert's buttons, posted to the login window with the alert's id.
    static constexpr Tolv_DuiLib::UINT kAlertOkMessage = 1028;
    static constexpr Tolv_DuiLib::UINT kAlertCloseMessage = 1029;
    static constexpr int kUpSmsAlertId = 3;

    // A prompt's message, cancel and confirm texts.
    struct Texts
    {
        QString message;
        QString cancel;
        QString confirm;
    };

    CMobileLoginUI();
    ~CMobileLoginUI() override;

    QString GetClass() const override { return QStringLiteral("MobileLoginUI"); }
    void DoInit() override;

    void Init(Tolv_DuiLib::WindowHandle hwnd, LoginForm *owner, int windowStyleFlags,
              bool countryCodeEnabled, bool limitSendSms);
    void SetPosters(Poster netPoster, Poster uiPoster);
    bool IsInitialized() const { return m_initialised; }

    // The login window's notifications and messages; true when the panel took them.
    bool Notify(Tolv_DuiLib::TNotifyUI &msg);
    bool HandleMessage(Tolv_DuiLib::UINT message, Tolv_DuiLib::WPARAM wparam,
                       Tolv_DuiLib::LPARAM lparam);

    // The sign-in of the visible page (login buttons, Return, the up-SMS alert).
    void DoLogin();
    // The analytics page name of the mobile page, shared by every panel of the process.
    static std::string GetScene();
    int GetCurrentPage() const;
    void SelectPage(int index);
    void SwitchToOtherMobileSms();
    void HideSwitches();
    void SetCountryCodeEnabled(bool enabled);
    bool IsCountryCodeEnabled() const { return m_countryCodeEnabled; }
    void SetCountryCodes(const CountryList &countries);
    void ApplyRememberDefaults();
    void SetRememberUser(bool remember);
    bool IsRememberUserSelected() const;
    bool IsRememberPwdSelected() const;
    // Its remember boxes, whose changes the login window handles.
    Tolv_DuiLib::COptionUI *RememberUserOption() const { return m_rememberUser; }
    Tolv_DuiLib::COptionUI *RememberPwdOption() const { return m_rememberPwd; }
    void SetUserName(const QString &text);
    void SetUserData(const QString &id);
    QString GetUserData() const;
    // Splits a stored user name into calling code and number.
    void ParseUserName(const QString &text, QString &code, QString &number) const;
    QString GetMobileEditText() const;
    void FocusSendSms();
    bool FocusPending();
    void SetPendingFocus() { m_pendingFocus = true; }
    void ShowCountryList(bool show);
    void ShowMessage(const QString &text);
    void Clear();

    // The credential edits the keyboard filter protects while the panel is shown.
    std::vector<Tolv_DuiLib::CEditUI *> ProtectedEdits() const;

    // Entry points of the login window and the related-accounts page.
    void ShowSmsVerifyPage(bool mandatory);
    void ShowSetPasswordPage();
    void ShowNewOwnerPage(const std::string &gmUrl);
    void ShowOldOwnerPage(const std::string &gmUrl, const std::string &accountHelpUrl,
                          bool backToMobile);
    void VerifyAccountBySms(const User &user, const QString &message);
    void CompleteAccount(const User &user, const QString &message);
    void VerifyMobile(const User &user, const VerifyStatus &status);
    void ShowVerifyPageWithMessage(const QString &message);
    void FinishWithTicket(const std::string &ticket, const std::string &relationId,
                          bool isRelatedLogin, int relatedType, bool isFromConfirmPage);

    // The prompt texts, each with the display number filled in (the up-SMS texts with the SMS
    // content first and the target number second).
    Texts GetFrozenTexts() const;
    Texts GetLockedTexts() const;
    Texts GetAccountIncompleteTexts() const;
    static Texts GetSmsUpTexts(const QString &content, const QString &number);
    static Texts GetNewSmsUpTexts(const QString &content, const QString &number);
    // The service's up-SMS tips with the first "{}" replaced by the content and the second by
    // the number, as plain text.
    static QString FillSmsUpTips(const QString &tips, const QString &content, const QString &number);

    Model &GetModel() { return m_model; }
    // Takes over the inputs of another sign-in's model; requests still run on this panel's
    // window.
    void AdoptModel(const Model &model);
    BaseForm *GetAlertWindow() const { return m_alertWindow.get(); }

    // The number sent, the number logged and the number shown.
    std::string GetLoginMobile() const;
    QString GetFullMobile() const;
    QString GetDisplayAccount() const;

private:
    void PostThroughForm(Model::Task task);
    template<typename Record>
    using Handler = void (CMobileLoginUI::*)(const Record &);
    // The completion that carries a record to `handler` on the UI thread.
    template<typename Record>
    Model::Completion<Record> Deliver(Handler<Record> handler);

    bool BindControls();
    void OnClick(Tolv_DuiLib::CControlUI *sender);
    void OnTimer(Tolv_DuiLib::UINT id);
    void StartCountdown(Tolv_DuiLib::CButtonUI *button, int &count, Tolv_DuiLib::UINT timer);
    void ResumeCountdown();
    void RecordClick(const std::string &button) const;
    void SwitchCodeAndPassword();
    void TogglePassword(Tolv_DuiLib::CEditUI *edit, Tolv_DuiLib::CControlUI *eye, bool &visible);
    void UpdatePasswordLevel();
    void SetSceneName(const std::string &name);
    Tolv_DuiLib::CLabelUI *VisibleMessageLine() const;

    // Code requests and sign-ins.
    void RequestSms();
    void RequestSmsAfterConsent();
    void RequestSms2();
    void LoginAfterConsent();
    void ShowPrivacyPrompt(const QString &rejectText, const QString &agreeText, bool registered,
                           std::function<void(bool)> answer);
    void ShowSmsUpAlert(int id, const QString &text, const QString &buttonText);
    void CloseAlert();
    void OnAlertButton(bool ok);
    void ShowFrozenPrompt();
    void ShowLockedPrompt();
    void ReportVerifyStatus(const VerifyStatus &status);
    void FinishLogin(int result, User user);
    void OpenUrl(const std::string &url) const;

    void OnUserInfoResult(const Model::TUserInfoRes &result);
    void OnGetSmsResult(const Model::TGetSmsRes &result);
    void OnGetSms2Result(const Model::TGetSms2Res &result);
    void HandleCodeResult(int code, const std::string &message, const MobileLoginGetSmsResponse &reply,
                          bool secondKind);
    void OnPwdLoginResult(const Model::TPwdLoginRes &result);
    void OnSmsLoginResult(const Model::TSmsLoginRes &result);
    void OnSmsRelatedLoginResult(const Model::TSmsRelatedLoginRes &result);
    void OnSms2VerifyResult(const Model::TSms2VerifyRes &result);
    void OnSetPwdResult(const Model::TSetPwdRes &result);

    // Controls.
    Tolv_DuiLib::CTabLayoutUI *m_tab = nullptr;
    CCountryCodeListUI *m_countryList = nullptr;
    Tolv_DuiLib::CControlUI *m_vcodeContainer = nullptr;
    Tolv_DuiLib::CControlUI *m_pwdContainer = nullptr;
    Tolv_DuiLib::CControlUI *m_formMask = nullptr;
    Tolv_DuiLib::CButtonUI *m_ctcodeDropdown = nullptr;
    Tolv_DuiLib::CButtonUI *m_ctcodeDropdown2 = nullptr;
    Tolv_DuiLib::CLabelUI *m_ctcode = nullptr;
    Tolv_DuiLib::CLabelUI *m_ctname = nullptr;
    Tolv_DuiLib::CEditUI *m_mobileEdit = nullptr;
    Tolv_DuiLib::CEditUI *m_vcodeEdit = nullptr;
    Tolv_DuiLib::CEditUI *m_vcodeEdit2 = nullptr;
    Tolv_DuiLib::CEditUI *m_mobilePwd = nullptr;
    Tolv_DuiLib::CEditUI *m_mobilePwd2 = nullptr;
    Tolv_DuiLib::CButtonUI *m_sendSms = nullptr;
    Tolv_DuiLib::CButtonUI *m_sendSms2 = nullptr;
    Tolv_DuiLib::CButtonUI *m_vcodePwdSwitch = nullptr;
    Tolv_DuiLib::CControlUI *m_vcodeSwitchImg = nullptr;
    Tolv_DuiLib::CButtonUI *m_mobileProblem = nullptr;
    Tolv_DuiLib::CButtonUI *m_mobileProblem2 = nullptr;
    Tolv_DuiLib::CButtonUI *m_mobileSkip = nullptr;
    Tolv_DuiLib::CButtonUI *m_loginBtn = nullptr;
    Tolv_DuiLib::CButtonUI *m_loginBtn2 = nullptr;
    Tolv_DuiLib::CButtonUI *m_loginBtn3 = nullptr;
    Tolv_DuiLib::CLabelUI *m_loginMsg = nullptr;
    Tolv_DuiLib::CLabelUI *m_loginMsg2 = nullptr;
    Tolv_DuiLib::CLabelUI *m_loginMsg3 = nullptr;
    Tolv_DuiLib::CTextUI *m_verifyHint = nullptr;
    Tolv_DuiLib::CTextUI *m_setPwdHint = nullptr;
    Tolv_DuiLib::CControlUI *m_pwdLevel = nullptr;
    Tolv_DuiLib::CButtonUI *m_showPwd = nullptr;
    Tolv_DuiLib::CButtonUI *m_showLoginPwd = nullptr;
    Tolv_DuiLib::COptionUI *m_rememberUser = nullptr;
    Tolv_DuiLib::COptionUI *m_rememberPwd = nullptr;
    Tolv_DuiLib::COptionUI *m_notRemindAgain = nullptr;
    Tolv_DuiLib::CTextUI *m_newOwnerText = nullptr;
    Tolv_DuiLib::CTextUI *m_oldOwnerText = nullptr;

    bool m_pendingFocus = false;
    std::unique_ptr<BaseForm> m_alertWindow;
    Tolv_DuiLib::WindowHandle m_hwnd = 0;
    int m_windowStyleFlags = 0;
    bool m_otherMobileMode = false;
    bool m_passwordMode = false;
    bool m_newPasswordVisible = false;
    bool m_loginPasswordVisible = false;
    bool m_verifyBySmsLogin = false;
    bool m_countryCodeEnabled = true;
    bool m_initialised = false;
    bool m_verifyWithUser = false;
    bool m_limitSendSms = false;
    bool m_rememberPwdNeverKept = false;
    int m_loginKind = 1;
    Model m_model;
    int m_countdown = 0;
    int m_countdown2 = 0;
    Poster m_netPoster;
    Poster m_uiPoster;
    std::string m_pendingTicket;
    std::string m_pendingRelationId;
    std::string m_customerServiceUrl;
    std::string m_accountHelpUrl;
    // Cleared with the panel, so that late records are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
