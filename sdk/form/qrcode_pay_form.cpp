#include "qrcode_pay_form.h"

#include "config_model.h"
#include "container.h"
#include "controls.h"
#include "form_source.h"
#include "form_tables.h"
#include "order_model.h"
#include "pay_support.h"
#include "qlog.h"
#include "qrcode_model.h"
#include "request_builders.h"
#include "rich_text.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_interface.h"

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kQrPaySource = form_log::kQrcodePayForm;
constexpr int kAllowAllClientType = 5;
constexpr int kScannedStatus = 1;
constexpr int kPendingOrderStatus = 1;
constexpr int kPaidOrderStatus = 4;
const QString kPayFailed = QStringLiteral("支付失败");
const QString kGameNamePlaceholder = QStringLiteral("{gamename}");

bool IsCodeGone(int code)
{
    return code == 1345 || code == 1349;
}

// 5 when the cached configuration lets every client pay, else the user's own client type, 0
// when the user's extra information holds none.
int SourceClientType(const User &user)
{
    GameConfig config;
    std::string error;
    if (CTolvImp::GetInstance().GetGameConfig(config, error, false)
        && config.qrcode_pay_allow_all == 1)
        return kAllowAllClientType;
    int type = 0;
    User::GetClientType(user, type);
    return type;
}

QString Translated(const char16_t *id)
{
    return QString::fromStdU16String(CTolvImp::GetInstance().TranslateText(id));
}

} // namespace

void QrcodePayForm::SetOrder(std::string order_id, bool order_mode)
{
    m_orderId = std::move(order_id);
    m_orderMode = order_mode;
}

QString QrcodePayForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kQrcodePayForm);
}

QString QrcodePayForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kQrcodePayForm);
}

void QrcodePayForm::InitWindow()
{
    const struct
    {
        const char *name;
        CControlUI *&control;
    } controls[] = {
        {"loadinganim", m_loadingAnim}, {"qrcode", m_qrcode},
        {"qrcode_icon", m_qrcodeIcon},  {"qrcodetips", m_qrcodeTips},
        {"resulticon", m_resultIcon},   {"resulttitle", m_resultTitle},
        {"resultmsg", m_resultMsg},     {"backtogamebtn", m_backToGame},
    };
    for (const auto &row : controls) {
        row.control = m_pm.FindControl(QLatin1String(row.name));
        if (!row.control)
            qbase::LogPrintHooked(6, kQrPaySource, __LINE__, "ctrl missed [%s]", row.name);
    }
    m_tab = dynamic_cast<CTabLayoutUI *>(m_pm.FindControl(QStringLiteral("tab")));
    pay_support::PlayWaitingAnimation(m_loadingAnim);
    pay_support::RecordOrderStart(m_orderId, "qrcode_pay");
    qbase::LogPrintHooked(14, kQrPaySource, __LINE__, "QrcodePayForm, order mode [%s]",
                          m_orderMode ? "true" : "false");
    PostToNetThread([this] { CreateQrcode(); });
}

void QrcodePayForm::CreateQrcode()
{
    Device device;
    User user;
    std::string error;
    if (!CTolvImp::GetInstance().GetDeviceInfo(device, error, true) || !GetCurrentUser(user)) {
        qbase::LogPrintHooked(6, kQrPaySource, __LINE__, "no device or user, nothing sent: %s",
                              error.c_str());
        return;
    }
    Created created;
    if (m_orderMode) {
        const QrCodeCreatePayResponse reply
            = RequestQrcodeCreatePay(device.id, user.token, m_orderId);
        created = {reply.code,         reply.reason,          reply.uuid,
                   reply.scanner_name, reply.qrcode_icon_url, reply.query_interval};
    } else {
        const QrCodeCreateExternalPayResponse reply
            = RequestQrcodeCreateExternalPay(m_orderId, user.id, SourceClientType(user));
        created = {reply.code,         reply.reason,          std::string(),
                   reply.scanner_name, reply.qrcode_icon_url, reply.query_interval};
    }
    PostToUiThread([this, device, user, created] { OnCreateReply(device, user, created); });
}

