// The edition manager: which processes count as the edition's title.
#include "LauncherMgr.h"
#include "LauncherConfig.h"
#include "PeerCopies.h"
#include "SandboxHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class LauncherMgrTest : public SandboxHomeTest
{
protected:
    // Starts a copy of the bus peer at `relative` in the sandbox; its pid.
    quint32 startCopy(const QString &relative) { return m_copies.start(path(relative)); }

    PeerCopies m_copies;
};

} // namespace

TEST_F(LauncherMgrTest, OnlyTheEditionsTitleClientsAreItsTitle)
{
    LauncherMgr *manager = LauncherMgr::instanceOf(1);
    const quint32 game = startCopy(QStringLiteral("ptr/Client/Binaries/Win64/tarnfell.exe"));
    EXPECT_FALSE(manager->isTitleProcess(game)) << "no install folder yet";

    LauncherConfig::instanceOf(1)->setInstallPath(path(QStringLiteral("ptr")));
    const struct
    {
        const char *name;
        quint32 pid;
        bool title;
    } cases[] = {
        {"game client", game, true},
        {"client", startCopy(QStringLiteral("ptr/Client/Binaries/Win64/Client.exe")), true},
        {"game client of another folder",
         startCopy(QStringLiteral("main/Client/Binaries/Win64/tarnfell.exe")), false},
        {"other program in the folder",
         startCopy(QStringLiteral("ptr/Client/Binaries/Win64/x.exe")), false},
        {"this process", quint32(QCoreApplication::applicationPid()), false},
        {"no process", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager->isTitleProcess(c.pid), c.title);
    }
    EXPECT_FALSE(LauncherMgr::instanceOf(2)->isTitleProcess(game)) << "another edition's title";
}
