// The game process model's folders, sizes, install space and uninstall lists, against the local
// platform server.
#include "GameStateModel.h"

#include "AppRegularModel.h"
#include "DlcModel.h"
#include "EditionLists.h"
#include "GameRegularModel.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "LibraryTest.h"

#include "ConfigData.h"
#include "File.h"
#include "Registry.h"
#include "ServiceSettings.h"
#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <set>

namespace {

// The uninstall file lists and the download preparation both ask this path, so counting its
// requests shows whether a file list was asked for.
const QByteArray kDownloadAppPath = "/app/v1/file_distribution/download_app";
// Source of the build sizes; tests count its requests to tell a fetched size from a kept one.
const QByteArray kLatestBuildPath = "/app/v1/file_distribution/latest_build";
// The cast comes before the shift and makes the constant 64 bits wide. Products such as 100 * kGiB
// (107374182400) would overflow a 32-bit int.
constexpr qint64 kGiB = qint64(1) << 30;

// Puts the game process model on top of the library fixture, whose server, repository and games
// library the tests script and inspect. The model is driven through its public calls, and results
// are read back from the repository, the disk, the server's request log or signal spies.
class GameStateModelTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        gameState = ModelProvider::getModel<GameStateModel>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to
        // dereference a null model.
        ASSERT_TRUE(gameState);
    }

    // Runs requestGameInfoForUninstall and gives its answer.
    std::optional<bool> uninstallInfo(int gameId)
    {
        // Three outcomes stay apart: true, false, and empty when no answer came before the wait
        // ended. Callers therefore compare with std::optional<bool>(true) or (false), not with a
        // plain bool.
        std::optional<bool> answer;
        gameState->requestGameInfoForUninstall(gameId, [&](bool ok) { answer = ok; });
        // The callback writes to a local by reference, so the helper has to wait here before it
        // returns.
        waitUntil([&] { return answer.has_value(); });
        return answer;
    }
    static QByteArray listFile(int gameId, const QString &name)
    {
        QFile file(QDir(GameStateModel::uninstallListFolder(gameId)).filePath(name));
        // The marker keeps a list that was never written apart from one that exists but is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    // Set afresh in SetUp for each test; derived fixtures connect to its signals after that.
    std::shared_ptr<GameStateModel> gameState;
};

} // namespace

TEST_F(GameStateModelTest, UninstallListsHoldTheFilesAndOwnedPathsAndRefuseHostileEntries)
{
    // Four owned paths of which two are usable: the empty one and the one with a line break are
    // dropped. Types 1 and 2 are both kept, so the second list reads saves/ and cfg.ini.
    storeRecord(310, R"("display_name":"Tarn","game_owned_paths":[{"path":"saves/","type":1},)"
                     R"({"path":"","type":1},{"path":"cfg\r\nother.ini","type":1},{"path":"cfg.ini","type":2}])");
    // The version code becomes the list's file name: 1.2.0 for the game's files and 1.2.0_patch
    // for the owned paths.
    repository->setDownloadVersionCode(310, "1.2.0");
    repository->setGrayScaleTags(310, "beta");
    server.script("GET", kDownloadAppPath,
                  apiReply(200, R"({"app_id":310,"main_content":{"files":[{"path":"bin/a.bin"},)"
                                R"({"path":"evil\nx.bin"},{"path":""},{"path":"nul\u0000tail"},{"path":"c.txt"}]}})"));
    EXPECT_EQ(uninstallInfo(310), std::optional<bool>(true));
    EXPECT_EQ(listFile(310, "1.2.0"), "bin/a.bin\nc.txt\n");
    EXPECT_EQ(listFile(310, "1.2.0_patch"), "saves/\ncfg.ini\n");
    const auto requests = server.requestsTo(kDownloadAppPath);
    // Fatal, because the next line indexes the first request.
    ASSERT_EQ(requests.size(), 1);
    // The gray-scale tag set above has to travel in the query.
    EXPECT_TRUE(requests[0].query.contains("beta"));

    // An existing list stays as it is.
    server.script("GET", kDownloadAppPath,
                  apiReply(200, R"({"app_id":310,"main_content":{"files":[{"path":"other.bin"}]}})"));
    // Still a success although the reply now names other.bin: the list for 1.2.0 was written by
    // the first call and is not replaced.
    EXPECT_EQ(uninstallInfo(310), std::optional<bool>(true));
    EXPECT_EQ(listFile(310, "1.2.0"), "bin/a.bin\nc.txt\n");

    // A failed request cancels.
    repository->setUpdateVersionCode(310, "1.3.0");
    // The update version set just above takes precedence over the download version 1.2.0, so the
    // list looked for is 1.3.0, which does not exist yet.
    server.script("GET", kDownloadAppPath, apiReply(500));
    EXPECT_EQ(uninstallInfo(310), std::optional<bool>(false));
    // A failed request leaves no file behind. An empty one would count as an existing list on the
    // next attempt and be followed as it stands.
    EXPECT_EQ(listFile(310, "1.3.0"), "<none>");
}

// The version code is used as a file name, so one that holds a separator or names a folder itself
// must be refused before the network or the disk is touched.
TEST_F(GameStateModelTest, VersionCodeThatIsNoPlainNameFailsBeforeAnyRequest)
{
    const QString data = Util::File::writeLocation(Util::File::kGame);
    // Two values climb or descend through a slash, two are the special folder names, and the last
    // is x\y, whose backslash separates folders on Windows.
    for (const char *version : {"../escape", "a/b", "..", ".", "x\\y"}) {
        SCOPED_TRACE(version);
        repository->setUpdateVersionCode(311, version);
        EXPECT_EQ(uninstallInfo(311), std::optional<bool>(false));
    }
    // Checked once after the loop: none of the five versions may have caused a request.
    EXPECT_TRUE(server.requestsTo(kDownloadAppPath).isEmpty());
    // These are the places where ../escape and a/b would land if they were joined to a folder 311
    // under the data folder.
    EXPECT_FALSE(QFileInfo::exists(QDir(data).filePath("escape")));
    EXPECT_FALSE(QFileInfo::exists(QDir(data).filePath("311/a/b")));

    // An empty version still asks, and names no list.
    repository->setUpdateVersionCode(312, "");
    server.script("GET", kDownloadAppPath, apiReply(200, R"({"app_id":312,"main_content":{"files":[{"path":"a"}]}})"));
    EXPECT_EQ(uninstallInfo(312), std::optional<bool>(true));
    EXPECT_EQ(server.requestsTo(kDownloadAppPath).size(), 1);
    // QDir lists nothing for a folder that does not exist, so this holds whether or not the folder
    // was made.
    EXPECT_TRUE(QDir(GameStateModel::uninstallListFolder(312)).entryList(QDir::Files).isEmpty());
}

