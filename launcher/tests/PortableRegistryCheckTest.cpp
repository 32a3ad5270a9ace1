#include "LauncherFixture.h"
#include "PortableRegistryCheck.h"

#include "LogCapture.h"
#include "SettingsStore.h"

#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>

using namespace launcher;

class LauncherPortableCheck : public LauncherFixture
{
protected:
    static void store(const QString &key, const QVariant &value)
    {
        settings::SettingsStore settings;
        settings.setValue(key, value);
        ASSERT_TRUE(settings.sync());
    }
};

TEST(LauncherPaths, ParentsAndSamenessFollowThePathRules)
{
    EXPECT_EQ(parentDirectory(QStringLiteral("/p/Platform/")), QStringLiteral("/p/"));
    EXPECT_EQ(parentDirectory(QStringLiteral("/p/SomeGame")), QStringLiteral("/p/"));
    EXPECT_EQ(parentDirectory(QStringLiteral("SomeGame")), QString());
    EXPECT_EQ(parentDirectory(QStringLiteral("/")), QString());
    EXPECT_TRUE(isSamePath(QStringLiteral("/P/portable/"), QStringLiteral("/p/Portable")));
    EXPECT_FALSE(isSamePath(QStringLiteral("/p/a//"), QStringLiteral("/p/a")));
    EXPECT_TRUE(getLauncherDirectory().endsWith(QLatin1Char('/')));
}

TEST_F(LauncherPortableCheck, EachMissingPieceHasItsOwnLine)
{
    const QString launcherFolder = QStringLiteral("/portable/Platform/");
    struct Step
    {
        const char *key; // written before the check
        const char *value;
        const char *line;
    };
    const Step steps[] = {
        {nullptr, nullptr, "portable registry check: registry key missing"},
        {"other/x", "1", "portable registry check: game subkey missing"},
        {"game/9/x", "1", "portable registry check: setting\\channel subkey missing"},
        {"setting/channel/release", "1", "portable registry check: channel\\gameid subkey missing"},
        {"setting/channel/gameid", "7", "portable registry check: cannot open game\\7 subkey"},
        {"game/7/x", "1", "portable registry check: InstallPath value missing or invalid"},
        {"game/7/InstallPath", "SomeGame", "portable registry check: cannot resolve parent directories"},
        {"game/7/InstallPath", "/other/SomeGame",
         "portable registry check: InstallPath parent mismatch, registry=/other/, launcher=/portable/"},
    };
    const PortableRegistryCheck check;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.line);
        if (step.key)
            store(QString::fromLatin1(step.key), QString::fromLatin1(step.value));
        LogCapture log;
        EXPECT_FALSE(check.isPortableRegistryInitialized(launcherFolder));
        EXPECT_TRUE(log.contains(step.line)) << log.text();
    }
    store(QStringLiteral("game/7/InstallPath"), QStringLiteral("/PORTABLE/SomeGame"));
    LogCapture log;
    EXPECT_TRUE(check.isPortableRegistryInitialized(launcherFolder)) << log.text();
}

TEST_F(LauncherPortableCheck, InitialiserOutcomesAreLogged)
{
    struct Row
    {
        QStringList steps; // empty: no initialiser
        const char *line;
        bool result;
    };
    const Row rows[] = {
        {{QStringLiteral("record")}, "PortableInit completed successfully, exitCode=0", true},
        {{QStringLiteral("exit 3")}, "PortableInit exited with code=3", false},
        {{}, "PortableInit.exe not found, skip portable registry init", false},
        {{QStringLiteral("record"), QStringLiteral("wait-usr1")},
         "portable registry check: PortableInit timed out after 3000ms, terminating", false},
    };
    const PortableRegistryCheck check(3000);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        QFile::remove(installFolder() + QStringLiteral("PortableInit"));
        QFile::remove(installFolder() + QStringLiteral("PortableInit.record"));
        if (!row.steps.isEmpty())
            placeStandIn(QStringLiteral("PortableInit"), row.steps);
        LogCapture log;
        const QString program = check.findPortableInitExe(installFolder());
        if (row.steps.isEmpty()) {
            EXPECT_TRUE(program.isEmpty());
            continue;
        }
        EXPECT_EQ(check.runPortableInit(program), row.result);
        EXPECT_TRUE(log.contains(row.line)) << log.text();
        if (row.steps.contains(QStringLiteral("wait-usr1"))) {
            const QList<QJsonObject> lines = records(QStringLiteral("PortableInit"));
            ASSERT_EQ(lines.size(), 1);
            EXPECT_EQ(arguments(lines[0]), QStringList{QStringLiteral("--force-init")});
            const pid_t pid = pid_t(lines[0].value(QStringLiteral("pid")).toInt());
            EXPECT_NE(::kill(pid, 0), 0) << "the initialiser past the bound is gone";
        }
    }
}

TEST_F(LauncherPortableCheck, ShippedMarkerCompletes)
{
    const QString marker = writeFile(QStringLiteral("PortableInit"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(marker, QFile::permissions(marker) | QFileDevice::ExeOwner);
    LogCapture log;
    EXPECT_TRUE(PortableRegistryCheck().runPortableInit(marker));
    EXPECT_TRUE(log.contains("completed successfully")) << log.text();
}
