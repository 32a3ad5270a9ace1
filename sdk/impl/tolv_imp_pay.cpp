// The payment entries of the core: the pay dispatch to the payment windows, closing the open
// payment window, the subscription windows, and the core's services to the payment windows (the
// cancel of a pay-confirm event, the resumed pay after a pay authentication).
#include "tolv_imp.h"

#include "config_model.h"
#include "init_parameters.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"
#include "ui_defs.h"
#include "window.h"

namespace {

constexpr char kTolvImpPaySource[] = "impl\\tolv_imp";

// The core's slot of a payment window; the subscription windows have none.
std::optional<FormSlot> SlotOf(PayWindow window)
{
    switch (window) {
    case PayWindow::kQrcodePay:
        return kQrcodePayForm;
    case PayWindow::kPayAuthentication:
        return kPayAuthenticationForm;
    case PayWindow::kPeriodPay:
        return kPeriodPayForm;
    case PayWindow::kCheckout:
        return kCheckoutForm;
    case PayWindow::kPay:
        return kPayForm;
    case PayWindow::kSubscriptionPay:
    case PayWindow::kSubscriptionManage:
        break;
    }
    return std::nullopt;
}

// The windows belong to init's thread: from any other an entry logs and does nothing.
bool OnInitThread(const char *entry)
{
    if (CTolvImp::IsOnUiThread())
        return true;
    qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__,
                          "%s called on another thread than init's, no window opened", entry);
    return false;
}

// A payment window's WM_CLOSE with the close code 2, while the window exists.
void SendClose(Tolv_DuiLib::CWindowWnd &form)
{
    if (Tolv_DuiLib::CWindowWnd::IsWindow(form.GetHWND()))
        form.SendMessage(Tolv_DuiLib::WM_CLOSE, 2);
}

} // namespace

void CTolvImp::Pay(const char *order_id, const char *pay_channel, bool enable_parent, int style,
                   bool called_by_game, bool period_pay)
{
    const std::string order = order_id ? order_id : "";
    const std::string channel = pay_channel ? pay_channel : "";
    MCountImpl::GetInstance().ResetTransactionId();
    m_enableParent = enable_parent;
    m_formStyle = style;
    qbase::LogPrintHooked(14, kTolvImpPaySource, __LINE__,
                          "Game call pay, orderId=%s, paychannel=%s, EnableParent=%d, style=%d, "
                          "priodPay=%d",
                          order.c_str(), channel.c_str(), enable_parent ? 1 : 0, style,
                          period_pay ? 1 : 0);
    if (!OnInitThread("pay"))
        return;
    if (IsFormVisible()) {
        qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__,
                              "m_bIsFormVisible=true, exist other form, abort pay");
        return;
    }
    const auto refuse = [this](const char *reason) {
        qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__, "%s", reason);
        ReportPayRefused();
    };
    GameConfig config;
    Device device;
    User user;
    std::string error;
    if (!GetGameConfig(config, error, true))
        return refuse("get game config failed");
    if (!GetDeviceInfo(device, error, true))
        return refuse("get device info failed");
    if (!GetCurrentUser(user))
        return refuse("no invalid user login");
    if (user.login_channel != kMakerOwnChannel && channel == kMakerOwnChannel)
        return refuse("user login_channel is not orlimar, so pay_channel must not be orlimar");

    const std::uintptr_t parent = FindGameMainWindow();
    for (const PayWindow window :
         {PayWindow::kPay, PayWindow::kPayAuthentication, PayWindow::kQrcodePay,
          PayWindow::kCheckout, PayWindow::kPeriodPay}) {
        void *&slot = m_session.forms[*SlotOf(window)];
        delete static_cast<Tolv_DuiLib::CWindowWnd *>(slot);
        slot = nullptr;
    }

    const PayBranchOptions options{GetIntOption("tolv_option_pay_orlimar_ordermode_qrcode") != 0,
                                   GetIntOption("tolv_option_pay_auth_off")};
    int type = 0;
    const std::optional<int> clientType
        = User::GetClientType(user, type) ? std::optional<int>(type) : std::nullopt;
    const PayBranch branch
        = ChoosePayBranch(config, channel, clientType, options, called_by_game, period_pay);
    if (branch.window == PayWindow::kQrcodePay) {
        qbase::LogPrintHooked(8, kTolvImpPaySource, __LINE__,
                              "pay with qrcode, only_qrcode_pay=%d, paychannel=%s, order_mode=%d",
                              config.only_qrcode_pay ? 1 : 0, channel.c_str(),
                              PayOrderMode(config, options) ? 1 : 0);
        OpenPaymentWindow(PayWindow::kQrcodePay, {order, channel, enable_parent, style, period_pay},
                          branch.order_mode, parent, "TOLV_QRCODE_PAY", {kQrPayFlag});
        return;
    }
    qbase::LogPrintHooked(8, kTolvImpPaySource, __LINE__, "pay with CheckStand, need_pay_auth=%d",
                          branch.window == PayWindow::kPayAuthentication ? 1 : 0);
    switch (branch.window) {
    case PayWindow::kPayAuthentication:
        ShowPayAuthentication(order, channel, enable_parent, style, period_pay);
        break;
    case PayWindow::kPeriodPay:
        ShowPeriodPay(order, enable_parent, style);
        break;
    case PayWindow::kCheckout:
        ShowCheckout(order, enable_parent, style);
        break;
    default:
        ShowPayForm(order, enable_parent, style);
        break;
    }
}

