#include "checkout_select_page.h"

#include "checkout_controls.h"
#include "checkout_form.h"
#include "checkout_source.h"
#include "control_utils.h"
#include "host_config.h"
#include "mcount_impl.h"
#include "method_grid.h"
#include "pay_support.h"
#include "qlog.h"
#include "rich_text.h"

using namespace Tolv_DuiLib;
using checkout_support::kSelectPageSource;

namespace {

constexpr int kEpayVboxWidth = 315;
constexpr int kEpayGridWidth = 285;
constexpr int kEpayCommentMaxWidth = 220; // scaled
constexpr int kEpayCommentMargin = 8;

bool IsQrCodeMethod(const std::string &key)
{
    return key == "alipayqr" || key == "weixinpayqr" || key == "tenpayqr" || key == "douyinpayqr"
           || key == "epayqr";
}

const PayMethodTag *FindTag(const std::vector<PayMethodTag> &tags, const char *key)
{
    for (const PayMethodTag &tag : tags) {
        if (tag.key == key)
            return &tag;
    }
    return nullptr;
}

QString SubMethodIcon(const SubPayMethod &sub)
{
    if (sub.key == "balance" || sub.key == "balanceCombinePay")
        return sub.enabled ? QStringLiteral("img/pay/pay_v3_balance.png")
                           : QStringLiteral("img/pay/pay_v3_balance_disable.png");
    if (sub.key == "newQuickPay")
        return QStringLiteral("img/pay/pay_v3_bankcard.png");
    if (sub.key == "bindAccountPay")
        return QStringLiteral("img/pay/pay_v3_change_bind.png");
    if (sub.key == "normal_pay")
        return QStringLiteral("img/pay/pay_v3_normal_payment.png");
    if (sub.key == "quickPay" && sub.icon_url.empty())
        return QStringLiteral("img/pay/pay_v3_default.png");
    return {};
}

} // namespace

const NotifyRow kSelectPageRows[] = {
    NotifyRowOf<CCheckoutSelectPage>("click", "", &CCheckoutSelectPage::OnClick),
    NotifyRowOf<CCheckoutSelectPage>("link", "", &CCheckoutSelectPage::OnLink),
    NotifyRowOf<CCheckoutSelectPage>("selectchanged", "", &CCheckoutSelectPage::OnSelectChanged),
    kNotifyEndRow};
const NotifyTable CCheckoutSelectPage::kNotifyTable{&CNotifyPump::kNotifyTable, kSelectPageRows};

void CCheckoutSelectPage::Init(CCheckoutForm *form, CheckoutModel *model)
{
    m_pageName = CCheckoutForm::GetPageName();
    BuildPage(form, model, QStringLiteral("layout/checkout/checkout_select_page.xml"));
    m_grid = Find<CCheckoutMethodGridUI>("paymethodgrid");
}

void CCheckoutSelectPage::RecordClick(const char *element)
{
    MCountImpl::GetInstance().RecordClick(m_pageName, element, false);
}

void CCheckoutSelectPage::SelectPayInfo(PayInfoTab tab)
{
    if (auto *payInfo = Find<CTabLayoutUI>("payinfo_tab"))
        payInfo->SelectItem(tab);
}

void CCheckoutSelectPage::Refresh()
{
    if (CControlUI *goods = Find("goods_name"))
        goods->SetText(QString::fromStdString(m_model->GetGoodsName()));
    if (CControlUI *account = Find("user_account"))
        account->SetText(QString::fromStdString(m_model->GetUserAccountName()));
    if (CControlUI *price = Find("goods_price"))
        price->SetText(QString::fromStdString(m_model->GetOrderPriceText()));
    FillMethods();
    ShowSelectedMethod();
    ShowLastPay();
}

