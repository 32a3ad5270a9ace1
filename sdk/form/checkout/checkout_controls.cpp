#include "checkout_controls.h"

#include "control_utils.h"
#include "dialog_builder.h"
#include "dialog_builder_callback_ex.h"
#include "method_grid.h"
#include "pages/checkout_result_page.h"
#include "pages/checkout_select_page.h"
#include "pages/checkout_verify_page.h"
#include "rich_text.h"
#include "tolv_imp.h"

using namespace Tolv_DuiLib;

namespace {

constexpr int kTagCorner = 8;
constexpr int kEpayTextGap = 4;      // scaled
constexpr int kDiscountMargin = 8;   // scaled

template<class T>
CControlUI *Make()
{
    return new T;
}

void WireCheckout(CTolvImp &)
{
    AddCheckoutControlTags();
}

const bool kWired = [] {
    CTolvImp::SetUiWiring(&WireCheckout);
    return true;
}();

// The item's root built from `layout` into `item`, which takes the root's fixed size and no
// mouse input; false when the layout cannot be built.
bool BuildItem(CContainerUI &item, CPaintManagerUI *manager, const QString &layout)
{
    CDialogBuilder builder;
    CControlUI *root = builder.Create(layout, &CDialogBuilderCallbackEx::Instance(), manager);
    if (!root)
        return false;
    item.SetFixedWidth(ToSkinUnits(manager, root->GetFixedWidth()));
    item.SetFixedHeight(ToSkinUnits(manager, root->GetFixedHeight()));
    item.SetMouseEnabled(false);
    item.Add(root);
    return true;
}

} // namespace

int CCheckoutMethodGridUI::FitHeight()
{
    return FitTileRows(*this, GetCount());
}

CCheckoutMethodGridItemUI *CCheckoutMethodGridItemUI::Create(CPaintManagerUI *manager,
                                                             const CheckoutMethodTile &tile)
{
    auto *item = new CCheckoutMethodGridItemUI;
    if (!BuildItem(*item, manager, QStringLiteral("layout/checkout/checkout_method_grid_item.xml"))) {
        delete item;
        return nullptr;
    }
    item->m_option = FindChild<COptionUI>(item, QStringLiteral("paymethod_option"));
    item->m_logo = FindChild(item, QStringLiteral("paymethod_logo"));
    item->m_name = FindChild<CLabelUI>(item, QStringLiteral("paymethod_name"));
    item->m_comment = FindChild<CLabelUI>(item, QStringLiteral("paymethod_comment"));
    item->m_tag = FindChild<CLabelUI>(item, QStringLiteral("paymethod_tag"));
    const QString key = QString::fromStdString(tile.key);
    item->SetName(key);
    if (item->m_option) {
        item->m_option->Selected(tile.selected, false);
        item->m_option->SetUserData(key);
    }
    ApplyMethodTag(manager, item->m_tag, tile.tagText, tile.tagKey, kTagCorner);
    if (item->m_comment) {
        item->m_comment->SetVisible(!tile.comment.isEmpty());
        item->m_comment->SetText(tile.comment);
    }
    if (item->m_name)
        item->m_name->SetText(tile.name);
    if (item->m_logo)
        item->m_logo->SetBkImage(tile.icon);
    return item;
}

CCheckoutMethodListEpayItemUI *
CCheckoutMethodListEpayItemUI::Create(CPaintManagerUI *manager, const CheckoutEpayEntry &entry)
{
    auto *item = new CCheckoutMethodListEpayItemUI;
    if (!BuildItem(*item, manager,
                   QStringLiteral("layout/checkout/checkout_method_list_epay_item.xml"))) {
        delete item;
        return nullptr;
    }
    item->m_option = FindChild<COptionUI>(item, QStringLiteral("epay_paymethod_option"));
    item->m_logo = FindChild(item, QStringLiteral("epay_paymethod_logo"));
    auto *name = FindChild<CLabelUI>(item, QStringLiteral("epay_paymethod_name"));
    auto *discount = FindChild<CLabelUI>(item, QStringLiteral("epay_paymethod_discount"));
    auto *comment = FindChild<CLabelUI>(item, QStringLiteral("epay_paymethod_comment"));
    item->SetTag(std::uintptr_t(entry.index));
    if (item->m_option) {
        item->m_option->SetTag(std::uintptr_t(entry.index));
        item->m_option->Selected(entry.selected, false);
    }
    const int width = item->GetFixedWidth();
    const auto heightOf = [width](CLabelUI *label) {
        return label ? label->EstimateSize(QSize(width, 0)).height() : 0;
    };
    int height = 0;
    if (name) {
        name->SetText(entry.name);
        height = heightOf(name);
    }
    if (!entry.discount.isEmpty() || !entry.comment.isEmpty())
        height += item->Scale(kEpayTextGap);
    if (discount && !entry.discount.isEmpty()) {
        discount->SetVisible(true);
        discount->SetText(entry.discount);
        const int text = MeasureTextWidth(manager, discount->GetFont(), entry.discount, false);
        discount->SetFixedWidth(ToSkinUnits(manager, text) + kDiscountMargin);
        height += discount->GetFixedHeight() ? discount->GetFixedHeight() : heightOf(discount);
    }
    if (comment && !entry.comment.isEmpty()) {
        comment->SetVisible(true);
        comment->SetText(entry.comment);
        height += heightOf(comment);
    }
    SetFixedHeightPixels(*item, height);
    if (!entry.enabled) {
        for (CControlUI *control : {static_cast<CControlUI *>(item->m_option), item->m_logo,
                                    static_cast<CControlUI *>(name)}) {
            if (control)
                control->SetEnabled(false);
        }
    }
    return item;
}

void AddCheckoutControlTags()
{
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("CheckoutMethodGrid"),
                                                &Make<CCheckoutMethodGridUI>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("CheckoutSelectPage"),
                                                &Make<CCheckoutSelectPage>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("CheckoutResultPage"),
                                                &Make<CCheckoutResultPage>);
    CDialogBuilderCallbackEx::AddControlFactory(QStringLiteral("CheckoutVerifyPage"),
                                                &Make<CCheckoutVerifyPage>);
}
