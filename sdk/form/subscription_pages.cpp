#include "subscription_pages.h"

#include "subscription_pay_form.h"
#include "container.h"
#include "controls.h"
#include "dialog_builder.h"
#include "dialog_builder_callback_ex.h"
#include "form_source.h"
#include "notice_wnd.h"
#include "qlog.h"
#include "request_builders.h"
#include "text_convert.h"
#include "tolv_imp.h"

#include <algorithm>

using namespace Tolv_DuiLib;

namespace {

constexpr const char *kPagesSource = form_log::kSubscriptionPayForm;
constexpr char kEntryLayout[] = "layout/subscription_pay_entrance_item.xml";
constexpr char kEntryImagePrefix[] = "subscribe_payment_";
constexpr int kAlipaySign = 2;
constexpr int kWechatSign = 4;

void LogAppendixMissing()
{
    qbase::LogPrintHooked(8, kPagesSource, __LINE__, "get selected option's appendix fail");
}

} // namespace

// Entry list.

void EntranceList::Init(SubscriptionPayForm *form, CContainerUI *entrances, QString group)
{
    m_form = form;
    m_entrances = entrances;
    m_group = std::move(group);
}

void EntranceList::Clear()
{
    m_entrances->RemoveAll();
    m_appendices.clear();
}

CControlUI *EntranceList::Part(CControlUI *entry, const char *name) const
{
    CControlUI *part = m_form->GetPaintManager().FindSubControlByName(entry, QLatin1String(name));
    if (!part)
        qbase::LogPrintHooked(6, kPagesSource, __LINE__, "failed to find control [%s]", name);
    return part;
}

COptionUI *EntranceList::AddEntry(const QString &name, const QString &icon,
                                  const std::string &icon_url,
                                  std::unique_ptr<EntranceAppendix> appendix,
                                  const std::function<void(CControlUI *)> &fill)
{
    CDialogBuilder builder;
    CControlUI *entry = builder.Create(QLatin1String(kEntryLayout),
                                       &CDialogBuilderCallbackEx::Instance(),
                                       &m_form->GetPaintManager());
    if (!entry) {
        qbase::LogPrintHooked(6, kPagesSource, __LINE__, "create entrance failed");
        return nullptr;
    }
    m_entrances->Add(entry);
    if (CControlUI *label = Part(entry, "entrance_name"))
        label->SetText(name);
    if (CControlUI *image = Part(entry, "entrance_icon")) {
        image->SetBkImage(icon);
        if (!icon_url.empty())
            m_form->FetchNetImage(image, icon_url, kEntryImagePrefix);
    }
    fill(entry);
    CControlUI *button = Part(entry, "entrance_btn");
    auto *option = dynamic_cast<COptionUI *>(button);
    if (button && !option)
        qbase::LogPrintHooked(6, kPagesSource, __LINE__, "need be OptionUI control");
    if (option) {
        option->SetGroup(m_group);
        option->SetTag(reinterpret_cast<std::uintptr_t>(appendix.get()));
    }
    m_appendices.push_back(std::move(appendix));
    return option;
}

COptionUI *EntranceList::AddSigned(const UserSignedPayType &type, int kind)
{
    auto appendix = std::make_unique<EntranceAppendix>();
    appendix->sign_type = type.sign_type;
    appendix->name = type.sign_type_name;
    appendix->kind = kind;
    return AddEntry(QString::fromStdString(type.sign_type_name),
                    QString::fromStdU16String(GetPayMethodIcon(type.sign_type)), type.icon_url,
                    std::move(appendix), [this](CControlUI *entry) {
                        if (CControlUI *label = Part(entry, "label_signed"))
                            label->SetVisible(true);
                    });
}

COptionUI *EntranceList::AddMethod(const SignPayMethod &method)
{
    auto appendix = std::make_unique<EntranceAppendix>();
    appendix->sign_method = method.sign_method;
    appendix->sign_type = method.sign_type;
    appendix->name = method.sign_type_name;
    appendix->kind = EntranceAppendix::kUnsigned;
    return AddEntry(QString::fromStdString(method.sign_method_name),
                    QString::fromStdU16String(GetScanAppIcon(method.sign_method)), method.icon_url,
                    std::move(appendix), [this, &method](CControlUI *entry) {
                        CControlUI *desc = Part(entry, "entrance_desc");
                        if (desc && !method.description.empty()) {
                            desc->SetText(QString::fromStdString(method.description));
                            desc->SetVisible(true);
                        }
                        if (CControlUI *label = Part(entry, "label_recommend"))
                            label->SetVisible(method.hot);
                    });
}