void CCheckoutSelectPage::FillMethods()
{
    if (!m_grid)
        return;
    m_grid->RemoveAll();
    const bool epayCard = m_model->cashierV3;
    if (epayCard) {
        if (CControlUI *box = Find("paymethodgrid_vbox"))
            box->SetFixedWidth(kEpayVboxWidth);
        m_grid->SetFixedWidth(kEpayGridWidth);
        m_grid->SetColumns(1);
    }
    const OrderInitResponse &reply = m_model->orderInit;
    // An enabled default always becomes current; otherwise a choice already made stays.
    const std::optional<PayMethod> current
        = pay_support::CurrentMethod(reply.pay_methods, reply.default_pay_method);
    if (current && (current->key == reply.default_pay_method || m_model->selectedKey.empty()))
        m_model->selectedKey = current->key;
    const PayMethod *epay = nullptr;
    for (const PayMethod &method : reply.pay_methods) {
        if (!method.enabled)
            continue;
        if (method.key == reply.last_pay_method)
            m_model->lastPayKey = method.key;
        if (epayCard && method.key == "epay") {
            m_model->selectedMethod = method;
            epay = &method;
            continue;
        }
        CheckoutMethodTile tile;
        tile.key = method.key;
        tile.icon = CCheckoutForm::GetPayMethodIcon(method.key);
        tile.name = QString::fromStdString(method.name);
        tile.comment = QString::fromStdString(method.description);
        tile.tagText = QString::fromStdString(method.discount_reason);
        if (!method.tag_list.empty()) {
            tile.tagText = QString::fromStdString(method.tag_list.front().desc);
            tile.tagKey = QString::fromStdString(method.tag_list.front().key);
        }
        tile.selected = method.key == m_model->selectedKey;
        if (CCheckoutMethodGridItemUI *item = CCheckoutMethodGridItemUI::Create(m_pManager, tile))
            m_grid->Add(item);
    }
    m_grid->FitHeight();
    if (epay) {
        FillEpayCard(*epay);
        FillEpayList(*epay);
    }
}

void CCheckoutSelectPage::FillEpayCard(const PayMethod &epay)
{
    if (CControlUI *box = Find("epay_paymethod_vbox"))
        box->SetVisible(true);
    if (CControlUI *option = Find("epay_card_paymethod_option"))
        option->SetUserData(QStringLiteral("epay"));
    const PayMethodTag *recommend = FindTag(epay.tag_list, "recommend");
    const PayMethodTag *discount = FindTag(epay.tag_list, "discount");
    const QString tagText = QString::fromStdString(recommend ? recommend->desc : epay.discount_reason);
    const QString comment = QString::fromStdString(discount ? discount->desc : epay.description);
    if (auto *tag = Find<CLabelUI>("epay_paymethod_tag"); tag && !tagText.isEmpty()) {
        tag->SetVisible(true);
        ApplyMethodTag(m_pManager, tag, tagText, recommend ? QStringLiteral("recommend") : QString(),
                       8);
    }
    if (auto *label = Find<CLabelUI>("epay_paymethod_comment"); label && !comment.isEmpty()) {
        label->SetVisible(true);
        label->SetText(comment);
        const int width = MeasureTextWidth(m_pManager, label->GetFont(), comment, false);
        if (width < Scale(kEpayCommentMaxWidth))
            label->SetFixedWidth(ToSkinUnits(m_pManager, width) + kEpayCommentMargin);
    }
}

void CCheckoutSelectPage::FillEpayList(const PayMethod &epay)
{
    auto *list = Find<CContainerUI>("epay_paymethod_listview");
    m_model->selectedSubIndex = -1;
    if (list)
        list->RemoveAll();
    const std::vector<SubPayMethod> &subs = epay.sub_pay_method_list;
    for (int j = 0; j < int(subs.size()); ++j) {
        const SubPayMethod &sub = subs[j];
        if (sub.key == "one_step_pay")
            continue;
        if (sub.enabled && m_model->selectedSubIndex == -1)
            m_model->selectedSubIndex = j;
        CheckoutEpayEntry entry;
        entry.name = QString::fromStdString(sub.name);
        entry.discount = sub.discount_desc_list.empty()
                             ? QString()
                             : QString::fromStdString(sub.discount_desc_list.front());
        entry.comment = QString::fromStdString(sub.description);
        entry.index = j;
        entry.selected = j == m_model->selectedSubIndex;
        entry.enabled = sub.enabled;
        CCheckoutMethodListEpayItemUI *item = CCheckoutMethodListEpayItemUI::Create(m_pManager, entry);
        if (!item)
            continue;
        if (CControlUI *logo = item->GetLogo()) {
            const QString icon = SubMethodIcon(sub);
            if (!icon.isEmpty())
                logo->SetBkImage(icon);
            else if (!sub.icon_url.empty())
                m_form->FetchNetImage(logo, sub.icon_url, "epay_icon_" + sub.quick_pay_id);
        }
        if (list)
            list->Add(item);
    }
}

