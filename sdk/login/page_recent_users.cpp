#include "page_recent_users.h"

#include "controls.h"
#include "login_form.h"
#include "mcount_impl.h"
#include "paint_manager.h"
#include "popup_list.h"
#include "qlog.h"
#include "tolv_data_storage.h"
#include "token_login.h"

using namespace Tolv_DuiLib;

namespace {

constexpr char kPageSource[] = "form\\page_recent_users";

void RecordTokenLoginClick(const char *button)
{
    MCountImpl::GetInstance().RecordClick("token_login", button, false);
}

} // namespace

const NotifyRow kRecentUsersRows[] = {
    NotifyRowOf<CPageRecentUsers>("click", "recentuser_userlist_btn",
                                  &CPageRecentUsers::OnUserListButtonClick),
    NotifyRowOf<CPageRecentUsers>("click", "recentuser_loginbtn", &CPageRecentUsers::OnLoginClick),
    kNotifyEndRow,
};
const NotifyTable CPageRecentUsers::kNotifyTable{&CNotifyPump::kNotifyTable, kRecentUsersRows};

void CPageRecentUsers::SetCallbacks(RemoveConfirm removeConfirm, TaskPoster networkTask,
                                    TaskPoster uiTask)
{
    m_fnRemoveConfirm = std::move(removeConfirm);
    m_fnNetworkTask = std::move(networkTask);
    m_fnUITask = std::move(uiTask);
}

void CPageRecentUsers::checkCallbacks() const
{
    const std::pair<const char *, bool> callbacks[] = {
        {"fnRemoveConfirm", bool(m_fnRemoveConfirm)},
        {"fnNetworkTask", bool(m_fnNetworkTask)},
        {"fnUITask", bool(m_fnUITask)},
    };
    for (const auto &[name, set] : callbacks) {
        if (!set)
            qbase::LogPrintHooked(6, kPageSource, __LINE__,
                                  "CPageRecentUser::checkCallbacks error!!! %s is empty!!!", name);
    }
}

void CPageRecentUsers::Init()
{
    checkCallbacks();
    if (m_fnNetworkTask)
        m_fnNetworkTask([] {});
    if (m_fnUITask)
        m_fnUITask([] {});
    if (!m_pm)
        return;
    m_list = dynamic_cast<CRecentUsersListUI *>(m_pm->FindControl(QStringLiteral("recent_users_list")));
    // The frame's background label carries the button's name too; the button is the one bound.
    if (CControlUI *root = m_pm->GetRoot()) {
        m_listButton = dynamic_cast<CButtonUI *>(root->FindControl(
            [](CControlUI *c) {
                return c->GetName() == QLatin1String("recentuser_userlist_btn")
                       && dynamic_cast<CButtonUI *>(c);
            },
            UIFIND_ALL));
    }
    m_userIcon = dynamic_cast<CLabelUI *>(m_pm->FindControl(QStringLiteral("recentuser_curr_user_icon")));
    m_userName = dynamic_cast<CLabelUI *>(m_pm->FindControl(QStringLiteral("recentuser_curr_user_name")));
    m_platformIcon = dynamic_cast<CLabelUI *>(
        m_pm->FindControl(QStringLiteral("recentuser_curr_user_platform_icon")));
    if (!m_list)
        return;
    RecentUsersCallbacks callbacks;
    callbacks.onHide = [this] { CopyArrowImages("recentuser_userlist_btn_imgclosed"); };
    callbacks.onSelect = [this](const QString &id, int platform) {
        RecordTokenLoginClick("change_account");
        SelectUser(id.toStdString(), platform);
    };
    callbacks.confirmDelete = [this](std::function<void()> confirmed) {
        RecordTokenLoginClick("delete");
        if (!m_fnRemoveConfirm)
            return;
        m_fnRemoveConfirm([this, confirmed = std::move(confirmed)] {
            RecordTokenLoginClick("delete_account");
            confirmed();
        });
    };
    callbacks.onDelete = [this](const QString &id, int platform) {
        RemoveUser(id.toStdString(), platform);
    };
    m_list->SetCallbacks(std::move(callbacks));
}

void CPageRecentUsers::CopyArrowImages(const char *holder)
{
    auto *images = dynamic_cast<CButtonUI *>(m_pm ? m_pm->FindControl(QLatin1String(holder)) : nullptr);
    if (!m_listButton || !images)
        return;
    m_listButton->SetNormalImage(images->GetNormalImage());
    m_listButton->SetHotImage(images->GetHotImage());
    m_listButton->SetPushedImage(images->GetPushedImage());
}

void CPageRecentUsers::CollapseList()
{
    if (m_list)
        m_list->Hide();
}

void CPageRecentUsers::OnUserListButtonClick(TNotifyUI &)
{
    if (!m_list)
        return;
    if (m_list->IsVisible()) {
        CollapseList();
        return;
    }
    RecordTokenLoginClick("more");
    CopyArrowImages("recentuser_userlist_btn_imgexpand");
    m_list->SetVisible(true);
    FillList();
    m_list->SetFocus();
}

