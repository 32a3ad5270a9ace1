// Tickets for running games over the real main channel: the game asks, the account SDK stand-in
// issues the ticket through the account bridge, and the running-game request model sends it to
// the game, which is then watched. A process outside the game's folders gets no ticket.
#include "AccountTest.h"

#include "ChannelGame.h"
#include "GameStateModel.h"
#include "IpcModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QByteArray kOwnership = "/app/v1/game_library/app/ownership";

class GameTicketTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        ASSERT_TRUE(fetchBrief(R"([{"app_id":201,"game_id":"jf_sample_201"}])"));
        ASSERT_TRUE(fetchDetail(201, R"("game_id":"jf_sample_201")"));
        bridge = startBridge();
        // Signed in at the platform too: the exit and start-up reports are accepted.
        platformSignIn(sdkSignIn(*bridge));
        // The main window's view model makes this link in the client.
        ipc = ModelProvider::getModel<IpcModel>();
        ASSERT_TRUE(ipc && ModelProvider::getModel<GameStateModel>()) << "the servers start";
        IpcModel::Timing timing;
        timing.pingIntervalMs = 3600000;
        timing.checkFirstDelayMs = 3600000;
        ipc->setTiming(timing);
        QObject::connect(bridge.get(), &VarskModel::sigTickFromVarsk, ipc.get(),
                         [this](const QByteArray &jfGameId, int gameId, const QByteArray &ticket) {
                             ipc->sendTicket(jfGameId.toStdString(), gameId, ticket.toStdString());
                         });
        repository->setInstallPath(201, path(QStringLiteral("games/201")));
    }
    void TearDown() override
    {
        games.clear();
        ipc.reset();
        bridge.reset();
        AccountTest::TearDown();
    }

    // A running copy of the test game at `relative` in the sandbox (the build's own when empty).
    ChannelGame &runGame(const QString &relative, const QStringList &arguments)
    {
        QString program = QStringLiteral(ZG_CHANNELGAME_PATH);
        if (!relative.isEmpty()) {
            program = path(relative);
            QDir().mkpath(QFileInfo(program).absolutePath());
            EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_CHANNELGAME_PATH), program));
        }
        games.push_back(std::make_unique<ChannelGame>(arguments, program));
        EXPECT_FALSE(games.back()->ready().isEmpty());
        return *games.back();
    }
    QStringList linesOf(ChannelGame &game, const QString &prefix, int count)
    {
        QStringList found;
        waitUntil([&] {
            found = game.lines(prefix);
            return found.size() >= count;
        });
        return found;
    }
    std::vector<std::string> issuedTickets()
    {
        std::vector<std::string> tickets;
        for (const QJsonValue &t :
             server.command({{"cmd", "sdkaccount.tickets"}}).value("tickets").toArray())
            tickets.push_back(t.toObject().value("ticket").toString().toStdString());
        return tickets;
    }

    std::shared_ptr<VarskModel> bridge;
    std::shared_ptr<IpcModel> ipc;
    std::vector<std::unique_ptr<ChannelGame>> games;
};

TEST_F(GameTicketTest, TheGameGetsItsTicketAndIsWatchedFromThen)
{
    ChannelGame &game = runGame(QStringLiteral("games/201/bin/game.exe"),
                                {"--main", "jf_sample_201", "--no-answer"});
    // Watched once and closed: the code remembers its last game.
    ipc->startMonitorGameState(201, 0, false);
    ASSERT_EQ(linesOf(game, "main 9", 1).size(), 1);
    emit ipc->sigGameClosed(201);
    QCoreApplication::processEvents();
    ASSERT_TRUE(ipc->hasNoRunningGame());

    QSignalSpy loading(ipc.get(), &IpcModel::sigGameLoading);
    game.command(QStringLiteral("ticket 0"));
    const QStringList received = linesOf(game, "main 14", 1);
    ASSERT_EQ(received.size(), 1) << log.text();
    ASSERT_FALSE(issuedTickets().empty());
    const std::string ticket = issuedTickets().back();
    EXPECT_TRUE(
        received.first().endsWith(QStringLiteral(" ticket=") + QString::fromStdString(ticket)));
    EXPECT_EQ(server.requestsTo(kOwnership).size(), 1);
    ASSERT_EQ(loading.count(), 1) << "a game that does not run is watched again";
    EXPECT_EQ(loading.first().at(0).toInt(), 201);
    EXPECT_EQ(linesOf(game, "main 9", 2).size(), 2) << "pinged under the index it used";
    EXPECT_TRUE(log.contains("send to client jf_sample_201 succ"));
    EXPECT_FALSE(log.contains(ticket)) << "never the ticket";

    // A ticket goes once per request: one nobody asked for stays here.
    emit bridge->sigTickFromVarsk("jf_sample_201", 201, QByteArray(600, 'x'));
    EXPECT_TRUE(log.contains("send to client jf_sample_201 failure ret 7"));
    // A running game that asks again gets its ticket and no second watch.
    game.command(QStringLiteral("ticket 0"));
    const QStringList again = linesOf(game, "main 14", 2);
    ASSERT_EQ(again.size(), 2) << log.text();
    EXPECT_FALSE(again.last().contains(QStringLiteral("xxx")));
    EXPECT_EQ(loading.count(), 1);

    // An unknown jfGameId sends nothing.
    emit bridge->sigTickFromVarsk("jf_unknown", 7, "t");
    EXPECT_FALSE(log.contains("send to client jf_unknown"));
}