void CCheckoutSelectPage::ShowLastPay()
{
    const OrderInitResponse &reply = m_model->orderInit;
    if (!reply.last_pay_method.empty() && m_model->lastPayKey.empty()) {
        qbase::LogPrintHooked(6, kSelectPageSource, __LINE__,
                              "order lastPayMethod=%s, but enable paymethod not include it",
                              reply.last_pay_method.c_str());
        return;
    }
    if (m_model->lastPayKey.empty())
        return;
    if (CControlUI *box = Find("last_paymethod_box"))
        box->SetVisible(true);
    CControlUI *icon = Find("last_paymethod_icon");
    if (!icon)
        return;
    if (reply.last_pay_method_icon_enable == 0) {
        icon->SetVisible(false);
    } else if (reply.last_pay_method_icon_enable == 1) {
        const QString path = CCheckoutForm::GetPayMethodIcon(m_model->lastPayKey);
        if (!path.isEmpty())
            icon->SetBkImage(path);
    }
}

void CCheckoutSelectPage::ShowSelectedMethod()
{
    if (CControlUI *price = Find("goods_price"))
        price->SetText(m_model->GetSelectedPriceText());
    const std::string &key = m_model->selectedKey;
    if (IsQrCodeMethod(key))
        ShowQrCodePay();
    else if (key == "ecard")
        ShowPointPay(false);
    else if (key == "alipay" || key == "epay")
        ShowBrowserPay();
    else
        qbase::LogPrintHooked(6, kSelectPageSource, __LINE__, "checkout select dont support method: %s",
                              key.c_str());
    const std::string shown = key == "epay" && m_model->cashierV3 ? m_model->GetPayKey() : key;
    pay_support::RecordPayEvent("order_change_paymethod",
                                {{QStringLiteral("paymethod"), QString::fromStdString(shown)}});
}

template<class Reply, class Call>
void CCheckoutSelectPage::PostBound(Call call,
                                    void (CCheckoutSelectPage::*handler)(const std::string &,
                                                                         const Reply &))
{
    m_form->PostToNetThread([this, call, handler, key = m_model->selectedKey] {
        call([this, handler, key](const Reply &reply) { (this->*handler)(key, reply); });
    });
}

void CCheckoutSelectPage::SetMethodHeader(const char *logo, const char *name)
{
    if (CControlUI *control = Find(logo))
        control->SetBkImage(m_model->GetSelectedIcon());
    if (CControlUI *control = Find(name))
        control->SetText(m_model->GetSelectedName());
}

void CCheckoutSelectPage::ShowQrCodePay()
{
    SetMethodHeader("qrcode_paymethod_logo", "qrcode_paymethod_title");
    if (CControlUI *comment = Find("qrcode_paymethod_comment"))
        comment->SetText(m_model->GetSelectedDescription());
    CheckoutModel *model = m_model;
    PostBound<ApplyQrCodePayResponse>(
        [model, key = m_model->selectedKey](auto callback) { model->ApplyQrCodePay(key, callback); },
        &CCheckoutSelectPage::OnQrCodePayReply);
    SelectPayInfo(kWaiting);
}

void CCheckoutSelectPage::ShowBrowserPay()
{
    SetMethodHeader("browser_paymethod_logo", "browser_paymethod_name");
    if (CControlUI *link = Find("browser_openurl"))
        link->SetUserData({});
    CheckoutModel *model = m_model;
    if (m_model->selectedKey == "alipay") {
        PostBound<ApplyAlipayOrderResponse>(
            [model](auto callback) { model->ApplyAlipayPay(callback); },
            &CCheckoutSelectPage::OnAlipayReply);
    } else {
        PostBound<ApplyEpayOrderResponse>(
            [model, sub = m_model->GetSelectedSubMethod()](auto callback) {
                model->ApplyEpayPay(sub, callback);
            },
            &CCheckoutSelectPage::OnEpayReply);
    }
    SelectPayInfo(kWaiting);
}

