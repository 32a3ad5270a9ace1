// Notification pumps: a class declares a static table of rows (event kind, control name,
// handler) chained to its base's table; CNotifyPump::NotifyPump looks a notification up. A
// page registered with AddVirtualWnd takes the notifications of controls inside the container
// whose virtualwnd names it. Lookup: a registered page first; then, table by table from the
// class up, a row with the same kind and name wins at once, else the last row of that kind with
// an empty name; no row leaves the notification unhandled.
#pragma once

#include "ui_defs.h"

#include <QHash>

namespace Tolv_DuiLib {

class CNotifyPump;

struct NotifyRow
{
    enum : unsigned { kEnd = 0, kWParamLParam = 1, kNotify = 2 };
    using Handler = void (CNotifyPump::*)(TNotifyUI &);

    const char *type;    // empty on the end row
    const char *control; // empty: any control
    unsigned signature;  // kNotify; kEnd ends the table
    Handler handler;
};

struct NotifyTable
{
    const NotifyTable *base;
    const NotifyRow *rows;
};

// A row for a handler of class T (which derives from CNotifyPump).
template<class T>
constexpr NotifyRow NotifyRowOf(const char *type, const char *control,
                                void (T::*handler)(TNotifyUI &))
{
    return NotifyRow{type, control, NotifyRow::kNotify, static_cast<NotifyRow::Handler>(handler)};
}
constexpr NotifyRow kNotifyEndRow{"", "", NotifyRow::kEnd, nullptr};

class CNotifyPump
{
public:
    virtual ~CNotifyPump() = default;

    bool AddVirtualWnd(const QString &name, CNotifyPump *page);
    bool RemoveVirtualWnd(const QString &name);
    // True when a row handled the notification.
    bool NotifyPump(TNotifyUI &msg);

    // The pump's own table: only the end row.
    static const NotifyTable kNotifyTable;

protected:
    virtual const NotifyTable *GetNotifyTable() const { return &kNotifyTable; }

private:
    bool LoopDispatch(TNotifyUI &msg);

    QHash<QString, CNotifyPump *> m_virtualWnds;
};

} // namespace Tolv_DuiLib
