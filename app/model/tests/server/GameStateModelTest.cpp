// The game process model's folders, sizes, install space and uninstall lists, against the local
// platform server.
#include "GameStateModel.h"

#include "LibraryTest.h"

#include "File.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

const QByteArray kDownloadAppPath = "/app/v1/file_distribution/download_app";
const QByteArray kLatestBuildPath = "/app/v1/file_distribution/latest_build";
constexpr qint64 kGiB = qint64(1) << 30;

class GameStateModelTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        gameState = ModelProvider::getModel<GameStateModel>();
        ASSERT_TRUE(gameState);
    }

    // Runs requestGameInfoForUninstall and gives its answer.
    std::optional<bool> uninstallInfo(int gameId)
    {
        std::optional<bool> answer;
        gameState->requestGameInfoForUninstall(gameId, [&](bool ok) { answer = ok; });
        waitUntil([&] { return answer.has_value(); });
        return answer;
    }
    static QByteArray listFile(int gameId, const QString &name)
    {
        QFile file(QDir(GameStateModel::uninstallListFolder(gameId)).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    std::shared_ptr<GameStateModel> gameState;
};

} // namespace

TEST_F(GameStateModelTest, UninstallListsHoldTheFilesAndOwnedPathsAndRefuseHostileEntries)
{
    storeRecord(310, R"("display_name":"Tarn","game_owned_paths":[{"path":"saves/","type":1},)"
                     R"({"path":"","type":1},{"path":"cfg\r\nother.ini","type":1},{"path":"cfg.ini","type":2}])");
    repository->setDownloadVersionCode(310, "1.2.0");
    repository->setGrayScaleTags(310, "beta");
    server.script("GET", kDownloadAppPath,
                  apiReply(200, R"({"app_id":310,"main_content":{"files":[{"path":"bin/a.bin"},)"
                                R"({"path":"evil\nx.bin"},{"path":""},{"path":"nul\u0000tail"},{"path":"c.txt"}]}})"));
    EXPECT_EQ(uninstallInfo(310), std::optional<bool>(true));
    EXPECT_EQ(listFile(310, "1.2.0"), "bin/a.bin\nc.txt\n");
    EXPECT_EQ(listFile(310, "1.2.0_patch"), "saves/\ncfg.ini\n");
    const auto requests = server.requestsTo(kDownloadAppPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].query.contains("beta"));

    // An existing list stays as it is.
    server.script("GET", kDownloadAppPath,
                  apiReply(200, R"({"app_id":310,"main_content":{"files":[{"path":"other.bin"}]}})"));
    EXPECT_EQ(uninstallInfo(310), std::optional<bool>(true));
    EXPECT_EQ(listFile(310, "1.2.0"), "bin/a.bin\nc.txt\n");

    // A failed request cancels.
    repository->setUpdateVersionCode(310, "1.3.0");
    server.script("GET", kDownloadAppPath, apiReply(500));
    EXPECT_EQ(uninstallInfo(310), std::optional<bool>(false));
    EXPECT_EQ(listFile(310, "1.3.0"), "<none>");
}

TEST_F(GameStateModelTest, VersionCodeThatIsNoPlainNameFailsBeforeAnyRequest)
{
    const QString data = Util::File::writeLocation(Util::File::kGame);
    for (const char *version : {"../escape", "a/b", "..", ".", "x\\y"}) {
        SCOPED_TRACE(version);
        repository->setUpdateVersionCode(311, version);
        EXPECT_EQ(uninstallInfo(311), std::optional<bool>(false));
    }
    EXPECT_TRUE(server.requestsTo(kDownloadAppPath).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(data).filePath("escape")));
    EXPECT_FALSE(QFileInfo::exists(QDir(data).filePath("311/a/b")));

    // An empty version still asks, and names no list.
    repository->setUpdateVersionCode(312, "");
    server.script("GET", kDownloadAppPath, apiReply(200, R"({"app_id":312,"main_content":{"files":[{"path":"a"}]}})"));
    EXPECT_EQ(uninstallInfo(312), std::optional<bool>(true));
    EXPECT_EQ(server.requestsTo(kDownloadAppPath).size(), 1);
    EXPECT_TRUE(QDir(GameStateModel::uninstallListFolder(312)).entryList(QDir::Files).isEmpty());
}

TEST_F(GameStateModelTest, BuildSizesAreFetchedOnceAndKeptUnderTheGameAsked)
{
    QSignalSpy sizeAcks(games.get(), &MyGamesModel::sigFetchGameSizeAck);
    QSignalSpy downloadAcks(games.get(), &MyGamesModel::sigFetchAndDownloadGameAck);

    server.script("GET", kLatestBuildPath,
                  apiReply(200, R"({"apps":[{"app_id":51,"size":1000,"v2_dlc_sizes":[{"id":3,"size":5}]}]})"));
    gameState->fetchGameSize(49);
    ASSERT_TRUE(waitUntil([&] { return sizeAcks.count() == 1; }));
    gameState->fetchGameSize(49);
    EXPECT_EQ(sizeAcks.count(), 2) << "a kept size answers at once";
    const auto requests = server.requestsTo(kLatestBuildPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(QUrlQuery(QString::fromUtf8(requests[0].query)).toString(QUrl::FullyDecoded).contains("51"));
    EXPECT_EQ(gameState->getK204RequiredSpace(49), 1000);
    EXPECT_EQ(gameState->getRequiredInstallSpace(49, {}), 1000 + 50 * kGiB);

    // No build: acknowledged with 1 for a game outside an app group.
    server.script("GET", kLatestBuildPath, apiReply(200, R"({"apps":[]})"));
    gameState->fetchAndDownloadGame(320);
    ASSERT_TRUE(waitUntil([&] { return downloadAcks.count() == 1; }));
    EXPECT_EQ(downloadAcks.takeFirst(), (QVariantList{320, true}));

    // A failure answers nothing.
    server.script("GET", kLatestBuildPath, apiReply(500));
    gameState->fetchGameSize(321);
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kLatestBuildPath).size() == 3; }));
    gameState->fetchGameSize(49);
    ASSERT_EQ(sizeAcks.count(), 3) << "the failed request's acknowledgement would come before this one";
    EXPECT_EQ(sizeAcks.last(), QVariantList{49});
}

