#include "pay_form.h"

#include "control_utils.h"
#include "form_source.h"
#include "form_tables.h"
#include "mcount_impl.h"
#include "method_grid.h"
#include "mpng_anim_ui.h"
#include "pay_confirm_form.h"
#include "pay_verify_form.h"
#include "qlog.h"
#include "qrcode_form.h"
#include "recharge_confirm_form.h"
#include "request_builders.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"
#include "tolv_request.h"

#include <QJsonObject>
#include <QWidget>

#include <cstring>

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kPayFormSource = form_log::kPayForm;
constexpr int kActivateAgainMs = 700;
constexpr int kRevealSteps = 4;

// Values the library keeps once for all pay windows (UI thread).
std::string g_pageName = "order_checkstand";
int g_revealStep = 0;

bool IsQrcodeKey(const std::string &key)
{
    return key == "weixinpayqr" || key == "alipayqr" || key == "tenpayqr" || key == "douyinpayqr"
           || key == "epayqr";
}

// The tip under the grid of a QR-code or browser key; none for the other keys.
QString TipTextOf(const std::string &key)
{
    static const struct
    {
        const char *key;
        const char *tip;
    } tips[] = {
        {"weixinpayqr", "微信扫一扫支付"},     {"tenpayqr", "QQ钱包扫一扫支付"},
        {"alipayqr", "手机支付宝扫一扫支付"},  {"douyinpayqr", "手机抖音扫一扫支付"},
        {"epayqr", "Orlimar支付扫一扫支付"},   {"alipay", "支付宝网页支付"},
        {"epay", "Orlimar宝网页支付"},
    };
    for (const auto &row : tips) {
        if (key == row.key)
            return QString::fromUtf8(row.tip);
    }
    return QString();
}

} // namespace

void PayForm::SetPageName(const char *name)
{
    g_pageName = name;
    MCountImpl::GetInstance().RecordPage(g_pageName, false);
}

void PayForm::RecordClick(const std::string &button)
{
    MCountImpl::GetInstance().RecordClick(g_pageName, button, false);
}

PayForm::PayForm()
    : m_resultTitle(QStringLiteral("支付成功"))
{}

PayForm::~PayForm() = default;

QString PayForm::GetWindowClassName() const
{
    return FormClass::WindowClassName(FormClass::kPayForm);
}

QString PayForm::GetLayoutFile() const
{
    return FormClass::LayoutFile(FormClass::kPayForm);
}

CControlUI *PayForm::Find(const char *name) const
{
    return const_cast<CPaintManagerUI &>(m_pm).FindControl(QLatin1String(name));
}

void PayForm::SetText(const char *name, const QString &text)
{
    if (CControlUI *control = Find(name))
        control->SetText(text);
}

void PayForm::SelectTab(const char *name, int page)
{
    if (auto *tab = dynamic_cast<CTabLayoutUI *>(Find(name)))
        tab->SelectItem(page);
    // The bottom bar belongs to the cashier page.
    if (m_bottomBar && std::strcmp(name, "tab") == 0)
        m_bottomBar->SetVisible(page == 1);
}

int PayForm::CurrentTab(const char *name) const
{
    const auto *tab = dynamic_cast<CTabLayoutUI *>(Find(name));
    return tab ? tab->GetCurSel() : -1;
}

