// Game tickets through the account SDK bridge: ownership check, the SDK's ticket, proactive
// requests, third-party account tickets.
#include "AccountTest.h"

#include "GameStateModel.h"
#include "MiscModel.h"
#include "UserData.h"
#include "RepositoryModel.h"

#include <VarskBase/VarskStub.h>

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

const QByteArray kOwnership = "/app/v1/game_library/app/ownership";
const QByteArray kThirdPartyTicket = "/app/v1/third_party_account/ticket";

class VarskTicketsTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        ASSERT_TRUE(fetchBrief(R"([{"app_id":201,"game_id":"jf_sample_201"},)"
                               R"({"app_id":901,"game_id":"jf_sample_901"}])"));
        ASSERT_TRUE(fetchDetail(201, R"("game_id":"jf_sample_201")"));
        ASSERT_TRUE(fetchDetail(901, R"("game_id":"jf_sample_901")"));
        bridge = startBridge();
    }

    void TearDown() override
    {
        bridge.reset();
        AccountTest::TearDown();
    }

    // The tickets the account service issued, in order.
    std::vector<std::string> issuedTickets()
    {
        std::vector<std::string> tickets;
        for (const QJsonValue &t : server.command({{"cmd", "sdkaccount.tickets"}})
                                       .value("tickets")
                                       .toArray())
            tickets.push_back(t.toObject().value("ticket").toString().toStdString());
        return tickets;
    }

    // The ticket failures reported so far, as (login type, event type).
    std::vector<std::pair<int, int>> ticketFailures(std::size_t count)
    {
        std::vector<std::pair<int, int>> failures;
        for (const json &event : events("get_ticket_fail", count))
            failures.emplace_back(event["fields"]["login_type"], event["fields"]["event_type"]);
        return failures;
    }

    std::shared_ptr<VarskModel> bridge;
};

TEST_F(VarskTicketsTest, TheQrCodeSignInTakesOverForTheChosenGamesAndK204Editions)
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    struct Row
    {
        const char *name;
        std::string jfGameId;
        int gameId;
        int editionIndex;
        int expected;
    };
    const Row rows[] = {
        {"K204 edition 2", "k204", 0, 2, 62},
        {"K204 other edition", "k204", 0, 7, 28},
        {"chosen game", "jf_sample_201", 201, 0, 201},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(fetchDetail(row.expected,
                                R"("extend_data":{"show_third_party_account_login_option":true})"));
        repo->setLoginUseOtherAccount(row.expected, true);
        varskStubReset();
        server.clear();
        QSignalSpy qrCode(bridge.get(), &VarskModel::sigLoginUseQrCode);
        QSignalSpy tickets(bridge.get(), &VarskModel::sigTickFromVarsk);
        bridge->getGameTicket(row.jfGameId, row.gameId, row.editionIndex);
        ASSERT_EQ(qrCode.count(), 1);
        EXPECT_EQ(qrCode.first().at(0).toInt(), row.expected);
        QCoreApplication::processEvents();
        EXPECT_TRUE(tickets.isEmpty());
        EXPECT_TRUE(stubCalls().empty()) << "no sign-in";
        EXPECT_TRUE(server.requestsTo(kOwnership).isEmpty());
    }
}

TEST_F(VarskTicketsTest, WithoutAnSdkAccountTheRequestSignsInAndIsNotQueued)
{
    QSignalSpy about(bridge.get(), &VarskModel::sigAboutToVaLogin);
    script({{"results", {{"login", {2}}}}});
    bridge->requestTicket("jf_sample_201", 201);
    ASSERT_TRUE(waitUntil([&] { return about.count() == 1; }));
    EXPECT_TRUE(server.requestsTo(kOwnership).isEmpty());
    EXPECT_EQ(events("login_click").back()["fields"]["event_type"], 1);
    // A later SDK answer finds nothing waiting.
    VarskModel::extendFuncFinish(R"({"methodId":"getUserTicket","errCode":0,"result":"t"})");
    EXPECT_TRUE(log.contains("without a waiting request"));
}

