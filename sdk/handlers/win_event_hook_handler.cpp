#include "win_event_hook_handler.h"

#include "qlog.h"

namespace {

const char kWinEventHookHandlerSource[] = "handlers\\win_event_hook_handler";

} // namespace

WinEventHookRegistry::WinEventHookRegistry(std::unique_ptr<WinEventSource> source,
                                           PostMessageFunction post)
    : m_source(std::move(source))
    , m_post(std::move(post))
{}

WinEventHookRegistry::~WinEventHookRegistry()
{
    UnhookAll();
}

bool WinEventHookRegistry::AddHook(std::uint32_t firstEvent, std::uint32_t lastEvent,
                                   std::uint64_t watched, std::uint64_t notify)
{
    if (watched == 0 || notify == 0 || !m_source->WindowExists(watched))
        return false;
    const WinEventSource::HookHandle hook = m_source->SetHook(
        firstEvent, lastEvent, watched,
        [this](WinEventSource::HookHandle handle, std::uint32_t event, std::uint64_t window,
               std::int32_t objectId, std::int32_t childId) {
            WinEventProc(handle, event, window, objectId, childId);
        });
    if (hook == 0)
        return false;
    if (!m_hooks.emplace(hook, Entry{notify, watched}).second)
        qbase::LogPrint(6, kWinEventHookHandlerSource, __LINE__, "duplicate hookid of SetWinEventHook");
    return true;
}

void WinEventHookRegistry::RemoveHooksFor(std::uint64_t notify)
{
    for (auto entry = m_hooks.begin(); entry != m_hooks.end();) {
        if (entry->second.notify == notify) {
            m_source->Unhook(entry->first);
            entry = m_hooks.erase(entry);
        } else {
            ++entry;
        }
    }
}

void WinEventHookRegistry::UnhookAll()
{
    for (const auto &entry : m_hooks)
        m_source->Unhook(entry.first);
    m_hooks.clear();
}

void WinEventHookRegistry::WinEventProc(WinEventSource::HookHandle hook, std::uint32_t event,
                                        std::uint64_t window, std::int32_t objectId,
                                        std::int32_t childId)
{
    const auto entry = m_hooks.find(hook);
    if (entry == m_hooks.end())
        return;
    if (window == entry->second.watched && objectId == 0 && childId == 0)
        m_post(entry->second.notify, kEventMessage, event, 0);
}
