/*
 * Runs the built repair program as a separate process and judges it by what it leaves behind: the
 * recorded versions, the autostart entry, the log, and the records written by the client programs
 * placed in the install folder. Each test first lays out files and upgrade values, then calls
 * runRepair(), then reads those traces. The exit code is 0 even when nothing could be repaired, so
 * it proves only that the program ran to its end.
 */
#include "AppInitialization.h"
#include "LauncherFixture.h"

#include "DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

class RepairProgram : public LauncherFixture
{
protected:
    // The repair log lives in the process's home, which every case of the binary shares.
    void SetUp() override
    {
        LauncherFixture::SetUp();
        QFile::remove(repair::logFilePath());
    }
    // Returns -100 when the program does not start, crashes or takes over a minute. Linux exit
    // codes run from 0 to 255, so this cannot be mistaken for one.
    int runRepair() const
    {
        QProcess program;
        // Error output shows up in the test's own output, while standard output is dropped.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(QStringLiteral(ZG_REPAIR), QStringList());
        if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
            return -100;
        return program.exitCode();
    }
    // Empty when the file is missing or cannot be opened, so comparisons need no separate check.
    static QByteArray autostartEntry()
    {
        QFile entry(platform::autostartFilePath());
        return entry.open(QIODevice::ReadOnly) ? entry.readAll() : QByteArray();
    }
    static QByteArray repairLog()
    {
        QFile log(repair::logFilePath());
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }
};

