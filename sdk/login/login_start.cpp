// The login window's start-up: the login methods that the service offers decide the account
// tabs, the tips and the switch button, the entries of other login methods, the register button
// and the remembered users kept; then the window picks its first page and shows itself.
#include "login_form.h"

#include "age_tips_form.h"
#include "container.h"
#include "controls.h"
#include "dialog_builder.h"
#include "dialog_builder_callback_ex.h"
#include "edit.h"
#include "login_pages.h"
#include "login_source.h"
#include "mobile_login_ui.h"
#include "page_recent_users.h"
#include "recent_user_page.h"
#include "qlog.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "ui_defs.h"

#include <algorithm>

using namespace Tolv_DuiLib;

namespace {

// The tab of a third-party entry item.
int ThirdPartyTabIndex(int kind)
{
    switch (kind) {
    case 9: return 0;
    case 10: return 1;
    case 3: return 2;
    case 18: return 3;
    default: return -1;
    }
}

bool IsAccountFamilyKind(int kind)
{
    return kind == 1 || kind == 17 || kind == 7 || kind == 14;
}

} // namespace

void LoginForm::GetLoginMethod()
{
    if (Current() != this)
        return;
    qbase::LogPrintHooked(8, login_log::kLoginForm, __LINE__, "Do GetLoginMethod start");
    CTolvImp &core = CTolvImp::GetInstance();
    LoginMethodsResponse reply;
    std::string error;
    if (!core.GetLoginMethods(reply, error) && reply.code == 0) {
        reply.code = -1;
        reply.reason = error;
    }
    // The agreement addresses may need a fetch, which stays off the UI thread.
    AgreementUrls urls;
    if (reply.code == 0) {
        urls.privacy = core.GetPrivacyAgreementUrl();
        urls.registration = core.GetRegisterAgreementUrl();
    }
    PostToUiThread([this, reply, urls] { OnGetLoginMethod(reply, urls); });
}

void LoginForm::OnGetLoginMethod(const LoginMethodsResponse &reply, const AgreementUrls &urls)
{
    qbase::LogPrintHooked(8, login_log::kLoginForm, __LINE__, "Do GetLoginMethod finished");
    if (Current() != this)
        return;
    CTolvImp &core = CTolvImp::GetInstance();
    m_loginMethods = reply;
    m_agreementUrls = urls;
    m_holdShow = false;
    if (core.IsDirectChannelMode())
        qbase::LogPrintHooked(14, login_log::kLoginForm, __LINE__, "not show age tips window");
    else
        ShowAgeTips();

    if (ApplyLoginMethods())
        ShowFirstPage();
    ShowForm(m_showMode);
}

// The shape of the window from the login methods; false (the error page shown) when they offer
// no way of signing in here.
bool LoginForm::ApplyLoginMethods()
{
    CTolvImp &core = CTolvImp::GetInstance();
    const auto fail = [this](const std::string &reason) {
        m_switchBtn->SetVisible(false);
        m_retryKind = 0;
        ShowErrorPage(QStringLiteral("登录失败"), QString::fromStdString(reason));
        return false;
    };
    if (m_loginMethods.code != 0)
        return fail(m_loginMethods.reason);

    if (core.GetIntOption("tolv_option_disable_not_qrcode_login"))
        KeepOnlyQrCodeEntrances();

    bool pelv = false, qr = false, mobile7 = false, mobile14 = false;
    for (const LoginMethodsEntrance &entrance : m_loginMethods.entrances) {
        pelv |= entrance.type == 1;
        qr |= entrance.type == 17;
        mobile7 |= entrance.type == 7;
        mobile14 |= entrance.type == 14;
        if (m_defaultKind == -1 && IsAccountFamilyKind(entrance.type))
            m_defaultKind = entrance.type;
    }
    if (m_loginMethods.entrances.empty() || !(pelv || qr || mobile7 || mobile14))
        return fail(m_loginMethods.reason);

    if (pelv) {
        SetSwitchTipText(m_switchTipPelv, mobile7 ? QStringLiteral("邮箱、手机账号在此登录")
                                                  : QStringLiteral("邮箱账号在此登录"));
    } else if (mobile7 || mobile14) {
        SetSwitchTipText(m_switchTipPelv, QStringLiteral("手机账号在此登录"));
    }
    m_switchBtn->SetVisible(qr && (pelv || mobile7 || mobile14));
    if (qr && !pelv && !mobile7 && !mobile14) {
        qbase::LogPrintHooked(8, login_log::kLoginForm, __LINE__, "only qrcode login, close keyboard hook");
        SetKeyboardHook(false);
    }

    UpdateAccountSwitch(pelv, mobile7, mobile14);
    BuildThirdPartyEntries();
    UpdateAgreementTexts();
    UpdateSwitchTip(0);
    const auto account = m_loginMethods.configs.find("1");
    if (CControlUI *registerBtn = m_pm.FindControl(QStringLiteral("registerbtn")))
        registerBtn->SetVisible(account != m_loginMethods.configs.end() && account->second.register_);
    FilterRememberedUsers();
    RecentUsersPage().SelectFirstUser();

    const int previous = LoadPreviousLoginMethod();
    if ((previous == 1 && pelv) || (previous == 7 && mobile7) || (previous == 14 && mobile14)
        || (previous == 17 && qr))
        m_defaultKind = previous;
    return true;
}