void CPageRecentUsers::FillList()
{
    m_list->RemoveAll();
    for (const User &user : m_owner->RememberedUsers()) {
        std::vector<std::string> platforms = user.GetSelectedPlatforms();
        if (platforms.empty())
            platforms.emplace_back();
        for (const std::string &platform : platforms) {
            User copy = user;
            copy.platform_selected = platform;
            const LoginForm::UserDisplay entry = m_owner->UserDisplayRecord(copy);
            m_list->AddItem({entry.icon, entry.name, entry.id, entry.platformIcon},
                            LoginForm::PlatformNumber(platform));
        }
    }
}

void CPageRecentUsers::OnMouseDown(QPoint point)
{
    if (!m_list || !m_list->IsVisible())
        return;
    if (m_list->GetPos().contains(point) || (m_listButton && m_listButton->GetPos().contains(point)))
        return;
    CollapseList();
}

void CPageRecentUsers::SelectUser(const std::string &id, int platform)
{
    User user;
    if (!m_owner->FindRememberedUser(id, user))
        return;
    user.platform_selected = LoginForm::PlatformText(platform);
    const LoginForm::UserDisplay entry = m_owner->UserDisplayRecord(user);
    if (m_userIcon)
        m_userIcon->SetBkImage(entry.icon);
    if (m_userName) {
        m_userName->SetText(entry.name);
        m_userName->SetUserData(entry.id);
        m_userName->SetTag(std::uintptr_t(platform));
    }
    if (m_platformIcon)
        m_platformIcon->SetBkImage(entry.platformIcon);
}

void CPageRecentUsers::SelectFirstUser()
{
    const std::vector<User> &users = m_owner->RememberedUsers();
    if (!users.empty())
        SelectUser(users.front().id, LoginForm::PlatformNumber(users.front().platform_selected));
}

void CPageRecentUsers::RefreshCurrentUser()
{
    User user;
    if (!m_userName || !m_owner->FindRememberedUser(m_userName->GetUserData().toStdString(), user))
        SelectFirstUser();
}

void CPageRecentUsers::RemoveUser(const std::string &id, int platform)
{
    if (m_owner->RemoveUserPlatform(id, LoginForm::PlatformText(platform))) {
        SelectFirstUser();
        return;
    }
    m_owner->DeleteRememberedUser(id);
    if (m_owner->RememberedUsers().empty())
        m_owner->ShowDefaultPage();
    else
        SelectFirstUser();
}

void CPageRecentUsers::OnLoginClick(TNotifyUI &)
{
    Login();
}

void CPageRecentUsers::Login()
{
    RecordTokenLoginClick("login");
    m_owner->ShowMask(true, true);
    const std::string id = m_userName ? m_userName->GetUserData().toStdString() : std::string();
    const int platform = m_userName ? int(m_userName->GetTag()) : 0;
    User user;
    const bool found = m_owner->GetTokenLoginUser(id, user);
    if (platform != 0 && found && platform != LoginForm::PlatformNumber(user.platform_selected))
        m_owner->SwitchUserPlatform(id, LoginForm::PlatformText(platform));
    if (!found) {
        m_owner->OnTokenLoginFailed("", 0, QString(), {}, {}, {});
        return;
    }
    if (!m_currentUserMode && user.token.empty()) {
        m_owner->OnTokenLoginFailed(id, 0, QString(), {}, {}, {});
        return;
    }
    if (user.user_login_method == 17 && user.login_channel != "orlimar"
        && user.id != LoginForm::kQrPlaceholderId) {
        if (!m_currentUserMode)
            SaveNeedAutoTokenLogin(true);
        m_owner->FinishLogin(17, 0, user, LoginForm::kModeToken);
        return;
    }
    m_owner->GetTokenLoginUser(id, user);
    if (!m_fnNetworkTask)
        return;
    m_fnNetworkTask([this, user, id, uiTask = m_fnUITask] {
        Tolv::Login::Token::Model model;
        model.SetUser(user);
        Tolv::Login::Token::Model::TTokenLoginRes result = model.LoginSync("");
        if (!uiTask)
            return;
        if (result.code != 0) {
            uiTask([this, id, result = std::move(result)] {
                if (m_platformIcon)
                    m_platformIcon->SetBkImage(QString());
                m_owner->OnTokenLoginFailed(id, result.code, QString::fromStdString(result.message),
                                            result.gm_url, result.account_help_url,
                                            result.confirm_scene);
            });
            return;
        }
        uiTask([this, result = std::move(result)] {
            m_owner->OnTokenLoginSucceeded(result.user, result.status);
        });
    });
}

bool CPageRecentUsers::AutoLogin()
{
    if (m_currentUserMode) {
        User current;
        if (!GetCurrentUser(current))
            return false;
    } else {
        User user;
        if (!m_userName || !m_owner->FindRememberedUser(m_userName->GetUserData().toStdString(), user)
            || user.token.empty())
            return false;
    }
    Login();
    return true;
}

bool CPageRecentUsers::OnReturnKey()
{
    if (m_list && m_list->IsVisible())
        return false;
    Login();
    return true;
}
