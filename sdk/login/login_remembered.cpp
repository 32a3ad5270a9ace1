// The login window's remembered accounts: lookup, removal, platforms, the two history
// drop-downs, the row of a remembered user and the results of its token sign-in.
#include "login_form.h"

#include "controls.h"
#include "edit.h"
#include "loading_form.h"
#include "login_pages.h"
#include "login_source.h"
#include "mobile_login_ui.h"
#include "page_recent_users.h"
#include "paint_manager.h"
#include "popup_list.h"
#include "qlog.h"
#include "text_convert.h"
#include "token_login.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"

#include <algorithm>

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kRememberedSource = login_log::kLoginForm;

QString Utf8Text(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string Utf8Of(const QString &text)
{
    return text.toStdString();
}

std::vector<std::string> PlatformList(const User &user)
{
    return {user.platform_selected, user.platform_selected_second, user.platform_selected_third};
}

void SetPlatformList(User &user, std::vector<std::string> platforms)
{
    platforms.resize(3);
    user.platform_selected = platforms[0];
    user.platform_selected_second = platforms[1];
    user.platform_selected_third = platforms[2];
}

} // namespace

void LoginForm::InitRememberedUsers()
{
    m_recentUsersPage = std::make_unique<CPageRecentUsers>(this);
    m_recentUsersPage->SetPaintManager(&m_pm);
    const auto confirmDelete = [this](std::function<void()> confirmed) {
        ConfirmDeleteRemembered([confirmed = std::move(confirmed)](bool yes) {
            if (yes)
                confirmed();
        });
    };
    m_recentUsersPage->SetCallbacks(confirmDelete,
                                    [this](CPageRecentUsers::Task task) { PostToNetThread(std::move(task)); },
                                    [this](CPageRecentUsers::Task task) { PostToUiThread(std::move(task)); });
    AddVirtualWnd(QStringLiteral("recentuserspage"), m_recentUsersPage.get());
    m_recentUsersPage->Init();

    PopupListCallbacks pelv;
    pelv.onHide = [this] {
        m_pelvHistoryOpen = false;
        UpdateHistoryDropdowns();
    };
    pelv.onSelect = [this](const QString &id) { PickHistoryEntry(false, id); };
    pelv.confirmDelete = confirmDelete;
    pelv.onDelete = [this](const QString &id) { RemoveRememberedUser(id.toStdString()); };
    m_pelvHistoryList->SetCallbacks(pelv);

    MobileHistoryCallbacks mobile;
    static_cast<PopupListCallbacks &>(mobile) = pelv;
    mobile.onHide = [this] {
        m_mobileHistoryOpen = false;
        UpdateHistoryDropdowns();
    };
    mobile.onSelect = [this](const QString &id) { PickHistoryEntry(true, id); };
    m_mobileHistoryList->SetCallbacks(mobile);
}

bool LoginForm::FindRememberedUser(const std::string &id, User &user) const
{
    if (id.empty()) {
        qbase::LogPrintHooked(14, kRememberedSource, __LINE__, "trying get User by empty userid");
        return false;
    }
    const User *found = RememberedUser(id);
    if (!found) {
        qbase::LogPrintHooked(14, kRememberedSource, __LINE__, "trying get User info by an invalid user id [%s]",
                              id.c_str());
        return false;
    }
    user = *found;
    return true;
}

bool LoginForm::GetTokenLoginUser(const std::string &id, User &user) const
{
    if (m_recentPageShown) {
        if (GetCurrentUser(user))
            return true;
        qbase::LogPrintHooked(6, kRememberedSource, __LINE__, "token login not current user");
        return false;
    }
    if (FindRememberedUser(id, user))
        return true;
    qbase::LogPrintHooked(6, kRememberedSource, __LINE__, "token login get select user failed");
    return false;
}

bool LoginForm::RemoveRememberedUser(const std::string &id)
{
    if (id.empty()) {
        qbase::LogPrintHooked(14, kRememberedSource, __LINE__, "trying remove User by an empty user id [%s]",
                              id.c_str());
        return false;
    }
    const auto entry = std::find_if(m_rememberedUsers.begin(), m_rememberedUsers.end(),
                                    [&](const User &user) { return user.id == id; });
    if (entry == m_rememberedUsers.end()) {
        qbase::LogPrintHooked(8, kRememberedSource, __LINE__, "trying remove User by an invalid user id [%s]",
                              id.c_str());
        return false;
    }
    if (!entry->token.empty()) {
        m_pelvModel.Logout(entry->id, entry->token, [](Tolv::Login::Pelv::Model::TPelvLogoutRes result) {
            qbase::LogPrintHooked(14, kRememberedSource, __LINE__,
                                  "finish logout, response code: %d, error message: %s", result.code,
                                  result.message.c_str());
        });
    }
    DeleteStoredUser(id);
    m_rememberedUsers.erase(entry);
    qbase::LogPrintHooked(14, kRememberedSource, __LINE__, "removing User info with id [%s]", id.c_str());
    const int remember = CTolvImp::GetInstance().GetIntOption("tolv_option_remember_account_in_login");
    UpdateBackButton(!m_rememberedUsers.empty() && (remember != 0 || !PasswordOptionHidden()));
    UpdateHistoryDropdowns();
    m_recentUsersPage->RefreshCurrentUser();
    return true;
}

