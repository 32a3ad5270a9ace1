// The K6 page's bridge: the models' signals reach the page as the bridge's own, the page's calls
// (by name, as QML makes them) reach their model signals, and the throttles and guards refuse
// what they must.
#include "GameCallBridge.h"

#include "DialogTest.h"
#include "FolderPicker.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "IpcModel.h"
#include "K6TestSupport.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "ModalAnswers.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "StateClock.h"
#include "T559Model.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace {

// The order matters: "low", "std" and "c" sit at positions 0, 1 and 2, which is what a recommended
// level is compared with. The first size is larger than 32 bits can hold, and "state" and
// "installed_desc" appear in one entry each.
const QString kThreePackages = QStringLiteral(
    R"({"app_id": 37, "multi_pkg_support": true, "multi_pkg_info": [)"
    R"({"pkg_desc": "快速版", "pkg_index": "low", "pkg_size": 5368709120, "installed_desc": "i0"},)"
    R"({"pkg_desc": "标准版", "pkg_index": "std", "pkg_size": 1610612736},)"
    R"({"pkg_desc": "C", "pkg_index": "c", "pkg_size": 3, "state": "soon"}]})");

} // namespace

// Runs a real bridge against the real library, settings and state models, with doubles for the
// title (a settable level) and for the running downloads. The bases are built before the members,
// so the doubles are handed to `DialogTest` before the bridge looks its models up and connects to
// them. Time stands still unless a test moves `nowMs`, which lets the throttle tests step to an
// exact limit.
class GameCallBridgeTest : protected FreshHome, public DialogTest
{
protected:
    GameCallBridgeTest()
        : DialogTest({{T559Model::kModelId, std::make_shared<LevelTitle>()},
                      {GameRegularModel::kModelId, std::make_shared<DownloadingGames>()}})
    {
        fsm::StateClock::setSource([this] { return nowMs; });
    }
    // The clock source captures this fixture and a folder picker may capture a test's locals, so
    // both are taken out before either is gone and the next test starts without them.
    ~GameCallBridgeTest() override
    {
        fsm::StateClock::setSource({});
        setFolderPicker({});
    }

    // The downcast holds because the constructor registered a `LevelTitle` under this very id;
    // change the two together.
    LevelTitle &title()
    {
        return *std::static_pointer_cast<LevelTitle>(m_doubles.at(T559Model::kModelId));
    }
    DownloadingGames &regular()
    {
        return *std::static_pointer_cast<DownloadingGames>(
            m_doubles.at(GameRegularModel::kModelId));
    }
    // Game 37 with its three packages, the current one "std", installed in a folder of its own.
    QString installK6(const QString &package = QStringLiteral("std"))
    {
        repository->setGameInfo(37, kThreePackages);
        // Set before the path and the version: neither of those calls names a package, so they
        // write to whichever one is current at that moment.
        repository->setPkgIndex(37, package);
        const QString folder = root.path() + QStringLiteral("/K6/") + package;
        // The folder exists but stays empty, so the update check still refuses it until a test
        // writes a file.
        QDir().mkpath(folder);
        repository->setInstallPath(37, folder);
        repository->setVersionCode(37, QStringLiteral("1.0"));
        return folder;
    }

    // Milliseconds. The start value lies far above zero, so a throttle without an entry, which
    // counts from 0, lets the first request pass.
    qint64 nowMs = 1700000000000;
    std::shared_ptr<MyGamesModel> games = ModelProvider::getModel<MyGamesModel>();
    std::shared_ptr<RepositoryModel> repository = ModelProvider::getModel<RepositoryModel>();
    std::shared_ptr<GameStateModel> state = ModelProvider::getModel<GameStateModel>();
    // Declared last, so it is built after the models above and destroyed before their pointers are
    // released.
    GameCallBridge bridge;
};