void CTolvImp::ShowPayAuthentication(const std::string &order_id, const std::string &pay_channel,
                                     bool enable_parent, int style, bool period_pay)
{
    OpenPaymentWindow(PayWindow::kPayAuthentication,
                      {order_id, pay_channel, enable_parent, style, period_pay}, false,
                      GetInitParameters().parent_window, "TOLV_PAY", {kPayWindowFlag});
}

void CTolvImp::ShowPeriodPay(const std::string &order_id, bool enable_parent, int style)
{
    OpenPaymentWindow(PayWindow::kPeriodPay, {order_id, {}, enable_parent, style, true}, false,
                      FindGameMainWindow(), "TOLV_PERIOD_PAY", {kPeriodPayFlag});
}

void CTolvImp::ShowCheckout(const std::string &order_id, bool enable_parent, int style)
{
    OpenPaymentWindow(PayWindow::kCheckout, {order_id, {}, enable_parent, style, false}, false,
                      FindGameMainWindow(), "TOLV_PAY", {kPayWindowFlag});
}

void CTolvImp::ShowPayForm(const std::string &order_id, bool enable_parent, int style)
{
    OpenPaymentWindow(PayWindow::kPay, {order_id, {}, enable_parent, style, false}, false,
                      FindGameMainWindow(), "TOLV_PAY", {kPayWindowFlag});
}

void CTolvImp::OpenPaymentWindow(PayWindow window, const PayAuthRequest &payment, bool order_mode,
                                 std::uintptr_t parent, const char *name,
                                 std::initializer_list<PayFlag> flags)
{
    Tolv_DuiLib::CWindowWnd *form
        = m_payWindows.make ? m_payWindows.make(window, payment, order_mode) : nullptr;
    m_session.forms[*SlotOf(window)] = form;
    if (!form
        || !OpenPayWindow(*form, parent, name, payment.enable_parent, payment.style, true, flags)) {
        // The game waits for the payment's end: it hears the failure instead.
        qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__, "%s cannot be shown", name);
        ReportPayRefused();
    }
}

bool CTolvImp::OpenPayWindow(Tolv_DuiLib::CWindowWnd &form, std::uintptr_t parent,
                             const std::string &name, bool enable_parent, int style, bool current,
                             std::initializer_list<PayFlag> flags)
{
    if (!m_payWindows.create || !m_payWindows.create(&form, parent, name, style))
        return false;
    if (current)
        SetCurrentForm(&form);
    SetFormVisible(true);
    for (const PayFlag flag : flags)
        SetPayFlag(flag, true);
    m_payWindows.show(&form, enable_parent);
    return true;
}

void CTolvImp::ReportPayRefused()
{
    qbase::LogPrintHooked(14, kTolvImpPaySource, __LINE__, "--- SDK call onPayFinish. code[%d]", 1);
    if (Tolv::ApiCallBack *callback = m_callback)
        callback->onPayFinish(1, nullptr);
}