TEST_F(VarskTicketsTest, OwnershipDecidesWhetherTheSdkIsAsked)
{
    sdkSignIn(*bridge);
    const auto misc = ModelProvider::getModel<MiscModel>();
    struct Row
    {
        const char *name;
        std::string jfGameId;
        int gameId;
        bool downgraded;
        std::optional<DevServer::Reply> ownership;
        json extendAnswer; // null: the service's answer
        bool getsTicket;
        std::optional<std::pair<int, int>> failure;
    };
    const Row rows[] = {
        {"owned", kOwnedJfGameId, 201, false, {}, nullptr, true, {}},
        {"not owned", kNotOwnedJfGameId, 901, false, {}, nullptr, false, {{1, 1}}},
        {"downgraded, not owned", kNotOwnedJfGameId, 901, true, {}, nullptr, true, {}},
        {"downgraded, 2003", kNotOwnedJfGameId, 901, true, apiReply(2003), nullptr, true, {}},
        {"SDK error", kOwnedJfGameId, 201, false, {},
         R"({"methodId":"getUserTicket","errCode":3,"result":""})", false, {{1, 2}}},
    };
    std::size_t failures = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        session->setDowngradedLogin(row.downgraded);
        if (row.ownership)
            server.script("GET", kOwnership, *row.ownership);
        if (!row.extendAnswer.is_null())
            script({{"extendAnswers", {row.extendAnswer.get<std::string>()}}});
        QSignalSpy tickets(bridge.get(), &VarskModel::sigTickFromVarsk);
        QSignalSpy uploads(misc.get(), &MiscModel::sigSilentUploadAllLog);
        const int restoredBefore = restored;
        bridge->requestTicket(row.jfGameId, row.gameId);
        ASSERT_TRUE(waitUntil([&] { return tickets.count() == 1; }));
        EXPECT_EQ(tickets.first().at(0).toByteArray().toStdString(), row.jfGameId);
        EXPECT_EQ(tickets.first().at(1).toInt(), row.gameId);
        const QByteArray ticket = tickets.first().at(2).toByteArray();
        if (row.getsTicket) {
            EXPECT_EQ(ticket.toStdString(), issuedTickets().back());
            EXPECT_FALSE(log.contains(ticket.toStdString())) << "no ticket in the log";
        } else {
            EXPECT_TRUE(ticket.isEmpty());
        }
        EXPECT_EQ(uploads.count(), row.failure ? 1 : 0);
        EXPECT_EQ(restored - restoredBefore, row.failure ? 1 : 0);
        if (row.failure) {
            const auto reported = ticketFailures(++failures);
            ASSERT_EQ(reported.size(), failures);
            EXPECT_EQ(reported.back(), *row.failure);
        }
        session->setDowngradedLogin(false);
    }
}

TEST_F(VarskTicketsTest, ProactiveRequestsAnswerThroughTheirCallback)
{
    sdkSignIn(*bridge);
    QSignalSpy tickets(bridge.get(), &VarskModel::sigTickFromVarsk);
    QSignalSpy callbacks(bridge.get(), &VarskModel::sigProactivelyGetTicketsCallback);

    // Answered: only the callback, even with an empty ticket.
    script({{"extendAnswers", {R"({"methodId":"getUserTicket","errCode":0,"result":""})"}}});
    emit bridge->sigProactivelyGetTickets(201);
    ASSERT_TRUE(waitUntil([&] { return callbacks.count() == 1; }));
    EXPECT_EQ(callbacks.first().at(0).toInt(), 201);
    EXPECT_TRUE(callbacks.first().at(1).toByteArray().isEmpty());
    EXPECT_TRUE(tickets.isEmpty());
    EXPECT_TRUE(events("get_ticket_fail", 0).empty());

    // Refused: both signals, "error", and the game stays a proactive one.
    callbacks.clear();
    emit bridge->sigProactivelyGetTickets(901);
    ASSERT_TRUE(waitUntil([&] { return callbacks.count() == 1; }));
    EXPECT_EQ(callbacks.first().at(1).toByteArray(), QByteArray("error"));
    ASSERT_EQ(tickets.count(), 1);
    EXPECT_TRUE(tickets.first().at(2).toByteArray().isEmpty());
    callbacks.clear();
    tickets.clear();
    session->setDowngradedLogin(true); // goes on to the SDK this time
    bridge->requestTicket(kNotOwnedJfGameId, 901);
    ASSERT_TRUE(waitUntil([&] { return callbacks.count() == 1; }));
    EXPECT_EQ(callbacks.first().at(1).toByteArray().toStdString(), issuedTickets().back());
    EXPECT_TRUE(tickets.isEmpty());
    session->setDowngradedLogin(false);

    // The answer to "clearUserInfo" is no ticket; text that is not JSON, while a proactive
    // request is the oldest waiting, gives that game an empty ticket and leaves it waiting.
    callbacks.clear();
    script({{"extendAnswers", {"not json"}}});
    emit bridge->sigProactivelyGetTickets(201);
    ASSERT_TRUE(waitUntil([&] { return callbacks.count() == 1; }));
    EXPECT_TRUE(callbacks.first().at(1).toByteArray().isEmpty());
    VarskModel::extendFuncFinish(R"({"methodId":"clearUserInfo","errCode":0})");
    EXPECT_EQ(callbacks.count(), 1);
    VarskModel::extendFuncFinish(R"({"methodId":"getUserTicket","errCode":0,"result":"late"})");
    ASSERT_EQ(callbacks.count(), 2);
    EXPECT_EQ(callbacks.at(1).at(0).toInt(), 201);
    EXPECT_EQ(callbacks.at(1).at(1).toByteArray(), QByteArray("late"));
    EXPECT_TRUE(tickets.isEmpty());
    // Answers of an unexpected shape are dropped.
    VarskModel::extendFuncFinish(R"({"methodId":"getUserTicket","errCode":"0","result":7})");
    EXPECT_TRUE(log.contains("unexpected shape"));
}

