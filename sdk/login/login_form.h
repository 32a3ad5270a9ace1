// LoginForm: the library's interactive sign-in window ("TOLV_LOGIN", "layout/login.xml"). One
// tab layout "switch" holds every page: the account page with its account and mobile tabs, the
// QR-code page and the result page, loading, the two recent-users pages, platform selection,
// the one-time-code page and the two related-account pages. The window starts hidden and shows
// itself once the login methods arrive; a flow ends it with CloseForm after setting the result,
// and OnFinalMessage hands the result to whoever asked for the window, or to the core.
//
// Everything runs on the UI thread; requests run on the form's net thread and post back.
#pragma once

#include "base_form.h"
#include "timed_toast.h"
#include "login_keyboard_hook.h"
#include "mobile_model.h"
#include "pelv_login_model.h"
#include "session_types.h"
#include "tolv_model.h"
#include "token_login.h"

#include "notify_pump.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tolv_DuiLib {
class CButtonUI;
class CContainerUI;
class CEditUI;
class CHorizontalLayoutUI;
class CLabelUI;
class COptionUI;
class CTabLayoutUI;
class CTextUI;
} // namespace Tolv_DuiLib
class AgeTipsForm;
class CAutoCompleteListUI;
class CMobileHistoryListUI;
class CMobileLoginUI;
class CPelvHistoryListUI;
class CPageRecentUsers;
class CRecentUserPage;
class CRelatedAccountPage;
class CRelatedAccountVerifyEmailPage;
class QrCodeCreateLoginResponse;
class QrCodeImageResponse;
class QrCodeLoginExchangeTokenResponse;
class QrCodeQueryResponse;
class QrCodeScanner;
class PelvSwitchtipForm;
class PolicyTipForm;
class QrcodeScannerEmphasizer;
class ThirdPartyWebLoginForm;

class LoginForm : public BaseForm, public Tolv_DuiLib::CNotifyPump
{
public:
    // Pages of "switch".
    enum Page {
        kPageAccount = 0,
        kPageQrCode = 1,
        kPageResult = 2,
        kPageLoading = 3,
        kPageTokenLogin = 4,
        kPageSelectPlatform = 5,
        kPageOtpCode = 6,
        kPageRecentUser = 7,
        kPageRelatedAccount = 8,
        kPageRelatedVerifyEmail = 9,
    };
    // Login modes handed over with a result.
    enum LoginMode { kModeAccount = 0, kModeToken = 3, kModeQrCode = 4, kModeWeb = 5, kModeClosed = 6 };
    static constexpr UINT kToastTimer = 200;
    // Window timers.
    static constexpr UINT kQrPollTimer = 0;
    static constexpr UINT kEmphasisTimer = 1;
    // The remembered user that stands for the QR-code sign-in in the recent-user lists.
    static constexpr char kQrPlaceholderId[] = "qrqrqrccccoooddddeeeQWQEQWDkjf";

    using ResultCallback = std::function<void(const LoginCallbackParams &)>;
    using PlatformCallback = std::function<void(const LoginCallbackParams &, const std::string &)>;
    using AlertCallback = std::function<void(bool confirmed)>;

    LoginForm();
    ~LoginForm() override;

    // The current login window of the process (null when none); read on any thread.
    static LoginForm *Current() { return s_current.load(); }

    QString GetWindowClassName() const override;
    QString GetLayoutFile() const override;
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnFinalMessage(WindowHandle hwnd) override;
    void AdjustOffset(int &x, int &y) override;
    void ShowForm(bool modeless) override;
    void OnWinEvent(UINT event) override;
    void InitWindow() override;
    bool OnTimer(UINT id) override;
    bool OnKeyDown(WPARAM key, LPARAM) override;
    // A press on the caption closes the open drop-down lists.
    void OnCaptionMouseDown() override;
    void Notify(Tolv_DuiLib::TNotifyUI &msg) override;

