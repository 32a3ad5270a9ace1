/*
 * Checks how program names become paths and that ending a program by path spares a namesake in
 * another folder. The second test runs real processes, copies of a system program, under a
 * temporary program folder set through a guard.
 */
#include "B27Downloader.h"
#include "ProgramFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ProgramFolderGuard
{
    explicit ProgramFolderGuard(const QString &folder) { ProgramFolder::setForTests(folder); }
    // Runs on an early return from a failed ASSERT too, so the test folder does not leak into
    // later tests.
    ~ProgramFolderGuard() { ProgramFolder::setForTests(QString()); }
};

// A copy of a waiting program under `name` in `folder`, started.
struct WaitingProgram
{
    WaitingProgram(const QString &folder, const QString &name)
    {
        const QString path = folder + QLatin1Char('/') + name;
        // The copy keeps the file permissions, so it can be started, and its executable path lies
        // in `folder`.
        QFile::copy(QStringLiteral("/bin/sleep"), path);
        process.start(path, {QStringLiteral("600")});
        process.waitForStarted();
    }
    ~WaitingProgram()
    {
        // Does no harm when the test has already ended the program; the wait collects the process
        // before QProcess is destroyed.
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
};

} // namespace

TEST(ProgramFolderTest, NamesProgramsInTheClientFolderOrTheTestFolder)
{
    EXPECT_EQ(ProgramFolder::programPath(QStringLiteral("fetchrelay.exe")),
              QCoreApplication::applicationDirPath() + QStringLiteral("/fetchrelay"));
    // From here the test folder replaces the application folder; the subfolder is kept and ".exe"
    // is dropped.
    ProgramFolderGuard guard(QStringLiteral("/stand-ins"));
    EXPECT_EQ(ProgramFolder::programPath(QStringLiteral("backup_tools/zg_dl.exe")),
              QStringLiteral("/stand-ins/backup_tools/zg_dl"));
}

TEST(ProgramFolderTest, KillByPathEndsOnlyTheFolderProgram)
{
    // Declared first, so destroyed last: the programs end before their folders are deleted.
    QTemporaryDir folder, elsewhere;
    ProgramFolderGuard guard(folder.path());
    WaitingProgram ours(folder.path(), QStringLiteral("fetchrelay"));
    WaitingProgram other(elsewhere.path(), QStringLiteral("fetchrelay"));
    // Both must run beforehand, or the checks after the kill would prove nothing.
    ASSERT_EQ(ours.process.state(), QProcess::Running);
    ASSERT_EQ(other.process.state(), QProcess::Running);

    B27Downloader::killFetchrelayProcessByPath();

    EXPECT_TRUE(ours.process.waitForFinished(-1));
    EXPECT_EQ(other.process.state(), QProcess::Running);
}
