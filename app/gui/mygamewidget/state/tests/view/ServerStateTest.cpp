/*
 * Puts the state button in front of a local server and turns the server's asynchronous answers
 * into steps a test can wait for. The record helpers script one reply, send the request through
 * the games model, wait for its callback and then clear the server, so a case's own replies and
 * request counts start from nothing.
 */
#include "ServerStateTest.h"

#include "FSM.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "http.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThreadPool>

void ServerStateTest::SetUp()
{
    // The fresh home first: the service settings and every file below go into it.
    GameStateViewTest::SetUp();
    ASSERT_TRUE(server.start()) << server.errorString().toStdString();
    // The server has to be listening already, as the settings point the client to it.
    server.writeServiceSettings();
    ASSERT_TRUE(HTTP::globalInit());
    showMainWindow();
}

void ServerStateTest::TearDown()
{
    // Pool work may still post results to objects of this case, so it is waited for and its events
    // are delivered before the base class closes the client and drops the home.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    GameStateViewTest::TearDown();
}

bool ServerStateTest::waitUntil(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 30000); // the bound is only against a hang
}

// The data must be valid JSON text, as it is pasted in unquoted: [] gives
// {"code":200,"msg":"ok","data":[]}.
DevServer::Reply ServerStateTest::apiReply(const QByteArray &data)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = R"({"code":200,"msg":"ok","data":)" + data + "}";
    return reply;
}

bool ServerStateTest::isIn(const fsm::FSM &machine, int index)
{
    return machine.current() == machine.state(index);
}

void ServerStateTest::writeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

void ServerStateTest::recordLastBuilds(const QByteArray &apps)
{
    server.script("GET", kLastBuildPath, apiReply(R"({"apps":)" + apps + "}"));
    // The callback writes to this local by reference, so the helper must not return normally
    // before the answer has come.
    bool answered = false;
    games()->getGameLastBuild({{"0"}, "", "[]"},
                              [&](ModelResult, MyGames::GameBuildInfo::Res) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    server.clear();
}

void ServerStateTest::recordDownloadInfo(int gameId, const QByteArray &info)
{
    server.script("GET", "/app/v1/file_distribution/download_app", apiReply(info));
    bool answered = false;
    MyGames::DownloadGame::Req request;
    request.gameId = gameId;
    games()->getGameDownloadInfo(
        request, [&](ModelResult, MyGames::DownloadGame::Res) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    server.clear();
}
