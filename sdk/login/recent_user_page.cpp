#include "recent_user_page.h"

#include "control_utils.h"
#include "controls.h"
#include "login_form.h"
#include "login_list_item.h"
#include "mcount_impl.h"
#include "tolv_data_storage.h"

#include <algorithm>

using namespace Tolv_DuiLib;

namespace {

void RecordRecentUserClick(const char *button)
{
    MCountImpl::GetInstance().RecordClick("token_login", button, false);
}

enum SelectedTabPage { kNothing = 0, kCheckMark = 1, kDelete = 2 };

} // namespace

// ---- Rows -----------------------------------------------------------------------------------

void CRecentUserListItemUI::BindControls()
{
    m_option = FindChild<COptionUI>(this, QStringLiteral("item_option"));
    m_platformIcon = FindChild(this, QStringLiteral("item_platform_icon"));
    m_icon = FindChild(this, QStringLiteral("item_icon"));
    m_account = FindChild(this, QStringLiteral("item_account"));
    m_mobileBox = FindChild(this, QStringLiteral("item_account_mobile_box"));
    m_mobile = FindChild(this, QStringLiteral("item_account_mobile"));
    m_selectedTab = FindChild<CTabLayoutUI>(this, QStringLiteral("item_selected_tab"));
    m_delete = FindChild(this, QStringLiteral("item_delete"));
}

CRecentUserListItemUI *MakeRecentUserRow(CPaintManagerUI *manager, const QString &platformIcon,
                                         const QString &kindIcon, const QString &accountText,
                                         const QString &mobileText, bool selected)
{
    auto *row = MakeListItem<CRecentUserListItemUI>(manager, QStringLiteral("layout/login/recent_user_list_item.xml"));
    if (!row)
        return nullptr;
    row->BindControls();
    if (row->m_option)
        row->m_option->Selected(selected, false);
    if (row->m_platformIcon)
        row->m_platformIcon->SetBkImage(platformIcon);
    if (row->m_icon)
        row->m_icon->SetBkImage(kindIcon);
    if (row->m_account)
        row->m_account->SetText(accountText);
    if (row->m_mobile)
        row->m_mobile->SetText(mobileText);
    if (selected && row->m_selectedTab)
        row->m_selectedTab->SelectItem(kCheckMark);
    if (!mobileText.isEmpty() && row->m_mobileBox)
        row->m_mobileBox->SetVisible(true);
    return row;
}

// ---- List -----------------------------------------------------------------------------------

bool CRecentUserListUI::Add(CRecentUserListItemUI *row)
{
    if (!row || !CVerticalLayoutUI::Add(row))
        return false;
    m_rows.push_back(row);
    return true;
}

bool CRecentUserListUI::Remove(CRecentUserListItemUI *row)
{
    const auto found = std::find(m_rows.begin(), m_rows.end(), row);
    if (found == m_rows.end())
        return false;
    m_rows.erase(found);
    return CVerticalLayoutUI::Remove(row);
}

void CRecentUserListUI::RemoveAll()
{
    m_rows.clear();
    CVerticalLayoutUI::RemoveAll();
}

CRecentUserListItemUI *CRecentUserListUI::FindByDeleteButton(CControlUI *control) const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [control](CRecentUserListItemUI *row) {
        return control && row->DeleteButton() == control;
    });
    return found == m_rows.end() ? nullptr : *found;
}

CRecentUserListItemUI *CRecentUserListUI::GetMarkedRow() const
{
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [](CRecentUserListItemUI *row) {
        return row->Option() && row->Option()->IsSelected();
    });
    return found == m_rows.end() ? nullptr : *found;
}

void CRecentUserListUI::SetManageMode(bool on)
{
    for (CRecentUserListItemUI *row : m_rows) {
        if (row->SelectedTab())
            row->SelectedTab()->SelectItem(on ? kDelete : kNothing);
    }
    SetFixedHeight(on ? 268 : 168);
}

void CRecentUserListUI::MarkRow(CControlUI *option)
{
    for (CRecentUserListItemUI *row : m_rows) {
        if (row->SelectedTab())
            row->SelectedTab()->SelectItem(row->Option() == option ? kCheckMark : kNothing);
    }
}

void CRecentUserListUI::SelectFirst()
{
    if (!m_rows.empty() && m_rows.front()->Option())
        m_rows.front()->Option()->Activate();
}

// ---- Page -----------------------------------------------------------------------------------

// "recentuser_othermethodbtn" has no row: its click is the login window's.
const NotifyRow kRecentUserPageRows[] = {
    NotifyRowOf<CRecentUserPage>("click", "manage_user", &CRecentUserPage::OnClick),
    NotifyRowOf<CRecentUserPage>("click", "manage_user_complete", &CRecentUserPage::OnClick),
    NotifyRowOf<CRecentUserPage>("click", "recent_user_login_btn", &CRecentUserPage::OnClick),
    NotifyRowOf<CRecentUserPage>("click", "item_delete", &CRecentUserPage::OnClick),
    NotifyRowOf<CRecentUserPage>("selectchanged", "item_option", &CRecentUserPage::OnSelectChanged),
    kNotifyEndRow,
};
const NotifyTable CRecentUserPage::kNotifyTable{&CNotifyPump::kNotifyTable, kRecentUserPageRows};

