// Install and update management end to end: the game library and last-build records come from the
// local platform server (web API, distribution service enforcing signed starts, CDN), the worker
// thread's game manager starts the download, the messaging-plug-in manager brings the real
// IpcRelay up for the real fetchrelay, aria2c fetches the other games, and the models install
// with the catalogue's program stand-ins, run for real.
#include "BehaviorModel.h"
#include "ClientEnginesFixture.h"
#include "DownloadStatus.h"
#include "File.h"
#include "GameManager.h"
#include "GameRegularModel.h"
#include "GameRepositionModel.h"
#include "GameStateModel.h"
#include "JobLayer.h"
#include "JobModel.h"
#include "LibraryTest.h"
#include "MetaTypes.h"
#include "MiscModel.h"
#include "ProcessUtil.h"
#include "Registry.h"
#include "RepairModel.h"
#include "RuntimeCheck.h"
#include "ServiceSettings.h"
#include "SettingsStore.h"
#include "WorkerModelTest.h"
#include "testsupport/InstallChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThreadPool>

#include <csignal>

namespace {

using fetchrelay::testsupport::treeOf;

constexpr int kScriptGame = 209;
constexpr int kScriptContent = 20901;
constexpr int kDxGame = 84;

// Every line a stand-in copy appended to its record.
QList<QJsonObject> records(const QString &program)
{
    QList<QJsonObject> lines;
    QFile file(program + QStringLiteral(".record"));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines.append(QJsonDocument::fromJson(line).object());
    return lines;
}

QList<QJsonObject> recordsOfRole(const QString &program, const QString &role)
{
    QList<QJsonObject> lines;
    for (const QJsonObject &line : records(program))
        if (line.value(QStringLiteral("role")).toString() == role)
            lines.append(line);
    return lines;
}

QStringList arguments(const QJsonObject &record)
{
    QStringList list;
    for (const QJsonValue &value : record.value(QStringLiteral("argv")).toArray())
        list.append(value.toString());
    return list.mid(1);
}

qint64 number(const QJsonObject &record, const char *name)
{
    return record.value(QLatin1String(name)).toVariant().toLongLong();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QVariant stored(int gameId, const char *name)
{
    return settings::SettingsStore().value(QStringLiteral("game/%1/%2").arg(gameId).arg(name));
}

class InstallEndToEndTest : public LibraryTest
{
protected:
    InstallEndToEndTest()
    {
        factory = [](int id) -> std::shared_ptr<Model> {
            if (id == UpgradeModel::kModelId)
                return std::make_shared<FixtureUpgradeModel>();
            return createAppModel(id);
        };
    }

    void SetUp() override
    {
        // The server fixture keeps the settings store in the sandbox's config folder; the
        // downloader program reads the same store and data file, so it looks there as well.
        m_configHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        LibraryTest::SetUp();
        registerMetaTypes();
        ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));

        // The program folder: the downloader program and aria2c, as the client ships them.
        ASSERT_TRUE(
            engines.install(path(QStringLiteral("programs")), QStringLiteral(ZG_FETCHRELAY)));

        // The models the client makes on its GUI thread before the worker starts; the job makes
        // the client a child subreaper, so the install scripts' children come back to it.
        ModelProvider::getModel<JobModel>();
        ASSERT_TRUE(platform::Job::instance().isOpen());
        model = ModelProvider::getModel<GameRegularModel>();
        misc = ModelProvider::getModel<MiscModel>();
        ModelProvider::getModel<GameStateModel>();
        ModelProvider::getModel<RepairModel>();
        ModelProvider::getModel<UpgradeModel>();
        ASSERT_TRUE(model && misc);
        worker = std::make_unique<ClientWorkerThread>();
        worker->onWorker([] {}); // the managers exist and listen

        bool configured = false;
        ModelProvider::getModel<BehaviorModel>()->requestConfig(
            [&](ModelResult, Behavior::BehaviorConfig::Res) { configured = true; });
        ASSERT_TRUE(waitUntil([&] { return configured; }));
        statuses = std::make_unique<QSignalSpy>(model.get(), &GameRegularModel::sigUpdateStatus);
    }

