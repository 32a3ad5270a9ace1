// The patcher engine against the bus peer in its patcher mode: a copy at the game's patcher path
// follows a scenario, reports to a widget window that the client's native event filter serves,
// and records its command line and every text it receives.
#include "CommonDownloader.h"
#include "AppModels.h"
#include "BusPeer.h"
#include "FileNames.h"
#include "ModelProvider.h"
#include "ModelSources.h"
#include "MyGamesModel.h"
#include "NativeEventFilter.h"
#include "PatcherTable.h"
#include "ProcessLayer.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "SettingsStore.h"
#include "T559Model.h"
#include "WidgetWindows.h"

#include "LogCapture.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

// A game library whose package lists the test sets.
class PackagedGames : public MyGamesModel
{
public:
    // The list is copied out while the lock is held, so a caller keeps a list of its own even if
    // setPackages() replaces the entry right after. A game that was never set gives an empty list,
    // not an error.
    std::vector<MultiPkgInfo> getMultiPkgInfo(int gameId) const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_packages.find(gameId);
        return it == m_packages.end() ? std::vector<MultiPkgInfo>() : it->second;
    }
    // Replaces the game's whole list; nothing is merged with an earlier one. The lock pairs with
    // the one in getMultiPkgInfo(), so a reader on another thread sees either the old list or the
    // new one.
    void setPackages(int gameId, std::vector<MultiPkgInfo> packages)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packages[gameId] = std::move(packages);
    }

private:
    // Mutable because the const getter has to lock it too.
    mutable std::mutex m_mutex;
    std::map<int, std::vector<MultiPkgInfo>> m_packages;
};

// The T559 title's model without its start-up fetch of the launcher configuration.
class QuietT559 : public T559Model
{
public:
    void init() override {}
};

// Sets just the index and the parameters; the other fields keep what the default constructor gives
// them.
MultiPkgInfo packageWithParams(const std::string &index, const std::string &params)
{
    MultiPkgInfo entry;
    entry.pkg_index = index;
    entry.patcher_params = params;
    return entry;
}

// arg() fills only %1, so for game 36 the line begins with "report 36 0"; $window goes into the
// scenario as it stands. The tests put this line before the reports they check, because the engine
// cannot deliver messages until it has arrived.
const QString kStartReport = QStringLiteral(R"(report %1 0 {"windowHandle":$window})");

// Waits until the spy has seen `count` emissions; false after 10 s without the last one.
bool waitForCount(QSignalSpy &spy, int count)
{
    // The count is looked at before waiting, so emissions that came earlier are not missed. One
    // wait() may end after a single emission, hence the loop, and the 10 s apply to each wait:
    // three emissions arriving slowly may take almost 30 s in all.
    while (spy.count() < count) {
        if (!spy.wait(10000))
            return spy.count() >= count;
    }
    return true;
}

// The values of the record's lines that begin with `prefix` + " ".
QStringList recorded(const QStringList &record, const QString &prefix)
{
    QStringList values;
    for (const QString &line : record) {
        // The blank belongs to the match, so the prefix "arg" does not pick up a line starting
        // with "args". For "arg --mode=osr" the value starts at 3 + 1 = 4 and is "--mode=osr"; a
        // line of just "arg " gives an empty value, which stands for an empty argument and is
        // kept.
        if (line.startsWith(prefix + QLatin1Char(' ')))
            values << line.mid(prefix.size() + 1);
    }
    return values;
}

// Waits until the process has ended; false after 10 s.
bool waitForEnd(qint64 pid)
{
    int error = 0;
    const auto handle = platform::ProcessLayer::instance()->open(quint32(pid), &error);
    // A process that can no longer be opened counts as ended, so the function also returns true
    // when the patcher was gone before the call.
    return !handle || handle->wait(10000);
}

// The counterpart of waitForEnd(): a process that cannot be opened counts as not running. wait(0)
// only asks whether it has ended and does not block.
bool running(qint64 pid)
{
    int error = 0;
    const auto handle = platform::ProcessLayer::instance()->open(quint32(pid), &error);
    return handle && !handle->wait(0);
}

