#include "pay_support.h"

#include "control.h"
#include "mcount_impl.h"
#include "mpng_anim_ui.h"
#include "order_model.h"
#include "qlog.h"
#include "system_util.h"
#include "text_convert.h"
#include "tolv_config.h"
#include "tolv_imp.h"
#include "tolv_request.h"

#include <QJsonDocument>
#include <QString>
#include <QUrl>

namespace {
constexpr int kPayBrowserShowNormal = 1;
constexpr int kTokenInvalid = 1306;
} // namespace

namespace pay_support {

bool IsServiceAnswer(int code)
{
    return code >= 0;
}

bool IsFinalOrderStatus(int status)
{
    return status == kOrderPaid || status == kOrderFailed || status == kOrderClosed;
}

std::string PriceText(const std::string &currency, const std::string &amount)
{
    if (currency == "CNY")
        return "￥ " + amount;
    return currency + " " + amount;
}

std::optional<PayMethod> CurrentMethod(const std::vector<PayMethod> &methods,
                                       const std::string &defaultKey)
{
    const PayMethod *first = nullptr;
    for (const PayMethod &method : methods) {
        if (!method.enabled)
            continue;
        if (method.key == defaultKey)
            return method;
        if (!first)
            first = &method;
    }
    if (!first)
        return std::nullopt;
    return *first;
}

std::optional<std::string> RechargeAddress(const std::string &depositUrl, const std::string &token,
                                           const std::string &clientVersion, const char *logSource)
{
    const QUrl url(QString::fromStdString(depositUrl));
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qbase::LogPrintHooked(
            6, logSource, __LINE__, "recharge address refused [%s]",
            url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString().toUtf8().constData());
        return std::nullopt;
    }
    const char *joint = depositUrl.find('?') == std::string::npos ? "?" : "&";
    return depositUrl + joint + "token=" + qbase::UrlEncode(token)
           + "&cv=" + qbase::UrlEncode(clientVersion);
}

std::string PayHelpUrl()
{
    return TolvConfig::Value("tolv/link/payHelp");
}

std::string AlipayHelpUrl()
{
    return TolvConfig::Value("tolv/link/alipayHelp");
}

std::string EpayHelpUrl()
{
    return TolvConfig::Value("tolv/link/epayHelp");
}

std::string AccountSiteUrl()
{
    return TolvConfig::Value("tolv/link/accountService");
}

void OpenInBrowser(const std::string &url)
{
    SafeOpenUrl(QString::fromStdString(url).toStdU16String(), kPayBrowserShowNormal);
}

void RecordPayEvent(const char *name, const QJsonObject &data)
{
    MCountImpl::GetInstance().Record(
        name, QJsonDocument(data).toJson(QJsonDocument::Compact).toStdString(), false, true);
}

void RecordOrderStart(const std::string &orderId, const char *page)
{
    RecordPayEvent("order_start", {{QStringLiteral("order_id"), QString::fromStdString(orderId)}});
    MCountImpl::GetInstance().RecordPage(page, false);
}

void RecordOrderFinish(const std::string &orderId, int code)
{
    RecordPayEvent("order_finish",
                   {{QStringLiteral("order_id"), QString::fromStdString(orderId)},
                    {QStringLiteral("result"),
                     code == 0 ? QStringLiteral("success") : QStringLiteral("fail")}});
}

Tolv::ApiCallBack *GameCallback()
{
    return CTolvImp::GetInstance().GetCallback();
}

bool TokenInvalidated()
{
    return LastServiceCode.load() == kTokenInvalid;
}

void PlayWaitingAnimation(Tolv_DuiLib::CControlUI *animation)
{
    if (!animation)
        return;
    AddWaitingFrames(animation);
    animation->SetVisible(true);
}

} // namespace pay_support
