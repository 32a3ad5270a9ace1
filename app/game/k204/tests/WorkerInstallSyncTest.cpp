// The install-while-downloading worker with the real extractor program (sfx), reporting over the
// bus to a window of the test: verified packages installed once, a failing or silent extractor,
// reports from other processes and late reports, the packages' permissions, a stop.
#include "worker/WorkerInstallSync.h"
#include "BusPeer.h"
#include "PipelineFixture.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

namespace {

struct Report
{
    qint64 pid;
    quint64 wParam;
    qint64 lParam;
};

class WorkerInstallSyncTest : public PipelineFixture
{
protected:
    WorkerInstallSyncTest() { fullPack = true; }

    void SetUp() override
    {
        PipelineFixture::SetUp();
        // The designed periods: the worker gives an extractor that ended with 1 the re-check
        // period for its failure report to come through the window. Every other wait of the
        // worker ends on an event.
        fastPeriods.reset();
        ASSERT_TRUE(work.isValid());
        install = work.filePath(QStringLiteral("install"));
        edition->setInstallPath(install);
        script = work.filePath(QStringLiteral("sfx.script"));
        setScript({});
        qputenv("ZG_SFX_SCRIPT", script.toUtf8());
        platform::WindowSpec spec;
        spec.kind = platform::WindowKind::MessageOnly;
        spec.className = QStringLiteral("k204ReportTest");
        window = platform::WindowBus::createWindow(spec, [this](const MSG &msg) -> LRESULT {
            if (msg.message != 0x8400)
                return platform::WindowBus::defWindowProc(msg);
            const Report report{msg.senderPid, msg.wParam, msg.lParam};
            reports.push_back(report);
            if (report.lParam != 10) {
                if (holdOutcomes)
                    held.push_back(report);
                else
                    deliver(report);
            }
            return 0;
        });
        ASSERT_NE(window, 0u);
        for (int piece = 0; piece < edition->getPackageCount(); ++piece)
            writeFile(packagePath(piece, true), package(piece));
    }

    void TearDown() override
    {
        worker.reset();
        platform::WindowBus::destroyWindow(window);
        qunsetenv("ZG_SFX_SCRIPT");
        PipelineFixture::TearDown();
    }