// Holds one engine at a time with its window, event filter and models. A test calls prepare(),
// adds its own spies to the new engine and then starts it; startReported() does both steps at
// once, for tests that need no spies of their own before the start.
class PatcherTest : public SandboxTest
{
protected:
    PatcherTest()
    {
        // Must come before anything here opens such settings: QSettings objects that already exist
        // keep their old folder, and the test would then work on files outside its sandbox.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           path(QStringLiteral("config")));
        // The library model is the fixture's own object, so packages set through `games` are the
        // ones the engine finds. The T559 title gets the quiet variant, and other ids go to the
        // program's usual factory.
        registry = std::make_unique<ModelProvider>([this](int id) -> std::shared_ptr<Model> {
            if (id == MyGamesModel::kModelId)
                return games;
            if (id == T559Model::kModelId)
                return std::make_shared<QuietT559>();
            return createAppModel(id);
        });
        // A function-local static, so the window layer is installed once per process, by the first
        // fixture made. The event filter, in contrast, is added for each test and removed again in
        // the destructor.
        static const bool installed = [] {
            platform::WidgetWindows::install();
            return true;
        }();
        Q_UNUSED(installed)
        qApp->installNativeEventFilter(&filter);
        // The id is static and shared by all engines; it has to be set before a start because the
        // patcher gets it as --handle=.
        CommonDownloader::setMainWindowId(platform::WidgetWindows::nativeWindowId(&mainWindow));
    }

    // The engine is ended first, while the filter, the window id and the models are still in place
    // for it. The id then goes back to 0, so that the next test cannot inherit the id of a
    // destroyed window, and the registry lets go of its models last.
    ~PatcherTest() override
    {
        engine.reset();
        CommonDownloader::setMainWindowId(0);
        qApp->removeNativeEventFilter(&filter);
        registry->clear();
    }

    // This one path is used to place the program, to look up its processes, and to find its
    // record, which lies beside it with the suffix ".record".
    QString patcherOf(int gameId) const
    {
        return PatcherTable::executable(path(QStringLiteral("game")), gameId);
    }

    // Places the stand-in at the game's patcher path and makes the engine for it.
    CommonDownloader &prepare(int gameId, const QStringList &scenario)
    {
        // A game without a table entry has no path to place anything at. The scenario is then
        // ignored and the engine is still made, which is what the test with game 12 needs.
        if (!PatcherTable::tablePath(gameId).isEmpty()) {
            EXPECT_TRUE(placePatcher(patcherOf(gameId), scenario));
        }
        // On a second call the new engine is built first and the assignment then deletes the
        // previous one. References and spies that a test took from the earlier engine must not be
        // used after that.
        engine = std::make_unique<CommonDownloader>();
        engine->setGameId(gameId);
        // Gives each game a content id that is easy to tell from the game id: 36 becomes 3600 and
        // 49 becomes 4900, the last values in the exit signals that the tests compare.
        engine->setGameContentId(gameId * 100);
        engine->setPath(path(QStringLiteral("game")));
        // Both spies are attached before the caller can start anything, so the emission made
        // during startPatcher() itself is counted, and so is an exit reported from within a failed
        // start.
        started = std::make_unique<QSignalSpy>(engine.get(), &AbstractDownloader::started);
        exits = std::make_unique<QSignalSpy>(engine.get(), &AbstractDownloader::sigExit);
        return *engine;
    }

    // Starts the prepared plain update run; true once its patcher reported its window.
    bool startAndAwaitReport()
    {
        // A plain run emits started twice, once from startPatcher() and once for the start report,
        // so the second emission means the window is known. Check runs emit it only once and would
        // time out here; their tests call startPatcher() directly.
        return engine->startPatcher() && waitForCount(*started, 2) && engine->isStarted();
    }
    bool startReported(int gameId, const QStringList &scenario = {})
    {
        prepare(gameId, QStringList{kStartReport.arg(gameId)} + scenario);
        return startAndAwaitReport();
    }

    QStringList record(int gameId) const { return patcherRecord(patcherOf(gameId)); }
    // The pid of the patcher's latest start.
    qint64 patcherPid(int gameId) const
    {
        const QStringList starts = recorded(record(gameId), QStringLiteral("start"));
        // A record can hold several start lines, one per start, and the last one counts. mid(4)
        // drops the four characters in front of the number; 0 means that no start was recorded.
        return starts.isEmpty() ? 0 : starts.last().mid(4).toLongLong();
    }

    // Declared before the registry, whose factory hands out this same pointer, so it exists before
    // the first lookup and is destroyed after the registry.
    std::shared_ptr<PackagedGames> games = std::make_shared<PackagedGames>();
    ModelSources sources;
    std::unique_ptr<ModelProvider> registry;
    NativeEventFilter filter;
    QWidget mainWindow;
    std::unique_ptr<CommonDownloader> engine;
    // Replaced together with the engine in prepare(), so the counts begin at 0 for each engine and
    // not only for each test.
    std::unique_ptr<QSignalSpy> started;
    std::unique_ptr<QSignalSpy> exits;
};

