#include "notify_pump.h"

#include "control.h"

namespace Tolv_DuiLib {

static const NotifyRow kPumpRows[] = {kNotifyEndRow};
const NotifyTable CNotifyPump::kNotifyTable{nullptr, kPumpRows};

bool CNotifyPump::AddVirtualWnd(const QString &name, CNotifyPump *page)
{
    if (name.isEmpty() || !page || m_virtualWnds.contains(name))
        return false;
    m_virtualWnds.insert(name, page);
    return true;
}

bool CNotifyPump::RemoveVirtualWnd(const QString &name)
{
    return m_virtualWnds.remove(name) != 0;
}

bool CNotifyPump::NotifyPump(TNotifyUI &msg)
{
    if (!msg.sVirtualWnd.isEmpty()) {
        CNotifyPump *page = m_virtualWnds.value(msg.sVirtualWnd);
        if (page && page->LoopDispatch(msg))
            return true;
    }
    return LoopDispatch(msg);
}

bool CNotifyPump::LoopDispatch(TNotifyUI &msg)
{
    const QString name = msg.pSender ? msg.pSender->GetName() : QString();
    for (const NotifyTable *table = GetNotifyTable(); table; table = table->base) {
        const NotifyRow *anyControl = nullptr;
        const NotifyRow *winner = nullptr;
        for (const NotifyRow *row = table->rows; row->signature != NotifyRow::kEnd; ++row) {
            if (msg.sType != QLatin1String(row->type))
                continue;
            if (!*row->control) {
                anyControl = row;
            } else if (name == QLatin1String(row->control)) {
                winner = row;
                break;
            }
        }
        if (!winner)
            winner = anyControl;
        if (winner && winner->signature == NotifyRow::kNotify) {
            (this->*winner->handler)(msg);
            return true;
        }
    }
    return false;
}

} // namespace Tolv_DuiLib
