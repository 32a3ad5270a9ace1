// The states that prepare, download, verify, install and patch, driven through the edition's
// manager on the worker thread against the local platform server and the acceleration library's
// stand-in: the whole road of a full pack, a cancel while installing, a writer failure and its
// retry, and the install-while-downloading state's extractor as the manager shows it.
#include "EditionLists.h"
#include "LogCapture.h"
#include "ManagerFixture.h"
#include "PipelineFixture.h"
#include "VarskHelvo/VarskHelvoStub.h"
#include "state/StateBase.h"
#include "worker/DownloadBlock.h"
#include "worker/WorkDlPrepare.h"
#include "worker/WorkerDownload.h"
#include "worker/WorkerWriteFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QJsonObject>
#include <QPair>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <csignal>

namespace {

class DataStatesTest : public ManagerFixtureOn<PipelineFixture>
{
protected:
    DataStatesTest() { fullPack = true; }

    void SetUp() override
    {
        ManagerFixtureOn<PipelineFixture>::SetUp();
        VarskHelvo::stubReset();
        // The tick and the workers' waits a tenth of their designed length.
        fastPeriods.reset();
        fastPeriods = std::make_unique<ScopedPipelinePeriodScale>(0.1);
        host->installPaths[28] = downloads.path();
        edition->setInstallPath(downloads.path());
        edition->settings().setValue(EditionSettings::Config, QStringLiteral("is_sync_install"), 0);
        edition->setForcePatch(false);
        mgr = manager(0);
    }

    void TearDown() override
    {
        VarskHelvo::stubReset();
        ManagerFixtureOn<PipelineFixture>::TearDown();
    }

    // Runs `step` on the manager's thread and returns when the manager is back in idle with
    // the button freed.
    void runToIdle(const std::function<void()> &step)
    {
        events.clear();
        onWorker(mgr, step);
        ASSERT_TRUE(syncUntil(mgr, [&] {
            return events.contains("patchComplete")
                   || !only({QStringLiteral("failMsg"), QStringLiteral("failCode")}).isEmpty();
        })) << events.join(' ').toStdString();
    }

    QStringList entered() const { return only({QStringLiteral("enter")}); }

    // Blocks the manager's thread until the log shows `fragment`: no tick runs meanwhile.
    static void waitForLog(const LogCapture &log, const std::string &fragment)
    {
        QElapsedTimer bound;
        bound.start();
        while (!log.contains(fragment)) {
            ASSERT_LT(bound.elapsed(), 20000) << "never logged: " << fragment << "\n" << log.text();
            QThread::yieldCurrentThread();
        }
    }

