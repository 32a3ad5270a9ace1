#include "related_account_pages.h"

#include "control_utils.h"
#include "controls.h"
#include "edit.h"
#include "login_form.h"
#include "login_list_item.h"
#include "mcount_impl.h"
#include "mobile_login_ui.h"
#include "vocabulary.h"

#include <algorithm>

using namespace Tolv_DuiLib;

// ---- List -----------------------------------------------------------------------------------

bool CRelatedAccountListUI::Add(CRelatedAccountListItemUI *item)
{
    if (!item || !CVerticalLayoutUI::Add(item))
        return false;
    m_items.push_back(item);
    return true;
}

void CRelatedAccountListUI::RemoveAll()
{
    m_items.clear();
    CVerticalLayoutUI::RemoveAll();
}

// ---- Page 8 ---------------------------------------------------------------------------------

const NotifyRow kRelatedAccountRows[] = {
    NotifyRowOf<CRelatedAccountPage>("click", "", &CRelatedAccountPage::OnClick),
    NotifyRowOf<CRelatedAccountPage>("link", "", &CRelatedAccountPage::OnIgnored),
    NotifyRowOf<CRelatedAccountPage>("selectchanged", "", &CRelatedAccountPage::OnIgnored),
    kNotifyEndRow,
};
const NotifyTable CRelatedAccountPage::kNotifyTable{&CNotifyPump::kNotifyTable, kRelatedAccountRows};

void CRelatedAccountPage::Init(LoginForm *form, CMobileLoginUI *mobilePanel)
{
    CLoginPageUI::Init(form);
    m_mobilePanel = mobilePanel;
    m_mobileButton = FindChild<CButtonUI>(this, QStringLiteral("related_account_btn"));
    m_mobileLabel = FindChild<CLabelUI>(this, QStringLiteral("related_account_mobile"));
    m_list = FindChild<CRelatedAccountListUI>(this, QStringLiteral("related_account_list"));
}

void CRelatedAccountPage::SetData(const MobileLoginVerifySmsResponse &reply)
{
    m_data = reply;
    if (m_mobileLabel && m_mobilePanel)
        m_mobileLabel->SetText(m_mobilePanel->GetMobileEditText());
    if (!m_list)
        return;
    // Rows of an earlier reply would sign in with a relation this reply does not know.
    m_list->RemoveAll();
    static constexpr int kShownKinds[] = {1, 3, 7, 9, 10, 14, 17};
    for (const RelatedAccount &account : reply.related_accounts) {
        if (std::find(std::begin(kShownKinds), std::end(kShownKinds), account.login_type) == std::end(kShownKinds))
            continue;
        auto *item = MakeListItem<CRelatedAccountListItemUI>(
            GetManager(), QStringLiteral("layout/login/related_account_list_item.xml"));
        if (!item)
            continue;
        if (CControlUI *icon = FindChild(item, QStringLiteral("account_icon")))
            icon->SetBkImage(LoginForm::KindIcon(account.login_type, true));
        if (CControlUI *name = FindChild(item, QStringLiteral("account_name")))
            name->SetText(QString::fromStdString(account.username));
        item->SetUserData(QString::number(account.relation_id));
        m_list->Add(item);
    }
}

void CRelatedAccountPage::OnClick(TNotifyUI &msg)
{
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    if (name == QLatin1String("related_account_btn")) {
        m_form->ShowMask(true, true);
        m_mobilePanel->FinishWithTicket(m_data.ticket, std::string(), false, 0, false);
        return;
    }
    if (name != QLatin1String("related_account_list_item") || !m_list)
        return;
    const auto item = std::find_if(m_list->Items().begin(), m_list->Items().end(),
                                   [&](CRelatedAccountListItemUI *row) {
                                       return FindChild(row, name) == msg.pSender;
                                   });
    if (item == m_list->Items().end())
        return;
    const std::string relationId = (*item)->GetUserData().toStdString();
    const auto related = std::find_if(m_data.related_accounts.begin(), m_data.related_accounts.end(),
                                      [&](const RelatedAccount &account) {
                                          return std::to_string(account.relation_id) == relationId;
                                      });
    const int loginType = related == m_data.related_accounts.end() ? 0 : related->login_type;
    MCountImpl::GetInstance().RecordClick("relate_login_select", std::to_string(loginType), false);
    m_form->ShowMask(true, true);
    m_mobilePanel->FinishWithTicket(m_data.ticket, relationId, true, loginType, false);
}

