// The country-code drop-down of the mobile sign-in panel and the real-name registration form:
// one row per "name +code" entry, filled once from the service's country list. The owning form
// forwards its window's notifications and messages to the list while it is open.
#pragma once

#include "container.h"
#include "controls.h"

#include <QStringList>

#include <string>
#include <utility>
#include <vector>

using CountryList = std::vector<std::pair<int, std::string>>; // calling code, UTF-8 name

// "name +code" per country, in the given order.
QStringList FormatCountryEntries(const CountryList &countries);

// A row of the list: it keeps the labels that take the hover colours and those colours, given
// as ids into the window's colour table ("itemhottextcolor", "itemtextcolor").
class CCountryCodeListItemUI : public Tolv_DuiLib::CContainerUI
{
public:
    static constexpr std::uint32_t kNoColor = 0xFFFFFFFFu;

    QString GetClass() const override { return QStringLiteral("CountryCodeListItemUI"); }
    void SetAttribute(const QString &name, const QString &value) override;

    void AddLabel(Tolv_DuiLib::CLabelUI *label) { m_labels.push_back(label); }
    // Shows the hot (or the normal) colour on every kept label, when one is set.
    void ShowHotColor(bool hot);

    int GetHotColorId() const { return m_hotId; }
    std::uint32_t GetHotColor() const { return m_hotColor; }
    int GetNormalColorId() const { return m_normalId; }
    std::uint32_t GetNormalColor() const { return m_normalColor; }

private:
    std::uint32_t ResolveColor(int id) const;

    std::vector<Tolv_DuiLib::CLabelUI *> m_labels;
    int m_hotId = -1;
    std::uint32_t m_hotColor = kNoColor;
    int m_normalId = -1;
    std::uint32_t m_normalColor = kNoColor;
};

class CCountryCodeOptionUI : public Tolv_DuiLib::COptionUI
{
public:
    QString GetClass() const override { return QStringLiteral("CountryCodeOptionUI"); }
    void SetOwnerItem(CCountryCodeListItemUI *item) { m_owner = item; }
    void DoEvent(Tolv_DuiLib::TEventUI &event) override;

private:
    CCountryCodeListItemUI *m_owner = nullptr;
};

class CCountryCodeListUI : public Tolv_DuiLib::CVerticalLayoutUI
{
public:
    // Starts with seven blank rows, code "+86" and name "中国大陆".
    CCountryCodeListUI();
    QString GetClass() const override { return QStringLiteral("CountryCodeListUI"); }

    // First call of either only: the rows of the countries replace the blank ones.
    void Fill(const CountryList &countries);
    void FillAas(const CountryList &countries);
    void AddItem(const QString &entry);
    void AddAasItem(const QString &entry);

    bool OnNotify(Tolv_DuiLib::TNotifyUI &msg);
    bool OnMessage(Tolv_DuiLib::UINT message, Tolv_DuiLib::WPARAM wparam,
                   Tolv_DuiLib::LPARAM lparam);

    // Name = the entry up to its first space, code = the rest; the whole entry without a space.
    void SetSelection(const QString &entry);
    // Selects the first entry whose digits after its "+" equal `digits`; only once filled.
    void SelectByCode(const QString &digits);
    void SetAnalyticsPage(const std::string &page) { m_analyticsPage = page; }
    QString GetCountryCode() const { return m_code; }
    QString GetCountryName() const { return m_name; }

    bool IsFilled() const { return m_filled; }
    bool IsHover() const { return m_hover; }

private:
    void FillWith(const CountryList &countries, void (CCountryCodeListUI::*add)(const QString &));
    void AddRow(const QString &layout, const QString &entry, bool hoverLabels);

    QStringList m_entries;
    bool m_filled = false;
    bool m_hover = false;
    QString m_code = QStringLiteral("+86");
    QString m_name = QStringLiteral("中国大陆");
    std::string m_analyticsPage;
};
