// The drop-down of the bind window's country codes: BindMobileUI::CPopupListUI (rows of a
// small layout, Enter/Up/Down, the height that follows the rows) and its country-code list,
// and the builder callback that makes the list from its layout tag.
#pragma once

#include "popup_list.h"

#include "dialog_builder.h"

#include <functional>

namespace BindMobileUI {

// One row: the value given back on selection, and the two texts shown.
struct CountryCodeItem
{
    QString value;       // the dialling code without "+"
    QString displayCode; // "+" and the code
    QString name;
};

class CPopupListUI : public ::CPopupListUI
{
public:
    QString GetClass() const override { return QStringLiteral("BindPopupListUI"); }

    void SetCallbacks(std::function<void()> onHide, std::function<void(const QString &)> onSelect);
    // Adds nothing when the display code or the name is empty.
    void AddItem(const CountryCodeItem &item);
    void AdjustHeight() { FitHeight(); }

protected:
    // The rows have no delete button.
    QString GetDeleteButtonName() const override { return QString(); }
};

class CBindMobileCountryCodeList : public CPopupListUI
{
public:
    QString GetClass() const override { return QStringLiteral("BindMobileCountryCodeListUI"); }
    QString GetItemLayout() const override;
    QString GetOptionName() const override;
};

// Makes a CBindMobileCountryCodeList for "BindMobileCountryCodeList"; other tags are the
// library's.
class CDialogBuilderCallbackEx : public Tolv_DuiLib::IDialogBuilderCallback
{
public:
    Tolv_DuiLib::CControlUI *CreateControl(const QString &tag) override;
};

} // namespace BindMobileUI