void EntranceList::AddUnsignedMethods(const std::vector<SignPayMethod> &methods,
                                      const std::vector<UserSignedPayType> &signed_types)
{
    for (const SignPayMethod &method : methods) {
        if (method.sign_method != kAlipaySign && method.sign_method != kWechatSign)
            continue;
        const bool taken = std::any_of(signed_types.begin(), signed_types.end(),
                                       [&](const UserSignedPayType &type) {
                                           return type.sign_type == method.sign_type;
                                       });
        if (!taken)
            AddMethod(method);
    }
}

COptionUI *EntranceList::OptionAt(int index) const
{
    CControlUI *entry = m_entrances->GetItemAt(index);
    if (!entry)
        return nullptr;
    return dynamic_cast<COptionUI *>(Part(entry, "entrance_btn"));
}

CControlUI *EntranceList::PartOf(int index, const char *name) const
{
    CControlUI *entry = m_entrances->GetItemAt(index);
    return entry ? Part(entry, name) : nullptr;
}

EntranceAppendix *EntranceList::Selected() const
{
    for (COptionUI *option : m_form->GetPaintManager().GetOptionGroup(m_group)) {
        if (option->IsSelected() && option->GetTag())
            return reinterpret_cast<EntranceAppendix *>(option->GetTag());
    }
    LogAppendixMissing();
    return nullptr;
}

// Pages.

bool SubscriptionPage::Init(SubscriptionPayForm *form, CControlUI *container)
{
    m_form = form;
    m_container = container;
    if (!container) {
        qbase::LogPrintHooked(6, kPagesSource, __LINE__, "nullptr argument");
        return false;
    }
    return FindControls();
}

CControlUI *SubscriptionPage::Find(const char *name) const
{
    CControlUI *control
        = m_form->GetPaintManager().FindSubControlByName(m_container, QLatin1String(name));
    if (!control)
        qbase::LogPrintHooked(6, kPagesSource, __LINE__, "failed to find control [%s]", name);
    return control;
}

void SubscriptionPage::CloseWindow()
{
    m_form->CloseForm(1);
}

bool PageWaiting::FindControls()
{
    return (m_message = Find("waitmsg")) != nullptr;
}

const NotifyRow kPaymentRows[] = {
    NotifyRowOf<PagePayment>("selectchanged", "", &PagePayment::OnSelectChanged),
    NotifyRowOf<PagePayment>("click", "pay_btn", &PagePayment::OnPay),
    NotifyRowOf<PagePayment>("click", "sign_and_pay_btn", &PagePayment::OnSignAndPay),
    kNotifyEndRow};
const NotifyTable PagePayment::kNotifyTable{&CNotifyPump::kNotifyTable, kPaymentRows};

bool PagePayment::FindControls()
{
    auto *entrances = dynamic_cast<CContainerUI *>(Find("entrances"));
    m_buttons = dynamic_cast<CTabLayoutUI *>(Find("buttonstab"));
    m_goodsName = Find("goods_name");
    m_price = Find("pricetag");
    m_hint = Find("hint_msg");
    m_title = Find("pagetitle");
    m_entriesTitle = Find("entrancestitle");
    if (entrances)
        m_entries.Init(m_form, entrances, QStringLiteral("sign_pay_group"));
    return entrances && m_buttons && m_goodsName && m_price && m_hint && m_title
           && m_entriesTitle;
}

void PagePayment::Refresh()
{
    m_entries.Clear();
    const std::vector<UserSignedPayType> &signedTypes = m_form->SignedTypes();
    if (!signedTypes.empty())
        m_entries.AddSigned(signedTypes.front(), EntranceAppendix::kPrioritySigned);
    else
        m_entries.AddUnsignedMethods(m_form->SignMethods(), signedTypes);
    if (m_entries.Count() == 0) {
        qbase::LogPrintHooked(6, kPagesSource, __LINE__, "no entry");
        return;
    }
    if (COptionUI *first = m_entries.OptionAt(0))
        first->Selected(true);
}

