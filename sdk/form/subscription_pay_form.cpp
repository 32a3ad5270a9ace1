#include "subscription_pay_form.h"

#include "config_model.h"
#include "container.h"
#include "form_source.h"
#include "form_tables.h"
#include "pay_support.h"
#include "qlog.h"
#include "qrcode_model.h"
#include "request_builders.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_interface.h"

#include <algorithm>
#include <memory>

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kFormSource = form_log::kSubscriptionPayForm;

} // namespace

SubscriptionPayForm::SubscriptionPayForm(int mode)
    : m_mode(mode)
{
    AddVirtualWnd(QStringLiteral("page_waiting"), &m_waiting);
    AddVirtualWnd(QStringLiteral("page_management"), &m_management);
    AddVirtualWnd(QStringLiteral("page_payment"), &m_payment);
    AddVirtualWnd(QStringLiteral("page_error"), &m_error);
    AddVirtualWnd(QStringLiteral("page_success"), &m_success);
    AddVirtualWnd(QStringLiteral("page_unknown"), &m_unknown);
}

QString SubscriptionPayForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kSubscriptionPayForm);
}

QString SubscriptionPayForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kSubscriptionPayForm);
}

void SubscriptionPayForm::InitWindow()
{
    m_mainTab = dynamic_cast<CTabLayoutUI *>(m_pm.FindControl(QStringLiteral("maintab")));
    m_toast = m_pm.FindControl(QStringLiteral("toast"));
    m_mouseBlocker = m_pm.FindControl(QStringLiteral("mouseblocker"));
    m_busyMask = m_pm.FindControl(QStringLiteral("busymask"));
    const struct
    {
        const char *name;
        const CControlUI *control;
    } controls[] = {{"maintab", m_mainTab},
                    {"toast", m_toast},
                    {"mouseblocker", m_mouseBlocker},
                    {"busymask", m_busyMask}};
    for (const auto &row : controls) {
        if (!row.control) {
            qbase::LogPrintHooked(6, kFormSource, __LINE__, "ctrl missed [%s]", row.name);
            CloseForm(1);
            return;
        }
    }
    SubscriptionPage *const pages[] = {&m_waiting, &m_management, &m_payment,
                                       &m_error,   &m_success,    &m_unknown};
    bool complete = true;
    for (int tab = 0; tab < int(std::size(pages)); ++tab)
        complete = pages[tab]->Init(this, m_mainTab->GetItemAt(tab)) && complete;
    if (!complete) {
        CloseForm(1);
        return;
    }
    ShowWaitingPage(QStringLiteral("请稍候"));
    std::string error;
    if (!CTolvImp::GetInstance().GetDeviceInfo(m_device, error, true)) {
        ShowErrorPage(QString::fromStdString(error));
        return;
    }
    if (!GetCurrentUser(m_user)) {
        ShowErrorPage(QStringLiteral("用户尚未登录"));
        return;
    }
    if (m_mode == kPayment)
        PostToNetThread([this] { LoadPayment(); });
    else
        PostToNetThread([this] { LoadManagement(); });
}

void SubscriptionPayForm::Notify(TNotifyUI &msg)
{
    NotifyPump(msg);
    if (msg.sType == QLatin1String("click") && msg.pSender
        && msg.pSender->GetName() == QLatin1String("closebtn"))
        CloseForm(1);
}

void SubscriptionPayForm::OnFinalMessage(WindowHandle)
{
    CTolvImp &core = CTolvImp::GetInstance();
    if (m_mode == kPayment) {
        if (Tolv::ApiCallBack *callback = core.GetCallback())
            callback->onPayFinish(m_resultCode, nullptr);
    }
    if (core.GetCurrentForm() == this)
        core.SetCurrentForm(nullptr);
    core.ClearPendingLoginFlags();
    delete this;
}

bool SubscriptionPayForm::OnTimer(UINT id)
{
    if (id == kToastTimer) {
        HideOverlays();
        return true;
    }
    if (id == kResultTimer) {
        OnResultTick();
        return true;
    }
    return BaseForm::OnTimer(id);
}

// Pages.

void SubscriptionPayForm::SelectTab(int tab)
{
    m_mainTab->SelectItem(tab);
}

void SubscriptionPayForm::HideOverlays()
{
    m_toast->SetVisible(false);
    m_mouseBlocker->SetVisible(false);
    KillTimer(kToastTimer);
}

void SubscriptionPayForm::ShowWaitingPage(const QString &text)
{
    HideOverlays();
    m_waiting.Message()->SetText(text);
    SelectTab(kTabWaiting);
}

void SubscriptionPayForm::ShowErrorPage(const QString &text)
{
    HideOverlays();
    m_error.Message()->SetText(text);
    m_resultCode = 1;
    SelectTab(kTabError);
}