TEST_F(GameTicketTest, AGameStartedAgainThatAsksBeforeItsWatchBeginsIsPingedUnderItsIndex)
{
    ChannelGame &game
        = runGame(QStringLiteral("games/201/bin/game.exe"), {"--main", "jf_sample_201"});
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);
    ipc->startMonitorGameState(201, 0, false);
    // Its answer made it a started game before it closes.
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1 && !ipc->isGameLoading(201); }));
    emit ipc->sigGameClosed(201);
    QCoreApplication::processEvents();
    ASSERT_TRUE(ipc->hasNoRunningGame());

    // Started again, the game asks for its ticket before the client's watch of the start
    // begins; the ticket comes later.
    QObject::disconnect(bridge.get(), &VarskModel::sigTickFromVarsk, ipc.get(), nullptr);
    game.command(QStringLiteral("ticket 0"));
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kOwnership).size() == 1; }));
    ipc->startMonitorGameState(201, 0, false);
    EXPECT_EQ(ipc->clientIndexOf("jf_sample_201", 201), 0);
    const QStringList pings = linesOf(game, "main 9", 2);
    ASSERT_EQ(pings.size(), 2) << log.text();
    EXPECT_EQ(pings.last().section(' ', 6), QStringLiteral("index=0"));
    ASSERT_TRUE(waitUntil([&] { return started.count() == 2; })) << "the game's answer counts";
}

TEST_F(GameTicketTest, AProcessOutsideTheGamesFoldersGetsTheEmptyTicketAndNothingIsAsked)
{
    ChannelGame &game = runGame(QStringLiteral("games/201/game.exe"), {"--main", "jf_sample_201"});
    ChannelGame &impostor = runGame({}, {"--main", "jf_sample_201"});
    ASSERT_TRUE(impostor.lines("ready").value(0).endsWith("main=0:1"));

    // A QR-code request names the asking window's index: 102 is index 1.
    impostor.command(QStringLiteral("ticket 102"));
    const QStringList refused = linesOf(impostor, "main 14", 1);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().endsWith(" ticket="));
    EXPECT_TRUE(log.contains("is no process of the game"));
    EXPECT_TRUE(server.requestsTo(kOwnership).isEmpty()) << "no ticket asked for it";
    EXPECT_TRUE(issuedTickets().empty());

    // The real game's index stays: the next ticket goes to it.
    game.command(QStringLiteral("ticket 0"));
    ASSERT_EQ(linesOf(game, "main 14", 1).size(), 1) << log.text();
    EXPECT_EQ(impostor.lines("main 14").size(), 1);
    EXPECT_EQ(ipc->clientIndexOf("jf_sample_201", 201), 0);
}

TEST_F(GameTicketTest, AQrCodeRequestAsksWithTheEditionIndexOfTheLastWatch)
{
    ASSERT_TRUE(fetchDetail(
        62, R"("game_id":"k204","extend_data":{"show_third_party_account_login_option":true})"));
    repository->setLoginUseOtherAccount(62, true);
    repository->setLastInstallPath(62, path(QStringLiteral("games/k204oct")));
    ChannelGame &game = runGame(QStringLiteral("games/k204oct/tarnfell.exe"), {"--main", "k204"});
    ipc->startMonitorGameState(62, 2, false);
    QSignalSpy qrCode(bridge.get(), &VarskModel::sigLoginUseQrCode);
    game.command(QStringLiteral("ticket 101"));
    ASSERT_TRUE(waitUntil([&] { return qrCode.count() == 1; })) << log.text();
    EXPECT_EQ(qrCode.first().at(0).toInt(), 62) << "the Oct edition's game";
}

} // namespace
