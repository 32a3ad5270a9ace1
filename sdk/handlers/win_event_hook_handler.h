// The library's window-event hooks: its windows follow the game's window when it moves, hides,
// shows or is minimised. Each hook watches one window and turns its events into the posted
// message 1280 (WM_USER + 256, wParam = the event id, lParam = 0) to one window of the library.
// Registration, removal and the events all happen on the UI thread, so the map has no lock.
#pragma once

#include "win_event_source.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

class WinEventHookRegistry
{
public:
    static constexpr std::uint32_t kEventMessage = 1280;

    // Posts a window message (PostMessage); false when the window is gone.
    using PostMessageFunction = std::function<bool(std::uint64_t window, std::uint32_t message,
                                                   std::uintptr_t wParam, std::intptr_t lParam)>;

    WinEventHookRegistry(std::unique_ptr<WinEventSource> source, PostMessageFunction post);
    // Unhooks everything.
    ~WinEventHookRegistry();
    WinEventHookRegistry(const WinEventHookRegistry &) = delete;
    WinEventHookRegistry &operator=(const WinEventHookRegistry &) = delete;

    // False when a window is 0, the watched window does not exist or no hook can be set. A hook
    // handle that is registered already is logged ("duplicate hookid of SetWinEventHook") and
    // keeps its earlier entry.
    bool AddHook(std::uint32_t firstEvent, std::uint32_t lastEvent, std::uint64_t watched,
                 std::uint64_t notify);
    // Unhooks every hook whose window to notify is `notify`.
    void RemoveHooksFor(std::uint64_t notify);
    void UnhookAll();

    // The hook procedure: an event about the watched window itself (object 0, child 0) is posted
    // to the window to notify; other events are ignored.
    void WinEventProc(WinEventSource::HookHandle hook, std::uint32_t event, std::uint64_t window,
                      std::int32_t objectId, std::int32_t childId);

private:
    struct Entry
    {
        std::uint64_t notify;
        std::uint64_t watched;
    };

    std::unique_ptr<WinEventSource> m_source;
    PostMessageFunction m_post;
    std::unordered_map<WinEventSource::HookHandle, Entry> m_hooks;
};