TEST_F(PatcherTest, CommandLineCarriesTheMainWindowTheModeAndGame37sPackageParameters)
{
    struct Case
    {
        const char *name;
        int gameId;
        bool onlyCheck, check, compact;
        const char *pkgIndex;
        QStringList tail; // after --handle= and --mode=osr
    };
    // When several flags are set, just one option is expected: only-check wins over check, and
    // check over compact. For game 37 the parameters of the selected package follow as one
    // argument, so "--pkg=b 2" keeps its blank. Index "9" matches neither package and still yields
    // one argument, an empty one.
    const Case cases[] = {
        {"update", 36, false, false, false, "", {}},
        {"only-check wins", 49, true, true, true, "", {QStringLiteral("--only_check")}},
        {"check before compact", 36, false, true, true, "", {QStringLiteral("--check")}},
        {"compact", 36, false, false, true, "", {QStringLiteral("--compact")}},
        {"game 37 package", 37, false, false, false, "2", {QStringLiteral("--pkg=b 2")}},
        {"game 37 check",
         37,
         false,
         true,
         false,
         "1",
         {QStringLiteral("--check"), QStringLiteral("-a")}},
        {"game 37 no package", 37, false, false, false, "9", {QString()}},
    };
    games->setPackages(37, {packageWithParams("1", "-a"), packageWithParams("2", "--pkg=b 2")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The record outlives a start, so without this the second round of game 36 would also
        // compare the arguments of the first.
        QFile::remove(patcherOf(c.gameId) + QStringLiteral(".record"));
        if (*c.pkgIndex)
            ModelProvider::getModel<RepositoryModel>()->setPkgIndex(
                c.gameId, QString::fromLatin1(c.pkgIndex));
        CommonDownloader &patcher = prepare(c.gameId, {kStartReport.arg(c.gameId)});
        patcher.setOnlyCheck(c.onlyCheck);
        patcher.setCheck(c.check);
        patcher.setCompact(c.compact);
        ASSERT_TRUE(patcher.startPatcher());
        // Plain and compact runs report started at once, every run on the start report.
        const int expectedStarts = c.onlyCheck || c.check ? 1 : 2;
        ASSERT_TRUE(waitForCount(*started, expectedStarts));
        // The wait above is satisfied by at least this many emissions; this checks that there were
        // not more.
        EXPECT_EQ(started->count(), expectedStarts);

        const QStringList lines = record(c.gameId);
        const QStringList expected
            = QStringList{QStringLiteral("--handle=%1").arg(CommonDownloader::mainWindowId()),
                          QStringLiteral("--mode=osr")}
              + c.tail;
        EXPECT_EQ(recorded(lines, QStringLiteral("arg")), expected);
        // The patcher has to run in its own folder. canonicalPath() resolves links, so the
        // comparison also holds when the sandbox lies behind one.
        EXPECT_EQ(recorded(lines, QStringLiteral("cwd")),
                  QStringList{QFileInfo(patcherOf(c.gameId)).canonicalPath()});
        // An only-check run never counts as started, although its start report arrived; a check
        // run does. isCheckRun() covers both kinds.
        EXPECT_EQ(patcher.isStarted(), !c.onlyCheck);
        EXPECT_EQ(patcher.isCheckRun(), c.onlyCheck || c.check);
        EXPECT_EQ(patcher.processHandle(), nullptr);
    }
}

TEST_F(PatcherTest, ReportsSetStatePhaseAndSignalsAndOthersAreIgnored)
{
    LogCapture log;
    // The reports are played in order, so each progress report (type 5) shows the phase left by
    // those before it: 0 at first, 1 after type 6, 2 after the pause and resume (types 1 and 2),
    // 10 after types 12, 11 and 2, and 8 after type 10.
    const QStringList scenario = {
        QStringLiteral(R"(report 36 5 {"progress":12.5,"tips":"a","speed":"3 MB/s","time":"2m"})"),
        QStringLiteral("report 36 6"),
        QStringLiteral(R"(report 36 5 {"progress":20,"tips":"b","time":""})"),
        QStringLiteral("report 36 1"),
        QStringLiteral("report 36 2"),
        QStringLiteral(R"(report 36 5 {"progress":30,"tips":"c","speed":"4 MB/s"})"),
        QStringLiteral(
            R"(report 36 12 {"fenbao_progress":{"total_size":5000000000,"downloaded_progress":0.5,"fenbao_step_cur":2,"fenbao_step_total":3,"finish":false,"fenbao_name":"hd"}})"),
        QStringLiteral("report 36 11"),
        QStringLiteral("report 36 2"),
        QStringLiteral(R"(report 36 5 {"progress":40,"tips":"d"})"),
        QStringLiteral("report 36 10"),
        QStringLiteral(R"(report 36 5 {"progress":50,"tips":"e"})"),
        // Another game's reports, malformed ones and unknown types change nothing.
        QStringLiteral(R"(report 37 5 {"progress":99,"tips":"other"})"),
        QStringLiteral("report 37 1"),
        QStringLiteral(R"(report 36 5 {"progress":60})"),
        QStringLiteral(R"(report 36 12 {"fenbao_progress":{}})"),
        QStringLiteral(R"(report 36 3 {"title":"t","content":"c","alertType":1})"),
        QStringLiteral("report 36 13"),
        QStringLiteral(R"(json {"header":"message_to_other","type":1,"game":36})"),
        QStringLiteral("raw not base64 at all!"),
        QStringLiteral("report 36 7"),
    };
    prepare(36, QStringList{kStartReport.arg(36)} + scenario);
    QSignalSpy progress(engine.get(), &CommonDownloader::sigDownloadProgress);
    QSignalSpy paused(engine.get(), &AbstractDownloader::sigPaused);
    QSignalSpy resumed(engine.get(), &AbstractDownloader::sigResume);
    QSignalSpy fenbao(engine.get(), &CommonDownloader::sigSyncFenbaoState);
    QSignalSpy resources(engine.get(), &CommonDownloader::sigRequiredResourcesComplete);
    QSignalSpy compact(engine.get(), &CommonDownloader::sigT559Compact);
    QSignalSpy cleanup(engine.get(), &CommonDownloader::sigT559Cleanup);
    QSignalSpy alerts(engine.get(), &CommonDownloader::sigDownloadAlert);
    ASSERT_TRUE(startAndAwaitReport());
    // The clean-up report is the last line of the scenario. Once it has been handled, the earlier
    // ones have been too, and the counts below are final.
    ASSERT_TRUE(waitForCount(cleanup, 1));

    const QString status = QStringLiteral("game-downloading-status");
    // The columns are game, percent, text, phase and status key. The remaining time is added
    // behind a bar only when the report has one: "a" with "2m" gets it, while "b" with an empty
    // time and "c" without one show the tips alone.
    const QList<QList<QVariant>> expectedProgress = {
        {36, 12.5f, QStringLiteral("a|剩余时间 2m"), 0, status},
        {36, 20.0f, QStringLiteral("b"), 1, status},
        {36, 30.0f, QStringLiteral("c"), 2, status},
        {36, 40.0f, QStringLiteral("d"), 10, status},
        {36, 50.0f, QStringLiteral("e"), 8, status},
    };
    EXPECT_EQ(QList<QList<QVariant>>(progress), expectedProgress);
    EXPECT_EQ(paused.count(), 1);
    EXPECT_EQ(resumed.count(), 2);
    ASSERT_EQ(fenbao.count(), 1);
    // The size of 5000000000 does not fit into 32 bits and has to arrive whole as qint64. The
    // package report has no speed of its own; "4 MB/s" is the one from the latest progress report.
    EXPECT_EQ(fenbao.at(0), (QList<QVariant>{36, QStringLiteral("hd"), qint64(5000000000), 0.5f, 2,
                                             3, false, QStringLiteral("4 MB/s")}));
    EXPECT_EQ(resources.count(), 1);
    EXPECT_EQ(compact.count(), 1);
    EXPECT_EQ(cleanup.at(0), QList<QVariant>{36});
    EXPECT_EQ(alerts.count(), 0); // error reports of other games than 37 and 49 do nothing
    EXPECT_EQ(exits->count(), 0);
    EXPECT_FALSE(engine->isPaused());
    EXPECT_TRUE(engine->isStarted());
    EXPECT_EQ(engine->currentPackageName(), QString()); // phase 9 after the clean-up report
    // The progress report of 60 has no tips, so it is logged and dropped, which is why
    // expectedProgress has no row for it. The package report with an empty object is logged as a
    // missing key and gives no second sigSyncFenbaoState.
    EXPECT_EQ(log.count("[CommonDownloader]download progress: json content error with "), 1);
    EXPECT_EQ(log.count("onSyncFenbaoState missing 'fenbao_progress' key"), 1);
    EXPECT_EQ(log.count("unknown message: "), 2);
    EXPECT_TRUE(running(patcherPid(36)));
}

TEST_F(PatcherTest, PauseReportKeepsThePackageNameAndAPausedState)
{
    prepare(36,
            QStringList{kStartReport.arg(36)}
                + QStringList{
                    QStringLiteral(
                        R"(report 36 12 {"fenbao_progress":{"fenbao_name":"hd","finish":true}})"),
                    QStringLiteral("report 36 1")});
    QSignalSpy paused(engine.get(), &AbstractDownloader::sigPaused);
    ASSERT_TRUE(startAndAwaitReport());
    // The package report comes before the pause report, so the name has been taken by the time
    // this wait ends. That report has no sizes and no steps, and the name must be accepted all the
    // same.
    ASSERT_TRUE(waitForCount(paused, 1));
    EXPECT_TRUE(engine->isPaused());
    EXPECT_EQ(paused.at(0), QList<QVariant>{true});
    EXPECT_EQ(engine->currentPackageName(), QStringLiteral("hd"));
}

TEST_F(PatcherTest, MessagesOutCarryTheExactTextAndWParam)
{
    struct Case
    {
        int gameId;
        // The wParam of the messages other than type 3: the game id for game 49 and 0 for the
        // other two. Type 3 carries the game id for all three games.
        quint64 commonWParam;
    };
    for (const Case c : {Case{36, 0}, Case{49, 49}, Case{37, 0}}) {
        SCOPED_TRACE(c.gameId);
        prepare(c.gameId, {kStartReport.arg(c.gameId)});
        // Before the start report the patcher's window is unknown: nothing is delivered.
        EXPECT_FALSE(engine->pause());
        ASSERT_TRUE(engine->startPatcher());
        ASSERT_TRUE(waitForCount(*started, 2));

        EXPECT_TRUE(engine->pause());
        EXPECT_TRUE(engine->resume());
        engine->sendMessageToGame(7);
        engine->sendMessageToGame();
        engine->setSpeedLimit(0);
        engine->setSpeedLimit(512);
        engine->cancel();

        const QString w = QString::number(c.commonWParam);
        // The texts are compared character by character, with the JSON keys in alphabetical order.
        // sendMessageToGame(7) gives type 3 with the action, and the call without an argument
        // gives type 5.
        QStringList expected = {
            QStringLiteral(R"(wparam=%1 text={"header":"message_to_game","type":0})").arg(w),
            QStringLiteral(R"(wparam=%1 text={"header":"message_to_game","type":1})").arg(w),
            QStringLiteral(R"(wparam=%1 text={"actionType":7,"header":"message_to_game","type":3})")
                .arg(c.gameId),
            QStringLiteral(R"(wparam=%1 text={"header":"message_to_game","type":5})").arg(w),
        };
        // Among these games only 37 is sent the speed limit; for 36 and 49 both setSpeedLimit()
        // calls leave no message. A limit of 0 means none and goes out as -1, while 512 is passed
        // on unchanged.
        if (c.gameId == 37) {
            expected
                << QStringLiteral(
                       R"(wparam=0 text={"header":"message_to_game","speedLimit":-1,"type":4})")
                << QStringLiteral(
                       R"(wparam=0 text={"header":"message_to_game","speedLimit":512,"type":4})");
        }
        expected
            << QStringLiteral(R"(wparam=%1 text={"header":"message_to_game","type":2})").arg(w);
        // Read before the wait for the patcher's end, so each text has to be in the record by the
        // time its call has returned.
        EXPECT_EQ(recorded(record(c.gameId), QStringLiteral("message")), expected);
        // cancel ends the patcher as well.
        EXPECT_TRUE(waitForEnd(patcherPid(c.gameId)));
        QFile::remove(patcherOf(c.gameId) + QStringLiteral(".record"));
    }
}

TEST_F(PatcherTest, ResumeReportReappliesTheStoredSpeedLimitOnGame37)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setLimitDownloadSpeed(true);
    repository->setLimitDownloadSpeedValue(300);
    prepare(37, QStringList{kStartReport.arg(37)} + QStringList{QStringLiteral("report 37 2")});
    QSignalSpy resumed(engine.get(), &AbstractDownloader::sigResume);
    ASSERT_TRUE(startAndAwaitReport());
    ASSERT_TRUE(waitForCount(resumed, 1));
    // The test never calls setSpeedLimit(); the value comes from the repository. Exactly one
    // message is expected over the whole run, the start included.
    EXPECT_EQ(recorded(record(37), QStringLiteral("message")),
              QStringList{QStringLiteral(
                  R"(wparam=0 text={"header":"message_to_game","speedLimit":300,"type":4})")});
}

