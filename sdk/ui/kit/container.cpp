#include "container.h"

#include "paint_manager.h"

#include <QPainter>

#include <algorithm>

namespace Tolv_DuiLib {

static int Clamp(int value, int low, int high)
{
    return std::max(low, std::min(value, std::max(low, high)));
}

// --- CContainerUI

CContainerUI::~CContainerUI()
{
    for (CControlUI *item : m_items)
        delete item;
}

bool CContainerUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "Container") || CControlUI::IsKindOf(name);
}

CControlUI *CContainerUI::GetItemAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[size_t(index)] : nullptr;
}

int CContainerUI::GetItemIndex(CControlUI *control) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), control);
    return found == m_items.end() ? -1 : int(found - m_items.begin());
}

bool CContainerUI::SetItemIndex(CControlUI *control, int index)
{
    const int from = GetItemIndex(control);
    if (from < 0 || index < 0 || index >= GetCount())
        return false;
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + index, control);
    NeedUpdate();
    return true;
}

bool CContainerUI::Add(CControlUI *control)
{
    return AddAt(control, GetCount());
}

bool CContainerUI::AddAt(CControlUI *control, int index)
{
    if (!control || index < 0 || index > GetCount())
        return false;
    m_items.insert(m_items.begin() + index, control);
    control->SetManager(m_pManager, this, m_pManager != nullptr);
    control->SetInternVisible(IsVisible());
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI *control, bool doNotDestroy)
{
    const int index = GetItemIndex(control);
    if (index < 0)
        return false;
    m_items.erase(m_items.begin() + index);
    if (doNotDestroy) {
        // The whole subtree leaves the window: no focus, hot or pressed control, timer or
        // option group may still point into it.
        if (m_pManager) {
            control->FindControl(
                [this](CControlUI *c) {
                    m_pManager->ReapObjects(c);
                    return false;
                },
                UIFIND_ALL);
        }
        control->SetManager(nullptr, nullptr, false);
    } else {
        delete control;
    }
    NeedUpdate();
    return true;
}

void CContainerUI::RemoveAll()
{
    std::vector<CControlUI *> items;
    items.swap(m_items);
    for (CControlUI *item : items)
        delete item;
    m_scrollPos = 0;
    NeedUpdate();
}

QMargins CContainerUI::GetInset() const
{
    return QMargins(Scale(m_rcInset.left()), Scale(m_rcInset.top()), Scale(m_rcInset.right()),
                    Scale(m_rcInset.bottom()));
}

int CContainerUI::GetChildPadding() const
{
    return Scale(m_iChildPadding);
}

void CContainerUI::SetScrollPos(int pos)
{
    const int clamped = Clamp(pos, 0, m_scrollRange);
    if (clamped == m_scrollPos)
        return;
    m_scrollPos = clamped;
    SetPos(m_rcItem);
}

void CContainerUI::SetVisible(bool visible)
{
    CControlUI::SetVisible(visible);
    for (CControlUI *item : m_items)
        item->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool visible)
{
    CControlUI::SetInternVisible(visible);
    for (CControlUI *item : m_items)
        item->SetInternVisible(IsVisible());
}

void CContainerUI::SetManager(CPaintManagerUI *manager, CControlUI *parent, bool init)
{
    for (CControlUI *item : m_items)
        item->SetManager(manager, this, init);
    CControlUI::SetManager(manager, parent, init);
}

QRect CContainerUI::InnerRect() const
{
    return m_rcItem.marginsRemoved(GetInset());
}

void CContainerUI::PlaceFloatChildren()
{
    for (CControlUI *item : m_items) {
        if (item->IsVisible() && item->IsFloat())
            item->SetFloatPosIn(m_rcItem);
    }
}