    void TearDown() override
    {
        for (const qint64 pid : m_waiting)
            ::kill(pid_t(pid), SIGUSR1);
        Util::killProcessesOfExecutable(path(QStringLiteral("programs/fetchrelay")), 0, 1000, true,
                                        true);
        worker->stop();
        worker.reset();
        Util::setVcRuntimeAnswer({});
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        if (const auto upgrade = ModelProvider::getModel<UpgradeModel>())
            upgrade->cancelAll();
        model.reset();
        misc.reset();
        LibraryTest::TearDown();
        qputenv("XDG_CONFIG_HOME", m_configHome);
    }

    // The library's records of the game as the client holds them before a download: its detail,
    // its last build and the download information of that build, all from the server's catalogue.
    void fetchRecords(int gameId)
    {
        ASSERT_TRUE(
            awaitCallback([&](auto done) { games->getGameLibraryAppForce(gameId, 0, done); }));
        ASSERT_TRUE(awaitCallback([&](auto done) {
            games->getGameLastBuild({{std::to_string(gameId)}, "", ""}, done);
        }));
        MyGames::DownloadGame::Req request;
        request.gameId = gameId;
        request.versionCode = games->getGameLastBuildVersionCode(gameId);
        ASSERT_TRUE(awaitCallback([&](auto done) { games->getGameDownloadInfo(request, done); }));
    }

    // The install folder chosen in the path selector.
    QString chooseInstallFolder(int gameId, const QString &folder)
    {
        repository->setInstallPath(gameId, folder);
        return folder;
    }

    QString scriptFolder() const { return path(QStringLiteral("Games/Umlaut Frontier")); }

    // The player's download request, as the GUI passes it to the worker thread's game manager.
    void requestDownload(int gameId)
    {
        worker->onWorker([this, gameId] {
            worker->entry->gameManager()->onDownloadGame(gameId, false, 0, false);
        });
    }

    QList<int> statusesOf(int gameId) const
    {
        QList<int> list;
        for (const QList<QVariant> &signal : *statuses)
            if (signal.at(0).toInt() == gameId)
                list.append(signal.at(1).toInt());
        return list;
    }

    bool waitForStatus(int gameId, int status)
    {
        return waitUntil([&] { return statusesOf(gameId).contains(status); });
    }

    // Once the install script's child has recorded itself and the runner has claimed it, lets it
    // go on past its "wait-usr1". A child that is never claimed is released at the test's end.
    bool releaseScriptChild(const QString &program)
    {
        qint64 child = 0;
        if (!waitUntil([&] {
                const QList<QJsonObject> children = recordsOfRole(program, QStringLiteral("child"));
                child = children.isEmpty() ? 0 : number(children.front(), "pid");
                return child != 0;
            }))
            return false;
        m_waiting.append(child);
        if (!waitUntil([&] { return platform::Job::instance().isClaimed(child); }))
            return false;
        m_waiting.removeOne(child);
        return ::kill(pid_t(child), SIGUSR1) == 0;
    }

    bool fetchrelayEnded()
    {
        return waitUntil([&] {
            return Util::getPidsOfExecutable(path(QStringLiteral("programs/fetchrelay")), true)
                .isEmpty();
        });
    }

    // The bytes the server serves at `url`, fetched apart from the client's own transport.
    QByteArray served(const QString &url)
    {
        QNetworkAccessManager network;
        QNetworkRequest request{QUrl(url)};
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(server.caFile()));
        request.setSslConfiguration(tls);
        QNetworkReply *reply = network.get(request);
        EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }));
        const QByteArray body
            = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray("<failed>");
        delete reply;
        return body;
    }

    // 209 downloaded through the downloader program and installed with its script, as the
    // first scenario shows it; the install folder.
    QString installScriptGame(DevServer::Content &content)
    {
        content = server.generateContent(QStringLiteral("game209"));
        DevServer::ServiceSwitches enforce;
        enforce.downloadConfig = QJsonObject{{"param_verify", "1"}, {"param_verify_reject", "1"}};
        server.setServiceSwitches(kScriptContent, enforce);
        fetchRecords(kScriptGame);
        const QString folder = chooseInstallFolder(kScriptGame, scriptFolder());
        requestDownload(kScriptGame);
        EXPECT_TRUE(releaseScriptChild(folder + QStringLiteral("/redist/install")));
        EXPECT_TRUE(waitForStatus(kScriptGame, CGDownloadCode::DownloadComplete));
        EXPECT_TRUE(fetchrelayEnded());
        return folder;
    }

    ClientEnginesFixture engines;
    std::shared_ptr<GameRegularModel> model;
    std::shared_ptr<MiscModel> misc;
    std::unique_ptr<ClientWorkerThread> worker;
    std::unique_ptr<QSignalSpy> statuses;

