// The game library model: lookup, queries with logic of their own, page state and its locking.
#include "DiskLayer.h"
#include "FakeDiskLayer.h"
#include "Installed.h"
#include "LauncherAppHost.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "LibraryTest.h"
#include "NotificationsModel.h"
#include "SqlModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {

// Two fixed drives under the sandbox, the first a solid-state one, each with 512 GiB free.
std::shared_ptr<platform::FakeDiskLayer> fakeDisks(const QString &base)
{
    constexpr qint64 kFree = qint64(1) << 39;
    return std::make_shared<platform::FakeDiskLayer>(
        QList<platform::FakeDrive>{{base + "/ssd/", platform::kDriveFixed, true, kFree},
                                   {base + "/hdd/", platform::kDriveFixed, false, kFree}},
        base + "/hdd/");
}

class MyGamesModelTest : public LibraryTest
{
protected:
    void TearDown() override
    {
        platform::DiskLayer::setInstance(nullptr);
        LibraryTest::TearDown();
    }

    // An installed version of the game: a version and a folder with a file.
    void install(int gameId, const QString &version)
    {
        const QString folder = path(QStringLiteral("games/%1").arg(gameId));
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/game.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        repository->setInstallPath(gameId, folder);
        repository->setVersionCode(gameId, version);
    }

    bool fetchLastBuild(int gameId, const QByteArray &build)
    {
        server.script("GET", "/app/v1/file_distribution/latest_build",
                      apiReply(200, "{\"apps\":[{\"app_id\":" + QByteArray::number(gameId) + "," + build + "}]}"));
        return awaitCallback([&](auto done) {
            games->getGameLastBuild({{std::to_string(gameId)}, "", ""}, done);
        });
    }
};

TEST_F(MyGamesModelTest, LookupFollowsInstalledListChannelEntryDetailsThenStoredRecord)
{
    constexpr int id = 301;
    setting(QStringLiteral("setting/homeEnum"), 2); // a single-game channel package, not released
    const auto name = [&] { return games->getGameDisplayName(id); };

    storeRecord(id, R"("display_name":"stored")");
    EXPECT_EQ(name(), "stored");
    ASSERT_TRUE(fetchDetail(id, R"("display_name":"detail")"));
    EXPECT_EQ(name(), "detail");
    ASSERT_TRUE(fetchTourist(id, R"("display_name":"channel")"));
    EXPECT_EQ(name(), "channel");
    ASSERT_TRUE(fetchBrief(R"([{"app_id":301,"display_name":"brief"}])"));
    ASSERT_TRUE(fetchDetail(id, R"("display_name":"installed")"));
    EXPECT_EQ(name(), "installed");

    games->removeInstalledGame(id);
    EXPECT_EQ(name(), "channel");
    repository->setChannelRelease();
    EXPECT_EQ(name(), "detail") << "the reply of an installed game did not go to the details";
}

TEST_F(MyGamesModelTest, UnknownGamesGiveDefaultsAndNoLookupInserts)
{
    constexpr int unknown = 999;
    EXPECT_FALSE(games->existGame(unknown));
    EXPECT_FALSE(games->existGame(unknown)) << "a lookup must not leave an entry behind";
    EXPECT_FALSE(games->hasGameInfo(unknown));
    EXPECT_FALSE(games->findEntry(unknown).has_value());
    EXPECT_EQ(games->getAppContentId(unknown), 0);
    EXPECT_FALSE(games->supportMultiPkg(unknown));
    EXPECT_TRUE(games->getMultiPkgInfo(unknown).empty());
    EXPECT_EQ(games->getDeveloper(unknown), "");
    EXPECT_EQ(games->getInstallPathMaxLength(unknown), 150);
    EXPECT_TRUE(games->isAvailableInRegion(unknown));
    EXPECT_EQ(games->getGameDownloadField(unknown), -1);
    EXPECT_EQ(games->getWebviewConfig(unknown), 0u);

    // A stored record that cannot be read is removed.
    repository->setGameInfo(unknown, QStringLiteral("{\"app_id\":\"not a number\"}"));
    EXPECT_FALSE(games->hasGameInfo(unknown));
    EXPECT_FALSE(repository->hasGameInfo(unknown));
    repository->setGameInfo(unknown, QStringLiteral("{\"app_id\":5}"));
    EXPECT_FALSE(games->hasGameInfo(unknown)) << "a record of another game is unusable";
    EXPECT_FALSE(repository->hasGameInfo(unknown));
}