// Each row emits one model signal and expects one bridge signal with the listed arguments. This
// guards the wiring of `connectModels`, including the places where arguments are dropped:
// sigError's third value, sigUninstalled's second and both login flags.
TEST_F(GameCallBridgeTest, ModelSignalsReachThePageAsTheBridgesOwn)
{
    struct Row
    {
        const char *name;
        QMetaMethod signal;
        std::function<void()> emitSource;
        QVariantList arguments;
    };
    // Turns member pointers of different types into one type, so signals with different parameters
    // fit one table.
    const auto of = [](auto signal) {
        return QMetaMethod::fromSignal(signal);
    };
    const auto t559 = ModelProvider::getModel<T559Model>();
    const auto ipc = ModelProvider::getModel<IpcModel>();
    const auto varsk = ModelProvider::getModel<VarskModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const Row rows[] = {
        {"gameVisible",
         of(&GameCallBridge::gameVisible),
         [&] { emit games->sigGameVisible(37, true); },
         {37, true}},
        {"animateClickGame",
         of(&GameCallBridge::animateClickGame),
         [&] { emit games->sigAnimateClickGame(37); },
         {37}},
        {"switchPkg",
         of(&GameCallBridge::switchPkg),
         [&] { emit t559->sigSwitchPkg(37, "low"); },
         {37, "low"}},
        {"startGameDetach",
         of(&GameCallBridge::startGameDetach),
         [&] { emit games->sigStartGameDetach(37, 4711); },
         {37, 4711}},
        {"startGameShowup",
         of(&GameCallBridge::startGameShowup),
         [&] { emit games->sigStartGameShowup(37); },
         {37}},
        {"gameCrash",
         of(&GameCallBridge::gameCrash),
         [&] { emit t559->sigGameCrashOnStart(37, true); },
         {37, true}},
        {"gameRunningState",
         of(&GameCallBridge::gameRunningState),
         [&] { emit ipc->sigGameStatus(37, 2); },
         {37, 2}},
        {"gameDownloadState",
         of(&GameCallBridge::gameDownloadState),
         [&] { emit state->sigUpdateStatus(37, 31); },
         {37, 31}},
        {"gameDownloadError: the code first",
         of(&GameCallBridge::gameDownloadError),
         [&] { emit state->sigError(1203, 37, 69); },
         {1203, 37}},
        {"gameUninstalled",
         of(&GameCallBridge::gameUninstalled),
         [&] { emit games->sigUninstalled(37, 69); },
         {37}},
        {"requestForcePatch",
         of(&GameCallBridge::requestForcePatch),
         [&] { emit state->sigRequestForcePatch(37); },
         {37}},
        {"gameProgress",
         of(&GameCallBridge::gameProgress),
         [&] { emit games->sigGameDownloadProgress(37, 2, 45, "45.6%"); },
         {37, 2, 45, "45.6%"}},
        {"gameFenbaoProgress: all eight",
         of(&GameCallBridge::gameFenbaoProgress),
         [&] {
             // The size needs more than 32 bits, so a narrowing on the way would show; 0.25 is
             // exact as a float and compares equal.
             emit state->sigSyncFenbaoState(37, "pkg", 6442450944LL, 0.25f, 2, 5, true, "3MB/s");
         },
         {37, "pkg", qlonglong(6442450944LL), 0.25f, 2, 5, true, "3MB/s"}},
        {"gameUpdateStatus",
         of(&GameCallBridge::gameUpdateStatus),
         [&] { emit games->sigSyncMultiPkgUpdate(37, "std", true); },
         {37, "std", true}},
        {"checkPlatFormUpdateAck",
         of(&GameCallBridge::checkPlatFormUpdateAck),
         [&] { emit t559->sigCheckPlatformUpdateAck(37, true); },
         {37, true}},
        {"checkVskLoginAck",
         of(&GameCallBridge::checkVskLoginAck),
         [&] { emit varsk->sigVskLoginAck(37, false); },
         {37, false}},
        {"checkCrossDeviceLoginAck",
         of(&GameCallBridge::checkCrossDeviceLoginAck),
         [&] { emit t559->sigCheckCrossDeviceLoingAck(37); },
         {37}},
        {"switchDXStatus",
         of(&GameCallBridge::switchDXStatus),
         [&] { emit games->sigSwitchDXStatus(true); },
         {true}},
        {"userLogged: no arguments",
         of(&GameCallBridge::userLogged),
         [&] { emit session->sigUserDidLogin(true, false); },
         {}},
        {"switchGame",
         of(&GameCallBridge::switchGame),
         [&] { emit games->sigSwitchGame(28); },
         {28}},
    };
    // Made outside the loop, so they watch through all the rows as well as the build answer
    // emitted after them.
    QSignalSpy buttonStates(&bridge, &GameCallBridge::gameButtonState);
    QSignalSpy buildAcks(&bridge, &GameCallBridge::gameBuildAck);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy spy(&bridge, row.signal);
        row.emitSource();
        // An ASSERT rather than an EXPECT, because front() on an empty spy would be invalid.
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.front(), row.arguments);
    }
    emit games->sigGameBuildAck(37);
    EXPECT_EQ(buttonStates.count(), 0);
    EXPECT_EQ(buildAcks.count(), 0) << "the build answer is the models' alone";
}

