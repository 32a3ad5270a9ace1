// The silent self-update end to end against the local platform server: ranged download, checks,
// unpacking into the version folder, the restart hand-over and the post-update program.
#include "EnvironmentOverride.h"
#include "MetaTypes.h"
#include "MiscModel.h"
#include "RepositoryModel.h"
#include "ServiceSettings.h"
#include "SilentUpgrade.h"
#include "UpgradeManager.h"
#include "UpgradeModel.h"
#include "WorkerModelTest.h"
#include "security/PackageSignature.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

const QString kRunning = QStringLiteral("1.18.40.14");
const QString kLatest = QStringLiteral("1.18.41.0");
const QString kHook = QStringLiteral("ZorvaGamesPostUpdate");

class SilentUpgradeTest : public WorkerModelTest
{
protected:
    void SetUp() override
    {
        WorkerModelTest::SetUp();
        registerMetaTypes();
        root = path(QStringLiteral("root"));
        QDir().mkpath(root + QLatin1Char('/') + kRunning);
        manager = std::make_unique<UpgradeManager>(root + QLatin1Char('/') + kRunning);
        manager->connectSignals();
        upgrade = ModelProvider::getModel<UpgradeModel>();
        misc = ModelProvider::getModel<MiscModel>();
        repository = ModelProvider::getModel<RepositoryModel>();
        repository->setUpgradeLauncherVersion(QStringLiteral("1.0.0.0"));
    }

    // A package on the server: the post-update stand-in and a stored filler of `fillerBytes`.
    struct Package
    {
        QByteArray path;
        int size = 0;
        std::string md5;
    };
    // `program` is the post-update program the package carries.
    Package makePackage(const QString &name, int fillerBytes, QJsonArray extra = {}, bool broken = false,
                        const QString &program = QStringLiteral(ZG_POSTHOOK))
    {
        QJsonArray entries = {
            QJsonObject{{"path", kHook}, {"source", program}, {"mode", 0755}},
            QJsonObject{{"path", "filler.bin"}, {"text", QString(fillerBytes, QLatin1Char('f'))},
                        {"stored", true}},
        };
        for (const QJsonValue &entry : extra)
            entries.append(entry);
        const QJsonObject made = server.command(
            {{"cmd", "webapi.package"}, {"name", name}, {"entries", entries}, {"broken", broken}});
        return {made.value("path").toString().toUtf8(), made.value("size").toInt(),
                made.value("md5").toString().toStdString()};
    }

    CheckUpgradeItem item(const Package &package, const QString &name, const QString &latest = kLatest)
    {
        CheckUpgradeItem item;
        item.latest = latest.toStdString();
        item.package_md5 = package.md5;
        item.upgrade_url = server.httpsUrl(QString::fromUtf8(package.path)).toStdString();
        item.file_name = name.toStdString();
        item.size = package.size;
        return item;
    }

    // An update record offering the package as the client (version kLatest) or, with
    // `launcher`, as the launcher (version 1.2.0.0) beside the running client.
    CheckUpgradeData record(const Package &package, const QString &name, bool launcher)
    {
        CheckUpgradeData info;
        if (launcher) {
            info.windows.latest = kRunning.toStdString();
            info.launcher = item(package, name, QStringLiteral("1.2.0.0"));
        } else {
            info.windows = item(package, name);
        }
        return info;
    }

    // Runs a silent upgrade of the record (with `forced`, of its client item whatever its
    // version) and returns the reported code.
    int runUpgrade(const CheckUpgradeData &info, bool forced = false)
    {
        upgrade->setUpgradeInfo(info);
        QSignalSpy result(misc.get(), &MiscModel::sigUpgradeResult);
        if (forced)
            manager->upgradeInstaller();
        else
            emit misc->sigSilentUpgrade();
        EXPECT_TRUE(waitUntil([&] { return !result.isEmpty(); }));
        return result.isEmpty() ? -1 : result.first().value(0).toInt();
    }

