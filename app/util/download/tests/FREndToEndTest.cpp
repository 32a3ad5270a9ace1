// The client's downloader-program engines drive the real fetchrelay over the real messaging
// plug-in, against the local platform server with generated content and the service checking
// the argument signature (enforce mode). The test makes the three connections of the client's
// channel owner itself: commands to the relay, replies and ports to MiscModel.
#include "AppModels.h"
#include "B27Downloader.h"
#include "B27FirstPackageDownloader.h"
#include "B27RepairDownloader.h"
#include "BehaviorModel.h"
#include "DevServer.h"
#include "File.h"
#include "IpcRelay.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "ProcessLayer.h"
#include "ProcessUtil.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "Sandbox.h"
#include "ServiceSettings.h"
#include "http.h"
#include "testsupport/InstallChecks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

using fetchrelay::testsupport::treeOf;
using nlohmann::json;

constexpr int kGame = 31;
constexpr int kDlc = 32;
const QString kVersionA = QStringLiteral("A");
const QString kVersionB = QStringLiteral("B");
const QString kDlcList = QStringLiteral(R"([{"app_content_id":32,"version_code":"1"}])");

bool waitUntil(const std::function<bool()> &done, int limitMs = 180000)
{
    const QDeadlineTimer guard(limitMs); // only against a hang
    while (!done()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// What an engine reported, recorded on the test's thread.
struct Reports
{
    int started = 0;
    int completed = 0;
    QList<bool> paused;
    QList<bool> resumed;
    QList<int> exits;
    // Percentages per phase, in arrival order.
    QList<int> head, transfer, build;
    QList<float> verify;
    // The threads the engine's progress came from.
    QSet<QThread *> progressThreads;
};

// One engine on a thread of its own (or the test's), started as its owner starts it.
class EngineRun
{
public:
    EngineRun(FRDownloader *engine, bool ownThread)
        : m_engine(engine)
    {
        if (ownThread) {
            m_thread = std::make_unique<QThread>();
            m_thread->start();
            m_engine->moveToThread(m_thread.get());
        }
        QObject::connect(engine, &AbstractDownloader::started, &m_context,
                         [this] { ++reports.started; });
        QObject::connect(engine, &AbstractDownloader::downloadComplete, &m_context,
                         [this] { ++reports.completed; });
        QObject::connect(engine, &AbstractDownloader::sigPaused, &m_context,
                         [this](bool on) { reports.paused << on; });
        QObject::connect(engine, &AbstractDownloader::sigResume, &m_context,
                         [this](bool on) { reports.resumed << on; });
        QObject::connect(engine, &AbstractDownloader::sigExit, &m_context,
                         [this](int code) { reports.exits << code; });
        QObject::connect(engine, &AbstractDownloader::sigDownloadHeadProgress, &m_context,
                         [this](int, int percent) { reports.head << percent; });
        QObject::connect(engine,
                         qOverload<int, int, QString, QString, QString, QString>(
                             &AbstractDownloader::downloadProgress),
                         &m_context, [this](int, int percent) { reports.transfer << percent; });
        QObject::connect(engine, &AbstractDownloader::sigBuildProgress, &m_context,
                         [this](int, int percent) { reports.build << percent; });
        QObject::connect(engine, &AbstractDownloader::sigDownloadVerifyProgress, &m_context,
                         [this](int, float percent) { reports.verify << percent; });
        QObject::connect(
            engine, &AbstractDownloader::sigBuildProgress, engine,
            [this] {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_progressThreads.insert(QThread::currentThread());
            },
            Qt::DirectConnection);
    }

    ~EngineRun()
    {
        onEngineThread([this] { delete m_engine; });
        if (m_thread) {
            m_thread->quit();
            m_thread->wait();
        }
    }

    // Runs `call` on the engine's thread and returns once it ran.
    void onEngineThread(const std::function<void()> &call)
    {
        if (m_thread)
            QMetaObject::invokeMethod(m_engine, call, Qt::BlockingQueuedConnection);
        else
            call();
    }

    bool start()
    {
        bool ok = false;
        onEngineThread([&] { ok = m_engine->start(true); });
        return ok;
    }

    QSet<QThread *> progressThreads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_progressThreads;
    }

    QThread *thread() const { return m_thread.get(); }
    FRDownloader *engine() const { return m_engine; }

    Reports reports;

private:
    FRDownloader *m_engine;
    std::unique_ptr<QThread> m_thread;
    QObject m_context;
    std::mutex m_mutex;
    QSet<QThread *> m_progressThreads;
};

bool neverGoesBack(const QList<int> &values)
{
    return std::is_sorted(values.begin(), values.end());
}

class FREndToEndTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
        ASSERT_TRUE(HTTP::globalInit());
        registry = std::make_unique<ModelProvider>(createAppModel);
        misc = ModelProvider::getModel<MiscModel>();
        repo = ModelProvider::getModel<RepositoryModel>();

        relay = std::make_unique<IpcRelay>();
        QSignalSpy ports(relay.get(), &IpcRelay::sigPorts);
        QObject::connect(misc.get(), &MiscModel::sigDownloadReq, relay.get(),
                         qOverload<int, int, QString>(&IpcRelay::onOperation));
        QObject::connect(relay.get(), &IpcRelay::sigEvent, misc.get(),
                         &MiscModel::sigDownlaodAck);
        QObject::connect(relay.get(), &IpcRelay::sigPorts, misc.get(),
                         [this](int pub, int sub) { misc->setZeroMQPorts(pub, sub); });
        ASSERT_TRUE(ports.wait(10000));
        misc->setRelayToken(relay->token());
        ASSERT_FALSE(qEnvironmentVariableIsSet("ZORVA_IPC_TOKEN"));

        ASSERT_TRUE(QDir().mkpath(path("programs")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(FETCHRELAY), path("programs/fetchrelay")));
        ProgramFolder::setForTests(path("programs"));
        ASSERT_TRUE(QDir().mkpath(path("game")));

        content = server.generateContent(QStringLiteral("update"));
        DevServer::ServiceSwitches enforce;
        enforce.downloadConfig = QJsonObject{{"param_verify", "1"}, {"param_verify_reject", "1"}};
        server.setServiceSwitches(kGame, enforce);

        bool configured = false;
        ModelProvider::getModel<BehaviorModel>()->requestConfig(
            [&](ModelResult, Behavior::BehaviorConfig::Res) { configured = true; });
        ASSERT_TRUE(waitUntil([&] { return configured; }));
    }

    void TearDown() override
    {
        Util::killProcessesOfExecutable(path("programs/fetchrelay"), 0, 1000, true, true);
        ProgramFolder::setForTests(QString());
        relay->quit();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        misc.reset();
        repo.reset();
        registry->clear();
    }

    void prepare(FRDownloader &engine, const QString &target, const QString &origin,
                 const QString &targetDlcs = QString(), const QString &originDlcs = QString())
    {
        engine.setGameId(kGame);
        engine.setGameContentId(kGame);
        engine.setPath(path("game"));
        engine.setVersion(target, origin);
        engine.setDlcs(targetDlcs, originDlcs);
    }

    // This process's own downloader programs: another test process of the user, or another
    // user's, may run a program of that name beside it.
    QList<quint32> programPids()
    {
        const QString program = QDir::cleanPath(path("programs/fetchrelay"));
        QList<quint32> pids;
        const QList<platform::ProcessEntry> entries
            = platform::ProcessLayer::instance()->snapshot().value_or(
                QList<platform::ProcessEntry>());
        for (const platform::ProcessEntry &entry : entries) {
            if (entry.parentPid == quint32(::getpid())
                && QDir::cleanPath(entry.imagePath) == program)
                pids.append(entry.pid);
        }
        return pids;
    }

    QStringList keyFiles() const
    {
        return QDir(path("game/.dlstorage/seckeys")).entryList({"*.bin"}, QDir::Files);
    }

    // The names of the events that reached the analytics service, once all raised so far did.
    QStringList eventNames()
    {
        static int markers = 0;
        const QString marker = QStringLiteral("test_marker_%1").arg(++markers);
        ModelProvider::getModel<BehaviorModel>()->reportEvent(marker.toStdString());
        QStringList names;
        EXPECT_TRUE(waitUntil([&] {
            names.clear();
            for (const DevServer::Request &request : server.requestsTo("/sdk/events")) {
                const json event = json::parse(request.body.toStdString(), nullptr, false);
                if (event.is_object())
                    names << QString::fromStdString(event.value("event", ""));
            }
            return names.contains(marker);
        }));
        return names;
    }

    // A first install of A (with its DLC) by a first-install engine on the test's thread.
    void installA()
    {
        EngineRun run(new B27FirstPackageDownloader, false);
        prepare(*run.engine(), kVersionA, QString(), kDlcList);
        ASSERT_TRUE(run.start());
        ASSERT_TRUE(waitUntil([&] { return run.reports.completed == 1; })) << "A not installed";
        ASSERT_TRUE(waitUntil([&] { return programPids().isEmpty(); }));
        ASSERT_EQ(treeOf(path("game")), treeOf(content.tree(kGame, kVersionA, true)));
        server.resetCdn();
    }

    QString installedVersion() const
    {
        QFile file(path("game/.dlstorage/downloading/31_app.state"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll())
            .object()["installed_contents"]
            .toObject()["31"]
            .toObject()["Version"]
            .toString();
    }

    QString heldChunk(const QString &version, const QString &file) const
    {
        return content.chunkObjects(kGame, version, file).value(0);
    }

    DevServer server;
    DevServer::Content content;
    std::unique_ptr<ModelProvider> registry;
    std::shared_ptr<MiscModel> misc;
    std::shared_ptr<RepositoryModel> repo;
    std::unique_ptr<IpcRelay> relay;
};

} // namespace