    // Set by the core before ShowForm.
    void SetAutoLogin(bool allowed) { m_autoLoginAllowed = allowed; }
    // A step of the core's window-less mobile sign-in that needs the screen: kind 1 the SMS
    // page with `text1` as its message, 2 the SMS page with its skip button, 3 the password page,
    // 4 the SMS verification of the model's user and 5 its completion, both with `text1`. The
    // result goes to `callback` instead of the core.
    void OnLoginFinished(const Tolv::Login::Mobile::Model &model, int kind, const QString &text1,
                         const QString &text2, ResultCallback callback);
    // The user to sign in again: its token is verified at start-up.
    void SetReloginUser(const User &user);
    void SetPendingPlatformRequest(const User &user, PlatformCallback callback);
    void SetCorvanetAccountName(const std::string &name) { m_corvanetAccountName = name; }
    void SetTokenLoginUserId(const std::string &id);

    // Pages.
    void ShowTab(int page, bool resize);
    void SelectPelvTab();
    void SelectMobileTab();
    void UpdateAgreementRow(int tab);
    void UpdateBackButton(bool wanted);
    void SetResultPage(const QString &title, const QString &message, bool success);
    void ShowResultPage(const QString &title, const QString &message, bool success);
    void ShowErrorPage(const QString &title, const QString &message);
    int CurrentPage() const;

    // Shared operations of the flows.
    void ShowMask(bool show, bool animate);
    void ShowToast(const QString &text);
    void ShowToastFor(const QString &text, int ms);
    void ShowToastThen(const QString &text, int ms, std::function<void()> done);
    void UpdateSwitchTip(int state);
    void SetSwitchTipText(Tolv_DuiLib::CLabelUI *label, const QString &text);
    void SetKeyboardHook(bool install);
    void OnVersionClick();
    bool InitDevice(Device &device);
    void SetLoginButtonState(int state);
    void ShowBusy(bool busy);
    void ShowLoginMessage(const QString &text);
    void SetPageName(const std::string &name);
    void SetReturnToMobile(bool value) { m_returnToMobile = value; }
    // The form's alert over the mask, without a nested loop: `callback` gets whether the
    // player confirmed once the alert ends (false at once when it cannot be shown).
    void ShowAlert(const QString &title, const QString &text, const QString &cancel,
                   const QString &confirm, AlertCallback callback);
    // The privacy gate: calls back with true at once unless the agreement is shown unchecked.
    void AskAgreement(const QString &refuse, const QString &agree, AlertCallback callback);
    void HighlightAgreement();

    // The account sign-in.
    void StartAccountLogin();
    void DoPelvLogin();
    void OnPelvLoginResult(const Tolv::Login::Pelv::Model::TPelvLoginRes &result);
    QString GetPelvName() const;
    void StartChannelLogin(int channel);

    // Completion.
    void FinishLogin(int method, int code, const User &user, int mode);
    void CompleteLogin(int code, const User &user);
    void SelectPlatform(const std::string &platform);
    void StartCorvanetLogin();
    void OnCorvanetLoginResult(const Tolv::Login::Pelv::Model::TCorvanetLoginRes &result);
    void OnChannelLoginResult(int channel, const std::string &reply);
    // The open web sign-in window of another channel, or null.
    ThirdPartyWebLoginForm *GetChannelLoginForm() const { return m_channelLoginForm; }
    static int PlatformNumber(const std::string &platform);
    static std::string PlatformText(int number);

    // Start-up and first page: the login methods shape the window.
    int DefaultKind() const { return m_defaultKind; }
    bool IsKeyboardHookInstalled() const { return m_keyboardHook.IsInstalled(); }
    void ShowDefaultPage();
    void ShowRecentUsersPage();
    // The page of one remembered user, with a message (shown by the page it lands on), the
    // service code that ended its last sign-in and whether the password edit takes the focus.
    void ShowRememberedUserPage(const std::string &userId, const QString &message, int code,
                                bool focus);

