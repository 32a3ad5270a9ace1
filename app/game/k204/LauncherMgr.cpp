#include "LauncherMgr.h"

#include "LauncherConfig.h"
#include "TitleUtils.h"
#include "utils/PathJoin.h"
#include "utils/TitlePaths.h"

#include <QDir>

#include <spdlog/spdlog.h>

#include <array>
#include <mutex>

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

QString LauncherMgr::gameClientPath() const
{
    const QString installPath = LauncherConfig::instanceOf(m_edition)->getInstallPath(true);
    return QDir::toNativeSeparators(
        joinPath(installPath, QString::fromLatin1(TitlePaths::gameExe)));
}

void LauncherMgr::killGame()
{
    killProcessesByImage(m_edition, gameClientPath());
}

bool LauncherMgr::isTitleProcess(quint32 pid) const
{
    const QString installPath = LauncherConfig::instanceOf(m_edition)->getInstallPath(true);
    if (installPath.isEmpty())
        return false;
    for (const char *relative : {TitlePaths::gameExe, TitlePaths::clientExe}) {
        if (isProcessOfImage(pid, joinPath(installPath, QString::fromLatin1(relative))))
            return true;
    }
    return false;
}
