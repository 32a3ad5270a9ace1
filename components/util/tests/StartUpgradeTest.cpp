#include "RegTool.h"
#include "StartUpgradeManager.h"

#include "AppIdentity.h"
#include "File.h"
#include "QtPrinters.h"
#include "Registry.h"
#include "SandboxHome.h"
#include "SettingsStore.h"
#include "ShellLayer.h"
#include "TestLog.h"

#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>

#include <gtest/gtest.h>

using platform::RegistryHive;
using platform::RegistryKey;

namespace {

const QString kTestProbe = QStringLiteral(ZG_TESTPROBE);

void setInstallLocation(const QString &folder)
{
    RegistryKey(RegistryHive::LocalMachine, RegTool::kUninstallKey)
        .setString(QStringLiteral("InstallLocation"), folder);
}

void storeUpgradeValue(const QString &name, const QString &value)
{
    settings::SettingsStore store;
    store.setValue(QStringLiteral("upgrade/") + name, value);
    store.sync();
}

// Each case has its own registry and settings store.
class RegToolTest : public SandboxHomeTest
{
};

TEST_F(RegToolTest, UninstallEntryIsTheInstallationFolderUnchanged)
{
    EXPECT_EQ(RegTool::getInstallLocation(false, RegTool::kUninstallKey), QString());
    setInstallLocation(QStringLiteral("/opt/Zorva Games/"));
    EXPECT_EQ(RegTool::getDaskInstalledPath(), QStringLiteral("/opt/Zorva Games/"));
    setInstallLocation(QStringLiteral("/opt/zg"));
    EXPECT_EQ(RegTool::getDaskInstalledPath(), QStringLiteral("/opt/zg"));
    EXPECT_EQ(RegTool::getInstallLocation(true, RegTool::kUninstallKey), QStringLiteral("/opt/zg"));
}

TEST_F(RegToolTest, PortableInstallationTable)
{
    writeFile(QStringLiteral("own/PortableInit"), {});
    writeFile(QStringLiteral("own/ZorvaGamesLauncher"), {});
    writeFile(QStringLiteral("parent/PortableInit"), {});
    writeFile(QStringLiteral("parent/ZorvaGamesLauncher"), {});
    QDir().mkpath(path(QStringLiteral("parent/1.18.41.2")));
    writeFile(QStringLiteral("half/ZorvaGamesLauncher"), {});
    QDir().mkpath(path(QStringLiteral("half/bin")));

    const QList<std::pair<QString, QString>> cases = {
        {path(QStringLiteral("own")), path(QStringLiteral("own/"))},
        {path(QStringLiteral("parent/1.18.41.2")), path(QStringLiteral("parent/"))},
        {path(QStringLiteral("half/bin")), QString()},
        {path(QStringLiteral("half")), QString()},
    };
    TestLog log;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        EXPECT_EQ(RegTool::findPortableInstallation(c.first), c.second);
    }
    EXPECT_EQ(
        log.count(QStringLiteral("getDaskInstalledPath: portable fallback matched current dir")),
        1);
    EXPECT_EQ(
        log.count(QStringLiteral("getDaskInstalledPath: portable fallback matched parent dir")), 1);
}

TEST_F(RegToolTest, ValuesLongerThan255CharactersReadAsEmpty)
{
    const QString key = QStringLiteral("SOFTWARE\\ZorvaGames\\Test");
    RegistryKey(RegistryHive::CurrentUser, key)
        .setString(QStringLiteral("v255"), QString(255, 'x'));
    RegistryKey(RegistryHive::CurrentUser, key)
        .setString(QStringLiteral("v256"), QString(256, 'x'));
    EXPECT_EQ(RegTool::readRegString(RegistryHive::CurrentUser, QStringLiteral("v255"), key, false),
              QString(255, 'x'));
    EXPECT_EQ(RegTool::readRegString(RegistryHive::CurrentUser, QStringLiteral("v256"), key, false),
              QString());
    EXPECT_EQ(RegTool::readRegString(RegistryHive::CurrentUser, QStringLiteral("none"), key, false),
              QString());
}

TEST_F(RegToolTest, InstallerVersionsAreWhatTheSettingsStoreWrote)
{
    EXPECT_EQ(RegTool::getInstallerVersion(), QString());
    storeUpgradeValue(QStringLiteral("installerVersion"), QStringLiteral("1.18.41.2"));
    storeUpgradeValue(QStringLiteral("installerPreviousVersion"), QStringLiteral("1.18.40.14"));
    EXPECT_EQ(RegTool::getInstallerVersion(), QStringLiteral("1.18.41.2"));
    EXPECT_EQ(RegTool::getInstallerPreviousVersion(), QStringLiteral("1.18.40.14"));
}