TEST_F(VarskTicketsTest, ConcurrentOwnershipRepliesReachTheirOwnRequests)
{
    sdkSignIn(*bridge);
    DevServer::Reply refused = apiReply(200, R"({"is_owned":false})");
    refused.hold = QStringLiteral("first");
    DevServer::Reply owned = apiReply(200, R"({"is_owned":true})");
    owned.hold = QStringLiteral("second");
    server.script("GET", kOwnership, refused);
    server.script("GET", kOwnership, owned);
    QSignalSpy tickets(bridge.get(), &VarskModel::sigTickFromVarsk);
    bridge->requestTicket(kNotOwnedJfGameId, 901);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("first")));
    bridge->requestTicket(kOwnedJfGameId, 201);
    ASSERT_TRUE(server.waitHeld(QStringLiteral("second")));
    server.release(QStringLiteral("second"));
    ASSERT_TRUE(waitUntil([&] { return tickets.count() == 1; }));
    server.release(QStringLiteral("first"));
    ASSERT_TRUE(waitUntil([&] { return tickets.count() == 2; }));
    std::map<int, QByteArray> byGame;
    for (const QList<QVariant> &emitted : tickets)
        byGame[emitted.at(1).toInt()] = emitted.at(2).toByteArray();
    ASSERT_EQ(byGame.size(), 2u);
    EXPECT_EQ(byGame[201].toStdString(), issuedTickets().back()) << "the owner gets its ticket";
    EXPECT_TRUE(byGame[901].isEmpty()) << "the refused game gets none";
}

TEST_F(VarskTicketsTest, RequestsFromOtherThreadsAreAnsweredOnTheGuiThread)
{
    sdkSignIn(*bridge);
    std::vector<QThread *> answeredOn;
    QObject::connect(bridge.get(), &VarskModel::sigTickFromVarsk, bridge.get(),
                     [&answeredOn](QByteArray, int, QByteArray) {
                         answeredOn.push_back(QThread::currentThread());
                     },
                     Qt::DirectConnection);
    QThread *ipc = QThread::create([this] {
        bridge->getGameTicket(kOwnedJfGameId, 201, 0);
        bridge->getGameTicket(kNotOwnedJfGameId, 901, 0);
    });
    ipc->start();
    ipc->wait();
    delete ipc;
    ASSERT_TRUE(waitUntil([&] { return answeredOn.size() == 2; }));
    EXPECT_EQ(answeredOn[0], QCoreApplication::instance()->thread());
    EXPECT_EQ(answeredOn[1], QCoreApplication::instance()->thread());
}

