#include "DaskApp.h"
#include "LauncherFixture.h"

#include "ShellLayer.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace launcher;

class LauncherGuard : public LauncherFixture
{
};

// The guard's table: what the launcher finds, what it writes, what it starts.
TEST_F(LauncherGuard, TwoUnconfirmedStartsLeadToTheRepairProgram)
{
    struct Row
    {
        const char *status; // nullptr: absent
        const char *count;
        const char *writtenStatus;
        const char *writtenCount;
        bool repair;
    };
    const Row rows[] = {
        {nullptr, nullptr, "1", nullptr, false},
        {"2", "0", "1", "0", false},
        {"1", "0", "1", "1", false},
        {"1", "1", "0", "0", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << (row.status ? row.status : "-") << ","
                                        << (row.count ? row.count : "-"));
        QDir(installFolder()).removeRecursively();
        QDir().mkpath(installFolder());
        placeStandIn(QStringLiteral("ZorvaGamesInstaller"), {QStringLiteral("record")});
        placeStandIn(QStringLiteral("ZorvaGamesRepair"), {QStringLiteral("record")});
        setUpgradeValue(QStringLiteral("installerStatus"), row.status ? row.status : "");
        setUpgradeValue(QStringLiteral("installerErrorCount"), row.count ? row.count : "");

        EXPECT_TRUE(openDaskApp(QStringLiteral("ZorvaGamesLauncher"), {}));

        EXPECT_EQ(upgradeValue(QStringLiteral("installerStatus")), row.writtenStatus);
        EXPECT_EQ(upgradeValue(QStringLiteral("installerErrorCount")),
                  row.writtenCount ? row.writtenCount : (row.count ? row.count : ""));
        const QString started = row.repair ? QStringLiteral("ZorvaGamesRepair")
                                           : QStringLiteral("ZorvaGamesInstaller");
        const QList<QJsonObject> lines = records(started);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(arguments(lines[0]),
                  (row.repair ? QStringList{} : QStringList{"-g", "ZorvaGamesLauncher"}));
        EXPECT_EQ(QDir(lines[0].value(QStringLiteral("cwd")).toString()),
                  QDir(installFolder()));
    }
}

TEST_F(LauncherGuard, MissingRepairProgramStartsNothingAndLeavesTheGuardReset)
{
    placeStandIn(QStringLiteral("ZorvaGamesInstaller"), {QStringLiteral("record")});
    setUpgradeValue(QStringLiteral("installerStatus"), QStringLiteral("1"));
    setUpgradeValue(QStringLiteral("installerErrorCount"), QStringLiteral("1"));

    EXPECT_FALSE(openDaskApp(QStringLiteral("ZorvaGamesLauncher"), {}));

    EXPECT_EQ(upgradeValue(QStringLiteral("installerStatus")), QStringLiteral("0"));
    EXPECT_EQ(upgradeValue(QStringLiteral("installerErrorCount")), QStringLiteral("0"));
    EXPECT_FALSE(recorded(QStringLiteral("ZorvaGamesInstaller")));
}

TEST_F(LauncherGuard, ClientComesFromTheVersionFolderWithTheWebValueExactly)
{
    placeStandIn(QStringLiteral("1.0.0.2/ZorvaGamesInstaller"), {QStringLiteral("record")});
    setUpgradeValue(QStringLiteral("installerVersion"), QStringLiteral("1.0.0.2"));
    const QString web = QStringLiteral("-x \"a b\" c:\\d\\ \\\"e\\\\");

    EXPECT_TRUE(openDaskApp(QStringLiteral("7"), web));

    const QList<QJsonObject> lines = records(QStringLiteral("1.0.0.2/ZorvaGamesInstaller"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(arguments(lines[0]), (QStringList{"-g", "7", "-w", web}));
}

TEST_F(LauncherGuard, MissingClientIsCountedByTheNextRun)
{
    EXPECT_FALSE(openDaskApp(QStringLiteral("ZorvaGamesLauncher"), {}));
    EXPECT_EQ(upgradeValue(QStringLiteral("installerStatus")), QStringLiteral("1"));
    EXPECT_FALSE(openDaskApp(QStringLiteral("ZorvaGamesLauncher"), {}));
    EXPECT_EQ(upgradeValue(QStringLiteral("installerErrorCount")), QStringLiteral("1"));
}

TEST_F(LauncherGuard, WithoutAnInstallationTheDownloadPageOpens)
{
    recordInstallLocation({});
    const auto shell = std::make_shared<platform::ScriptedShellLayer>(0);
    platform::ShellLayer::setInstance(shell);

    EXPECT_FALSE(openDaskApp(QStringLiteral("ZorvaGamesLauncher"), {}));
    platform::ShellLayer::setInstance(nullptr);

    ASSERT_EQ(shell->urls().size(), 1);
    EXPECT_TRUE(shell->urls()[0].startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(shell->urls()[0].endsWith(QStringLiteral("/web/download-client")));
    EXPECT_TRUE(upgradeValue(QStringLiteral("installerStatus")).isEmpty());
}
