// The two related-account pages of the login window. Page 8 (`CRelatedAccountPage`, virtual
// window "page_related_account") lets the player sign in with a verified mobile number itself or
// with one of the accounts related to it; page 9 (`CRelatedAccountVerifyEmailPage`, virtual
// window "page_related_account_verfiy_email") confirms a mobile sign-in with the related e-mail
// account of the account system. Both hand the sign-in on to the mobile panel or the login
// window and show nothing of the service themselves.
#pragma once

#include "login_pages.h"
#include "mobile_login_model.h"

#include <vector>

namespace Tolv_DuiLib {
class CButtonUI;
class CEditUI;
class CLabelUI;
} // namespace Tolv_DuiLib
class CMobileLoginUI;

// A row of "layout/login/related_account_list_item.xml"; its user data is the relation id.
class CRelatedAccountListItemUI : public Tolv_DuiLib::CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("RelatedAccountListItemUI"); }
};

class CRelatedAccountListUI : public Tolv_DuiLib::CVerticalLayoutUI
{
public:
    QString GetClass() const override { return QStringLiteral("RelatedAccountListUI"); }
    bool Add(CRelatedAccountListItemUI *item);
    void RemoveAll() override;
    const std::vector<CRelatedAccountListItemUI *> &Items() const { return m_items; }

private:
    std::vector<CRelatedAccountListItemUI *> m_items;
};

class CRelatedAccountPage : public CLoginPageUI
{
public:
    QString GetClass() const override { return QStringLiteral("RelatedAccountPageUI"); }
    void Init(LoginForm *form, CMobileLoginUI *mobilePanel);
    // The verified number's ticket and related accounts; the list shows only these.
    void SetData(const MobileLoginVerifySmsResponse &reply);
    const MobileLoginVerifySmsResponse &Data() const { return m_data; }

    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnIgnored(Tolv_DuiLib::TNotifyUI &) {}

    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    CMobileLoginUI *m_mobilePanel = nullptr;
    Tolv_DuiLib::CButtonUI *m_mobileButton = nullptr;
    Tolv_DuiLib::CLabelUI *m_mobileLabel = nullptr;
    CRelatedAccountListUI *m_list = nullptr;
    MobileLoginVerifySmsResponse m_data;
};

class CRelatedAccountVerifyEmailPage : public CLoginPageUI
{
public:
    QString GetClass() const override { return QStringLiteral("RelatedAccountVerifyEmailPageUI"); }
    void Init(LoginForm *form);
    // The page's message line.
    void ShowMessage(const QString &text);
    QString Message() const;

    void OnClick(Tolv_DuiLib::TNotifyUI &msg);
    void OnIgnored(Tolv_DuiLib::TNotifyUI &) {}

    static const Tolv_DuiLib::NotifyTable kNotifyTable;

protected:
    const Tolv_DuiLib::NotifyTable *GetNotifyTable() const override { return &kNotifyTable; }

private:
    void Login();

    Tolv_DuiLib::CEditUI *m_account = nullptr;
    Tolv_DuiLib::CEditUI *m_password = nullptr;
    Tolv_DuiLib::CButtonUI *m_showPassword = nullptr;
    Tolv_DuiLib::CLabelUI *m_message = nullptr;
    Tolv_DuiLib::CButtonUI *m_loginButton = nullptr;
};
