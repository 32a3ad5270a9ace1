// Game start: real starts of stand-in copies (program, folder, arguments, environment) and the
// start outcomes through the scripted starter.
#include "GameRunTestSupport.h"

#include "ChildStarter.h"
#include "GameRunCatalogue.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "ServiceSettings.h"
#include "SettingsStore.h"
#include "T559Model.h"

#include "Random.h"

#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

// Adds the two ways these tests start a game. Without a scripted starter, a start runs a real copy
// that leaves a record; with one, no process runs, and the test chooses the process ids and error
// codes and reads the requests afterwards.
class GameStartTest : public GameRunTest
{
protected:
    // Installs a scripted starter and returns it.
    std::shared_ptr<platform::ScriptedChildStarter> scriptedStarter(
        const QList<platform::ScriptedChildStarter::Answer> &answers)
    {
        // Answers are queued in the order given, one for each expected attempt: {error(13),
        // pid(4002)} is a failed first try and a retry that gets process 4002. The starter stays
        // installed until another replaces it or TearDown removes it.
        auto starter = std::make_shared<platform::ScriptedChildStarter>();
        for (const auto &answer : answers)
            starter->script(answer);
        platform::ChildStarter::setInstance(starter);
        return starter;
    }
    static platform::ScriptedChildStarter::Answer pid(qint64 id) { return {id, 0, {}}; }
    // The title's own command line, naming the window its edition's manager hears.
    static QStringList k204Arguments(int edition)
    {
        // The window id differs from run to run, so the expected argument is built from the live
        // manager instead of being written out.
        const quint64 window = quint64(LauncherMgr::instanceOf(edition)->getMessageWindow());
        return {"-FeatureLevelSM5", "-PatchMode=3", "-UNATTENDED",
                QStringLiteral("-launcherWinId=%1").arg(window), "--start_from_launcher=1"};
    }
    static platform::ScriptedChildStarter::Answer error(int code) { return {0, code, {}}; }

    qint64 start(int gameId, bool multi = false)
    {
        // A start that returns early leaves this value untouched, which tells "nothing was
        // written" (-7) apart from "the start failed" (0).
        qint64 pid = -7;
        gameState->startGame(gameId, pid, multi);
        return pid;
    }
};

// Stands in for the browser: QDesktopServices calls the slot by its name, so open must remain a
// slot of that name and the class needs Q_OBJECT, with the moc include at the end of the file.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

} // namespace