// Calls go through the meta-object, as they do from QML, so a renamed or no longer invokable
// method fails here although direct C++ calls would still compile or be corrected along with it.
// Each row names the model that must emit and the arguments it must carry.
TEST_F(GameCallBridgeTest, CallsByNameReachTheirRequestSignals)
{
    struct Row
    {
        const char *name;
        QObject *sender;
        QMetaMethod signal;
        std::function<bool()> call;
        QVariantList arguments;
    };
    const auto of = [](auto signal) {
        return QMetaMethod::fromSignal(signal);
    };
    const auto t559 = ModelProvider::getModel<T559Model>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Several rows need this state: `requestGameBuild` refuses a game without a version, and
    // `forcePatch` sends the current index, "std".
    installK6();
    QObject *b = &bridge;
    const Row rows[] = {
        {"downloadGame",
         games.get(),
         of(&MyGamesModel::sigDownloadGameReq),
         [&] {
             // Name and argument types are matched at run time, and invokeMethod returns false
             // when no method fits; the loop asserts on that result.
             return QMetaObject::invokeMethod(b, "downloadGame", Q_ARG(int, 37), Q_ARG(bool, true));
         },
         {37, true}},
        {"pauseGame",
         games.get(),
         of(&MyGamesModel::sigPauseGameReq),
         [&] {
             return QMetaObject::invokeMethod(b, "pauseGame", Q_ARG(int, 37), Q_ARG(bool, false));
         },
         {37, false}},
        {"syncGameState",
         games.get(),
         of(&MyGamesModel::sigSyncGameState),
         [&] {
             return QMetaObject::invokeMethod(b, "syncGameState", Q_ARG(int, 37), Q_ARG(int, 10));
         },
         {37, 10}},
        {"customUninstGame",
         games.get(),
         of(&MyGamesModel::sigUninstallReq),
         [&] { return QMetaObject::invokeMethod(b, "customUninstGame", Q_ARG(int, 37)); },
         {37}},
        {"checkGameState",
         games.get(),
         of(&MyGamesModel::sigCheckMultiPkgState),
         [&] { return QMetaObject::invokeMethod(b, "checkGameState", Q_ARG(int, 37)); },
         {37}},
        {"cancelCompactWithoutAck",
         games.get(),
         of(&MyGamesModel::sigCancelCompact),
         [&] { return QMetaObject::invokeMethod(b, "cancelCompactWithoutAck", Q_ARG(int, 37)); },
         {37}},
        {"diskSpaceNotEnough",
         games.get(),
         of(&MyGamesModel::sigDiskSpaceNotEnought),
         [&] { return QMetaObject::invokeMethod(b, "diskSpaceNotEnough", Q_ARG(int, 37)); },
         {37}},
        {"diskPermissionNotEnough",
         games.get(),
         of(&MyGamesModel::sigDiskPermissionNotEnough),
         [&] { return QMetaObject::invokeMethod(b, "diskPermissionNotEnough", Q_ARG(int, 37)); },
         {37}},
        {"pathLengthExceed",
         games.get(),
         of(&MyGamesModel::sigPathLengthExceed),
         [&] { return QMetaObject::invokeMethod(b, "pathLengthExceed", Q_ARG(int, 37)); },
         {37}},
        {"checkCrossDeviceLogin",
         games.get(),
         of(&MyGamesModel::sigCheckCrossDeviceLogin),
         [&] { return QMetaObject::invokeMethod(b, "checkCrossDeviceLogin", Q_ARG(int, 37)); },
         {37}},
        {"openPkgResourceManager: always 37",
         games.get(),
         of(&MyGamesModel::sigOpenPkgResourceManager),
         [&] { return QMetaObject::invokeMethod(b, "openPkgResourceManager"); },
         {37}},
        {"checkPlatformUpdate",
         t559.get(),
         of(&T559Model::sigCheckPlatformUpdate),
         [&] { return QMetaObject::invokeMethod(b, "checkPlatformUpdate", Q_ARG(int, 37)); },
         {37}},
        {"checkGreyControl",
         t559.get(),
         of(&T559Model::sigUpdateGreyControl),
         [&] { return QMetaObject::invokeMethod(b, "checkGreyControl", Q_ARG(int, 37)); },
         {37}},
        {"forcePatch: the current package",
         t559.get(),
         of(&T559Model::sigForcePatch),
         [&] { return QMetaObject::invokeMethod(b, "forcePatch", Q_ARG(int, 37)); },
         {37, "std"}},
        {"requestLogin",
         session.get(),
         of(&UserSessionModel::sigRequestUserLogin),
         [&] { return QMetaObject::invokeMethod(b, "requestLogin"); },
         {}},
        {"startGame",
         games.get(),
         of(&MyGamesModel::sigStartGameReq),
         [&] { return QMetaObject::invokeMethod(b, "startGame", Q_ARG(int, 37)); },
         {37}},
        {"requestGameBuild",
         games.get(),
         of(&MyGamesModel::sigGameBuildReq),
         [&] { return QMetaObject::invokeMethod(b, "requestGameBuild", Q_ARG(int, 37)); },
         {37}},
        {"checkGameUpdate",
         games.get(),
         of(&MyGamesModel::sigCheckGameUpdateReq),
         [&] {
             // `installK6` left the folder empty, and `checkGameUpdate` would refuse it; one file
             // is enough.
             writeFile(repository->installPath(37) + "/game.bin", "x");
             return QMetaObject::invokeMethod(b, "checkGameUpdate", Q_ARG(int, 37));
         },
         {37}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy spy(row.sender, row.signal);
        ASSERT_TRUE(row.call()) << "no invokable of that name and arguments";
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.front(), row.arguments);
    }
}

