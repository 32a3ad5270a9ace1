// The pages of the login window that the skin creates by tag and the window registers as virtual
// windows: the mobile panel ("MobileLogin", mobile_login_ui.h), the newer recent-users page ("RecentUserPage") and
// the two related-account pages ("RelatedAccountPage", "RelatedAccountVerifyEmailPage").
// Each is a container that knows its window after Init; the flows of each page live with it.
#pragma once

#include "container.h"
#include "mobile_login_model.h"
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

class CRelatedAccountPage : public CLoginPageUI
{
public:
    QString GetClass() const override { return QStringLiteral("RelatedAccountPageUI"); }
    // The verified number's ticket, guide text and related accounts, replacing earlier ones.
    void SetData(const MobileLoginVerifySmsResponse &reply) { m_data = reply; }
    const MobileLoginVerifySmsResponse &Data() const { return m_data; }

private:
    MobileLoginVerifySmsResponse m_data;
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