void QrcodePayForm::OnCreateReply(const Device &device, const User &user, const Created &reply)
{
    m_device = device;
    m_user = user;
    if (reply.code != 0) {
        ShowFailure(reply.reason);
        return;
    }
    SetScannerName(reply.scanner_name);
    m_pollInterval = reply.query_interval > 0 ? reply.query_interval : 1;
    if (m_orderMode)
        m_qrUuid = reply.uuid;
    PostToNetThread([this, uid = user.id, uuid = m_qrUuid] { FetchQrImage(uid, uuid); });
    if (m_qrcodeIcon && !reply.icon_url.empty())
        FetchNetImage(m_qrcodeIcon, reply.icon_url,
                      m_orderMode ? "pay_qrcode_icon" : "external_pay_qrcode_icon");
}

void QrcodePayForm::FetchQrImage(const std::string &uid, const std::string &uuid)
{
    const DownloadResponse reply
        = m_orderMode ? DownloadResponse(RequestQrcodeImage(uuid))
                      : DownloadResponse(RequestQrcodeExternalImage(uid, m_orderId));
    const QString name
        = QString::fromStdString((m_orderMode ? "payqrcode_" : "externalpayqrcode_") + uuid);
    PostToUiThread([this, reply, name] { OnQrImage(reply, name); });
}

void QrcodePayForm::OnQrImage(const DownloadResponse &reply, const QString &name)
{
    if (reply.code != 0) {
        ShowFailure(reply.reason);
        return;
    }
    if (m_loadingAnim)
        m_loadingAnim->SetVisible(false);
    if (!AddImageToPm(name, QByteArray::fromStdString(reply.body)))
        qbase::LogPrintHooked(8, kQrPaySource, __LINE__,
                              m_orderMode ? "pay qrcode load failed" : "pay qrcode load fail");
    if (m_qrcode)
        m_qrcode->SetBkImage(QStringLiteral("file='%1' interpolation='NearestNeighbor'").arg(name));
    if (m_qrcodeIcon)
        m_qrcodeIcon->SetVisible(true);
    SetTimer(m_orderMode ? kQrStatusTimer : kExternalTimer, m_pollInterval * 1000);
}

bool QrcodePayForm::OnTimer(UINT id)
{
    if (id != kQrStatusTimer && id != kExternalTimer && id != kOrderResultTimer)
        return BaseForm::OnTimer(id);
    if (m_pollBusy.exchange(true))
        return false;
    // The polls carry copies: a running one may outlive the window.
    if (id == kQrStatusTimer) {
        PostToPollThread([this, uuid = m_qrUuid, status = m_currStatus] {
            QrCodeQueryResponse reply;
            if (status == -1)
                RequestQrcodeQuery(reply, uuid);
            else
                RequestQrcodeQueryStatus(reply, uuid, status);
            PostToUiThread([this, reply = std::move(reply)] { OnQrPollReply(reply); });
        });
    } else if (id == kExternalTimer) {
        PostToPollThread([this, uid = m_user.id, order_id = m_orderId, status = m_currStatus] {
            QrCodeQueryExternalResponse reply
                = status == -1 ? RequestQrcodeQueryExternal(uid, order_id)
                               : RequestQrcodeQueryExternalStatus(uid, order_id, status);
            PostToUiThread([this, reply = std::move(reply)] { OnExternalPollReply(reply); });
        });
    } else {
        PostToPollThread(
            [this, device_id = m_device.id, token = m_user.token, order_id = m_orderId] {
                QueryOrderResultResponse reply;
                RequestOrderJson(reply, device_id, token, order_id);
                PostToUiThread([this, reply = std::move(reply)] { OnOrderPollReply(reply); });
            });
    }
    return true;
}

void QrcodePayForm::OnExternalPollReply(const QrCodeQueryExternalResponse &reply)
{
    m_pollBusy = false;
    if (reply.code == 0) {
        m_currStatus = reply.qrcode.status;
        if (!reply.order.sn.empty())
            m_externalSn = reply.order.sn;
        if (reply.qrcode.status == kScannedStatus)
            ShowResult(Kind::kScanned, QString(), QString());
        if (reply.order.status == kPendingOrderStatus)
            return;
    } else if (!IsCodeGone(reply.code)) {
        return;
    }
    KillTimer(kExternalTimer);
    if (reply.code != 0)
        ShowFailure(reply.reason);
    else if (reply.order.status == kPaidOrderStatus)
        ShowResult(Kind::kSuccess, QStringLiteral("支付成功"),
                   QStringLiteral("请返回游戏，将自动发货"));
    else
        ShowResult(Kind::kFailed, kPayFailed, QString());
}

