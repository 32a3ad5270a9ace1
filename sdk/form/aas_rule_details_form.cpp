#include "aas_rule_details_form.h"

#include "controls.h"
#include "form_tables.h"
#include "mcount_impl.h"
#include "rich_text.h"
#include "sdk_markup.h"
#include "text_convert.h"
#include "tolv_imp.h"
#include "tolv_interface.h"

using namespace Tolv_DuiLib;

namespace {
constexpr char kRulesPageName[] = "aas_login_rule";
constexpr WPARAM kRulesEnterKey = 13;
} // namespace

AASRuleDetailsForm::AASRuleDetailsForm(std::u16string text, std::int32_t seconds)
    : m_text(std::move(text))
    , m_seconds(seconds)
{}

QString AASRuleDetailsForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kAasRuleDetailsForm);
}

QString AASRuleDetailsForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kAasRuleDetailsForm);
}

void AASRuleDetailsForm::InitWindow()
{
    MCountImpl::GetInstance().RecordPage(kRulesPageName, false);
    m_rule = m_pm.FindControl(QStringLiteral("aas_rule"));
    m_leftTime = m_pm.FindControl(QStringLiteral("lefttime_label"));
    ShowSdkText(dynamic_cast<CLabelUI *>(m_rule), m_text, true);
    ShowLeftTime();
    SetTimer(kCountdownTimer, 1000);
}

void AASRuleDetailsForm::ShowLeftTime()
{
    if (!m_leftTime)
        return;
    m_leftTime->SetText(m_seconds <= 60 ? QStringLiteral("不足1分钟")
                                        : QStringLiteral("%1分钟").arg(m_seconds / 60));
}

bool AASRuleDetailsForm::OnTimer(UINT id)
{
    if (id != kCountdownTimer)
        return BaseForm::OnTimer(id);
    --m_seconds;
    if (m_seconds < 0)
        KillTimer(kCountdownTimer);
    else
        ShowLeftTime();
    return true;
}

bool AASRuleDetailsForm::OnKeyDown(WPARAM key, LPARAM)
{
    if (key != kRulesEnterKey)
        return false;
    CloseForm(0);
    return true;
}

void AASRuleDetailsForm::Notify(TNotifyUI &msg)
{
    if (!msg.pSender)
        return;
    if (msg.sType == QLatin1String("click") && msg.pSender->GetName() == QLatin1String("knowbtn")) {
        MCountImpl::GetInstance().RecordClick(kRulesPageName, "confirm", false);
        CloseForm(0);
        return;
    }
    std::string link;
    std::string action;
    std::vector<std::string> args;
    if (!OnLinkClicked(msg, link, action, args))
        return;
    if (action == "pelv_realname") {
        m_realname = true;
        CTolvImp::GetInstance().OpenTargetUrl("pelv_realname");
    } else if (action == "outlink" && !args.empty()) {
        CTolvImp::GetInstance().OpenTargetUrl(args.back());
    }
}

void AASRuleDetailsForm::OnFinalMessage(WindowHandle hwnd)
{
    BaseForm::OnFinalMessage(hwnd);
    CTolvImp &core = CTolvImp::GetInstance();
    if (m_realname)
        core.PostAasRuleDetailsClosed();
    if (Tolv::ApiCallBack *callback = core.GetCallback())
        callback->onAasRuleDetailsClosed(0);
}