    QStringList rootEntries() const
    {
        return QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString root;
    std::unique_ptr<UpgradeManager> manager;
    std::shared_ptr<UpgradeModel> upgrade;
    std::shared_ptr<MiscModel> misc;
    std::shared_ptr<RepositoryModel> repository;
};

TEST_F(SilentUpgradeTest, PreparesTheNewVersionAndHandsOverOnRestart)
{
    const QString name = QStringLiteral("ZorvaGamesInstaller-%1.zip").arg(kLatest);
    const Package package = makePackage(name, int(2.5 * SilentUpgrade::kRangeBytes));
    CheckUpgradeData info;
    info.windows = item(package, name);
    info.hook = {kHook.toStdString() + ".exe", "--mode  replace --from=" + kRunning.toStdString()};
    server.script("GET", "/app/v1/download_client/upgrade",
                  apiReply(200, QJsonDocument(QJsonObject{
                                    {"windows", QJsonObject{{"latest", QString::fromStdString(info.windows.latest)},
                                                            {"package_md5", QString::fromStdString(package.md5)},
                                                            {"upgrade_url", QString::fromStdString(info.windows.upgrade_url)},
                                                            {"file_name", name},
                                                            {"size", package.size}}},
                                    {"hook", QJsonObject{{"processname", QString::fromStdString(info.hook.processname)},
                                                         {"args", QString::fromStdString(info.hook.args)}}}})
                                    .toJson(QJsonDocument::Compact)));
    repository->setAutoRun(true);

    QSignalSpy silent(misc.get(), &MiscModel::sigSilentUpgrade);
    QSignalSpy result(misc.get(), &MiscModel::sigUpgradeResult);
    manager->onCheckSilentVersion();
    ASSERT_TRUE(waitUntil([&] { return !result.isEmpty(); }));
    EXPECT_EQ(silent.size(), 1);
    EXPECT_EQ(result.first().value(0).toInt(), 0);
    EXPECT_EQ(upgrade->upgradeState(), int(UpgradeModel::kReady));
    EXPECT_TRUE(misc->isUpgradeReady());
    EXPECT_EQ(repository->upgradeUnzippedSilentVersion(), kLatest);

    // Three ranges of at most 1 MiB, in order.
    const QList<DevServer::Request> ranges = server.requestsTo(package.path);
    ASSERT_EQ(ranges.size(), 3);
    EXPECT_EQ(ranges[0].header("Range"), "bytes=0-1048575");
    EXPECT_EQ(ranges[1].header("Range"), "bytes=1048576-2097151");
    EXPECT_EQ(ranges[2].header("Range"), "bytes=2097152-" + QByteArray::number(package.size - 1));
    const QString installed = root + QLatin1Char('/') + kLatest;
    EXPECT_TRUE(QFile::exists(installed + QStringLiteral("/filler.bin")));
    EXPECT_EQ(rootEntries(), (QStringList{kRunning, kLatest}));

    QSignalSpy restart(misc.get(), &MiscModel::sigRestart);
    emit misc->sigUpgradeAck();
    ASSERT_TRUE(waitUntil([&] { return !restart.isEmpty(); }));
    EXPECT_EQ(restart.first().value(0).toString(), QString());
    EXPECT_EQ(restart.first().value(1).toInt(), 774);
    EXPECT_EQ(repository->upgradeInstallerVersion(), kLatest);
    EXPECT_EQ(repository->upgradeInstallerPreviousVersion(), QString::fromUtf8(Util::clientVersion()));
    QFile autostart(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)
                    + QStringLiteral("/autostart/ZorvaGamesInstaller.desktop"));
    ASSERT_TRUE(autostart.open(QIODevice::ReadOnly));
    EXPECT_TRUE(autostart.readAll().contains("/" + kLatest.toUtf8() + "/"));

    // The post-update program ran in the new folder with the hook's arguments.
    const QString record = installed + QStringLiteral("/posthook-record.txt");
    ASSERT_TRUE(waitUntil([&] { return QFile(record).size() > 0; }));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QDir(installed).canonicalPath(), "--mode", "replace",
                                  "--from=" + kRunning}));
}

TEST_F(SilentUpgradeTest, TheRealPostUpdateProgramRemovesTheGamesAfterTheHandOver)
{
    const QString install = path(QStringLiteral("games/SampleQuest"));
    for (const char *file : {"bin/SampleQuest", "data/world.pak", "data/music.pak", "old/legacy.pak"})
        writeFile(QStringLiteral("games/SampleQuest/") + QLatin1String(file), "x");
    repository->setVersionCode(12, QStringLiteral("2.0.0"));
    repository->setInstallPath(12, install);
    ASSERT_TRUE(repository->sync());
    const QString name = QStringLiteral("ZorvaGamesInstaller-%1.zip").arg(kLatest);
    const Package package = makePackage(name, 16, {}, false, QStringLiteral(ZG_POSTUPDATE));
    CheckUpgradeData info = record(package, name, false);
    info.hook = {kHook.toStdString() + ".exe", "-u"};
    ASSERT_EQ(runUpgrade(info), 0);

    // The program reads the store this fixture keeps in its own folder, with the server's hosts.
    const QString config = path(QStringLiteral("config"));
    QDir().mkpath(config + QStringLiteral("/ZorvaGames"));
    ASSERT_TRUE(QFile::copy(ServiceSettings::dataFilePath(),
                            config + QStringLiteral("/ZorvaGames/environments.json")));
    const EnvironmentOverride store("XDG_CONFIG_HOME", config);
    // The program's log is the user's, kept across the cases of one process: an earlier run's
    // lines must not answer for this one.
    const QString log = qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"))
                        + QStringLiteral("/ZorvaGames/ZorvaGamesInstaller/logs/ZorvaGamesPostUpdateLog.txt");
    QFile::remove(log);
    ASSERT_FALSE(QFileInfo::exists(log));
    QSignalSpy restart(misc.get(), &MiscModel::sigRestart);
    emit misc->sigUpgradeAck();
    ASSERT_TRUE(waitUntil([&] { return !restart.isEmpty(); }));
    const auto logText = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(waitUntil([&] { return logText().contains("all games removed"); })) << logText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(install));
    EXPECT_TRUE(logText().contains("[rp] remove game 12 succ with file by file"));
    EXPECT_EQ(server.requestsTo("/app/v1/file_distribution/download_app").size(), 1);
}

