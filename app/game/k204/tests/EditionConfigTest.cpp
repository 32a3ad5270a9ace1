// The edition configuration without a server: singletons, setting defaults, sizes, paths,
// version comparison, failed-package records, the title's process and the GPU score.
#include "ChildStarter.h"
#include "LauncherConfig.h"
#include "ProcessLayer.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The machine's processes as this test's children alone: tests that run beside it start
// title programs of their own.
class OwnChildrenLayer : public platform::LinuxProcessLayer
{
public:
    std::optional<QList<platform::ProcessEntry>> snapshot(int *error = nullptr) const override
    {
        auto entries = LinuxProcessLayer::snapshot(error);
        if (entries) {
            const auto parent = static_cast<quint32>(::getpid());
            entries->erase(std::remove_if(entries->begin(), entries->end(),
                                          [parent](const platform::ProcessEntry &entry) {
                                              return entry.parentPid != parent;
                                          }),
                           entries->end());
        }
        return entries;
    }
};

class EditionConfigTest : public ::testing::Test
{
protected:
    std::unique_ptr<LauncherConfig> config(const QString &programFolder = {})
    {
        return std::make_unique<LauncherConfig>(
            0, root.filePath(QStringLiteral("data")),
            programFolder.isEmpty() ? root.filePath(QStringLiteral("bin")) : programFolder);
    }

    QString path(const QString &relative) const { return root.filePath(relative); }

    QTemporaryDir root;
};

TEST(EditionSingletons, OtherEditionsAndGamesMeanTheMainEdition)
{
    EXPECT_EQ(LauncherConfig::instanceOf(7), LauncherConfig::instance());
    EXPECT_EQ(LauncherConfig::instanceOf(-1), LauncherConfig::instance());
    EXPECT_EQ(LauncherConfig::instanceForGame(5), LauncherConfig::instance());
    EXPECT_EQ(LauncherConfig::instanceForGame(46), LauncherConfig::ptrInstance());
    EXPECT_EQ(LauncherConfig::instanceForGame(62), LauncherConfig::octInstance());
    EXPECT_EQ(LauncherConfig::instanceForGame(64), LauncherConfig::twoInstance());
    EXPECT_EQ(LauncherConfig::instanceOf(2)->edition(), 2);
    const int ids[] = {28, 46, 62, 64, 28};
    for (int edition = 0; edition <= 4; ++edition)
        EXPECT_EQ(LauncherConfig::gameIdForEdition(edition), ids[edition]) << edition;
    EXPECT_TRUE(LauncherConfig::instance()->editionFolder().endsWith(QStringLiteral("game/k204")));
}

TEST_F(EditionConfigTest, MissingSettingsGiveTheirDefaults)
{
    auto edition = config();
    EXPECT_EQ(edition->getLauncherSound(), 80);
    EXPECT_TRUE(edition->isSyncInstall());
    EXPECT_FALSE(edition->isFullPack());
    EXPECT_TRUE(edition->getAutoStart());
    EXPECT_TRUE(edition->isForcePatch());
    EXPECT_FALSE(edition->isInstalled());
    EXPECT_FALSE(edition->isAllFinish());
    EXPECT_EQ(edition->getChannelName(), QStringLiteral("zorvan"));
    EXPECT_TRUE(edition->getGameExePath().isEmpty()) << "no path below the root";
    edition->setLauncherSound(30);
    edition->setInstallPath(path(QStringLiteral("game")));
    EXPECT_EQ(config()->getLauncherSound(), 30) << "another object sees the same file";
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("game"))).isDir());
    EXPECT_EQ(edition->getGameExePath(),
              path(QStringLiteral("game/Client/Binaries/Win64/tarnfell.exe")));
    edition->clearSettings();
    EXPECT_EQ(edition->getLauncherSound(), 80);
}