// "remember_user" cleared: the remembered account shown beside the boxes is forgotten once the
// player confirms, and kept as the backup user; cancelled, the boxes are ticked again.
void LoginForm::ForgetShownAccount(const RememberBoxes &boxes)
{
    const std::string id = Utf8Of(boxes.shownId);
    const auto forget = [this, boxes, id] {
        boxes.pwd->Selected(false, false);
        if (const User *shown = id.empty() ? nullptr : RememberedUser(id))
            m_backupUser = std::make_unique<User>(*shown);
        RemoveRememberedUser(id);
    };
    if (id.empty() || !RememberedUser(id)) {
        forget();
        return;
    }
    ConfirmDeleteRemembered([this, boxes, forget](bool confirmed) {
        if (confirmed) {
            forget();
            return;
        }
        boxes.user->Selected(true, false);
        if (AccountOptionHidden())
            boxes.pwd->Selected(true, false);
    });
}

bool LoginForm::DeleteRememberedUser(const std::string &id)
{
    if (!RemoveRememberedUser(id))
        return false;
    if (Utf8Of(m_pelvEdit->GetUserData()) == id) {
        m_pelvEdit->SetText(QString());
        m_pelvEdit->SetUserData(QString());
        m_pwdEdit->SetText(QString());
        m_rememberUser->Selected(false, false);
        m_rememberPwd->Selected(false, false);
    }
    if (m_mobilePanel->IsInitialized() && Utf8Of(m_mobilePanel->GetUserData()) == id)
        m_mobilePanel->Clear();
    return true;
}

bool LoginForm::SwitchUserPlatform(const std::string &id, const std::string &platform)
{
    if (id.empty()) {
        qbase::LogPrintHooked(8, kRememberedSource, __LINE__, "switch user platform by an empty user id [%s]",
                              id.c_str());
        return false;
    }
    if (platform.empty()) {
        qbase::LogPrintHooked(8, kRememberedSource, __LINE__, "switch user platform by an empty platform");
        return false;
    }
    const auto entry = std::find_if(m_rememberedUsers.begin(), m_rememberedUsers.end(),
                                    [&](const User &user) { return user.id == id; });
    if (entry == m_rememberedUsers.end()) {
        qbase::LogPrintHooked(8, kRememberedSource, __LINE__,
                              "trying switch user platform by an invalid user id [%s]", id.c_str());
        return false;
    }
    std::vector<std::string> platforms = PlatformList(*entry);
    platforms.erase(std::remove(platforms.begin(), platforms.end(), platform), platforms.end());
    platforms.insert(platforms.begin(), platform);
    SetPlatformList(*entry, std::move(platforms));
    SaveStoredUser(*entry);
    qbase::LogPrintHooked(8, kRememberedSource, __LINE__, "switch user platform with id [%s] to platform [%s]",
                          id.c_str(), platform.c_str());
    return true;
}

bool LoginForm::RemoveUserPlatform(const std::string &id, const std::string &platform)
{
    if (id.empty() || platform.empty()) {
        qbase::LogPrintHooked(8, kRememberedSource, __LINE__,
                              "trying remove user platform by empty userid or empty platform");
        return false;
    }
    const auto entry = std::find_if(m_rememberedUsers.begin(), m_rememberedUsers.end(),
                                    [&](const User &user) { return user.id == id; });
    std::vector<std::string> platforms;
    if (entry != m_rememberedUsers.end())
        platforms = entry->GetSelectedPlatforms();
    if (platforms.size() < 2 || std::find(platforms.begin(), platforms.end(), platform) == platforms.end()) {
        qbase::LogPrintHooked(8, kRememberedSource, __LINE__, "remove user platform failed, userid [%s], platform [%s]",
                              id.c_str(), platform.c_str());
        return false;
    }
    qbase::LogPrintHooked(8, kRememberedSource, __LINE__, "remove user platform [%s] by userid [%s]",
                          platform.c_str(), id.c_str());
    platforms.erase(std::remove(platforms.begin(), platforms.end(), platform), platforms.end());
    SetPlatformList(*entry, std::move(platforms));
    SaveStoredUser(*entry);
    return true;
}

