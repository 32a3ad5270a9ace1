#include "period_pay_form.h"

#include "container.h"
#include "form_source.h"
#include "form_tables.h"
#include "order_model.h"
#include "pay_support.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_interface.h"

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kPeriodSource = form_log::kPeriodPayForm;

} // namespace

QString PeriodPayForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kPeriodPayForm);
}

QString PeriodPayForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kPeriodPayForm);
}

void PeriodPayForm::InitWindow()
{
    const struct
    {
        const char *name;
        CControlUI *&control;
    } controls[] = {
        {"resulticon", m_resultIcon},
        {"resulttitle", m_resultTitle},
        {"resultmsg", m_resultMsg},
        {"paddingplaceholder", m_paddingPlaceholder},
    };
    for (const auto &row : controls) {
        row.control = m_pm.FindControl(QLatin1String(row.name));
        if (!row.control)
            qbase::LogPrintHooked(6, kPeriodSource, __LINE__, "ctrl missed [%s]", row.name);
    }
    m_tab = dynamic_cast<CTabLayoutUI *>(m_pm.FindControl(QStringLiteral("tab")));
    m_resultIconTab
        = dynamic_cast<CTabLayoutUI *>(m_pm.FindControl(QStringLiteral("resulticontab")));
    pay_support::PlayWaitingAnimation(m_pm.FindControl(QStringLiteral("waitinganim")));
    pay_support::PlayWaitingAnimation(m_pm.FindControl(QStringLiteral("resultwaitinganim")));
    StartPayment();
    pay_support::RecordOrderStart(m_orderId, "period_pay");
}

void PeriodPayForm::StartPayment()
{
    std::string error;
    if (!CTolvImp::GetInstance().GetDeviceInfo(m_device, error, true) || !GetCurrentUser(m_user)) {
        // The close is posted: the final message runs after the opener finished its steps.
        CloseForm(1);
        return;
    }
    PostToNetThread([this, device_id = m_device.id, token = m_user.token, order_id = m_orderId] {
        ApplyAlipayOrderResponse reply;
        RequestAlipayPcPay(reply, device_id, token, order_id);
        PostToUiThread([this, reply = std::move(reply)] { OnApplyReply(reply); });
    });
}

void PeriodPayForm::OnApplyReply(const ApplyAlipayOrderResponse &reply)
{
    if (reply.code != 0) {
        ShowFailure(QStringLiteral("支付失败"), Utf8ToUiString(reply.reason));
        return;
    }
    if (m_tab)
        m_tab->SelectItem(1);
    if (m_resultIconTab)
        m_resultIconTab->SelectItem(0);
    if (m_paddingPlaceholder)
        m_paddingPlaceholder->SetVisible(false);
    m_resultCode = 4;
    if (m_resultIcon)
        m_resultIcon->SetBkImage(QStringLiteral("img/pic_payment_waiting.png"));
    if (m_resultTitle)
        m_resultTitle->SetText(QStringLiteral("支付中..."));
    if (m_resultMsg)
        m_resultMsg->SetText(
            QStringLiteral("正在确认订单，请耐心等待1-3分钟。\n"
                           "为保证支付顺利完成，请不要关闭或离开此页面，以免看不到支付结果。"));
    SetTimer(kOrderPollTimer, kOrderPollMs);
    pay_support::OpenInBrowser(reply.url);
}

bool PeriodPayForm::OnTimer(UINT id)
{
    if (id != kOrderPollTimer || m_pollBusy.exchange(true))
        return false;
    PostToPollThread([this, device_id = m_device.id, token = m_user.token, order_id = m_orderId] {
        QueryOrderResultResponse reply;
        RequestOrderJson(reply, device_id, token, order_id);
        PostToUiThread([this, reply = std::move(reply)] { OnOrderResult(reply); });
    });
    return true;
}

void PeriodPayForm::OnOrderResult(const QueryOrderResultResponse &reply)
{
    m_pollBusy = false;
    // Without the service's answer the next tick asks again: the browser payment may be done.
    if (!pay_support::IsServiceAnswer(reply.code)
        || (reply.code == 0 && !pay_support::IsFinalOrderStatus(reply.order.status)))
        return;
    KillTimer(kOrderPollTimer);
    if (reply.code != 0) {
        ShowFailure(QStringLiteral("支付失败"), Utf8ToUiString(reply.reason));
    } else if (reply.order.status == pay_support::kOrderPaid) {
        ShowFinalPage("img/pic_payment_success.png", QStringLiteral("支付成功"),
                      QStringLiteral("请返回游戏，将自动发货"));
        m_resultCode = 0;
    } else {
        ShowFailure(QString(), QString());
        if (reply.order.status == 6)
            m_resultCode = 4;
    }
}

void PeriodPayForm::ShowFinalPage(const char *icon, const QString &title, const QString &message)
{
    if (m_tab)
        m_tab->SelectItem(1);
    if (m_resultIconTab)
        m_resultIconTab->SelectItem(1);
    if (m_paddingPlaceholder)
        m_paddingPlaceholder->SetVisible(true);
    if (m_resultIcon)
        m_resultIcon->SetBkImage(QLatin1String(icon));
    if (m_resultTitle)
        m_resultTitle->SetText(title);
    if (m_resultMsg)
        m_resultMsg->SetText(message);
}

void PeriodPayForm::ShowFailure(const QString &title, const QString &message)
{
    ShowFinalPage("img/pic_payment_defeat.png", title, message);
    m_resultCode = 1;
}

void PeriodPayForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (name == QLatin1String("closebtn") || name == QLatin1String("backtogamebtn"))
        CloseForm(m_resultCode);
}

void PeriodPayForm::OnFinalMessage(WindowHandle)
{
    qbase::LogPrintHooked(14, kPeriodSource, __LINE__, "period pay finish, code=%d", m_resultCode);
    if (Tolv::ApiCallBack *callback = pay_support::GameCallback()) {
        callback->onPayFinish(m_resultCode, nullptr);
        if (pay_support::TokenInvalidated()) {
            qbase::LogPrintHooked(14, kPeriodSource, __LINE__, "TOKEN_INVALID auto logout, uid=%s",
                                  m_user.id.c_str());
            callback->onLogout(m_user.id.c_str());
        }
    }
    pay_support::RecordOrderFinish(m_orderId, m_resultCode);
    CTolvImp::GetInstance().ClearPendingLoginFlags();
    StopNetThreadsOnly();
}
