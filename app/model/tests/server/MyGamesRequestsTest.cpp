// The game library's request wrappers against the local platform server.
#include "GameStateModel.h"
#include "LibraryTest.h"
#include "MiscModel.h"
#include "ServiceSettings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Adds nothing to its base: the tests use the inherited `server`, which answers by method and
// path, and `games`, whose requests end in a callback. The usual order is to script the reply,
// send the request, wait for the callback, and then check what it carried and what the model
// stored.
class MyGamesRequestsTest : public LibraryTest
{
};

TEST_F(MyGamesRequestsTest, StartupCheckFailsOpenOnFailureAndOnAnEmptyList)
{
    const QByteArray path = "/app/v1/game_library/app/startup_check";
    // A failed reply and a successful one with no entries must give the same result: a default
    // entry that allows the start, with no error codes and a threshold of 0.
    for (const DevServer::Reply &reply : {apiReply(500), apiReply(200, "[]")}) {
        server.script("GET", path, reply);
        // Stays empty until the callback runs, so the wait below can tell "no answer yet" from a
        // default entry.
        std::optional<MyGames::StartupCheck::Res> entry;
        LogCapture log;
        games->startupCheck(205, true, [&](ModelResult, MyGames::StartupCheck::Res got) { entry = got; });
        ASSERT_TRUE(waitUntil([&] { return entry.has_value(); }));
        EXPECT_TRUE(entry->can_startup);
        EXPECT_TRUE(entry->error_codes.empty());
        EXPECT_EQ(entry->game_lifecycle_monitor_conf.threshold, 0);
        EXPECT_TRUE(log.contains("the game may start")) << log.text();
    }
}