// Leaves out trailing arguments as the page may, which works because moc registers a shorter form
// for each default argument. Calls without an index must act on "std", and calls with "low" on
// that package.
TEST_F(GameCallBridgeTest, DefaultArgumentFormsWorkOnTheCurrentPackage)
{
    const QString folder = installK6();
    // Fills "low" by making it current for a moment, then returns to "std", so the two packages
    // hold different paths and versions.
    repository->setPkgIndex(37, "low");
    repository->setInstallPath(37, root.path() + "/K6/low");
    repository->setVersionCode(37, "2.0");
    repository->setPkgIndex(37, "std");
    QObject *b = &bridge;
    QString text;
    ASSERT_TRUE(QMetaObject::invokeMethod(b, "gameVersionCode", Q_RETURN_ARG(QString, text),
                                          Q_ARG(int, 37)));
    EXPECT_EQ(text, "1.0");
    ASSERT_TRUE(QMetaObject::invokeMethod(b, "gameVersionCode", Q_RETURN_ARG(QString, text),
                                          Q_ARG(int, 37), Q_ARG(QString, "low")));
    EXPECT_EQ(text, "2.0");
    ASSERT_TRUE(QMetaObject::invokeMethod(b, "gameInstallPath", Q_RETURN_ARG(QString, text),
                                          Q_ARG(int, 37)));
    EXPECT_EQ(text, folder);
    // Moves the current package's folder. "low" must keep its own, which the second expectation
    // checks.
    ASSERT_TRUE(QMetaObject::invokeMethod(b, "setGameInstallPath", Q_ARG(int, 37),
                                          Q_ARG(QString, root.path() + "/elsewhere")));
    EXPECT_EQ(repository->installPath(37, "std"), root.path() + "/elsewhere");
    EXPECT_EQ(repository->installPath(37, "low"), root.path() + "/K6/low");
    ASSERT_TRUE(QMetaObject::invokeMethod(b, "setGameInstallPath", Q_ARG(int, 37),
                                          Q_ARG(QString, root.path() + "/L"),
                                          Q_ARG(QString, "low")));
    EXPECT_EQ(repository->installPath(37, "low"), root.path() + "/L");
    ASSERT_TRUE(QMetaObject::invokeMethod(b, "getDefaultInstallPath", Q_RETURN_ARG(QString, text),
                                          Q_ARG(int, 37)));
    EXPECT_EQ(text, root.path() + "/elsewhere");
    QVariantMap names;
    ASSERT_TRUE(
        QMetaObject::invokeMethod(b, "fenbaoDisplayNames", Q_RETURN_ARG(QVariantMap, names)));
    EXPECT_EQ(names, bridge.fenbaoDisplayNames(37));
    EXPECT_FALSE(names.isEmpty()) << "the title's default name table";
    // Starts as true, so the false expected below must come from the call.
    bool flag = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(b, "hasFenbaoSizesTag", Q_RETURN_ARG(bool, flag),
                                          Q_ARG(int, 37)));
    EXPECT_FALSE(flag);
    // Goes into the folder "std" was moved to above. "low" now points to another folder without
    // the tag, so naming it still gives false.
    writeFile(root.path() + "/elsewhere/LocalData/Patch/fenbao_sizes.tag", "{}");
    ASSERT_TRUE(QMetaObject::invokeMethod(b, "hasFenbaoSizesTag", Q_RETURN_ARG(bool, flag),
                                          Q_ARG(int, 37)));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(QMetaObject::invokeMethod(b, "hasFenbaoSizesTag", Q_RETURN_ARG(bool, flag),
                                          Q_ARG(int, 37), Q_ARG(QString, "low")));
    EXPECT_FALSE(flag);
}