// ---- Page 9 ---------------------------------------------------------------------------------

const NotifyRow kRelatedVerifyEmailRows[] = {
    NotifyRowOf<CRelatedAccountVerifyEmailPage>("click", "", &CRelatedAccountVerifyEmailPage::OnClick),
    NotifyRowOf<CRelatedAccountVerifyEmailPage>("link", "", &CRelatedAccountVerifyEmailPage::OnIgnored),
    NotifyRowOf<CRelatedAccountVerifyEmailPage>("selectchanged", "",
                                                &CRelatedAccountVerifyEmailPage::OnIgnored),
    kNotifyEndRow,
};
const NotifyTable CRelatedAccountVerifyEmailPage::kNotifyTable{&CNotifyPump::kNotifyTable,
                                                               kRelatedVerifyEmailRows};

void CRelatedAccountVerifyEmailPage::Init(LoginForm *form)
{
    CLoginPageUI::Init(form);
    m_account = FindChild<CEditUI>(this, QStringLiteral("verify_email_pelv_edit"));
    m_password = FindChild<CEditUI>(this, QStringLiteral("verify_email_pwd_edit"));
    m_showPassword = FindChild<CButtonUI>(this, QStringLiteral("verify_email_show_pelv_pwd"));
    m_message = FindChild<CLabelUI>(this, QStringLiteral("verify_email_login_msg"));
    m_loginButton = FindChild<CButtonUI>(this, QStringLiteral("verify_email_login_btn"));
    if (m_password)
        m_password->SetPasswordMode(true);
}

void CRelatedAccountVerifyEmailPage::ShowMessage(const QString &text)
{
    if (m_message)
        m_message->SetText(text);
}

QString CRelatedAccountVerifyEmailPage::Message() const
{
    return m_message ? m_message->GetText() : QString();
}

void CRelatedAccountVerifyEmailPage::OnClick(TNotifyUI &msg)
{
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    if (name == QLatin1String("verify_email_show_pelv_pwd") && m_password && m_showPassword) {
        const bool hidden = m_password->IsPasswordMode();
        m_password->SetPasswordMode(!hidden);
        m_showPassword->SetBkImage(hidden ? QStringLiteral("img/eye_open_normal.png")
                                          : QStringLiteral("img/eye_close_normal.png"));
    } else if (name == QLatin1String("verify_email_login_btn")) {
        Login();
    }
}

void CRelatedAccountVerifyEmailPage::Login()
{
    if (!m_account || !m_password)
        return;
    Tolv::Login::Pelv::Model &model = m_form->PelvModel();
    model.SetAccount(m_account->GetText().toStdString());
    std::string message;
    if (!model.CheckAccount(message)) {
        ShowMessage(QString::fromStdString(message));
        return;
    }
    model.SetPassword(m_password->GetText().toStdString());
    if (!model.CheckPassword(message)) {
        ShowMessage(QString::fromStdString(message));
        return;
    }
    model.SetOtpCode("");
    m_form->ShowMask(true, true);
    MCountImpl::GetInstance().RecordEvent("login_spec_type_start", LoginTypeName(1), "0", "", "", "");
    LoginForm *form = m_form;
    model.Login([form](Tolv::Login::Pelv::Model::TPelvLoginRes result) {
        form->PostToUiThread([form, result = std::move(result)] {
            form->ShowMask(false, false);
            form->OnPelvLoginResult(result);
        });
    });
}