    QByteArray installed(const QString &relative) const
    {
        QFile file(downloads.path() + QLatin1Char('/') + relative);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    LauncherMgr *mgr = nullptr;
};

const QStringList kFailures{QStringLiteral("failMsg"), QStringLiteral("failCode")};

} // namespace

TEST_F(DataStatesTest, AFullPackWithoutInstallSyncGoesThroughEveryDataState)
{
    LogCapture log;
    runToIdle([this] { mgr->enter(StateId::JudgeInstall); });
    EXPECT_EQ(entered(), (QStringList{"enter(3)", "enter(4)", "enter(5)", "enter(6)", "enter(7)",
                                      "enter(8)", "enter(0)"}));
    EXPECT_TRUE(only(kFailures).isEmpty()) << events.join(' ').toStdString();
    EXPECT_TRUE(events.contains("button(2)"));
    EXPECT_TRUE(edition->isInstalled());
    // The paks in place, byte for byte; the extension archive unpacked.
    EXPECT_EQ(installed(QStringLiteral("Client/Content/Paks/pakchunk0-Linux.pak")), package(1));
    EXPECT_EQ(installed(QStringLiteral("Client/Content/Paks/pakchunk1-Linux.pak")), package(2));
    EXPECT_FALSE(installed(QStringLiteral("Client/Content/Paks/pakchunk9-Linux.pak")).isEmpty());
    // Every left state that waited for its workers went once they had quit.
    ASSERT_TRUE(syncUntil(mgr, [&] {
        return log.contains("delete last state: state_dlVerify")
               && log.contains("delete last state: state_install")
               && log.contains("delete last state: state_patch");
    })) << log.text();
}

TEST_F(DataStatesTest, AFullPackInstalledWhileDownloadingVerifiesEachPackageOnceItIsComplete)
{
    edition->settings().setValue(EditionSettings::Config, QStringLiteral("is_sync_install"), 1);
    LogCapture log;
    runToIdle([this] { mgr->enter(StateId::JudgeInstall); });
    EXPECT_TRUE(only(kFailures).isEmpty()) << events.join(' ').toStdString();
    const QStringList road = entered();
    EXPECT_TRUE(road.contains("enter(10)")) << road.join(' ').toStdString();
    EXPECT_FALSE(road.contains("enter(6)")) << road.join(' ').toStdString();
    EXPECT_FALSE(road.contains("enter(7)")) << road.join(' ').toStdString();
    EXPECT_EQ(road.mid(road.size() - 2), (QStringList{"enter(8)", "enter(0)"}));
    EXPECT_FALSE(log.contains("not exist")) << "a package verified before it was complete";
    EXPECT_TRUE(edition->isInstalled());
    EXPECT_EQ(installed(QStringLiteral("Client/Content/Paks/pakchunk0-Linux.pak")), package(1));
    EXPECT_EQ(installed(QStringLiteral("Client/Content/Paks/pakchunk1-Linux.pak")), package(2));
}

TEST_F(DataStatesTest, TwoEditionsStartedTogetherDownloadOneAfterTheOtherEachIntoItsOwnFiles)
{
    // Edition 1 loads its list from the same server, and downloads into a folder of its own.
    fastPeriods.reset();
    LauncherConfig *other = LauncherConfig::instanceOf(1);
    other->settings().clear(EditionSettings::Config);
    other->settings().clear(EditionSettings::Download);
    other->settings().setValue(EditionSettings::Config, QStringLiteral("full_pack"), 1);
    other->settings().setValue(EditionSettings::Config, QStringLiteral("is_sync_install"), 0);
    ASSERT_TRUE(loadEditionLists(*other));
    fastPeriods = std::make_unique<ScopedPipelinePeriodScale>(0.1);
    QTemporaryDir otherFolder;
    other->setInstallPath(otherFolder.path());
    other->setDownLoadPath(otherFolder.path());
    LauncherMgr *second = manager(1);
    // Edition 0's last package waits at a gate: its download is under way when edition 1 starts.
    const int last = edition->getPackageCount() - 1;
    server.command({{QStringLiteral("cmd"), QStringLiteral("cdn.fault")},
                    {QStringLiteral("object"), QStringLiteral("k204/vorm_%1_%2.7z").arg(version).arg(last)},
                    {QStringLiteral("hold"), QStringLiteral("first edition")},
                    {QStringLiteral("times"), 1}});
    onWorker(mgr, [this] { mgr->enter(StateId::DLPrepare); });
    ASSERT_TRUE(syncUntil(mgr, [&] { return DownloadTurn::instance().holder() == 0; }));
    onWorker(second, [second] { second->enter(StateId::DLPrepare); });
    const QString waiting = QStringLiteral("等待其他版本下载完成");
    ASSERT_TRUE(syncUntil(second, [&] {
        return second->currentStateId() == StateId::Download
               && std::any_of(events.begin(), events.end(),
                              [&](const QString &event) { return event.contains(waiting); });
    })) << events.join(' ').toStdString();
    EXPECT_TRUE(WorkerDownload::instanceOf(1)->isWaitingForTurn());

    server.command({{QStringLiteral("cmd"), QStringLiteral("release")},
                    {QStringLiteral("gate"), QStringLiteral("first edition")}});
    // Each installs its own packages: the paks byte for byte in each install folder.
    ASSERT_TRUE(syncUntil(second, [&] {
        sync(mgr);
        return edition->isInstalled() && other->isInstalled();
    })) << events.join(' ').toStdString();
    sync(mgr);
    sync(second);
    EXPECT_TRUE(only(kFailures).isEmpty()) << events.join(' ').toStdString();
    for (const QString &folder : {downloads.path(), otherFolder.path()}) {
        SCOPED_TRACE(folder.toStdString());
        for (int pak : {0, 1}) {
            QFile file(folder + QStringLiteral("/Client/Content/Paks/pakchunk%1-Linux.pak").arg(pak));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), package(pak + 1));
        }
    }
    onWorker(second, [second] { second->enter(StateId::Idle); });
}