// Covers where a fetched size is stored, when it is asked for again, and what each kind of fetch
// emits for a build, for no build and for a failure.
TEST_F(GameStateModelTest, BuildSizesAreFetchedOnceAndKeptUnderTheGameAsked)
{
    // A spy records only what is emitted after it is built, so both spies come before the first
    // fetch.
    QSignalSpy sizeAcks(games.get(), &MyGamesModel::sigFetchGameSizeAck);
    QSignalSpy downloadAcks(games.get(), &MyGamesModel::sigFetchAndDownloadGameAck);

    // The reply describes app 51 although game 49 is asked for below. The size must still be found
    // under 49.
    server.script("GET", kLatestBuildPath,
                  apiReply(200, R"({"apps":[{"app_id":51,"size":1000,"v2_dlc_sizes":[{"id":3,"size":5}]}]})"));
    gameState->fetchGameSize(49);
    ASSERT_TRUE(waitUntil([&] { return sizeAcks.count() == 1; }));
    gameState->fetchGameSize(49);
    // There is no wait before this check, so the second acknowledgement has to be emitted inside
    // the call itself.
    EXPECT_EQ(sizeAcks.count(), 2) << "a kept size answers at once";
    const auto requests = server.requestsTo(kLatestBuildPath);
    ASSERT_EQ(requests.size(), 1);
    // The request for game 49 names 51. The query is decoded first so that percent-encoding cannot
    // hide the number.
    EXPECT_TRUE(QUrlQuery(QString::fromUtf8(requests[0].query)).toString(QUrl::FullyDecoded).contains("51"));
    EXPECT_EQ(gameState->getK204RequiredSpace(49), 1000);
    // The kept build size plus a fixed reserve of 50 GiB for this game: 1000 + 53687091200 =
    // 53687092200.
    EXPECT_EQ(gameState->getRequiredInstallSpace(49, {}), 1000 + 50 * kGiB);

    // No build: acknowledged with 1 for a game outside an app group.
    server.script("GET", kLatestBuildPath, apiReply(200, R"({"apps":[]})"));
    gameState->fetchAndDownloadGame(320);
    ASSERT_TRUE(waitUntil([&] { return downloadAcks.count() == 1; }));
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments. takeFirst also empties the spy again.
    EXPECT_EQ(downloadAcks.takeFirst(), (QVariantList{320, true}));

    // The K6 title's form answers with the game id, build or none.
    QSignalSpy version2Acks(games.get(), &MyGamesModel::sigFetchAndDownloadGameAckVersion2);
    server.script("GET", kLatestBuildPath, apiReply(200, R"({"apps":[]})"));
    gameState->fetchAndDownloadGameVersion2(37);
    ASSERT_TRUE(waitUntil([&] { return version2Acks.count() == 1; }));
    EXPECT_EQ(version2Acks.takeFirst(), QVariantList{37});

    // A failure answers nothing.
    server.script("GET", kLatestBuildPath, apiReply(500));
    gameState->fetchGameSize(321);
    // The fourth request is the failing one: games 49, 320 and 37 made one each, and the repeated
    // fetch for 49 made none.
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kLatestBuildPath).size() == 4; }));
    // The kept size of 49 answers at once and so marks a point in the order of signals. Three
    // acknowledgements in total are the two earlier ones for 49 and this one, which leaves none
    // for 321.
    gameState->fetchGameSize(49);
    ASSERT_EQ(sizeAcks.count(), 3) << "the failed request's acknowledgement would come before this one";
    EXPECT_EQ(sizeAcks.last(), QVariantList{49});
}

