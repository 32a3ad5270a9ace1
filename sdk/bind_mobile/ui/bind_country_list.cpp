/*
 * Fills the country drop-down and hands the chosen dialling code back to the bind window. AddItem
 * keeps the code as the row's user data beside the two visible texts, and the builder callback
 * makes the list when the layout names its tag.
 */
#include "bind_country_list.h"

#include "control_utils.h"
#include "dialog_builder_callback_ex.h"

namespace BindMobileUI {

using namespace Tolv_DuiLib;

void CPopupListUI::SetCallbacks(std::function<void()> onHide,
                                std::function<void(const QString &)> onSelect)
{
    RecentUsersCallbacks callbacks;
    callbacks.onHide = std::move(onHide);
    // The row callback also carries an int, which is dropped here. Without an onSelect the base
    // gets an empty function.
    if (onSelect)
        callbacks.onSelect = [select = std::move(onSelect)](const QString &value, int) {
            select(value);
        };
    SetRowCallbacks(std::move(callbacks));
}

void CPopupListUI::AddItem(const CountryCodeItem &item)
{
    if (item.displayCode.isEmpty() || item.name.isEmpty())
        return;
    CControlUI *row = CreateItem();
    if (!row)
        return;
    row->SetUserData(item.value);
    if (CControlUI *code = FindChild(row, QStringLiteral("bind_mobile_list_ctcode")))
        code->SetText(item.displayCode);
    if (CControlUI *name = FindChild(row, QStringLiteral("bind_mobile_list_ctname")))
        name->SetText(item.name);
    AppendRow(row);
}

QString CBindMobileCountryCodeList::GetItemLayout() const
{
    return QStringLiteral("layout/bind_mobile_layout/country_code_list_item.xml");
}

QString CBindMobileCountryCodeList::GetOptionName() const
{
    return QStringLiteral("bind_mobile_list_item_btn");
}

CControlUI *CDialogBuilderCallbackEx::CreateControl(const QString &tag)
{
    if (tag == QLatin1String("BindMobileCountryCodeList"))
        return new CBindMobileCountryCodeList;
    // The leading :: picks the global builder callback; unqualified, the name would mean this
    // class itself.
    return ::CDialogBuilderCallbackEx::Instance().CreateControl(tag);
}

} // namespace BindMobileUI