void PayForm::InitWindow()
{
    SetPageName("order_checkstand");
    const char *names[] = {"tab", "tab2", "tab3", "paymethodgrid", "payverifymethodgrid",
                           "paymethodextra", "tiptext", "bottombar", "confirmpay",
                           "refreshbalance", "refreshanim", "payname", "resultsuccessanim",
                           "resultfailedanim", "toast", "formmask", "lastpaymethodbox",
                           "lastpaymethod", "lastpaymethodicon"};
    for (const char *name : names) {
        if (!Find(name)) {
            qbase::LogPrintHooked(6, kPayFormSource, __LINE__, "ctrl missed [%s]", name);
            CloseForm(1);
            return;
        }
    }
    m_formMask = Find("formmask");
    m_bottomBar = Find("bottombar");
    m_confirmPay = Find("confirmpay");
    m_refreshBalance = Find("refreshbalance");
    m_methodGrid = dynamic_cast<CPayMethodGridUI *>(Find("paymethodgrid"));
    m_verifyGrid = dynamic_cast<CVerifyMethodGridUI *>(Find("payverifymethodgrid"));
    if (!m_methodGrid || !m_verifyGrid) {
        qbase::LogPrintHooked(6, kPayFormSource, __LINE__, "ctrl missed [%s]", "method grids");
        CloseForm(1);
        return;
    }
    m_methodGrid->SetIconLoader(
        [this](CControlUI *logo, const std::string &iconUrl, const QString &imageName) {
            LoadNetImageCache(logo, iconUrl, imageName.toStdString());
        });
    AddWaitingFrames(Find("refreshanim"));
    // Tabs nested in a page hidden while the layout is built start with no page shown.
    SelectTab("tab2", 0);
    SelectTab("tab3", 0);
    StartOrderInit();
}

void PayForm::EnableCashier(bool enable)
{
    m_confirmPay->SetEnabled(enable);
    m_methodGrid->SetEnabled(enable);
    m_refreshBalance->SetEnabled(enable);
}

void PayForm::StartOrderInit()
{
    EnableCashier(false);
    std::string error;
    if (!CTolvImp::GetInstance().GetDeviceInfo(m_device, error, false) || !GetCurrentUser(m_user)) {
        qbase::LogPrintHooked(6, kPayFormSource, __LINE__, "pay form: no device or user, %s",
                              error.c_str());
        CloseForm(1);
        return;
    }
    PostToNetThread([this, deviceId = m_device.id, token = m_user.token, orderId = m_orderId] {
        OrderInitResponse reply;
        RequestOrderCashier(reply, deviceId, token, orderId, 1);
        PostToUiThread([this, reply = std::move(reply)] { OnOrderInitReply(reply); });
    });
}

void PayForm::OnOrderInitReply(const OrderInitResponse &reply)
{
    const WindowHandle game = WindowHandle(CTolvImp::GetInstance().GetGameWindowHandle());
    ActivateWindow(game);
    ActivateWindow(GetHWND());
    PostDelayedToNetThread(
        [this, game] {
            PostToUiThread([this, game] {
                ActivateWindow(GetHWND());
                ActivateWindow(game);
            });
        },
        kActivateAgainMs);
    Find("refreshanim")->SetVisible(false);

    if (reply.code != 0) {
        if (reply.code == 1306)
            m_reloginNeeded = true;
        m_resultCode = 1;
        m_resultReason = reply.reason;
        ShowResultPage();
        return;
    }
    m_methods = reply.pay_methods;
    m_order = reply.order;
    m_priceText = pay_support::PriceText(m_order.currency, m_order.discount_price);
    pay_support::RecordPayEvent("order_start",
                                {{"order_id", QString::fromStdString(m_order.id)},
                                 {"price", QString::fromStdString(m_order.discount_price)},
                                 {"currency", QString::fromStdString(m_order.currency)}});
    SetText("payaccount", Utf8ToUiString(m_user.client_username));
    SetText("payprice", Utf8ToUiString(m_priceText));
    SetGoodsName(m_order.goods_name);

    if (m_methods.empty()) {
        CloseForm(1);
        return;
    }
    m_orderInit = reply;
    if (m_orderInit.is_allow_one_step_payment == 1)
        OpenOneStepPayment();
    else
        ShowCashier();
}

void PayForm::OpenOneStepPayment()
{
    ShowMask(true);
    const WindowHandle owner = (GetFormFlags() & kFlagChildWindow)
                                   ? WindowHandle(CTolvImp::GetInstance().GetGameWindowHandle())
                                   : GetHWND();
    if (CCheckoutOneStepPaymentForm *offer
        = CCheckoutOneStepPaymentForm::Open(m_orderInit, this, GetFormFlags(), owner))
        m_oneStepWindow = offer->GetHWND();
    else
        OnOneStepPaymentResult(true, {}, {});
}