void LoginForm::ConfirmDeleteRemembered(AlertCallback answered)
{
    ShowAlert(QStringLiteral("提示"), QStringLiteral("是否确认删除此条账号登录记录？"),
              QStringLiteral("取消"), QStringLiteral("确认删除"), std::move(answered));
}

QString LoginForm::KindIcon(int method, bool ownChannel)
{
    switch (method) {
    case 1: return QStringLiteral("img/icon_mail.png");
    case 2: return QStringLiteral("img/icon_visitor.png");
    case 3: return QStringLiteral("img/icon_weibo.png");
    case 4: return QStringLiteral("img/icon_facebook.png");
    case 5: return QStringLiteral("img/icon_google.png");
    case 7: return QStringLiteral("img/icon_phone.png");
    case 9: return QStringLiteral("img/icon_wechat.png");
    case 10: return QStringLiteral("img/icon_qq.png");
    case 14: return QStringLiteral("img/icon_phone02.png");
    case 17: return QStringLiteral("img/icon_qrcode.png");
    case 18: return QStringLiteral("img/icon_corvanet.png");
    default:
        qbase::LogPrintHooked(8, kRememberedSource, __LINE__, "unknown icon type[%d]", method);
        return ownChannel ? QStringLiteral("img/icon_mail.png")
                          : QStringLiteral("img/icon_default_avatar.png");
    }
}

LoginForm::UserDisplay LoginForm::UserDisplayRecord(const User &user) const
{
    UserDisplay row;
    row.id = Utf8Text(user.id);
    if (user.id == kQrPlaceholderId) {
        row.icon = QStringLiteral("img/icon_qrcode.png");
        row.name = QStringLiteral("扫码登录");
    } else {
        row.icon = KindIcon(user.user_login_method, user.login_channel == "orlimar");
        row.name = Utf8Text(user.client_username);
    }
    const int platform = PlatformNumber(user.platform_selected);
    const auto config = m_loginMethods.configs.find(std::to_string(user.user_login_method));
    const bool offered = platform != 0 && config != m_loginMethods.configs.end()
                         && std::count(config->second.select_platforms.begin(),
                                       config->second.select_platforms.end(), platform);
    if (offered) {
        const QString set = m_loginMethods.list_scheme == 1 ? QStringLiteral("img/icon_userlist_platform_")
                                                            : QStringLiteral("img/icon_platform_");
        const char *name = platform == 1 ? "android" : platform == 2 ? "ios" : "harmony";
        row.platformIcon = set + QLatin1String(name) + QStringLiteral(".png");
    }
    return row;
}

// ---- History drop-downs ---------------------------------------------------------------------

void LoginForm::UpdateHistoryDropdowns()
{
    const bool offered = PasswordOptionHidden() && !AccountOptionHidden();
    const bool pelv = offered && HasRememberedUserOfKind({1});
    m_pelvDropdown->SetVisible(pelv && !m_pelvHistoryOpen);
    m_pelvDropdownBack->SetVisible(pelv && m_pelvHistoryOpen);
    const bool mobile = offered && HasRememberedUserOfKind({7, 14});
    m_mobileHistoryDropdown->SetVisible(mobile && !m_mobileHistoryOpen);
    m_mobileHistoryDropdownBack->SetVisible(mobile && m_mobileHistoryOpen);
}

void LoginForm::OpenHistoryList(bool mobile)
{
    (mobile ? m_mobileHistoryOpen : m_pelvHistoryOpen) = true;
    UpdateHistoryDropdowns();
    CPopupListUI *list = mobile ? static_cast<CPopupListUI *>(m_mobileHistoryList)
                                : static_cast<CPopupListUI *>(m_pelvHistoryList);
    list->SetVisible(true);
    list->RemoveAll();
    for (const User &user : m_rememberedUsers) {
        const int kind = user.user_login_method;
        const QString id = Utf8Text(user.id);
        if (!mobile && kind == 1) {
            m_pelvHistoryList->AddItem(UserDisplayRecord(user).name, id);
        } else if (mobile && (kind == 7 || kind == 14)) {
            QString name = UserDisplayRecord(user).name;
            QString code, number;
            m_mobilePanel->ParseUserName(name, code, number);
            if (m_mobilePanel->IsCountryCodeEnabled() && code.isEmpty())
                name = QStringLiteral("86-") + name;
            m_mobileHistoryList->AddItem(name, id);
        }
    }
    list->SetFocus();
}