// Walks through the sources of the needed space: a fixed amount, the kept build with its installed
// DLCs, the reserves in an emulator app's record, and a single DLC's files.
TEST_F(GameStateModelTest, RequiredSpace)
{
    // 37 has a fixed need; no build size has been fetched for it at this point.
    EXPECT_EQ(gameState->getRequiredInstallSpace(37, {}), 100 * kGiB);

    QSignalSpy sizeAcks(games.get(), &MyGamesModel::sigFetchGameSizeAck);
    // DLC id 3 appears twice with different sizes, so the sum has to take every matching pair and
    // not stop at the first.
    server.script("GET", kLatestBuildPath,
                  apiReply(200, R"({"apps":[{"app_id":24,"size":1000,"v2_dlc_sizes":[{"id":3,"size":5},)"
                                R"({"id":4,"size":7},{"id":3,"size":11}]}]})"));
    gameState->fetchGameSize(24);
    ASSERT_TRUE(waitUntil([&] { return sizeAcks.count() == 1; }));
    EXPECT_EQ(gameState->getRequiredInstallSpace(24, {}), 1000) << "no DLC installed";
    repository->setDlcs(24, "[3]");
    // 1000 + 5 + 11 = 1016; the 7 bytes of DLC 4 are left out because it is not installed.
    EXPECT_EQ(gameState->getRequiredInstallSpace(24, {}), 1016) << "installed DLC 3, both of its pairs";

    // An app of type 3 takes its need from its own record: 300 while the emulator is not
    // installed, 200 once it is.
    storeRecord(601, R"("display_name":"Droid","app_type":3,"extend_data":{)"
                     R"("nubo_first_reserved_disk_space":300,"nubo_non_first_reserved_disk_space":200})");
    EXPECT_EQ(gameState->getRequiredInstallSpace(601, {}), 300);
    const QString emulator = path("emulator");
    QDir().mkpath(emulator);
    // The emulator's own state is stored under game id 101.
    repository->setInstallPath(101, emulator);
    repository->setNuboInstalled(true);
    EXPECT_EQ(gameState->getRequiredInstallSpace(601, {}), 300) << "no uninstaller in the folder";
    // The last of three conditions: an install path, the installed flag and this file in the
    // folder. The check above has the first two and still answers 300.
    writeFile("emulator/uninstall.exe", "");
    EXPECT_EQ(gameState->getRequiredInstallSpace(601, {}), 200);

    // A DLC needs the bytes its download fetches; the game's own extras and reserves stay.
    server.script("GET", "/app/v1/file_distribution/download_dlcs",
                  apiReply(200, R"({"dlcs":[{"display_name":"Extra","app_content_id":1300,"type":2,)"
                                R"("version_code":"1","thumbnail":"","files":[{"path":"a.pak","size":4000,)"
                                R"("md5":"0123","url":"https://cdn.invalid/a"}]}]})"));
    const auto dlcs = ModelProvider::getModel<DlcModel>();
    // The DLC list has to be loaded before the rows are checked, because a DLC that the list does
    // not hold counts as 0 bytes.
    ASSERT_TRUE(awaitCallback([&](auto done) { dlcs->fetchAppDlcs(24, done); }));
    struct Row
    {
        int gameId;
        int dlcId;
        std::int64_t expected;
    };
    // For 24, DLC 1300 costs just its 4000-byte file, while the whole-game id gives 1016 as
    // before. 37 keeps its fixed 100 GiB. 49 adds 0 bytes for the DLC to its 50 GiB reserve.
    const Row rows[] = {
        {24, 1300, 4000},
        {24, GameStateModel::kWholeGameDlcId, 1016},
        {24, 1399, 0}, // a DLC the list does not hold
        {37, 1300, 100 * kGiB},
        {49, 1300, 50 * kGiB}, // 49's DLC list is empty
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.gameId << "/" << row.dlcId);
        EXPECT_EQ(gameState->getRequiredInstallSpace(row.gameId, {}, row.dlcId), row.expected);
    }
}

// An edition's need comes from its loaded launcher list, or from a fixed amount without one. Both
// a kept build and a last build are put in place for every game, to show that neither replaces it.
TEST_F(GameStateModelTest, K204EditionsNeedWhatTheirLauncherListSaysWhateverBuildIsKept)
{
    // Edition 2's list: three paks, then archives of 7 GiB and 2 GiB; the need is the largest
    // archive, the total size and a 5 GiB margin.
    ServiceSettings::setValue(QStringLiteral("service/k204/updateBaseUrl"), server.httpsUrl("/k204"));
    // The arrays run in parallel: entries 0 to 2 of gameSize belong to the three paks, entries 3
    // and 4 to the archives. The sizes are passed as doubles, which hold whole numbers of this
    // magnitude exactly.
    const QJsonObject list{
        {"gameVersion", "1.0.0"},
        {"paks", QJsonArray{"Client/Content/Paks/a.pak", "Client/Content/Paks/b.pak",
                            "Client/Content/Paks/c.pak"}},
        {"checkMD5", QJsonArray{QJsonArray{"m0"}, "m1", "m2", "m3", "m4"}},
        {"gameSize", QJsonArray{QJsonArray{100}, 1, 1, double(7 * kGiB), double(2 * kGiB)}}};
    // Built by hand because the launcher list is the bare JSON object and not a reply made by
    // apiReply.
    DevServer::Reply reply;
    reply.body = QJsonDocument(list).toJson(QJsonDocument::Compact);
    server.script("GET", "/k204/launcher_list_cbtptr_pay", reply);
    // Loads the list for 62 alone, so 64 below still stands for an edition without one.
    ASSERT_TRUE(loadEditionLists(*LauncherConfig::instanceForGame(62)));
    // Largest archive 7 GiB plus the 5 GiB margin makes the 12 GiB; the total is taken from the
    // configuration that was just loaded.
    const std::int64_t listed = 12 * kGiB + LauncherConfig::instanceForGame(62)->getTotalSize();

    // Every game asked for gets a kept build of 1000 bytes and a last build of 2000 bytes.
    QSignalSpy sizeAcks(games.get(), &MyGamesModel::sigFetchGameSizeAck);
    struct Row
    {
        int gameId;
        std::int64_t expected;
    };
    const Row rows[] = {
        {62, listed},     // the loaded list
        {64, 80 * kGiB},  // no list: the fixed need
        {332, 1000},      // another game: its kept build
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.gameId);
        const QByteArray id = QByteArray::number(row.gameId);
        // The same path is scripted twice per row: 1000 bytes for the size the model keeps, then
        // 2000 for the library's last build. Different numbers show which of the two an answer
        // came from.
        server.script("GET", kLatestBuildPath,
                      apiReply(200, R"({"apps":[{"app_id":)" + id + R"(,"size":1000}]})"));
        gameState->fetchGameSize(row.gameId);
        ASSERT_TRUE(waitUntil([&] { return sizeAcks.count() == 1; }));
        // Emptied so that the next row can again wait for a count of exactly one.
        sizeAcks.clear();
        server.script("GET", kLatestBuildPath,
                      apiReply(200, R"({"apps":[{"app_id":)" + id + R"(,"size":2000}]})"));
        ASSERT_TRUE(awaitCallback([&](auto done) { games->getGameLastBuild({{id.toStdString()}, "", ""}, done); }));

        EXPECT_EQ(gameState->getK204RequiredSpace(row.gameId), row.expected);
        EXPECT_EQ(gameState->getNeededSpace(row.gameId, GameStateModel::kWholeGameDlcId, {}), row.expected);
        // For 332 the two calls differ: the model answers 1000 from its kept build, the library
        // 2000 from the last build.
        EXPECT_EQ(games->getK204NeededSpace(row.gameId), row.gameId == 332 ? 2000 : row.expected)
            << "the library answers an edition from its list too, other games from the last build";
    }
}