int CContainerUI::LayoutLinear(bool vertical)
{
    const QRect inner = InnerRect();
    const int along = vertical ? inner.height() : inner.width();
    const int across = vertical ? inner.width() : inner.height();
    const int gap = GetChildPadding();

    struct Placed
    {
        CControlUI *control;
        QSize estimate;
        QMargins padding;
        bool adjustable;
    };
    std::vector<Placed> placed;
    int used = 0;
    int adjustables = 0;
    for (CControlUI *item : m_items) {
        if (!item->IsVisible() || item->IsFloat())
            continue;
        const QMargins padding = item->GetPadding();
        const int padAlong
            = vertical ? padding.top() + padding.bottom() : padding.left() + padding.right();
        const int padAcross
            = vertical ? padding.left() + padding.right() : padding.top() + padding.bottom();
        const QSize available
            = vertical ? QSize(across - padAcross, along) : QSize(along, across - padAcross);
        QSize estimate = item->EstimateSize(available);
        const int length = vertical ? estimate.height() : estimate.width();
        const bool adjustable = length == 0;
        if (adjustable) {
            ++adjustables;
        } else {
            const int clamped = vertical ? Clamp(length, item->GetMinHeight(), item->GetMaxHeight())
                                         : Clamp(length, item->GetMinWidth(), item->GetMaxWidth());
            (vertical ? estimate.rheight() : estimate.rwidth()) = clamped;
            used += clamped;
        }
        used += padAlong;
        placed.push_back(Placed{item, estimate, padding, adjustable});
    }
    if (placed.size() > 1)
        used += gap * int(placed.size() - 1);
    const int rest = std::max(along - used, 0);
    const int share = adjustables ? rest / adjustables : 0;

    int cursor = vertical ? inner.top() - m_scrollPos : inner.left();
    int adjustableSeen = 0;
    for (const Placed &p : placed) {
        int length = vertical ? p.estimate.height() : p.estimate.width();
        if (p.adjustable) {
            ++adjustableSeen;
            length = adjustableSeen == adjustables ? rest - share * (adjustables - 1) : share;
            length = vertical ? Clamp(length, p.control->GetMinHeight(), p.control->GetMaxHeight())
                              : Clamp(length, p.control->GetMinWidth(), p.control->GetMaxWidth());
        }
        const int padAcross = vertical ? p.padding.left() + p.padding.right()
                                       : p.padding.top() + p.padding.bottom();
        int breadth = vertical ? p.estimate.width() : p.estimate.height();
        if (breadth == 0)
            breadth = across - padAcross;
        breadth = vertical ? Clamp(breadth, p.control->GetMinWidth(), p.control->GetMaxWidth())
                           : Clamp(breadth, p.control->GetMinHeight(), p.control->GetMaxHeight());
        if (vertical) {
            cursor += p.padding.top();
            p.control->SetPos(QRect(inner.left() + p.padding.left(), cursor, breadth, length));
            cursor += length + p.padding.bottom() + gap;
        } else {
            cursor += p.padding.left();
            p.control->SetPos(QRect(cursor, inner.top() + p.padding.top(), length, breadth));
            cursor += length + p.padding.right() + gap;
        }
    }
    PlaceFloatChildren();
    return used + (adjustables ? rest : 0);
}

void CContainerUI::UpdateScroll(int needed)
{
    const int range = m_bVScroll ? std::max(needed - InnerRect().height(), 0) : 0;
    m_scrollRange = range;
    if (m_scrollPos > range) {
        m_scrollPos = range;
        SetPos(m_rcItem);
    }
}

void CContainerUI::SetPos(const QRect &rc)
{
    CControlUI::SetPos(rc);
    const QRect inner = InnerRect();
    for (CControlUI *item : m_items) {
        if (!item->IsVisible())
            continue;
        if (item->IsFloat()) {
            item->SetFloatPosIn(m_rcItem);
            continue;
        }
        const QMargins padding = item->GetPadding();
        QRect area = inner.marginsRemoved(padding);
        const QSize estimate = item->EstimateSize(area.size());
        if (estimate.width() > 0)
            area.setWidth(Clamp(estimate.width(), item->GetMinWidth(), item->GetMaxWidth()));
        if (estimate.height() > 0)
            area.setHeight(Clamp(estimate.height(), item->GetMinHeight(), item->GetMaxHeight()));
        item->SetPos(area);
    }
}

