#include "pay_confirm_form.h"

#include "form_tables.h"
#include "pay_form.h"
#include "pay_support.h"
#include "time_util.h"

#include <QWidget>

using namespace Tolv_DuiLib;

QString PayConfirmForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kPayConfirmForm);
}

QString PayConfirmForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kPayConfirmForm);
}

void PayConfirmForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (name == QLatin1String("finish")) {
        m_owner.OnConfirmFinished();
    } else if (name == QLatin1String("hasproblem")) {
        const std::int64_t now = qbase::CurrentClock().UnixMicroseconds() / 1000000;
        if (now - m_lastProblemSeconds < kProblemDebounceSeconds)
            return;
        m_lastProblemSeconds = now;
        if (m_key == "alipay")
            pay_support::OpenInBrowser(pay_support::AlipayHelpUrl());
        else if (m_key == "epay")
            pay_support::OpenInBrowser(pay_support::EpayHelpUrl());
    }
}
