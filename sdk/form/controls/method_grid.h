// The tile grids of the payment windows: CPayMethodGridUI (one tile per payment method, with a
// built-in or network logo, an optional comment line and a corner tag) and CVerifyMethodGridUI
// (one tile per verification method). Each keeps a copy of every tile's record in tile order.
#pragma once

#include "container.h"
#include "controls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct PayMethodItem
{
    std::string key; // payment-method key, e.g. "alipay"
    QString name;
    QString comment;
    QString tagText;
    QString tagKind; // "discount", another text (a recommendation), or empty
    std::string iconUrl;
    Tolv_DuiLib::COptionUI *option = nullptr; // set by the grid
};

// The skin image of a payment-method key's logo; nothing for a key without one.
std::optional<QString> GetPayMethodIconByName(const std::string &key);

// Sets the grid's height to the rows that `count` tiles need (one item height, and an item height
// and the child padding for each further row) and returns it; no tile: the height as it is.
int FitTileRows(Tolv_DuiLib::CTileLayoutUI &grid, int count);
// A method tile's corner tag: hidden without a text; else it takes the text and, when `kind` is
// not empty, the discount background ("discount") or the recommend one (any other kind) with
// corners of `corner` and the width of the text (measured with `manager`) plus 16.
void ApplyMethodTag(Tolv_DuiLib::CPaintManagerUI *manager, Tolv_DuiLib::CLabelUI *tag,
                    const QString &text, const QString &kind, int corner);

class CPayMethodGridUI : public Tolv_DuiLib::CTileLayoutUI
{
public:
    // Loads a network icon into the tile's logo control under `imageName`.
    using IconLoader = std::function<void(Tolv_DuiLib::CControlUI *logo, const std::string &iconUrl,
                                          const QString &imageName)>;

    QString GetClass() const override { return QStringLiteral("PayMethodGridUI"); }

    void AddMethod(PayMethodItem item, bool selected);
    // The record of the first selected tile; an empty record when none is selected.
    PayMethodItem GetSelection() const;
    // Activates the option of every tile of the key.
    void SelectByKey(const std::string &key);
    void Clear();
    void SetIconLoader(IconLoader loader) { m_iconLoader = std::move(loader); }
    // Sets and returns the height of the rows the records need; no records: the height as is.
    int FitHeight();

    const std::vector<PayMethodItem> &GetItems() const { return m_items; }

private:
    std::vector<PayMethodItem> m_items;
    IconLoader m_iconLoader;
};

struct VerifyMethodItem
{
    enum Kind { SecurityMobile = 0, SecurityCard = 1, OneTimeToken = 2 };
    int kind = SecurityMobile;
    QString name;
    QString extra; // kept, not shown
};

class CVerifyMethodGridUI : public Tolv_DuiLib::CTileLayoutUI
{
public:
    QString GetClass() const override { return QStringLiteral("VerifyMethodGridUI"); }

    void AddMethod(const VerifyMethodItem &item, bool selected);
    // The record of the first selected tile; kind 0 with empty texts when none is selected.
    VerifyMethodItem GetSelection() const;
    // Removes the tiles and their records together.
    void RemoveAll() override;

private:
    std::vector<VerifyMethodItem> m_items;
    std::vector<Tolv_DuiLib::COptionUI *> m_options;
};
