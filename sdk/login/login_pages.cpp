#include "login_pages.h"

#include "dialog_builder_callback_ex.h"
#include "recent_user_page.h"
#include "related_account_pages.h"
#include "mobile_login_ui.h"

namespace {

template<class T>
Tolv_DuiLib::CControlUI *Make()
{
    return new T;
}

} // namespace

void RegisterLoginPageTags()
{
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("MobileLogin"), &Make<CMobileLoginUI>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("RecentUserPage"),
                                                &Make<CRecentUserPage>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("RecentUserList"),
                                                &Make<CRecentUserListUI>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("RelatedAccountList"),
                                                &Make<CRelatedAccountListUI>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("RelatedAccountPage"),
                                                &Make<CRelatedAccountPage>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("RelatedAccountVerifyEmailPage"),
                                                &Make<CRelatedAccountVerifyEmailPage>);
}
