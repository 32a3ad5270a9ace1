// The cashier's controls: the method grid of the select page (layout tag "CheckoutMethodGrid")
// and its two kinds of items, built from small item layouts; and the adding of the checkout
// layouts' tags (the grid and the three pages) to the library's builder callback.
#pragma once

#include <QColor>

#include "container.h"
#include "controls.h"

#include <QString>

#include <cstdint>

class CCheckoutMethodGridUI : public Tolv_DuiLib::CTileLayoutUI
{
public:
    QString GetClass() const override { return QStringLiteral("CheckoutMethodGridUI"); }
    // The height of the rows its tiles need (see FitTileRows); an empty grid keeps its height.
    int FitHeight();
};

// What one tile of the grid shows.
struct CheckoutMethodTile
{
    std::string key;
    QString icon; // skin image of the logo
    QString name;
    QString comment;
    QString tagText;
    QString tagKey; // "discount", another key, or empty (the layout's tag look)
    bool selected = false;
};

// A tile of the grid ("layout/checkout/checkout_method_grid_item.xml"): its name is the method
// key, and so is its option's user data.
class CCheckoutMethodGridItemUI : public Tolv_DuiLib::CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("CheckoutMethodGridItemUI"); }
    // The tile built with `manager`; null when the layout cannot be built.
    static CCheckoutMethodGridItemUI *Create(Tolv_DuiLib::CPaintManagerUI *manager,
                                             const CheckoutMethodTile &tile);
    Tolv_DuiLib::COptionUI *GetOption() const { return m_option; }
    Tolv_DuiLib::CLabelUI *GetComment() const { return m_comment; }

private:
    Tolv_DuiLib::COptionUI *m_option = nullptr;
    Tolv_DuiLib::CControlUI *m_logo = nullptr;
    Tolv_DuiLib::CLabelUI *m_name = nullptr;
    Tolv_DuiLib::CLabelUI *m_comment = nullptr;
    Tolv_DuiLib::CLabelUI *m_tag = nullptr;
};

// What one entry of the epay card's sub-method list shows.
struct CheckoutEpayEntry
{
    QString name;
    QString discount;
    QString comment;
    int index = 0; // in the full sub-method list
    bool selected = false;
    bool enabled = true;
};

// An entry of the epay card's list ("layout/checkout/checkout_method_list_epay_item.xml"): its
// tag and its option's tag are the sub-method's index; its height follows its texts.
class CCheckoutMethodListEpayItemUI : public Tolv_DuiLib::CContainerUI
{
public:
    QString GetClass() const override { return QStringLiteral("CheckoutMethodListEpayItemUI"); }
    static CCheckoutMethodListEpayItemUI *Create(Tolv_DuiLib::CPaintManagerUI *manager,
                                                 const CheckoutEpayEntry &entry);
    Tolv_DuiLib::CControlUI *GetLogo() const { return m_logo; }
    Tolv_DuiLib::COptionUI *GetOption() const { return m_option; }

private:
    Tolv_DuiLib::COptionUI *m_option = nullptr;
    Tolv_DuiLib::CControlUI *m_logo = nullptr;
};

// Adds the four checkout tags to the library's builder callback (GUI thread).
void AddCheckoutControlTags();
