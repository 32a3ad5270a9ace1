// The patch and game-start workers with the title client (the game stand-in placed as
// "tarnfell.exe" or "Client.exe" under the install folder), reporting over the bus to a window of
// the test: the designed command line, a running client ended and started again, no executable,
// the crash check, the patch judgement; the game start through the client's host.
#include "worker/WorkerPatch.h"
#include "Installed.h"
#include "LauncherHost.h"
#include "PipelineFixture.h"
#include "worker/WorkerStartGame.h"

#include "ChildStarter.h"

#include <QCoreApplication>
#include <QJsonDocument>

namespace {

// Each test runs one WorkerPatch against an install folder in a temporary directory. Results reach
// the test by two routes: the worker's codes, pulled with takeMessage(), and the texts that the
// client sends to the window, which arrive while the test processes events. A test therefore waits
// through serveUntil() or codesUntil(), never by sleeping.
class WorkerPatchTest : public PipelineFixture
{
protected:
    void SetUp() override
    {
        PipelineFixture::SetUp();
        ASSERT_TRUE(work.isValid());
        install = work.filePath(QStringLiteral("install"));
        edition->setInstallPath(install);
        // With the patch forced, runs begin at 110.
        // VersionComparisonDecidesFirstWhetherAPatchIsDue turns this off again and gets 109 or 115
        // first.
        edition->setForcePatch(true);
        platform::WindowSpec spec;
        spec.kind = platform::WindowKind::MessageOnly;
        spec.className = QStringLiteral("k204PatchTest");
        // The text is read as UTF-8 bytes, not as wide characters. The callback captures the
        // fixture, so the window must be destroyed before the fixture's members go.
        window = platform::WindowBus::createWindow(spec, [this](const MSG &msg) -> LRESULT {
            if (msg.message == WM_SETTEXT && msg.lParam)
                texts << QString::fromUtf8(reinterpret_cast<const char *>(msg.lParam));
            return 1;
        });
        ASSERT_NE(window, 0u);
    }

    void TearDown() override
    {
        // The worker goes first, because it holds the window's handle and can start a client. It
        // is null here when the test has already reset it. The clients end next, and the window
        // they report to goes last.
        if (worker)
            worker->stop();
        worker.reset();
        edition->stopGameProcess();
        for (auto &client : clients)
            client->terminate();
        platform::WindowBus::destroyWindow(window);
        PipelineFixture::TearDown();
    }

    QString clientPath(const char *name) const
    {
        return install + QStringLiteral("/Client/Binaries/Win64/") + QLatin1String(name);
    }

    // The title client at `name`, following `steps`.
    void placeClient(const char *name, const QByteArray &steps)
    {
        const QString path = clientPath(name);
        QDir().mkpath(QFileInfo(path).path());
        // QFile::copy() never overwrites, so an executable from an earlier row has to go first. On
        // the first placement there is nothing to remove, which is why the result is ignored.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK_PATH), path));
        writeFile(path + QStringLiteral(".script"), steps);
    }

