// Repairs through the real downloader program: the repair asks the messaging-plug-in manager for
// the channel, and the real plug-in, fetchrelay and the local platform server's distribution
// service and CDN rebuild the damaged files of an installed game, or report why they cannot.
#include "LibraryTest.h"

#include "AbstractDownloader.h"
#include "BehaviorModel.h"
#include "ClientDownloaderFactory.h"
#include "Directories.h"
#include "IPCManager.h"
#include "MiscModel.h"
#include "ProcessUtil.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "RepairModel.h"
#include "ServiceSettings.h"
#include "SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

namespace {

constexpr int kGame = 31;
const QString kVersion = QStringLiteral("A");
const QString kDlcs = QStringLiteral(R"([{"app_content_id":32,"version_code":"1"}])");
const QStringList kDamaged{QStringLiteral("data/tiny.txt"),
                           QStringLiteral("donn\u00e9es/\u5730\u56fe \u00e9t\u00e9.bin")};

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class RepairFetchRelayEndToEndTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // The downloader program reads the settings store and the service hosts where the test
        // keeps them.
        const QString config
            = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        ASSERT_TRUE(QDir().mkpath(path("config/ZorvaGames")));
        ASSERT_TRUE(QFile::copy(config + "/ZorvaGames/environments.json",
                                path("config/ZorvaGames/environments.json")));
        m_configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")));
        ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
        ASSERT_TRUE(QDir().mkpath(path("programs")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(FETCHRELAY), path("programs/fetchrelay")));
        ProgramFolder::setForTests(path("programs"));
        DownloaderFactory::install(std::make_unique<ClientDownloaderFactory>());
        manager = std::make_unique<IPCManager>();
        manager->connectSignals();
        repair = ModelProvider::getModel<RepairModel>();
        ASSERT_TRUE(repair);
        content = server.generateContent(QStringLiteral("update"));

        bool configured = false;
        ModelProvider::getModel<BehaviorModel>()->requestConfig(
            [&](ModelResult, Behavior::BehaviorConfig::Res) { configured = true; });
        ASSERT_TRUE(waitUntil([&] { return configured; }));
    }

    void TearDown() override
    {
        Util::killProcessesOfExecutable(path("programs/fetchrelay"), 0, 1000, true, true);
        manager.reset();
        repair.reset();
        qputenv("XDG_CONFIG_HOME", m_configHome);
        LibraryTest::TearDown();
        DownloaderFactory::install(nullptr);
        ProgramFolder::setForTests(QString());
    }

    // Version A with its DLC in the game folder.
    void install()
    {
        ASSERT_TRUE(
            Util::copyTree(content.tree(kGame, kVersion, true), path("game"), false, false));
    }

    // Version A with its DLC in the game folder, the files of kDamaged damaged; the server lists
    // them with their sound content and the repair has fetched that list. Returns the sound tree.
    QString installDamaged()
    {
        install();
        EXPECT_TRUE(fetchDetail(kGame, R"("app_content_id":31)"));
        repository->setInstallPath(kGame, path("game"));
        repository->setVersionCode(kGame, kVersion);
        repository->setDlcs(kGame, kDlcs.toStdString());

        const QString tree = content.tree(kGame, kVersion, true);
        QByteArray files;
        for (const QString &file : kDamaged) {
            const QByteArray sound = bytesOf(tree + "/" + file);
            files += (files.isEmpty() ? "" : ",") + QByteArray(R"({"path":")") + file.toUtf8()
                     + R"(","md5":")"
                     + QCryptographicHash::hash(sound, QCryptographicHash::Md5).toHex() + "\"}";
            QFile damaged(path("game/" + file));
            EXPECT_TRUE(damaged.open(QIODevice::ReadWrite));
            EXPECT_TRUE(damaged.seek(100));
            EXPECT_EQ(damaged.write("corrupted"), 9);
        }
        server.script("GET", "/app/v1/file_distribution/download_app",
                      apiReply(200, R"({"main_content":{"files":[)" + files + "]}}"));
        bool fetched = false;
        RepairRequest request;
        request.gameId = kGame;
        repair->requestRepairDownloadInfo(
            request, [&fetched](ModelResult, Repair::GameInfo::Res) { fetched = true; });
        EXPECT_TRUE(waitUntil([&] { return fetched; }));
        return tree;
    }

    // The game reports both files of kDamaged after a crash; the check finds them damaged.
    bool crashCheckFindsTheDamage()
    {
        repair->writeCrashRepairFiles(
            kGame, R"({"type":1,"protection_files_validate_mode":1,"files":[{"path":")"
                       + kDamaged[0] + R"("},{"path":")" + kDamaged[1] + R"("}]})");
        std::optional<bool> sound;
        QObject receiver; // the pool's signal arrives queued on this thread
        QObject::connect(repair.get(), &RepairModel::sigCrashRepairCheckValidatyDone, &receiver,
                         [&sound](int, bool result) { sound = result; });
        repair->crashCheck(kGame);
        return waitUntil([&] { return sound.has_value(); }) && !*sound;
    }

    std::string programLog() const
    {
        return "the downloader program's log:\n"
               + bytesOf(path("game/.dlstorage/downloading/download.log")).toStdString();
    }

    QList<quint32> programPids() const
    {
        return Util::getPidsOfExecutable(path("programs/fetchrelay"), true);
    }

    // The names of the events that reached the analytics service, once all raised so far did.
    QStringList eventNames()
    {
        ModelProvider::getModel<BehaviorModel>()->reportEvent("repair_test_marker");
        QStringList names;
        EXPECT_TRUE(waitUntil([&] {
            names.clear();
            for (const DevServer::Request &request : server.requestsTo("/sdk/events")) {
                const auto event
                    = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
                if (event.is_object())
                    names << QString::fromStdString(event.value("event", ""));
            }
            return names.contains("repair_test_marker");
        }));
        return names;
    }

    std::unique_ptr<IPCManager> manager;
    std::shared_ptr<RepairModel> repair;
    DevServer::Content content;
    QByteArray m_configHome;
};

} // namespace

