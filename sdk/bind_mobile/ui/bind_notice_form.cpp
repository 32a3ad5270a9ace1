#include "bind_notice_form.h"

#include "form_tables.h"

#include <memory>

using namespace Tolv_DuiLib;

QString BindNoticeForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kBindNoticeForm);
}

QString BindNoticeForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kBindNoticeForm);
}

CControlUI *BindNoticeForm::CreateLayout()
{
    m_pm.LoadValues(QLatin1String(kBindValuesFile));
    return BaseForm::CreateLayout();
}

void BindNoticeForm::InitWindow()
{
    if (CControlUI *msg = m_pm.FindControl(QStringLiteral("msg")))
        msg->SetText(m_message);
}

void BindNoticeForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    if (msg.pSender->GetName() == QLatin1String("left"))
        CloseForm(kCancelled);
    else if (msg.pSender->GetName() == QLatin1String("right"))
        CloseForm(kConfirmed);
}

void BindNoticeForm::Open(WindowHandle owner, const QString &message,
                          std::function<void(int code)> closed)
{
    auto notice = std::make_unique<BindNoticeForm>();
    notice->m_message = message;
    if (!notice->Create(owner, QString(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0)) {
        closed(-1);
        return;
    }
    notice->CenterWindow();
    OpenModal(std::move(notice), std::move(closed));
}
