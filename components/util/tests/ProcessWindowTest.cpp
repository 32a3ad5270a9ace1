#include "ProcessUtil.h"

#include "BusPeer.h"
#include "QtPrinters.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kProbe = QStringLiteral(ZG_TESTPROBE);

QString topLevel(bool visible, const QString &owner = {})
{
    return QStringLiteral("--window=kind=toplevel,class=ZgTest,title=t,visible=%1%2")
        .arg(visible ? 1 : 0)
        .arg(owner.isEmpty() ? QString() : QStringLiteral(",parent=") + owner);
}

TEST(ProcessWindow, VisibleRootOwnerOfTheProcessWindow)
{
    BusPeer owned(
        {topLevel(true), topLevel(false, QStringLiteral("@1")), QStringLiteral("--serve")});
    const QList<zg_hwnd> windows = owned.ready();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(Util::findProcessWindow(static_cast<quint32>(owned.pid())), windows[0]);

    BusPeer hidden({topLevel(false), QStringLiteral("--serve")});
    ASSERT_EQ(hidden.ready().size(), 1);
    EXPECT_EQ(Util::findProcessWindow(static_cast<quint32>(hidden.pid())), 0u);

    BusPeer messageOnly(
        {QStringLiteral("--window=kind=message,class=ZgTest,title=m"), QStringLiteral("--serve")});
    ASSERT_EQ(messageOnly.ready().size(), 1);
    EXPECT_EQ(Util::findProcessWindow(static_cast<quint32>(messageOnly.pid())), 0u);
}

TEST(ProcessWindow, ProcessWithABusWindowQuitsOnItsMessages)
{
    BusPeer peer({topLevel(true), QStringLiteral("--serve")});
    ASSERT_EQ(peer.ready().size(), 1);
    EXPECT_TRUE(Util::closeProcessWindows(static_cast<quint32>(peer.pid()), 600000, 0));
    ASSERT_TRUE(peer.waitForExit(60000));
    EXPECT_EQ(peer.exitCode(), 0);
    EXPECT_TRUE(peer.waitForText(QStringLiteral("quit")));
}

TEST(ProcessWindow, ProcessWithoutABusWindowGetsSigterm)
{
    BusPeer peer({QStringLiteral("--serve")}); // serves no window; SIGTERM ends it normally
    ASSERT_TRUE(peer.waitForText(QStringLiteral("ready")));
    EXPECT_TRUE(Util::closeProcessWindows(static_cast<quint32>(peer.pid()), 600000, 0));
    ASSERT_TRUE(peer.waitForExit(60000));
    EXPECT_EQ(peer.exitCode(), 0) << "ended by its own SIGTERM handling, not killed";
}

TEST(ProcessWindow, ProcessIgnoringSigtermIsKilledAfterTheWait)
{
    QProcess probe;
    probe.start(kProbe, {QStringLiteral("ignore-term")});
    ASSERT_TRUE(probe.waitForReadyRead(30000));
    EXPECT_TRUE(Util::closeProcessWindows(static_cast<quint32>(probe.processId()), 200, 0));
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit);
}

TEST(ProcessWindow, CloseAllEndsEveryProcessOfTheExecutable)
{
    QTemporaryDir folder;
    const QString name = QStringLiteral("zg%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                    QLatin1Char('0'));
    const QString program = folder.filePath(name);
    ASSERT_TRUE(QFile::copy(kProbe, program));
    QFile::setPermissions(program, QFile::permissions(kProbe));
    QProcess a, b, c;
    for (QProcess *probe : {&a, &b, &c}) {
        probe->start(program, {QStringLiteral("ignore-term")});
        ASSERT_TRUE(probe->waitForReadyRead(30000));
    }
    // No wait, then settling until each process has ended.
    Util::closeAllProcessesOfExecutable(name, 0, 600000, false, false, 5);
    EXPECT_EQ(Util::getPidsOfExecutable(name, false).size(), 2) << "without all: the last only";
    Util::closeAllProcessesOfExecutable(name, 0, 600000, false, true, 5);
    for (QProcess *probe : {&a, &b, &c})
        EXPECT_TRUE(probe->waitForFinished(30000) || probe->state() == QProcess::NotRunning);
    EXPECT_TRUE(Util::getPidsOfExecutable(name, false).isEmpty());
}

} // namespace
