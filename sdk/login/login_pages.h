// The pages of the login window that the skin creates by tag and the window registers as virtual
// windows: the mobile panel ("MobileLogin"), the newer recent-users page ("RecentUserPage") and
// the two related-account pages ("RelatedAccountPage", "RelatedAccountVerifyEmailPage").
// Each is a container that knows its window after Init; the flows of each page live with it.
#pragma once

#include "container.h"
#include "notify_pump.h"

#include <vector>

namespace Tolv_DuiLib {
class CEditUI;
}
class LoginForm;

// A page of the login window: a vertical layout that takes its own notifications.
class CLoginPageUI : public Tolv_DuiLib::CVerticalLayoutUI, public Tolv_DuiLib::CNotifyPump
{
public:
    void Init(LoginForm *form) { m_form = form; }

protected:
    LoginForm *m_form = nullptr;
};

// The mobile sign-in panel of the account page.
class CMobileLoginUI : public CLoginPageUI
{
public:
    QString GetClass() const override { return QStringLiteral("MobileLoginUI"); }
    // The analytics page name of the panel's current scene.
    std::string GetScene() const { return "mobile_sms_login"; }
    // The panel's state (0 the number page).
    int GetState() const { return 0; }
    // The panel's credential edits, which the keyboard filter protects while it is shown.
    std::vector<Tolv_DuiLib::CEditUI *> ProtectedEdits() const { return {}; }
    // Whether the panel's login button may be pressed, and pressing it.
    bool CanLogin() const { return false; }
    void Login() {}
    // The panel's own message line.
    void ShowMessage(const QString &text) { m_message = text; }
    const QString &Message() const { return m_message; }
    // The panel's own keys and messages; false when it leaves them to the window.
    bool OnTab() { return false; }
    bool OnNotify(Tolv_DuiLib::TNotifyUI &) { return false; }
    void OnMessage(Tolv_DuiLib::UINT, Tolv_DuiLib::WPARAM, Tolv_DuiLib::LPARAM) {}

private:
    QString m_message;
};

class CRecentUserPage : public CLoginPageUI
{
public:
    QString GetClass() const override { return QStringLiteral("RecentUserPageUI"); }
};

class CRelatedAccountPage : public CLoginPageUI
{
public:
    QString GetClass() const override { return QStringLiteral("RelatedAccountPageUI"); }
};

class CRelatedAccountVerifyEmailPage : public CLoginPageUI
{
public:
    QString GetClass() const override { return QStringLiteral("RelatedAccountVerifyEmailPageUI"); }
    // The page's message line.
    void ShowMessage(const QString &text) { m_message = text; }
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

// Adds the pages' tags to the form library's builder callback (UI thread, once).
void RegisterLoginPageTags();