void PayForm::OnOneStepPaymentResult(bool declined, const std::string &, const std::string &message)
{
    m_oneStepWindow = 0;
    if (!GetHWND())
        return; // closed while the one-step window was open
    ShowMask(false);
    if (!declined) {
        m_resultTitle = QStringLiteral("支付宝免密支付成功");
        PostToUiThread([this] { OnPollResult({4, {}}); });
        return;
    }
    if (!message.empty())
        ShowToast(Utf8ToUiString(message));
    ShowCashier();
}

void PayForm::SetGoodsName(const std::string &name)
{
    CControlUI *payname = Find("payname");
    const QString text = Utf8ToUiString(name);
    if (text.size() <= kGoodsNameLine) {
        payname->SetText(text);
        return;
    }
    payname->SetFixedHeight(ToSkinUnits(&m_pm, payname->GetFixedHeight()) + 10);
    if (auto *label = dynamic_cast<CLabelUI *>(payname))
        label->SetFont(12);
    QMargins padding = payname->GetPadding();
    padding.setTop(ToSkinUnits(&m_pm, padding.top()) - 5);
    payname->SetPadding(padding);
    payname->SetText(text.left(kGoodsNameLine) + QLatin1Char('\n') + text.mid(kGoodsNameLine));
}

void PayForm::ShowCashier()
{
    const std::optional<PayMethod> current
        = pay_support::CurrentMethod(m_methods, m_orderInit.default_pay_method);
    const std::string currentKey = current ? current->key : std::string();
    m_methodGrid->Clear();
    bool lastFound = false;
    for (const PayMethod &method : m_methods) {
        if (!method.enabled)
            continue;
        PayMethodItem item;
        item.key = method.key;
        item.name = Utf8ToUiString(method.name);
        if (!method.discount_reason.empty())
            item.comment = Utf8ToUiString(method.discount_reason);
        else if (!method.tag_list.empty())
            item.comment = Utf8ToUiString(method.tag_list.front().desc);
        if (!method.tag_list.empty()) {
            item.tagKind = QString::fromStdString(method.tag_list.front().key);
            item.tagText = Utf8ToUiString(method.tag_list.front().desc);
        }
        item.iconUrl = method.icon_url;
        const bool selected = method.key == currentKey;
        m_methodGrid->AddMethod(item, selected);
        if (selected)
            m_currentMethod = method;
        if (method.key == m_orderInit.last_pay_method) {
            m_lastPayMethod = method;
            lastFound = true;
        }
    }
    OnMethodSelected();
    if (!m_orderInit.last_pay_method.empty() && !lastFound) {
        qbase::LogPrintHooked(6, kPayFormSource, __LINE__,
                              "order lastPayMethod=%s, but enable paymethod not include it",
                              m_orderInit.last_pay_method.c_str());
    }
    if (lastFound) {
        Find("lastpaymethodbox")->SetVisible(true);
        CControlUI *icon = Find("lastpaymethodicon");
        if (m_orderInit.last_pay_method_icon_enable == 0) {
            icon->SetVisible(false);
        } else if (m_orderInit.last_pay_method_icon_enable == 1) {
            if (const std::optional<QString> image = GetPayMethodIconByName(m_lastPayMethod.key))
                icon->SetBkImage(*image);
            if (!m_lastPayMethod.icon_url.empty())
                LoadNetImageCache(icon, m_lastPayMethod.icon_url, "payicon_" + m_lastPayMethod.key);
        }
    }
    FitToGrid();
    EnableCashier(true);
    SelectTab("tab", 1);
    MCountImpl::GetInstance().RecordPage("order_checkstand", false);
}

