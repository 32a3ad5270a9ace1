// Stand-in for the accessibility event hooks of Windows (SetWinEventHook out of context,
// UnhookWinEvent, GetWindowThreadProcessId): the changes of another window reported to the
// thread that installed the hook. The event ids stay the Windows ones:
//   32779 EVENT_OBJECT_LOCATIONCHANGE   32770 EVENT_OBJECT_SHOW   32771 EVENT_OBJECT_HIDE
//   22 EVENT_SYSTEM_MINIMIZESTART       23 EVENT_SYSTEM_MINIMIZEEND
// Windows are X11 window ids. The X11 source keeps its own X connection, selects
// StructureNotify and PropertyChange on each watched window and reads the events on the thread
// that made it (through its Qt event loop): ConfigureNotify -> 32779, MapNotify -> 32770,
// UnmapNotify -> 32771, _NET_WM_STATE_HIDDEN set -> 22, cleared -> 23.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class WinEventSource
{
public:
    using HookHandle = std::uintptr_t;
    // (hook, event, window, object id, child id); 0, 0 name the window itself.
    using Procedure = std::function<void(HookHandle, std::uint32_t, std::uint64_t, std::int32_t,
                                         std::int32_t)>;

    virtual ~WinEventSource() = default;
    // Whether the window exists (the design's "thread id is not 0").
    virtual bool WindowExists(std::uint64_t window) = 0;
    // Reports the events from `first` to `last` of the window (and, on Windows, of its thread)
    // to `procedure`; 0 when no hook can be set.
    virtual HookHandle SetHook(std::uint32_t first, std::uint32_t last, std::uint64_t window,
                               Procedure procedure) = 0;
    virtual void Unhook(HookHandle hook) = 0;
};

// The X11 source on the display of $DISPLAY; without one no window exists and no hook is set.
std::unique_ptr<WinEventSource> CreateXcbWinEventSource();

class QWindow;

// Owners that are windows of this process (a Qt game, a widget of the game's UI thread): the
// window that `resolve` finds for a handle is watched through an event filter on its QWindow
// (move or resize -> 32779, show -> 32770, hide -> 32771, minimised -> 22, restored -> 23), on
// the thread that owns it. Handles that `resolve` does not know go to `fallback`.
std::unique_ptr<WinEventSource>
CreateInProcessWinEventSource(std::function<QWindow *(std::uint64_t)> resolve,
                              std::unique_ptr<WinEventSource> fallback);