TEST_F(RepairFetchRelayEndToEndTest, ACrashRepairRebuildsTheDamagedFilesOnceTheChannelIsUp)
{
    const QString tree = installDamaged();
    ASSERT_TRUE(crashCheckFindsTheDamage());

    const auto misc = ModelProvider::getModel<MiscModel>();
    ASSERT_FALSE(misc->isZmqInited());
    QSignalSpy channelRequests(misc.get(), &MiscModel::sigInitZmqFromRepair);
    QSignalSpy started(repair.get(), &RepairModel::sigRepairStart);
    QSignalSpy succeeded(repair.get(), &RepairModel::sigRapairSuccess);
    QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);

    repair->startCrashRepairFR(kGame);
    EXPECT_EQ(channelRequests.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return succeeded.count() + failed.count() > 0; }))
        << programLog();
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(succeeded.count(), 1);
    for (const QString &file : kDamaged)
        EXPECT_EQ(bytesOf(path("game/" + file)), bytesOf(tree + "/" + file)) << file.toStdString();
    EXPECT_EQ(bytesOf(RepairModel::repairFolder(kGame) + "/fr_repair.txt"),
              (kDamaged[0] + "\n" + kDamaged[1] + "\n").toUtf8());
    const QStringList events = eventNames();
    EXPECT_TRUE(events.contains("start_fix"));
    EXPECT_TRUE(events.contains("fix_success"));
    const settings::SettingsStore store;
    EXPECT_EQ(store.value(QStringLiteral("game/%1/HalfRepairFlag").arg(kGame)).toInt(), 2);
    EXPECT_EQ(store.value(QStringLiteral("game/%1/GameCrashRepairState").arg(kGame)).toInt(), 2);
    EXPECT_FALSE(QFile::exists(RepairModel::repairFolder(kGame) + "/crash_repair.json"));
}

// The service cannot name what to download for the installed version: the program ends its run
// with 302 "initByVersion failed", and the repair ends as a failure with the files as they were:
// no success, no success event, the half-repair flag kept and a crash report kept for the next
// try.
TEST_F(RepairFetchRelayEndToEndTest, ARepairWhoseVersionTheServiceCannotNameFails)
{
    const QString tree = installDamaged();
    DevServer::ServiceSwitches switches;
    switches.omitDownloadableId = true;
    server.setServiceSwitches(31, switches);
    QSignalSpy succeeded(repair.get(), &RepairModel::sigRapairSuccess);
    QSignalSpy failed(repair.get(), &RepairModel::sigRepairError);
    const auto ended = [&] {
        return waitUntil([&] { return succeeded.count() + failed.count() > 0; });
    };

    // After a verification that found the damage.
    QSignalSpy verified(repair.get(), &RepairModel::sigVerifyDone);
    repair->verifyGame(kGame);
    ASSERT_TRUE(waitUntil([&] { return !verified.isEmpty(); }));
    ASSERT_TRUE(verified.at(0).at(2).toBool());
    repair->startRepairFR(kGame, false);
    ASSERT_TRUE(ended()) << programLog();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toInt(), kGame);
    EXPECT_EQ(failed.at(0).at(2).toInt(), 302);
    EXPECT_EQ(succeeded.count(), 0);
    const settings::SettingsStore store;
    EXPECT_TRUE(store.value(QStringLiteral("game/%1/HalfRepairFlag").arg(kGame)).isValid());

    // After a crash.
    failed.clear();
    ASSERT_TRUE(crashCheckFindsTheDamage());
    repair->startCrashRepairFR(kGame);
    ASSERT_TRUE(ended()) << programLog();
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(2).toInt(), 302);
    EXPECT_EQ(succeeded.count(), 0);
    EXPECT_EQ(store.value(QStringLiteral("game/%1/GameCrashRepairState").arg(kGame)).toInt(), 3);
    EXPECT_TRUE(QFile::exists(RepairModel::repairFolder(kGame) + "/crash_repair.json"));

    for (const QString &file : kDamaged)
        EXPECT_NE(bytesOf(path("game/" + file)), bytesOf(tree + "/" + file)) << file.toStdString();
    const QStringList events = eventNames();
    EXPECT_TRUE(events.contains("start_fix"));
    EXPECT_FALSE(events.contains("fix_success"));
}