// The steps add up from the first accepted request: 59 s is refused, 60 s passes. That second pass
// also shows that the refusal left the stamp alone, since otherwise just 1 s would have gone by.
TEST_F(GameCallBridgeTest, BuildRequestsAreThrottledPerPackageIndex)
{
    installK6();
    repository->setGameInfo(38, kThreePackages);
    QSignalSpy builds(games.get(), &MyGamesModel::sigGameBuildReq);
    LogCapture log;
    bridge.requestGameBuild(37);
    ASSERT_EQ(builds.count(), 1) << "the first request for an index passes";
    nowMs += 59000;
    bridge.requestGameBuild(37);
    EXPECT_EQ(builds.count(), 1);
    EXPECT_EQ(log.count("requestGameBuild: request too frequent, won't do it."), 1);
    nowMs += 1000;
    bridge.requestGameBuild(37);
    EXPECT_EQ(builds.count(), 2) << "60 s passes";

    // Game 1 has the game form of the keys; its current package index is "std" as well.
    repository->setVersionCode(1, "3.0");
    repository->setPkgIndex(1, "std");
    // 30 s after game 37's accepted request for "std", so the shared entry still refuses game 1.
    nowMs += 30000;
    bridge.requestGameBuild(1);
    EXPECT_EQ(builds.count(), 2) << "one entry for one package index, whichever game";
    // No entry exists for "low" yet. It needs a version of its own, or the request would be
    // refused before the throttle is reached.
    repository->setPkgIndex(37, "low");
    repository->setVersionCode(37, "1.1");
    bridge.requestGameBuild(37);
    ASSERT_EQ(builds.count(), 3) << "another index has its own entry";
    EXPECT_EQ(builds.back(), (QVariantList{37}));
}

// Meets the two guards one after the other and then a request that passes. The clock does not
// move, so that last pass is possible just because neither refusal stamped a time for "std".
TEST_F(GameCallBridgeTest, BuildRequestsNeedALocalVersionAndNoRunningDownload)
{
    installK6();
    QSignalSpy builds(games.get(), &MyGamesModel::sigGameBuildReq);
    LogCapture log;
    regular().downloading.insert(37);
    bridge.requestGameBuild(37);
    // The expected text repeats the log line's own spelling; the two have to change together.
    EXPECT_EQ(log.count("requestGameBuid: game -- 37 is downloading."), 1);
    regular().downloading.clear();
    repository->setPkgIndex(37, "low");
    bridge.requestGameBuild(37);
    EXPECT_EQ(log.count("requestGameBuid: local version is empty."), 1);
    EXPECT_EQ(builds.count(), 0);
    repository->setPkgIndex(37, "std");
    bridge.requestGameBuild(37);
    EXPECT_EQ(builds.count(), 1) << "refusals do not arm the throttle";
}

// The accepted start at 0 refuses 37 at 2.999 s and lets it through at 3.000 s, so the limit
// itself counts as waited out. Game 28 passes in between, because the entries are kept by game id.
TEST_F(GameCallBridgeTest, StartsAreThrottledPerGame)
{
    QSignalSpy starts(games.get(), &MyGamesModel::sigStartGameReq);
    LogCapture log;
    bridge.startGame(37);
    nowMs += 2999;
    bridge.startGame(37);
    EXPECT_EQ(log.count("Game Start: request too frequent, won't do it."), 1);
    bridge.startGame(28);
    nowMs += 1;
    bridge.startGame(37);
    ASSERT_EQ(starts.count(), 3);
    EXPECT_EQ(starts.at(0), (QVariantList{37}));
    EXPECT_EQ(starts.at(1), (QVariantList{28})) << "two games both pass";
    EXPECT_EQ(starts.at(2), (QVariantList{37})) << "3 s passes";
}

// The first call finds the new, still empty folder and the second finds none. Both end in the same
// log line, and no check may go out.
TEST_F(GameCallBridgeTest, UpdateChecksNeedAFolderWithEntries)
{
    QSignalSpy checks(games.get(), &MyGamesModel::sigCheckGameUpdateReq);
    LogCapture log;
    const QString folder = installK6();
    bridge.checkGameUpdate(37);
    QDir(folder).removeRecursively();
    bridge.checkGameUpdate(37);
    EXPECT_EQ(log.count("Game Timeout: game is not exist, about to quit."), 2)
        << "empty, then missing";
    EXPECT_EQ(checks.count(), 0);
}