void SubscriptionPayForm::ShowSuccessPage()
{
    HideOverlays();
    m_resultCode = 0;
    SelectTab(kTabSuccess);
}

void SubscriptionPayForm::ShowNoResultPage(const QString &text, std::function<void()> retry)
{
    HideOverlays();
    m_resultCode = 2;
    m_unknown.Show(text, std::move(retry));
    SelectTab(kTabUnknown);
}

void SubscriptionPayForm::ShowToast(const QString &text, bool show, bool auto_hide)
{
    if (!show) {
        HideOverlays();
        return;
    }
    m_mouseBlocker->SetVisible(true);
    m_toast->SetText(text);
    m_toast->SetVisible(true);
    if (auto_hide)
        SetTimer(kToastTimer, kToastMs);
}

void SubscriptionPayForm::ShowCovers(bool show)
{
    m_mouseBlocker->SetVisible(show);
    m_busyMask->SetVisible(show);
}

// Loading (form net thread).

void SubscriptionPayForm::LoadPayment()
{
    OrderInitResponse order = RequestGamesOrdersInit(m_device.id, m_user.token, m_orderId);
    if (order.code != 0) {
        PostToUiThread([this, reason = order.reason] {
            ShowErrorPage(QString::fromStdString(reason));
        });
        return;
    }
    m_order = std::move(order);
    if (!LoadSignMethods() || !LoadSignedTypes())
        return;
    PostToUiThread([this] {
        m_payment.Refresh();
        m_payment.ShowTexts();
        SelectTab(kTabPayment);
    });
}

void SubscriptionPayForm::LoadManagement()
{
    if (!LoadSignMethods() || !LoadSignedTypes())
        return;
    PostToUiThread([this] {
        m_management.Refresh();
        m_management.SelectButtons(0);
        SelectTab(kTabManagement);
    });
}

bool SubscriptionPayForm::LoadSignMethods()
{
    SignPayMethodsResponse reply = RequestContractSignMethods(m_device.id, m_user.token);
    if (reply.code != 0) {
        qbase::LogPrintHooked(6, kFormSource, __LINE__, "get sign pay methods failed");
        PostToUiThread([this, reason = reply.reason] {
            ShowErrorPage(QString::fromStdString(reason));
        });
        return false;
    }
    m_signMethods = std::move(reply.sign_methods);
    if (m_signMethods.empty()) {
        qbase::LogPrintHooked(6, kFormSource, __LINE__,
                              "game support no sign pay methods, why call this method ?");
        PostToUiThread([this] { ShowErrorPage(QStringLiteral("内部错误")); });
        return false;
    }
    return true;
}

bool SubscriptionPayForm::LoadSignedTypes()
{
    QueryUserSignedPayTypesResponse reply
        = RequestContractInfo(m_device.id, m_user.id, m_user.token);
    if (reply.code != 0) {
        qbase::LogPrintHooked(6, kFormSource, __LINE__, "get user signed pay types fail");
        PostToUiThread([this, reason = reply.reason] {
            ShowErrorPage(QString::fromStdString(reason));
        });
        return false;
    }
    m_signedTypes = std::move(reply.user_sign_types);
    return true;
}

// Payment actions.

void SubscriptionPayForm::PayWithSelected(const EntranceAppendix &entry)
{
    const auto found = std::find_if(m_signedTypes.begin(), m_signedTypes.end(),
                                    [&](const UserSignedPayType &type) {
                                        return type.sign_type == entry.sign_type;
                                    });
    if (found != m_signedTypes.end() && found->support_realtime) {
        if (!m_payAction.Begin())
            return;
        ShowToast(QStringLiteral("请稍候"), true, false);
        PostToNetThread([this] { Signpay(); });
        return;
    }
    PayByQrcode([this](const QrcodeResult &result) {
        if (result.code == GeneralQrcodeForm::kResultSucceeded)
            ShowSuccessPage();
        else if (result.code == GeneralQrcodeForm::kResultFailed)
            ShowErrorPage(QString::fromStdString(result.message));
    });
}

void SubscriptionPayForm::Signpay()
{
    const SignPayResponse reply
        = RequestGamesOrdersPaymentsSignpay(m_device.id, m_user.token, m_orderId);
    // Without the service's answer the deduction may have been made: the order's status decides.
    if (reply.code != 0 && pay_support::IsServiceAnswer(reply.code)) {
        PostToUiThread([this, reason = reply.reason] {
            m_payAction.End();
            ShowErrorPage(QString::fromStdString(reason));
        });
        return;
    }
    PostToUiThread([this] {
        m_payAction.End();
        StartPayResultQuery(QStringLiteral("正在执行支付操作"));
    });
}