void CRecentUserPage::Init(LoginForm *form)
{
    CLoginPageUI::Init(form);
    m_manageTab = FindChild<CTabLayoutUI>(this, QStringLiteral("manage_recent_user_tab"));
    m_manageUser = FindChild(this, QStringLiteral("manage_user"));
    m_manageUserComplete = FindChild(this, QStringLiteral("manage_user_complete"));
    m_list = FindChild<CRecentUserListUI>(this, QStringLiteral("recent_user_list"));
    m_loginBox = FindChild(this, QStringLiteral("recent_user_login_box"));
    m_loginBtn = FindChild(this, QStringLiteral("recent_user_login_btn"));
    m_otherMethodBtn = FindChild(this, QStringLiteral("recentuser_othermethodbtn"));
    // The page is built hidden, so its tab has not chosen a page yet: it starts in normal mode.
    if (m_manageTab)
        m_manageTab->SelectItem(0);
}

void CRecentUserPage::Refresh()
{
    if (!m_list || !m_form)
        return;
    m_list->SetVisible(true);
    m_list->RemoveAll();
    bool first = true;
    for (const User &user : m_form->RememberedUsers()) {
        std::vector<std::string> platforms = user.GetSelectedPlatforms();
        if (platforms.empty())
            platforms.emplace_back();
        QString mobile = QString::fromStdString(user.mask_related_mobile);
        if (!mobile.isEmpty() && user.is_related_mobile_number_login)
            mobile += QStringLiteral("（关联登录）");
        for (const std::string &platform : platforms) {
            User copy = user;
            copy.platform_selected = platform;
            const LoginForm::UserDisplay entry = m_form->UserDisplayRecord(copy);
            CRecentUserListItemUI *row = MakeRecentUserRow(GetManager(), entry.platformIcon, entry.icon,
                                                           entry.name, mobile, first);
            if (!row)
                continue;
            first = false;
            row->SetUserData(QString::fromStdString(user.id));
            row->SetTag(std::uintptr_t(LoginForm::PlatformNumber(platform)));
            m_list->Add(row);
        }
    }
    m_list->SetFocus();
}

void CRecentUserPage::OnClick(TNotifyUI &msg)
{
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    if (name == QLatin1String("manage_user")) {
        RecordRecentUserClick("manage");
        m_manageTab->SelectItem(1);
        m_loginBox->SetVisible(false);
        m_list->SetManageMode(true);
    } else if (name == QLatin1String("manage_user_complete")) {
        RecordRecentUserClick("delete_done");
        m_manageTab->SelectItem(0);
        m_list->SetManageMode(false);
        m_list->SelectFirst();
        m_loginBox->SetVisible(true);
    } else if (name == QLatin1String("recent_user_login_btn")) {
        RecordRecentUserClick("login");
        Login();
    } else if (name == QLatin1String("item_delete")) {
        RecordRecentUserClick("delete");
        DeleteRow(msg.pSender);
    }
}

void CRecentUserPage::OnSelectChanged(TNotifyUI &msg)
{
    if (!msg.pSender || msg.pSender->GetName() != QLatin1String("item_option") || !m_manageTab
        || m_manageTab->GetCurSel() != 0)
        return;
    RecordRecentUserClick("change_account");
    m_list->MarkRow(msg.pSender);
}

void CRecentUserPage::DeleteRow(CControlUI *deleteButton)
{
    const CRecentUserListItemUI *asked = m_list->FindByDeleteButton(deleteButton);
    if (!asked)
        return;
    // The answer comes later: the row is looked up again then.
    m_form->ConfirmDeleteRemembered(
        [this, id = asked->GetUserData(), tag = asked->GetTag()](bool confirmed) {
            if (confirmed)
                DeleteConfirmedRow(id, tag);
        });
}

void CRecentUserPage::DeleteConfirmedRow(const QString &userData, std::uintptr_t tag)
{
    RecordRecentUserClick("delete_account");
    CRecentUserListItemUI *marked = m_list->GetMarkedRow();
    const std::vector<CRecentUserListItemUI *> &rows = m_list->Rows();
    const auto found = std::find_if(rows.begin(), rows.end(), [&](CRecentUserListItemUI *row) {
        return row->GetUserData() == userData && row->GetTag() == tag;
    });
    if (found == rows.end())
        return;
    CRecentUserListItemUI *row = *found;
    const std::string id = row->GetUserData().toStdString();
    const int platform = int(row->GetTag());
    m_list->Remove(row);
    if (row == marked)
        m_list->SelectFirst();
    if (!m_form->RemoveUserPlatform(id, LoginForm::PlatformText(platform))) {
        m_form->DeleteRememberedUser(id);
        if (m_form->RememberedUsers().empty())
            m_form->ShowDefaultPage();
    }
}

void CRecentUserPage::Login()
{
    CRecentUserListItemUI *row = m_list ? m_list->GetMarkedRow() : nullptr;
    if (!row)
        return;
    m_form->ShowMask(true, true);
    const std::string id = row->GetUserData().toStdString();
    User account;
    const bool found = m_form->FindRememberedUser(id, account);
    const int platform = int(row->GetTag());
    if (platform != 0 && found && platform != LoginForm::PlatformNumber(account.platform_selected))
        m_form->SwitchUserPlatform(id, LoginForm::PlatformText(platform));
    if (found && !account.id.empty() && !account.token.empty()) {
        if (account.user_login_method == 17 && account.login_channel != "orlimar"
            && account.id != LoginForm::kQrPlaceholderId) {
            SaveNeedAutoTokenLogin(true);
            m_form->FinishLogin(17, 0, account, LoginForm::kModeToken);
            return;
        }
        // The copy is taken here, after a platform switch: the remembered list belongs to the
        // UI thread.
        User user;
        m_form->GetTokenLoginUser(id, user);
        m_form->StartTokenLogin(id, user, std::string());
        return;
    }
    m_form->OnTokenLoginFailed(found ? account.id : std::string(), 0, QString(), {}, {}, {});
}
