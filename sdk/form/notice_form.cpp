#include "notice_form.h"

#include "controls.h"
#include "form_tables.h"

using namespace Tolv_DuiLib;

QString NoticeForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kNoticeForm);
}

QString NoticeForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kNoticeForm);
}

void NoticeForm::SetTexts(const QString &message, const QString &left, const QString &right)
{
    m_message = message;
    m_left = left;
    m_right = right;
}

void NoticeForm::InitWindow()
{
    if (auto *msg = dynamic_cast<CLabelUI *>(m_pm.FindControl(QStringLiteral("msg")))) {
        msg->SetShowHtml(false);
        msg->SetText(m_message);
    }
    if (CControlUI *left = m_pm.FindControl(QStringLiteral("left")))
        left->SetText(m_left);
    if (CControlUI *right = m_pm.FindControl(QStringLiteral("right")))
        right->SetText(m_right);
}

void NoticeForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    if (msg.pSender->GetName() == QLatin1String("left"))
        CloseForm(kLeft);
    else if (msg.pSender->GetName() == QLatin1String("right"))
        CloseForm(kRight);
}