TEST_F(RepairProgram, RollsBackToAnExistingPreviousVersion)
{
    struct Row
    {
        bool autostart;
        bool previousIsFile;
    };
    // Three rows: auto-start on, auto-start off, and a plain file in the place of the previous
    // version's folder.
    for (const Row row : {Row{true, false}, Row{false, false}, Row{true, true}}) {
        SCOPED_TRACE(testing::Message() << "autostart " << row.autostart << " file "
                                        << row.previousIsFile);
        QDir(installFolder()).removeRecursively();
        QFile::remove(platform::autostartFilePath());
        if (row.previousIsFile)
            writeFile(QStringLiteral("install/1.0.0.1"), "x");
        else
            placeStandIn(QStringLiteral("1.0.0.1/ZorvaGamesInstaller"), {QStringLiteral("record")});
        // The newer client is present too, so that a start of the wrong version leaves a record.
        placeStandIn(QStringLiteral("1.0.0.2/ZorvaGamesInstaller"), {QStringLiteral("record")});
        setUpgradeValue(QStringLiteral("installerPreviousVersion"), QStringLiteral("1.0.0.1"));
        setUpgradeValue(QStringLiteral("installerVersion"), QStringLiteral("1.0.0.2"));
        // The old entry names a program under /old, so a rewritten entry can be told from an
        // untouched one.
        if (row.autostart)
            ASSERT_EQ(platform::writeAutostartEntry(QStringLiteral("/old/ZorvaGamesInstaller")),
                      QFileDevice::NoError);

        EXPECT_EQ(runRepair(), 0);

        EXPECT_EQ(upgradeValue(QStringLiteral("installerVersion")), QStringLiteral("1.0.0.1"));
        if (row.autostart) {
            // The new entry must name the rolled-back version, which shows that the version was
            // written before the program path was worked out.
            EXPECT_TRUE(autostartEntry().contains(
                "Exec=\"" + installFolder().toUtf8() + "1.0.0.1/ZorvaGamesInstaller\" --auto\n"))
                << autostartEntry().toStdString();
        } else {
            EXPECT_FALSE(QFile::exists(platform::autostartFilePath())) << "auto-start stays off";
        }
        // The version value is rolled back for a plain file as well, but no client can lie beneath
        // it, so there is no record to read.
        if (row.previousIsFile)
            continue;
        const QList<QJsonObject> lines = records(QStringLiteral("1.0.0.1/ZorvaGamesInstaller"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(arguments(lines[0]), (QStringList{"-g", "repair"}));
        // Compared as QDir, so that a trailing slash on one side makes no difference.
        EXPECT_EQ(QDir(lines[0].value(QStringLiteral("cwd")).toString()), QDir(installFolder()));
        EXPECT_FALSE(recorded(QStringLiteral("1.0.0.2/ZorvaGamesInstaller")));
    }
}

TEST_F(RepairProgram, HiddenAutostartEntryIsNotTurnedBackOn)
{
    placeStandIn(QStringLiteral("1.0.0.1/ZorvaGamesInstaller"), {QStringLiteral("record")});
    setUpgradeValue(QStringLiteral("installerPreviousVersion"), QStringLiteral("1.0.0.1"));
    platform::DesktopEntry hidden;
    hidden.name = QStringLiteral("ZorvaGamesInstaller");
    hidden.command = QStringList{QStringLiteral("/old/ZorvaGamesInstaller"), QStringLiteral("--auto")};
    hidden.hidden = true;
    QDir().mkpath(QFileInfo(platform::autostartFilePath()).absolutePath());
    ASSERT_EQ(platform::writeDesktopEntry(platform::autostartFilePath(), hidden), QFileDevice::NoError);
    // Compared byte for byte below: a hidden entry must not be rewritten at all, not even with its
    // hidden mark kept.
    const QByteArray before = autostartEntry();

    EXPECT_EQ(runRepair(), 0);

    EXPECT_EQ(autostartEntry(), before);
    // The skipped auto-run step holds up nothing else; the client still starts, from the
    // rolled-back version.
    EXPECT_EQ(records(QStringLiteral("1.0.0.1/ZorvaGamesInstaller")).size(), 1);
}

// With no previous version recorded, the current one stays recorded and is started.
TEST_F(RepairProgram, WithoutAPreviousVersionTheCurrentClientStarts)
{
    placeStandIn(QStringLiteral("1.0.0.2/ZorvaGamesInstaller"), {QStringLiteral("record")});
    setUpgradeValue(QStringLiteral("installerVersion"), QStringLiteral("1.0.0.2"));
    EXPECT_EQ(runRepair(), 0);
    EXPECT_EQ(upgradeValue(QStringLiteral("installerVersion")), QStringLiteral("1.0.0.2"));
    EXPECT_EQ(records(QStringLiteral("1.0.0.2/ZorvaGamesInstaller")).size(), 1);

    // Second half: with no current version recorded either, the client lying directly in the
    // install folder is started.
    setUpgradeValue(QStringLiteral("installerVersion"), {});
    placeStandIn(QStringLiteral("ZorvaGamesInstaller"), {QStringLiteral("record")});
    EXPECT_EQ(runRepair(), 0);
    const QList<QJsonObject> lines = records(QStringLiteral("ZorvaGamesInstaller"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(arguments(lines[0]), (QStringList{"-g", "repair"}));
    // The logged command quotes the program and the game id but not the switch:
    // "<folder>ZorvaGamesInstaller" -g "repair".
    EXPECT_TRUE(repairLog().contains("startInstaller:\"" + installFolder().toUtf8()
                                     + "ZorvaGamesInstaller\" -g \"repair\""));
}

TEST_F(RepairProgram, WithoutAnInstallationNothingIsWrittenOrStarted)
{
    recordInstallLocation({});
    // A previous version is recorded on purpose, so that the missing install location alone stops
    // the rollback.
    setUpgradeValue(QStringLiteral("installerPreviousVersion"), QStringLiteral("1.0.0.1"));
    EXPECT_EQ(runRepair(), 0);
    EXPECT_TRUE(upgradeValue(QStringLiteral("installerVersion")).isEmpty());
    // Logged twice, once by the rollback and once by the start, since each looks up the folder for
    // itself.
    EXPECT_EQ(repairLog().count("zorvagamesinstall.exe path not found, something must wrong"), 2);
    // With no client started, run() ends through unInitSpdLog() instead of a mere flush.
    EXPECT_TRUE(repairLog().endsWith("last line\r\n"));
}
