// The K6 page's game actions against the local platform server: the install-result event as the
// analytics sink receives it, and the first stage of the package check over the last-build
// answer.
#include "GameUtil.h"

#include "DevServer.h"
#include "GameStateModel.h"
#include "K6TestSupport.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "ServedDialogTest.h"
#include "StateClock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QUrlQuery>

// Runs the game actions of title 37 against the local server with a clock the test moves by hand,
// so a download of 42 seconds takes no real time.
class GameUtilServedTest : protected FreshHome, public ServedDialogTest
{
public:
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }

protected:
    void SetUp() override
    {
        // The server case and the clock source are in place before the game actions are created
        // and connected.
        startServedCase(root.path() + QStringLiteral("/served"));
        fsm::StateClock::setSource([this] { return nowMs; });
        util = std::make_shared<GameUtil>(37);
        util->initConnections();
    }
    void TearDown() override
    {
        // The game actions go first, while the models and the client they work with still exist.
        // The clock source captures this fixture, so it has to be replaced before the fixture
        // dies.
        util.reset();
        fsm::StateClock::setSource({});
        closeClient();
        endServedCase();
    }

    // The install-result events received, compact JSON, in order.
    static QStringList installResults()
    {
        QStringList seen;
        for (const QJsonObject &event : usageEvents()) {
            // Matching the common prefix collects successes and failures alike, in the order
            // received.
            if (event.value("event").toString().startsWith(QLatin1String("install_game_")))
                seen << QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
        }
        return seen;
    }

    // Wall-clock time in milliseconds, as the clock source returns it.
    qint64 nowMs = 1700000000000;
    std::shared_ptr<GameUtil> util;
};

// Status 1 is a start, 11 a success and 10 a failure. The first 11 has no start before it and so
// carries no use time. The next start is followed by 42000 ms and an 11, which reports 42. The 10
// after that has no time again, because the success has used up the start. Game 28 adds no event.
TEST_F(GameUtilServedTest, TheInstallResultHasAUseTimeOnlyForAStartItSaw)
{
    enableUsageEvents();
    const auto state = ModelProvider::getModel<GameStateModel>();
    emit state->sigUpdateStatus(37, 11); // begun before the page existed
    emit state->sigUpdateStatus(37, 1);
    nowMs += 42000;
    emit state->sigUpdateStatus(37, 11);
    emit state->sigUpdateStatus(37, 10);
    emit state->sigUpdateStatus(28, 11);
    // Waits for at least three but then asserts exactly three, so a surplus event that has arrived
    // by then fails the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return installResults().size() >= 3; }, 30000));
    const QStringList results = installResults();
    ASSERT_EQ(results.size(), 3) << results.join('\n').toStdString();
    EXPECT_TRUE(results.at(0).contains(R"("install_game_success")"));
    EXPECT_FALSE(results.at(0).contains("download_use_time")) << results.at(0).toStdString();
    EXPECT_TRUE(results.at(1).contains(R"("download_use_time":42)")) << results.at(1).toStdString();
    EXPECT_TRUE(results.at(2).contains(R"("install_game_fail")"));
    EXPECT_TRUE(results.at(2).contains(R"("event_value":-1)")) << results.at(2).toStdString();
    EXPECT_FALSE(results.at(2).contains("download_use_time"));
}

// The page's check of package `asked` answered by the server's last build of the title, against
// version 1.0 of the standard package installed.
TEST_F(GameUtilServedTest, TheFirstStageOfThePackageCheckJudgesTheLastBuild)
{
    constexpr const char *kLastBuild = "/app/v1/file_distribution/latest_build";
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setVersionCode(37, QStringLiteral("1.0"));
    // The HTTP status and the code in the body are set apart, because the check has to refuse
    // either one: the fourth row is HTTP 200 with code 500, the fifth HTTP 503 with code 200.
    const auto answer = [](int status, int code, const char *version) {
        DevServer::Reply reply;
        reply.status = status;
        reply.headers = {{"Content-Type", "application/json"}};
        reply.body = QByteArray(R"({"code":)") + QByteArray::number(code)
                     + R"(,"msg":"","data":{"apps":[{"app_id":37,"version_code":")" + version
                     + R"("}]}})";
        return reply;
    };
    // The installed version is 1.0 and the package asked about is "std" in each row. Version 2.0
    // announces an update, an equal version leads to the second stage, and an equal version with
    // another current package ends in a log line alone.
    const struct
    {
        const char *name;
        DevServer::Reply reply;
        const char *current;
        int updates;      // sigSyncMultiPkgUpdate(37, "std", true)
        int secondStages; // sigCheckMultiPkgUpdateState2(37, "std")
        bool changedLine;
    } rows[] = {
        {"a newer build", answer(200, 200, "2.0"), "std", 1, 0, false},
        {"the same build, the package current", answer(200, 200, "1.0"), "std", 0, 1, false},
        {"the same build, the package changed", answer(200, 200, "1.0"), "low", 0, 0, true},
        {"an answer other than 200", answer(200, 500, "2.0"), "std", 0, 0, false},
        {"a failed request", answer(503, 200, "2.0"), "std", 0, 0, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Forgets the build an earlier row may have stored, so that each row has to ask the
        // server.
        games->removeGameLastBuild(37);
        repository->setPkgIndex(37, QString::fromLatin1(row.current));
        server->clear();
        server->script("GET", kLastBuild, row.reply);
        QSignalSpy updates(games.get(), &MyGamesModel::sigSyncMultiPkgUpdate);
        QSignalSpy secondStages(games.get(), &MyGamesModel::sigCheckMultiPkgUpdateState2);
        LogCapture log;
        // Sent first on purpose: if the id were not checked, the count of requests below would be
        // two.
        emit games->sigCheckMultiPkgUpdateStage1(28, QStringLiteral("std")); // another game
        emit games->sigCheckMultiPkgUpdateStage1(37, QStringLiteral("std"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server->requestsTo(kLastBuild).isEmpty(); },
                                    30000));
        // The answer is read on the thread pool and handed to the GUI thread.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        const auto requests = server->requestsTo(kLastBuild);
        ASSERT_EQ(requests.size(), 1) << "one request, for this title only";
        // The query names the title by its download id in a JSON list, while the signals and the
        // answer use the game id 37.
        EXPECT_EQ(QUrlQuery(QString::fromLatin1(requests.front().query))
                      .queryItemValue(QStringLiteral("app_ids"), QUrl::FullyDecoded)
                      .toStdString(),
                  "[69]")
            << "the title's download id";
        ASSERT_EQ(updates.count(), row.updates);
        // The arguments are read only where a signal is expected, since front() on an empty spy is
        // not allowed.
        if (row.updates) {
            EXPECT_EQ(updates.front(), (QVariantList{37, QStringLiteral("std"), true}));
        }
        ASSERT_EQ(secondStages.count(), row.secondStages);
        if (row.secondStages) {
            EXPECT_EQ(secondStages.front(), (QVariantList{37, QStringLiteral("std")}));
        }
        // Checked in both directions: the line has to appear in the row with the changed package
        // and in no other.
        EXPECT_EQ(log.contains("CheckMultiPkgUpdateStage1: no need to check it, cause current "
                               "package changed from std to low"),
                  row.changedLine);
    }
}
