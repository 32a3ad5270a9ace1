#include "realname_register_form.h"

#include "container.h"
#include "control_utils.h"
#include "controls.h"
#include "country_code_list.h"
#include "edit.h"
#include "form_source.h"
#include "form_tables.h"
#include "input_check.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "request_builders.h"
#include "rich_text.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"

using namespace Tolv_DuiLib;

namespace {
constexpr char kConfirmPageName[] = "realname_confirm";
constexpr char kMainland[] = "86";

template<class T>
bool BindRealnameControl(CPaintManagerUI &pm, T *&member, const char *name)
{
    member = dynamic_cast<T *>(pm.FindControl(QLatin1String(name)));
    if (member)
        return true;
    qbase::LogPrintHooked(6, form_log::kRealnameRegisterForm, __LINE__, "ctrl missed [%s]", name);
    return false;
}

bool OverseasGuideIsService()
{
    GameConfig config;
    std::string error;
    return CTolvImp::GetInstance().GetGameConfig(config, error, false)
           && config.aas.oversea_realname_guide == 3;
}
} // namespace

RealnameRegisterForm::RealnameRegisterForm(bool forced)
    : m_forced(forced)
    , m_pageName(forced ? "realname_ondoing_times_up" : "realname_ondoing_time_left")
{}

QString RealnameRegisterForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kRealnameRegisterForm);
}

QString RealnameRegisterForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kRealnameRegisterForm);
}

bool RealnameRegisterForm::LookUpControls()
{
    return BindRealnameControl(m_pm, m_nameEdit, "name_edit")
           && BindRealnameControl(m_pm, m_cardEdit, "card_edit")
           && BindRealnameControl(m_pm, m_nameLabel, "name_label")
           && BindRealnameControl(m_pm, m_typeLabel, "type_label")
           && BindRealnameControl(m_pm, m_cardLabel, "card_label")
           && BindRealnameControl(m_pm, m_subTitle, "sub_title")
           && BindRealnameControl(m_pm, m_rules, "aas_rule")
           && BindRealnameControl(m_pm, m_illegalToast, "illegal_toast")
           && BindRealnameControl(m_pm, m_registerToast, "register_toast")
           && BindRealnameControl(m_pm, m_switch, "switch")
           && BindRealnameControl(m_pm, m_skipButton, "skipbtn")
           && BindRealnameControl(m_pm, m_exitButton, "exitbtn")
           && BindRealnameControl(m_pm, m_dropdownButton, "dropdown_btn")
           && BindRealnameControl(m_pm, m_dropbackButton, "dropback_btn")
           && BindRealnameControl(m_pm, m_codeList, "code_list")
           && BindRealnameControl(m_pm, m_countryName, "country_name")
           && BindRealnameControl(m_pm, m_rulesLink, "aas_rules_link")
           && BindRealnameControl(m_pm, m_cardTypeLabel, "card_type_label")
           && BindRealnameControl(m_pm, m_infoContainer, "realname_info_container")
           && BindRealnameControl(m_pm, m_noteLabel, "note_label")
           && BindRealnameControl(m_pm, m_registerButton, "registerbtn")
           && BindRealnameControl(m_pm, m_toastWrapper, "toastwrapper")
           && BindRealnameControl(m_pm, m_mouseBlocker, "mouseblocker");
}

void RealnameRegisterForm::InitWindow()
{
    MCountImpl::GetInstance().RecordPage(m_pageName, false);
    if (!LookUpControls()) {
        CloseForm(1);
        return;
    }
    m_ready = true;
    CTolvImp &core = CTolvImp::GetInstance();
    m_countryName->SetText(QStringLiteral("中国大陆"));
    m_codeList->FillAas(core.GetCommonJsonConfig().rules.country_codes);
    m_codeList->SetAnalyticsPage(m_pageName);

    ShowPage(kInputPage);
    ShowCountryList(false, false);
    m_exitButton->SetVisible(m_forced);
    m_skipButton->SetVisible(!m_forced);
    m_toast.Bind(m_toastWrapper, m_pm.FindControl(QStringLiteral("toast")), m_mouseBlocker,
                 kToastTimer);
    UpdateIdLabels();

    std::string error;
    if (!core.GetDeviceInfo(m_device, error, false) || !GetCurrentUser(m_user))
        ShowMessage(error.empty() ? QStringLiteral("获取登录信息失败")
                                  : QString::fromStdString(error));
    GameConfig config;
    if (core.GetGameConfig(config, error, false))
        m_overseasReview = config.aas.oversea_review_enabled;
}