void PayForm::OnMethodSelected()
{
    RecordClick(m_currentMethod.key);
    const std::string &key = m_currentMethod.key;
    CControlUI *tipIcon = Find("tipicon");
    if (key == "ecard" || key == "mcpoint") {
        Find("paymethodextra")->SetVisible(true);
        const bool insufficient
            = key == "ecard" ? m_currentMethod.ecard_insufficient : m_currentMethod.mcpoint_insufficient;
        SetBalanceState(key, insufficient ? 1 : 0);
        if (tipIcon) {
            tipIcon->SetBkImage(insufficient ? QStringLiteral("img/notice_advise_normal.png")
                                             : QStringLiteral("img/notice_available_normal.png"));
        }
        m_confirmPay->SetText(insufficient ? QStringLiteral("去充值") : QStringLiteral("立即支付"));
        m_refreshBalance->SetVisible(insufficient && m_recharged);
        ShowBalanceText(m_currentMethod.balance);
    } else if (!TipTextOf(key).isEmpty()) {
        m_refreshBalance->SetVisible(false);
        m_confirmPay->SetText(QStringLiteral("立即支付"));
        if (tipIcon)
            tipIcon->SetBkImage(QStringLiteral("img/notice_available_normal.png"));
        SetText("tiptext", TipTextOf(key));
    }
    CControlUI *tipText = Find("tiptext");
    tipText->SetFixedWidth(ToSkinUnits(&m_pm, MeasureText(0, tipText->GetText())));
    SetText("tiptext2", Utf8ToUiString(m_currentMethod.description));
    m_priceText = pay_support::PriceText(m_order.currency, m_currentMethod.discount_price);
    SetText("payprice", Utf8ToUiString(m_priceText));
}

int PayForm::GetBalanceState(const std::string &key) const
{
    return key == "ecard" ? m_ecardState : key == "mcpoint" ? m_mcpointState : 0;
}

void PayForm::SetBalanceState(const std::string &key, int state)
{
    if (key == "ecard")
        m_ecardState = state;
    else if (key == "mcpoint")
        m_mcpointState = state;
}

void PayForm::ConfirmPay()
{
    if (!m_payArmed)
        return;
    m_payArmed = false;
    SetTimer(kArmTimer, kArmMs);
    const std::string &key = m_currentMethod.key;
    if (IsQrcodeKey(key)) {
        OpenQrcodeForm();
    } else if (key == "ecard" || key == "mcpoint") {
        if (GetBalanceState(key) == 1) {
            OpenRechargePage();
            OpenRechargeConfirm();
        } else {
            ApplyPointPay();
        }
    } else if (key == "alipay" || key == "epay") {
        StartBrowserPayment();
    }
}

void PayForm::OpenQrcodeForm()
{
    if (m_qrcodeForm)
        return;
    m_qrcodeForm = std::make_unique<QrcodeForm>();
    m_qrcodeForm->SetOwner(this);
    m_qrcodeForm->SetPayData(m_device.id, m_user.token, m_orderId, m_currentMethod.key,
                             m_priceText, m_currentMethod.name, m_currentMethod.icon_url);
    CreateChild(*m_qrcodeForm, QStringLiteral("TOLV_PAY_QRCODE"));
}

bool PayForm::CreateChild(BaseForm &child, const QString &title)
{
    child.SetFormFlags(GetFormFlags());
    const std::uint32_t style = (GetFormFlags() & kFlagChildWindow)
                                    ? WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                    : WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    ShowMask(true);
    if (!child.Create(GetHWND(), title, style, 0))
        return false;
    child.CenterWindow();
    child.ShowWindow(true, true);
    return true;
}

void PayForm::ShowMask(bool show)
{
    m_formMask->SetVisible(show);
}