// Covers how install folder, executable and working folder are derived, including games with a
// linked folder, a second set of paths, a separate runner or only a last install path.
TEST_F(GameStateModelTest, FoldersAndExecutables)
{
    const QString base = path("games");
    // Creates the folder on disk and records it with its start path. The working directory is
    // stored only when one is passed.
    const auto install = [&](int gameId, const QString &folder, const QString &startup,
                             const QString &working = {}) {
        QDir().mkpath(base + "/" + folder);
        repository->setInstallPath(gameId, base + "/" + folder);
        repository->setStartupPath(gameId, startup);
        // A null QString means the argument was left out, while an empty one is a value to store.
        // Game 27 passes "" and so gets an empty working directory; 36 and 40 get none.
        if (!working.isNull())
            repository->setWorkingDirectory(gameId, working);
    };
    // 131 and 136 are a pair: 136 has its own folder and start path recorded, yet all three
    // getters below answer with those of 131.
    install(131, "linked", "bin/linked.exe", "bin");
    install(136, "own", "own.exe", "own");
    install(36, "t36", "x64/game36.exe");
    install(40, "t40", "run/game40.exe");
    install(27, "t27", "launcher.exe", "");
    install(1, "t1", "one.exe");
    QDir().mkpath(base + "/t1ex");
    // Game 1 has a second install path and start path. They are ignored until the installer flag
    // is set further down.
    repository->setInstallPathEx(1, base + "/t1ex");
    repository->setStartupPathEx(1, "onex.exe");

    // The getters for executables and working folders return native separators while the expected
    // paths are built with slashes, so they are converted before comparing.
    const auto native = [](const QString &p) { return QDir::toNativeSeparators(p); };
    EXPECT_EQ(gameState->getGameInstallDir(136), base + "/linked");
    EXPECT_EQ(gameState->getGameExePath(136), native(base + "/linked/bin/linked.exe"));
    EXPECT_EQ(gameState->gameWorkingDir(136), native(base + "/linked/bin"));
    EXPECT_EQ(gameState->gameWorkingDir(36), native(base + "/t36/x64")) << "36 runs in its executable's folder";
    EXPECT_EQ(gameState->gameWorkingDir(40), native(base + "/t40")) << "others run in the install folder";
    // For a direct-start game the resolved executable is the start path itself. For 27, which is
    // not one, resolving gives bin/kestrelrun.exe in its folder although its start path is
    // launcher.exe.
    EXPECT_TRUE(gameState->isDirectStartGame(40));
    EXPECT_EQ(gameState->resolveGameExePath(40), native(base + "/t40/run/game40.exe"));
    EXPECT_FALSE(gameState->isDirectStartGame(27));
    EXPECT_EQ(gameState->getGameExePath(27), native(base + "/t27/launcher.exe"));
    EXPECT_EQ(gameState->resolveGameExePath(27), native(base + "/t27/bin/kestrelrun.exe"));
    EXPECT_EQ(gameState->getGameExePath(1), native(base + "/t1/one.exe"));
    repository->setInstallerFlag(1);
    // The flag switches folder and start path together; mixing the sets would give t1/onex.exe or
    // t1ex/one.exe.
    EXPECT_EQ(gameState->getGameExePath(1), native(base + "/t1ex/onex.exe"));
    // The installer flag is still set here, so the setter and getter have to agree on the same set
    // of paths.
    gameState->setGameInstallDir(1, base + "/moved");
    EXPECT_EQ(gameState->getGameInstallDir(1), base + "/moved");

    repository->setStartupPath(46, "tarnfell.exe");
    QDir().mkpath(base + "/k204ptr");
    // Game 46 has no install path in this test, only a last install path, and the executable is
    // then looked for there.
    repository->setLastInstallPath(46, base + "/k204ptr");
    EXPECT_EQ(gameState->getGameExePath(46), native(base + "/k204ptr/tarnfell.exe"));
    EXPECT_EQ(gameState->getGameExePath(41), "") << "no start path";
}

// A start path is accepted by where it leads, with links followed. No game.exe is created here, so
// the file itself need not exist.
TEST_F(GameStateModelTest, AStartPathThatLeadsOutOfTheGameFolderIsRefused)
{
    const QString folder = path("games/44");
    QDir().mkpath(folder + "/bin");
    QDir().mkpath(path("elsewhere"));
    // On Unix this makes a symbolic link: out lies inside the game folder by name, but its target
    // is the sibling folder elsewhere. Comparing path text alone would let it through.
    ASSERT_TRUE(QFile::link(path("elsewhere"), folder + "/out"));
    repository->setInstallPath(44, folder);
    const struct
    {
        const char *name;
        QString startPath;
        // An empty string means the start path is refused; toNativeSeparators leaves it empty, so
        // one comparison serves both kinds of row.
        QString expected;
    } rows[] = {
        {"inside", "bin/game.exe", folder + "/bin/game.exe"},
        {"in Windows form", "bin\\game.exe", folder + "/bin/game.exe"},
        {"parent element", "../elsewhere/game.exe", ""},
        {"absolute", path("elsewhere/game.exe"), ""},
        {"through a link that leads out", "out/game.exe", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        repository->setStartupPath(44, row.startPath);
        EXPECT_EQ(gameState->getGameExePath(44), QDir::toNativeSeparators(row.expected));
    }
}

TEST_F(GameStateModelTest, ResetKeepsOnlyTheInstallPath)
{
    repository->setInstallPath(330, path("games/330"));
    repository->setVersionCode(330, "2.0");
    repository->setStartupPath(330, "g.exe");
    gameState->resetGameKeepInstallPath(330);
    EXPECT_EQ(repository->installPath(330), path("games/330"));
    EXPECT_FALSE(repository->hasVersionCode(330));
    EXPECT_EQ(repository->startupPath(330), "");
    // The path is kept as the install path and is not moved to the last install path.
    EXPECT_EQ(repository->lastInstallPath(330), "");

    // The same reset for a game that has no install path: the start path goes and no path is made
    // up.
    repository->setStartupPath(331, "g.exe");
    gameState->resetGameKeepInstallPath(331);
    EXPECT_EQ(repository->installPath(331), "");
    EXPECT_EQ(repository->startupPath(331), "");
}

TEST_F(GameStateModelTest, RelaysTheEmulatorsUninstallEnd)
{
    QSignalSpy relayed(gameState.get(), &GameStateModel::sigNuboAppUninstallFinished);
    emit games->sigNuboAppUninstallFinished(601);
    // No wait comes first, so the relay has to happen within the emit itself.
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.takeFirst(), QVariantList{601});
}

