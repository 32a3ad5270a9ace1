// CRecentUserPage: the newer recent-users page of the login window (page 7, virtual window
// "page_recent_user"), used when the login methods' "list_scheme" is 1. Every remembered
// account is a row per platform with a check mark on the chosen row; the player signs in with
// the chosen row's stored token, deletes rows in manage mode, or adds another account. The
// page never talks to the service itself: the token sign-in runs on the login window's
// network thread and every result goes back to the login window.
#pragma once

#include "container.h"
#include "login_pages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tolv_DuiLib {
class CButtonUI;
class COptionUI;
class CPaintManagerUI;
class CTabLayoutUI;
} // namespace Tolv_DuiLib

class CRecentUserListItemUI : public Tolv_DuiLib::CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("RecentUserListItemUI"); }
    Tolv_DuiLib::COptionUI *Option() const { return m_option; }
    Tolv_DuiLib::CTabLayoutUI *SelectedTab() const { return m_selectedTab; }
    Tolv_DuiLib::CControlUI *DeleteButton() const { return m_delete; }
    // Finds the row's controls in its layout.
    void BindControls();

private:
    Tolv_DuiLib::COptionUI *m_option = nullptr;
    Tolv_DuiLib::CControlUI *m_platformIcon = nullptr;
    Tolv_DuiLib::CControlUI *m_icon = nullptr;
    Tolv_DuiLib::CControlUI *m_account = nullptr;
    Tolv_DuiLib::CControlUI *m_mobileBox = nullptr;
    Tolv_DuiLib::CControlUI *m_mobile = nullptr;
    Tolv_DuiLib::CTabLayoutUI *m_selectedTab = nullptr;
    Tolv_DuiLib::CControlUI *m_delete = nullptr;

    friend CRecentUserListItemUI *MakeRecentUserRow(Tolv_DuiLib::CPaintManagerUI *, const QString &,
                                                    const QString &, const QString &, const QString &,
                                                    bool);
};

// Builds a row of "layout/login/recent_user_list_item.xml"; null when the layout is missing.
CRecentUserListItemUI *MakeRecentUserRow(Tolv_DuiLib::CPaintManagerUI *manager,
                                         const QString &platformIcon, const QString &kindIcon,
                                         const QString &accountText, const QString &mobileText,
                                         bool selected);

class CRecentUserListUI : public Tolv_DuiLib::CVerticalLayoutUI
{
public:
    QString GetClass() const override { return QStringLiteral("RecentUserListUI"); }
    bool Add(CRecentUserListItemUI *row);
    bool Remove(CRecentUserListItemUI *row);
    void RemoveAll() override;
    const std::vector<CRecentUserListItemUI *> &Rows() const { return m_rows; }
    CRecentUserListItemUI *FindByDeleteButton(Tolv_DuiLib::CControlUI *control) const;
    CRecentUserListItemUI *GetMarkedRow() const;
    void SetManageMode(bool on);
    void MarkRow(Tolv_DuiLib::CControlUI *option);
    void SelectFirst();

private:
    std::vector<CRecentUserListItemUI *> m_rows;
};

class CRecentUserPage : public CLoginPageUI
{
public:
    QString GetClass() const override { return QStringLiteral("RecentUserPageUI"); }
    void Init(LoginForm *form);
    void Refresh();

    // Rows of the event table.
    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnSelectChanged(Tolv_DuiLib::TNotifyUI &msg);

    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    // Asks first; the row goes once the player has confirmed.
    void DeleteRow(Tolv_DuiLib::CControlUI *deleteButton);
    void DeleteConfirmedRow(const QString &userData, std::uintptr_t tag);
    void Login();

    Tolv_DuiLib::CTabLayoutUI *m_manageTab = nullptr;
    Tolv_DuiLib::CControlUI *m_manageUser = nullptr;
    Tolv_DuiLib::CControlUI *m_manageUserComplete = nullptr;
    CRecentUserListUI *m_list = nullptr;
    Tolv_DuiLib::CControlUI *m_loginBox = nullptr;
    Tolv_DuiLib::CControlUI *m_loginBtn = nullptr;
    Tolv_DuiLib::CControlUI *m_otherMethodBtn = nullptr;
};
