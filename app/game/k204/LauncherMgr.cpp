#include "LauncherMgr.h"

#include <spdlog/spdlog.h>

#include <array>
#include <mutex>

namespace {

// SendMessageA of the design waits without limit; a hung title must not freeze the client.
constexpr uint kSendTimeoutMs = 2000;

} // namespace

LauncherMgr::LauncherMgr(int edition)
    : m_edition(edition)
{}

LauncherMgr *LauncherMgr::instanceOf(int edition)
{
    static std::array<LauncherMgr *, 4> managers{};
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < 4; ++i)
            managers[i] = new LauncherMgr(i);
    });
    return managers[edition >= 1 && edition <= 3 ? edition : 0];
}

bool LauncherMgr::sendToGame(const QByteArray &text)
{
    SPDLOG_INFO("send to game:{}", text.toStdString());
    LRESULT result = 0;
    return platform::WindowBus::sendMessageTimeout(
               gameWindow, WM_SETTEXT, 0, LPARAM(text.constData()), kSendTimeoutMs, &result)
           && result != 0;
}