void RealnameRegisterForm::SetSubTitle(const std::string &text)
{
    if (m_ready)
        ShowSdkText(m_subTitle, Utf8ToWString(text), true);
}

void RealnameRegisterForm::SetRulesText(const std::string &text)
{
    if (m_ready)
        ShowSdkText(m_rules, Utf8ToWString(text), true);
}

LRESULT RealnameRegisterForm::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_ready && m_codeList->IsVisible())
        m_codeList->OnMessage(message, wparam, lparam);
    return BaseForm::HandleMessage(message, wparam, lparam);
}

void RealnameRegisterForm::Notify(TNotifyUI &msg)
{
    if (!m_ready)
        return;
    if (m_codeList->IsVisible()) {
        m_codeList->OnNotify(msg);
        OnCountryListChanged();
    }
    CControlUI *sender = msg.pSender;
    if (msg.sType == QLatin1String("click") && sender) {
        OnClick(sender);
    } else if (msg.sType == QLatin1String("editwndinit")) {
        if (sender == m_nameEdit)
            RecordClick("name");
        else if (sender == m_cardEdit)
            RecordClick("identity");
    } else if (msg.sType == QLatin1String("link")) {
        OnLink(msg);
    }
}

void RealnameRegisterForm::OnCountryListChanged()
{
    const bool open = m_codeList->IsVisible();
    ShowCountryList(open, false);
    m_countryName->SetText(m_codeList->GetCountryName());
    std::string code = m_codeList->GetCountryCode().toStdString();
    if (code.size() > 1 && code.front() == '+')
        code.erase(0, 1);
    m_regionCode = code;
    UpdateIdLabels();
    if (open)
        return;
    const bool service = NeedsServiceRegistration();
    if (service)
        m_toast.ShowFor(QStringLiteral("暂只支持登记中国大陆身份证，其他证件请联系客服。"),
                        kOverseasToastMs);
    m_nameEdit->SetEnabled(!service);
    m_cardEdit->SetEnabled(!service);
    m_registerButton->SetText(service ? QStringLiteral("联系客服") : QStringLiteral("实名登记"));
}

void RealnameRegisterForm::ShowCountryList(bool open, bool record)
{
    if (open && !m_codeList->IsVisible() && record)
        RecordClick("country");
    m_codeList->SetVisible(open);
    m_dropdownButton->SetVisible(!open);
    m_dropbackButton->SetVisible(open);
}

bool RealnameRegisterForm::IsIdCardRegion() const
{
    return m_regionCode == "86" || m_regionCode == "852" || m_regionCode == "853"
           || m_regionCode == "886";
}

void RealnameRegisterForm::UpdateIdLabels()
{
    const bool idCard = IsIdCardRegion();
    m_cardTypeLabel->SetText(idCard ? QStringLiteral("身份证号:") : QStringLiteral("证件号:"));
    m_cardEdit->SetTipValue(idCard ? QStringLiteral("请填写真实有效的身份证号")
                                   : QStringLiteral("请填写真实有效的证件号"));
}

bool RealnameRegisterForm::NeedsServiceRegistration() const
{
    return m_regionCode != kMainland && OverseasGuideIsService();
}

void RealnameRegisterForm::OnClick(CControlUI *sender)
{
    const QString &name = sender->GetName();
    if (name == QLatin1String("dropdown_btn")) {
        ShowCountryList(true, true);
    } else if (name == QLatin1String("registerbtn")) {
        Submit();
    } else if (name == QLatin1String("skipbtn") || name == QLatin1String("exitbtn")) {
        RecordClick(name == QLatin1String("skipbtn") ? "skip" : "exit");
        CloseForm(0);
    } else if (name == QLatin1String("rewritebtn")) {
        MCountImpl::GetInstance().RecordClick(kConfirmPageName, "modify", false);
        ShowPage(kInputPage);
    } else if (name == QLatin1String("confirmbtn")) {
        MCountImpl::GetInstance().RecordClick(kConfirmPageName, "confirm", false);
        SendIdentity(&RequestUsersRealnameUpdateByToken, &RealnameRegisterForm::OnConfirmReply);
    } else if (name == QLatin1String("knowbtn")) {
        ShowPage(kConfirmPage);
    }
}