void PagePayment::ShowTexts()
{
    const std::vector<UserSignedPayType> &signedTypes = m_form->SignedTypes();
    if (!signedTypes.empty()) {
        m_title->SetText(QStringLiteral("代扣支付"));
        m_entriesTitle->SetText(QStringLiteral("已签约"));
        m_hint->SetText(QStringLiteral("您已签约代扣服务，即将使用%1进行支付。")
                            .arg(QString::fromStdString(signedTypes.front().sign_type_name)));
    } else {
        m_title->SetText(QStringLiteral("签约代扣并支付"));
        m_entriesTitle->SetText(QStringLiteral("选择代扣方式"));
    }
    const OrderInfo &order = m_form->Order().order;
    m_goodsName->SetText(QString::fromStdString(order.goods_name));
    const QString price = QString::fromStdString(order.discount_price);
    m_price->SetText(order.currency == "CNY"
                         ? QStringLiteral("￥ ") + price
                         : QString::fromStdString(order.currency) + QLatin1Char(' ') + price);
}

void PagePayment::OnSelectChanged(TNotifyUI &)
{
    const EntranceAppendix *entry = m_entries.Selected();
    if (!entry) {
        qbase::LogPrintHooked(6, kPagesSource, __LINE__, "payment need at least choose one option");
        return;
    }
    m_buttons->SelectItem(entry->kind);
}

void PagePayment::OnPay(TNotifyUI &)
{
    if (const EntranceAppendix *entry = m_entries.Selected())
        m_form->PayWithSelected(*entry);
}

void PagePayment::OnSignAndPay(TNotifyUI &)
{
    if (const EntranceAppendix *entry = m_entries.Selected())
        m_form->SignAndPay(*entry);
}

const NotifyRow kManagementRows[] = {
    NotifyRowOf<PageManagement>("selectchanged", "", &PageManagement::OnSelectChanged),
    NotifyRowOf<PageManagement>("click", "do_sign_btn", &PageManagement::OnSign),
    NotifyRowOf<PageManagement>("click", "set_prior_btn", &PageManagement::OnSetPrior),
    NotifyRowOf<PageManagement>("click", "repeal_sign_btn", &PageManagement::OnRepeal),
    kNotifyEndRow};
const NotifyTable PageManagement::kNotifyTable{&CNotifyPump::kNotifyTable, kManagementRows};

bool PageManagement::FindControls()
{
    auto *entrances = dynamic_cast<CContainerUI *>(Find("entrances"));
    m_buttons = dynamic_cast<CTabLayoutUI *>(Find("buttonstab"));
    if (entrances)
        m_entries.Init(m_form, entrances, QStringLiteral("sign_manage_group"));
    return entrances && m_buttons;
}

void PageManagement::Refresh()
{
    m_entries.Clear();
    const std::vector<UserSignedPayType> &signedTypes = m_form->SignedTypes();
    for (const UserSignedPayType &type : signedTypes)
        m_entries.AddSigned(type, EntranceAppendix::kSigned);
    if (COptionUI *first = m_entries.OptionAt(0)) {
        reinterpret_cast<EntranceAppendix *>(first->GetTag())->kind
            = EntranceAppendix::kPriorityManaged;
        if (CControlUI *label = m_entries.PartOf(0, "label_prior"))
            label->SetVisible(true);
    }
    m_entries.AddUnsignedMethods(m_form->SignMethods(), signedTypes);
}

void PageManagement::SelectButtons(int tab)
{
    m_buttons->SelectItem(tab);
}

void PageManagement::OnSelectChanged(TNotifyUI &)
{
    const EntranceAppendix *entry = m_entries.Selected();
    m_buttons->SelectItem(entry ? entry->kind : 0);
}

void PageManagement::OnSign(TNotifyUI &)
{
    const EntranceAppendix *entry = m_entries.Selected();
    if (!entry)
        return;
    m_form->SignByQrcode(entry->sign_method, {},
                         [this](const SubscriptionPayForm::QrcodeResult &result) {
                             OnSigned(result.code, result.message);
                         });
}

void PageManagement::OnSigned(int code, const std::string &message)
{
    if (code == GeneralQrcodeForm::kResultSucceeded) {
        m_form->ShowToast(QStringLiteral("签约代扣成功"), true, true);
        m_form->PostToNetThread([this] {
            if (m_form->LoadSignedTypes()) {
                m_form->PostToUiThread([this] {
                    Refresh();
                    SelectButtons(0);
                });
            }
        });
    } else if (code == GeneralQrcodeForm::kResultFailed) {
        m_form->ShowErrorPage(QString::fromStdString(message));
    }
}