TEST(FormatSize, FractionalAndWholeUnits)
{
    struct Case
    {
        quint64 bytes;
        bool whole;
        const char *text;
    };
    const Case cases[] = {
        {1023, false, "1023B"},          {1024, false, "1.00KB"},
        {1536, false, "1.50KB"},         {3221225472ULL, false, "3.00GB"},
        {1572864, false, "1.50MB"},      {1048575, true, "1023KB"},
        {1048576, true, "1MB"},          {0, false, "0B"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(formatSize(c.bytes, c.whole), QLatin1String(c.text)) << c.bytes;
}

TEST_F(EditionConfigTest, TheLauncherRootEndsBeforeTheFirstLauncherFolder)
{
    EXPECT_EQ(config(QStringLiteral("/X/Launcher/bin"))->getLauncherRootPath(), QStringLiteral("/X"));
    EXPECT_EQ(config(QStringLiteral("/X/bin"))->getLauncherRootPath(), QStringLiteral("/X/bin"));
}

TEST_F(EditionConfigTest, ComparePatchVersionLooksAtMajorAndBuild)
{
    struct Case
    {
        const char *name;
        QByteArray local; // empty: no version file
        QString version;
        bool patchMarker;
        bool needsPatch;
    };
    const QString wanted = QStringLiteral("1.2.0.100");
    const Case cases[] = {
        {"same major, build not smaller", "1.5.0.100", wanted, false, false},
        {"smaller build", "1.2.0.99", wanted, false, true},
        {"other major", "2.0.0.500", wanted, false, true},
        {"patch marker", "1.2.0.100", wanted, true, true},
        {"no local version", {}, wanted, false, true},
        {"empty server version", "1.2.0.100", QString(), false, true},
        {"server version of two fields", "1.2.0.100", QStringLiteral("1.2"), false, true},
        {"local version of three fields", "1.2.0", wanted, false, true},
    };
    auto edition = config();
    const QString install = path(QStringLiteral("game"));
    edition->setInstallPath(install);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(install).removeRecursively();
        if (!c.local.isEmpty())
            writeFile(install + QStringLiteral("/Client/Documents/Patch/Misc/version"), c.local);
        if (c.patchMarker)
            writeFile(install + QStringLiteral("/Client/Misc/patch.ini"));
        EXPECT_EQ(edition->comparePatchVersion(c.version), c.needsPatch);
    }
}

TEST_F(EditionConfigTest, FailedPackagesLoseTheirBadBlocksOrTheirFile)
{
    auto edition = config();
    EditionSettings &records = edition->settings();
    const QString downloads = path(QStringLiteral("downloads"));
    records.setValue(EditionSettings::Download, QStringLiteral("download/verify_fails"),
                     QStringList{"1", "2"});
    records.setValue(EditionSettings::Download, QStringLiteral("main/receive_size"), 100000000LL);
    records.setValue(EditionSettings::Download, QStringLiteral("download/file_1/complete"), true);
    records.setValue(EditionSettings::Download, QStringLiteral("download/file_1/finish_subs"),
                     QStringList{"1", "3", "7", "9"});
    records.setValue(EditionSettings::Download, QStringLiteral("download/file_1/error_subs"),
                     QStringList{"3", "7"});
    records.setValue(EditionSettings::Download, QStringLiteral("download/file_2/finish_subs"),
                     QStringList{"0"});

    EXPECT_FALSE(edition->checkAndDealFailFiles(QStringLiteral("tag")));
    EXPECT_EQ(records.value(EditionSettings::Download, QStringLiteral("download/file_1/finish_subs"))
                  .toStringList(),
              (QStringList{"1", "9"}));
    EXPECT_FALSE(records.contains(EditionSettings::Download, QStringLiteral("download/file_1/complete")));
    EXPECT_FALSE(records.contains(EditionSettings::Download, QStringLiteral("download/file_2/finish_subs")));
    EXPECT_EQ(records.value(EditionSettings::Download, QStringLiteral("main/receive_size")).toLongLong(),
              100000000LL - 20971520LL);
    EXPECT_TRUE(records.contains(EditionSettings::Download, QStringLiteral("download/verify_fails")));
    EXPECT_FALSE(QFileInfo::exists(downloads)) << "no download folder set: nothing deleted";

    records.remove(EditionSettings::Download, QStringLiteral("download/verify_fails"));
    EXPECT_TRUE(edition->checkAndDealFailFiles(QStringLiteral("tag")));
}

TEST_F(EditionConfigTest, TheStoredGameStartsFromTheLauncherRootWhenOnlyThereIsAnExecutable)
{
    const QString launcherRoot = path(QStringLiteral("X"));
    writeFile(launcherRoot + QStringLiteral("/Client/Binaries/Win64/tarnfell.exe"));
    auto edition = config(launcherRoot + QStringLiteral("/Launcher/bin"));
    edition->setInstallPath(path(QStringLiteral("elsewhere")));
    edition->setInstalled(true);
    EXPECT_TRUE(edition->judgeIsInstall());
    EXPECT_EQ(edition->getInstallPath(), launcherRoot);

    edition->setInstalled(false);
    EXPECT_FALSE(edition->judgeIsInstall()) << "not a game/Launcher folder";
}

TEST_F(EditionConfigTest, TheGameProcessIsKilledAndDroppedWhileHoldersKeepTheirReference)
{
    platform::ProcessLayer::setInstance(std::make_shared<OwnChildrenLayer>());
    const auto restore = qScopeGuard([] { platform::ProcessLayer::setInstance(nullptr); });
    auto edition = config();
    int error = 0;
    std::shared_ptr<platform::StartedChild> child = platform::LinuxChildStarter().start(
        {QStringLiteral("/bin/sleep"), {QStringLiteral("600")}, {}, {}, true, false}, &error);
    ASSERT_TRUE(child) << error;
    edition->setGameProcess(child);
    edition->setGamePid(static_cast<quint32>(child->pid()));
    EXPECT_FALSE(edition->isGameRunning()) << "no tarnfell.exe runs";

    edition->stopGameProcess();
    EXPECT_EQ(edition->getGameProcess(), nullptr);
    const auto status = child->waitForExit(0);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->crashed);
    edition->stopGameProcess(); // nothing left to stop
}