TEST_F(GameStartTest, RealStartsGiveTheGameItsProgramFolderArgumentsAndCompatLayer)
{
    // One real start and what its copy must report. The expectations are fixed when the table is
    // built, while prepare runs just before its own start, so files and keys of later rows do not
    // exist yet.
    struct Row
    {
        const char *name;
        int gameId;
        bool multi;
        std::function<QString()> prepare; // places the copy and sets the keys; the started program
        QString cwd;                      // relative to the sandbox; empty: the client's own
        QStringList arguments;
        QVariant compatLayer;             // what the environment gives; null: not set
        QJsonValue expectedCompat;
    };
    // Covers the rows with no special layout: the install folder is the program's own folder, and
    // params become the stored start-up parameters. It returns a function to be called later, so
    // everything is captured by value; references to the arguments would dangle by then.
    const auto plain = [this](int gameId, const QString &relative, const QByteArray &params = {}) {
        return [=] {
            const QString program = placeGame(relative, "record\n");
            installGame(gameId, program);
            storeRecord(gameId, "\"startup_params\":\"" + params + "\"");
            return program;
        };
    };
    // The multi-start rows show three treatments of the same request: 89 turns "-x -y" into the
    // single argument "-x,-y,is_multi_start", 34 passes its "-p" unchanged, and 35 keeps "-p" and
    // "-q" apart and appends "--is_multi_start". The compat rows drop the Windows version names in
    // either case and keep the rest, so "~ WIN7RTM HIGHDPIAWARE" becomes "~ HIGHDPIAWARE"; when
    // nothing but a version name was set, the variable goes away.
    const std::vector<Row> rows = {
        {"136 from 131's keys", 136, false,
         [this] {
             // The keys are stored under 131 alone, so 136 can start only by borrowing its paths
             // and its parameters. The expected folder is g131, not g131/bin, because the install
             // folder is set apart from the start path.
             const QString program = placeGame("g131/bin/linked.exe", "record\n");
             repository->setInstallPath(131, path("g131"));
             repository->setStartupPath(131, "bin/linked.exe");
             storeRecord(131, R"("startup_params":"-a -b")");
             return program;
         },
         "g131", {"-a", "-b"}, {}, QJsonValue::Null},
        {"1 without the installer flag", 1, false,
         [this] {
             const QString program = placeGame("g1plain/one.exe", "record\n");
             installGame(1, program);
             return program;
         },
         "g1plain", {}, {}, QJsonValue::Null},
        {"1 with the installer flag", 1, false,
         [this] {
             // Two programs are placed and both sets of keys are filled, so the row can tell which
             // set the flag selects. The second copy is returned, and only its record is read.
             placeGame("g1/one.exe", "record\n");
             installGame(1, path("g1/one.exe"));
             repository->setInstallerFlag(1);
             repository->setInstallPathEx(1, path("g1ex"));
             repository->setStartupPathEx(1, "oneEx.exe");
             return placeGame("g1ex/oneEx.exe", "record\n");
         },
         "g1ex", {}, {}, QJsonValue::Null},
        {"37 without a working folder runs in its program's folder", 37, false,
         plain(37, "g37/bin/x64/start37.exe"), "g37/bin/x64", {}, {}, QJsonValue::Null},
        {"37 in grey starts the grey program in the grey working folder", 37, false,
         [this] {
             // Both the ordinary and the grey working folder are set, so a start that ignored the
             // grey one would report a different folder.
             const QString program = placeGame("g37/grey/start37grey.exe", "record\n");
             QDir().mkpath(path("g37/greywork"));
             repository->setInstallPath(37, path("g37"));
             repository->setGreyStartupPath(37, "grey/start37grey.exe");
             repository->setWorkingDirectory(37, "work");
             repository->setGreyWorkingDirectory(37, "greywork");
             // Every PC level takes part in the roll-out.
             ModelProvider::getModel<T559Model>()->applyGreyControl(true, {100, 100, 100, 100, 100});
             return program;
         },
         "g37/greywork", {}, {}, QJsonValue::Null},
        {"36 without a working folder runs in its program's folder", 36, false,
         plain(36, "g36/bin/x/game36.exe"), "g36/bin/x", {}, {}, QJsonValue::Null},
        {"another game without one runs in the install folder", 40, false,
         [this] {
             // The program lies one level below the install folder, so the two candidate folders
             // differ: g40 is expected, and g40/bin would fail the row.
             const QString program = placeGame("g40/bin/game40.exe", "record\n");
             repository->setInstallPath(40, path("g40"));
             repository->setStartupPath(40, "bin/game40.exe");
             return program;
         },
         "g40", {}, {}, QJsonValue::Null},
        {"a working folder inside the install folder", 41, false,
         [this, plain] {
             // The key holds a path relative to the install folder, so "data" becomes g41/data.
             // The folder is created before the start because a process cannot begin in a folder
             // that does not exist.
             QDir().mkpath(path("g41/data"));
             repository->setWorkingDirectory(41, "data");
             return plain(41, "g41/game41.exe")();
         },
         "g41/data", {}, {}, QJsonValue::Null},
        {"a K204 edition from its last install folder", 46, false,
         [this] {
             // Only the last install folder is stored, never the ordinary one. The program is
             // still found through it, but the working folder stays empty, so the child runs in
             // the client's current folder.
             const QString program = placeGame("k204ptr/tarnfell.exe", "record\n");
             repository->setLastInstallPath(46, path("k204ptr"));
             repository->setStartupPath(46, "tarnfell.exe");
             return program;
         },
         "", k204Arguments(1), {}, QJsonValue::Null}, // the working folder is the install folder: none
        {"89 multi-start: one comma-joined argument", 89, true, plain(89, "g89/g.exe", "-x -y"),
         "g89", {"-x,-y,is_multi_start"}, {}, QJsonValue::Null},
        {"34 multi-start: no flag", 34, true, plain(34, "g34/g.exe", "-p"), "g34", {"-p"}, {},
         QJsonValue::Null},
        {"35 multi-start: the flag last", 35, true, plain(35, "g35/g.exe", "-p -q"), "g35",
         {"-p", "-q", "--is_multi_start"}, {}, QJsonValue::Null},
        {"version layers dropped", 50, false, plain(50, "g50/g.exe"), "g50", {},
         "~ WIN7RTM HIGHDPIAWARE", "~ HIGHDPIAWARE"},
        {"only a version layer: unset", 51, false, plain(51, "g51/g.exe"), "g51", {}, "WIN8RTM",
         QJsonValue::Null},
        {"lower-case version layers dropped", 53, false, plain(53, "g53/g.exe"), "g53", {},
         "win7rtm vistasp2 highdpiaware", "highdpiaware"},
    };
    // Kept for comparison after each start: the cleaned layers belong in the child's environment,
    // and the client's own variable has to stay as it was.
    const QByteArray ownCompat = qgetenv("__COMPAT_LAYER");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Rebuilt for each row, or the layers that one row inserts would leak into the next.
        baseEnvironment = QProcessEnvironment::systemEnvironment();
        if (row.compatLayer.isValid())
            baseEnvironment.insert("__COMPAT_LAYER", row.compatLayer.toString());
        const QString program = row.prepare();
        const qint64 pid = start(row.gameId, row.multi);
        // An assertion stops the whole table here, since without a process there is no record to
        // compare.
        ASSERT_GT(pid, 0);
        const auto lines = records(program, 1);
        ASSERT_EQ(lines.size(), 1u);
        const QJsonObject record = lines.front();
        QStringList argv;
        for (const QJsonValue &argument : record.value("argv").toArray())
            argv << argument.toString();
        ASSERT_FALSE(argv.isEmpty());
        // The first argument is the program's own path; taking it off leaves just the arguments
        // that the row lists.
        EXPECT_EQ(argv.takeFirst(), program);
        EXPECT_EQ(argv, row.arguments);
        EXPECT_EQ(record.value("cwd").toString(),
                  row.cwd.isEmpty() ? QDir::currentPath() : path(row.cwd));
        EXPECT_EQ(record.value("pid").toInt(), pid);
        // An unset variable is expected as a JSON null in the record, which is not equal to a
        // missing key.
        EXPECT_EQ(record.value("compat_layer"), row.expectedCompat);
        EXPECT_EQ(ipc->hasGameExePidAndPath(row.gameId), row.gameId != 136) << "136 is never recorded";
        EXPECT_EQ(qgetenv("__COMPAT_LAYER"), ownCompat);
        ipc->onCloseGame(row.gameId); // it ended: a later row starts it anew
    }
}

