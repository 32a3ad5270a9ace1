#include "realname_alert_form.h"

#include "controls.h"
#include "form_tables.h"
#include "rich_text.h"
#include "text_convert.h"
#include "tolv_imp.h"

using namespace Tolv_DuiLib;

QString RealnameAlertForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kRealnameAlertForm);
}

QString RealnameAlertForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kRealnameAlertForm);
}

void RealnameAlertForm::InitWindow()
{
    m_content = m_pm.FindControl(QStringLiteral("content"));
}

void RealnameAlertForm::SetContent(const std::string &text)
{
    ShowSdkText(
        dynamic_cast<CLabelUI *>(m_content),
        Utf8ToWString(text)
            + u"\n\n非Orlimar官网渠道的玩家，请在游戏手机端完成实名登记。如已实名，请重新登录。",
        false);
}

void RealnameAlertForm::Notify(TNotifyUI &msg)
{
    if (msg.sType == QLatin1String("click") && msg.pSender
        && msg.pSender->GetName() == QLatin1String("confirm"))
        CloseForm(0);
}

void RealnameAlertForm::OnFinalMessage(WindowHandle hwnd)
{
    BaseForm::OnFinalMessage(hwnd);
    if (m_kind != 0)
        CTolvImp::GetInstance().Logout(true);
}