void QrcodePayForm::OnQrPollReply(const QrCodeQueryResponse &reply)
{
    m_pollBusy = false;
    if (reply.code == 0) {
        m_currStatus = reply.qrcode.status;
        if (reply.qrcode.status != kScannedStatus)
            return;
        KillTimer(kQrStatusTimer);
        ShowResult(Kind::kScanned, QString(), QString());
        SetTimer(kOrderResultTimer, kOrderResultMs);
    } else if (IsCodeGone(reply.code)) {
        KillTimer(kQrStatusTimer);
        ShowFailure(reply.reason);
    }
}

void QrcodePayForm::OnOrderPollReply(const QueryOrderResultResponse &reply)
{
    m_pollBusy = false;
    // The player may have paid on the phone: without the service's answer the next tick asks
    // again.
    if (!pay_support::IsServiceAnswer(reply.code)
        || (reply.code == 0 && !pay_support::IsFinalOrderStatus(reply.order.status)))
        return;
    KillTimer(kOrderResultTimer);
    if (reply.code != 0)
        ShowFailure(reply.reason);
    else if (reply.order.status == kPaidOrderStatus)
        ShowResult(Kind::kSuccess, QStringLiteral("支付成功"),
                   QStringLiteral("请返回游戏，将自动发货"));
    else // 6 and 7: the failure page with empty texts
        ShowResult(Kind::kFailed, QString(), QString());
}

void QrcodePayForm::ShowFailure(const std::string &reason)
{
    ShowResult(Kind::kFailed, kPayFailed, Utf8ToUiString(reason));
}

void QrcodePayForm::ShowResult(Kind kind, const QString &title, const QString &message)
{
    if (m_tab)
        m_tab->SelectItem(1);
    const char *icon = "img/pic_payment_defeat.png";
    QString shownTitle = title;
    QString shownMessage = message;
    if (kind == Kind::kFailed) {
        m_resultCode = 1;
    } else if (kind == Kind::kScanned) {
        m_resultCode = 2;
        icon = "img/pic_payment_waiting.png";
        shownTitle = Translated(u"qrcode_pay_scanned_titile");
        shownMessage = Translated(u"qrcode_pay_scanned_tips");
    } else {
        m_resultCode = 0;
        icon = "img/pic_payment_success.png";
    }
    if (m_resultIcon)
        m_resultIcon->SetBkImage(QLatin1String(icon));
    if (m_resultTitle)
        m_resultTitle->SetText(shownTitle);
    if (m_resultMsg) {
        m_resultMsg->SetText(shownMessage);
        ApplyRichText(dynamic_cast<CLabelUI *>(m_resultMsg));
    }
    if (m_backToGame)
        m_backToGame->SetVisible(kind != Kind::kScanned);
}

void QrcodePayForm::SetScannerName(const std::string &name)
{
    if (!m_qrcodeTips)
        return;
    QString text = m_qrcodeTips->GetText();
    const int at = text.indexOf(kGameNamePlaceholder);
    if (at < 0)
        return;
    text.replace(at, kGameNamePlaceholder.size(), Utf8ToUiString(name));
    m_qrcodeTips->SetText(text);
    m_qrcodeTips->SetVisible(true);
}

void QrcodePayForm::Notify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (name == QLatin1String("closebtn") || msg.pSender == m_backToGame)
        CloseForm(m_resultCode);
}

void QrcodePayForm::OnFinalMessage(WindowHandle)
{
    if (Tolv::ApiCallBack *callback = pay_support::GameCallback()) {
        qbase::LogPrintHooked(14, kQrPaySource, __LINE__,
                              "--- SDK call onPayFinish. code=%d, qrcodeExternalResponseSn=%s",
                              m_resultCode, m_externalSn.c_str());
        Tolv::PayFinishInfo info;
        info.externalOrderSn = m_externalSn.c_str();
        callback->onPayFinish(m_resultCode, m_externalSn.empty() ? nullptr : &info);
        if (pay_support::TokenInvalidated()) {
            qbase::LogPrintHooked(14, kQrPaySource, __LINE__, "--- SDK call onLogout. uid=%s",
                                  m_user.id.c_str());
            callback->onLogout(m_user.id.c_str());
        }
    }
    pay_support::RecordOrderFinish(m_orderId, m_resultCode);
    CTolvImp::GetInstance().ClearPendingLoginFlags();
    StopNetThreadsOnly();
}