TEST_F(SilentUpgradeTest, FailuresReportTheirCodeAndChangeNothing)
{
    struct Row
    {
        const char *name;
        int expected;
        std::function<void(CheckUpgradeData &, const Package &)> edit;
        QJsonArray extra = {};
        bool broken = false;
        bool launcher = false;
    };
    const std::vector<Row> rows = {
        {"md5 mismatch", 3,
         [](CheckUpgradeData &i, const Package &) {
             i.windows.package_md5 = std::string(32, '0');
         }},
        {"empty md5", 3,
         [](CheckUpgradeData &i, const Package &) {
             i.windows.package_md5.clear();
         }},
        {"size larger than the package", 3,
         [](CheckUpgradeData &i, const Package &p) {
             i.windows.size = p.size + 10;
         }},
        {"signature over other bytes", 3,
         [this](CheckUpgradeData &, const Package &p) {
             DevServer::Reply other;
             other.body = QByteArray(64, '\x5a');
             server.script("GET", p.path + ".sig", other);
         }},
        {"no signature", 3,
         [this](CheckUpgradeData &, const Package &p) {
             DevServer::Reply missing;
             missing.status = 404;
             server.script("GET", p.path + ".sig", missing);
         }},
        {"no key file", 3,
         [this](CheckUpgradeData &, const Package &) {
             ServiceSettings::setValue(PackageSignature::publicKeyFileSetting(),
                                       path(QStringLiteral("missing.pub")));
         }},
        {"broken archive", 4, {}, {}, true},
        {"entry escaping the folder",
         4,
         {},
         QJsonArray{QJsonObject{{"path", "../escaped.txt"}, {"text", "out"}}}},
        {"equal version", 1,
         [](CheckUpgradeData &i, const Package &) {
             i.windows.latest = kRunning.toStdString();
         }},
        {"launcher only, md5 mismatch",
         3,
         [](CheckUpgradeData &i, const Package &) {
             i.launcher.package_md5 = std::string(32, '1');
         },
         {},
         false,
         true},
        {"launcher only, entry escaping the folder after two good ones",
         4,
         {},
         QJsonArray{QJsonObject{{"path", "../escaped.txt"}, {"text", "out"}}},
         false,
         true},
    };
    int serial = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QStringLiteral("pkg%1.zip").arg(++serial);
        const Package package = makePackage(name, 4096, row.extra, row.broken);
        CheckUpgradeData info = record(package, name, row.launcher);
        ServiceSettings::setValue(PackageSignature::publicKeyFileSetting(), server.updateKeyFile());
        if (row.edit)
            row.edit(info, package);
        EXPECT_EQ(runUpgrade(info, row.expected == 1), row.expected);
        EXPECT_EQ(upgrade->lastErrorCode(), row.expected);
        EXPECT_EQ(upgrade->upgradeState(), int(UpgradeModel::kFailed));
        EXPECT_EQ(rootEntries(), QStringList{kRunning});
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("escaped.txt"))));
        EXPECT_EQ(repository->upgradeUnzippedSilentVersion(), QString());
        EXPECT_EQ(repository->upgradeLauncherVersion(), QStringLiteral("1.0.0.0"));
        const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             + QStringLiteral("/upgrade"));
        EXPECT_TRUE(downloads.entryList(QDir::Files).isEmpty());
    }
}

TEST_F(SilentUpgradeTest, LauncherPackageGoesIntoTheRootAndRecordsItsVersion)
{
    const QString name = QStringLiteral("ZorvaGamesLauncher.zip");
    const Package package = makePackage(name, 1024);
    EXPECT_EQ(runUpgrade(record(package, name, true)), 0);
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/filler.bin")));
    EXPECT_EQ(repository->upgradeLauncherVersion(), QStringLiteral("1.2.0.0"));
    EXPECT_FALSE(misc->isUpgradeReady()) << "only a client package prepares a restart";
}