TEST_F(PatcherTest, ADownloadedPatcherWithoutItsExecuteBitStillStarts)
{
    prepare(37, {kStartReport.arg(37)});
    // A download engine writes files without their mode.
    QFile patcher(patcherOf(37));
    // Leaves the owner only reading and writing, so the start can succeed only if the engine adds
    // the execute bit itself. The last check reads the bit back from the file.
    ASSERT_TRUE(patcher.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(startAndAwaitReport());
    EXPECT_TRUE(patcher.permissions().testFlag(QFileDevice::ExeOwner));
}

TEST_F(PatcherTest, GuardReportsAPatcherKilledFromOutsideAt33)
{
    ASSERT_TRUE(startReported(36));
    // Calls the guard's slot directly instead of waiting for its timer. With the patcher alive the
    // tick must report nothing, which also shows that the 33 below comes from the kill.
    engine->onGuardTimeout();
    EXPECT_EQ(exits->count(), 0);

    const qint64 pid = patcherPid(36);
    ::kill(pid_t(pid), SIGKILL);
    // The tick must come after the process has really ended; an earlier one could still find it
    // running and report nothing.
    ASSERT_TRUE(waitForEnd(pid));
    engine->onGuardTimeout();
    ASSERT_EQ(exits->count(), 1);
    EXPECT_EQ(exits->at(0), (QList<QVariant>{33, QStringList(), 36, 3600}));
}

TEST_F(PatcherTest, OnlyCheckRunHasNoGuardAndASilentExitGivesNoSignal)
{
    prepare(49, {QStringLiteral("exit 0")});
    engine->setOnlyCheck(true);
    QSignalSpy checks(engine.get(), &CommonDownloader::sigCheckComplete);
    ASSERT_TRUE(engine->startPatcher());
    // The start returns once the patcher runs; it exits on its own.
    for (const quint32 pid : Util::getPidsOfExecutable(patcherOf(49), true))
        ASSERT_TRUE(waitForEnd(pid));
    // The patcher has ended by now, also when the list above was empty because it had exited
    // already. Handling the queued events gives a late signal the chance to arrive before the zero
    // counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(engine->findChildren<QTimer *>().size(), 0);
    EXPECT_EQ(started->count(), 0);
    EXPECT_EQ(exits->count(), 0);
    EXPECT_EQ(checks.count(), 0);
    EXPECT_FALSE(engine->isStarted());
}

TEST_F(PatcherTest, CheckReportEndsThePatcherWithItsResult)
{
    prepare(36, {kStartReport.arg(36), QStringLiteral(R"(report 36 9 {"hasUpdate":true})")});
    engine->setOnlyCheck(true);
    QSignalSpy checks(engine.get(), &CommonDownloader::sigCheckComplete);
    ASSERT_TRUE(engine->startPatcher());
    // The scenario has no exit line, so the patcher ends only because the engine ends it after the
    // result. That end is part of the check and must not show up as an exit signal.
    ASSERT_TRUE(waitForCount(checks, 1));
    EXPECT_EQ(checks.at(0), (QList<QVariant>{36, true}));
    EXPECT_TRUE(waitForEnd(patcherPid(36)));
    EXPECT_EQ(exits->count(), 0);
}

TEST_F(PatcherTest, SuspendSkipsTheGuardAndResumeStartsANewPatcherWithoutStarted)
{
    LogCapture log;
    ASSERT_TRUE(startReported(36));
    const qint64 first = patcherPid(36);
    engine->suspend();
    EXPECT_TRUE(engine->isSuspended());
    ASSERT_TRUE(waitForEnd(first));
    // The patcher is gone, as in the kill test where the same tick reports 33; here the suspended
    // state has to keep it quiet.
    engine->onGuardTimeout();
    EXPECT_EQ(exits->count(), 0);
    EXPECT_TRUE(log.contains("[36] onGuardTimeout: suspended, skip"));

    engine->resumeFromSuspend();
    EXPECT_FALSE(engine->isSuspended());
    // Checked before events are handled again: unlike startPatcher(), the resume itself emits no
    // started. The count stays at the two from the first run until the new report makes it three.
    EXPECT_EQ(started->count(), 2);
    // The new patcher's start report gives the only further started.
    ASSERT_TRUE(waitForCount(*started, 3));
    const QStringList starts = recorded(record(36), QStringLiteral("start"));
    ASSERT_EQ(starts.size(), 2);
    const qint64 second = starts[1].mid(4).toLongLong();
    EXPECT_NE(second, first);
    engine->onGuardTimeout();
    EXPECT_EQ(exits->count(), 0);
    EXPECT_TRUE(running(second));
}

TEST_F(PatcherTest, ErrorReportsOfGames37And49)
{
    {
        // The first report lacks the content and the alert type and must be dropped. The first
        // alert seen is therefore the second report, with all its values.
        prepare(37,
                QStringList{kStartReport.arg(37)}
                    + QStringList{QStringLiteral(R"(report 37 3 {"title":"t"})"),
                                  QStringLiteral(
                                      R"(report 37 3 {"title":"T","content":"C","alertType":4})")});
        QSignalSpy alerts(engine.get(), &CommonDownloader::sigDownloadAlert);
        ASSERT_TRUE(startAndAwaitReport());
        ASSERT_TRUE(waitForCount(alerts, 1));
        EXPECT_EQ(alerts.at(0), (QList<QVariant>{37, QStringLiteral("T"), QStringLiteral("C"), 4}));
    }
    struct Case
    {
        int errorType;
        int expected;
    };
    // 2005 is translated to 9, while 7 is passed on as it is. In both cases the error has its own
    // signal, and the exit signal that goes with it carries 0, not the error.
    for (const Case c : {Case{2005, 9}, Case{7, 7}}) {
        SCOPED_TRACE(c.errorType);
        QFile::remove(patcherOf(49) + QStringLiteral(".record"));
        prepare(49, QStringList{kStartReport.arg(49)}
                        + QStringList{
                            QStringLiteral(R"(report 49 3 {"errorType":%1,"generalDesc":"d"})")
                                .arg(c.errorType)});
        QSignalSpy errors(engine.get(), &CommonDownloader::sigP731DownloadError);
        ASSERT_TRUE(startAndAwaitReport());
        ASSERT_TRUE(waitForCount(*exits, 1));
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.at(0), (QList<QVariant>{c.expected, QStringList(), 49, 4900}));
        EXPECT_EQ(exits->at(0), (QList<QVariant>{0, QStringList(), 49, 4900}));
        EXPECT_TRUE(waitForEnd(patcherPid(49)));
    }
}