    // The privacy agreement.
    bool IsAgreementAccepted() const;
    // Asks through the alert when the agreement is shown unchecked (or with `force`), else calls
    // back with true at once.
    void RequireAgreement(const QString &title, const QString &refuse, const QString &agree,
                          const QString &message, bool force, AlertCallback callback);
    void UpdateAgreementTexts();
    QString PrivacyName() const;
    void ClearAgreementHighlight();
    // Posts the policy tip's update to the UI thread.
    void PostPolicyTipUpdate(bool forceHide);

    // The QR-code sign-in.
    void StartQrCodeLogin();
    void RetryFromResultPage();

    // What the mobile panel calls back.
    const User *RememberedUser(const std::string &id) const;
    // The two-button prompt titled "提示" whose confirm button opens the mobile help page.
    void ShowMobilePrompt(const QString &message, const QString &cancel, const QString &confirm);
    // Fetches the mobile sign-in help page's address on the net thread and opens it.
    void OpenMobileHelp();
    void ShowToastOver(WindowHandle window, const QString &text);
    void ReportVerifyStatus(const VerifyStatus &status);
    void NoteUserRemembered() { m_savedAsRemembered = true; }
    // The mobile page in front with its back button, for a page of the panel beyond its first.
    void PrepareSecondaryPage();
    void ReturnToOtherMethods();
    void OnRelatedLoginRequired(const Tolv::Login::Mobile::Model::TSmsLoginRes &result);
    void ShowRelatedAccounts(const MobileLoginVerifySmsResponse &reply);
    CMobileLoginUI *MobilePanel() const { return m_mobilePanel; }

    // Remembered accounts (login_remembered.cpp): the list, newest first, its removal and
    // platforms, the history drop-downs and the results of a remembered user's token sign-in.
    struct UserDisplay
    {
        QString id;
        QString icon;
        QString name;
        QString platformIcon;
    };
    const std::vector<User> &RememberedUsers() const { return m_rememberedUsers; }
    bool FindRememberedUser(const std::string &id, User &user) const;
    // In current-user mode the core's current user, else the remembered user with that id.
    bool GetTokenLoginUser(const std::string &id, User &user) const;
    bool RemoveRememberedUser(const std::string &id);
    bool DeleteRememberedUser(const std::string &id);
    bool SwitchUserPlatform(const std::string &id, const std::string &platform);
    bool RemoveUserPlatform(const std::string &id, const std::string &platform);
    // Asks before a remembered account is deleted; `answered` gets the choice later.
    void ConfirmDeleteRemembered(AlertCallback answered);
    UserDisplay UserDisplayRecord(const User &user) const;
    static QString KindIcon(int method, bool ownChannel);
    // The token sign-in of that user on the network thread, with a one-time code when the
    // service asked for one; the outcome comes back to the two handlers below.
    void StartTokenLogin(const std::string &id, const User &user, const std::string &otpCode);
    void StartOtpTokenLogin();
    void OnTokenLoginSucceeded(const User &user, const VerifyStatus &status);
    void OnTokenLoginFailed(const std::string &id, int code, const QString &message,
                            const std::string &text1, const std::string &text2,
                            const std::string &text3);
    CPageRecentUsers &RecentUsersPage() { return *m_recentUsersPage; }
    // The account model, shared with the related e-mail page.
    Tolv::Login::Pelv::Model &PelvModel() { return m_pelvModel; }
    CRecentUserPage *RecentUserPage() const { return m_recentUserPage; }

