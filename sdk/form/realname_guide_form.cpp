#include "realname_guide_form.h"

#include "controls.h"
#include "form_tables.h"
#include "mcount_impl.h"
#include "rich_text.h"
#include "text_convert.h"
#include "tolv_imp.h"

using namespace Tolv_DuiLib;

namespace {
constexpr char kGuidePageName[] = "realname_alert_time_left";
}

QString RealnameGuideForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kRealnameGuideForm);
}

QString RealnameGuideForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kRealnameGuideForm);
}

void RealnameGuideForm::InitWindow()
{
    MCountImpl::GetInstance().RecordPage(kGuidePageName, false);
    m_content = m_pm.FindControl(QStringLiteral("content"));
}

void RealnameGuideForm::SetContentText(const std::string &text)
{
    m_text = text;
    ShowSdkText(dynamic_cast<CLabelUI *>(m_content), Utf8ToWString(text), false);
}

void RealnameGuideForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString &name = msg.pSender->GetName();
    if (name == QLatin1String("skip")) {
        MCountImpl::GetInstance().RecordClick(kGuidePageName, "skip", false);
        CloseForm(0);
    } else if (name == QLatin1String("register")) {
        MCountImpl::GetInstance().RecordClick(kGuidePageName, "realname", false);
        m_registerClicked = true;
        CloseForm(0);
        CTolvImp &core = CTolvImp::GetInstance();
        core.PostToUiThread([&core, text = m_text] { core.ShowRealnameRegister(false, text); });
    }
}

void RealnameGuideForm::OnFinalMessage(WindowHandle hwnd)
{
    BaseForm::OnFinalMessage(hwnd);
    if (!m_registerClicked)
        CTolvImp::GetInstance().OnRealnameFormClosed(false, true, false);
}