// ---- uninstall, download preparation and updates ----

namespace {

// Asked by updates, with the target version in the query; uninstall and download preparation use
// the file-list path instead.
const QByteArray kUpdateInfoPath = "/app/v1/file_distribution/main_content_difference";
// The largest 32-bit int, carried as the content value by the uninstall signals when the whole
// game is meant.
constexpr int kWholeGame = 2147483647;

// Records, on the test's thread, the game library's uninstall answers and the model's statuses,
// which the removal emits from a thread-pool thread.
class UninstallTest : public GameStateModelTest
{
protected:
    void SetUp() override
    {
        // Has to run first: games and gameState, which the connections below use, are set up
        // there.
        GameStateModelTest::SetUp();
        // A queued call runs in the receiver's thread, here the test's. The vectors therefore need
        // no lock, but an entry appears only once the test's thread handles its events, so tests
        // wait before reading statuses.
        const auto queued = Qt::QueuedConnection;
        QObject::connect(games.get(), &MyGamesModel::sigUninstalled, &receiver,
                         [this](int gameId, int content) { ends.push_back({"uninstalled", gameId, content}); }, queued);
        QObject::connect(games.get(), &MyGamesModel::sigCancelUninstall, &receiver,
                         [this](int gameId, int content) { ends.push_back({"cancelled", gameId, content}); }, queued);
        QObject::connect(gameState.get(), &GameStateModel::sigUpdateStatus, &receiver,
                         [this](int gameId, int status) { statuses.push_back({gameId, status}); }, queued);
    }

    // One answer from the library; kind tells the two signals apart, and "none" is what
    // uninstall() returns when neither arrived.
    struct End
    {
        std::string kind;
        int gameId;
        int content;
        bool operator==(const End &other) const
        {
            return kind == other.kind && gameId == other.gameId && content == other.content;
        }
    };

    // Uninstalls the game and waits for its end.
    End uninstall(int gameId)
    {
        // A test may uninstall more than once, so the wait looks for growth beyond the present
        // count and not for a non-empty vector.
        const size_t before = ends.size();
        gameState->uninstallGame(gameId);
        // The mark has to be set by the time uninstallGame returns, while the removal itself goes
        // on in the background.
        EXPECT_TRUE(gameState->isUninstalling(gameId));
        if (!waitUntil([&] { return ends.size() > before; }))
            return {"none", gameId, 0};
        return ends.back();
    }
    // A game installed in its own folder with these files (relative paths).
    QString installGame(int gameId, const QStringList &files)
    {
        const QString folder = path(QStringLiteral("games/%1").arg(gameId));
        for (const QString &file : files)
            writeFile(QStringLiteral("games/%1/%2").arg(gameId).arg(file), "x");
        repository->setInstallPath(gameId, folder);
        // This version also names the uninstall list, so the game's list file is called 1.0.
        repository->setVersionCode(gameId, "1.0");
        // Set beforehand so that tests can see it cleared, after a removal and after a
        // cancellation alike.
        repository->setUninstallFlag(gameId);
        return folder;
    }
    // Path of the file that has to exist under the service's games folder once a listed game has
    // been removed.
    static QString dropFile(int gameId)
    {
        return Util::File::serviceGamesFolder() + QString::number(gameId) + QStringLiteral("/uninstall");
    }

    // Context object of the queued connections: it decides the thread they run in, and its
    // destruction ends them.
    QObject receiver;
    std::vector<End> ends;
    // Pairs of game id and status in order of arrival. An uninstall reports 13, and a cancelled
    // one 11 after it.
    std::vector<std::pair<int, int>> statuses;
};

} // namespace

TEST_F(UninstallTest, ListedGameRemovesWhatItsListsNameAndForgetsTheGame)
{
    // The owned file is named here and not in the server's reply, so its removal shows that the
    // second list is followed too.
    storeRecord(340, R"("display_name":"Listed","game_owned_paths":[{"path":"cfg/owned.ini","type":2}])");
    // keep/mine.sav is on neither list and has to survive, together with its folder.
    const QString folder = installGame(340, {"bin/a.bin", "c.txt", "cfg/owned.ini", "keep/mine.sav"});
    server.script("GET", kDownloadAppPath,
                  apiReply(200, R"({"app_id":340,"main_content":{"files":[{"path":"bin/a.bin"},{"path":"c.txt"}]}})"));

    EXPECT_EQ(uninstall(340), (End{"uninstalled", 340, kWholeGame}));
    EXPECT_FALSE(QFileInfo::exists(folder + "/bin/a.bin"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/c.txt"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/cfg/owned.ini")) << "the owned paths' list";
    EXPECT_TRUE(QFileInfo::exists(folder + "/keep/mine.sav"));
    EXPECT_EQ(repository->installPath(340), "");
    EXPECT_FALSE(repository->uninstallFlag(340));
    EXPECT_FALSE(gameState->isUninstalling(340));
    EXPECT_TRUE(QFileInfo::exists(dropFile(340)));
    // The status comes through its own queued connection, so it is waited for separately from the
    // end.
    ASSERT_TRUE(waitUntil([&] { return !statuses.empty(); }));
    EXPECT_EQ(statuses.front(), std::make_pair(340, 13));
}

TEST_F(UninstallTest, AnExistingListIsFollowedAsItStands)
{
    const QString folder = installGame(341, {"old.bin", "new.bin"});
    QDir().mkpath(GameStateModel::uninstallListFolder(341));
    // Written before the uninstall under the name the model will look for, the version 1.0.
    QFile list(GameStateModel::uninstallListFolder(341) + "/1.0");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("old.bin\n");
    list.close();
    server.script("GET", kDownloadAppPath,
                  apiReply(200, R"({"app_id":341,"main_content":{"files":[{"path":"new.bin"}]}})"));

    EXPECT_EQ(uninstall(341), (End{"uninstalled", 341, kWholeGame}));
    EXPECT_FALSE(QFileInfo::exists(folder + "/old.bin"));
    // The server's reply names new.bin, but the list on disk does not, and the list on disk
    // decides.
    EXPECT_TRUE(QFileInfo::exists(folder + "/new.bin"));
}

