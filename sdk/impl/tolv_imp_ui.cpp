// The core's services to the library's windows: the DPI and the owner-window event hooks.
#include "tolv_imp.h"

#include "posted_message.h"
#include "qlog.h"
#include "win_event_hook_handler.h"
#include "window.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {
constexpr char kTolvImpUiSource[] = "impl\\tolv_imp";
}

int CTolvImp::GetDpi() const
{
    int dpi = 96;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        dpi = int(screen->logicalDotsPerInchX() + 0.5);
    qbase::LogPrintHooked(14, kTolvImpUiSource, __LINE__, "current DPI is [%d]", dpi);
    const int zoom = GetIntOption("__tolv_option_force_zoom");
    if (zoom != 0 && zoom != 100) {
        qbase::LogPrintHooked(14, kTolvImpUiSource, __LINE__, "game use force zoom level[%d]", zoom);
        dpi = zoom * 96 / 100;
    }
    static constexpr int kSteps[] = {96, 120, 144, 168, 192};
    const auto step = std::lower_bound(std::begin(kSteps), std::end(kSteps), dpi);
    dpi = step == std::end(kSteps) ? 192 : *step;
    qbase::LogPrintHooked(14, kTolvImpUiSource, __LINE__, "actual use DPI [%d]", dpi);
    return dpi;
}

WinEventHookRegistry &CTolvImp::GetWinEventHookHandler()
{
    if (!m_winEvents) {
        m_winEvents = std::make_unique<WinEventHookRegistry>(
            CreateInProcessWinEventSource(&Tolv_DuiLib::CWindowWnd::QWindowFromHandle,
                                          CreateXcbWinEventSource()),
            [](std::uint64_t window, std::uint32_t message, std::uintptr_t wparam,
               std::intptr_t lparam) { return tkit::PostMessage(window, message, wparam, lparam); });
    }
    return *m_winEvents;
}