TEST_F(GameStartTest, DownloadedProgramsGetTheirExecuteBitAndALinkOutOfTheFolderNeverStarts)
{
    // As a download engine writes them: read and write for the owner, no execute bit.
    const auto asDownloaded = [](const QString &file) {
        // Applied after the copy is placed, because QFile::copy carries the permissions of its
        // source over to the new file.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                        | QFile::ReadOther);
    };
    const auto executable = [](const QString &file) {
        return QFileInfo(file).permissions().testFlag(QFile::ExeOwner);
    };
    const QString program = placeGame("g70/bin/game70", "record\n");
    asDownloaded(program);
    installGame(70, program);
    const qint64 pid = start(70);
    ASSERT_GT(pid, 0);
    // The record is the proof that the program ran, and it could not have run without its execute
    // bit.
    ASSERT_EQ(records(program, 1).size(), 1u);
    EXPECT_TRUE(executable(program));
    ipc->onCloseGame(70);

    // A launcher and the game's own program behind it.
    const QString launcher = placeGame("g27/launcher.exe", "record\n");
    // The empty script means that no script file is written. This copy is not started here; it is
    // there so that its permissions can be checked.
    const QString game = placeGame("g27/bin/kestrelrun.exe", "");
    asDownloaded(launcher);
    asDownloaded(game);
    installGame(27, launcher);
    ASSERT_GT(start(27), 0);
    ASSERT_EQ(records(launcher, 1).size(), 1u);
    // The client starts only the launcher, yet the game behind it must be executable as well,
    // since the launcher will start that one itself.
    EXPECT_TRUE(executable(game));
    ipc->onCloseGame(27);

    // A start executable that is a link to a program outside the game's folder.
    const QString outside = placeGame("elsewhere/tool", "record\n");
    QDir().mkpath(path("g71"));
    ASSERT_TRUE(QFile::link(outside, path("g71/game71")));
    repository->setInstallPath(71, path("g71"));
    repository->setStartupPath(71, "game71");
    // Accepts both a failed start (0) and one that wrote no process id (-7).
    EXPECT_LE(start(71), 0);
    EXPECT_FALSE(QFileInfo::exists(outside + ".record"));
}