// The rows share one folder and run in order. The third puts 1 into the size file where the second
// had 6442450944. Nothing here deletes the first row's engine tag, so the third row also relies on
// the title not reporting that tag again.
TEST_F(GameCallBridgeTest, AClosedGameGetsAForcedPatchOrThePatchCheck)
{
    const QString folder = installK6();
    const auto t559 = ModelProvider::getModel<T559Model>();
    QSignalSpy forced(t559.get(), &T559Model::sigForcePatch);
    QSignalSpy checks(t559.get(), &T559Model::sigCheckPatchAndUpdate);
    struct Row
    {
        const char *name;
        const char *file;
        QByteArray content;
        bool force;
    };
    const Row rows[] = {
        {"engine tag", "LocalData/engine_update.tag", "", true},
        {"compactable", "LocalData/Patch/CanCompactSize.tag", "6442450944\n", true},
        {"neither", "LocalData/Patch/CanCompactSize.tag", "1\n", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        forced.clear();
        checks.clear();
        writeFile(folder + "/" + row.file, row.content);
        bridge.checkGameEnginePatch(37);
        QSignalSpy &expected = row.force ? forced : checks;
        ASSERT_EQ(expected.count(), 1);
        EXPECT_EQ(expected.front(), (QVariantList{37, "std"}));
        // Together with the count above, this shows that the other signal stayed silent.
        EXPECT_EQ(forced.count() + checks.count(), 1);
    }
}

// The limit is 6 × 1024 × 1024 × 1024 = 6442450944 bytes, and reaching it is enough: one byte less
// says no. An unreadable number counts as not compactable.
TEST_F(GameCallBridgeTest, TheCompactionTestReadsThePackagesSizeFile)
{
    struct Row
    {
        const char *name;
        // Without a value no file is written; an empty array writes an empty file. The two cases
        // give different log lines.
        std::optional<QByteArray> content;
        bool compact;
        const char *line;
    };
    const Row rows[] = {
        {"6 GiB", QByteArray("6442450944\n"), true, nullptr},
        {"one byte less", QByteArray("6442450943"), false, nullptr},
        {"no number", QByteArray("abc\n"), false, nullptr},
        {"empty", QByteArray(), false, "check compact: can not read --"},
        {"missing", std::nullopt, false, "check compact: file not exist --"},
    };
    const QString folder = installK6();
    // Makes another package current, so a test that ignored the index it was given would not look
    // in the folder of "std".
    repository->setPkgIndex(37, "low");
    const QString tag = folder + "/LocalData/Patch/CanCompactSize.tag";
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the former row's file, so that "missing" really finds none.
        QFile::remove(tag);
        if (row.content)
            writeFile(tag, *row.content);
        LogCapture log;
        EXPECT_EQ(bridge.checkMpkStatus(37, "std"), row.compact)
            << "the named package, not the current";
        EXPECT_EQ(log.count("check compact with index - std."), 1);
        if (row.line) {
            EXPECT_EQ(log.count(row.line), 1) << log.text();
        }
    }
}

// Enters through the library's signal rather than a direct call, so it covers the connection too.
// 7000000000 is above the limit of 6442450944, so false turns into true for "std"; "low" has no
// size file and keeps its false.
TEST_F(GameCallBridgeTest, AFalseUpdateStatusIsReplacedByTheCompactionTest)
{
    const QString folder = installK6();
    writeFile(folder + "/LocalData/Patch/CanCompactSize.tag", "7000000000");
    QSignalSpy statuses(&bridge, &GameCallBridge::gameUpdateStatus);
    emit games->sigSyncMultiPkgUpdate(37, "std", false);
    emit games->sigSyncMultiPkgUpdate(37, "low", false);
    emit games->sigSyncMultiPkgUpdate(37, "low", true);
    ASSERT_EQ(statuses.count(), 3);
    EXPECT_EQ(statuses.at(0), (QVariantList{37, "std", true})) << "compactable";
    EXPECT_EQ(statuses.at(1), (QVariantList{37, "low", false})) << "no size file";
    EXPECT_EQ(statuses.at(2), (QVariantList{37, "low", true})) << "true passes through";
}

TEST_F(GameCallBridgeTest, WithoutAnSdkAccountTheSdkSignInStarts)
{
    const auto varsk = ModelProvider::getModel<VarskModel>();
    // The sign-in branch is taken just without an account, so the premise is asserted before
    // anything is counted.
    ASSERT_FALSE(varsk->hasLogin());
    QSignalSpy crossDevice(games.get(), &MyGamesModel::sigCheckCrossDeviceLogin);
    QSignalSpy signIns(varsk.get(), &VarskModel::sigAboutToVaLogin);
    bridge.checkVarskLogin(37);
    EXPECT_EQ(crossDevice.count(), 0);
    EXPECT_EQ(signIns.count(), 1);
}