// Each case has its own registry, settings store and update folder.
class StartUpgradeTest : public SandboxHomeTest
{
protected:
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        platform::setApplicationNames();
    }
    void TearDown() override
    {
        platform::ShellLayer::setInstance(nullptr);
        SandboxHomeTest::TearDown();
    }

    QString updateFolder() const { return Util::File::writeLocation(Util::File::kUpdate); }

    // An installation with the updater's files in `relative` below the sandbox.
    void writeUpdaterFiles(const QString &relative, bool withAria2, bool withPlugins)
    {
        const QString updater
            = writeFile(relative + QStringLiteral("/ZorvaGamesUpdate"), "updater");
        QFile::setPermissions(updater, QFile::permissions(updater) | QFile::ExeOwner);
        if (withAria2)
            QFile::link(QStringLiteral("/usr/bin/aria2c"),
                        path(relative + QStringLiteral("/aria2c")));
        if (withPlugins) {
            writeFile(relative + QStringLiteral("/platforms/libqxcb.so"), "xcb");
            writeFile(relative + QStringLiteral("/iconengines/libqsvgicon.so"), "svg");
        }
    }
};

TEST_F(StartUpgradeTest, PrepareUpgradeTable)
{
    struct Case
    {
        const char *name;
        QString updaterFolder; // below the installation folder; none when null
        QString installerVersion;
        bool aria2;
        bool plugins;
        std::string packageUrl;
        bool expected;
        QString line;
    };
    const std::string url = "https://cdn/p.exe";
    const QList<Case> cases = {
        {"updater in the installation folder", "", "", true, true, url, true, {}},
        {"updater only in the version folder", "1.18.41.2", "1.18.41.2", true, true, url, true, {}},
        {"no plug-in folders", "", "", true, false, url, true, {}},
        {"updater missing", QString(), "1.18.41.2", true, true, url, false,
         "ZorvaGamesUpdate.exe path not found, something must wrong"},
        {"aria2c missing", "", "", false, true, url, false,
         "ZorvaGamesUpdate.exe copy error, something must wrong"},
        {"empty address", "", "", true, true, "", false,
         "packageUrl is empty, something must wrong"},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(updateFolder()).removeRecursively();
        storeUpgradeValue(QStringLiteral("installerVersion"), c.installerVersion);
        const QString install = QStringLiteral("install%1").arg(round++);
        QDir().mkpath(path(install));
        setInstallLocation(path(install) + QLatin1Char('/'));
        if (!c.updaterFolder.isNull())
            writeUpdaterFiles(install + QLatin1Char('/') + c.updaterFolder, c.aria2, c.plugins);
        // The data file in use: the user's copy.
        const QByteArray dataFile = QStringLiteral("{\"settings\":{\"round\":%1}}").arg(round).toUtf8();
        writeFile(QStringLiteral("config/ZorvaGames/environments.json"), dataFile);

        TestLog log;
        EXPECT_EQ(StartUpgradeManager::prepareUpgrade(c.packageUrl), c.expected);
        if (!c.line.isEmpty()) {
            EXPECT_EQ(log.lines(), QStringList{QStringLiteral("error|") + c.line});
        }
        if (!c.expected)
            continue;
        const QDir update(updateFolder());
        EXPECT_TRUE(QFileInfo(update.filePath(QStringLiteral("ZorvaGamesUpdate"))).isExecutable());
        EXPECT_TRUE(QFileInfo(update.filePath(QStringLiteral("aria2c"))).isExecutable());
        EXPECT_FALSE(QFileInfo(update.filePath(QStringLiteral("aria2c"))).isSymLink())
            << "the copy holds the program itself";
        EXPECT_EQ(update.exists(QStringLiteral("platforms/libqxcb.so")), c.plugins);
        EXPECT_EQ(update.exists(QStringLiteral("iconengines/libqsvgicon.so")), c.plugins);
        EXPECT_TRUE(update.exists(QStringLiteral("platforms")));
        EXPECT_TRUE(update.exists(QStringLiteral("iconengines")));
        QFile copiedDataFile(update.filePath(QStringLiteral("environments.json")));
        ASSERT_TRUE(copiedDataFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(copiedDataFile.readAll(), dataFile);
    }
}

TEST_F(StartUpgradeTest, PrepareUpgradeWithoutInstallationFolder)
{
    TestLog log;
    EXPECT_FALSE(StartUpgradeManager::prepareUpgrade("https://cdn/p.exe"));
    EXPECT_EQ(log.lines(),
              QStringList{"error|zorvagamesinstall.exe path not found, something must wrong"});
}

TEST_F(StartUpgradeTest, CopyFolderRecursivelyReplacesOnlyWhenAsked)
{
    writeFile(QStringLiteral("src/a.txt"), "new");
    writeFile(QStringLiteral("src/sub/b.txt"), "b");
    writeFile(QStringLiteral("src/.hidden"), "h");
    writeFile(QStringLiteral("dst/a.txt"), "old");

    EXPECT_FALSE(StartUpgradeManager::copyFolderRecursively(path("src"), path("dst"), false));
    EXPECT_TRUE(StartUpgradeManager::copyFolderRecursively(path("src"), path("dst"), true));
    QFile copied(path("dst/a.txt"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("new"));
    EXPECT_TRUE(QFile::exists(path("dst/sub/b.txt")));
    EXPECT_FALSE(QFile::exists(path("dst/.hidden")));
    EXPECT_FALSE(StartUpgradeManager::copyFolderRecursively(path("src"), path("no/parent"), true));
}

TEST_F(StartUpgradeTest, CopyFolderRecursivelyCopiesLinksAsLinks)
{
    writeFile(QStringLiteral("outside/secret"), "secret");
    writeFile(QStringLiteral("src/libqxcb.so"), "xcb");
    QFile::link(QStringLiteral(".."), path("src/up"));
    QFile::link(path("outside"), path("src/ext"));

    EXPECT_TRUE(StartUpgradeManager::copyFolderRecursively(path("src"), path("dst"), true));
    EXPECT_EQ(QDir(path("dst")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"ext", "libqxcb.so", "up"}));
    EXPECT_TRUE(QFileInfo(path("dst/up")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("dst/ext")).isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(path("dst/up")), QFileInfo(path()).absoluteFilePath());
    EXPECT_EQ(QFile::symLinkTarget(path("dst/ext")), path("outside"));
}

TEST_F(StartUpgradeTest, RefusedOrMissingUpdaterReturnsFalse)
{
    EXPECT_FALSE(StartUpgradeManager::startUpgradeApp("1", "tip", "md5", "url", "file"))
        << "no installation folder";

    setInstallLocation(path() + QLatin1Char('/'));
    {
        TestLog log;
        EXPECT_FALSE(StartUpgradeManager::startUpgradeApp("1", "tip", "md5", "url", "file"));
        EXPECT_EQ(log.lines(),
                  QStringList({"error|tips;tip", "error|execution of file not found."}));
    }
    platform::ShellLayer::setInstance(
        std::make_shared<platform::ScriptedShellLayer>(platform::kErrorCancelled));
    TestLog log;
    EXPECT_FALSE(StartUpgradeManager::startUpgradeApp("1", "tip", "md5", "url", "file"));
    EXPECT_EQ(log.lines(),
              QStringList({"error|tips;tip", "error|elevation of privilege dennied."}));
}

TEST_F(StartUpgradeTest, StartedUpdaterReceivesFiveArgumentsInTheInstallationFolder)
{
    const QString install = path(QStringLiteral("Zorva \"Games\" dir"));
    QDir().mkpath(install);
    setInstallLocation(install + QLatin1Char('/'));
    const QString updater = updateFolder() + QStringLiteral("/ZorvaGamesUpdate");
    ASSERT_TRUE(QFile::copy(kTestProbe, updater));
    QFile::setPermissions(updater, QFile::permissions(kTestProbe));

    struct Case
    {
        const char *name;
        QByteArray tip;
    };
    for (const Case &c :
         {Case{"empty tip", ""}, Case{"tip with quotes", "Update \"now\" \\ or later"}}) {
        SCOPED_TRACE(c.name);
        const QString record = path(QStringLiteral("records/%1.json").arg(c.name));
        QDir().mkpath(path(QStringLiteral("records")));
        QFileSystemWatcher watcher({path(QStringLiteral("records"))});
        QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);

        QProcess driver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZG_RECORD_FILE"), record);
        driver.setProcessEnvironment(environment);
        const QStringList values = {"1.18.41.2", QString::fromUtf8(c.tip), "a\"b\\c d",
                                    "https://cdn.example/pkg?x=1&y=\"2\"", "Zorva Setup.exe"};
        driver.start(kTestProbe, QStringList{QStringLiteral("upgrade")} + values);
        ASSERT_TRUE(driver.waitForFinished(60000));
        EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(driver.exitCode(), 0);

        while (!QFile::exists(record) && changed.wait(60000)) {
        }
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject recorded = QJsonDocument::fromJson(file.readAll()).object();
        QStringList arguments;
        for (const QJsonValue &argument : recorded.value(QStringLiteral("arguments")).toArray())
            arguments << argument.toString();
        EXPECT_EQ(arguments, QStringList({values[0], QString::fromLatin1(c.tip.toBase64()),
                                          values[2], values[3], values[4]}));
        EXPECT_EQ(recorded.value(QStringLiteral("cwd")).toString(), install);
    }
}

} // namespace