void CCheckoutSelectPage::ShowPointPay(bool showRefresh)
{
    const bool insufficient = m_model->IsSelectedEcardInsufficient();
    if (CControlUI *icon = Find("point_tip_icon"))
        icon->SetBkImage(insufficient ? QStringLiteral("img/notice_advise_normal.png")
                                      : QStringLiteral("img/notice_available_normal.png"));
    if (CControlUI *button = Find("point_confirm_pay"))
        button->SetText(insufficient ? QStringLiteral("去充值") : QStringLiteral("立即支付"));
    if (CControlUI *refresh = Find("point_refresh_btn"))
        refresh->SetVisible(insufficient && showRefresh);
    if (CControlUI *anime = Find("point_refresh_anime"))
        anime->SetVisible(false);
    if (CControlUI *comment = Find("point_comment"))
        comment->SetText(m_model->GetSelectedDescription());
    if (auto *tip = Find<CLabelUI>("point_tip_text")) {
        const QString text = QStringLiteral("点数余额  %1点 (1元=10点)").arg(m_model->GetSelectedBalance());
        tip->SetText(text);
        SetFixedWidthPixels(*tip, MeasureTextWidth(m_pManager, tip->GetFont(), text, false));
    }
    SelectPayInfo(kPoints);
}

void CCheckoutSelectPage::ShowRetry(const std::string &reason)
{
    SetMethodHeader("retry_paymethod_logo", "retry_paymethod_name");
    if (CControlUI *message = Find("retry_error_msg"))
        message->SetText(QString::fromStdString(reason));
    SelectPayInfo(kRetry);
}

void CCheckoutSelectPage::OnQrCodePayReply(const std::string &key,
                                           const ApplyQrCodePayResponse &reply)
{
    if (key != m_model->selectedKey)
        return;
    if (reply.code != 0) {
        ShowRetry(reply.reason);
        return;
    }
    if (CControlUI *picture = Find("qrcode_picture")) {
        picture->SetBkImage({});
        m_form->FetchNetImage(picture, reply.order.qrcode_img_url, "pay_qrcode");
    }
    m_form->StartOrderPolling();
    SelectPayInfo(kQrCode);
}

void CCheckoutSelectPage::OnAlipayReply(const std::string &key,
                                        const ApplyAlipayOrderResponse &reply)
{
    if (key != m_model->selectedKey)
        return;
    if (reply.code != 0) {
        ShowRetry(reply.reason);
        return;
    }
    pay_support::OpenInBrowser(reply.url);
    if (CControlUI *link = Find("browser_openurl"))
        link->SetUserData(QString::fromStdString(reply.url));
    SelectPayInfo(kBrowser);
    m_form->StartOrderPolling();
}

void CCheckoutSelectPage::OnEpayReply(const std::string &key, const ApplyEpayOrderResponse &reply)
{
    if (key != m_model->selectedKey)
        return;
    if (reply.code != 0) {
        ShowRetry(reply.reason);
        return;
    }
    if (CControlUI *link = Find("browser_openurl"))
        link->SetUserData(QString::fromStdString(reply.epay_params.pay_url));
    SelectPayInfo(kBrowser);
    m_form->StartOrderPolling();
    pay_support::OpenInBrowser(reply.epay_params.pay_url);
}

void CCheckoutSelectPage::OnPointPayReply(const std::string &key,
                                          const ApplyEcardOrMcPointPayResponse &reply)
{
    m_form->EndPayAction(); // before the payment that may follow takes its own turn
    if (key != m_model->selectedKey)
        return;
    if (reply.code != 0) {
        ShowRetry(reply.reason);
        return;
    }
    if (reply.order.ecard_insufficient)
        m_form->ShowResultFailure({1, "点数余额不足"}, "点数余额不足");
    else if (reply.pwd_check || reply.need_to_verify)
        m_form->ShowVerifyPage();
    else
        m_form->PayOrder({});
}

void CCheckoutSelectPage::OnBalanceReply(const std::string &key,
                                         const UserEcardBalanceResponse &reply)
{
    if (CControlUI *refresh = Find("point_refresh_btn"))
        refresh->SetVisible(true);
    if (CControlUI *anime = Find("point_refresh_anime"))
        anime->SetVisible(false);
    if (key != m_model->selectedKey)
        return;
    if (reply.code != 0) {
        m_form->ShowToast(reply.reason, 2000);
        return;
    }
    m_model->MergeEcardBalance(reply);
    UpdateMethodComment(reply.description);
    ShowPointPay(true);
}

void CCheckoutSelectPage::UpdateMethodComment(const std::string &text)
{
    if (!m_grid)
        return;
    for (int i = 0; i < m_grid->GetCount(); ++i) {
        auto *item = dynamic_cast<CCheckoutMethodGridItemUI *>(m_grid->GetItemAt(i));
        if (!item || item->GetName().toStdString() != m_model->selectedKey || !item->GetComment())
            continue;
        item->GetComment()->SetText(QString::fromStdString(text));
        item->GetComment()->SetVisible(!text.empty());
        return;
    }
}