TEST_F(MyGamesRequestsTest, QrCodeQueryAnswersBySuccessExpiryOrFailure)
{
    const QByteArray path = "/tolv/api/qrcode/query";
    struct Row
    {
        const char *name;
        QByteArray body;
        bool signal;
        const char *logged;
        std::string storedCode;
    };
    // Code 1345 counts as an answer to the query: the signal is emitted although no login code is
    // stored. Code 500 emits no signal. An empty `logged` means the row has no log line to check.
    const std::vector<Row> rows = {
        {"confirmed", R"({"code":200,"msg":"ok","qrcode":{"uuid":"u1","status":2},"login_info":{"code":"LC-1"}})",
         true, "", "LC-1"},
        {"expired", R"({"code":1345,"msg":"expired"})", true, "qrcode expired, resp.code:1345", ""},
        {"other failure", R"({"code":500,"msg":"no"})", false, "Http request not get qrcode uuid", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the "LC-1" stored by the first row would still be there when the later rows
        // expect an empty login code.
        games->clearQrCodeLoginCode(9);
        DevServer::Reply reply;
        reply.headers = {{"Content-Type", "application/json"}};
        reply.body = row.body;
        server.script("GET", path, reply);
        std::vector<std::pair<std::string, int>> queried; // app id, local game id
        // The slot writes to this row's own `queried`, so it is disconnected before the row ends;
        // a connection left over would write to a vector that no longer exists.
        const auto connection = QObject::connect(
            games.get(), &MyGamesModel::sigQrCodeQuery,
            [&](int, std::string appId, std::string, int, std::string, int gameId) {
                queried.emplace_back(appId, gameId);
            });
        LogCapture log;
        ASSERT_TRUE(awaitCallback([&](auto done) { games->queryQrCode({"app-9", "u1", "1", 9}, done); }));
        QObject::disconnect(connection);
        // Nothing waits for the signal separately, so it has to have arrived by the time the
        // callback has been awaited.
        EXPECT_EQ(queried.size(), row.signal ? 1u : 0u);
        if (row.signal) {
            EXPECT_EQ(queried.at(0), std::make_pair(std::string("app-9"), 9));
        }
        if (*row.logged) {
            EXPECT_TRUE(log.contains(row.logged)) << log.text();
        }
        EXPECT_EQ(games->getQrCodeLoginCode(9), row.storedCode);
    }
    // After the failed last query the uuid for game 9 can still be read, although its login code
    // is empty by then.
    EXPECT_EQ(games->getQrCodeUuid(9), "u1");
}

TEST_F(MyGamesRequestsTest, LastBuildIsAnnouncedBeforeTheCallback)
{
    server.script("GET", "/app/v1/file_distribution/latest_build",
                  apiReply(200, R"({"apps":[{"app_id":205,"version_code":"5.1"},{"app_id":206,"version_code":"2"}]})"));
    // The signal handler and the callback append to one list, so a single comparison checks their
    // order as well as their contents: two ids in the signal, then code 200 with two builds.
    QStringList order;
    QObject::connect(games.get(), &MyGamesModel::sigBuildInfoUpdated, [&](std::vector<int> ids) {
        order << QStringLiteral("signal %1").arg(ids.size());
    });
    bool done = false;
    games->getGameLastBuild({{"205", "206"}, "tags", "[]"},
                            [&](ModelResult result, MyGames::GameBuildInfo::Res builds) {
        order << QStringLiteral("callback %1 %2").arg(result.code).arg(builds.builds.size());
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(order, (QStringList{"signal 2", "callback 200 2"}));
    EXPECT_EQ(games->getLastBuildVersion(205), "5.1");
    // The reply holds no tags, so this value comes from the second field of the request, kept for
    // game 206.
    EXPECT_EQ(games->getGameLastBuildGrayScaleTags(206), "tags");
}

TEST_F(MyGamesRequestsTest, SearchKeepsTheLastResultOnlyOnSuccess)
{
    const QByteArray path = "/app/v1/app_search/top_n";
    server.script("POST", path, apiReply(200, R"({"list":[{"app_id":5,"display_name":"Tarn"}],"total":1})"));
    std::optional<MyGames::Search::Res> found;
    games->searchTopN("tarn", [&](ModelResult, MyGames::Search::Res res) { found = res; });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    ASSERT_EQ(found->list.size(), 1u);
    EXPECT_EQ(games->lastSearch().total, 1);
    // The body is compared byte for byte, so an extra field or a space would fail here too.
    EXPECT_EQ(server.requestsTo(path).value(0).body, R"({"keyword":"tarn"})");

    // The failing reply carries a list and a total of 9 on purpose: the empty result below then
    // shows that the data of an error is dropped, not that there was none.
    server.script("POST", path, apiReply(500, R"({"list":[{"app_id":6}],"total":9})"));
    // Without the reset the wait below would end at once on the result of the first search.
    found.reset();
    ModelResult result;
    games->searchTopN("x", [&](ModelResult r, MyGames::Search::Res res) {
        result = r;
        found = res;
    });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    EXPECT_TRUE(found->list.empty());
    EXPECT_EQ(found->total, 0);
    EXPECT_EQ(result.code, 500);
    EXPECT_EQ(games->lastSearch().total, 1) << "an error keeps the last result";
}

TEST_F(MyGamesRequestsTest, TitleTextsAndTheDriftwingServerList)
{
    std::optional<MyGames::R418Version::Res> r418;
    games->getR418BuildInfo([&](ModelResult, MyGames::R418Version::Res text) { r418 = text; });
    ASSERT_TRUE(waitUntil([&] { return r418.has_value(); }));
    EXPECT_FALSE(r418->text.empty());
    EXPECT_EQ(r418->text.find("\"code\""), std::string::npos) << "the raw file, not an envelope";

    // The list is fetched from the host in this setting, so it has to point at the local server
    // before the first call.
    ServiceSettings::setValue(QStringLiteral("service/driftwing/host"),
                              QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
    QSignalSpy serverInfo(games.get(), &MyGamesModel::sigServerInfo);
    ASSERT_TRUE(awaitCallback([&](auto done) { games->getDriftwingServerInfo(0, done); }));
    ASSERT_EQ(serverInfo.size(), 1);
    EXPECT_EQ(serverInfo.first().value(0).toInt(), 43);
    EXPECT_EQ(serverInfo.first().value(1).toString(), QString());
    const DriftwingServerInfo info = games->driftwingServerInfo();
    EXPECT_EQ(info.defaultLine, QStringLiteral("1"));
    // A fatal check, because the lines below index into the list and would read past its end if it
    // were shorter.
    ASSERT_EQ(info.servers.size(), 4u) << "the section without a numeric zone id is skipped";
    EXPECT_EQ(info.servers[0].server_name, QStringLiteral("东方服务器"));
    EXPECT_EQ(info.servers[1].server_id, QStringLiteral("201"));
    ASSERT_EQ(info.servers[0].addresses.size(), 4u);
    // Addresses are kept as pairs of key and value, both strings, and their position in the list
    // matters here.
    EXPECT_EQ(info.servers[0].addresses[1], std::make_pair(QStringLiteral("telecom_port"), QStringLiteral("7001")));

    // A host that does not resolve is a network error.
    ServiceSettings::setValue(QStringLiteral("service/driftwing/host"), QStringLiteral("host.invalid"));
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy networkError(misc.get(), &MiscModel::sigNetworkError);
    LogCapture log;
    // The callback runs on a network failure too; a caller that waits for it is not left hanging.
    ASSERT_TRUE(awaitCallback([&](auto done) { games->getDriftwingServerInfo(0, done); }));
    EXPECT_EQ(networkError.size(), 1);
    EXPECT_TRUE(log.contains("Http request error.")) << log.text();
    // Still the one signal from the successful fetch: the failure did not emit another.
    EXPECT_EQ(serverInfo.size(), 1);
}

TEST(DriftwingListTest, ParsesSectionsInFileOrder)
{
    DriftwingServerInfo info;
    // A text with a default line but no server section is reported as a failure.
    EXPECT_FALSE(MyGamesModel::parseDriftwingServerInfo(QStringLiteral("[Default]\nline=2\n"), info));
    // Three sections have a numeric zone id, but just [Server9] is kept. [Other] has numeric ids
    // under a different kind of section name, and [Server2] has the server id "x".
    EXPECT_TRUE(MyGamesModel::parseDriftwingServerInfo(
        QStringLiteral("; list\n[Default]\nline=2\n[Server9]\nzone_id=3\nserver_id=30\nstate=1\nip=a\nport=1\n"
                       "[Other]\nzone_id=1\nserver_id=1\n[Server2]\nzone_id=4\nserver_id=x\n"),
        info));
    EXPECT_EQ(info.defaultLine, QStringLiteral("2"));
    ASSERT_EQ(info.servers.size(), 1u);
    EXPECT_EQ(info.servers[0].zone_id, QStringLiteral("3"));
    // "ip" and "port" become addresses; "zone_id", "server_id" and "state" of the same section do
    // not.
    EXPECT_EQ(info.servers[0].addresses.size(), 2u);
}

// Gives game 45 an install folder with an old server list and an update.ini that names two
// download addresses. A test decides which addresses work by calling serve() for them; one that is
// not served fails. refresh() then runs the download and tells how it ended.
class HollinTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        // Has to come first, since the lines below use the folder, repository and server that the
        // base provides.
        LibraryTest::SetUp();
        folder = path(QStringLiteral("hollin"));
        QDir().mkpath(folder);
        repository->setInstallPath(45, folder);
        write(QStringLiteral("server.ini"), "old list");
        write(QStringLiteral("update.ini"),
              "[Setting]\r\nServerList=" + server.httpsUrl("/hollin/list1.ini").toUtf8()
                  + "\r\nServerList2=" + server.httpsUrl("/hollin/list2.ini").toUtf8() + "\r\n");
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        // A failed ASSERT leaves this helper, not the test that called it, so the test goes on
        // with the failure recorded.
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(folder + QLatin1Char('/') + name);
        // The marker tells a file that cannot be opened from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    void serve(const char *name, const char *text)
    {
        // `name` has to match the last part of an address in update.ini, such as "list1.ini".
        server.command({{"cmd", "webapi.hollin"}, {"name", name}, {"text", text}});
    }

    // Runs the refresh; true when onReady ran, false when the game's status was reset.
    std::optional<bool> refresh()
    {
        // If neither outcome comes before the wait ends, this stays empty and equals neither true
        // nor false, so the comparison in the test fails.
        std::optional<bool> ready;
        const auto state = ModelProvider::getModel<GameStateModel>();
        // Connected before the download starts, so that an early reset is not missed.
        const auto connection = QObject::connect(state.get(), &GameStateModel::sigResetGameStatus,
                                                 [&](int id) { ready = id == 45 ? false : true; });
        games->downloadHollinFile(45, [&] { ready = true; });
        waitUntil([&] { return ready.has_value(); });
        QObject::disconnect(connection);
        return ready;
    }

    QString folder;
};

TEST_F(HollinTest, FirstAddressRefreshesTheListAndKeepsABackup)
{
    serve("list1.ini", "first list");
    EXPECT_EQ(refresh(), std::optional<bool>(true));
    EXPECT_EQ(read("server.ini"), "first list");
    EXPECT_EQ(read("server_backup.ini"), "old list");
    // The second address is a fallback: it is not asked once the first has delivered.
    EXPECT_EQ(server.requestsTo("/hollin/list2.ini").size(), 0);
}

TEST_F(HollinTest, SecondAddressIsTreatedLikeTheFirst)
{
    // list1.ini is not served, so the first address fails and the refresh has to move on.
    serve("list2.ini", "second list");
    EXPECT_EQ(refresh(), std::optional<bool>(true)) << "onReady runs after the second address too";
    EXPECT_EQ(read("server.ini"), "second list");
}

TEST_F(HollinTest, BothAddressesFailingResetsTheGameAndKeepsTheList)
{
    LogCapture log;
    EXPECT_EQ(refresh(), std::optional<bool>(false));
    EXPECT_EQ(read("server.ini"), "old list");
    EXPECT_TRUE(log.contains("downloadHollinFile: error on download serverlist, about to exit start-game process."))
        << log.text();
}

TEST_F(HollinTest, AFolderThatRefusesTheNewListKeepsTheOldOne)
{
    // Both addresses answer, which leaves writing to the folder as the reason for the failure.
    serve("list1.ini", "first list");
    serve("list2.ini", "second list");
    // The download cannot be written (its place is taken), whoever runs the test.
    QDir().mkpath(folder + QStringLiteral("/server.ini.download/blocked"));
    EXPECT_EQ(refresh(), std::optional<bool>(false));
    EXPECT_EQ(read("server.ini"), "old list");
    // No backup exists, so the old list is not copied until a new one has been written.
    EXPECT_EQ(read("server_backup.ini"), "<none>");
}

TEST_F(MyGamesRequestsTest, StartupReportKeepsTheTickIdAndCallsBack)
{
    server.script("POST", "/app/v1/game_library/app/startup", apiReply(200, R"({"tick_record_id":77,"game_id":"g"})"));
    std::optional<ModelResult> result;
    games->startupGame(205, [&](ModelResult r) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->code, 200);
    // The reply's tick record id is stored under the game's id, where it can be read back later.
    EXPECT_EQ(games->getGameDownloadField(205), 77);

    // The tick carries the packed id and tick record id.
    server.script("POST", "/app/v1/game_library/app/tick", apiReply(200, "{}"));
    ASSERT_TRUE(awaitCallback([&](auto done) {
        // The tick record id goes in the upper 32 bits and the game id in the lower: 77 and 205
        // make 330712481997. The cast comes before the shift because shifting a 32-bit int by 32
        // is undefined.
        games->appTick((std::int64_t(77) << 32) | 205, done);
    }));
    const QByteArray body = server.requestsTo("/app/v1/game_library/app/tick").value(0).body;
    // The packed number 330712481997 contains neither "205" nor "77", so this passes only if the
    // two ids were taken apart before sending.
    EXPECT_TRUE(body.contains("205") && body.contains("77")) << body.toStdString();
}

} // namespace