TEST_F(DataStatesTest, ACancelDuringInstallationGivesNoFailureAndTheStateIsDeleted)
{
    // Every package downloaded; the first archive damaged, so that the installation fails (15,
    // which the state hands to the same failure call as an extraction's 16).
    for (int piece = 0; piece < edition->getPackageCount(); ++piece) {
        QByteArray bytes = package(piece);
        if (piece == 0) // its headers, at the end, zeroed
            bytes.replace(bytes.size() - 256, 256, QByteArray(256, '\0'));
        writeFile(packagePath(piece, true), bytes);
    }
    LogCapture log;
    onWorker(mgr, [&] {
        mgr->enter(StateId::Install);
        // The worker's failure is queued for the state, which has not taken it yet when the
        // player cancels.
        waitForLog(log, "WorkerInstall get7zSize fail, file:");
        mgr->onCancelDownloadSlot(false);
    });
    ASSERT_TRUE(syncUntil(mgr, [&] { return log.contains("delete last state: state_install"); }))
        << log.text();
    sync(mgr);
    EXPECT_TRUE(only(kFailures).isEmpty()) << events.join(' ').toStdString();
    EXPECT_EQ(only({QStringLiteral("enter"), QStringLiteral("cancelAck")}),
              (QStringList{"enter(7)", "cancelAck", "enter(0)"}));
    EXPECT_EQ(mgr->currentStateId(), 0);
    EXPECT_FALSE(edition->isInstalled());
}

TEST_F(DataStatesTest, AWriterFailureFollowedByARetryCompletesWithNoOldStateLeft)
{
    // A folder where the writer must open the second package's file.
    ASSERT_TRUE(QDir().mkpath(packagePath(1, false)));
    LogCapture log;
    runToIdle([this] { mgr->enter(StateId::DLPrepare); });
    EXPECT_EQ(only(kFailures),
              QStringList{QStringLiteral("failMsg(10,%1)")
                              .arg(LauncherMgr::errorText(10, packagePath(1, false)))});
    EXPECT_EQ(entered(), (QStringList{"enter(4)", "enter(5)", "enter(0)"}));

    // The player continues once the obstacle is gone.
    ASSERT_TRUE(QDir().rmdir(packagePath(1, false)));
    const auto model = K204Model::modelForEdition(0);
    runToIdle([model] { emit model->sigPauseOrContinueDownload(false); });
    EXPECT_TRUE(only(kFailures).isEmpty()) << events.join(' ').toStdString();
    EXPECT_EQ(entered(), (QStringList{"enter(4)", "enter(5)", "enter(6)", "enter(7)", "enter(8)",
                                      "enter(0)"}));
    EXPECT_TRUE(edition->isInstalled());
    EXPECT_EQ(installed(QStringLiteral("Client/Content/Paks/pakchunk0-Linux.pak")), package(1));
    // The failed run's download state went once its workers had quit, and only it was left
    // waiting.
    ASSERT_TRUE(syncUntil(mgr, [&] { return log.contains("delete last state: state_patch"); }));
    EXPECT_EQ(log.count("delete last state: state_download"), 1) << log.text();
    EXPECT_FALSE(log.contains("state_download fail ignored")) << log.text();
}

namespace {

// The first package set only, installed while it downloads (the defaults).
class FirstPackageStatesTest : public DataStatesTest
{
protected:
    FirstPackageStatesTest() { fullPack = false; }