// The same question is answered both ways: refusing leaves sigCancelCompact silent, confirming
// sends it once.
TEST_F(GameCallBridgeTest, CancellingACompactionAsksFirst)
{
    showMainWindow();
    QSignalSpy cancels(games.get(), &MyGamesModel::sigCancelCompact);
    {
        // The answers are queued before the call, because `cancelCompact` does not return until
        // its dialog is closed.
        ModalAnswers answers({ModalAnswers::press("cancel")});
        bridge.cancelCompact(37);
        // No answer left over means that the dialog did appear and took it.
        EXPECT_EQ(answers.left(), 0u);
        EXPECT_EQ(answers.shownTexts, QStringList{"当前正在执行磁盘空间优化，是否取消？"});
    }
    EXPECT_EQ(cancels.count(), 0);
    {
        ModalAnswers answers({ModalAnswers::press("confirm")});
        bridge.cancelCompact(37);
        EXPECT_EQ(answers.left(), 0u);
    }
    ASSERT_EQ(cancels.count(), 1);
    EXPECT_EQ(cancels.front(), (QVariantList{37}));
}

TEST_F(GameCallBridgeTest, AForceUninstallWaitsForThePlayerToStay)
{
    QSignalSpy uninstalls(games.get(), &MyGamesModel::sigForceUninstall);
    repository->setLastGameId(37);
    bridge.forceUninstGame(37);
    // Changed after the call but before the event loop runs, so the first timer finds 28 selected.
    // This would fail if the bridge compared the game at the time of the call.
    repository->setLastGameId(28);
    // Timers of one interval fire in order: when 28's fires, 37's has fired before it.
    bridge.forceUninstGame(28);
    // The wait ends with the first uninstall signal. A count of one for 28 is then final for 37 as
    // well, since its turn has already passed.
    ASSERT_TRUE(uninstalls.wait(5000));
    ASSERT_EQ(uninstalls.count(), 1);
    EXPECT_EQ(uninstalls.front(), (QVariantList{28})) << "37 was left within 300 ms";
}

// 37 and 69 both belong to the title, 28 does not. The answer needs a title id and the game scene
// at once, so each false row but the last lacks just one of them.
TEST_F(GameCallBridgeTest, RequestsAreAllowedForTheTitleOnTheGameScene)
{
    struct Row
    {
        int gameId;
        bool gameScene;
        bool allowed;
    };
    EXPECT_FALSE(bridge.isAllowRequest(37)) << "no main window";
    showMainWindow();
    const Row rows[] = {{37, true, true},   {69, true, true},   {28, true, false},
                        {37, false, false}, {69, false, false}, {28, false, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.gameId << (row.gameScene ? " game" : " store"));
        // The main window follows this signal; each row sets its own scene and does not depend on
        // the one before.
        emit games->sigSwitchScene(row.gameScene ? ui::SceneTypeGame : ui::SceneTypeStore);
        EXPECT_EQ(bridge.isAllowRequest(row.gameId), row.allowed);
    }
}

// Level 1 marks position 1, "std". The same entry is the downloaded one, because `installK6`
// stored a version for that package alone.
TEST_F(GameCallBridgeTest, ThePackageListMarksTheRecommendedLevelAndTheDownloadedPackages)
{
    EXPECT_EQ(bridge.gameMultiPkgInfo(37).toList(), QVariantList{}) << "no multi_pkg_info";
    installK6();
    const QVariantList list = bridge.gameMultiPkgInfo(37).toList();
    ASSERT_EQ(list.size(), 3);
    const QVariantMap first = list.at(0).toMap();
    EXPECT_EQ(first.value("desc").toString(), "快速版");
    EXPECT_EQ(first.value("xsize").toLongLong(), 5368709120LL);
    EXPECT_EQ(first.value("installed_desc").toString(), "i0");
    EXPECT_EQ(first.value("pkgIndex").toString(), "low");
    EXPECT_EQ(list.at(2).toMap().value("state").toString(), "soon");
    const bool rmd[] = {false, true, false};
    const bool downloaded[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.at(i).toMap().value("rmd").toBool(), rmd[i]) << "level 1";
        EXPECT_EQ(list.at(i).toMap().value("downloaded").toBool(), downloaded[i]);
        // Fails when a key is added or lost, so the list in the header stays in step.
        EXPECT_EQ(list.at(i).toMap().size(), 7);
    }
    // Beyond the last position, 2, so no entry matches and none is recommended.
    title().level = 5;
    for (const QVariant &entry : bridge.gameMultiPkgInfo(37).toList())
        EXPECT_FALSE(entry.toMap().value("rmd").toBool()) << "level 5";
}

