#include "recharge_confirm_form.h"

#include "form_tables.h"
#include "pay_form.h"

#include <QWidget>

using namespace Tolv_DuiLib;

QString RechargeConfirmForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kRechargeConfirmForm);
}

QString RechargeConfirmForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kRechargeConfirmForm);
}

void RechargeConfirmForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (name == QLatin1String("finish")) {
        m_owner.OnRechargeConfirmed(0);
        CloseForm(0);
    } else if (name == QLatin1String("hasproblem")) {
        CloseForm(1);
        m_owner.OnRechargeConfirmed(1);
    }
}