TEST_F(FREndToEndTest, AFirstInstallWithItsDlcOnAWorkerThread)
{
    // At the program's lowest rate limit the transfer is reported at a real speed, which the
    // package event waits for; unlimited, loopback ends it before any speed is measured.
    repo->setLimitDownloadSpeed(true);
    repo->setLimitDownloadSpeedValue(1);
    EngineRun run(new B27FirstPackageDownloader, true);
    prepare(*run.engine(), kVersionA, QString(), kDlcList);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(waitUntil([&] { return run.reports.completed >= 1; })) << "no completion";
    ASSERT_TRUE(waitUntil([&] { return programPids().isEmpty(); })) << "command 3 ends it";

    const Reports &r = run.reports;
    EXPECT_EQ(r.started, 1);
    EXPECT_EQ(r.completed, 1);
    EXPECT_TRUE(r.exits.isEmpty());
    EXPECT_FALSE(r.transfer.isEmpty());
    EXPECT_FALSE(r.build.isEmpty());
    for (const QList<int> *phase : {&r.head, &r.transfer, &r.build})
        EXPECT_TRUE(neverGoesBack(*phase)) << ::testing::PrintToString(*phase);
    EXPECT_TRUE(std::is_sorted(r.verify.begin(), r.verify.end()));
    EXPECT_EQ(run.progressThreads(), QSet<QThread *>{run.thread()})
        << "replies reach the engine on its own thread";
    EXPECT_TRUE(keyFiles().isEmpty());
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kGame, kVersionA, true)));
    EXPECT_EQ(installedVersion(), kVersionA);

    const QStringList events = eventNames();
    for (const char *name : {"new_index_download_start", "new_index_download_finish",
                             "new_assemble_start", "new_assemble_finish", "download_pkg"})
        EXPECT_TRUE(events.contains(QLatin1String(name))) << name;
}