TEST_F(GameStartTest, Game45StartsTheFutureExecutableWhenTheDrawSaysSo)
{
    // The setting takes host and port without a scheme or path, so the authority is cut out of the
    // test server's address.
    ServiceSettings::setValue(QStringLiteral("service/hollin/host"),
                              QUrl(server.httpsUrl("/game_notice/exe_version")).authority());
    DevServer::Reply notice;
    notice.body = "99";
    // The start path is asked for twice: for the processes running before and for the start.
    server.script("GET", "/game_notice/exe_version", notice, 2);
    // Two draws for the two times the path is asked for, so both give the same program. A draw of
    // 0 against the notice's 99 selects ombrel_future.exe.
    Util::setRandomSequence({0, 0});
    // The ordinary program exists too, so the choice comes from the draw and not from a missing
    // file.
    placeGame("g45/ombrel.exe", "record\n");
    const QString future = placeGame("g45/ombrel_future.exe", "record\n");
    installGame(45, path("g45/ombrel.exe"));
    const qint64 pid = start(45);
    // Put back before the first assertion, which could leave the test early and let the fixed
    // draws reach later tests.
    Util::setRandomSequence({});
    ASSERT_GT(pid, 0);
    const auto lines = records(future, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().value("argv").toArray().first().toString(), future);
    // One more than the parameters, for the program's path in front. Only the number of arguments
    // is compared here.
    EXPECT_EQ(lines.front().value("argv").toArray().size(), games->getGameStartParams(45).size() + 1);
}

