// CPageRecentUsers: the older recent-users page of the login window (page 4, "token_login",
// virtual window "recentuserspage"). It shows one remembered account, opens a drop-down of
// every remembered account and platform, removes entries and signs the shown account in with
// its stored token. It never talks to the service itself: the token sign-in runs through the
// network callback and every result goes back to the login window through the UI callback.
#pragma once

#include "notify_pump.h"

#include <QPoint>
#include <functional>
#include <string>

namespace Tolv_DuiLib {
class CButtonUI;
class CLabelUI;
class CPaintManagerUI;
} // namespace Tolv_DuiLib
class CRecentUsersListUI;
class LoginForm;

class CPageRecentUsers : public Tolv_DuiLib::CNotifyPump
{
public:
    using Task = std::function<void()>;
    // Asks before a remembered user is removed; `confirmed` runs once the player has confirmed.
    using RemoveConfirm = std::function<void(std::function<void()> confirmed)>;
    using TaskPoster = std::function<void(Task)>;

    explicit CPageRecentUsers(LoginForm *owner) : m_owner(owner) {}

    void SetPaintManager(Tolv_DuiLib::CPaintManagerUI *manager) { m_pm = manager; }
    void SetCallbacks(RemoveConfirm removeConfirm, TaskPoster networkTask, TaskPoster uiTask);
    void Init();

    void SelectFirstUser();
    void SelectUser(const std::string &id, int platform);
    void RefreshCurrentUser();
    void SetCurrentUserMode(bool on) { m_currentUserMode = on; }
    bool IsCurrentUserMode() const { return m_currentUserMode; }
    // Signs in at once without the player; false when there is nothing to sign in with.
    bool AutoLogin();
    // Enter while the page is shown; false while the list is open.
    bool OnReturnKey();
    void OnMouseDown(QPoint point);
    void RemoveUser(const std::string &id, int platform);
    void Login();

    // Rows of the event table.
    void OnUserListButtonClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnLoginClick(Tolv_DuiLib::TNotifyUI &msg);

    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void checkCallbacks() const;
    void CollapseList();
    void CopyArrowImages(const char *holder);
    void FillList();

    LoginForm *m_owner;
    Tolv_DuiLib::CPaintManagerUI *m_pm = nullptr;
    CRecentUsersListUI *m_list = nullptr;
    Tolv_DuiLib::CButtonUI *m_listButton = nullptr;
    Tolv_DuiLib::CLabelUI *m_userIcon = nullptr;
    Tolv_DuiLib::CLabelUI *m_userName = nullptr;
    Tolv_DuiLib::CLabelUI *m_platformIcon = nullptr;
    RemoveConfirm m_fnRemoveConfirm;
    TaskPoster m_fnNetworkTask;
    TaskPoster m_fnUITask;
    bool m_currentUserMode = false;
};