void SubscriptionPayForm::SignAndPay(const EntranceAppendix &entry)
{
    SignByQrcode(entry.sign_method, m_orderId, [this](const QrcodeResult &result) {
        if (result.code == GeneralQrcodeForm::kResultSucceeded)
            StartPayResultQuery(QStringLiteral("签约成功，正在执行支付操作"));
        else if (result.code == GeneralQrcodeForm::kResultFailed)
            ShowErrorPage(QString::fromStdString(result.message));
    });
}

void SubscriptionPayForm::PayByQrcode(QrcodeDone done)
{
    RunQrcodeWindow(PaymentQrcodeConfig(), "create payment qrcode form fail", std::move(done));
}

void SubscriptionPayForm::SignByQrcode(int sign_method, const std::string &order_id,
                                       QrcodeDone done)
{
    RunQrcodeWindow(ContractQrcodeConfig(sign_method, order_id),
                    "create subscribe qrcode form fail", std::move(done));
}

void SubscriptionPayForm::RunQrcodeWindow(GeneralQrcodeForm::Config config, const char *failure,
                                          QrcodeDone done)
{
    ShowCovers(true);
    auto window = std::make_unique<GeneralQrcodeForm>(std::move(config));
    window->SetFormFlags(GetFormFlags() & ~std::uint32_t(kFlagChildWindow));
    if (!window->Create(GetHWND(), QStringLiteral("TOLV_GENERAL_QRCODE"),
                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0)) {
        qbase::LogPrintHooked(6, kFormSource, __LINE__, "%s", failure);
        ShowCovers(false);
        done(QrcodeResult());
        return;
    }
    const GeneralQrcodeForm *shown = window.get();
    OpenModal(std::move(window), WhileOpen([this, shown, done = std::move(done)](int code) {
                  QrcodeResult result;
                  if (code == -1) { // it could not be shown, and is gone
                      result.code = GeneralQrcodeForm::kResultClosed;
                  } else {
                      result.code = shown->GetResult();
                      result.message = shown->GetMessage();
                  }
                  qbase::LogPrintHooked(14, kFormSource, __LINE__, "qrcode result [%d]",
                                        result.code);
                  ShowCovers(false);
                  done(result);
              }));
}

GeneralQrcodeForm::Config SubscriptionPayForm::ContractQrcodeConfig(int sign_method,
                                                                   const std::string &order_id)
{
    GeneralQrcodeForm::Config config;
    const std::string device_id = m_device.id, user_id = m_user.id, token = m_user.token;
    config.apply = [=](std::string &url, std::string &uid, std::string &message) {
        const ApplySignPayQrcodeResponse reply
            = order_id.empty()
                  ? RequestContractApply(device_id, user_id, token, sign_method)
                  : RequestContractApplyAndPay(device_id, user_id, token, sign_method, order_id);
        message = reply.reason;
        if (reply.code != 0) {
            qbase::LogPrintHooked(6, kFormSource, __LINE__, "apply subscribe qrcode fail");
            return false;
        }
        if (reply.qrcode_url.empty() || reply.qrcode_uid.empty()) {
            qbase::LogPrintHooked(6, kFormSource, __LINE__, "server return empty string");
            return false;
        }
        url = reply.qrcode_url;
        uid = reply.qrcode_uid;
        return true;
    };
    config.poll = [=](std::string uid, GeneralQrcodeForm::QrcodeStatus &status,
                      std::string &message) {
        const SubscribePayQrcodeStatusResponse reply
            = RequestQrcodeContractQuery(device_id, user_id, token, uid);
        message = reply.reason;
        if (reply.code != 0) {
            qbase::LogPrintHooked(6, kFormSource, __LINE__, "polling qrcode fail");
            status = GeneralQrcodeForm::kError;
            return false;
        }
        if (reply.sign_status == 1) {
            qbase::LogPrintHooked(14, kFormSource, __LINE__,
                                  "server said user already done subscribe");
            status = GeneralQrcodeForm::kSucceeded;
            return false;
        }
        if (reply.qrcode_status == 1) {
            status = GeneralQrcodeForm::kScanned;
            return true;
        }
        if (reply.qrcode_status == 2) {
            status = GeneralQrcodeForm::kExpired;
            return false;
        }
        return true;
    };
    config.icon = GetScanAppIcon(sign_method);
    const auto method = std::find_if(m_signMethods.begin(), m_signMethods.end(),
                                     [&](const SignPayMethod &m) {
                                         return m.sign_method == sign_method;
                                     });
    if (method != m_signMethods.end())
        config.description = QString::fromStdString(method->sign_method_name).toStdU16String();
    else
        qbase::LogPrintHooked(8, kFormSource, __LINE__, "server not support this sign method[%d]",
                              sign_method);
    return config;
}