void LoginForm::PickHistoryEntry(bool mobile, const QString &id)
{
    const User *user = RememberedUser(Utf8Of(id));
    if (!user)
        return;
    if (mobile) {
        m_mobilePanel->SetUserName(Utf8Text(user->client_username));
        m_mobilePanel->SetUserData(id);
        m_mobilePanel->SetRememberUser(true);
        return;
    }
    m_pelvEdit->SetText(Utf8Text(user->client_username));
    m_pelvEdit->SetUserData(id);
    m_pwdEdit->SetText(QString());
    m_rememberUser->Selected(true, false);
    m_pickedFromHistory = true;
}

// ---- Token sign-in and its results ----------------------------------------------------------

void LoginForm::StartTokenLogin(const std::string &id, const User &user, const std::string &otpCode)
{
    PostToNetThread([this, id, user, otpCode] {
        Tolv::Login::Token::Model model;
        model.SetUser(user);
        Tolv::Login::Token::Model::TTokenLoginRes result = model.LoginSync(otpCode);
        PostToUiThread([this, id, result = std::move(result)] {
            if (result.code != 0)
                OnTokenLoginFailed(id, result.code, QString::fromStdString(result.message), {}, {}, {});
            else
                OnTokenLoginSucceeded(result.user, result.status);
        });
    });
}

// Page 6 after a token sign-in asked for the one-time code: the same user signs in again with the
// typed code. The user is picked here, since the remembered list belongs to the UI thread; a
// missing one is logged and the token sign-in refuses the empty user.
void LoginForm::StartOtpTokenLogin()
{
    SetLoginButtonState(1);
    User user;
    GetTokenLoginUser(m_tokenLoginUserId, user);
    StartTokenLogin(m_tokenLoginUserId, user, ToUtf8(m_otpCodeEdit->GetText()));
}

void LoginForm::OnTokenLoginSucceeded(const User &user, const VerifyStatus &status)
{
    if (!m_recentPageShown) {
        User stored = user;
        SaveRecentUser(stored, true);
        if (user.platform_selected.empty())
            m_savedAsRemembered = true;
        SaveNeedAutoTokenLogin(true);
    }
    ContinueTokenLogin(user, status);
}

void LoginForm::ContinueTokenLogin(const User &user, const VerifyStatus &status)
{
    CloseLoadingForm();
    if (status.need_sms == 1) {
        m_mask->SetVisible(false);
        m_holdShow = false;
        ShowForm(m_showMode);
        SelectMobileTab();
        m_mobilePanel->VerifyMobile(user, status);
        return;
    }
    if (status.need_email == 1 || status.need_passwd == 1 || status.need_real_name == 1) {
        ShowAlert(QStringLiteral("提示"),
                  QStringLiteral("你的账号 %1 信息尚未完善，请尽快补充完整以保证账号安全。")
                      .arg(Utf8Text(user.client_username)),
                  QStringLiteral("下次再说"), QStringLiteral("立刻设置"), [](bool) {});
    }
    m_mask->SetVisible(false);
    FinishLogin(user.user_login_method, 0, user, kModeToken);
}

void LoginForm::OnTokenLoginFailed(const std::string &id, int code, const QString &message,
                                   const std::string &, const std::string &, const std::string &)
{
    m_mouseBlocker->SetVisible(false);
    m_mask->SetVisible(false);
    CTolvImp &core = CTolvImp::GetInstance();
    const User *entry = RememberedUser(id);
    if (entry && m_loginMethods.IsMobileRelatedLogin(entry->login_type)) {
        GameConfig config;
        std::string error;
        if (entry->is_related_mobile_number_login
            || (core.GetGameConfig(config, error, false) && config.force_related_login))
            m_defaultKind = 7;
    }
    if (code == 1306 && entry) {
        const auto stored = std::find_if(m_rememberedUsers.begin(), m_rememberedUsers.end(),
                                         [&](const User &user) { return user.id == id; });
        const int kind = stored->user_login_method;
        if (kind == 3 || kind == 9 || kind == 10 || kind == 17 || kind == 18) {
            DeleteStoredUser(id);
            m_rememberedUsers.erase(stored);
            const int remember = core.GetIntOption("tolv_option_remember_account_in_login");
            UpdateBackButton(!m_rememberedUsers.empty() && (remember != 0 || !PasswordOptionHidden()));
        } else if (!stored->token.empty()) {
            stored->token.clear();
            SaveStoredUser(*stored);
        }
    }
    m_holdShow = false;
    ShowForm(m_showMode);
    if (code == 1412) {
        m_tokenLoginMode = true;
        m_tokenLoginUserId = id;
        ShowTab(kPageOtpCode, true);
        ShowLoginMessage(message);
        return;
    }
    m_recentPageShown = false;
    m_recentUsersPage->SetCurrentUserMode(false);
    ShowRememberedUserPage(id, message, code, true);
}