    // The JSON lines the client at `name` recorded with `role`.
    QList<QJsonObject> recorded(const char *name, const char *role) const
    {
        // A record file that does not exist yet gives an empty list, so callers can poll before
        // the client has written anything. The empty piece after the last newline, or a
        // half-written line, parses to an object without a role and is skipped.
        QList<QJsonObject> lines;
        QFile file(clientPath(name) + QStringLiteral(".record"));
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.value(QStringLiteral("role")).toString() == QLatin1String(role))
                lines << object;
        }
        return lines;
    }

    void start()
    {
        worker = std::make_unique<WorkerPatch>(0, window);
        worker->start();
    }

    // Serves the window and the test thread's timers while it waits.
    void serveUntil(const std::function<bool()> &done)
    {
        QElapsedTimer bound;
        bound.start();
        while (!done()) {
            // The assertion leaves only serveUntil(), not the calling test. After two minutes
            // codesUntil() still returns the codes it has, so the caller's comparison shows how
            // far the run came.
            ASSERT_LT(bound.elapsed(), 120000) << "the awaited state never came";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // Takes messages in order up to and including `code`; later ones stay queued for the next
    // call. `last` keeps the final message taken, so its other fields can be checked afterwards.
    std::vector<int> codesUntil(int code)
    {
        std::vector<int> got;
        serveUntil([&] {
            WorkerMessage message;
            while (worker->takeMessage(message)) {
                got.push_back(message.code);
                last = message;
                if (message.code == code)
                    return true;
            }
            return false;
        });
        return got;
    }

    QTemporaryDir work;
    QString install;
    HWND window = 0;
    QStringList texts;
    std::unique_ptr<WorkerPatch> worker;
    WorkerMessage last;
    std::vector<std::unique_ptr<platform::StartedChild>> clients;
};

TEST_F(WorkerPatchTest, ClientStartsInPatchModeWithTheEditionWindowAndReportsToIt)
{
    struct Row
    {
        const char *name;
        const char *placed; // the only executable there
    };
    for (const Row &row :
         {Row{"tarnfell.exe", "tarnfell.exe"}, Row{"Client.exe only", "Client.exe"}}) {
        SCOPED_TRACE(row.name);
        // Removes the previous row's executable along with its script and record. Without this,
        // the second row would find tarnfell.exe as well as Client.exe.
        QDir(install + QStringLiteral("/Client")).removeRecursively();
        texts.clear();
        placeClient(row.placed, "record\nlauncher 2|50|x:y\nwait-game -\n");
        start();
        // 111 is absent because no client was running. The wait stops on the success, so `last`
        // below is that message.
        EXPECT_EQ(codesUntil(WorkerCode::Success), (std::vector<int>{110, 112, 0}));
        EXPECT_EQ(last.value, 80);
        // The text comes from the client's own process and may arrive after the worker's success.
        serveUntil([&] { return !texts.isEmpty(); });

        const auto mains = recorded(row.placed, "main");
        ASSERT_EQ(mains.size(), 1);
        // The first argument is the full path of the executable that was chosen, which shows which
        // of the two names was used. The window's handle is passed in decimal.
        EXPECT_EQ(mains[0].value(QStringLiteral("argv")).toVariant().toStringList(),
                  (QStringList{clientPath(row.placed), "-NOSPLASH", "-UNATTENDED",
                               "-LauncherRenderOffScreen", "-PatchMode=1",
                               "-launcherWinId=" + QString::number(window)}));
        const auto process = edition->getGameProcess();
        ASSERT_TRUE(process);
        EXPECT_EQ(mains[0].value(QStringLiteral("pid")).toInt(), process->pid());
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("send_message_to_launcher@")));
        EXPECT_TRUE(texts[0].endsWith(QStringLiteral(";2|50|x:y")));

        worker->stop();
        EXPECT_EQ(codesUntil(WorkerCode::ThreadEnded), (std::vector<int>{117}));
        worker.reset();
        // The next row expects no 111, the code for a client already running, so this row's client
        // has to end here.
        edition->stopGameProcess();
    }
}

// The worker holds at 111 until setMode() tells it to end the client. The second wait begins with
// 112 and not 110, which shows that the same run goes on.
TEST_F(WorkerPatchTest, RunningClientWaitsForTheKillAndIsStartedAgain)
{
    placeClient("tarnfell.exe", "record\nwait-game -\n");
    int error = 0;
    // This client is started directly and not through the edition, so the fixture keeps it in
    // `clients` for TearDown() to end.
    clients.push_back(platform::ChildStarter::instance()->start(
        {clientPath("tarnfell.exe"), {}, {}, {}, true, false}, &error));
    ASSERT_TRUE(clients.back());
    // The record proves that the client is up before the worker looks for one.
    serveUntil([&] { return recorded("tarnfell.exe", "main").size() == 1; });

    start();
    EXPECT_EQ(codesUntil(WorkerCode::PatchClientRunning), (std::vector<int>{110, 111}));
    worker->setMode(WorkerPatch::KillClient);
    EXPECT_EQ(codesUntil(WorkerCode::Success), (std::vector<int>{112, 0}));
    EXPECT_TRUE(clients.back()->waitForExit(0).has_value()); // ended before the new start
    // The record file is kept across starts: the first client wrote one line, and the second line
    // can only come from the new process.
    serveUntil([&] { return recorded("tarnfell.exe", "main").size() == 2; });
    EXPECT_NE(edition->getGameProcess()->pid(), clients.back()->pid());
}