    void setScript(const QByteArray &steps) { writeFile(script, steps); }
    QStringList sfxRecord() const
    {
        QFile file(script + QStringLiteral(".record"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    void deliver(const Report &report)
    {
        worker->updateInstall7zStatus(report.pid, int(report.lParam), int(report.wParam));
    }

    void verify(int piece) { setRecord(PackageFiles::key(piece, "verify_complete"), true); }
    bool installed(int piece) const
    {
        return record(PackageFiles::key(piece, "install_complete")).toBool();
    }

    void start()
    {
        worker = std::make_unique<WorkerInstallSync>(0, window);
        worker->start();
    }

    // Serves the window while it waits: the extractor's reports arrive through it.
    void serveUntil(const std::function<bool()> &done)
    {
        QElapsedTimer bound;
        bound.start();
        while (!done()) {
            ASSERT_LT(bound.elapsed(), 120000) << "the awaited state never came";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // The worker's messages up to the first with `code`, serving the window meanwhile.
    std::vector<WorkerMessage> messagesUntil(int code)
    {
        serveUntil([&] {
            WorkerMessage message;
            while (worker->takeMessage(message)) {
                messages.push_back(message);
                if (message.code == code)
                    return true;
            }
            return false;
        });
        return messages;
    }

    // The pid of the first progress report from an extractor other than `besides`.
    qint64 progressFrom(qint64 besides = 0)
    {
        qint64 pid = 0;
        serveUntil([&] {
            for (const Report &report : reports) {
                if (report.lParam == 10 && report.pid != besides) {
                    pid = report.pid;
                    return true;
                }
            }
            return false;
        });
        return pid;
    }

    QTemporaryDir work;
    QString install;
    QString script;
    HWND window = 0;
    std::vector<Report> reports;
    bool holdOutcomes = false;
    std::vector<Report> held;
    std::unique_ptr<WorkerInstallSync> worker;
    std::vector<WorkerMessage> messages;
};

TEST_F(WorkerInstallSyncTest, EachVerifiedPackageInstallsOnceThroughTheExtractor)
{
    for (int piece = 0; piece < 4; ++piece)
        verify(piece);
    start();
    const auto got = messagesUntil(WorkerCode::ThreadEnded);
    EXPECT_EQ(codes(got), (std::vector<int>{108, 108, 108, 108, 108, 0, 117}));
    EXPECT_EQ(got[4].param, QStringLiteral("4"));
    for (int piece = 0; piece < 4; ++piece)
        EXPECT_TRUE(installed(piece)) << piece;

    // Archives unpacked (and removed), paks moved, readable and writable by the player alone.
    EXPECT_TRUE(QFileInfo::exists(install + QStringLiteral("/Client/Binaries/Win64/tarnfell.exe")));
    EXPECT_TRUE(
        QFileInfo::exists(install + QStringLiteral("/Client/Content/Paks/pakchunk9-Linux.pak")));
    EXPECT_FALSE(QFileInfo::exists(packagePath(0, true)));
    EXPECT_FALSE(QFileInfo::exists(packagePath(3, true)));
    for (const QJsonValue &pak : edition->getPaks()) {
        SCOPED_TRACE(pak.toString().toStdString());
        const QFileInfo target(install + QLatin1Char('/') + pak.toString());
        const int piece = edition->getPaks().toVariantList().indexOf(pak.toString()) + 1;
        QFile moved(target.filePath());
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), package(piece));
        // The user, group and other bits of the mode.
        EXPECT_EQ(int(target.permissions() & 0x0777), int(QFile::ReadUser | QFile::WriteUser));
    }

    // The six designed arguments, each extractor reporting progress to 10000 and then success.
    const QStringList lines = sfxRecord();
    const QStringList args = lines.filter(QRegularExpression(QStringLiteral("^arg ")));
    ASSERT_EQ(args.size(), 12);
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/sfx");
    EXPECT_EQ(args.mid(0, 6),
              (QStringList{"arg " + program, "arg " + install, "arg " + packagePath(0, true),
                           "arg 10", "arg " + QString::number(window), "arg 33792"}));
    EXPECT_EQ(lines.filter(QStringLiteral("report 1 0")).size(), 2);
    EXPECT_EQ(lines.filter(QStringLiteral("report 10 10000")).size(), 2);
    EXPECT_FALSE(worker->isExtractorRunning());
}

TEST_F(WorkerInstallSyncTest, FailingOrSilentExtractorLeavesThePackageUnmarked)
{
    struct Row
    {
        const char *name;
        QByteArray script;
        int code;
    };
    const Row rows[] = {
        {"failure report", "fail 0x80004005\n", 16},
        {"disk full by its code", "fail 0x80070070\n", 6},
        {"ends without a report", "exit 3\n", 16},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        setScript(row.script);
        verify(0);
        messages.clear();
        start();
        const auto got = messagesUntil(row.code);
        EXPECT_EQ(codes(got), (std::vector<int>{108, 108, row.code}));
        if (row.code == 6) {
            EXPECT_EQ(got.back().reason, QStringLiteral("NoSpaceError"));
        }
        worker->stop();
        messagesUntil(WorkerCode::ThreadEnded);
        EXPECT_FALSE(installed(0));
        EXPECT_TRUE(QFileInfo::exists(packagePath(0, true)));
    }
}

TEST_F(WorkerInstallSyncTest, ReportOfAnotherProcessIsDroppedAndARunningExtractorShows)
{
    setScript("hang\n");
    verify(0);
    start();
    const qint64 extractor = progressFrom();
    EXPECT_TRUE(worker->isExtractor(extractor));
    EXPECT_TRUE(worker->isExtractorRunning());

    // A failure report from a process that is not the extractor changes nothing.
    BusPeer other({QStringLiteral("--post=%1,0x8400,%2,0").arg(window).arg(0x80004005LL),
                   QStringLiteral("--no-serve")});
    ASSERT_TRUE(other.waitForExit());
    serveUntil([&] { return reports.back().pid == other.pid(); });
    EXPECT_FALSE(worker->isExtractor(other.pid()));

    ::kill(pid_t(extractor), SIGUSR1);
    serveUntil([&] { return installed(0); });
    EXPECT_FALSE(worker->isExtractorRunning());
    worker->stop();
    EXPECT_EQ(codes(messagesUntil(WorkerCode::ThreadEnded)), (std::vector<int>{108, 108, 117}));
}

TEST_F(WorkerInstallSyncTest, LateReportOfAnEndedExtractorLeavesTheNextPackageAlone)
{
    // Each extractor waits after its first progress report until the test releases it.
    setScript("hang\n");
    holdOutcomes = true;
    verify(0);
    verify(3);
    start();
    const qint64 first = progressFrom();
    ::kill(pid_t(first), SIGUSR1);
    const qint64 second = progressFrom(first);
    EXPECT_TRUE(installed(0));
    // The first extractor's success and an invented failure of it arrive now, late.
    ASSERT_FALSE(held.empty());
    for (const Report &late : held)
        deliver(late);
    deliver({first, quint64(0x80004005u), 0});
    EXPECT_TRUE(QFileInfo::exists(packagePath(3, true)));
    ::kill(pid_t(second), SIGUSR1);
    serveUntil([&] { return installed(3); });
    EXPECT_TRUE(
        QFileInfo::exists(install + QStringLiteral("/Client/Content/Paks/pakchunk9-Linux.pak")));
    worker->stop();
    const auto got = messagesUntil(WorkerCode::ThreadEnded);
    EXPECT_FALSE(has(got, WorkerCode::ExtractError));
}

TEST_F(WorkerInstallSyncTest, StopKillsTheExtractorAndMarksNothing)
{
    setScript("hang\n");
    verify(0);
    start();
    progressFrom();
    worker->stop();
    EXPECT_EQ(codes(messagesUntil(WorkerCode::ThreadEnded)), (std::vector<int>{108, 108, 117}));
    EXPECT_FALSE(installed(0));
    EXPECT_FALSE(worker->isExtractorRunning());
}

} // namespace

namespace {

// The extractor on a disk that fills up (a 64 KiB file system of its own, mounted in a private
// mount namespace) reports the archive layer's disk-full code, which the workers turn into 6.
TEST_F(WorkerInstallSyncTest, ExtractorOnAFullDiskReportsTheDiskFullCode)
{
    holdOutcomes = true; // no worker here
    const QString small = work.filePath(QStringLiteral("small"));
    QDir().mkpath(small);
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {"-rm", "sh", "-c", "mount -t tmpfs -o size=64k none \"$0\"", small});
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        GTEST_SKIP() << "no private mount namespace here: " << probe.readAll().toStdString();

    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/sfx");
    QProcess sfx;
    sfx.start(QStringLiteral("unshare"),
              {"-rm", "sh", "-c",
               "mount -t tmpfs -o size=64k none \"$0\" && exec \"$1\" \"$1\" \"$0/install\" "
               "\"$2\" 10 \"$3\" 33792",
               small, program, packagePath(3, true), QString::number(window)});
    ASSERT_TRUE(sfx.waitForStarted());
    // Its end and its failure report, in either order.
    serveUntil([&] {
        return sfx.state() == QProcess::NotRunning
               && std::any_of(reports.begin(), reports.end(),
                              [](const Report &r) { return r.lParam == 0; });
    });
    EXPECT_EQ(sfx.exitCode(), 1);
    const Report failure = reports.back();
    EXPECT_EQ(failure.lParam, 0);
    EXPECT_EQ(failure.wParam, 0x80070070u);
}

} // namespace