void PayForm::Notify(TNotifyUI &msg)
{
    if (!msg.pSender)
        return;
    const QString name = msg.pSender->GetName();
    if (msg.sType == QLatin1String("click")) {
        if (name == QLatin1String("close") || name == QLatin1String("waittingbacktogame")
            || name == QLatin1String("resultbacktogame")) {
            const bool close = name == QLatin1String("close");
            RecordClick(close ? "close" : "return");
            if (close && m_resultCode == 2)
                m_resultCode = 4;
            CloseForm(1);
        } else if (name == QLatin1String("confirmpay")) {
            RecordClick("pay");
            if (CurrentTab("tab2") == 1)
                SubmitPointPay();
            else
                ConfirmPay();
        } else if (name == QLatin1String("refreshbalance")) {
            Find("refreshanim")->SetVisible(true);
            StartOrderInit();
        } else if (name == QLatin1String("payverifysendsms")) {
            msg.pSender->SetEnabled(false);
            PostToNetThread([this, deviceId = m_device.id, token = m_user.token] {
                SendSmsCode(deviceId, token);
            });
        } else if (name == QLatin1String("payverifyquestion")) {
            OpenVerifyNotice();
        } else if (name == QLatin1String("lastpaymethod")) {
            RecordClick("lastpay");
            m_methodGrid->SelectByKey(m_lastPayMethod.key);
            ConfirmPay();
        }
    } else if (msg.sType == QLatin1String("selectchanged")) {
        if (name == QLatin1String("paymethodoption")) {
            const std::string key = m_methodGrid->GetSelection().key;
            for (const PayMethod &method : m_methods) {
                if (method.key == key && method.enabled) {
                    m_currentMethod = method;
                    OnMethodSelected();
                    break;
                }
            }
        } else if (name == QLatin1String("payverifymethodoption")) {
            const int kind = m_verifyGrid->GetSelection().kind;
            if (kind >= 0 && kind <= 2) {
                SelectTab("tab3", kind);
                m_confirmPay->SetFocus();
            }
        }
    } else if (msg.sType == QLatin1String("link") && name == QLatin1String("payverifyerror")) {
        std::string link, action;
        std::vector<std::string> args;
        if (OnLinkClicked(msg, link, action, args) && !link.empty())
            pay_support::OpenInBrowser(link);
    }
}

bool PayForm::OnTimer(UINT id)
{
    switch (id) {
    case kRevealTimer:
        RevealStep();
        return true;
    case kPollTimer:
        // Set before the post, so that no later tick queues a second query.
        if (!m_pollInFlight.exchange(true)) {
            PostToNetThread([this, key = m_currentMethod.key, deviceId = m_device.id,
                             token = m_user.token, orderId = m_orderId] {
                PollOrder(key, deviceId, token, orderId);
            });
        }
        return true;
    case kArmTimer:
        KillTimer(kArmTimer);
        m_payArmed = true;
        break;
    case kSmsTimer:
        SmsCountdownStep();
        break;
    case kToastTimer:
        Find("toast")->SetVisible(false);
        break;
    default:
        break;
    }
    return BaseForm::OnTimer(id);
}

void PayForm::ShowPayStatus(const PayStatus &status)
{
    ShowMask(false);
    m_resultCode = status.code;
    m_resultReason = status.message;
    ShowResultPage();
}

void PayForm::OnVerifyResult(const PayStatus &status)
{
    m_resultCode = status.code;
    m_resultReason = status.message;
    ShowMask(false);
    if (status.code == 4) {
        m_resultCode = 0;
    } else if (status.code == 5) {
        SetTimer(kPollTimer, kPollMs);
        return;
    } else {
        m_resultCode = 1;
    }
    ShowResultPage();
}

void PayForm::OnConfirmFinished()
{
    if (m_confirmFinished || !m_payConfirmForm)
        return;
    m_confirmFinished = true;
    m_payConfirmForm->CloseForm(0);
    ShowMask(false);
}

void PayForm::CloseVerifyNotice()
{
    if (m_verifyNoticeForm)
        m_verifyNoticeForm->CloseForm(0);
    ShowMask(false);
}

void PayForm::ShowResultPage()
{
    if (!GetHWND())
        return;
    BackToBaseHeight();
    if (m_resultCode == 0) {
        SelectTab("tab", 3);
        SetPageName("pay_success");
        for (const char *name : {"resultline1", "resultline2", "resultline3", "resultline4",
                                 "resultbacktogame"}) {
            if (CControlUI *control = Find(name))
                control->SetVisible(false);
        }
        SetText("resultaccount", Utf8ToUiString(m_user.client_username));
        SetText("resultgoods", Utf8ToUiString(m_order.goods_name));
        SetText("resultprice", Utf8ToUiString(m_priceText));
        if (CControlUI *title = Find("resulttitle")) {
            title->SetText(m_resultTitle);
            title->SetFixedWidth(ToSkinUnits(&m_pm, MeasureText(0, m_resultTitle)));
        }
        Find("resultsuccessanim")->SetVisible(true);
        Find("resultfailedanim")->SetVisible(false);
        SetTimer(kRevealTimer, kRevealMs);
    } else if (m_resultCode == 1 || m_resultCode == 2) {
        SelectTab("tab", 4);
        SetPageName("pay_fail");
        SetText("failtitle", QStringLiteral("支付失败"));
        SetText("failreason", Utf8ToUiString(m_resultReason));
        if (m_reloginNeeded || LastServiceCode.load() == 1306) {
            SetText("failtitle", QStringLiteral("请重新登录游戏"));
            if (CControlUI *icon = Find("failicon"))
                icon->SetBkImage(QStringLiteral("img/pic_payment_advise.png"));
        }
    } else {
        CloseForm(1);
    }
}

