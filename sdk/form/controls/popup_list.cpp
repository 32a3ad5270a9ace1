#include "popup_list.h"

#include "control_utils.h"
#include "dialog_builder.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Tolv_DuiLib;

namespace {

RecentUsersCallbacks WithTags(const PopupListCallbacks &callbacks)
{
    RecentUsersCallbacks tagged;
    tagged.onHide = callbacks.onHide;
    tagged.confirmDelete = callbacks.confirmDelete;
    if (callbacks.onSelect)
        tagged.onSelect = [f = callbacks.onSelect](const QString &text, int) {
            f(text);
        };
    if (callbacks.onDelete)
        tagged.onDelete = [f = callbacks.onDelete](const QString &text, int) {
            f(text);
        };
    return tagged;
}

} // namespace

// --- CPopupListUI

void CPopupListUI::Hide()
{
    if (!IsVisible())
        return;
    SetVisible(false);
    if (m_callbacks.onHide)
        m_callbacks.onHide();
}

void CPopupListUI::FitHeight()
{
    int height = 0;
    for (CControlUI *row : m_items)
        height += row->GetFixedHeight();
    const QMargins inset = GetInset();
    height = std::min(height + inset.top() + inset.bottom(), GetMaxHeight());
    SetFixedHeightPixels(*this, height);
}

// The row may be the sender of the notification being delivered (its delete button), so it
// leaves the tree at once and is deleted once that delivery is over.
void CPopupListUI::RemoveRow(CControlUI *row)
{
    if (GetItemIndex(row) < 0)
        return;
    Remove(row, true);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [row] { delete row; }, Qt::QueuedConnection);
    FitHeight();
}

void CPopupListUI::RemoveAll()
{
    CVerticalLayoutUI::RemoveAll();
    FitHeight();
}

COptionUI *CPopupListUI::RowOption(CControlUI *row) const
{
    return FindChild<COptionUI>(row, GetOptionName());
}

void CPopupListUI::ActivateCurrent()
{
    CControlUI *row = GetItemAt(m_currentIndex);
    if (!row || !row->IsVisible() || !row->IsEnabled())
        return;
    if (COptionUI *option = RowOption(row))
        option->Activate();
}

void CPopupListUI::MoveSelection(bool down)
{
    const int count = GetCount();
    if (count == 0)
        return;
    int index = m_currentIndex + (down ? 1 : -1);
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    m_currentIndex = index;
    for (int i = index; i >= 0 && i < count; i += down ? 1 : -1) {
        CControlUI *row = GetItemAt(i);
        COptionUI *option = RowOption(row);
        if (row->IsVisible() && row->IsEnabled() && option) {
            option->Selected(true);
            m_currentIndex = i;
            break;
        }
    }
    ScrollIntoView(GetItemAt(m_currentIndex));
}

void CPopupListUI::ScrollIntoView(CControlUI *row)
{
    const QMargins inset = GetInset();
    const int visibleTop = m_rcItem.top() + inset.top();
    const int visibleBottom = m_rcItem.top() + m_rcItem.height() - inset.bottom();
    const QRect &rc = row->GetPos();
    const int rowBottom = rc.top() + rc.height();
    if (rowBottom > visibleBottom)
        SetScrollPos(GetScrollPos() + rowBottom - visibleBottom);
    else if (rc.top() < visibleTop)
        SetScrollPos(GetScrollPos() - (visibleTop - rc.top()));
}

void CPopupListUI::DoEvent(TEventUI &event)
{
    if (event.Type == UIEVENT_KEYDOWN) {
        switch (event.chKey) {
        case VK_RETURN:
            ActivateCurrent();
            return;
        case VK_UP:
            MoveSelection(false);
            return;
        case VK_DOWN:
            MoveSelection(true);
            return;
        default:
            break;
        }
    }
    CVerticalLayoutUI::DoEvent(event);
}

CControlUI *CPopupListUI::CreateItem()
{
    CDialogBuilder builder;
    return builder.Create(GetItemLayout(), nullptr, m_pManager);
}

void CPopupListUI::AppendRow(CControlUI *row)
{
    const QString deleteName = GetDeleteButtonName();
    CControlUI *deleteButton = deleteName.isEmpty() ? nullptr : FindChild(row, deleteName);
    for (CControlUI *control : {static_cast<CControlUI *>(RowOption(row)), deleteButton}) {
        if (control)
            control->OnNotify += [this, row](void *msg) {
                return OnRowNotify(*static_cast<TNotifyUI *>(msg), row);
            };
    }
    Add(row);
    FitHeight();
}