TEST_F(MyGamesModelTest, DetailOfAnInstalledGameIsStoredOneMemberPerLine)
{
    install(310, QStringLiteral("1.0"));
    ASSERT_TRUE(fetchDetail(310, R"("display_name":"Fjord Ödland","extend_data":{"patchmd5_file_path":"md5.txt"})"));
    const QString stored = repository->gameInfo(310);
    EXPECT_TRUE(stored.contains(QStringLiteral("\n\"display_name\": \"Fjord \\u00d6dland\",\n")))
        << stored.left(200).toStdString();
    games->clearUserData();
    EXPECT_EQ(games->getPatchMd5FilePath(310), QStringLiteral("md5.txt"));
}

TEST_F(MyGamesModelTest, DefaultInstallPath)
{
    const QString disks = path(QStringLiteral("disks"));
    QDir().mkpath(disks + "/ssd");
    QDir().mkpath(disks + "/hdd");
    platform::DiskLayer::setInstance(fakeDisks(disks));
    const QString initial = disks + QStringLiteral("/ssd/ZorvaApps");

    struct Row
    {
        const char *name;
        QString storedBase;
        QByteArray members;
        QString expected;
        QString baseAfter;
    };
    const QString longBase = disks + QStringLiteral("/ssd/") + QString(150, QLatin1Char('d'));
    const std::vector<Row> rows = {
        {"stored base", "/games/lib", R"("display_name":"Tarn Saga")", "/games/lib/Tarn Saga", "/games/lib"},
        {"initial folder", "", R"("display_name":"Tarn Saga")", initial + "/Tarn Saga", initial},
        {"plain path kept", "/games/lib", R"("display_name":"Tarn","extend_data":{"must_en_path":true})",
         "/games/lib/Tarn", "/games/lib"},
        {"ASCII fallback", "/games/Bücher", R"("display_name":"Tarn","extend_data":{"must_en_path":true})",
         initial + "/Tarn", "/games/Bücher"},
        {"150 characters", longBase, R"("display_name":"Tarn")", initial + "/Tarn", longBase},
        {"own maximum", disks + "/hdd/lib", R"("display_name":"Tarn","install_path_max_length":20)",
         disks + "/hdd/ZorvaApps/Tarn", disks + "/hdd/lib"},
        {"separators in the name", "/games/lib", R"("display_name":"Tarn/Saga\\II")",
         "/games/lib/Tarn_Saga_II", "/games/lib"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        repository->setDefaultGamePath(row.storedBase);
        storeRecord(501, row.members);
        QStringList called;
        const QString result = games->getDefaultInstallPath(501, "", [&](QString p) { called << p; });
        EXPECT_EQ(result, row.expected);
        EXPECT_EQ(called, QStringList{row.expected}) << "called once, at once";
        EXPECT_EQ(repository->defaultGamePath(), row.baseAfter);
    }

    // Without a folder name: the base now, the path after one detail fetch.
    repository->setDefaultGamePath(QStringLiteral("/games/lib"));
    server.script("GET", "/app/v1/game_library/app", apiReply(200, R"({"app_id":777,"display_name":"Later"})"));
    QStringList called;
    EXPECT_EQ(games->getDefaultInstallPath(777, "", [&](QString p) { called << p; }), QStringLiteral("/games/lib"));
    ASSERT_TRUE(waitUntil([&] { return !called.isEmpty(); }));
    EXPECT_EQ(called, QStringList{QStringLiteral("/games/lib/Later")});

    server.script("GET", "/app/v1/game_library/app", apiReply(500));
    called.clear();
    games->getDefaultInstallPath(778, "", [&](QString p) { called << p; });
    ASSERT_TRUE(waitUntil([&] { return !called.isEmpty(); }));
    EXPECT_EQ(called, QStringList{QString()});
}

TEST_F(MyGamesModelTest, DefaultInstallPathMovesToADriveWithRoom)
{
    constexpr qint64 kGiB = qint64(1) << 30;
    const QString disks = path(QStringLiteral("disks"));
    QDir().mkpath(disks + "/ssd");
    QDir().mkpath(disks + "/hdd");
    const auto layer = fakeDisks(disks);
    platform::DiskLayer::setInstance(layer);
    repository->setDefaultGamePath(disks + "/hdd/lib");
    storeRecord(37, R"("display_name":"Vantreln")");
    storeRecord(601, R"("display_name":"Droid","app_type":3,"extend_data":{)"
                     R"("nubo_first_reserved_disk_space":161061273600,"nubo_non_first_reserved_disk_space":161061273600})");
    const QString emulatorFolder = path("emulator");
    QDir().mkpath(emulatorFolder);
    repository->setInstallPath(101, emulatorFolder);
    repository->setNuboInstalled(true);

    struct Row
    {
        const char *name;
        int gameId;
        qint64 ssdFree;
        qint64 hddFree;
        bool emulatorUninstaller;
        QString expected;
    } rows[] = {
        {"100 GiB on a drive with 50 moves", 37, 200 * kGiB, 50 * kGiB, false, disks + "/ssd/lib/Vantreln"},
        {"exactly enough stays", 37, 200 * kGiB, 100 * kGiB, false, disks + "/hdd/lib/Vantreln"},
        {"no drive suits: stays", 37, 60 * kGiB, 50 * kGiB, false, disks + "/hdd/lib/Vantreln"},
        {"emulator app beside the emulator stays", 601, 200 * kGiB, 50 * kGiB, true, disks + "/hdd/lib/Droid"},
        {"emulator app without its uninstaller moves", 601, 200 * kGiB, 50 * kGiB, false, disks + "/ssd/lib/Droid"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        layer->setFree(disks + "/ssd/", row.ssdFree);
        layer->setFree(disks + "/hdd/", row.hddFree);
        QFile::remove(emulatorFolder + "/uninstall.exe");
        if (row.emulatorUninstaller)
            writeFile("emulator/uninstall.exe", "");
        EXPECT_EQ(games->getDefaultInstallPath(row.gameId, "", nullptr), QDir::toNativeSeparators(row.expected));
    }
}

TEST_F(MyGamesModelTest, InstallFolderNames)
{
    ASSERT_TRUE(fetchBrief(R"([{"app_id":401,"display_name":"Brief Name"},{"app_id":402,"display_name":"../x"},
                              {"app_id":403,"display_name":".."},{"app_id":404,"display_name":"  "},
                              {"app_id":405,"display_name":"tab\tname"}])"));
    storeRecord(406, R"("multi_pkg_support":true,"display_name":"Whole",
                        "multi_pkg_info":[{"pkg_index":"hd","pkg_name":"Whole HD"},{"pkg_index":"sd","pkg_name":"Whole SD"}])");
    repository->setPkgIndex(406, QStringLiteral("sd"));
    storeRecord(407, R"("display_name":"Entry Name")");
    struct Row
    {
        const char *name;
        int gameId;
        std::string pkgIndex;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"brief entry", 401, "", "Brief Name"},
        {"climbing name", 402, "", ".._x"},
        {"dot-dot", 403, "", ""},
        {"blank", 404, "", ""},
        {"control character", 405, "", "tab_name"},
        {"current package", 406, "", "Whole SD"},
        {"asked package", 406, "hd", "Whole HD"},
        {"second V63 volume", 81, "", "V63 II"},
        {"entry only", 407, "", "Entry Name"},
        {"unknown", 408, "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(games->getInstallDirForGame(row.gameId, {}, row.pkgIndex), row.expected);
    }
}

TEST_F(MyGamesModelTest, GenericStartParameters)
{
    storeRecord(501, R"("startup_params":"-a  -b -c")");
    storeRecord(131, R"("startup_params":"--world 1")");
    storeRecord(136, R"("startup_params":"--own")");
    storeRecord(54, R"("startup_params":"-p")");
    storeRecord(502, R"("startup_params":"-q","extend_data":{"show_dx_option":true,
                        "dx11_startup_params":"-dx11  -x","dx12_startup_params":"-dx12"})");
    storeRecord(503, R"("startup_params":"-q","extend_data":{"dx11_startup_params":"-dx11"})");

    EXPECT_EQ(games->getGameStartParams(501), (QStringList{"-a", "-b", "-c"}));
    EXPECT_EQ(games->getGameStartParams(136), (QStringList{"--world", "1"}));
    EXPECT_EQ(games->getGameStartParams(54), QStringList{"-p"});
    setting(QStringLiteral("setting/channel/gameid"), QStringLiteral("54"));
    setting(QStringLiteral("setting/channel/channel"), QStringLiteral("mkt-x:sub7"));
    EXPECT_EQ(games->getGameStartParams(54), (QStringList{"-p", "--subchannel=sub7"}));
    repository->setDxType(502, 1);
    EXPECT_EQ(games->getGameStartParams(502), (QStringList{"-q", "-dx11", "-x"}));
    repository->setDxType(502, 2);
    EXPECT_EQ(games->getGameStartParams(502), (QStringList{"-q", "-dx12"}));
    repository->setDxType(503, 1);
    EXPECT_EQ(games->getGameStartParams(503), QStringList{"-q"}) << "the record does not enable the choice";
}

namespace {

// A main window on the bus, which the K204 editions' message windows hang from.
class BusMainWindow : public LauncherAppHost
{
public:
    BusMainWindow()
    {
        platform::WindowSpec spec;
        spec.className = QStringLiteral("main");
        spec.title = QStringLiteral("main");
        window = platform::WindowBus::createWindow(spec);
    }
    ~BusMainWindow() override { platform::WindowBus::destroyWindow(window); }
    HWND mainWindow() override { return window; }

    HWND window = 0;
};

} // namespace

TEST_F(MyGamesModelTest, K204EditionsStartWithTheTitlesOwnParametersNamingTheirWindow)
{
    const auto host = std::make_shared<BusMainWindow>();
    ASSERT_NE(host->window, HWND(0));
    Installed<LauncherAppHost>::set(host);
    std::set<quint64> windows;
    for (int edition = 0; edition <= 3; ++edition) {
        const int gameId = LauncherConfig::gameIdForEdition(edition);
        SCOPED_TRACE(gameId);
        storeRecord(gameId, R"("startup_params":"-generic -params")");
        const quint64 window = quint64(LauncherMgr::instanceOf(edition)->getMessageWindow());
        EXPECT_NE(window, 0u);
        windows.insert(window);
        EXPECT_EQ(games->getGameStartParams(gameId),
                  (QStringList{"-FeatureLevelSM5", "-PatchMode=3", "-UNATTENDED",
                               QStringLiteral("-launcherWinId=%1").arg(window), "--start_from_launcher=1"}));
    }
    EXPECT_EQ(windows.size(), 4u) << "each edition names its own window";
    EXPECT_EQ(windows.count(quint64(host->window)), 1u) << "edition 0's is the main window";
    Installed<LauncherAppHost>::set(nullptr);
}

TEST_F(MyGamesModelTest, RunningProcessNames)
{
    const struct
    {
        int gameId;
        const char *stored; // the client's record of the game's process names
        std::string expected;
    } rows[] = {
        {28, "", "tarnfell.exe"},
        {46, "other.exe", "tarnfell.exe"},
        {64, "", "tarnfell.exe"},
        {701, "a.exe,b.exe", "a.exe,b.exe"},
        {702, "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.gameId);
        repository->setRunningProcessName(row.gameId, QString::fromLatin1(row.stored));
        EXPECT_EQ(games->getRunningProcessName(row.gameId), row.expected);
    }
}

TEST_F(MyGamesModelTest, UpdateTestAgainstTheLastBuild)
{
    constexpr int id = 601;
    EXPECT_FALSE(games->isBuildUpdateAvailable(id)) << "no build recorded";
    const QByteArray build = R"("version_code":"2.0","v2_dlcs":[{"app_content_id":7,"version_code":"1"}])";
    ASSERT_TRUE(fetchLastBuild(id, build));
    EXPECT_FALSE(games->isBuildUpdateAvailable(id)) << "not installed";

    struct Row
    {
        const char *name;
        QString version;
        std::string dlcs;
        bool update;
    };
    const std::vector<Row> rows = {
        {"older version", "1.0", R"([{"app_content_id":7,"version_code":"1"}])", true},
        {"same version and DLCs", "2.0", R"([{"app_content_id":7,"version_code":"1"}])", false},
        {"another DLC count", "2.0", R"([])", true},
        {"another DLC version", "2.0", R"([{"app_content_id":7,"version_code":"0"}])", true},
        {"unparsable DLC list", "2.0", "[{", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        install(id, row.version);
        repository->setDlcs(id, row.dlcs);
        EXPECT_EQ(games->isBuildUpdateAvailable(id), row.update);
        EXPECT_EQ(games->needUpdateGame(id), row.update);
    }
    repository->setDlcs(id, R"([{"app_content_id":7,"version_code":"1"}])");
    EXPECT_TRUE(games->matchesInstalledBuild(id));
    EXPECT_EQ(games->getDownloadDlcIds(id), "[7]");
    games->removeGameLastBuild(id);
    EXPECT_FALSE(games->hasGameLastBuild(id));
    EXPECT_FALSE(games->matchesInstalledBuild(id));
}

TEST_F(MyGamesModelTest, AnEmptyInstallFolderAsksForTheForcedUninstallExceptForEmulatorGames)
{
    const struct
    {
        const char *name;
        int gameId;
        const char *members;
        bool emptied;
        bool force;
    } rows[] = {
        {"files in place", 602, R"("display_name":"Kept")", false, false},
        {"folder emptied", 603, R"("display_name":"Emptied")", true, true},
        {"emulator game, its package installed", 604, R"("display_name":"Droid","app_type":3)",
         true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        storeRecord(row.gameId, row.members);
        install(row.gameId, QStringLiteral("1.0"));
        if (row.emptied)
            QFile::remove(repository->installPath(row.gameId) + QStringLiteral("/game.bin"));
        EXPECT_EQ(games->checkForceUninstall(row.gameId), row.force);
    }
}

TEST_F(MyGamesModelTest, PackageAndGreyGetters)
{
    storeRecord(701, R"("multi_pkg_info":[
        {"pkg_index":"a","patcher_params":"pa","grey_startup_path":"ga","grey_config_addr":"ca"},
        {"pkg_index":"b","patcher_params":"pb","grey_startup_path":"gb","grey_config_addr":"cb","is_rec":true}])");
    storeRecord(702, R"("multi_pkg_info":[])");

    repository->setPkgIndex(701, QStringLiteral("b"));
    EXPECT_EQ(games->getPatcherParams(701), "pb");
    EXPECT_EQ(games->getGreyStartupPath(701), "gb");
    EXPECT_EQ(games->getGreyConfigAddr(701), "cb");
    repository->setPkgIndex(701, QStringLiteral("zz"));
    EXPECT_EQ(games->getPatcherParams(701), "") << "no package of the current index";
    EXPECT_EQ(games->getGreyStartupPath(701), "ga") << "the first entry when none matches";
    EXPECT_EQ(games->getGreyConfigAddr(701), "ca");
    EXPECT_EQ(games->getRecommendedPkgIndex(701), "b");
    EXPECT_EQ(games->getGreyStartupPath(702), "");
    EXPECT_EQ(games->getPatcherParams(702), "");
    EXPECT_EQ(games->getRecommendedPkgIndex(702), "702");
    EXPECT_EQ(games->getMultiPkgIds(701), (QStringList{"a", "b"}));
}

TEST_F(MyGamesModelTest, GreyConfigAddressAndExtraPatchVersionFromTitleFiles)
{
    const QString folder = path(QStringLiteral("t559"));
    QDir().mkpath(folder + QStringLiteral("/deploy/config"));
    QDir().mkpath(folder + QStringLiteral("/Package"));
    QFile config(folder + QStringLiteral("/deploy/config/config"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<config><launcher_check> https://grey.example/check </launcher_check></config>");
    config.close();
    QFile version(folder + QStringLiteral("/Package/extra_version"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("name=x\npatch_version=3.1.4\n");
    version.close();
    repository->setInstallPath(37, folder);
    EXPECT_EQ(games->getGreyConfigAddrV2(37), "https://grey.example/check");
    EXPECT_EQ(games->getExtraPatchVersion(), QStringLiteral("3.1.4"));
    EXPECT_EQ(games->getGreyConfigAddrV2(38), "");
}

TEST_F(MyGamesModelTest, ChannelTestsFixedSetsAndWebGames)
{
    setting(QStringLiteral("setting/channel/channel"), QStringLiteral("mkt-a"));
    setting(QStringLiteral("setting/channel/gameid"), QStringLiteral("20"));
    EXPECT_TRUE(games->isChannelGameNotInstalled(20));
    EXPECT_TRUE(games->isChannelFirstInstall(20));
    EXPECT_FALSE(games->isChannelGameNotInstalled(21));
    repository->setLastInstallPath(20, QStringLiteral("/x"));
    EXPECT_FALSE(games->isChannelGameUninstalled(20));
    EXPECT_FALSE(games->isChannelVolumeNotInstalled(20));

    setting(QStringLiteral("setting/channel/gameid"), QStringLiteral("132"));
    EXPECT_FALSE(games->isChannelGameNotInstalled(132)) << "132 is excepted";
    EXPECT_TRUE(games->isPkgGameNotInstalled(132));

    setting(QStringLiteral("setting/channel/gameid"), QStringLiteral("1"));
    EXPECT_TRUE(games->isChannelVolumeNotInstalled(81));
    repository->setLastInstallPath(81, QStringLiteral("/v"));
    EXPECT_FALSE(games->isChannelVolumeNotInstalled(1));
    setting(QStringLiteral("setting/channel/channel"), QStringLiteral("PlatForm-x"));
    EXPECT_FALSE(games->isChannelGameNotInstalled(1)) << "platform channels, whatever the case";

    EXPECT_FALSE(games->isV63VolumeInstalled(1));
    repository->setInstallPath(81, QStringLiteral("/v"));
    EXPECT_TRUE(games->isV63VolumeInstalled(1));
    EXPECT_FALSE(games->isV63VolumeInstalled(2));
    repository->setV63CurrentVolume(1);
    EXPECT_EQ(games->resolveV63VolumeGameId(81), 1);
    repository->setV63CurrentVolume(2);
    EXPECT_EQ(games->resolveV63VolumeGameId(1), 81);
    EXPECT_EQ(games->resolveV63VolumeGameId(5), 5);

    for (int id = 0; id < 140; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(isSchemeGameId(id), id == 52 || id == 79 || id == 82);
        EXPECT_EQ(isV63Game(id), id == 1 || id == 81);
        EXPECT_EQ(isH5ButtonGame(id), id == 24 || id == 52 || id == 79 || id == 82);
        const bool native = id == 28 || id == 37 || id == 42 || id == 46 || id == 60 || id == 62
                            || id == 64 || id == 69;
        EXPECT_EQ(games->isWebGame(id), !native);
        EXPECT_EQ(MyGamesModel::alternateGameIdOf(id), id == 58 ? 45 : id == 136 ? 131 : id);
    }
    setting(QStringLiteral("setting/DebugAllGameToNative"), QStringLiteral("1"));
    EXPECT_FALSE(games->isWebGame(5));
}

TEST_F(MyGamesModelTest, GroupsAndHiddenGames)
{
    server.script("GET", "/app/v1/game_library/app_group",
                  apiReply(200, R"({"group_main_app_id":132,"flatten_app_ids":[132,133],
                                    "app_group":[{"name":"Y38","children":[{"app_id":133,"name":"Branch"}]}]})"));
    ASSERT_TRUE(awaitCallback([&](auto done) { games->fetchAppGroup(132, done); }));
    EXPECT_TRUE(games->isGroup132Game(133));
    EXPECT_TRUE(games->isGroup132Game(95));
    EXPECT_FALSE(games->isGroup132Only(95));
    EXPECT_FALSE(games->isGroup132Game(7));
    EXPECT_EQ(games->getAppGroupMainAppId(133), 132);
    EXPECT_EQ(games->getAppGroupMembers(132), (std::vector<int>{132, 133}));
    EXPECT_EQ(games->getInstallDirForGame(133), "Branch");

    ASSERT_TRUE(fetchBrief(R"([{"app_id":10},{"app_id":132},{"app_id":133},{"app_id":11}])"));
    const auto sql = ModelProvider::getModel<SqlModel>();
    EXPECT_FALSE(games->allOtherGamesHidden(133));
    sql->appendHiddenGame(QStringLiteral("10"));
    EXPECT_FALSE(games->allOtherGamesHidden(133));
    sql->appendHiddenGame(QStringLiteral("11"));
    EXPECT_TRUE(games->allOtherGamesHidden(133)) << "the game's own group does not count";
    EXPECT_TRUE(games->isLastVisibleGame(132));
    EXPECT_FALSE(games->allOtherGamesHidden(10));
    ASSERT_TRUE(fetchBrief("[]"));
    EXPECT_TRUE(games->allOtherGamesHidden(10)) << "no other game";
}

TEST_F(MyGamesModelTest, SwitchGameAndPageStage)
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    QStringList order;
    QObject::connect(games.get(), &MyGamesModel::sigFetchGameDetailDelay, [&](int id) { order << QStringLiteral("delay %1").arg(id); });
    QObject::connect(games.get(), &MyGamesModel::sigSwitchGame, [&](int id) { order << QStringLiteral("switch %1").arg(id); });
    QObject::connect(notifications.get(), &NotificationsModel::sigSetReservationRead,
                     [&](int id) { order << QStringLiteral("read %1").arg(id); });
    LogCapture log;
    games->switchGame(7);
    EXPECT_EQ(order, (QStringList{"delay 7", "switch 7", "read 7"}));
    EXPECT_EQ(repository->lastGameId(), 7);
    EXPECT_TRUE(log.contains("switch game：switch game to 7")) << log.text();

    QSignalSpy stage(games.get(), &MyGamesModel::sigGamePageStageChanged);
    games->setGamePageStage(4);
    games->setGamePageStage(4);
    games->setGamePageStage(2);
    ASSERT_EQ(stage.size(), 2);
    EXPECT_EQ(stage[0].value(0).toInt(), 4);
    EXPECT_EQ(stage[1].value(0).toInt(), 2);
    EXPECT_EQ(games->getGamePageStage(), 2);

    EXPECT_FALSE(games->takeCommandRestoreMarker());
    games->setCommandRestoreMarker();
    EXPECT_TRUE(games->takeCommandRestoreMarker());
    EXPECT_FALSE(games->takeCommandRestoreMarker());
}

TEST_F(MyGamesModelTest, ClearUserDataKeepsTheCatalogueCaches)
{
    ASSERT_TRUE(fetchBrief(R"([{"app_id":801,"game_id":"g801"}])"));
    ASSERT_TRUE(fetchDetail(801, R"("display_name":"Mine")"));
    ASSERT_TRUE(fetchDetail(802, R"("display_name":"Store")"));
    ASSERT_TRUE(fetchLastBuild(801, R"("version_code":"3")"));
    games->setStartTicket(801, "ticket");
    games->setPendingLoginGame(false, 801);

    games->clearUserData();
    EXPECT_TRUE(games->isInstalledBriefListEmpty());
    EXPECT_TRUE(games->installedGameList().empty());
    EXPECT_FALSE(games->hasSavedAccount(801));
    EXPECT_EQ(games->getStartTicket(801), "");
    EXPECT_TRUE(games->isNotPendingLoginGame(801));
    EXPECT_EQ(games->getGameDisplayName(802), "Store");
    EXPECT_EQ(games->getLastBuildVersion(801), "3");
}

// Queries from pool threads while replies are stored on the GUI thread, and a slot connected
// directly to a signal the model emits that queries the model.
TEST_F(MyGamesModelTest, ConcurrentQueriesAndDirectSlots)
{
    std::atomic<bool> stop{false};
    std::atomic<int> queries{0};
    QThreadPool readerPool; // the global pool stays free for the exchanges
    readerPool.setMaxThreadCount(4);
    QList<QFuture<void>> readers;
    for (int i = 0; i < 4; ++i) {
        readers << QtConcurrent::run(&readerPool, [&] {
            while (!stop) {
                games->getGameDisplayName(901);
                games->getMultiPkgInfo(901);
                games->isInBriefList(901);
                games->getLastBuildVersion(901);
                ++queries;
            }
        });
    }
    std::string seen;
    QObject::connect(games.get(), &MyGamesModel::sigBuildInfoUpdated, games.get(),
                     [&](std::vector<int> ids) { seen = games->getLastBuildVersion(ids.at(0)); },
                     Qt::DirectConnection);
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(fetchBrief(R"([{"app_id":901}])"));
        ASSERT_TRUE(fetchDetail(901, R"("display_name":"Busy","multi_pkg_info":[{"pkg_index":"a"}])"));
        ASSERT_TRUE(fetchLastBuild(901, "\"version_code\":\"" + QByteArray::number(round) + "\""));
        EXPECT_EQ(seen, std::to_string(round));
    }
    ASSERT_TRUE(waitUntil([&] { return queries > 0; }));
    stop = true;
    for (QFuture<void> &reader : readers)
        reader.waitForFinished();
}

} // namespace
