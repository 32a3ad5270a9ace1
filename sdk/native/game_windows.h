// The game's top-level windows, where the design enumerates a thread's windows and asks whether a
// handle is still a window, visible, minimised, where it lies and what its caption is.
//
// The Linux layer lists the process's own Qt top-level windows that are not the library's; when
// there are none, the X11 client windows whose _NET_WM_PID is this process (the window
// manager's _NET_CLIENT_LIST, or the root's children on a server without one; minimised means
// _NET_WM_STATE_HIDDEN). Without a display the list is empty. X11 knows no thread ownership, so
// "the calling thread's windows" are the process's. Qt windows are read only on the Qt GUI thread.
#pragma once

#include "ProcessWideLayer.h"

#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GameWindow
{
    std::uint64_t handle = 0; // a Qt window id or an X11 window id
    bool visible = false;     // shown; a minimised window still counts as shown
    bool minimised = false;
    QRect frame;              // the window rectangle, frame included
    QRect restored;           // the rectangle it takes when restored (the frame unless minimised)
    std::string caption;      // UTF-8
};

class LinuxGameWindows;

class GameWindows : public platform::ProcessWideLayer<GameWindows, LinuxGameWindows>
{
public:
    virtual ~GameWindows() = default;
    // The top-level windows in stacking or creation order, the library's own left out.
    virtual std::vector<GameWindow> List() const = 0;
    // The window a handle names, the library's included; nothing when it is no window (any more).
    virtual std::optional<GameWindow> Describe(std::uint64_t handle) const = 0;
};

// The dynamic property the library's windows carry on their top-level widget.
inline constexpr char kLibraryWindowProperty[] = "tolvLibraryWindow";

class LinuxGameWindows : public GameWindows
{
public:
    std::vector<GameWindow> List() const override;
    std::optional<GameWindow> Describe(std::uint64_t handle) const override;
};
