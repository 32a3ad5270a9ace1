#include "country_code_list.h"

#include "control_utils.h"
#include "dialog_builder.h"
#include "dialog_builder_callback_ex.h"
#include "mcount_impl.h"
#include "paint_manager.h"

using namespace Tolv_DuiLib;

namespace {

const QString kOptionName = QStringLiteral("countrycodeoption");
const QString kNameLabel = QStringLiteral("countrycodelabel1");
const QString kCodeLabel = QStringLiteral("countrycodelabel2");
constexpr int kPlaceholderRows = 7;

// The entry split at its first space; an entry without one gives itself twice.
std::pair<QString, QString> SplitEntry(const QString &entry)
{
    const int space = entry.indexOf(QLatin1Char(' '));
    if (space < 0)
        return {entry, entry};
    return {entry.left(space), entry.mid(space + 1)};
}

} // namespace

QStringList FormatCountryEntries(const CountryList &countries)
{
    QStringList entries;
    for (const auto &country : countries)
        entries << QString::fromStdString(country.second) + QStringLiteral(" +")
                       + QString::number(country.first);
    return entries;
}

// --- CCountryCodeListItemUI

std::uint32_t CCountryCodeListItemUI::ResolveColor(int id) const
{
    if (id > 255)
        return 0;
    const QColor color = m_pManager->GetColor(id);
    return color.isValid() ? color.rgba() : 0;
}

void CCountryCodeListItemUI::SetAttribute(const QString &name, const QString &value)
{
    const bool hot = name == QLatin1String("itemhottextcolor");
    if (!hot && name != QLatin1String("itemtextcolor")) {
        CContainerUI::SetAttribute(name, value);
        return;
    }
    const int id = value.toInt();
    (hot ? m_hotId : m_normalId) = id;
    if (m_pManager)
        (hot ? m_hotColor : m_normalColor) = ResolveColor(id);
}

void CCountryCodeListItemUI::ShowHotColor(bool hot)
{
    const int id = hot ? m_hotId : m_normalId;
    const std::uint32_t color = hot ? m_hotColor : m_normalColor;
    if (id == -1 || color == kNoColor)
        return;
    for (CLabelUI *label : m_labels) {
        label->SetTextColor(color);
        label->Invalidate();
    }
}

// --- CCountryCodeOptionUI

void CCountryCodeOptionUI::DoEvent(TEventUI &event)
{
    if (m_owner && (event.Type == UIEVENT_MOUSEENTER || event.Type == UIEVENT_MOUSELEAVE))
        m_owner->ShowHotColor(event.Type == UIEVENT_MOUSEENTER);
    COptionUI::DoEvent(event);
}

// --- CCountryCodeListUI

CCountryCodeListUI::CCountryCodeListUI()
{
    for (int i = 0; i < kPlaceholderRows; ++i)
        AddItem(QStringLiteral("  "));
}

void CCountryCodeListUI::Fill(const CountryList &countries)
{
    FillWith(countries, &CCountryCodeListUI::AddItem);
}

void CCountryCodeListUI::FillAas(const CountryList &countries)
{
    FillWith(countries, &CCountryCodeListUI::AddAasItem);
}

void CCountryCodeListUI::FillWith(const CountryList &countries,
                                  void (CCountryCodeListUI::*add)(const QString &))
{
    if (m_filled)
        return;
    RemoveAll();
    m_entries = FormatCountryEntries(countries);
    for (const QString &entry : qAsConst(m_entries))
        (this->*add)(entry);
    m_filled = true;
}

void CCountryCodeListUI::AddItem(const QString &entry)
{
    AddRow(QStringLiteral("layout/country_code_list_item.xml"), entry, true);
}

void CCountryCodeListUI::AddAasItem(const QString &entry)
{
    AddRow(QStringLiteral("layout/aas_layout/country_list_item.xml"), entry, false);
}

void CCountryCodeListUI::AddRow(const QString &layout, const QString &entry, bool hoverLabels)
{
    CDialogBuilder builder;
    CControlUI *root = builder.Create(layout, &CDialogBuilderCallbackEx::Instance(), m_pManager);
    auto *item = dynamic_cast<CCountryCodeListItemUI *>(root);
    if (!item) {
        delete root;
        return;
    }
    const auto [name, code] = SplitEntry(entry);
    if (auto *label = FindChild<CLabelUI>(item, kNameLabel)) {
        label->SetText(name);
        if (hoverLabels)
            item->AddLabel(label);
    }
    if (hoverLabels) {
        if (auto *label = FindChild<CLabelUI>(item, kCodeLabel)) {
            label->SetText(code);
            item->AddLabel(label);
        }
    }
    if (auto *option = FindChild<CCountryCodeOptionUI>(item, kOptionName)) {
        option->SetUserData(entry);
        option->SetOwnerItem(item);
    }
    Add(item);
}

// Only a click of a row takes a country: the option's "selectchanged" that follows the click
// would otherwise take it, and count it, a second time.
bool CCountryCodeListUI::OnNotify(TNotifyUI &msg)
{
    if (msg.sType != QLatin1String("click"))
        return false;
    if (!m_rcItem.contains(msg.ptMouse))
        SetVisible(false);
    else
        m_hover = true;
    if (!msg.pSender || msg.pSender->GetName() != kOptionName)
        return false;
    SetSelection(msg.pSender->GetUserData());
    SetVisible(false);
    if (!m_analyticsPage.empty())
        MCountImpl::GetInstance().RecordClick(m_analyticsPage, "change_country", false);
    return true;
}

bool CCountryCodeListUI::OnMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_MOUSEMOVE) {
        const QPoint pt = PointFromParam(lparam);
        const QRect &rc = m_rcItem;
        m_hover = pt.x() >= rc.left() && pt.x() < rc.left() + rc.width() && pt.y() >= rc.top()
                  && pt.y() <= rc.top() + rc.height();
        return true;
    }
    if (message == WM_MOUSEWHEEL) {
        const int amount = std::int16_t((wparam >> 16) & 0xFFFF) / 2;
        if (m_hover && GetCount() > 0 && amount != 0)
            SetScrollPos(GetScrollPos() - amount);
        return true;
    }
    return false;
}

void CCountryCodeListUI::SetSelection(const QString &entry)
{
    std::tie(m_name, m_code) = SplitEntry(entry);
}

void CCountryCodeListUI::SelectByCode(const QString &digits)
{
    if (!m_filled)
        return;
    for (const QString &entry : qAsConst(m_entries)) {
        const int plus = entry.indexOf(QLatin1Char('+'));
        if ((plus < 0 ? entry : entry.mid(plus + 1)) != digits)
            continue;
        SetSelection(entry);
        for (int i = 0; i < GetCount(); ++i) {
            auto *option = FindChild<CCountryCodeOptionUI>(GetItemAt(i), kOptionName);
            if (option && option->GetUserData() == entry) {
                option->Selected(true);
                break;
            }
        }
        return;
    }
}