TEST_F(SilentUpgradeTest, LinksPlantedWhereAPackageGoesAreReplacedNotFollowed)
{
    struct Row
    {
        const char *name;
        bool launcher;
        QStringList planted; // links to the outside folder, relative to the root
        QString unpacked;    // where the package's filler lands
    };
    const std::vector<Row> rows = {
        {"client", false, {kLatest, kLatest + ".partial"}, kLatest + "/filler.bin"},
        {"launcher", true, {"launcher.partial"}, "filler.bin"},
    };
    const QString outside = path(QStringLiteral("outside"));
    QDir().mkpath(outside);
    QFile keep(outside + QStringLiteral("/keep"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    int serial = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        for (const QString &link : row.planted)
            ASSERT_TRUE(QFile::link(outside, root + QLatin1Char('/') + link));
        const QString name = QStringLiteral("planted%1.zip").arg(++serial);
        const Package package = makePackage(name, 1024);
        EXPECT_EQ(runUpgrade(record(package, name, row.launcher)), 0);
        EXPECT_TRUE(QFileInfo(root + QLatin1Char('/') + row.unpacked).isFile());
        for (const QString &link : row.planted)
            EXPECT_FALSE(QFileInfo(root + QLatin1Char('/') + link).isSymLink())
                << link.toStdString();
        EXPECT_FALSE(QFileInfo::exists(root + QLatin1Char('/') + kLatest + ".partial"));
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/launcher.partial")));
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{"keep"});
    }
}

TEST_F(SilentUpgradeTest, PauseHoldsTheDownloadAndExitEndsIt)
{
    const QString name = QStringLiteral("held.zip");
    const Package package = makePackage(name, 4096);
    CheckUpgradeData info;
    info.windows = item(package, name);
    upgrade->setUpgradeInfo(info);
    QSignalSpy result(misc.get(), &MiscModel::sigUpgradeResult);

    emit upgrade->sigPauseAll();
    QCoreApplication::sendPostedEvents();
    manager->onSilentUpgrade();
    ASSERT_TRUE(upgrade->isRunning());
    manager->onSilentUpgrade(); // ignored while the first runs
    EXPECT_TRUE(server.requestsTo(package.path).isEmpty());

    emit upgrade->sigResumeAll();
    ASSERT_TRUE(waitUntil([&] { return !result.isEmpty(); }));
    EXPECT_EQ(result.size(), 1);
    EXPECT_EQ(result.first().value(0).toInt(), 0);
    EXPECT_EQ(server.requestsTo(package.path).size(), 1);

    // A held download ends when the client exits.
    QDir(root + QLatin1Char('/') + kLatest).removeRecursively();
    result.clear();
    upgrade->pauseAll();
    manager->onSilentUpgrade();
    emit misc->sigBeforeExit();
    ASSERT_TRUE(waitUntil([&] { return !result.isEmpty(); }));
    EXPECT_EQ(result.first().value(0).toInt(), 2);
    EXPECT_EQ(upgrade->lastErrorCode(), 2);
    EXPECT_EQ(server.requestsTo(package.path).size(), 1);
    upgrade->resumeAll();
}

TEST_F(SilentUpgradeTest, PostUpdateStartsOnlyABareProgramInAVersionFolder)
{
    QDir().mkpath(root + QLatin1Char('/') + kLatest);
    const QString program = root + QLatin1Char('/') + kLatest + QLatin1Char('/') + kHook;
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), program));
    QDir().mkpath(root + QStringLiteral("/9.9.9.9"));
    QFile::copy(QStringLiteral(ZG_POSTHOOK), root + QStringLiteral("/x"));

    struct Row
    {
        const char *name;
        std::string latest;
        std::string process;
        bool starts;
    };
    const std::vector<Row> rows = {
        {"bare program", kLatest.toStdString(), kHook.toStdString() + ".exe", true},
        {"tagged version", "w" + kLatest.toStdString(), kHook.toStdString(), true},
        {"parent folder", kLatest.toStdString(), "../x", false},
        {"sub folder", kLatest.toStdString(), "a/b", false},
        {"three numbers", "1.2.3", kHook.toStdString(), false},
        {"climbing version", "../9.9.9.9", kHook.toStdString(), false},
        {"missing program", kLatest.toStdString(), "absent", false},
        {"not executable", kLatest.toStdString(), "posthook-record.txt", false},
    };
    QFile plain(root + QLatin1Char('/') + kLatest + QStringLiteral("/posthook-record.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CheckUpgradeData info;
        info.windows.latest = row.latest;
        info.hook.processname = row.process;
        const QString chosen = UpgradeManager::postUpdateProgram(root, info);
        EXPECT_EQ(!chosen.isEmpty(), row.starts) << chosen.toStdString();
        if (row.starts) {
            EXPECT_EQ(chosen, QFileInfo(program).absoluteFilePath());
        }
    }
}

} // namespace
