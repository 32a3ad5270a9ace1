/*
 * Starts a local server and the web runtime once per suite, then brings the server, the session
 * and the library models to a known state before each case. SetUp resets the server, signs in with
 * a code the server hands out, waits for three library replies and empties the request log, so a
 * case counts only its own requests. Waiting runs the event loop, since replies arrive through it.
 * The server is shared by the cases of a suite, so whatever a case changes there must be undone by
 * the next SetUp.
 */
#include "MenuTest.h"

#include "KivMenuDownloadItem.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "UserSessionModel.h"
#include "http.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QThreadPool>

const QByteArray MenuTest::kUnread = "/app/v1/message_box/unread";
const QByteArray MenuTest::kMarkRead = "/app/v1/message_box/message/mark_read";
const QByteArray MenuTest::kInteractive = "/message/interactive";
std::unique_ptr<DevServer> MenuTest::server;
std::unique_ptr<QCefContext> MenuTest::s_web;

namespace {

QCefConfig &webConfig()
{
    // The web context is given a pointer to this object, so it has to outlive s_web; a function
    // static lasts until the process ends.
    static QCefConfig config;
    return config;
}

} // namespace

void MenuTest::SetUpTestSuite()
{
    DialogTest::SetUpTestSuite();
    // A process reads the service hosts once: the server starts before any case runs.
    server = std::make_unique<DevServer>();
    ASSERT_TRUE(server->startWithSettings({QStringLiteral("web"), QStringLiteral("webapi")}))
        << server->errorString().toStdString();
    ASSERT_TRUE(HTTP::globalInit());
    webConfig().setCachePath(QDir::homePath() + QStringLiteral("/menu-tests-cache"));
    webConfig().addTrustedOrigin(QUrl(server->httpsUrl(QStringLiteral("/"))));
    s_web = std::make_unique<QCefContext>(qApp, 0, nullptr, &webConfig());
}

void MenuTest::TearDownTestSuite()
{
    // Reverse order of creation: the web context goes while the server its pages load from is
    // still up.
    s_web.reset();
    server.reset();
}

void MenuTest::SetUp()
{
    server->command({{"cmd", "webapi.reset"}});
    server->command({{"cmd", "web.interactive"}, {"failing", false}});
    const QString code = server->command({{"cmd", "webapi.login_code"}}).value("code").toString();
    bool answered = false;
    ModelProvider::getModel<UserSessionModel>()->login(
        {code.toStdString(), std::string(), std::string(), std::string()},
        [&](ModelResult, UserSession::Login::Res) { answered = true; });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(ModelProvider::getModel<UserSessionModel>()->isLogin());

    const auto games = ModelProvider::getModel<MyGamesModel>();
    int replies = 0;
    games->getInstalledGameListBrief(1, 0, [&](ModelResult, auto) { ++replies; });
    games->getGameLibraryAppForce(202, 1, [&](ModelResult, auto) { ++replies; });
    games->fetchDownloadToolApp(208, [&](ModelResult, auto) { ++replies; });
    ASSERT_TRUE(waitUntil([&] { return replies == 3; }));
    // A record that was not found has gameId -1, so comparing the id proves that the reply really
    // filled the model.
    ASSERT_EQ(games->getDownloadItemInfo(42).gameId, 42);
    ASSERT_TRUE(games->getAppType(202)) << "202 is an emulator game";
    ASSERT_EQ(games->getToolAppDownloadItemInfo(208).gameId, 208);
    settle();
    server->clear();
    showMainWindow();
}

void MenuTest::TearDown()
{
    // Events delivered by the first pass may start new requests; the second pass ends those.
    settle();
    settle();
}

bool MenuTest::waitUntil(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 30000);
}

void MenuTest::settle()
{
    // The order matters: the pool's work ends first, so what it posted is in the queue when the
    // events are sent.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

std::unique_ptr<KivMenuDownloadItem> MenuTest::newItem(int gameId, bool isToolApp)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    GameItemInfo info = isToolApp ? games->getToolAppDownloadItemInfo(gameId)
                                  : games->getDownloadItemInfo(gameId);
    if (info.gameId == -1)
        info = {gameId, {}, {}, QStringLiteral("Game %1").arg(gameId), {}};
    return std::make_unique<KivMenuDownloadItem>(info, isToolApp);
}