TEST_F(GameStartTest, EachOutcomeGivesOneEventAndOneDetachSignalAndTheRetryCleansOnlyTheChild)
{
    // Set once for the whole table, so the first try and the retry can both be checked for the
    // cleaned value.
    baseEnvironment.insert("__COMPAT_LAYER", "WIN7RTM HIGHDPIAWARE");
    struct Row
    {
        const char *name;
        int gameId;
        QList<platform::ScriptedChildStarter::Answer> answers;
        qint64 pid;
        const char *event;
        int eventValue; // -1: none
    };
    // A failed start is tried once more, and the last error is the one reported: 13 then 2 gives
    // an event value of 2. Error 1223 ends the attempt at once, so that row queues a single
    // answer.
    const std::vector<Row> rows = {
        {"ok", 401, {pid(4001)}, 4001, "game_exe_start_success", -1},
        {"fail then ok", 402, {error(13), pid(4002)}, 4002, "game_exe_start_success", -1},
        {"fail twice", 403, {error(13), error(2)}, 0, "game_exe_start_fail", 2},
        {"elevation refused: no retry", 404, {error(1223)}, 0, "game_exe_start_fail", 1223},
    };
    QSignalSpy detached(games.get(), &MyGamesModel::sigStartGameDetach);
    const QByteArray ownCompat = qgetenv("__COMPAT_LAYER");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        detached.clear();
        // No program is placed at this path; the scripted starter answers without running
        // anything.
        installGame(row.gameId, path("g/game.exe"));
        const auto starter = scriptedStarter(row.answers);
        EXPECT_EQ(start(row.gameId), row.pid);
        ASSERT_EQ(detached.count(), 1);
        // The signal carries the final result, not one per try: game 402 gives {402, 4002} and
        // game 403 gives {403, 0}.
        EXPECT_EQ(detached.first(), (QVariantList{row.gameId, int(row.pid)}));
        const auto requests = starter->requests();
        // As many requests as answers: a missing retry or an extra one would both show here.
        ASSERT_EQ(requests.size(), row.answers.size());
        for (const platform::StartRequest &request : requests) {
            EXPECT_EQ(request.program, path("g/game.exe"));
            EXPECT_EQ(request.environmentChanges.value("__COMPAT_LAYER"), "HIGHDPIAWARE");
            EXPECT_FALSE(request.environmentChanges.contains("ZORVA_IPC_TOKEN"));
        }
        const auto events = startEvents(row.event, row.gameId, 1);
        ASSERT_EQ(events.size(), 1u);
        if (row.eventValue >= 0) {
            EXPECT_EQ(events.front().value("fields").toObject().value("event_value").toInt(),
                      row.eventValue);
        }
        EXPECT_EQ(qgetenv("__COMPAT_LAYER"), ownCompat);
    }
    // Exactly one event per start: none of the other kind arrived for any of them.
    EXPECT_TRUE(startEvents("game_exe_start_fail", 401, 0).empty());
    // Game 402 failed once before it succeeded, so this also shows that the first failure is not
    // reported by itself.
    EXPECT_TRUE(startEvents("game_exe_start_fail", 402, 0).empty());
    EXPECT_TRUE(startEvents("game_exe_start_success", 403, 0).empty());
    EXPECT_TRUE(startEvents("game_exe_start_success", 404, 0).empty());
}

TEST_F(GameStartTest, AnEmptyStartPathFailsTwiceReportsClosedAndStillWatches)
{
    QSignalSpy closed(ipc.get(), &IpcModel::sigGameClosed);
    QSignalSpy shown(games.get(), &MyGamesModel::sigStartGameShowup);
    // The start path is left unset on purpose. No scripted starter is installed, so the failure
    // comes from the real one.
    repository->setInstallPath(405, path("g405"));
    EXPECT_LE(start(405), 0);
    // Two tries failed, but the game is reported closed once.
    EXPECT_EQ(closed.count(), 1);
    // Checked straight after the start, before the event loop gets to the first tick that ends the
    // watch.
    EXPECT_TRUE(gameState->hasWindowWatch(405));
    const auto events = startEvents("game_exe_start_fail", 405, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().value("fields").toObject().value("event_value").toInt(), ENOENT);
    // A direct start whose process is not alive ends its watch on the first tick.
    ASSERT_TRUE(waitUntil([&] { return shown.count() == 1; }));
    EXPECT_FALSE(gameState->hasWindowWatch(405));
}