void LoginForm::KeepOnlyQrCodeEntrances()
{
    auto &entrances = m_loginMethods.entrances;
    entrances.erase(std::remove_if(entrances.begin(), entrances.end(),
                                   [](const LoginMethodsEntrance &e) { return e.type != 17; }),
                    entrances.end());
}

void LoginForm::ShowFirstPage()
{
    CTolvImp &core = CTolvImp::GetInstance();
    const std::string style = core.GetTextOption("tolv_option_login_style");
    const int channel = core.GetIntOption("tolv_option_auth_channel");
    qbase::LogPrintHooked(14, login_log::kLoginForm, __LINE__, "current login style: %s, auth channel: %d",
                          style.c_str(), channel);
    if (style == "1") {
        ShowDefaultPage();
        return;
    }
    if (style == "2") {
        switch (channel) {
        case 1:
            ApplyRememberDefaults();
            SelectPelvTab();
            return;
        case 7:
            ApplyRememberDefaults();
            SelectMobileTab();
            return;
        case 17:
            ApplyRememberDefaults();
            StartQrCodeLogin();
            return;
        case 3:
        case 9:
        case 10:
        case 18:
            // The channel's own sign-in (Corvanet's confirmation with a single-sign-on token).
            m_agreeUserPolicy->Selected(true, false);
            StartChannelLogin(channel);
            return;
        default:
            qbase::LogPrintHooked(8, login_log::kLoginForm, __LINE__,
                                  "unsupport auth channel: %d, use normal login style", channel);
            break;
        }
    }
    ShowNormalFirstPage();
}

void LoginForm::ShowNormalFirstPage()
{
    CTolvImp &core = CTolvImp::GetInstance();
    if (m_tokenLoginRequested) {
        ShowRememberedUserPage(m_tokenLoginUserId, QString(), 0, false);
        return;
    }
    if (RunPendingAction())
        return;
    User current;
    if (GetCurrentUser(current)
        && (current.login_channel == "orlimar"
            || (current.user_login_method == 17 && current.id != kQrPlaceholderId))) {
        ShowRecentUsersPage();
        m_recentPageShown = true;
        RecentUsersPage().SetCurrentUserMode(true);
        m_holdShow = RecentUsersPage().AutoLogin();
        return;
    }
    if (core.GetIntOption("tolv_option_skip_account_list_form")) {
        ShowDefaultPage();
        return;
    }
    if (m_rememberedUsers.size() == 1 && m_rememberedUsers.front().token.empty()) {
        ShowRememberedUserPage(m_rememberedUsers.front().id, QString(), 0, false);
        return;
    }
    const int remember = core.GetIntOption("tolv_option_remember_account_in_login");
    if (!m_rememberedUsers.empty() && !(PasswordOptionHidden() && remember == 0)) {
        ShowRecentUsersPage();
        if (m_autoLoginAllowed && AutoLoginConfigured())
            m_holdShow = RecentUsersPage().AutoLogin();
        return;
    }
    ShowDefaultPage();
}

// The continuations the core placed before the window was shown, the first that is there;
// false when there is none.
bool LoginForm::RunPendingAction()
{
    if (m_pendingCoreTask)
        return RunPendingCoreTask();
    if (m_hasPendingTokenUser) {
        VerifyPendingTokenUser();
        return true;
    }
    if (m_hasPendingPlatformRequest) {
        FinishLogin(m_pendingPlatformUser.user_login_method, 0, m_pendingPlatformUser,
                    m_loginMode);
        return true;
    }
    return false;
}

