#include "pay_window_support.h"

#include "control.h"
#include "mcount_impl.h"
#include "mpng_anim_ui.h"
#include "system_util.h"
#include "tolv_imp.h"
#include "tolv_request.h"

#include <QJsonDocument>

namespace {
constexpr int kTokenInvalid = 1306;
}

void pay_window::RecordPayEvent(const char *name, const QJsonObject &data)
{
    MCountImpl::GetInstance().Record(
        name, QJsonDocument(data).toJson(QJsonDocument::Compact).toStdString(), false, true);
}

void pay_window::RecordOrderStart(const std::string &order_id, const char *page)
{
    RecordPayEvent("order_start", {{QStringLiteral("order_id"), QString::fromStdString(order_id)}});
    MCountImpl::GetInstance().RecordPage(page, false);
}

void pay_window::RecordOrderFinish(const std::string &order_id, int code)
{
    RecordPayEvent("order_finish",
                   {{QStringLiteral("order_id"), QString::fromStdString(order_id)},
                    {QStringLiteral("result"),
                     code == 0 ? QStringLiteral("success") : QStringLiteral("fail")}});
}

Tolv::ApiCallBack *pay_window::GameCallback()
{
    return CTolvImp::GetInstance().GetCallback();
}

bool pay_window::TokenInvalidated()
{
    return LastServiceCode.load() == kTokenInvalid;
}

void pay_window::PlayWaitingAnimation(Tolv_DuiLib::CControlUI *animation)
{
    if (!animation)
        return;
    AddWaitingFrames(animation);
    animation->SetVisible(true);
}

void pay_window::OpenInBrowser(const std::string &url)
{
    constexpr int kShowNormal = 1;
    SafeOpenUrl(QString::fromStdString(url).toStdU16String(), kShowNormal);
}

bool pay_window::IsFinalOrderStatus(int status)
{
    return status == kOrderPaid || status == kOrderFailed || status == kOrderClosed;
}