void CContainerUI::SetAttribute(const QString &name, const QString &value)
{
    if (name == QLatin1String("inset"))
        SetInset(ParseMargins(value));
    else if (name == QLatin1String("childpadding"))
        SetChildPadding(value.toInt());
    else if (name == QLatin1String("vscrollbar"))
        m_bVScroll = ParseBool(value);
    else
        CControlUI::SetAttribute(name, value);
}

CControlUI *CContainerUI::FindControl(const FindProc &proc, UINT flags)
{
    if (!Matches(flags & ~UIFIND_HITTEST))
        return nullptr;
    const bool selfAccepted = (flags & UIFIND_HITTEST) ? m_bMouseEnabled && proc(this) : proc(this);
    if (!(flags & UIFIND_TOP_FIRST) && selfAccepted)
        return this;
    // A hit test looks at children inside this container's rectangle only, except floating ones.
    const bool inside = !(flags & UIFIND_HITTEST) || proc(this);
    auto search = [&](bool floating) -> CControlUI * {
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            CControlUI *item = *it;
            if (item->IsFloat() != floating || (!floating && !inside))
                continue;
            if (CControlUI *found = item->FindControl(proc, flags))
                return found;
        }
        return nullptr;
    };
    if (flags & UIFIND_TOP_FIRST) {
        if (CControlUI *found = search(true))
            return found;
        if (CControlUI *found = search(false))
            return found;
        return selfAccepted ? this : nullptr;
    }
    // Tree order: children in order, floating ones included.
    for (CControlUI *item : m_items) {
        if (CControlUI *found = item->FindControl(proc, flags))
            return found;
    }
    return nullptr;
}

void CContainerUI::DoEvent(TEventUI &event)
{
    if (event.Type == UIEVENT_SCROLLWHEEL && m_bVScroll && m_scrollRange > 0) {
        const int step = Scale(30);
        SetScrollPos(m_scrollPos + (int(event.wParam) > 0 ? -step : step));
        return;
    }
    CControlUI::DoEvent(event);
}

void CContainerUI::DoPaint(QPainter &painter, const QRect &paint)
{
    if (!paint.intersects(m_rcItem))
        return;
    CControlUI::DoPaint(painter, paint);
    painter.save();
    painter.setClipRect(InnerRect(), Qt::IntersectClip);
    for (CControlUI *item : m_items) {
        if (item->IsVisible() && !item->IsFloat())
            item->DoPaint(painter, paint);
    }
    painter.restore();
    for (CControlUI *item : m_items) {
        if (item->IsVisible() && item->IsFloat())
            item->DoPaint(painter, paint);
    }
    if (m_bVScroll && m_scrollRange > 0) {
        const QRect inner = InnerRect();
        const int width = Scale(4);
        const int thumb = std::max(
            inner.height() * inner.height() / (inner.height() + m_scrollRange), Scale(16));
        const int top = inner.top() + (inner.height() - thumb) * m_scrollPos / m_scrollRange;
        painter.fillRect(QRect(inner.right() - width, top, width, thumb), QColor(0, 0, 0, 80));
    }
}

// --- layouts

bool CVerticalLayoutUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "VerticalLayout") || CContainerUI::IsKindOf(name);
}

void CVerticalLayoutUI::SetPos(const QRect &rc)
{
    CControlUI::SetPos(rc);
    UpdateScroll(LayoutLinear(true));
}

bool CHorizontalLayoutUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "HorizontalLayout") || CContainerUI::IsKindOf(name);
}

void CHorizontalLayoutUI::SetPos(const QRect &rc)
{
    CControlUI::SetPos(rc);
    LayoutLinear(false);
}

bool CTabLayoutUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "TabLayout") || CContainerUI::IsKindOf(name);
}