void PayForm::RevealStep()
{
    const int step = g_revealStep++;
    if (step == 0) {
        Find("resultline1")->SetVisible(true);
        auto *anim = dynamic_cast<CMpngAnimUI *>(
            Find(m_resultCode == 0 ? "resultsuccessanim" : "resultfailedanim"));
        if (anim)
            anim->Play();
    } else if (step < kRevealSteps) {
        const char *lines[] = {"resultline2", "resultline3", "resultline4"};
        Find(lines[step - 1])->SetVisible(true);
    } else {
        for (const char *name : {"resultline1", "resultline2", "resultline3", "resultline4",
                                 "resultbacktogame"})
            Find(name)->SetVisible(true);
        KillTimer(kRevealTimer);
        g_revealStep = 0;
    }
}

void PayForm::FitToGrid()
{
    const int itemHeight = m_methodGrid->GetItemSize().height();
    const int extra = m_methodGrid->FitHeight() - itemHeight;
    if (extra <= 0 || !GetWidget())
        return;
    if (m_baseHeight == 0)
        m_baseHeight = GetWidget()->height();
    m_fittedHeight = m_baseHeight + extra;
    ResizeClient(GetWidget()->width(), m_fittedHeight);
    SetFixedHeightPixels(*m_formMask, m_fittedHeight);
    QRect mask = m_formMask->GetFloatPos();
    mask.setHeight(ToSkinUnits(&m_pm, m_fittedHeight));
    m_formMask->SetFloatPos(mask);
    MoveBottomBar(m_fittedHeight);
}

void PayForm::BackToBaseHeight()
{
    if (m_fittedHeight == m_baseHeight || !GetWidget())
        return;
    ResizeClient(GetWidget()->width(), m_baseHeight);
    MoveBottomBar(m_baseHeight);
    m_fittedHeight = m_baseHeight;
}

void PayForm::MoveBottomBar(int height)
{
    QRect bar = m_bottomBar->GetFloatPos();
    const int bottom = ToSkinUnits(&m_pm, height);
    bar.moveBottom(bottom - 1);
    m_bottomBar->SetFloatPos(bar);
}

void PayForm::ShowToast(const QString &text)
{
    SetText("toasttext", text);
    Find("toast")->SetVisible(true);
    SetTimer(kToastTimer, kToastMs);
}

void PayForm::OnFinalMessage(WindowHandle)
{
    if (CWindowWnd *offer = CWindowWnd::FromHandle(m_oneStepWindow))
        offer->Close(1);
    CTolvImp &core = CTolvImp::GetInstance();
    if (Tolv::ApiCallBack *callback = core.GetCallback()) {
        qbase::LogPrintHooked(14, kPayFormSource, __LINE__, "--- SDK call onPayFinish. code[%d]",
                              m_resultCode);
        callback->onPayFinish(m_resultCode, nullptr);
        const int last = LastServiceCode.load();
        if (last == 1306 || last == 1817) {
            qbase::LogPrintHooked(14, kPayFormSource, __LINE__, "--- SDK call onLogout. uid[%s]",
                                  m_user.id.c_str());
            callback->onLogout(m_user.id.c_str());
        }
    }
    pay_support::RecordPayEvent(
        "order_finish", {{"order_id", QString::fromStdString(m_order.id)},
                         {"price", QString::fromStdString(m_order.discount_price)},
                         {"currency", QString::fromStdString(m_order.currency)},
                         {"pay_method", QString::fromStdString(m_currentMethod.key)},
                         {"result", m_resultCode == 0 ? QStringLiteral("success")
                                                      : QStringLiteral("fail")}});
    core.ClearPendingLoginFlags();
    StopNetThreadsOnly();
}