TEST_F(GameStartTest, MultiStartsAndSpecialGames)
{
    QSignalSpy loading(ipc.get(), &IpcModel::sigGameLoading);
    QSignalSpy closed(ipc.get(), &IpcModel::sigGameClosed);
    QSignalSpy detached(games.get(), &MyGamesModel::sigStartGameDetach);
    installGame(406, path("g/game.exe"));
    // Two errors are needed, because a single one would be followed by a retry.
    scriptedStarter({error(13), error(13)});
    EXPECT_EQ(start(406, true), 0);
    EXPECT_EQ(loading.count(), 0) << "multi-start: no loading";
    EXPECT_EQ(closed.count(), 0) << "multi-start: no close on failure";

    // An ordinary start for contrast: the loading signal that the multi-start of 406 held back is
    // given here.
    start(407);
    EXPECT_EQ(loading.count(), 1);
    // Drops whatever the start of 407 added, so that the next count belongs to 58 alone.
    closed.clear();

    installGame(58, path("g/game.exe"));
    scriptedStarter({pid(4058)});
    EXPECT_EQ(start(58), 4058);
    EXPECT_EQ(closed.count(), 1) << "58 reports closed after every start";
    // The start succeeded with process 4058, yet nothing stays recorded for 58 once it has been
    // reported closed.
    EXPECT_FALSE(ipc->hasGameExePidAndPath(58));

    for (const int gameId : {1, 81}) {
        SCOPED_TRACE(gameId);
        installGame(gameId, path("g/game.exe"));
        // Makes the game look as if it had already been started, with process 4101 for game 1 and
        // 4181 for game 81. Without such an entry game 1 does start, as the table of real starts
        // shows.
        ipc->updateGameExePidAndPath(gameId, 4100 + gameId, path("g/game.exe"));
        // An answer is ready, so an unwanted start would succeed and be noticed in the requests.
        const auto starter = scriptedStarter({pid(4200)});
        loading.clear();
        closed.clear();
        detached.clear();
        EXPECT_EQ(start(gameId), -7) << "no process id is written";
        EXPECT_TRUE(starter->requests().isEmpty());
        // Counts cannot be negative, so a sum of 0 means that none of the three signals was given.
        EXPECT_EQ(loading.count() + closed.count() + detached.count(), 0);
        EXPECT_FALSE(gameState->hasWindowWatch(gameId));
    }
}

TEST_F(GameStartTest, Game45WithoutAvxOpensTheHelpPageAndStarts)
{
    ServiceSettings::setValue(QStringLiteral("service/hollin/host"),
                              QUrl(server.httpsUrl("/game_notice/exe_version")).authority());
    DevServer::Reply notice;
    notice.body = "0";
    server.script("GET", "/game_notice/exe_version", notice, 2);
    UrlRecorder recorder;
    const QUrl page(GameRunCatalogue::instance().avxHelpPage());
    // The handler takes the page's whole scheme, so the address lands in the recorder and no
    // browser opens.
    QDesktopServices::setUrlHandler(page.scheme(), &recorder, "open");
    installGame(45, path("g/ombrel.exe"));
    auto starter = scriptedStarter({pid(4045)});
    // The fixture's AVX hook returns this member when asked, so changing it here is enough for the
    // next start.
    avx = false;
    EXPECT_EQ(start(45), 4045);
    EXPECT_EQ(recorder.urls, QList<QUrl>{page});
    // The help page is only advice: the game still starts, with one request.
    EXPECT_EQ(starter->requests().size(), 1);

    recorder.urls.clear();
    // The first starter's single answer is used up, so the second start gets a new one.
    starter = scriptedStarter({pid(4046)});
    avx = true;
    EXPECT_EQ(start(45), 4046);
    EXPECT_TRUE(recorder.urls.isEmpty());
    // Handlers are registered for the whole process, while the recorder lives only until the end
    // of this test.
    QDesktopServices::unsetUrlHandler(page.scheme());
}