private:
    QList<qint64> m_waiting;
    QByteArray m_configHome;
};

TEST_F(InstallEndToEndTest, ScriptGameThroughTheDownloaderProgramIsInstalledWithItsScript)
{
    QSignalSpy channelRequests(misc.get(), &MiscModel::sigInitZmqReq);
    QSignalSpy installed(games.get(), &MyGamesModel::sigGameDownloadComplete);
    // The protected list is written when the download completes, before the install runs.
    bool protectedBeforeScript = false;
    QObject::connect(model.get(), &GameRegularModel::sigDownloadComplete, model.get(), [&](int id) {
        protectedBeforeScript
            = id == kScriptGame
              && QFileInfo::exists(RepairModel::repairFolder(id)
                                   + QStringLiteral("/protected.json"))
              && !QFileInfo::exists(scriptFolder() + QStringLiteral("/redist/install.record"));
    });

    DevServer::Content content;
    const QString folder = installScriptGame(content);

    // The channel was asked for once, then the downloader program installed the last build.
    ASSERT_EQ(channelRequests.count(), 1);
    EXPECT_EQ(channelRequests.at(0).at(0).toInt(), kScriptGame);
    EXPECT_TRUE(misc->isZmqInited());
    const QList<DevServer::Request> manifests
        = server.requestsTo("/app/v1/file_distribution_v2/manifest_url");
    ASSERT_FALSE(manifests.isEmpty()) << "the downloader program asked for the build";
    EXPECT_TRUE(manifests.front().query.contains("target_version=1.1.0"))
        << manifests.front().query.toStdString();
    const QList<int> reported = statusesOf(kScriptGame);
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.front(), CGDownloadCode::Start) << ::testing::PrintToString(reported);
    EXPECT_EQ(reported.count(CGDownloadCode::DownloadComplete), 1);
    EXPECT_EQ(reported.back(), CGDownloadCode::DownloadComplete);
    ASSERT_EQ(installed.count(), 1);
    EXPECT_EQ(installed.at(0).at(0).toInt(), kScriptGame);
    EXPECT_TRUE(protectedBeforeScript);

    // The folder is the generated build, besides what the install itself adds: the stand-ins'
    // records, the op-1 folder, the local file and the messaging settings.
    QMap<QString, QByteArray> tree = treeOf(folder);
    for (const char *added :
         {"redist/install.record", "saves", "bin/channel.ini", "bin/localIpcSetting.json"})
        EXPECT_EQ(tree.remove(QLatin1String(added)), 1) << added;
    EXPECT_EQ(tree, treeOf(content.tree(kScriptContent, QStringLiteral("1.1.0"))));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/logs/old")));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/bin/channel.ini")), "frontier_sub\n");
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/bin/localIpcSetting.json")),
              fileBytes(QCoreApplication::applicationDirPath()
                        + QStringLiteral("/localIpcSetting.json")));

    // The script: its registry value, one run with its split command, its child waited for.
    const platform::RegistryKey key(platform::RegistryHive::CurrentUser,
                                    QStringLiteral("Software\\Uberwerk\\UmlautFrontier"));
    EXPECT_EQ(QDir::fromNativeSeparators(key.string(QStringLiteral("InstallFolder"))), folder);
    const QString script = folder + QStringLiteral("/redist/install");
    const QList<QJsonObject> runs = recordsOfRole(script, QStringLiteral("main"));
    const QList<QJsonObject> children = recordsOfRole(script, QStringLiteral("child"));
    ASSERT_EQ(runs.size(), 1) << fileBytes(script + ".record").toStdString();
    ASSERT_EQ(children.size(), 1);
    const QJsonObject run = runs.front();
    EXPECT_EQ(arguments(run),
              QStringList({"/S", "--target", QStringLiteral("\u00dcmlaut Frontier")}));
    EXPECT_EQ(number(children.front(), "pgid"), number(run, "pid"));
    EXPECT_EQ(number(children.front(), "ppid"), QCoreApplication::applicationPid())
        << "the client took the child over";
    // The script itself exits 1: the install succeeded on its child's 0, so it was waited for.

    // The install's bookkeeping.
    EXPECT_EQ(QDir::fromNativeSeparators(repository->installPathEx(kScriptGame)), folder);
    EXPECT_EQ(repository->startupPathEx(kScriptGame), "bin/frontier");
    EXPECT_EQ(QDir::fromNativeSeparators(repository->uninstallPath(kScriptGame)),
              folder + QStringLiteral("/uninstall/unins000"));
    EXPECT_EQ(repository->uninstParams(kScriptGame), "/SILENT");
    EXPECT_TRUE(repository->hasInstallerFlag(kScriptGame));
    EXPECT_EQ(repository->versionCode(kScriptGame), "1.1.0");
    EXPECT_TRUE(stored(kScriptGame, "dlcs").isValid());
    EXPECT_EQ(repository->startupPath(kScriptGame), "bin/frontier");
    EXPECT_EQ(repository->workingDirectory(kScriptGame), "bin");
    EXPECT_FALSE(repository->hasHalfDownloadFlag(kScriptGame));
    EXPECT_TRUE(repository->downloadVersionCode(kScriptGame).isEmpty());
    EXPECT_FALSE(repository->forceAria2cDownloadType(kScriptGame));

    // The desktop entry with the served icon, its programs copy, and the service's drop file.
    const QString shortcut = repository->shortcutPath(kScriptGame);
    ASSERT_TRUE(QFileInfo::exists(shortcut)) << shortcut.toStdString();
    EXPECT_TRUE(fileBytes(shortcut).contains("zorvagames://mygame/?gameId=209"));
    const QString icon = Util::File::writeLocation(Util::File::kIcon) + QStringLiteral("/209.ico");
    EXPECT_TRUE(fileBytes(shortcut).contains(icon.toUtf8()));
    EXPECT_EQ(fileBytes(icon),
              served(QString::fromStdString(games->getAppBuildPkgIcon(kScriptGame))));
    EXPECT_TRUE(QFileInfo::exists(repository->startMenuPath(kScriptGame)))
        << repository->startMenuPath(kScriptGame).toStdString();
    EXPECT_EQ(fileBytes(Util::File::serviceGamesFolder() + QStringLiteral("209/install")),
              "{\n\"DisplayIcon\": \"" + icon.toUtf8()
                  + "\",\n\"DisplayName\": \"\\u00dcmlaut Frontier\",\n\"GameId\": \"209\",\n"
                    "\"Publisher\": \"\\u00dcberwerk Studio\"\n}\n");
}