bool CTabLayoutUI::Add(CControlUI *control)
{
    return AddAt(control, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI *control, int index)
{
    if (!CContainerUI::AddAt(control, index))
        return false;
    if (m_iCurSel < 0 && control->IsVisible())
        m_iCurSel = index;
    else if (index <= m_iCurSel)
        ++m_iCurSel;
    control->SetVisible(index == m_iCurSel);
    return true;
}

bool CTabLayoutUI::Remove(CControlUI *control, bool doNotDestroy)
{
    const int index = GetItemIndex(control);
    if (!CContainerUI::Remove(control, doNotDestroy))
        return false;
    if (index == m_iCurSel) {
        m_iCurSel = -1;
        SelectItem(std::min(index, GetCount() - 1));
    } else if (index < m_iCurSel) {
        --m_iCurSel;
    }
    return true;
}

bool CTabLayoutUI::SelectItem(int index)
{
    if (index < 0 || index >= GetCount())
        return false;
    if (index == m_iCurSel)
        return true;
    const int old = m_iCurSel;
    m_iCurSel = index;
    for (int i = 0; i < GetCount(); ++i)
        GetItemAt(i)->SetVisible(i == index);
    NeedUpdate();
    if (m_pManager)
        m_pManager->SendNotify(this, QStringLiteral("tabselect"), WPARAM(index), LPARAM(old));
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI *control)
{
    return SelectItem(GetItemIndex(control));
}

void CTabLayoutUI::SetPos(const QRect &rc)
{
    CControlUI::SetPos(rc);
    const QRect inner = InnerRect();
    for (CControlUI *item : m_items) {
        if (!item->IsVisible())
            continue;
        if (item->IsFloat())
            item->SetFloatPosIn(m_rcItem);
        else
            item->SetPos(inner.marginsRemoved(item->GetPadding()));
    }
}

void CTabLayoutUI::SetAttribute(const QString &name, const QString &value)
{
    if (name == QLatin1String("selectedid"))
        SelectItem(value.toInt());
    else
        CContainerUI::SetAttribute(name, value);
}

bool CTileLayoutUI::IsKindOf(const QString &name) const
{
    return KindIs(name, "TileLayout") || CContainerUI::IsKindOf(name);
}

void CTileLayoutUI::SetColumns(int columns)
{
    m_nColumns = std::max(columns, 1);
    if (m_pManager)
        SetPos(m_rcItem);
    NeedUpdate();
}

QSize CTileLayoutUI::GetItemSize() const
{
    return QSize(Scale(m_szItem.width()), Scale(m_szItem.height()));
}

void CTileLayoutUI::SetPos(const QRect &rc)
{
    CControlUI::SetPos(rc);
    const QRect inner = InnerRect();
    const int gap = GetChildPadding();
    const QSize item = GetItemSize();
    const int columns = std::max(m_nColumns, 1);
    const int cellWidth = item.width() > 0
                              ? item.width()
                              : std::max((inner.width() - gap * (columns - 1)) / columns, 0);
    std::vector<CControlUI *> tiles;
    for (CControlUI *control : m_items) {
        if (control->IsVisible() && !control->IsFloat())
            tiles.push_back(control);
    }
    int top = inner.top() - m_scrollPos;
    for (size_t row = 0; row * columns < tiles.size(); ++row) {
        const size_t first = row * columns;
        const size_t last = std::min(first + columns, tiles.size());
        int rowHeight = item.height();
        if (rowHeight <= 0) {
            for (size_t i = first; i < last; ++i) {
                const QMargins padding = tiles[i]->GetPadding();
                rowHeight
                    = std::max(rowHeight, tiles[i]->EstimateSize(QSize(cellWidth, 9999)).height()
                                              + padding.top() + padding.bottom());
            }
        }
        for (size_t i = first; i < last; ++i) {
            const int left = inner.left() + int(i - first) * (cellWidth + gap);
            tiles[i]->SetPos(
                QRect(left, top, cellWidth, rowHeight).marginsRemoved(tiles[i]->GetPadding()));
        }
        top += rowHeight + gap;
    }
    PlaceFloatChildren();
    UpdateScroll(top - gap + m_scrollPos - inner.top());
}

void CTileLayoutUI::SetAttribute(const QString &name, const QString &value)
{
    if (name == QLatin1String("columns"))
        SetColumns(value.toInt());
    else if (name == QLatin1String("itemsize"))
        SetItemSize(ParseSize(value));
    else
        CContainerUI::SetAttribute(name, value);
}

} // namespace Tolv_DuiLib