TEST_F(GameStartTest, Game38CountsCrashesByExitCodeOrSignalAndTicksWhileStarted)
{
    LogCapture log;
    QSignalSpy crashed(gameState.get(), &GameStateModel::sigGameRunningCrashed);
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);
    // A code of -1 means that the exit code is not compared, as for the row that ends by a signal.
    struct Row
    {
        const char *script;
        bool crash;
        int code;
    };
    // Exit codes 0 and 1 count as ordinary ends and 2 as a crash, as does death by a signal. The
    // running crash count after the four rows is therefore 0, 0, 1 and 2.
    const std::vector<Row> rows = {
        {"exit 0\n", false, 0}, {"exit 1\n", false, 1}, {"exit 2\n", true, 2},
        {"signal KILL\n", true, -1}};
    const QString program = placeGame("g38/game38.exe");
    installGame(38, program);
    int exits = 0;
    int crashes = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.script);
        // The same copy serves all the rows; its script is replaced only after the previous run
        // has been seen to end.
        writeFile("g38/game38.exe.script", row.script);
        ASSERT_GT(start(38), 0);
        ++exits;
        // The log keeps the lines of earlier rows, so the wait is for the running total. Going on
        // before the exit is noticed would compare the counts too early.
        ASSERT_TRUE(waitUntil([&] { return log.count("detect game exit gameid:38") == exits; }));
        crashes += row.crash ? 1 : 0;
        EXPECT_EQ(crashed.count(), crashes);
        // The stored count has to grow together with the signals, so it carries on from one start
        // to the next instead of beginning again.
        EXPECT_EQ(settings::SettingsStore().value("game/38/GameRunCrashedCount").toInt(), crashes);
        if (row.crash && row.code >= 0) {
            EXPECT_EQ(crashed.last().at(1).toInt(), row.code);
        }
    }
    EXPECT_EQ(started.count(), int(rows.size()));

    // While the attached game runs it is in the started map, and the tick reports it.
    writeFile("g38/game38.exe.script", "record\nwait-usr1\n");
    const qint64 pid = start(38);
    ASSERT_GT(pid, 0);
    // The earlier scripts had no record step, so the file holds this run's line alone.
    ASSERT_EQ(records(program, 1).size(), 1u);
    // The fifth started signal, after four from the table. The tick reports started games, so it
    // must not come before this.
    ASSERT_TRUE(waitUntil([&] { return started.count() == int(rows.size()) + 1; }));
    gameState->tickStartedGames();
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo("/app/v1/game_library/app/tick").size() == 1; }));
    EXPECT_TRUE(server.requestsTo("/app/v1/game_library/app/tick").first().body.contains("38"));
    ::kill(pid_t(pid), SIGUSR1);
    // The game waits for the signal above, so this fifth exit is the last; waiting for it lets the
    // client finish handling the exit before the models are released.
    ASSERT_TRUE(waitUntil([&] { return log.count("detect game exit gameid:38") == exits + 1; }));
}

TEST_F(GameStartTest, AStartFromAnotherThreadRunsOnTheModelsThreadAndReturnsThePid)
{
    installGame(28, path("k204/tarnfell.exe"));
    const auto starter = scriptedStarter({pid(4028)});
    // Written by the worker and read by this thread, hence atomic. It stays at -1 until the call
    // has returned, and the worker's own variable begins at 0, so a start that wrote nothing would
    // also be told apart from 4028.
    std::atomic<qint64> got{-1};
    std::thread worker([&] {
        qint64 started = 0;
        gameState->startGame(28, started, false);
        got = started;
    });
    // The start is carried out on this thread, so it has to keep running its events until the
    // result is there. Joining the worker first would leave each waiting for the other.
    ASSERT_TRUE(waitUntil([&] { return got != -1; }));
    worker.join();
    EXPECT_EQ(got, 4028);
    ASSERT_EQ(starter->requests().size(), 1);
    EXPECT_TRUE(starter->requests().first().nullStdout) << "a K204 edition's output goes nowhere";
    EXPECT_TRUE(ipc->hasGameExePidAndPath(28));
}

TEST_F(GameStartTest, AK204EditionsStartRecordsThePidInThatEditionsConfiguration)
{
    // Games 62 and 64 are editions of one title with a configuration each, so a running process of
    // one must not show up in the other.
    LauncherConfig *oct = LauncherConfig::instanceForGame(62);
    LauncherConfig *two = LauncherConfig::instanceForGame(64);
    // The copy stays alive until it gets SIGUSR1, which leaves time to question both
    // configurations while it runs.
    const QString program = placeGame("k204oct/tarnfell.exe", "record\nwait-usr1\n");
    installGame(62, program);
    EXPECT_FALSE(oct->isGameRunning()) << "nothing started yet";

    const qint64 pid = start(62);
    ASSERT_GT(pid, 0);
    // The record shows that the copy is up before its state is asked for.
    ASSERT_EQ(records(program, 1).size(), 1u);
    EXPECT_TRUE(oct->isGameRunning());
    EXPECT_FALSE(two->isGameRunning()) << "a title runs, but not one this edition started";

    ::kill(pid_t(pid), SIGUSR1);
    // The process ends some time after the signal, so the state is polled instead of being read
    // once.
    EXPECT_TRUE(waitUntil([&] { return !oct->isGameRunning(); }));
}

#include "GameStartTest.moc"