TEST_F(InstallEndToEndTest, DxGameThroughAria2RunsBothPrerequisitesThenCompletesOnce)
{
    LibraryTest::setting(QStringLiteral("setting/channel/channel"), QStringLiteral("platform"));
    Util::setVcRuntimeAnswer([] { return false; });
    QSignalSpy channelRequests(misc.get(), &MiscModel::sigInitZmqReq);
    fetchRecords(kDxGame);
    const QString folder
        = chooseInstallFolder(kDxGame, path(QStringLiteral("Games/Kestrel Drift")));
    const QString dx = folder + QStringLiteral("/zorva/dx/DXSETUP");
    const QString vc = folder + QStringLiteral("/zorva/VC_redist.x64");
    // What aria2 wrote, seen when the download completes and before the installers run.
    QList<QFileDevice::Permissions> downloaded;
    QObject::connect(model.get(), &GameRegularModel::sigDownloadComplete, model.get(), [&](int id) {
        if (id == kDxGame)
            downloaded = {QFileInfo(dx).permissions(), QFileInfo(vc).permissions()};
    });
    int recordsAtCompletion = -1;
    QObject::connect(model.get(), &GameRegularModel::sigUpdateStatus, model.get(),
                     [&](int id, int status) {
                         if (id == kDxGame && status == CGDownloadCode::DownloadComplete)
                             recordsAtCompletion = records(dx).size() + records(vc).size();
                     });

    requestDownload(kDxGame);
    ASSERT_TRUE(waitForStatus(kDxGame, CGDownloadCode::DownloadComplete));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();

    EXPECT_TRUE(channelRequests.isEmpty()) << "aria2 needs no messaging channel";
    const QList<int> reported = statusesOf(kDxGame);
    EXPECT_EQ(reported.front(), CGDownloadCode::Start) << ::testing::PrintToString(reported);
    EXPECT_EQ(reported.count(CGDownloadCode::DownloadComplete), 1);
    ASSERT_EQ(records(dx).size(), 1);
    ASSERT_EQ(records(vc).size(), 1);
    EXPECT_EQ(recordsAtCompletion, 2) << "the completion comes after both";
    EXPECT_EQ(arguments(records(dx).front()), QStringList{"/silent"});
    EXPECT_EQ(arguments(records(vc).front()), QStringList({"/install", "/quiet", "/norestart"}));
    const auto noExecute = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    ASSERT_EQ(downloaded.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString program = i == 0 ? dx : vc;
        SCOPED_TRACE(program.toStdString());
        EXPECT_FALSE(downloaded.at(i) & noExecute) << "aria2 writes no execute bit";
        // The owner, group and other bits (Qt adds the "user" bits of the reading process).
        const auto mode = [](QFileDevice::Permissions p) {
            return int(p) & 0x7077;
        };
        EXPECT_EQ(mode(QFileInfo(program).permissions()),
                  mode(downloaded.at(i) | QFileDevice::ExeOwner))
            << "the check adds the owner's";
    }
    EXPECT_TRUE(QFileInfo::exists(Util::File::serviceGamesFolder() + QStringLiteral("84/install")));
    const QString shortcut = repository->shortcutPath(kDxGame);
    EXPECT_TRUE(QFileInfo::exists(shortcut)) << shortcut.toStdString();
    EXPECT_TRUE(fileBytes(shortcut).contains("zorvagames://mygame/?gameId=84"));
}