void CTolvImp::ClosePay()
{
    qbase::LogPrintHooked(14, kTolvImpPaySource, __LINE__, "--- game call closePay.");
    if (!OnInitThread("closePay") || !IsFormVisible())
        return;
    if (GetPayFlag(kPayWindowFlag)) {
        if (Tolv_DuiLib::CWindowWnd *form = GetPayWindow(PayWindow::kPay)) {
            SendClose(*form);
            return;
        }
        if (Tolv_DuiLib::CWindowWnd *form = GetPayWindow(PayWindow::kCheckout)) {
            if (m_payWindows.close)
                m_payWindows.close(form, 2);
            return;
        }
    }
    if (GetPayFlag(kQrPayFlag)) {
        if (Tolv_DuiLib::CWindowWnd *form = GetPayWindow(PayWindow::kQrcodePay)) {
            SendClose(*form);
            return;
        }
    }
    if (GetPayFlag(kPeriodPayFlag)) {
        if (Tolv_DuiLib::CWindowWnd *form = GetPayWindow(PayWindow::kPeriodPay))
            SendClose(*form);
    }
}

bool CTolvImp::SubscriptionPay(const char *order_id, const char *)
{
    if (!order_id || !*order_id) {
        qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__, "order_id empty");
        return false;
    }
    return OpenSubscriptionWindow(PayWindow::kSubscriptionPay, order_id);
}

bool CTolvImp::SubscriptionPaymentManage()
{
    return OpenSubscriptionWindow(PayWindow::kSubscriptionManage, {});
}

bool CTolvImp::OpenSubscriptionWindow(PayWindow window, const std::string &order_id)
{
    if (!OnInitThread(window == PayWindow::kSubscriptionPay ? "SubscriptionPay"
                                                            : "SubscriptionPaymentManage"))
        return false;
    if (IsFormVisible()) {
        qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__, "already has a dialog showing");
        return false;
    }
    User user;
    if (!GetCurrentUser(user)) {
        qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__, "no user login yet");
        return false;
    }
    if (user.login_channel != kMakerOwnChannel) {
        qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__, "login_channel is not [%s]",
                              kMakerOwnChannel);
        return false;
    }
    const std::uintptr_t parent = FindGameMainWindow();
    qbase::LogPrintHooked(14, kTolvImpPaySource, __LINE__, "form_style [%d], enable_parent [%d]",
                          m_formStyle, m_enableParent ? 1 : 0);
    const PayAuthRequest payment{order_id, {}, m_enableParent, m_formStyle, false};
    // The window deletes itself when it ends.
    Tolv_DuiLib::CWindowWnd *form
        = m_payWindows.make ? m_payWindows.make(window, payment, false) : nullptr;
    if (!form) {
        qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__, "fatal: can't create class object");
        return false;
    }
    if (window == PayWindow::kSubscriptionPay)
        return OpenPayWindow(*form, parent, "TOLV_SUBSCRIPTION_PAY", m_enableParent, m_formStyle,
                             false, {kPayWindowFlag});
    return OpenPayWindow(*form, parent, "TOLV_SUBSCRIPTION_PAY", m_enableParent, m_formStyle, false,
                         {});
}

void CTolvImp::SetPayWindowOperations(PayWindowOperations operations)
{
    m_payWindows = std::move(operations);
}

Tolv_DuiLib::CWindowWnd *CTolvImp::GetPayWindow(PayWindow window) const
{
    const std::optional<FormSlot> slot = SlotOf(window);
    return slot ? static_cast<Tolv_DuiLib::CWindowWnd *>(m_session.forms[*slot]) : nullptr;
}

void CTolvImp::CancelPayConfirmEvent(const std::string &event_id)
{
    PostToNetThread([this, event_id] {
        Device device;
        std::string error;
        if (!GetDeviceInfo(device, error, true)) {
            qbase::LogPrintHooked(6, kTolvImpPaySource, __LINE__,
                                  "cancel pay confirm event: no device, %s", error.c_str());
            return;
        }
        RequestPaymentsPayConfirmCancelEvent(device.id, event_id);
    });
}

void CTolvImp::SetPayResumer(PayResumer resumer)
{
    m_resumePay = std::move(resumer);
}

void CTolvImp::ResumePayAfterAuthentication(const PayAuthRequest &request)
{
    if (m_resumePay) {
        m_resumePay(request);
        return;
    }
    Pay(request.order_id.c_str(), request.pay_channel.c_str(), request.enable_parent, request.style,
        false, request.period_pay);
}