TEST_F(VarskTicketsTest, ThirdPartyTicketsFromTheWebApi)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto misc = ModelProvider::getModel<MiscModel>();
    struct Row
    {
        const char *name;
        DevServer::Reply reply;
        QByteArray ticket;
        std::optional<bool> finished; // sigGetTickFinish's success; nothing when unset
        bool expired;
        std::optional<std::pair<int, int>> failure;
    };
    // The request layer takes no reply that is not UTF-8: it fails as any other error.
    DevServer::Reply invalidUtf8 = apiReply(200, "{\"login_channel\":\"c\",\"ticket\":\"\xff\"}");
    const Row rows[] = {
        {"written", apiReply(200, R"({"login_channel":"c","ticket":"\u00e9"})"),
         "{\n\"login_channel\": \"c\",\n\"ticket\": \"\\u00e9\"\n}", true, false, {}},
        {"not UTF-8", invalidUtf8, {}, true, true, {}},
        {"6008", apiReply(6008), {}, false, false, {}},
        {"6006", apiReply(6006), {}, true, true, {}},
        {"6007", apiReply(6007), {}, true, true, {}},
        {"500", apiReply(500), {}, true, true, {}},
    };
    std::size_t failures = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.script("GET", kThirdPartyTicket, row.reply);
        QSignalSpy tickets(bridge.get(), &VarskModel::sigTickFromVarsk);
        QSignalSpy finished(bridge.get(), &VarskModel::sigGetTickFinish);
        QSignalSpy expired(games.get(), &MyGamesModel::sigThirdPartyAccountExpired);
        bridge->getTickFromServer(201, "acc-3");
        ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
        EXPECT_EQ(finished.first().at(0).toBool(), *row.finished);
        EXPECT_EQ(finished.first().at(1).toInt(), 201) << "the call's game";
        const bool ticketSent = row.finished == true && !row.expired;
        ASSERT_EQ(tickets.count(), ticketSent ? 1 : 0);
        if (ticketSent) {
            EXPECT_EQ(tickets.first().at(0).toByteArray(), QByteArray("jf_sample_201"));
            EXPECT_EQ(tickets.first().at(2).toByteArray(), row.ticket);
        }
        EXPECT_EQ(expired.count(), row.expired ? 1 : 0);
        if (row.failure) {
            const auto reported = ticketFailures(++failures);
            ASSERT_EQ(reported.size(), failures);
            EXPECT_EQ(reported.back(), *row.failure);
        }
    }
    const DevServer::Request request = server.requestsTo(kThirdPartyTicket).first();
    EXPECT_TRUE(request.query.contains("app_id=201"));
    EXPECT_TRUE(request.query.contains("code=jf_sample_201"));
    EXPECT_TRUE(request.query.contains("account_id=acc-3"));
    EXPECT_FALSE(log.contains("\\u00e9")) << "no ticket in the log";

    // The explicit empty answer.
    QSignalSpy tickets(bridge.get(), &VarskModel::sigTickFromVarsk);
    bridge->emitSavedTicket(201);
    ASSERT_EQ(tickets.count(), 1);
    EXPECT_TRUE(tickets.first().at(2).toByteArray().isEmpty());
    EXPECT_EQ(ticketFailures(++failures).back(), std::make_pair(2, 4));
    (void)misc;
}

TEST(VarskTicketText, WritesOneMemberPerLineOrNothingForTextThatIsNotUtf8)
{
    ThirdPartyAccounTicketData data;
    data.login_channel = "c";
    data.ticket = "\xc3\xa9";
    EXPECT_EQ(VarskModel::thirdPartyTicketText(data),
              std::string("{\n\"login_channel\": \"c\",\n\"ticket\": \"\\u00e9\"\n}"));
    data.ticket = "\xff";
    LogCapture log;
    EXPECT_FALSE(VarskModel::thirdPartyTicketText(data).has_value());
    EXPECT_EQ(log.count("ticket not written, json error 316"), 1);
}

} // namespace

namespace {

TEST_F(VarskTicketsTest, LaunchPreparationWaitsForTheGamesTicket)
{
    ASSERT_TRUE(fetchDetail(201, R"("game_id":"jf_sample_201","app_type":1)"));
    ASSERT_TRUE(fetchDetail(901, R"("game_id":"jf_sample_901","app_type":1)"));
    ASSERT_TRUE(fetchDetail(77, R"("game_id":"jf_77","app_type":0)"));
    const auto states = ModelProvider::getModel<GameStateModel>();
    QSignalSpy started(games.get(), &MyGamesModel::sigStartGame);
    QSignalSpy reset(states.get(), &GameStateModel::sigResetGameStatus);

    // Without an SDK account, and for an app of type 0, the start comes at once.
    games->preparationOther(201);
    games->preparationOther(77);
    ASSERT_EQ(started.count(), 2);
    EXPECT_EQ(started.at(0), (QList<QVariant>{201, false}));
    EXPECT_EQ(started.at(1), (QList<QVariant>{77, false}));

    sdkSignIn(*bridge);
    started.clear();
    games->preparationOther(201);
    EXPECT_TRUE(started.isEmpty()) << "waits for the ticket";
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
    EXPECT_EQ(started.first(), (QList<QVariant>{201, false}));
    EXPECT_EQ(games->getStartTicket(201), issuedTickets().back());

    games->preparationOther(901); // not owned: "error"
    ASSERT_TRUE(waitUntil([&] { return reset.count() == 1; }));
    EXPECT_EQ(reset.first().at(0).toInt(), 901);
    EXPECT_EQ(started.count(), 1);
}

} // namespace