// No client is placed, yet 112 still comes before 17. The run then ends by itself, as 117 arrives
// without a stop().
TEST_F(WorkerPatchTest, WithNeitherExecutableTheRunEndsWith17Then117)
{
    start();
    EXPECT_EQ(codesUntil(WorkerCode::ThreadEnded), (std::vector<int>{110, 112, 17, 117}));
    worker->takeMessage(last);
}

TEST_F(WorkerPatchTest, CrashCheckReportsAnyEndOfTheClient)
{
    struct Row
    {
        const char *name;
        QByteArray steps;
        bool ends;
    };
    const Row rows[] = {
        {"still running (259)", "wait-game -\n", false},
        {"exit 0 before completion", "exit 0\n", true},
        {"crash", "signal SEGV\n", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        placeClient("tarnfell.exe", row.steps);
        start();
        codesUntil(WorkerCode::Success);
        const auto process = edition->getGameProcess();
        ASSERT_TRUE(process);
        // An ended client is found by the timer's check, whether it exited with 0 or crashed. For
        // a running one the check is called directly: it is then known to have happened, and an
        // empty queue means that it reported nothing.
        if (row.ends) {
            worker->startCheckTimer();
            EXPECT_EQ(codesUntil(WorkerCode::PatchClientEnded), (std::vector<int>{114}));
        } else {
            worker->onCheckCrashTimeOutSlot();
            WorkerMessage none;
            EXPECT_FALSE(worker->takeMessage(none));
            EXPECT_TRUE(process->running());
        }
        worker->stop();
        codesUntil(WorkerCode::ThreadEnded);
        worker.reset();
        edition->stopGameProcess();
    }
}

TEST_F(WorkerPatchTest, VersionComparisonDecidesFirstWhetherAPatchIsDue)
{
    edition->setForcePatch(false);
    // The rows mean something only while this edition compares versions at all.
    ASSERT_TRUE(edition->isLauncherCmpVersion());
    // The patch list's fetch gets its designed period to answer.
    fastPeriods.reset();
    struct Row
    {
        const char *name;
        QByteArray localVersion;
        std::vector<int> codes;
    };
    const Row rows[] = {
        {"older local version", "1.0.0.100", {109, 110, 112, 17, 117}},
        {"current local version", "1.0.0.345", {115}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(install + QStringLiteral("/Client/Documents/Patch/Misc/version"),
                  row.localVersion);
        start();
        // The last expected code is the one to wait for: 117 in the first row, 115 in the second.
        EXPECT_EQ(codesUntil(row.codes.back()), row.codes);
        worker.reset();
    }
}

// Records the game starts that the worker asks of the client.
class GameStartHost : public LauncherHost
{
public:
    // The worker's success carries -1 and not this 4242, so the returned value does not show in
    // the message.
    qint64 startGame(int gameId) override
    {
        started << gameId;
        return 4242;
    }
    void startMonitorGameState(int gameId, int edition) override
    {
        watched << qMakePair(gameId, edition);
    }
    QList<int> started;
    QList<QPair<int, int>> watched;
};

TEST(WorkerStartGameTest, EachEditionStartsAndWatchesItsGame)
{
    const auto host = std::make_shared<GameStartHost>();
    Installed<LauncherHost>::set(host);
    for (const auto &[edition, gameId] : {std::pair{0, 28}, {1, 46}, {2, 62}, {3, 64}}) {
        SCOPED_TRACE(edition);
        WorkerStartGame worker(edition);
        worker.start();
        WorkerMessage message;
        while (!worker.takeMessage(message))
            QThread::yieldCurrentThread();
        EXPECT_EQ(message.code, WorkerCode::Success);
        EXPECT_EQ(message.value, -1);
        // Both lists are read only after the success was taken, so the start and the watch must
        // come before that message.
        EXPECT_EQ(host->started.last(), gameId);
        EXPECT_EQ(host->watched.last(), qMakePair(gameId, edition));
    }
    // Takes the test's host out again for whatever runs next in this process. The checks above are
    // all EXPECT, so a failed one still reaches this line.
    Installed<LauncherHost>::set(nullptr);
}

} // namespace