bool LoginForm::RunPendingCoreTask()
{
    const PendingCoreTask &task = *m_pendingCoreTask;
    if (task.kind < 1 || task.kind > 5) {
        qbase::LogPrintHooked(8, login_log::kLoginForm, __LINE__, "unknown login finished kind: %d",
                              task.kind);
        return false;
    }
    if (task.kind <= 3)
        m_mobilePanel->AdoptModel(task.model);
    SelectMobileTab();
    switch (task.kind) {
    case 1: m_mobilePanel->ShowVerifyPageWithMessage(task.text1); break;
    case 2: m_mobilePanel->ShowSmsVerifyPage(false); break;
    case 3: m_mobilePanel->ShowSetPasswordPage(); break;
    case 4: m_mobilePanel->VerifyAccountBySms(task.model.GetUser(), task.text1); break;
    case 5: m_mobilePanel->CompleteAccount(task.model.GetUser(), task.text1); break;
    }
    return true;
}

// The token check of the user the core handed over, on the loading page.
void LoginForm::VerifyPendingTokenUser()
{
    if (m_pendingTokenUser.id.empty()) {
        ShowErrorPage(QStringLiteral("登录失败"), QStringLiteral("无登录用户"));
        return;
    }
    ShowTab(kPageLoading, true);
    PostToNetThread([this, user = m_pendingTokenUser] {
        Device device;
        std::string error;
        if (!CTolvImp::GetInstance().GetDeviceInfo(device, error, true)) {
            PostToUiThread([this, error] {
                ShowErrorPage(QStringLiteral("登录失败"), QString::fromStdString(error));
            });
            return;
        }
        Tolv::Login::Token::Model model;
        model.SetUser(user);
        PostToUiThread([this, result = model.LoginSync("")] { OnPendingTokenUserVerified(result); });
    });
}

void LoginForm::OnPendingTokenUserVerified(const Tolv::Login::Token::Model::TTokenLoginRes &result)
{
    if (result.code != 0) {
        OnTokenLoginFailed(m_pendingTokenUser.id, result.code,
                           QString::fromStdString(result.message), result.gm_url,
                           result.account_help_url, result.confirm_scene);
        return;
    }
    // Only a user kept with its token is refreshed in the store.
    if (!LoadStoredUser(result.user.id).token.empty()) {
        User stored = result.user;
        SaveRecentUser(stored, true);
        m_savedAsRemembered = true;
        SaveNeedAutoTokenLogin(true);
    }
    ContinueTokenLogin(result.user, result.status);
}

void LoginForm::ApplyRememberDefaults()
{
    const int remember
        = CTolvImp::GetInstance().GetIntOption("tolv_option_remember_account_in_login");
    if (remember == 1 || remember == 2)
        m_rememberUser->Selected(true, false);
    if (remember == 2)
        m_rememberPwd->Selected(true, false);
}

void LoginForm::ShowDefaultPage()
{
    ApplyRememberDefaults();
    switch (m_defaultKind) {
    case 1:
        SelectPelvTab();
        break;
    case 7:
    case 14:
        SelectMobileTab();
        break;
    case 17:
        StartQrCodeLogin();
        break;
    default:
        break;
    }
}

void LoginForm::ShowRecentUsersPage()
{
    if (m_loginMethods.list_scheme != 1) {
        ShowTab(kPageTokenLogin, true);
        return;
    }
    ShowTab(kPageRecentUser, true);
    m_recentUserPage->Refresh();
}

// Both the stored auto-token-login flag and the game configuration's "auto_login" are set.
bool LoginForm::AutoLoginConfigured()
{
    bool stored = false;
    GameConfig config;
    std::string error;
    return LoadNeedAutoTokenLogin(stored) && stored
           && CTolvImp::GetInstance().GetGameConfig(config, error, false) && config.auto_login;
}

