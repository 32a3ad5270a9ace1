// The drop-down history lists of the sign-in windows on one base, CPopupListUI: remembered
// accounts of the account system, remembered mobile numbers and recent users. Each row is a
// small layout with a selectable option and a delete button; the row's user data is its text
// and its tag an integer of the owner. The owner gives each list its callbacks (any may be
// empty) and its rows.
#pragma once

#include "container.h"
#include "controls.h"

#include <functional>

// Asks before a delete; `confirmed` runs later, once the player has confirmed.
using DeleteConfirm = std::function<void(std::function<void()> confirmed)>;

// Callbacks of the account and mobile lists; the text is the row's user data.
struct PopupListCallbacks
{
    std::function<void()> onHide;
    std::function<void(const QString &text)> onSelect;
    DeleteConfirm confirmDelete;
    std::function<void(const QString &text)> onDelete;
};

// Callbacks of the recent-users list, which also passes the row's tag.
struct RecentUsersCallbacks
{
    std::function<void()> onHide;
    std::function<void(const QString &text, int tag)> onSelect;
    DeleteConfirm confirmDelete;
    std::function<void(const QString &text, int tag)> onDelete;
};

class CPopupListUI : public Tolv_DuiLib::CVerticalLayoutUI
{
public:
    QString GetClass() const override { return QStringLiteral("PopupListUI"); }

    virtual QString GetItemLayout() const = 0;
    // Hides a visible list and then calls on-hide.
    virtual void Hide();
    virtual QString GetOptionName() const = 0;

    // Fixed height = the rows' heights and the insets, at most the maximum height.
    void FitHeight();
    // Removes one of the rows and fits the height; anything else changes nothing.
    void RemoveRow(Tolv_DuiLib::CControlUI *row);
    void ActivateCurrent();
    void MoveSelection(bool down);
    int GetCurrentIndex() const { return m_currentIndex; }

    void RemoveAll() override;
    // Enter activates the current row, Up and Down move the selection.
    void DoEvent(Tolv_DuiLib::TEventUI &event) override;

protected:
    // Empty for rows without a delete button.
    virtual QString GetDeleteButtonName() const = 0;

    // The row layout built with the list's paint manager; null when it cannot be built.
    Tolv_DuiLib::CControlUI *CreateItem();
    // Sends the notifications of the row's option and delete button to the row handler,
    // appends the row and fits the height.
    void AppendRow(Tolv_DuiLib::CControlUI *row);
    void SetRowCallbacks(RecentUsersCallbacks callbacks) { m_callbacks = std::move(callbacks); }

private:
    bool OnRowNotify(const Tolv_DuiLib::TNotifyUI &msg, Tolv_DuiLib::CControlUI *row);
    Tolv_DuiLib::COptionUI *RowOption(Tolv_DuiLib::CControlUI *row) const;
    // The row with that user data and tag; null when none.
    Tolv_DuiLib::CControlUI *FindRow(const QString &text, int tag) const;
    void ScrollIntoView(Tolv_DuiLib::CControlUI *row);

    RecentUsersCallbacks m_callbacks;
    int m_currentIndex = -1;
};

class CPelvHistoryListUI : public CPopupListUI
{
public:
    QString GetClass() const override { return QStringLiteral("PelvHistoryListUI"); }
    QString GetItemLayout() const override;
    QString GetOptionName() const override;

    // Adds nothing when the name or the user data is empty.
    void AddItem(const QString &name, const QString &userData);
    void SetCallbacks(const PopupListCallbacks &callbacks);

protected:
    QString GetDeleteButtonName() const override;
};

struct MobileHistoryCallbacks : PopupListCallbacks
{
    // Splits a stored number into its calling code and the text shown; may fill both.
    std::function<void(const QString &name, QString &code, QString &display)> split;
};

class CMobileHistoryListUI : public CPopupListUI
{
public:
    QString GetClass() const override { return QStringLiteral("MobileHistoryListUI"); }
    QString GetItemLayout() const override;
    QString GetOptionName() const override;

    // Adds nothing when the name or the user data is empty.
    void AddItem(const QString &name, const QString &userData);
    void SetCallbacks(const MobileHistoryCallbacks &callbacks);

protected:
    QString GetDeleteButtonName() const override;

private:
    std::function<void(const QString &, QString &, QString &)> m_split;
};

struct RecentUserItem
{
    QString icon; // skin image of the account kind
    QString displayText;
    QString userData;     // the row text
    QString platformIcon; // may be empty
};

class CRecentUsersListUI : public CPopupListUI
{
public:
    QString GetClass() const override { return QStringLiteral("RecentUsersListUI"); }
    QString GetItemLayout() const override;
    QString GetOptionName() const override;

    // Adds nothing when the icon, the display text or the user data is empty.
    void AddItem(const RecentUserItem &item, int tag);
    void SetCallbacks(RecentUsersCallbacks callbacks) { SetRowCallbacks(std::move(callbacks)); }

protected:
    QString GetDeleteButtonName() const override;
};