bool CPopupListUI::OnRowNotify(const TNotifyUI &msg, CControlUI *row)
{
    if (msg.sType != QLatin1String("click") || !msg.pSender)
        return true;
    const QString text = row->GetUserData();
    const int tag = int(row->GetTag());
    if (msg.pSender->GetName() == GetOptionName()) {
        if (m_callbacks.onSelect)
            m_callbacks.onSelect(text, tag);
        Hide();
    } else if (msg.pSender->GetName() == GetDeleteButtonName()) {
        // The answer comes later: the row is looked up again then.
        const auto remove = [this, text, tag] {
            if (m_callbacks.onDelete)
                m_callbacks.onDelete(text, tag);
            RemoveRow(FindRow(text, tag));
        };
        if (m_callbacks.confirmDelete)
            m_callbacks.confirmDelete(remove);
        else
            remove();
    }
    return true;
}

CControlUI *CPopupListUI::FindRow(const QString &text, int tag) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI *row = GetItemAt(i);
        if (row && row->GetUserData() == text && int(row->GetTag()) == tag)
            return row;
    }
    return nullptr;
}

// --- CPelvHistoryListUI

QString CPelvHistoryListUI::GetItemLayout() const
{
    return QStringLiteral("layout/pelv_history_list_item.xml");
}

QString CPelvHistoryListUI::GetOptionName() const
{
    return QStringLiteral("pelv_history_list_item_option");
}

QString CPelvHistoryListUI::GetDeleteButtonName() const
{
    return QStringLiteral("pelv_history_list_item_delete");
}

void CPelvHistoryListUI::SetCallbacks(const PopupListCallbacks &callbacks)
{
    SetRowCallbacks(WithTags(callbacks));
}

void CPelvHistoryListUI::AddItem(const QString &name, const QString &userData)
{
    if (name.isEmpty() || userData.isEmpty())
        return;
    CControlUI *row = CreateItem();
    if (!row)
        return;
    if (CControlUI *label = FindChild(row, QStringLiteral("pelv_history_list_item_name")))
        label->SetText(name);
    row->SetUserData(userData);
    AppendRow(row);
}

// --- CMobileHistoryListUI

QString CMobileHistoryListUI::GetItemLayout() const
{
    return QStringLiteral("layout/mobile_history_list_item.xml");
}

QString CMobileHistoryListUI::GetOptionName() const
{
    return QStringLiteral("mobile_history_list_item_option");
}

QString CMobileHistoryListUI::GetDeleteButtonName() const
{
    return QStringLiteral("mobile_history_list_item_delete");
}

void CMobileHistoryListUI::SetCallbacks(const MobileHistoryCallbacks &callbacks)
{
    SetRowCallbacks(WithTags(callbacks));
    m_split = callbacks.split;
}

void CMobileHistoryListUI::AddItem(const QString &name, const QString &userData)
{
    if (name.isEmpty() || userData.isEmpty())
        return;
    CControlUI *row = CreateItem();
    if (!row)
        return;
    QString code;
    QString display = name;
    if (m_split)
        m_split(name, code, display);
    if (CControlUI *label = FindChild(row, QStringLiteral("mobile_history_list_item_ctcode"))) {
        if (code.isEmpty())
            label->SetVisible(false);
        else
            label->SetText(QLatin1Char('+') + code);
    }
    if (CControlUI *label = FindChild(row, QStringLiteral("mobile_history_list_item_name")))
        label->SetText(display);
    row->SetUserData(userData);
    AppendRow(row);
}

// --- CRecentUsersListUI

QString CRecentUsersListUI::GetItemLayout() const
{
    return QStringLiteral("layout/recent_user_list_item.xml");
}

QString CRecentUsersListUI::GetOptionName() const
{
    return QStringLiteral("recent_user_list_item_option");
}

QString CRecentUsersListUI::GetDeleteButtonName() const
{
    return QStringLiteral("recent_user_list_item_delete");
}

void CRecentUsersListUI::AddItem(const RecentUserItem &item, int tag)
{
    if (item.icon.isEmpty() || item.displayText.isEmpty() || item.userData.isEmpty())
        return;
    CControlUI *row = CreateItem();
    if (!row)
        return;
    if (CControlUI *icon = FindChild(row, QStringLiteral("recent_user_list_item_icon")))
        icon->SetBkImage(item.icon);
    row->SetUserData(item.userData);
    row->SetTag(std::uintptr_t(tag));
    if (CControlUI *option = FindChild(row, GetOptionName()))
        option->SetText(item.displayText);
    if (!item.platformIcon.isEmpty()) {
        if (CControlUI *icon
            = FindChild(row, QStringLiteral("recent_user_list_item_platform_icon")))
            icon->SetBkImage(item.platformIcon);
    }
    AppendRow(row);
}