TEST_F(UninstallTest, FailedListRequestCancelsBeforeAnythingIsDeleted)
{
    const QString folder = installGame(342, {"a.bin"});
    server.script("GET", kDownloadAppPath, apiReply(500));

    EXPECT_EQ(uninstall(342), (End{"cancelled", 342, kWholeGame}));
    EXPECT_TRUE(QFileInfo::exists(folder + "/a.bin"));
    // After a cancellation the game still counts as installed; just the uninstall flag and the
    // running mark are taken back.
    EXPECT_EQ(repository->installPath(342), folder);
    EXPECT_FALSE(repository->uninstallFlag(342));
    EXPECT_FALSE(gameState->isUninstalling(342));
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 2; }));
    // The exact order matters: 13 when the uninstall starts, then 11 when it is given up.
    EXPECT_EQ(statuses, (std::vector<std::pair<int, int>>{{342, 13}, {342, 11}}));
}

TEST_F(UninstallTest, FailedRemovalCancelsAndKeepsTheKeys)
{
    // Game 51 is removed as a whole folder, which the client refuses for the home folder.
    repository->setInstallPath(51, QDir::homePath());
    repository->setUninstallFlag(51);

    EXPECT_EQ(uninstall(51), (End{"cancelled", 51, kWholeGame}));
    // A game removed as a whole folder needs no file list, so this cancellation comes from the
    // removal step and not from a request.
    EXPECT_TRUE(server.requestsTo(kDownloadAppPath).isEmpty()) << "no list for a whole-folder game";
    EXPECT_EQ(repository->installPath(51), QDir::homePath());
    EXPECT_FALSE(repository->uninstallFlag(51));
    EXPECT_FALSE(gameState->isUninstalling(51));
    ASSERT_TRUE(waitUntil([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses.back(), std::make_pair(51, 11));
}

TEST_F(UninstallTest, AK204EditionsUninstallEmptiesItsConfigurationOnlyWhenItsFilesAreGone)
{
    // The uninstall asks the pipelines whether one patches: they are made here, not on the pool.
    for (int edition = 0; edition <= 3; ++edition)
        LauncherMgr::instanceOf(edition);
    LauncherConfig *ptr = LauncherConfig::instanceForGame(46);
    LauncherConfig *oct = LauncherConfig::instanceForGame(62);
    // A value that must survive both cases, since clearing edition 46 may not touch the
    // configuration of 62.
    oct->setLauncherSound(7);
    const struct
    {
        const char *name;
        int listCode; // the file-list request's answer
        End end;
        // Whether the configuration is back at its defaults, a sound of 80 and auto start on, or
        // still holds the 5 and false set before the uninstall.
        bool cleared;
    } cases[] = {
        {"the list request fails: nothing is removed", 500, {"cancelled", 46, kWholeGame}, false},
        {"removed", 200, {"uninstalled", 46, kWholeGame}, true},
    };
    // The failing case leaves the game in place; each round then sets the values and installs the
    // game again, so the cases do not lean on each other.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ptr->setLauncherSound(5);
        ptr->setAutoStart(false);
        installGame(46, {"Client/Binaries/Win64/tarnfell.exe"});
        server.script("GET", kDownloadAppPath,
                      apiReply(c.listCode, R"({"app_id":46,"main_content":{"files":[)"
                                           R"({"path":"Client/Binaries/Win64/tarnfell.exe"}]}})"));

        EXPECT_EQ(uninstall(46), c.end);
        EXPECT_EQ(ptr->getLauncherSound(), c.cleared ? 80 : 5);
        EXPECT_EQ(ptr->getAutoStart(), c.cleared);
        EXPECT_EQ(oct->getLauncherSound(), 7) << "another edition keeps its settings";
    }
    // The data folder went with the uninstall; a later write brings back none of the old keys.
    ptr->setLauncherSound(6);
    // Forces the write to disk, because the file is read directly below. auto_start was stored as
    // false before the uninstall and would show up here if old keys were still held in memory.
    ptr->settings().sync(EditionSettings::Config);
    QFile file(ptr->settings().fileName(EditionSettings::Config));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("auto_start"));
}

TEST_F(UninstallTest, EmulatorAppWithoutTheEmulatorIsRemovedAtOnceAndItsDeferredEndForgetsIt)
{
    storeRecord(602, R"("display_name":"Droid","app_type":3)");
    // Marks the game as an emulator app. No emulator is installed in this test, so there is
    // nothing to hand the removal to and the end comes without a list request.
    repository->setIsNuboGame(602);
    repository->setInstallPath(602, path("games/602"));
    QDir().mkpath(path("games/602"));
    EXPECT_EQ(uninstall(602), (End{"uninstalled", 602, kWholeGame}));
    EXPECT_TRUE(server.requestsTo(kDownloadAppPath).isEmpty());

    // The emulator's report of a removed app: relayed, then the clean-up on the pool.
    repository->setInstallPath(603, path("games/603"));
    repository->setUninstallFlag(603);
    // Called directly, without uninstallGame before it. The wait is for a size of 2 because the
    // end for 602 is already recorded.
    gameState->doNuboPostUninstall(603);
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 2; }));
    EXPECT_EQ(ends.back(), (End{"uninstalled", 603, kWholeGame}));
    EXPECT_EQ(repository->installPath(603), "");
    EXPECT_FALSE(repository->uninstallFlag(603));
}