    // For the protected edits and the keyboard filter.
    std::vector<Tolv_DuiLib::CEditUI *> ProtectedEdits() const;
    static void InsertHookedChar(Tolv_DuiLib::CEditUI *edit, QChar character);

    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    static bool AutoLoginConfigured();
    bool BindControls();
    void LoadRememberedUsers();
    void FitDialogSize(int page);
    void ApplyPageBackground(int page);
    void ShowPelvSwitchTipForm();
    void CloseListsOutside(QPoint point);
    // Start-up (login_start.cpp).
    struct AgreementUrls
    {
        std::string privacy;
        std::string registration;
    };
    void GetLoginMethod();
    void OnGetLoginMethod(const LoginMethodsResponse &reply, const AgreementUrls &urls);
    bool ApplyLoginMethods();
    void KeepOnlyQrCodeEntrances();
    void ShowFirstPage();
    void ShowNormalFirstPage();
    bool RunPendingAction();
    bool RunPendingCoreTask();
    void VerifyPendingTokenUser();
    void OnPendingTokenUserVerified(const Tolv::Login::Token::Model::TTokenLoginRes &result);
    void ApplyRememberDefaults();
    void UpdateAccountSwitch(bool pelv, bool mobile7, bool mobile14);
    void BuildThirdPartyEntries();
    void FilterRememberedUsers();
    void ShowAgeTips();

    // The privacy agreement (login_agreement.cpp).
    void OnAgreementAnswer(bool agreed, const AlertCallback &callback);
    void UpdatePolicyTip(bool forceHide);
    bool OnLinkNotify(Tolv_DuiLib::TNotifyUI &msg);
    void OpenDocument(const std::string &url);

    // The QR-code sign-in (login_qrcode.cpp).
    void CreateQrCode();
    void OnQrCodeCreated(const QrCodeCreateLoginResponse &reply);
    void DownloadQrCodeImage(const std::string &uuid);
    void OnQrCodeImage(const QrCodeImageResponse &reply, const QString &name);
    void PollQrCode(const std::string &uuid, int lastStatus);
    void OnQrCodePolled(const QrCodeQueryResponse &reply, const std::string &uuid);
    void OnQrCodeScanned();
    void OnQrCodePollEnd(const QrCodeQueryResponse &reply);
    void ExchangeQrCodeToken(const std::string &loginCode);
    void OnQrCodeExchangeToken(const QrCodeLoginExchangeTokenResponse &reply);
    void ShowQrScanners(const QrCodeCreateLoginResponse &reply);
    CControlUI *MakeScannerItem(const QrCodeScanner &scanner);
    void OnScannerItemEvent(Tolv_DuiLib::TNotifyUI &msg);
    void ShowScannerTip(CControlUI *item);
    void FitGuideRow(Tolv_DuiLib::CTextUI *text, QSize bounds);
    void ShowLoadingForm();
    void CloseLoadingForm();
    bool CheckPlatform(int method, int code, const User &user);
    void ClearStoredPlatforms(int method, const User &user);
    void OnClick(Tolv_DuiLib::CControlUI *sender);
    void OnTextChanged(Tolv_DuiLib::CControlUI *sender);
    void OnSelectChanged(Tolv_DuiLib::CControlUI *sender);
    void OnReturn();
    void RecordClick(const std::string &button) const;
    bool PasswordOptionHidden() const;
    bool AccountOptionHidden() const;
    bool AccountOnlyMode() const;
    bool HasRememberedUserOfKind(std::initializer_list<int> kinds) const;
    void RememberSignedInUser(const User &user);
    // The two remember boxes of the account page or the mobile panel, with the remembered
    // account they show and their message line.
    struct RememberBoxes
    {
        Tolv_DuiLib::COptionUI *user;
        Tolv_DuiLib::COptionUI *pwd;
        QString shownId;
        std::function<void(const QString &)> showMessage;
    };
    RememberBoxes AccountRememberBoxes();
    RememberBoxes MobileRememberBoxes();
    void OnRememberPwdChanged(const RememberBoxes &boxes);
    void OnRememberUserChanged(const RememberBoxes &boxes);
    void ForgetShownAccount(const RememberBoxes &boxes);
    void RememberWebSignedInUser(User &user);
    void ShowWindowBack();
    void SubmitOtpCode();
    void LeaveRelatedVerify(const QString &message);
    void ReleaseRiskThenComplete(int code, const User &user);
    void ShowChannelLoginWindow(int channel, const std::u16string &url);