void PageManagement::ChangeAndReload(std::function<PlainResponse()> change)
{
    m_form->PostToNetThread([this, change = std::move(change)] {
        const PlainResponse reply = change();
        if (reply.code != 0) {
            m_form->PostToUiThread([this, reason = reply.reason] {
                m_form->ShowErrorPage(QString::fromStdString(reason));
            });
            return;
        }
        if (!m_form->LoadSignedTypes())
            return;
        m_form->PostToUiThread([this] {
            Refresh();
            SelectButtons(0);
            m_form->ShowToast(QString(), false, false);
        });
    });
}

void PageManagement::OnSetPrior(TNotifyUI &)
{
    const EntranceAppendix *entry = m_entries.Selected();
    if (!entry)
        return;
    m_form->ShowToast(QStringLiteral("请稍候"), true, false);
    const Device &device = m_form->GetDevice();
    const User &user = m_form->GetUser();
    ChangeAndReload([device_id = device.id, user_id = user.id, token = user.token,
                     sign_type = entry->sign_type]() -> PlainResponse {
        return RequestContractPriority(device_id, user_id, token, sign_type);
    });
}

void PageManagement::OnRepeal(TNotifyUI &)
{
    const EntranceAppendix *entry = m_entries.Selected();
    if (!entry)
        return;
    ConfirmUnsign(QStringLiteral("您是否确认解除%1代扣服务？").arg(QString::fromStdString(entry->name)),
                  [this, sign_type = entry->sign_type] {
                      m_form->ShowToast(QStringLiteral("请稍候"), true, false);
                      const Device &device = m_form->GetDevice();
                      const User &user = m_form->GetUser();
                      ChangeAndReload([device_id = device.id, user_id = user.id,
                                       token = user.token, sign_type]() -> PlainResponse {
                          return RequestContractUnsign(device_id, user_id, token, sign_type);
                      });
                  });
}

void PageManagement::ConfirmUnsign(const QString &text, std::function<void()> confirmed)
{
    m_form->ShowCovers(true);
    NoticeTexts texts;
    texts.title = QStringLiteral("提示");
    texts.message = text;
    texts.ok = QStringLiteral("确定");
    texts.cancel = QStringLiteral("取消");
    m_form->OpenFormNotice(texts, [this, confirmed = std::move(confirmed)](int result) {
        m_form->ShowCovers(false);
        qbase::LogPrintHooked(14, kPagesSource, __LINE__, "user select [%d]", result);
        if (result == CNoticeWnd::kOk)
            confirmed();
    });
}

const NotifyRow kErrorRows[]
    = {NotifyRowOf<PageError>("click", "ok", &PageError::OnOk), kNotifyEndRow};
const NotifyTable PageError::kNotifyTable{&CNotifyPump::kNotifyTable, kErrorRows};

bool PageError::FindControls()
{
    return (m_message = Find("errmsg")) != nullptr;
}

void PageError::OnOk(TNotifyUI &)
{
    CloseWindow();
}

const NotifyRow kSuccessRows[]
    = {NotifyRowOf<PageSuccess>("click", "ok", &PageSuccess::OnOk), kNotifyEndRow};
const NotifyTable PageSuccess::kNotifyTable{&CNotifyPump::kNotifyTable, kSuccessRows};

void PageSuccess::OnOk(TNotifyUI &)
{
    CloseWindow();
}

const NotifyRow kUnknownRows[] = {NotifyRowOf<PageUnknown>("click", "ok", &PageUnknown::OnOk),
                                  NotifyRowOf<PageUnknown>("click", "refresh",
                                                           &PageUnknown::OnRefresh),
                                  kNotifyEndRow};
const NotifyTable PageUnknown::kNotifyTable{&CNotifyPump::kNotifyTable, kUnknownRows};

bool PageUnknown::FindControls()
{
    m_description = Find("unknowndesc");
    m_message = Find("errmsg");
    return m_description && m_message;
}

void PageUnknown::Show(const QString &text, std::function<void()> retry)
{
    m_description->SetText(text);
    m_retry = std::move(retry);
}

void PageUnknown::OnOk(TNotifyUI &)
{
    CloseWindow();
}

void PageUnknown::OnRefresh(TNotifyUI &)
{
    if (m_retry)
        m_retry();
}