// Each preparation ends in one of three ways: a check status with a download request, an
// acknowledgement, or a network error. The rows show which reply code leads where for each kind of
// game.
TEST_F(GameStateModelTest, DownloadPreparationAnswers)
{
    storeRecord(604, R"("display_name":"Droid","app_type":3)");
    QSignalSpy prepared(games.get(), &MyGamesModel::sigPrepareDownloadPackageInfo);
    QSignalSpy checks(games.get(), &MyGamesModel::sigDownloadCheckStatus);
    QSignalSpy downloads(games.get(), &MyGamesModel::sigRequestDownload);
    QSignalSpy acks(games.get(), &MyGamesModel::sigFetchAndDownloadGameAck);
    QSignalSpy networkErrors(games.get(), &MyGamesModel::sigNuboNetworkError);
    // Download requests are left out of the sum because they come along with a check status and
    // would count one answer twice.
    const auto answered = [&] { return checks.count() + acks.count() + networkErrors.count(); };

    // Code 28 gives a network error just for 604, the emulator app; for 350 and for 101 it ends in
    // a plain acknowledgement, as 500 does everywhere.
    const struct
    {
        int gameId;
        int code;
        const char *expected;
    } rows[] = {
        {350, 200, "download"}, {350, 500, "ack"},  {604, 28, "network"}, {604, 500, "ack"},
        {350, 28, "ack"},       {101, 200, "download"}, {101, 28, "ack"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.gameId << " " << row.code);
        const int before = answered();
        const int downloadsBefore = downloads.count();
        // The reply carries app id 1 in each successful row, while the signals must carry the id
        // of the game that was asked for.
        server.script("GET", kDownloadAppPath,
                      apiReply(row.code, row.code == 200 ? QByteArray(R"({"app_id":1,"main_content":{"files":[]}})")
                                                         : QByteArray()));
        // 101 has a call of its own that takes no id, yet its signals carry 101.
        if (row.gameId == 101)
            gameState->prepareDownloadNuboPackageInfo();
        else
            gameState->prepareDownloadPackageInfo(row.gameId);
        // Read without waiting: the signal is emitted before the prepare call returns, whatever
        // the server answers later.
        EXPECT_EQ(prepared.takeLast(), QVariantList{row.gameId});
        ASSERT_TRUE(waitUntil([&] { return answered() == before + 1; }));
        // Copied into a std::string so that == compares the text; two const char pointers would be
        // compared by address.
        const std::string kind = row.expected;
        if (kind == "download") {
            EXPECT_EQ(checks.takeLast(), (QVariantList{row.gameId, 1}));
            ASSERT_EQ(downloads.count(), downloadsBefore + 1);
            EXPECT_EQ(downloads.takeLast(), (QVariantList{row.gameId, 0, 1}));
        } else if (kind == "network") {
            EXPECT_EQ(networkErrors.takeLast(), (QVariantList{row.gameId, row.code}));
        } else {
            EXPECT_EQ(acks.takeLast(), (QVariantList{row.gameId, true}));
        }
    }
}

TEST_F(GameStateModelTest, UpdatesAskForTheUpdateInfoOrTheirPatcherDownload)
{
    QSignalSpy downloads(games.get(), &MyGamesModel::sigRequestDownload);
    QSignalSpy retries(gameState.get(), &GameStateModel::sigRetryUpdate);
    repository->setVersionCode(1, "1.0");
    repository->setUpdateVersionCode(1, "1.1");
    // Updating game 1 also updates 81, so its target version is set as well; this is why the reply
    // is scripted for two requests and two downloads are awaited.
    repository->setUpdateVersionCode(81, "8.1");
    server.script("GET", kUpdateInfoPath, apiReply(200, R"({"app_id":1})"), 2);
    EXPECT_FALSE(gameState->updateGame(1, true));
    ASSERT_TRUE(waitUntil([&] { return downloads.count() == 2; }));
    // The two requests run side by side: their order is open.
    std::set<QVariantList> asked{downloads.takeFirst(), downloads.takeFirst()};
    EXPECT_EQ(asked, (std::set<QVariantList>{{1, 1, 1}, {81, 1, 1}}));
    QStringList queries;
    for (const auto &request : server.requestsTo(kUpdateInfoPath))
        queries << QString::fromUtf8(request.query);
    queries.sort();
    ASSERT_EQ(queries.size(), 2);
    // Each target version has to appear in exactly one query, which shows that each game asked
    // with its own version.
    EXPECT_TRUE(queries.filter("1.1").size() == 1 && queries.filter("8.1").size() == 1) << queries.join(" | ").toStdString();

    EXPECT_FALSE(gameState->updateGame(37, false));
    // Checked without a wait: for 37 the download request is emitted within the call.
    ASSERT_EQ(downloads.count(), 1);
    EXPECT_EQ(downloads.takeFirst(), (QVariantList{37, 1, 0}));
    EXPECT_FALSE(gameState->updateGame(360, false)) << "no administrator rights needed";
    EXPECT_EQ(downloads.count(), 0);

    server.script("GET", kUpdateInfoPath, apiReply(500));
    EXPECT_FALSE(gameState->updateGame(360, true));
    // A failed update-info request has to end in a retry signal that carries the game id.
    ASSERT_TRUE(waitUntil([&] { return retries.count() == 1; }));
    EXPECT_EQ(retries.takeFirst(), QVariantList{360});
}