TEST_F(PatcherTest, ExitReportStopsTheGuardAndReportsACleanEnd)
{
    ASSERT_TRUE(startReported(36, {QStringLiteral("report 36 8"), QStringLiteral("exit 0")}));
    ASSERT_TRUE(waitForCount(*exits, 1));
    EXPECT_EQ(exits->at(0), (QList<QVariant>{0, QStringList(), 36, 3600}));
    ASSERT_TRUE(waitForEnd(patcherPid(36)));
    // The timer object still exists after the exit report; it is merely stopped. A guard left
    // running would find the patcher gone and report a second exit.
    QTimer *guard = engine->findChild<QTimer *>();
    ASSERT_NE(guard, nullptr);
    EXPECT_FALSE(guard->isActive());
}

TEST_F(PatcherTest, FinishedReportCompletesSendsCancelAndEndsThePatcher)
{
    prepare(36, {kStartReport.arg(36), QStringLiteral("report 36 4 {}")});
    QSignalSpy complete(engine.get(), &AbstractDownloader::downloadComplete);
    ASSERT_TRUE(startAndAwaitReport());
    ASSERT_TRUE(waitForCount(complete, 1));
    EXPECT_EQ(complete.at(0), QList<QVariant>{36});
    EXPECT_TRUE(engine->isStopped());
    // The test does not call cancel(); the engine sends the type 2 message itself when the
    // finished report arrives, and then ends a patcher whose scenario has no exit line.
    EXPECT_EQ(
        recorded(record(36), QStringLiteral("message")),
        QStringList{QStringLiteral(R"(wparam=0 text={"header":"message_to_game","type":2})")});
    EXPECT_TRUE(waitForEnd(patcherPid(36)));
}