TEST_F(InstallEndToEndTest, ScriptGameIsFoundAgainAfterItsSettingsAreRemoved)
{
    DevServer::Content content;
    const QString folder = installScriptGame(content);
    ASSERT_FALSE(HasFailure());
    const QString version = repository->versionCode(kScriptGame);
    ASSERT_EQ(version, "1.1.0");
    settings::SettingsStore().remove(QStringLiteral("game/%1").arg(kScriptGame));
    ASSERT_TRUE(repository->installPath(kScriptGame).isEmpty());

    const auto reposition = ModelProvider::getModel<GameRepositionModel>();
    QSignalSpy found(reposition.get(), &GameRepositionModel::sigFindFileNameFinish);
    reposition->findFileName(kScriptGame, QFileInfo(folder).path());
    ASSERT_EQ(found.count(), 1);
    EXPECT_EQ(found.at(0).at(1).toInt(), 1);
    const QString statePath = found.at(0).at(2).toString();
    EXPECT_TRUE(statePath.startsWith(folder + QStringLiteral("/.dlstorage/")))
        << statePath.toStdString();

    QSignalSpy adopted(reposition.get(), &GameRepositionModel::sigRepositionFinish);
    reposition->constructGameReg({kScriptGame, statePath});
    ASSERT_TRUE(waitUntil([&] { return !adopted.isEmpty(); }));
    EXPECT_EQ(adopted.at(0).at(1).toInt(), 1) << "installed, from fetchrelay's own state file";
    EXPECT_EQ(repository->versionCode(kScriptGame), version);
    EXPECT_EQ(QDir::fromNativeSeparators(repository->installPath(kScriptGame)), folder);
}

} // namespace