TEST_F(GameStateModelTest, RelaysTheInstallModelsSignals)
{
    // The models are taken from the provider, and signals emitted on them have to come out of the
    // game process model.
    const auto downloads = ModelProvider::getModel<GameRegularModel>();
    const auto apps = ModelProvider::getModel<AppRegularModel>();
    ASSERT_TRUE(downloads && apps);
    // The progress signal has two overloads, with five and with four strings, so qOverload has to
    // pick the one each spy listens to.
    QSignalSpy progress(gameState.get(), qOverload<int, QString, QString, QString, QString, QString>(
                                             &GameStateModel::sigDownloadProgress));
    QSignalSpy shortProgress(gameState.get(), qOverload<int, QString, QString, QString, QString>(
                                                  &GameStateModel::sigDownloadProgress));
    QSignalSpy statuses(gameState.get(), &GameStateModel::sigUpdateStatus);
    QSignalSpy errors(gameState.get(), &GameStateModel::sigError);
    QSignalSpy installErrors(gameState.get(), &GameStateModel::sigInstallError);
    QSignalSpy installProgress(gameState.get(), &GameStateModel::sigInstallProgress);
    QSignalSpy version2(gameState.get(), &GameStateModel::sigDownloadProgressVersion2);
    QSignalSpy fenbao(gameState.get(), &GameStateModel::sigSyncFenbaoState);
    QSignalSpy verify(gameState.get(), &GameStateModel::sigDownloadVerifyProgress);
    QSignalSpy alerts(gameState.get(), &GameStateModel::sigDownloadAlert);

    // Both models share the base class that declares these signals, so one loop can emit them all
    // on each source.
    for (RegularDownloadModel *source : {static_cast<RegularDownloadModel *>(downloads.get()),
                                         static_cast<RegularDownloadModel *>(apps.get())}) {
        emit source->sigDownloadProgress(7, "1", "2", "3", "4", "5");
        emit source->sigDownloadProgress(7, "1", "2", "3", "4");
        emit source->sigUpdateStatus(7, 12);
        emit source->sigError(3, 7, 9);
        emit source->sigInstallError(4, 7);
        emit source->sigDownloadProgressVersion2(7, "p", "t", 2, "s");
    }
    // These four are emitted on the games' model alone, hence the counts of 1 below against 2 for
    // the shared ones.
    emit downloads->sigInstallProgress(7, "50");
    emit downloads->sigSyncFenbaoState(7, "pkg", 10, 0.5f, 1, 2, false, "1 MB/s");
    emit downloads->sigDownloadVerifyProgress(7, 0.25f);
    emit downloads->sigDownloadAlert(7, "title", "text", 1);

    // One per source. A count of 4 would mean that one overload had also been relayed as the
    // other.
    EXPECT_EQ(progress.count(), 2);
    EXPECT_EQ(progress.first(), (QVariantList{7, "1", "2", "3", "4", "5"}));
    EXPECT_EQ(shortProgress.count(), 2);
    EXPECT_EQ(statuses.count(), 2);
    EXPECT_EQ(statuses.first(), (QVariantList{7, 12}));
    EXPECT_EQ(errors.first(), (QVariantList{3, 7, 9}));
    EXPECT_EQ(errors.count(), 2);
    EXPECT_EQ(installErrors.count(), 2);
    EXPECT_EQ(version2.count(), 2);
    EXPECT_EQ(installProgress.count(), 1);
    EXPECT_EQ(fenbao.count(), 1);
    EXPECT_EQ(verify.count(), 1);
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.first(), (QVariantList{7, "title", "text", 1}));
}

TEST_F(UninstallTest, T559PackageGoesWithoutAListAndItsNameStaysWhileAPackageRemains)
{
    ASSERT_TRUE(fetchDetail(37, R"("display_name":"T559","multi_pkg_support":true,)"
                                R"("multi_pkg_info":[{"pkg_index":"a"},{"pkg_index":"b"}])"));
    // The package index set last stays current, so after the loop the game points at package b and
    // the first uninstall removes that one.
    for (const char *package : {"a", "b"}) {
        const QString folder = path(QStringLiteral("games/37/%1").arg(package));
        writeFile(QStringLiteral("games/37/%1/bin/t559.exe").arg(package), "x");
        repository->setInstallPath(37, folder, QString::fromLatin1(package));
        repository->setPkgIndex(37, QString::fromLatin1(package));
        repository->setVersionCode(37, QStringLiteral("1.0"));
        repository->setStartupPath(37, QStringLiteral("bin/t559.exe"));
    }
    repository->setDisplayName(37, "T559");
    const platform::RegistryKey preferences(platform::RegistryHive::CurrentUser,
                                  "SOFTWARE\\Microsoft\\DirectX\\UserGpuPreferences");
    // Taken before the uninstall, because the path can no longer be worked out once package b's
    // keys are gone.
    const QString executable = gameState->getGameExePath(37);
    ASSERT_FALSE(executable.isEmpty());
    repository->setGpuPreference(executable, "GpuPreference=2");
    // The count is compared later, so earlier requests to this path do not matter.
    const int buildRequests = server.requestsTo(kLatestBuildPath).size();

    EXPECT_EQ(uninstall(37), (End{"uninstalled", 37, kWholeGame}));
    EXPECT_TRUE(server.requestsTo(kDownloadAppPath).isEmpty()) << "no list for the patcher title";
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo(kLatestBuildPath).size() > buildRequests; }))
        << "the sizes are asked for again";
    // The graphics preference is stored under the executable's full path and has to go with the
    // package.
    EXPECT_FALSE(preferences.contains(executable));
    EXPECT_FALSE(QFileInfo::exists(path("games/37/b")));
    EXPECT_TRUE(QFileInfo::exists(path("games/37/a/bin/t559.exe")));
    // Each package has its own install path: b's is emptied while a's stays, on disk and in the
    // repository.
    EXPECT_EQ(repository->installPath(37, "a"), path("games/37/a"));
    EXPECT_EQ(repository->installPath(37, "b"), "");
    // Read straight from the settings store by its key, to check what is really stored. The name
    // belongs to the whole game, not to one package.
    EXPECT_EQ(settings::SettingsStore().value("game/37/DisplayName").toString(), "T559") << "package a keeps its version";

    // With a chosen and b already gone, this uninstall takes the last package, and the shared
    // display name goes too.
    repository->setPkgIndex(37, "a");
    EXPECT_EQ(uninstall(37), (End{"uninstalled", 37, kWholeGame}));
    EXPECT_FALSE(QFileInfo::exists(path("games/37/a")));
    EXPECT_FALSE(settings::SettingsStore().contains("game/37/DisplayName")) << "no package keeps a version";
}

TEST_F(GameStateModelTest, NetworkProbeConfigIsKeptByTheLibraryAndHandedToTheCaller)
{
    server.script("GET", "/app/v1/network_probe/config",
                  apiReply(200, R"({"cdn_probe_url":"https://probe.example/x","config":[]})"));
    // Empty until the callback has run, which tells a missing answer from one with an empty
    // address.
    std::optional<std::string> handed;
    gameState->requestNetworkProbConfig(361, [&](ModelResult result, NetworkProbConfigData data) {
        EXPECT_TRUE(result.ok);
        handed = data.cdn_probe_url;
    });
    ASSERT_TRUE(waitUntil([&] { return handed.has_value(); }));
    EXPECT_EQ(*handed, "https://probe.example/x");
    // The library keeps the same configuration under the game id that was asked for, so it can be
    // read later without another request.
    EXPECT_EQ(games->getNetworkProbConfig(361).cdn_probe_url, "https://probe.example/x");
}