TEST_F(FREndToEndTest, AnUpdateFromAToB)
{
    // Larger blocks make B's changed chunks a few megabytes: at the program's lowest rate limit
    // (512 KB/s) it reports the transfer at a real speed, so the time from the transfer's end to
    // the completion is measured.
    content = server.generateContent(QStringLiteral("update"),
                                     QJsonObject{{"block_length", 262144}});
    installA();
    repo->setLimitDownloadSpeed(true);
    repo->setLimitDownloadSpeedValue(1);
    EngineRun run(new B27Downloader, false);
    prepare(*run.engine(), kVersionB, kVersionA, kDlcList, kDlcList);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(waitUntil([&] { return run.reports.completed >= 1; })) << "no completion";
    ASSERT_TRUE(waitUntil([&] { return programPids().isEmpty(); }));
    EXPECT_EQ(run.reports.completed, 1);
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kGame, kVersionB, true)));
    EXPECT_TRUE(eventNames().contains(QStringLiteral("update_merge_time")));
}

TEST_F(FREndToEndTest, APauseDuringTheChunksThenAResume)
{
    const QString chunk = heldChunk(kVersionA, QStringLiteral("data/medium.pak"));
    ASSERT_FALSE(chunk.isEmpty());
    server.holdObject(chunk, QStringLiteral("chunk"));
    EngineRun run(new B27FirstPackageDownloader, false);
    prepare(*run.engine(), kVersionA, QString());
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("chunk")));

    ASSERT_TRUE(run.engine()->pause());
    ASSERT_TRUE(waitUntil([&] { return !run.reports.paused.isEmpty(); }));
    EXPECT_EQ(run.reports.paused, QList<bool>{true});
    EXPECT_TRUE(run.engine()->isPaused());

    ASSERT_TRUE(run.engine()->resume());
    server.release(QStringLiteral("chunk"));
    ASSERT_TRUE(waitUntil([&] { return !run.reports.resumed.isEmpty(); }));
    EXPECT_EQ(run.reports.resumed.first(), true);
    ASSERT_TRUE(waitUntil([&] { return run.reports.completed == 1; })) << "no completion";
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kGame, kVersionA)));
}

