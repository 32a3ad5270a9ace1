#include "checkout_one_step_payment_form.h"

#include "checkout_model.h"
#include "checkout_source.h"
#include "form_tables.h"
#include "mcount_impl.h"
#include "mpng_anim_ui.h"
#include "pay_support.h"
#include "qlog.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"

#include <utility>

using namespace Tolv_DuiLib;
using checkout_support::kOneStepFormSource;

namespace {
constexpr char kOneStepPage[] = "alipay_one_step_pay_guide";
}

const NotifyRow kOneStepRows[] = {
    NotifyRowOf<CCheckoutOneStepPaymentForm>("click", "", &CCheckoutOneStepPaymentForm::OnClick),
    kNotifyEndRow};
const NotifyTable CCheckoutOneStepPaymentForm::kNotifyTable{&CNotifyPump::kNotifyTable,
                                                             kOneStepRows};

CCheckoutOneStepPaymentForm::CCheckoutOneStepPaymentForm(const OrderInitResponse &order_init,
                                                         Delegate *delegate)
    : m_orderInit(order_init)
    , m_delegate(delegate)
{}

QString CCheckoutOneStepPaymentForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kCheckoutOneStepPaymentForm);
}

QString CCheckoutOneStepPaymentForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kCheckoutOneStepPaymentForm);
}

CCheckoutOneStepPaymentForm *CCheckoutOneStepPaymentForm::Open(const OrderInitResponse &order_init,
                                                               Delegate *delegate,
                                                               std::uint32_t flags,
                                                               WindowHandle parent)
{
    auto *form = new CCheckoutOneStepPaymentForm(order_init, delegate);
    form->SetFormFlags(flags);
    form->SetTextTranslator(CTolvImp::GetInstance().GetTranslator());
    const std::uint32_t style = (flags & kFlagChildWindow)
                                    ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                    : WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    if (!form->Create(parent, QStringLiteral("TOLV_ONE_PAYMENT"), style, 0)) {
        delete form;
        return nullptr;
    }
    form->CenterWindow();
    form->ShowWindow(true, true);
    return form;
}

void CCheckoutOneStepPaymentForm::InitWindow()
{
    m_formMask = m_pm.FindControl(QStringLiteral("formmask"));
    m_mainLoading = dynamic_cast<CMpngAnimUI *>(m_pm.FindControl(QStringLiteral("mainloading")));
    const OrderInfo &order = m_orderInit.order;
    if (CControlUI *name = m_pm.FindControl(QStringLiteral("goods_name")))
        name->SetText(QString::fromStdString(order.goods_name));
    if (CControlUI *price = m_pm.FindControl(QStringLiteral("goods_price")))
        price->SetText(QString::fromStdString(
            CheckoutModel::FormatPrice(order.currency, order.discount_price)));
    std::string error;
    if (!CTolvImp::GetInstance().GetDeviceInfo(m_device, error, false) || !GetCurrentUser(m_user))
        qbase::LogPrintHooked(6, kOneStepFormSource, __LINE__, "one pay device or login user init fail");
    MCountImpl::GetInstance().RecordPage(kOneStepPage, false);
}

void CCheckoutOneStepPaymentForm::Notify(TNotifyUI &msg)
{
    NotifyPump(msg);
}

void CCheckoutOneStepPaymentForm::OnClick(TNotifyUI &msg)
{
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    MCountImpl &counter = MCountImpl::GetInstance();
    if (name == QLatin1String("one_pay")) {
        counter.RecordClick(kOneStepPage, "pay", false);
        StartPay();
    } else if (name == QLatin1String("not_one_pay")) {
        counter.RecordClick(kOneStepPage, "other", false);
        FinishFailed({});
    } else if (name == QLatin1String("closebtn")) {
        counter.RecordClick(kOneStepPage, "close", false);
        FinishFailed({});
    }
}

void CCheckoutOneStepPaymentForm::ShowBusy(bool show)
{
    if (m_formMask)
        m_formMask->SetVisible(show);
    if (m_mainLoading)
        m_mainLoading->SetVisible(show);
}

void CCheckoutOneStepPaymentForm::StartPay()
{
    if (std::exchange(m_paySent, true))
        return;
    ShowBusy(true);
    PostToNetThread([this, device = m_device.id, token = m_user.token] { RequestPay(device, token); });
}

void CCheckoutOneStepPaymentForm::RequestPay(const std::string &device_id, const std::string &token)
{
    OnePayResultResponse reply;
    RequestPaymentsOneStepPaymentGames(reply, device_id, token, m_orderInit.order.id, "alipay");
    PostToUiThread([this, reply] { OnPayReply(reply); });
}

void CCheckoutOneStepPaymentForm::OnPayReply(const OnePayResultResponse &reply)
{
    // Without an answer the payment may have gone through: the order's polls decide.
    const bool unknown = !pay_support::IsServiceAnswer(reply.code);
    if (reply.code != 0 && !unknown) {
        FinishFailed(reply.reason);
    } else if (unknown || reply.order.status == 1) {
        if (!m_pollArmed) {
            m_pollArmed = true;
            SetTimer(kPollTimer, kPollIntervalMs);
        }
    } else if (reply.order.status == 4) {
        FinishPaid(reply.order.amount_to_display);
    } else {
        FinishFailed(reply.reason);
    }
}

bool CCheckoutOneStepPaymentForm::OnTimer(UINT id)
{
    if (id != kPollTimer)
        return BaseForm::OnTimer(id);
    PollOrder();
    return true;
}

void CCheckoutOneStepPaymentForm::PollOrder()
{
    if (m_queryInFlight)
        return;
    m_queryInFlight = true;
    PostToNetThread([this, device = m_device.id, token = m_user.token] {
        QueryOrderResultResponse reply;
        RequestOrderJson(reply, device, token, m_orderInit.order.id);
        PostToUiThread([this, reply] { OnPollReply(reply); });
    });
}

void CCheckoutOneStepPaymentForm::OnPollReply(const QueryOrderResultResponse &reply)
{
    m_queryInFlight = false;
    if (reply.code != 0)
        return;
    if (reply.order.status == 4)
        FinishPaid(reply.order.amount_to_display);
    else if (reply.order.status == 6 || reply.order.status == 7)
        FinishFailed(reply.reason);
}

void CCheckoutOneStepPaymentForm::FinishPaid(const std::string &amount)
{
    if (m_finished)
        return;
    m_finished = true;
    KillTimer(kPollTimer);
    m_delegate->OnOneStepPaymentResult(false, amount, {});
    CloseForm(1);
}

void CCheckoutOneStepPaymentForm::FinishFailed(const std::string &message)
{
    if (m_finished)
        return;
    m_finished = true;
    KillTimer(kPollTimer);
    m_delegate->OnOneStepPaymentResult(true, {}, message);
    CloseForm(1);
}

void CCheckoutOneStepPaymentForm::OnFinalMessage(WindowHandle)
{
    delete this;
}