    void SetUp() override
    {
        DataStatesTest::SetUp();
        edition->settings().setValue(EditionSettings::Config, QStringLiteral("is_sync_install"), 1);
    }

    void TearDown() override
    {
        edition->stopGameProcess(); // the title the extended download started
        DataStatesTest::TearDown();
    }

    QString object(int piece) const
    {
        return QStringLiteral("k204/vorm_%1_%2.7z").arg(version).arg(piece);
    }

    // The CDN's requests and bytes of package `piece`.
    QPair<int, qint64> counters(int piece)
    {
        const QJsonObject counted
            = server.command({{QStringLiteral("cmd"), QStringLiteral("cdn.counters")},
                              {QStringLiteral("object"), object(piece)}});
        return {counted.value(QStringLiteral("requests")).toInt(),
                qint64(counted.value(QStringLiteral("bytes")).toDouble())};
    }
};

} // namespace

TEST_F(FirstPackageStatesTest, ABlockAlteredOnceGivesFailure14AndTheRetryFetchesOnlyThatBlock)
{
    const int count = edition->getPackageCount();
    ASSERT_EQ(count, 3);
    // The second pak is one block; the CDN flips one of its bytes once.
    ASSERT_LT(size(2), kBlock);
    server.command({{QStringLiteral("cmd"), QStringLiteral("cdn.fault")},
                    {QStringLiteral("object"), object(2)},
                    {QStringLiteral("alter_at"), 100}});

    runToIdle([this] { mgr->enter(StateId::DLPrepare); });
    ASSERT_EQ(only(kFailures).size(), 1) << events.join(' ').toStdString();
    EXPECT_EQ(only(kFailures).first(),
              QStringLiteral("failMsg(14,安装文件（vorm_%1_2.7z）异常\n是否重新下载文件异常数据？)")
                  .arg(version));
    QList<QPair<int, qint64>> before;
    for (int piece = 0; piece < count; ++piece)
        before << counters(piece);
    EXPECT_EQ(before[2], qMakePair(1, size(2)));

    // The player asks for the damaged data again; the road goes on to the extended download.
    events.clear();
    const auto model = K204Model::modelForEdition(0);
    emit model->sigFailureHandle(false, 14);
    ASSERT_TRUE(syncUntil(mgr, [&] { return events.contains("enter(11)"); }))
        << events.join(' ').toStdString();
    // Up to the extended download (whose title here is no title client).
    const QStringList road = events.mid(0, events.indexOf("enter(11)"));
    EXPECT_FALSE(std::any_of(road.begin(), road.end(), [](const QString &event) {
        return event.startsWith(QLatin1String("fail"));
    })) << events.join(' ').toStdString();
    EXPECT_EQ(counters(2), qMakePair(2, 2 * size(2))) << "the damaged block once more";
    EXPECT_EQ(counters(0), before[0]) << "nothing else";
    EXPECT_EQ(counters(1), before[1]) << "nothing else";
    EXPECT_TRUE(edition->isInstalled());
    EXPECT_EQ(installed(QStringLiteral("Client/Content/Paks/pakchunk0-Linux.pak")), package(1));
    EXPECT_EQ(installed(QStringLiteral("Client/Content/Paks/pakchunk1-Linux.pak")), package(2));
}

