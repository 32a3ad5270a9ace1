// The privacy agreement of the login window: the texts of the agreement row from the documents
// that exist, the alert that asks for agreement before a sign-in, the highlight of an unchecked
// box, the policy tip that points at it, and the document links.
#include "login_form.h"

#include "container.h"
#include "controls.h"
#include "login_pages.h"
#include "login_source.h"
#include "login_tip_form.h"
#include "mcount_impl.h"
#include "mobile_login_ui.h"
#include "qlog.h"
#include "system_util.h"
#include "tolv_imp.h"

#include <QWidget>

#include <algorithm>

using namespace Tolv_DuiLib;

namespace {

QString Translated(const char16_t *key)
{
    return QString::fromStdU16String(CTolvImp::GetInstance().TranslateText(key));
}

QString PrivacyLink(const QString &name)
{
    return QStringLiteral("<a privacy><c 5><u>") + name + QStringLiteral("</u></c></a>");
}

bool IsAddress(const std::string &text)
{
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

} // namespace

QString LoginForm::PrivacyName() const
{
    GameConfig config;
    std::string error;
    if (CTolvImp::GetInstance().GetGameConfig(config, error, false) && !config.privacy_title.empty())
        return QString::fromStdString(config.privacy_title);
    return QStringLiteral("《隐私政策》");
}

void LoginForm::UpdateAgreementTexts()
{
    if (!m_servicePrivacyBox)
        return;
    CTolvImp &core = CTolvImp::GetInstance();
    if (core.GetIntOption("tolv_option_service_off")) {
        m_servicePrivacyBox->SetVisible(false);
        return;
    }
    const bool registration = !m_agreementUrls.registration.empty();
    const bool privacy = !m_agreementUrls.privacy.empty();
    if (registration && !privacy)
        m_mobileServicePrivacy->SetText(QStringLiteral("同意<a service><c 5><u>《服务条款》</u></c></a>"));
    else if (!registration && privacy)
        m_mobileServicePrivacy->SetText(QStringLiteral("同意") + PrivacyLink(QStringLiteral("《隐私政策》")));
    else if (!registration && !privacy)
        m_servicePrivacyBox->SetVisible(false);

    const QString agree = Translated(u"privacy_already_agree");
    const QString pelvText = QString(agree).replace(QStringLiteral("{}"), PrivacyLink(PrivacyName()));
    m_pelvPrivacy->SetText(pelvText);

    const bool mobileTwo = std::any_of(m_loginMethods.entrances.begin(), m_loginMethods.entrances.end(),
                                       [](const LoginMethodsEntrance &e) { return e.type == 14; });
    if (mobileTwo)
        return;
    if (!registration) {
        m_mobileServicePrivacy->SetText(pelvText);
    } else if (privacy) {
        QString both = m_mobileServicePrivacy->GetText();
        both.remove(QStringLiteral("同意"));
        both.replace(QStringLiteral("《隐私政策》"), PrivacyName());
        m_mobileServicePrivacy->SetText(QString(agree).replace(QStringLiteral("{}"), both));
    }
}

bool LoginForm::IsAgreementAccepted() const
{
    if (m_servicePrivacyBox->IsVisible() && m_agreeUserPolicy->IsVisible())
        return m_agreeUserPolicy->IsSelected();
    return true;
}

void LoginForm::RequireAgreement(const QString &title, const QString &refuse, const QString &agree,
                                 const QString &message, bool force, AlertCallback callback)
{
    if (IsAgreementAccepted() && !force) {
        if (callback)
            callback(true);
        return;
    }
    MCountImpl::GetInstance().RecordPage("privacy_alert", false);
    ShowLoginMessage(QStringLiteral("请先阅读并勾选同意相关条款"));
    HighlightAgreement();
    PostPolicyTipUpdate(true);
    ShowAlert(title, message, refuse, agree,
              [this, callback = std::move(callback)](bool agreed) { OnAgreementAnswer(agreed, callback); });
}

void LoginForm::AskAgreement(const QString &refuse, const QString &agree, AlertCallback callback)
{
    QString message = Translated(u"privacy_already_agree_alert") + PrivacyLink(PrivacyName())
                      + QStringLiteral("\n\n<b>") + Translated(u"privacy_information_security_alert")
                      + QStringLiteral("</b>");
    message.replace(QStringLiteral("<c 5>"), QStringLiteral("<c 19>"));
    RequireAgreement(QStringLiteral("用户协议及隐私保护"), refuse, agree, message, false,
                     std::move(callback));
}

void LoginForm::OnAgreementAnswer(bool agreed, const AlertCallback &callback)
{
    MCountImpl::GetInstance().RecordClick("privacy_alert", agreed ? "agree" : "refuse", false);
    if (agreed) {
        m_agreeUserPolicy->Selected(true, false);
        ClearAgreementHighlight();
    } else {
        PostPolicyTipUpdate(false);
    }
    if (callback)
        callback(agreed);
}

void LoginForm::HighlightAgreement()
{
    m_userPolicyBg->SetVisible(true);
    if (CTolvImp::GetInstance().GetIntOption("tolv_option_switch_login_method_tip_style") == 1
        && m_switchTipQrCode->IsVisible())
        m_switchTipQrCode->SetVisible(false);
}

void LoginForm::ClearAgreementHighlight()
{
    m_userPolicyBg->SetVisible(false);
}

void LoginForm::PostPolicyTipUpdate(bool forceHide)
{
    PostToUiThread([this, forceHide] { UpdatePolicyTip(forceHide); });
}

void LoginForm::UpdatePolicyTip(bool forceHide)
{
    if (IsChildWindow()) {
        qbase::LogPrintHooked(14, login_log::kLoginForm, __LINE__, "LoginForm is child window, not show plicy tip");
        return;
    }
    PolicyTipForm *tip = m_policyTipForm.get();
    if (forceHide || CurrentPage() != kPageAccount || m_mobilePanel->GetCurrentPage() != CMobileLoginUI::kPageInput
        || IsAgreementAccepted()) {
        if (tip && tip->GetHWND())
            tip->HideTip();
        return;
    }
    if (!tip) {
        auto made = std::make_unique<PolicyTipForm>(*this);
        if (!made->CreateTip(QStringLiteral("TOLV_POLICY_TIP_FORM")))
            return;
        tip = made.get();
        m_policyTipForm = std::move(made);
    }
    tip->SetTextHeight(m_agreementTextHeight);
    tip->ShowTip();
}

bool LoginForm::OnLinkNotify(TNotifyUI &msg)
{
    std::string link, action;
    std::vector<std::string> args;
    if (!OnLinkClicked(msg, link, action, args))
        return false;
    CTolvImp &core = CTolvImp::GetInstance();
    if (action == "privacy") {
        RecordClick("privacy_rule");
        if (core.GetIntOption("tolv_option_open_privacy_service_in_protocol") == 1)
            core.NotifyOpenProtocol();
        else
            OpenDocument(m_agreementUrls.privacy);
    } else if (action == "service") {
        RecordClick("service_rule");
        OpenDocument(m_agreementUrls.registration);
    } else if (action == "link") {
        if (!args.empty())
            OpenDocument(args.front());
    } else if (IsAddress(action)) {
        OpenDocument(action);
    }
    if (msg.pSender && msg.pSender->GetName() == QLatin1String("qrcode_download_guide_link"))
        RecordClick("scanner_download_guide_link");
    return true;
}

void LoginForm::OpenDocument(const std::string &url)
{
    constexpr int kShowNormal = 1;
    if (!url.empty())
        SafeOpenUrl(QString::fromStdString(url).toStdU16String(), kShowNormal);
}