void RealnameRegisterForm::OnLink(const TNotifyUI &msg)
{
    std::string link;
    std::string action;
    std::vector<std::string> args;
    if (!OnLinkClicked(msg, link, action, args))
        return;
    if (action == "action_showrules") {
        MCountImpl::GetInstance().RecordClick(kConfirmPageName, "read_aas_rules", false);
        ShowPage(kRulesPage);
    } else if (action == "outlink" && !args.empty()) {
        CTolvImp::GetInstance().OpenTargetUrl(args.back());
    }
}

void RealnameRegisterForm::Submit()
{
    RecordClick("realname");
    if (NeedsServiceRegistration()) {
        CTolvImp::GetInstance().OpenTargetUrl("gm_realname");
        return;
    }
    m_name = m_nameEdit->GetText().toStdU16String();
    m_idNumber = m_cardEdit->GetText().toStdU16String();
    InputCheckResult check;
    CheckNameInput(check, m_name);
    if (check.status == 1)
        CheckIdNumberInput(check, m_idNumber);
    if (check.status != 1) {
        ShowMessage(QString::fromStdU16String(check.message));
        return;
    }
    SendIdentity(&RequestUsersRealnameVerify, &RealnameRegisterForm::OnVerifyReply);
}

void RealnameRegisterForm::SendIdentity(IdentityRequest request, ReplyHandler handler)
{
    PostToNetThread([this, request, handler, device = m_device.id, token = m_user.token,
                     name = WStringToUtf8(m_name), region = m_regionCode,
                     id = WStringToUtf8(m_idNumber)] {
        const RealnameVerifyResponse reply = request(device, token, name, region, id);
        PostToUiThread([this, handler, reply] { (this->*handler)(reply); });
    });
}

void RealnameRegisterForm::OnVerifyReply(const RealnameVerifyResponse &reply)
{
    if (reply.code != 0) {
        ShowMessage(QString::fromStdString(reply.reason));
        return;
    }
    const bool mainland = m_regionCode == kMainland;
    m_rulesLink->SetVisible(reply.need_aas || !mainland);
    m_nameLabel->SetText(QStringLiteral("姓名：") + QString::fromStdU16String(m_name));
    m_cardLabel->SetText(
        (IsIdCardRegion() ? QStringLiteral("身份证号：") : QStringLiteral("证件号："))
        + QString::fromStdU16String(m_idNumber));
    m_typeLabel->SetText(QStringLiteral("认证身份：")
                         + QString::fromStdString(reply.realname_type));
    m_noteLabel->SetVisible(!mainland && m_overseasReview);
    ShowPage(kConfirmPage);
    FitInfoContainer();
}

void RealnameRegisterForm::OnConfirmReply(const RealnameVerifyResponse &reply)
{
    m_needAas = reply.need_aas;
    if (reply.code != 0) {
        ShowMessage(QString::fromStdString(reply.reason));
        return;
    }
    m_registered = true;
    CloseForm(0);
}

void RealnameRegisterForm::ShowMessage(const QString &text)
{
    CControlUI *label = nullptr;
    switch (m_switch->GetCurSel()) {
    case kInputPage:
        label = m_illegalToast;
        break;
    case kConfirmPage:
        label = m_registerToast;
        break;
    default:
        return;
    }
    label->SetText(text);
    label->SetVisible(true);
}

void RealnameRegisterForm::ShowPage(int page)
{
    m_illegalToast->SetVisible(false);
    m_registerToast->SetVisible(false);
    m_switch->SelectItem(page);
}

void RealnameRegisterForm::FitInfoContainer()
{
    const QMargins inset = m_infoContainer->GetInset();
    int height = inset.top() + inset.bottom();
    for (int i = 0; i < m_infoContainer->GetCount(); ++i) {
        CControlUI *child = m_infoContainer->GetItemAt(i);
        if (!child->IsVisible())
            continue;
        const QMargins padding = child->GetPadding();
        height += child->GetFixedHeight() + padding.top() + padding.bottom();
    }
    SetFixedHeightPixels(*m_infoContainer, height);
}

void RealnameRegisterForm::RecordClick(const char *button) const
{
    MCountImpl::GetInstance().RecordClick(m_pageName, button, false);
}

void RealnameRegisterForm::OnFinalMessage(WindowHandle hwnd)
{
    BaseForm::OnFinalMessage(hwnd);
    CTolvImp &core = CTolvImp::GetInstance();
    if (m_forced && !m_registered) {
        core.Logout(true);
        core.NotifyForcedLogout();
    }
    core.OnRealnameFormClosed(m_registered, m_needAas, m_regionCode != kMainland);
}