    // Remembered accounts (login_remembered.cpp).
    void InitRememberedUsers();
    void UpdateHistoryDropdowns();
    void OpenHistoryList(bool mobile);
    void PickHistoryEntry(bool mobile, const QString &id);
    // What follows a token sign-in once its user is stored: the verification the service asks
    // for, then the completion.
    void ContinueTokenLogin(const User &user, const VerifyStatus &status);
    std::unique_ptr<CPageRecentUsers> m_recentUsersPage;
    bool m_pelvHistoryOpen = false;
    bool m_mobileHistoryOpen = false;

    static std::atomic<LoginForm *> s_current;

    // Controls of the binding table.
    CControlUI *m_container = nullptr;
    Tolv_DuiLib::CTabLayoutUI *m_pelvAndMobile = nullptr;
    CMobileLoginUI *m_mobilePanel = nullptr;
    CControlUI *m_pelvInputBlock = nullptr;
    Tolv_DuiLib::CContainerUI *m_pelvMobileSwitch = nullptr;
    Tolv_DuiLib::CEditUI *m_pelvEdit = nullptr;
    Tolv_DuiLib::CEditUI *m_pwdEdit = nullptr;
    CControlUI *m_showPelvPwd = nullptr;
    CAutoCompleteListUI *m_pelvList = nullptr;
    Tolv_DuiLib::CTabLayoutUI *m_switch = nullptr;
    Tolv_DuiLib::CLabelUI *m_switchTipQrCode = nullptr;
    Tolv_DuiLib::CLabelUI *m_switchTipPelv = nullptr;
    Tolv_DuiLib::CButtonUI *m_switchBtn = nullptr;
    Tolv_DuiLib::CLabelUI *m_loginMsg = nullptr;
    Tolv_DuiLib::COptionUI *m_rememberUser = nullptr;
    Tolv_DuiLib::COptionUI *m_rememberPwd = nullptr;
    Tolv_DuiLib::CButtonUI *m_forgetPwdBtn = nullptr;
    Tolv_DuiLib::CButtonUI *m_loginBtn = nullptr;
    CControlUI *m_qrCode = nullptr;
    CControlUI *m_qrCodeIcon = nullptr;
    CControlUI *m_loadingAnim = nullptr;
    CControlUI *m_qrScannersContainer = nullptr;
    Tolv_DuiLib::CContainerUI *m_qrIconsContainer = nullptr;
    Tolv_DuiLib::CLabelUI *m_qrHintLabel = nullptr;
    Tolv_DuiLib::CTextUI *m_scannerIconTip = nullptr;
    Tolv_DuiLib::CButtonUI *m_closeBtn = nullptr;
    Tolv_DuiLib::CButtonUI *m_backBtn = nullptr;
    Tolv_DuiLib::CButtonUI *m_pelvDropdown = nullptr;
    Tolv_DuiLib::CButtonUI *m_pelvDropdownBack = nullptr;
    CPelvHistoryListUI *m_pelvHistoryList = nullptr;
    CMobileHistoryListUI *m_mobileHistoryList = nullptr;
    Tolv_DuiLib::CButtonUI *m_mobileHistoryDropdown = nullptr;
    Tolv_DuiLib::CButtonUI *m_mobileHistoryDropdownBack = nullptr;
    Tolv_DuiLib::CContainerUI *m_thirdPartyEntries = nullptr;
    CControlUI *m_userPolicyBg = nullptr;
    Tolv_DuiLib::COptionUI *m_agreeUserPolicy = nullptr;
    Tolv_DuiLib::CTabLayoutUI *m_servicePrivacyContainer = nullptr;
    Tolv_DuiLib::CContainerUI *m_servicePrivacyBox = nullptr;
    Tolv_DuiLib::CTextUI *m_pelvPrivacy = nullptr;
    Tolv_DuiLib::CTextUI *m_mobileServicePrivacy = nullptr;
    Tolv_DuiLib::CHorizontalLayoutUI *m_platformHbox = nullptr;
    CControlUI *m_platformIos = nullptr;
    CControlUI *m_platformAndroid = nullptr;
    CControlUI *m_platformHarmony = nullptr;
    Tolv_DuiLib::CEditUI *m_otpCodeEdit = nullptr;
    Tolv_DuiLib::CLabelUI *m_otpLoginMsg = nullptr;
    Tolv_DuiLib::CButtonUI *m_otpLoginBtn = nullptr;
    CControlUI *m_qrGuidePlaceholder = nullptr;
    Tolv_DuiLib::CTextUI *m_qrGuideText = nullptr;
    Tolv_DuiLib::CTextUI *m_qrGuideLink = nullptr;
    CRecentUserPage *m_recentUserPage = nullptr;
    CRelatedAccountPage *m_relatedAccountPage = nullptr;
    CRelatedAccountVerifyEmailPage *m_relatedVerifyEmailPage = nullptr;
    Tolv_DuiLib::CContainerUI *m_mask = nullptr;
    Tolv_DuiLib::CContainerUI *m_toastWrapper = nullptr;
    CControlUI *m_mouseBlocker = nullptr;