TEST_F(GameStateModelTest, RequiredSpace)
{
    EXPECT_EQ(gameState->getRequiredInstallSpace(37, {}), 100 * kGiB);

    QSignalSpy sizeAcks(games.get(), &MyGamesModel::sigFetchGameSizeAck);
    server.script("GET", kLatestBuildPath,
                  apiReply(200, R"({"apps":[{"app_id":24,"size":1000,"v2_dlc_sizes":[{"id":3,"size":5},)"
                                R"({"id":4,"size":7},{"id":3,"size":11}]}]})"));
    gameState->fetchGameSize(24);
    ASSERT_TRUE(waitUntil([&] { return sizeAcks.count() == 1; }));
    EXPECT_EQ(gameState->getRequiredInstallSpace(24, {}), 1000) << "no DLC installed";
    repository->setDlcs(24, "[3]");
    EXPECT_EQ(gameState->getRequiredInstallSpace(24, {}), 1016) << "installed DLC 3, both of its pairs";

    storeRecord(601, R"("display_name":"Droid","app_type":3,"extend_data":{)"
                     R"("nubo_first_reserved_disk_space":300,"nubo_non_first_reserved_disk_space":200})");
    EXPECT_EQ(gameState->getRequiredInstallSpace(601, {}), 300);
    const QString emulator = path("emulator");
    QDir().mkpath(emulator);
    repository->setInstallPath(101, emulator);
    repository->setNuboInstalled(true);
    EXPECT_EQ(gameState->getRequiredInstallSpace(601, {}), 300) << "no uninstaller in the folder";
    writeFile("emulator/uninstall.exe", "");
    EXPECT_EQ(gameState->getRequiredInstallSpace(601, {}), 200);
}

TEST_F(GameStateModelTest, FoldersAndExecutables)
{
    const QString base = path("games");
    const auto install = [&](int gameId, const QString &folder, const QString &startup,
                             const QString &working = {}) {
        repository->setInstallPath(gameId, base + "/" + folder);
        repository->setStartupPath(gameId, startup);
        if (!working.isNull())
            repository->setWorkingDirectory(gameId, working);
    };
    install(131, "linked", "bin/linked.exe", "bin");
    install(136, "own", "own.exe", "own");
    install(36, "t36", "x64/game36.exe");
    install(40, "t40", "run/game40.exe");
    install(27, "t27", "launcher.exe", "");
    install(1, "t1", "one.exe");
    repository->setInstallPathEx(1, base + "/t1ex");
    repository->setStartupPathEx(1, "onex.exe");

    const auto native = [](const QString &p) { return QDir::toNativeSeparators(p); };
    EXPECT_EQ(gameState->getGameInstallDir(136), base + "/linked");
    EXPECT_EQ(gameState->getGameExePath(136), native(base + "/linked/bin/linked.exe"));
    EXPECT_EQ(gameState->gameWorkingDir(136), native(base + "/linked/bin"));
    EXPECT_EQ(gameState->gameWorkingDir(36), native(base + "/t36/x64")) << "36 runs in its executable's folder";
    EXPECT_EQ(gameState->gameWorkingDir(40), native(base + "/t40")) << "others run in the install folder";
    EXPECT_TRUE(gameState->isDirectStartGame(40));
    EXPECT_EQ(gameState->resolveGameExePath(40), native(base + "/t40/run/game40.exe"));
    EXPECT_FALSE(gameState->isDirectStartGame(27));
    EXPECT_EQ(gameState->getGameExePath(27), native(base + "/t27/launcher.exe"));
    EXPECT_EQ(gameState->resolveGameExePath(27), native(base + "/t27/bin/kestrelrun.exe"));
    EXPECT_EQ(gameState->getGameExePath(1), native(base + "/t1/one.exe"));
    repository->setInstallerFlag(1);
    EXPECT_EQ(gameState->getGameExePath(1), native(base + "/t1ex/onex.exe"));
    gameState->setGameInstallDir(1, base + "/moved");
    EXPECT_EQ(gameState->getGameInstallDir(1), base + "/moved");

    repository->setStartupPath(46, "tarnfell.exe");
    repository->setLastInstallPath(46, base + "/k204ptr");
    EXPECT_EQ(gameState->getGameExePath(46), native(base + "/k204ptr/tarnfell.exe"));
    EXPECT_EQ(gameState->getGameExePath(41), "") << "no start path";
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
    EXPECT_EQ(repository->lastInstallPath(330), "");

    repository->setStartupPath(331, "g.exe");
    gameState->resetGameKeepInstallPath(331);
    EXPECT_EQ(repository->installPath(331), "");
    EXPECT_EQ(repository->startupPath(331), "");
}

TEST_F(GameStateModelTest, RelaysTheEmulatorsUninstallEnd)
{
    QSignalSpy relayed(gameState.get(), &GameStateModel::sigNuboAppUninstallFinished);
    emit games->sigNuboAppUninstallFinished(601);
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.takeFirst(), QVariantList{601});
}