// Run only as the helper of the next test: an earlier client run that prepares and downloads
// edition 0 with the same settings into the folder that K204_HELPER_DOWNLOAD names, until it is
// killed.
TEST(DownloadHelper, DownloadsUntilKilled)
{
    if (qEnvironmentVariableIsEmpty("K204_HELPER_DOWNLOAD"))
        GTEST_SKIP() << "started only by AKilledRunIsResumedWithOnlyTheMissingBlocks";
    LauncherConfig *edition = LauncherConfig::instance();
    ASSERT_TRUE(loadEditionLists(*edition)); // the server that the shared settings name
    edition->setDownLoadPath(qEnvironmentVariable("K204_HELPER_DOWNLOAD"));
    const ScopedPipelinePeriodScale fast(0.1); // the writer saves its progress often
    platform::DiskLayer::setInstance(std::make_shared<FreeSpaceLayer>(qint64(1) << 50));
    {
        WorkDlPrepare prepare(0);
        prepare.start();
        WorkerMessage message;
        while (!prepare.takeMessage(message) || message.code != WorkerCode::Success) {
            ASSERT_FALSE(WorkerCode::isError(message.code)) << message.msg.toStdString();
            QThread::yieldCurrentThread();
        }
    }
    QList<DownloadBlock *> blocks;
    QMutex lock;
    WorkerDownload *download = WorkerDownload::instanceOf(0);
    WorkerWriteFile writer(0);
    download->setBlockList(&blocks, &lock);
    writer.setBlockList(&blocks, &lock);
    download->start();
    writer.start();
    QElapsedTimer bound; // a parent that is gone does not leave this run behind
    bound.start();
    while (bound.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    FAIL() << "never killed";
}

TEST_F(DataStatesTest, AKilledRunIsResumedWithOnlyTheMissingBlocks)
{
    const int count = edition->getPackageCount();
    ASSERT_EQ(count, 4);
    const int last = count - 1;
    ASSERT_EQ(DlTaskList::blockCount(size(last)), 3);
    const QString lastObject = QStringLiteral("k204/vorm_%1_%2.7z").arg(version).arg(last);
    // One block of the last package never comes in the first run.
    server.command({{QStringLiteral("cmd"), QStringLiteral("cdn.fault")},
                    {QStringLiteral("object"), lastObject},
                    {QStringLiteral("hold"), QStringLiteral("resume")}});

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("K204_HELPER_DOWNLOAD"), downloads.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DownloadHelper.*")});
    ASSERT_TRUE(child.waitForStarted(10000));
    // Killed once the other packages are complete in the download records on disk.
    waitUntil([&] {
        edition->settings().sync(EditionSettings::Download);
        for (int piece = 0; piece < last; ++piece) {
            if (!record(PackageFiles::key(piece, "complete")).toBool())
                return false;
        }
        return true;
    });
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    // Killed between creating the records' lock file and writing its owner into it, the run
    // leaves a lock that the next write waits out for the settings' 30 s stale time.
    QFile::remove(edition->settings().fileName(EditionSettings::Download) + QStringLiteral(".lock"));
    edition->settings().sync(EditionSettings::Download);
    // The blocks of the last package that the killed run recorded as written (the writer saves
    // its progress from time to time); the held one is not among them.
    const int recorded = record(PackageFiles::key(last, "finish_subs")).toStringList().size();
    ASSERT_LT(recorded, 3);
    // The held request goes, and the CDN counts from here on.
    server.command({{QStringLiteral("cmd"), QStringLiteral("release")},
                    {QStringLiteral("gate"), QStringLiteral("resume")}});
    server.command({{QStringLiteral("cmd"), QStringLiteral("cdn.reset")}});

    runToIdle([this] { mgr->enter(StateId::JudgeInstall); });
    EXPECT_TRUE(only(kFailures).isEmpty()) << events.join(' ').toStdString();
    EXPECT_TRUE(events.contains("patchComplete"));
    for (int piece = 0; piece < last; ++piece) {
        const QJsonObject counted = server.command(
            {{QStringLiteral("cmd"), QStringLiteral("cdn.counters")},
             {QStringLiteral("object"), QStringLiteral("k204/vorm_%1_%2.7z").arg(version).arg(piece)}});
        EXPECT_EQ(counted.value(QStringLiteral("requests")).toInt(), 0) << piece;
    }
    const QJsonObject counted = server.command({{QStringLiteral("cmd"), QStringLiteral("cdn.counters")},
                                                {QStringLiteral("object"), lastObject}});
    EXPECT_EQ(counted.value(QStringLiteral("requests")).toInt(), 3 - recorded)
        << "only the missing blocks";
    EXPECT_TRUE(edition->isInstalled());
    EXPECT_EQ(installed(QStringLiteral("Client/Content/Paks/pakchunk1-Linux.pak")), package(2));
    EXPECT_FALSE(installed(QStringLiteral("Client/Content/Paks/pakchunk9-Linux.pak")).isEmpty());
}

TEST_F(DataStatesTest, ThePatchStatesEndTellsAPatchOnlyRequestOnce)
{
    const auto model = K204Model::modelForEdition(0);
    int finished = 0;
    QObject::connect(model.get(), &K204Model::sigGamePatchOnlyFinish, &m_context,
                     [&finished] { ++finished; }, Qt::QueuedConnection);
    for (const bool patchOnly : {true, false}) {
        SCOPED_TRACE(patchOnly);
        finished = 0;
        model->patchOnly = patchOnly;
        LogCapture log;
        // No title here: the patch ends at once, and its worker quits after the state is left.
        onWorker(mgr, [this] { mgr->enter(StateId::Patch); });
        ASSERT_TRUE(syncUntil(mgr, [&] { return log.contains("delete last state: state_patch"); }))
            << log.text();
        sync(mgr);
        EXPECT_EQ(finished, patchOnly ? 1 : 0);
        EXPECT_EQ(mgr->currentStateId(), 0);
    }
    model->patchOnly = false;
}

TEST_F(DataStatesTest, APausedDownloadShowsThePausedTextWithTheSameFigures)
{
    // The last package never comes: the download stays under way until the pause.
    const int last = edition->getPackageCount() - 1;
    server.command({{QStringLiteral("cmd"), QStringLiteral("cdn.fault")},
                    {QStringLiteral("object"), QStringLiteral("k204/vorm_%1_%2.7z").arg(version).arg(last)},
                    {QStringLiteral("hold"), QStringLiteral("pause")},
                    {QStringLiteral("times"), -1}});
    const auto progress = [this](const QString &text) {
        QStringList found;
        for (const QString &event : events) {
            if (event.startsWith(QLatin1String("progress(")) && event.contains(text))
                found << event;
        }
        return found;
    };
    const QString running = QStringLiteral("正在下载创角包：");
    const QString paused = QStringLiteral("已暂停下载创角包：");
    onWorker(mgr, [this] { mgr->enter(StateId::DLPrepare); });
    // Every other package written.
    ASSERT_TRUE(syncUntil(mgr, [&] {
        edition->settings().sync(EditionSettings::Download);
        for (int piece = 0; piece < last; ++piece) {
            if (!record(PackageFiles::key(piece, "complete")).toBool())
                return false;
        }
        return true;
    }));
    const auto model = K204Model::modelForEdition(0);
    emit model->sigPauseOrContinueDownload(true);
    ASSERT_TRUE(syncUntil(mgr, [&] { return mgr->currentStateId() == 0; }))
        << events.join(' ').toStdString();
    server.command({{QStringLiteral("cmd"), QStringLiteral("release")},
                    {QStringLiteral("gate"), QStringLiteral("pause")}});
    const QStringList shown = progress(paused);
    ASSERT_FALSE(shown.isEmpty()) << events.join(' ').toStdString();
    // The same figures as the last running line.
    QString lastRunning = progress(running).last();
    EXPECT_EQ(shown.last(), lastRunning.replace(running, paused));
    EXPECT_TRUE(only(kFailures).isEmpty()) << events.join(' ').toStdString();
    EXPECT_FALSE(edition->isAllFinish()) << "a paused job is no finished download";
}

TEST_F(DataStatesTest, SyncInstallingOnlyWhileTheExtractorRuns)
{
    // Only the first archive is there; each extractor waits after its first progress report
    // until it is released.
    QTemporaryDir scripts;
    const QString script = scripts.filePath(QStringLiteral("sfx.script"));
    writeFile(script, "hang\n");
    qputenv("ZG_SFX_SCRIPT", script.toUtf8());
    writeFile(packagePath(0, true), package(0));
    setRecord(PackageFiles::key(0, "complete"), 1);
    edition->settings().setValue(EditionSettings::Config, QStringLiteral("is_sync_install"), 1);
    const auto extractorPid = [&] {
        QFile file(script + QStringLiteral(".record"));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QStringList pids = QString::fromUtf8(file.readAll())
                                     .split(QLatin1Char('\n'))
                                     .filter(QRegularExpression(QStringLiteral("^pid ")));
        return pids.isEmpty() ? 0 : pids.last().mid(4).toInt();
    };
    EXPECT_FALSE(mgr->isSyncInstalling());

    LogCapture log;
    onWorker(mgr, [this] { mgr->onStartDlVerifySlot(); });
    // The extractor has started and waits for its release.
    ASSERT_TRUE(syncUntil(mgr, [&] { return mgr->isSyncInstalling() && extractorPid() > 0; }))
        << events.join(' ').toStdString();
    EXPECT_EQ(mgr->currentStateId(), StateId::InstallSync);
    EXPECT_FALSE(mgr->isDownloadingOrVerifying());

    // Released, it ends; the state waits for the packages still to come.
    ::kill(pid_t(extractorPid()), SIGUSR1);
    ASSERT_TRUE(syncUntil(mgr, [&] {
        return record(PackageFiles::key(0, "install_complete")).toBool()
               && !mgr->isSyncInstalling();
    }));
    EXPECT_EQ(mgr->currentStateId(), StateId::InstallSync);
    EXPECT_TRUE(only(kFailures).isEmpty()) << events.join(' ').toStdString();

    onWorker(mgr, [this] { mgr->enter(StateId::Idle); });
    ASSERT_TRUE(syncUntil(mgr, [&] {
        return log.contains("delete last state: state_install_sync");
    })) << log.text();
    EXPECT_FALSE(mgr->isSyncInstalling());
    qunsetenv("ZG_SFX_SCRIPT");
}

TEST_F(DataStatesTest, ACancelWhileDownloadingDeletesTheDataOnlyOnceItsWorkersHaveQuit)
{
    // The last package never comes: the download is under way when the player cancels.
    const int last = edition->getPackageCount() - 1;
    server.command({{QStringLiteral("cmd"), QStringLiteral("cdn.fault")},
                    {QStringLiteral("object"), QStringLiteral("k204/vorm_%1_%2.7z").arg(version).arg(last)},
                    {QStringLiteral("hold"), QStringLiteral("cancel")},
                    {QStringLiteral("times"), -1}});
    onWorker(mgr, [this] { mgr->enter(StateId::DLPrepare); });
    ASSERT_TRUE(syncUntil(mgr, [&] {
        edition->settings().sync(EditionSettings::Download);
        return mgr->currentStateId() == StateId::Download
               && record(PackageFiles::key(0, "complete")).toBool();
    })) << events.join(' ').toStdString();
    ASSERT_TRUE(QFileInfo::exists(packagePath(0, true)));

    LogCapture log;
    bool keptWhileQuitting = false;
    onWorker(mgr, [&] {
        mgr->onCancelDownloadSlot(false);
        keptWhileQuitting = QFileInfo::exists(packagePath(0, true));
    });
    EXPECT_EQ(mgr->currentStateId(), 0);
    EXPECT_TRUE(keptWhileQuitting) << "deleted before the download's workers quit";
    server.command({{QStringLiteral("cmd"), QStringLiteral("release")},
                    {QStringLiteral("gate"), QStringLiteral("cancel")}});
    ASSERT_TRUE(syncUntil(mgr, [&] { return log.contains("delete last state: state_download"); }))
        << log.text();
    sync(mgr);
    EXPECT_FALSE(QFileInfo::exists(packagePath(0, true)));
    EXPECT_FALSE(QFileInfo::exists(packagePath(last, false)));
    EXPECT_TRUE(only(kFailures).isEmpty()) << events.join(' ').toStdString();
    EXPECT_EQ(mgr->downloadAction, 10);
}