GeneralQrcodeForm::Config SubscriptionPayForm::PaymentQrcodeConfig()
{
    GeneralQrcodeForm::Config config;
    const std::string device_id = m_device.id, token = m_user.token, order_id = m_orderId;
    const std::string key = m_order.pay_methods.empty() ? std::string()
                                                        : m_order.pay_methods.front().key;
    const bool hasMethod = !m_order.pay_methods.empty();
    config.apply = [=](std::string &url, std::string &uid, std::string &message) {
        if (!hasMethod) {
            qbase::LogPrintHooked(6, kFormSource, __LINE__, "no pay method to use");
            return false;
        }
        ApplyQrCodePayResponse reply;
        RequestPaymentQuery(reply, device_id, token, order_id, key);
        message = reply.reason;
        if (reply.code != 0)
            return false;
        url = reply.order.qrcode_img_url;
        uid = order_id;
        return true;
    };
    config.poll = [=](std::string uid, GeneralQrcodeForm::QrcodeStatus &status,
                      std::string &message) {
        QueryOrderResultResponse reply;
        RequestOrderJson(reply, device_id, token, uid);
        message = reply.reason;
        if (reply.code != 0) {
            status = GeneralQrcodeForm::kError;
            return false;
        }
        switch (reply.order.status) {
        case pay_support::kOrderPaid:
            status = GeneralQrcodeForm::kSucceeded;
            return false;
        case pay_support::kOrderFailed:
            status = GeneralQrcodeForm::kFailed;
            message = reply.order.reason;
            return false;
        case pay_support::kOrderClosed:
            status = GeneralQrcodeForm::kError;
            message = reply.order.reason;
            return false;
        default:
            return true;
        }
    };
    if (hasMethod) {
        const PayMethod &first = m_order.pay_methods.front();
        if (first.key == "alipayqr")
            config.icon = GetScanAppIcon(2);
        else if (first.key == "weixinpayqr")
            config.icon = GetScanAppIcon(4);
        config.description = QString::fromStdString(first.name).toStdU16String();
    }
    return config;
}

// Order-result polling.

void SubscriptionPayForm::StartPayResultQuery(const QString &text)
{
    ShowWaitingPage(text);
    // The common configuration may be fetched on its first read, so it is read on the form net
    // thread, and the interval and count come back with the timer start.
    PostToNetThread([this, interval = m_pollSeconds] {
        int seconds = interval;
        int polls = kDefaultPolls;
        const CommonJsonConfigResponse config = CTolvImp::GetInstance().GetCommonJsonConfig();
        if (config.code == 0) {
            if (config.polling_interval > 0) {
                seconds = config.polling_interval;
                polls = config.polling_timeout / config.polling_interval;
            } else {
                // An interval of 0 or below cannot pace the polls: the defaults stay.
                seconds = kDefaultPollSeconds;
            }
        }
        FirstPayResultQuery(seconds, polls);
    });
}

void SubscriptionPayForm::FirstPayResultQuery(int interval, int polls)
{
    const bool concluded = QueryPayResultOnce();
    PostToUiThread([this, interval, polls, concluded] {
        m_pollSeconds = interval;
        m_pollsLeft = polls;
        if (!concluded)
            SetTimer(kResultTimer, m_pollSeconds * 1000);
    });
}

bool SubscriptionPayForm::QueryPayResultOnce()
{
    qbase::LogPrintHooked(14, kFormSource, __LINE__, "query");
    QueryOrderResultResponse reply;
    RequestOrderJson(reply, m_device.id, m_user.token, m_orderId);
    const int status = reply.order.status;
    // Without the service's answer the next poll asks again, up to the polls' deadline.
    const bool concluded = pay_support::IsServiceAnswer(reply.code)
                           && (reply.code != 0 || pay_support::IsFinalOrderStatus(status));
    if (!concluded)
        return false;
    if (reply.code == 0 && status == pay_support::kOrderPaid) {
        PostToUiThread([this] { ShowSuccessPage(); });
    } else {
        const std::string reason = reply.code != 0 ? reply.reason : reply.order.reason;
        PostToUiThread([this, reason] { ShowErrorPage(QString::fromStdString(reason)); });
    }
    return true;
}

void SubscriptionPayForm::OnResultTick()
{
    if (--m_pollsLeft <= 0) {
        KillTimer(kResultTimer);
        const QString text = m_waiting.Message()->GetText();
        ShowNoResultPage(QStringLiteral("抱歉，暂未获得扣费结果"),
                         [this, text] { StartPayResultQuery(text); });
        return;
    }
    PostToNetThread([this] {
        if (QueryPayResultOnce())
            PostToUiThread([this] { KillTimer(kResultTimer); });
    });
}