TEST_F(EditionConfigTest, TheGpuScoreComesFromTheBenchmarkSettings)
{
    struct Case
    {
        const char *name;
        QByteArray benchmark;
        int stored;
        int expected;
    };
    const Case cases[] = {
        {"scores in a group", "[Setting]\nscores=cpu:100|x,gpu:250|y\n", 0, 250},
        {"a score already set", "[Setting]\nscores=cpu:100|x,gpu:250|y\n", 7, 7},
        {"no group", "scores=gpu:300|y\n", 0, 0},
        {"no gpu part", "[Setting]\nscores=cpu:100\n", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(QStringLiteral("benchmark.ini")), c.benchmark);
        config()->settings().setValue(EditionSettings::Config, QStringLiteral("gpu_score"), c.stored);
        auto edition = config(); // the constructor reads the file
        EXPECT_EQ(edition->settings().value(EditionSettings::Config, QStringLiteral("gpu_score")).toInt(),
                  c.expected);
    }
}

} // namespace

namespace {

TEST_F(EditionConfigTest, TheBenchmarkSettingsReachTheGamesOwnSettingsOnlyFromGroups)
{
    auto edition = config();
    const QString install = path(QStringLiteral("game"));
    edition->setInstallPath(install);
    const QString gameSettings = install + QStringLiteral("/Client/config.ini");

    writeFile(path(QStringLiteral("benchmark.ini")), "score=gpu:300|x\n");
    edition->setLauncherPathToGame();
    EXPECT_FALSE(QFileInfo::exists(gameSettings)) << "no group: nothing written";

    writeFile(path(QStringLiteral("benchmark.ini")), "[Setting]\nquality=3\n");
    edition->setLauncherPathToGame();
    EXPECT_EQ(QSettings(gameSettings, QSettings::IniFormat).value(QStringLiteral("Setting/quality")),
              QVariant(QStringLiteral("3")));
}

} // namespace