TEST_F(FREndToEndTest, AKilledProgramIsRestartedByTheLivenessCheckAndCompletes)
{
    const QString chunk = heldChunk(kVersionA, QStringLiteral("data/medium.pak"));
    server.holdObject(chunk, QStringLiteral("chunk"));
    EngineRun run(new B27FirstPackageDownloader, false);
    prepare(*run.engine(), kVersionA, QString());
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("chunk")));
    const QStringList firstKey = keyFiles();
    ASSERT_EQ(firstKey.size(), 1);
    const QList<quint32> pids = programPids();
    ASSERT_EQ(pids.size(), 1);

    ::kill(pid_t(pids.first()), SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return programPids().isEmpty(); }));
    server.release(QStringLiteral("chunk"));
    ASSERT_TRUE(QMetaObject::invokeMethod(run.engine(), "onErrorDetect"));
    ASSERT_TRUE(waitUntil([&] { return !programPids().isEmpty(); })) << "not restarted";
    EXPECT_NE(keyFiles(), firstKey) << "a new key file";

    ASSERT_TRUE(waitUntil([&] { return run.reports.completed == 1; })) << "no completion";
    EXPECT_TRUE(run.reports.exits.isEmpty());
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kGame, kVersionA)));
}

TEST_F(FREndToEndTest, ARepairRebuildsOnlyTheListedFiles)
{
    installA();
    const QStringList listed{"data/tiny.txt", "data/medium.pak"};
    for (const QString &file : {QStringLiteral("data/tiny.txt"), QStringLiteral("data/medium.pak"),
                                QStringLiteral("data/small_edge.bin")}) {
        QFile f(path("game/" + file));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(100));
        ASSERT_EQ(f.write("corrupted"), 9);
    }
    QMap<QString, QByteArray> expected = treeOf(content.tree(kGame, kVersionA, true));
    expected["data/small_edge.bin"] = treeOf(path("game")).value("data/small_edge.bin");
    const QString listFolder
        = Util::File::writeLocation(Util::File::kGame) + QStringLiteral("/%1").arg(kGame);
    ASSERT_TRUE(QDir().mkpath(listFolder));
    QFile list(listFolder + QStringLiteral("/fr_repair.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(listed.join("\r\n").toUtf8() + "\r\n");
    list.close();

    EngineRun run(new B27RepairDownloader, false);
    prepare(*run.engine(), kVersionA, kVersionA, kDlcList, kDlcList);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(waitUntil([&] { return run.reports.completed == 1; })) << "no completion";
    EXPECT_EQ(treeOf(path("game")), expected) << "only the listed files are rebuilt";
}

TEST_F(FREndToEndTest, AServiceAskingForAnUpgradeEndsWith210)
{
    DevServer::ServiceSwitches upgrade;
    upgrade.code = 1007;
    server.setServiceSwitches(kGame, upgrade);
    EngineRun run(new B27FirstPackageDownloader, false);
    prepare(*run.engine(), kVersionA, QString());
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(waitUntil([&] { return !run.reports.exits.isEmpty(); }));
    EXPECT_EQ(run.reports.exits, QList<int>{210});
    EXPECT_FALSE(repo->forceAria2cDownloadType(kGame));
    ASSERT_TRUE(waitUntil(
        [&] { return !server.requestsTo("/app/v1/file_distribution/report").isEmpty(); }));
    const json report = json::parse(
        server.requestsTo("/app/v1/file_distribution/report").first().body.toStdString(), nullptr,
        false);
    EXPECT_EQ(report.value("code", 0), 210);
}

TEST_F(FREndToEndTest, AnUnsignedStartIsRefusedInEnforceMode)
{
    ASSERT_TRUE(QDir().mkpath(path("game/.dlstorage")));
    writeFile(QStringLiteral("game/.dlstorage/seckeys"), "not a folder");
    EngineRun run(new B27FirstPackageDownloader, false);
    prepare(*run.engine(), kVersionA, QString());
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(waitUntil([&] { return !run.reports.exits.isEmpty(); }));
    EXPECT_EQ(run.reports.exits, QList<int>{209});
}