TEST_F(PatcherTest, EngineUpdateOnGame37RefreshesTheRollOutOfThePackage)
{
    ModelProvider::getModel<RepositoryModel>()->setPkgIndex(37, QStringLiteral("3"));
    settings::SettingsStore store;
    // The key is made of the game and the package index, so it has to match the index 3 stored
    // above. It is set beforehand so that its absence after completion proves the refresh.
    store.setValue(QStringLiteral("game/37/3/CrashFlag"), 1);
    prepare(37, QStringList{kStartReport.arg(37)}
                    + QStringList{QStringLiteral(R"(report 37 4 {"engineUpdate":true})")});
    QSignalSpy complete(engine.get(), &AbstractDownloader::downloadComplete);
    ASSERT_TRUE(startAndAwaitReport());
    ASSERT_TRUE(waitForCount(complete, 1));
    // The forced refresh removes the package's crash flag.
    EXPECT_FALSE(store.contains(QStringLiteral("game/37/3/CrashFlag")));
}

TEST_F(PatcherTest, StartEndsOnlyThisPatcherNotASameNamedProgramElsewhere)
{
    ASSERT_TRUE(placePatcher(patcherOf(36), {}));
    // Ends in the same program name as the patcher but lies in another folder, so a search by name
    // alone would hit it as well. Only the full path tells the two apart.
    const QString elsewhere = path(QStringLiteral("other/Launcher/Win64/launcher"));
    ASSERT_TRUE(placePatcher(elsewhere, {}));
    QProcess old;
    QProcess other;
    old.start(patcherOf(36), {QStringLiteral("--handle=0")});
    other.start(elsewhere, {QStringLiteral("--handle=0")});
    ASSERT_TRUE(old.waitForStarted());
    ASSERT_TRUE(other.waitForStarted());

    ASSERT_TRUE(startReported(36));
    // QProcess may have seen the end already while the start report was awaited.
    if (old.state() != QProcess::NotRunning)
        old.waitForFinished(10000);
    EXPECT_EQ(old.state(), QProcess::NotRunning);
    // CrashExit means that a signal ended the old patcher and it did not exit by itself. Its
    // scenario is empty, so the signal has to come from the engine's start.
    EXPECT_EQ(old.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
}

TEST_F(PatcherTest, GameWithoutPatcherFailsItsStart)
{
    LogCapture log;
    prepare(12, {});
    EXPECT_FALSE(engine->startPatcher());
    // Checked without waiting: the failed start reports its exit before startPatcher() returns,
    // with code 0 and without any started.
    ASSERT_EQ(exits->count(), 1);
    EXPECT_EQ(exits->at(0), (QList<QVariant>{0, QStringList(), 12, 1200}));
    EXPECT_EQ(started->count(), 0);
    EXPECT_TRUE(log.contains("[12]CommonDownloader: no patcher for this game"));
}

TEST_F(PatcherTest, MissingPatcherFailsItsStartAndResumeReportsTheExit)
{
    ASSERT_TRUE(startReported(36));
    engine->suspend();
    // The file disappears while the engine is suspended, so the first start was fine and only the
    // resume has nothing to run. The resume has no return value to tell this, so the exit signal
    // has to do it.
    QFile::remove(patcherOf(36));
    engine->resumeFromSuspend();
    ASSERT_EQ(exits->count(), 1);
    EXPECT_EQ(exits->at(0), (QList<QVariant>{0, QStringList(), 36, 3600}));
}

} // namespace