    // Start-up, agreement and QR-code state. The QR code's uuid, interval, last status and
    // budget belong to the UI thread; the net and poll threads get copies and post back.
    int m_retryKind = 0;
    AgreementUrls m_agreementUrls;
    std::unique_ptr<PolicyTipForm> m_policyTipForm;
    std::string m_qrUuid;
    std::atomic<bool> m_qrReady{false};
    std::atomic<bool> m_qrPollInFlight{false};
    int m_qrPollInterval = 1;
    int m_qrLastStatus = -1;
    int m_qrPollBudget = 10;
    std::unique_ptr<QrcodeScannerEmphasizer> m_emphasizer;

    std::unique_ptr<AgeTipsForm> m_ageTipsForm;
    ThirdPartyWebLoginForm *m_channelLoginForm = nullptr; // deletes itself
    std::unique_ptr<BaseForm> m_loadingForm;
    std::unique_ptr<PelvSwitchtipForm> m_pelvSwitchTipForm;
    int m_agreementTextHeight = 0;

    LoginMethodsResponse m_loginMethods;
    std::vector<User> m_rememberedUsers; // newest first
    TimedToast m_toast;

    // Result.
    int m_resultCode = 1;
    int m_secondValue = 0;
    int m_loginMethod = -1;
    int m_loginMode = kModeClosed;
    User m_resultUser;
    std::string m_tokenLoginUserId;
    std::string m_platform;
    bool m_savedAsRemembered = false;
    int m_pendingPlatformCode = 0;
    bool m_platformPending = false;
    int m_defaultKind = -1;
    bool m_autoLoginAllowed = false;
    bool m_relatedVerifyMode = false;
    std::string m_relatedVerifyTicket;
    std::string m_corvanetAccountName;
    struct PendingCoreTask
    {
        Tolv::Login::Mobile::Model model;
        int kind = 0;
        QString text1;
        QString text2;
        ResultCallback callback;
    };
    std::optional<PendingCoreTask> m_pendingCoreTask;
    Tolv::Login::Pelv::Model m_pelvModel;
    User m_pendingTokenUser;
    bool m_hasPendingTokenUser = false;
    User m_pendingPlatformUser;
    PlatformCallback m_platformCallback;
    bool m_hasPendingPlatformRequest = false;
    std::unique_ptr<User> m_backupUser;
    bool m_pickedFromHistory = false;
    bool m_tokenLoginMode = false;
    bool m_returnToMobile = false;

    // Show state.
    bool m_showMode = false;
    bool m_holdShow = true;
    bool m_tokenLoginRequested = false;
    bool m_recentPageShown = false;
    bool m_hideAllowed = false;

    LoginKeyboardHook m_keyboardHook;
};