void CCheckoutSelectPage::PayWithPoints()
{
    if (!m_form->BeginPayAction())
        return;
    CheckoutModel *model = m_model;
    PostBound<ApplyEcardOrMcPointPayResponse>(
        [model, key = m_model->selectedKey](auto callback) {
            model->ApplyEcardOrMcPointPay(key, callback);
        },
        &CCheckoutSelectPage::OnPointPayReply);
}

void CCheckoutSelectPage::RefreshBalance()
{
    if (CControlUI *refresh = Find("point_refresh_btn"))
        refresh->SetVisible(false);
    if (CControlUI *anime = Find("point_refresh_anime"))
        anime->SetVisible(true);
    CheckoutModel *model = m_model;
    PostBound<UserEcardBalanceResponse>(
        [model](auto callback) { model->QueryEcardBalance(callback); },
        &CCheckoutSelectPage::OnBalanceReply);
}

void CCheckoutSelectPage::OpenRechargePage()
{
    const std::optional<std::string> address = pay_support::RechargeAddress(
        m_model->GetSelectedDepositUrl().toStdString(), m_model->user.token,
        HostConfig::GetInstance().GetClientVersion(), kSelectPageSource);
    if (address)
        pay_support::OpenInBrowser(*address);
}

void CCheckoutSelectPage::SelectMethod(const std::string &key)
{
    if (key == m_model->selectedKey) {
        ShowSelectedMethod();
        return;
    }
    if (m_model->cashierV3 && key == "epay") {
        if (CControlUI *option = Find("epay_card_paymethod_option"))
            option->Activate();
        return;
    }
    if (!m_grid)
        return;
    for (int i = 0; i < m_grid->GetCount(); ++i) {
        auto *item = dynamic_cast<CCheckoutMethodGridItemUI *>(m_grid->GetItemAt(i));
        if (item && item->GetName().toStdString() == key && item->GetOption()) {
            item->GetOption()->Activate();
            return;
        }
    }
}

void CCheckoutSelectPage::OnClick(TNotifyUI &msg)
{
    CControlUI *sender = msg.pSender;
    if (!sender)
        return;
    const QString name = sender->GetName();
    if (name == QLatin1String("point_refresh_btn")) {
        RecordClick("pay_ecard_refresh");
        RefreshBalance();
    } else if (name == QLatin1String("point_confirm_pay")) {
        if (m_model->IsSelectedEcardInsufficient()) {
            RecordClick("pay_ecard_go_charge");
            OpenRechargePage();
            if (CControlUI *refresh = Find("point_refresh_btn"))
                refresh->SetVisible(true);
        } else {
            RecordClick("pay_ecard");
            PayWithPoints();
        }
    } else if (name == QLatin1String("browser_confirm_pay")) {
        RecordClick("pay_browser_confirm");
        m_form->ConfirmBrowserPay();
    } else if (name == QLatin1String("retry_pay")) {
        RecordClick("retry");
        ShowSelectedMethod();
    } else if (name == QLatin1String("last_paymethod")) {
        RecordClick("lastpay");
        SelectMethod(m_model->lastPayKey);
    } else if (name == QLatin1String("epay_paymethod_option")) {
        m_model->selectedSubIndex = int(sender->GetTag());
        SelectMethod("epay");
    }
}

void CCheckoutSelectPage::OnLink(TNotifyUI &msg)
{
    if (!msg.pSender || msg.pSender->GetName() != QLatin1String("browser_openurl"))
        return;
    RecordClick("pay_in_browser");
    const QString url = msg.pSender->GetUserData();
    if (!url.isEmpty())
        pay_support::OpenInBrowser(url.toStdString());
}

void CCheckoutSelectPage::OnSelectChanged(TNotifyUI &msg)
{
    auto *option = dynamic_cast<COptionUI *>(msg.pSender);
    if (!option || !option->IsSelected())
        return;
    const QString name = option->GetName();
    if (name != QLatin1String("paymethod_option")
        && name != QLatin1String("epay_card_paymethod_option"))
        return;
    m_model->selectedKey = option->GetUserData().toStdString();
    ShowSelectedMethod();
}