TEST_F(PatcherTest, AnEngineOnAWorkerThreadIsSuspendedAndResumedFromTheGuiThread)
{
    QThread worker;
    worker.start();
    prepare(36, {kStartReport.arg(36)});
    engine->moveToThread(&worker);
    // Runs a step on the engine's thread and returns when it is done, so locals captured by
    // reference stay valid. It must be called from another thread than the worker; from the worker
    // itself the blocking call would wait for itself forever.
    const auto onWorker = [this](const std::function<void()> &step) {
        QMetaObject::invokeMethod(engine.get(), step, Qt::BlockingQueuedConnection);
    };
    const auto guardActive = [&] {
        bool active = false;
        // The timer belongs to the worker thread, so its state is read there and handed back
        // through the local.
        onWorker([&] { active = engine->findChild<QTimer *>()->isActive(); });
        return active;
    };
    bool startedPatcher = false;
    onWorker([&] { startedPatcher = engine->startPatcher(); });
    ASSERT_TRUE(startedPatcher);
    ASSERT_TRUE(waitForCount(*started, 2)); // the start report reaches the worker queued
    EXPECT_TRUE(guardActive());

    const qint64 first = patcherPid(36);
    // Called straight from the GUI thread, not through onWorker(). The guard is checked soon
    // after, so the timer has to be stopped on its own thread without the caller arranging it; the
    // same holds for the resume below.
    engine->suspend();
    EXPECT_TRUE(waitForEnd(first));
    EXPECT_FALSE(guardActive());

    engine->resumeFromSuspend();
    EXPECT_TRUE(guardActive());
    ASSERT_TRUE(waitForCount(*started, 3));
    onWorker([&] { engine->onGuardTimeout(); });
    EXPECT_EQ(exits->count(), 0);

    // An owner deletes its engine on the engine's thread.
    engine.release()->deleteLater();
    // The deletion was posted before quit(), and a thread that finishes still carries out pending
    // deletions, so the engine is gone when wait() returns. release() left the fixture's pointer
    // null, which makes the reset in the destructor harmless.
    worker.quit();
    worker.wait();
    EXPECT_TRUE(waitForEnd(patcherPid(36)));
}

TEST_F(PatcherTest, AHungPatcherMakesPauseAndResumeReturnFalse)
{
    // Armed before the start report, which the engine may answer with a message at once.
    prepare(36, {QStringLiteral("hang 0"), kStartReport.arg(36)});
    ASSERT_TRUE(startAndAwaitReport());
    // The patcher stops answering while it handles the pause; the waits for it are bounded.
    EXPECT_FALSE(engine->pause());
    // The pause has left the patcher hanging, so this message cannot be handled either. The record
    // therefore holds the type 0 message only, and the line "hang" proves that the patcher got
    // that far.
    EXPECT_FALSE(engine->resume());
    const QStringList lines = record(36);
    EXPECT_EQ(
        recorded(lines, QStringLiteral("message")),
        QStringList{QStringLiteral(R"(wparam=0 text={"header":"message_to_game","type":0})")});
    EXPECT_TRUE(lines.contains(QStringLiteral("hang")));
}