void LoginForm::ShowRememberedUserPage(const std::string &userId, const QString &message, int code,
                                       bool focus)
{
    if (userId == kQrPlaceholderId) {
        StartQrCodeLogin();
        return;
    }
    CTolvImp &core = CTolvImp::GetInstance();
    GameConfig config;
    std::string error;
    const bool haveConfig = core.GetGameConfig(config, error, false);
    const User user = LoadStoredUser(userId);
    if (user.id.empty()) {
        if (!message.isEmpty())
            ShowToastFor(message, 2000);
        ShowDefaultPage();
        return;
    }
    const int kind = user.user_login_method;
    const auto toastForQr = [&] {
        if (kind == 17 && !message.isEmpty())
            ShowToastFor(message, 2000);
    };
    if (!core.IsLoginKindOffered(kind)) {
        qbase::LogPrintHooked(14, login_log::kLoginForm, __LINE__, "not support method, show tab fallthrough [%d]",
                              kind);
        ShowDefaultPage();
        toastForQr();
        return;
    }
    const bool relatedMobile
        = m_loginMethods.IsMobileRelatedLogin(user.login_type)
          && (user.related_login_status != 0 || (haveConfig && config.force_related_login));
    if (kind == 7 || kind == 14 || relatedMobile) {
        SelectMobileTab();
        if (!message.isEmpty())
            m_mobilePanel->ShowMessage(message);
        toastForQr();
        return;
    }
    if (kind == 1) {
        SelectPelvTab();
        m_pelvEdit->SetText(QString::fromStdString(user.client_username));
        m_pelvEdit->SetUserData(QString::fromStdString(user.id));
        m_backupUser = std::make_unique<User>(user);
        m_pwdEdit->SetText(QString());
        m_rememberUser->Selected(true, false);
        if (!message.isEmpty())
            ShowLoginMessage(message);
        if (code != 0 && !PasswordOptionHidden())
            m_rememberPwd->Selected(true, false);
        if (focus)
            m_pwdEdit->SetFocus();
        return;
    }
    if (kind == 3 || kind == 9 || kind == 10 || kind == 18) {
        if (!message.isEmpty()) {
            if (m_defaultKind == 1)
                ShowLoginMessage(message);
            else if (m_defaultKind == 7 || m_defaultKind == 14)
                m_mobilePanel->ShowMessage(message);
        }
    } else {
        qbase::LogPrintHooked(14, login_log::kLoginForm, __LINE__, "show tab fallthrough [%d]", kind);
    }
    ShowDefaultPage();
    toastForQr();
}

void LoginForm::UpdateAccountSwitch(bool pelv, bool mobile7, bool mobile14)
{
    const bool mobile = mobile7 || mobile14;
    if (pelv == mobile)
        return;
    m_pelvMobileSwitch->SetVisible(false);
    const int tab = mobile ? 1 : 0;
    m_pelvAndMobile->SelectItem(tab);
    UpdateAgreementRow(tab);
}

void LoginForm::BuildThirdPartyEntries()
{
    bool added = false;
    for (const LoginMethodsEntrance &entrance : m_loginMethods.entrances) {
        const int tab = ThirdPartyTabIndex(entrance.type);
        if (tab < 0)
            continue;
        CDialogBuilder builder;
        auto *item = dynamic_cast<CTabLayoutUI *>(
            builder.Create(QStringLiteral("layout/third_party_login_item.xml"),
                           &CDialogBuilderCallbackEx::Instance(), &m_pm));
        if (!item)
            continue;
        item->SelectItem(tab);
        m_thirdPartyEntries->Add(item);
        added = true;
    }
    if (added)
        m_thirdPartyEntries->SetVisible(true);
}

void LoginForm::FilterRememberedUsers()
{
    CTolvImp &core = CTolvImp::GetInstance();
    GameConfig config;
    std::string error;
    const bool dropQr = core.GetGameConfig(config, error, false) && !config.web_token_persist;
    const bool filterByEntrance = !core.GetIntOption("tolv_option_history_account_filter_off");
    const auto offered = [this](int kind) {
        return std::any_of(m_loginMethods.entrances.begin(), m_loginMethods.entrances.end(),
                           [kind](const LoginMethodsEntrance &e) { return e.type == kind; });
    };
    m_rememberedUsers.erase(std::remove_if(m_rememberedUsers.begin(), m_rememberedUsers.end(),
                                           [&](const User &user) {
                                               const int kind = user.user_login_method;
                                               return (dropQr && kind == 17)
                                                      || (filterByEntrance && !offered(kind));
                                           }),
                            m_rememberedUsers.end());
}

// The age-tips window over this window (owner kind 2) or the game's, hidden until its icon shows.
void LoginForm::ShowAgeTips()
{
    if (!AgeTipsHelper::IsEnabled())
        return;
    if (m_ageTipsForm && m_ageTipsForm->GetHWND())
        m_ageTipsForm->CloseForm(1);
    m_ageTipsForm.reset();
    CTolvImp &core = CTolvImp::GetInstance();
    auto form = std::make_unique<AgeTipsForm>();
    const WindowHandle owner
        = core.GetAgeTipsHelper().ownerKind == 2 ? GetHWND() : core.FindGameMainWindow();
    const std::uint32_t style = IsChildWindow() ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                                : WS_OVERLAPPEDWINDOW;
    if (!form->Create(owner, QStringLiteral("TolvAgeTipsForm"), style, 0)) {
        qbase::LogPrintHooked(6, login_log::kLoginForm, __LINE__, "new age tips form fail");
        return;
    }
    form->ShowDisablingOwner(true, false);
    form->UpdateIcon();
    m_ageTipsForm = std::move(form);
}
