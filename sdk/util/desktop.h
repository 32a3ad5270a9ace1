// The desktop facilities the library reaches through the Qt application of the process: its
// screens (the display monitors) and its clipboard. Both are used on the application's thread;
// without a Qt GUI application there are no monitors and no clipboard.
#pragma once

#include "host_sources.h"

#include <string>

// Monitor = screen: the rectangle is its geometry, the display mode that geometry times the
// device pixel ratio. A window's monitor is the screen holding its centre, its geometry read
// from the X server (DISPLAY).
class QtMonitorSource : public MonitorSource
{
public:
    std::vector<MonitorInfo> monitors() const override;
    std::uintptr_t monitorOfWindow(std::uint64_t window) const override;
};

// Puts the text on the clipboard; false without a Qt GUI application or off its thread.
bool CopyTextToClipboard(std::uint64_t ownerWindow, const std::u16string &text);