// Separates the two questions by state: a half-download flag satisfies `isAllPkgInstalled` but not
// `isAllPkgInstallFinish`, which needs a version.
TEST_F(GameCallBridgeTest, OnePackageInstalledIsEnough)
{
    repository->setGameInfo(37, kThreePackages);
    EXPECT_FALSE(bridge.isAllPkgInstallFinish(37));
    EXPECT_FALSE(bridge.isAllPkgInstalled(37));
    repository->setPkgIndex(37, "c");
    // Names no package, so the flag lands on "c", made current just above.
    repository->setHalfDownloadFlag(37, 2);
    EXPECT_FALSE(bridge.isAllPkgInstallFinish(37));
    EXPECT_TRUE(bridge.isAllPkgInstalled(37)) << "a half flag counts";
    EXPECT_TRUE(bridge.isHalfDownload(37));
    EXPECT_TRUE(bridge.gameHalfDownload(37));
    EXPECT_TRUE(bridge.isInstalled(37));
    EXPECT_FALSE(bridge.isInstallFinish(37));
    bridge.clearHalfDownloadFlag(37);
    EXPECT_FALSE(bridge.isHalfDownload(37));
    repository->setPkgIndex(37, "std");
    repository->setVersionCode(37, "1.0");
    // The version stays with "std". The list question still finds it, while the question about the
    // current package now looks at "low".
    repository->setPkgIndex(37, "low");
    EXPECT_TRUE(bridge.isAllPkgInstallFinish(37)) << "one of three";
    EXPECT_FALSE(bridge.isInstalled(37)) << "the current package is not";
    EXPECT_FALSE(bridge.isAllPkgInstallFinish(1)) << "no list";
}

// The first call answers and marks, so the second differs without any other action. Game 28 still
// gets its own first answer.
TEST_F(GameCallBridgeTest, TheDownloadTipIsMarkedOnTheFirstQuestion)
{
    EXPECT_FALSE(bridge.existDownloadTip(37));
    EXPECT_TRUE(bridge.existDownloadTip(37));
    EXPECT_TRUE(repository->hasDownloadTips(37));
    EXPECT_FALSE(bridge.existDownloadTip(28)) << "per game";
}

// Sets a half-download flag and both switches beforehand, so the test can tell what the removal
// clears (version and flag) from what it leaves (folder, package index and switches).
TEST_F(GameCallBridgeTest, UninstallingKeepsTheFolderAndTheGamesSwitches)
{
    const QString folder = installK6();
    repository->setHalfDownloadFlag(37, 2);
    bridge.setDX11Enabled(37, true);
    bridge.setDlssEnabled(37, true);
    bridge.setGameUninstall(37);
    EXPECT_EQ(repository->installPath(37), folder);
    EXPECT_TRUE(repository->gameVersionCode(37).isEmpty());
    EXPECT_FALSE(repository->hasHalfDownloadFlag(37));
    EXPECT_EQ(repository->pkgIndex(37), "std");
    EXPECT_TRUE(bridge.dx11Enabled(37));
    EXPECT_TRUE(bridge.dlssEnabled(37));
    EXPECT_TRUE(bridge.isGameFolderEmpty(37));
    // A dot file is hidden on Unix, and counts just because the folder test asks for hidden
    // entries too.
    writeFile(folder + "/.hidden", "x");
    EXPECT_FALSE(bridge.isGameFolderEmpty(37));
}

TEST_F(GameCallBridgeTest, AChosenFolderArrivesLaterAndACancelNever)
{
    showMainWindow();
    QStringList starts;
    // One answer per picker run, in order: a folder, a cancel as an empty string, a folder. A
    // fourth run would find the list empty.
    QStringList answers{root.path() + "/Games", QString(), "/last"};
    setFolderPicker([&](QWidget *parent, const QString &start) {
        EXPECT_EQ(parent, getMainWindow());
        starts << start;
        return answers.takeFirst();
    });
    QSignalSpy accepted(&bridge, &GameCallBridge::selectFolderAccept);
    bridge.chooseFolder(37, "std", "/opt");
    EXPECT_TRUE(starts.isEmpty()) << "the call returns before the picker runs";
    ASSERT_TRUE(accepted.wait(5000));
    EXPECT_EQ(accepted.front(), (QVariantList{37, "std", root.path() + "/Games"}));
    // Neither picker has run when both calls return. The wait passes over the cancelled "low" and
    // ends with the folder for "c"; `starts` shows that the cancelled picker did open with its own
    // default.
    bridge.chooseFolder(37, "low", "/srv");
    bridge.chooseFolder(37, "c", "/mnt");
    ASSERT_TRUE(accepted.wait(5000));
    EXPECT_EQ(starts, (QStringList{"/opt", "/srv", "/mnt"}));
    ASSERT_EQ(accepted.count(), 2) << "the cancelled choice emitted nothing";
    EXPECT_EQ(accepted.back(), (QVariantList{37, "c", "/last"}));
}
