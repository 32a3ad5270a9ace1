// The pages of the login window that the skin creates by tag and the window registers as virtual
// windows: the mobile panel ("MobileLogin", mobile_login_ui.h), the newer recent-users page
// ("RecentUserPage", recent_user_page.h) and the two related-account pages ("RelatedAccountPage",
// "RelatedAccountVerifyEmailPage", related_account_pages.h). Each is a container that knows its
// window after Init; the flows of each page live with it.
#pragma once

#include "container.h"
#include "notify_pump.h"

class LoginForm;

// A page of the login window: a vertical layout that takes its own notifications.
class CLoginPageUI : public Tolv_DuiLib::CVerticalLayoutUI, public Tolv_DuiLib::CNotifyPump
{
public:
    void Init(LoginForm *form) { m_form = form; }

protected:
    LoginForm *m_form = nullptr;
};

// Adds the pages' tags to the form library's builder callback (UI thread, once).
void RegisterLoginPageTags();
