// The running client's game scene as a player meets it, against the local platform server: the
// store page's "Library" button, the signed-out page and its sign-in through the account SDK,
// game 42's page with its panels, its state button's download, and the way back to a game's page
// after paying on the sample pay page.
#include "TestClient.h"

#include "DevServer.h"
#include "GameStateModel.h"
#include "H5ButtonWidget.h"
#include "H5GamesWidget.h"
#include "KivCountDownWidget.h"
#include "KivGameStateButton.h"
#include "KivGameWidget.h"
#include "KivGameWidgetWrapper.h"
#include "KivGamesWidget.h"
#include "KivMainViewManager.h"
#include "KivNoLoginWidget.h"
#include "KivPayDialog.h"
#include "KivPayDialogViewModel.h"
#include "KivQuickAccessWidget.h"
#include "KivToast.h"
#include "LogCapture.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "OwnProcess.h"
#include "SandboxHome.h"
#include "SaveShot.h"
#include "ServiceSettings.h"
#include "UserSessionModel.h"
#include "WebviewWrapper.h"
#include "news/KivNewsWidget.h"
#include "svgbutton/KivBasePushButton.h"

#include <VarskBase/VarskStub.h>

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 60000;
constexpr int kLibraryGame = 42;
// The sample store's "Buy" pays for the catalogue's first game.
constexpr int kBoughtGame = 12;

// A home of its own: an earlier client of the binary leaves its settings and games behind.
class RunningClientTest : public SandboxHomeTest
{
protected:
    // In the case's own process (inOwnProcess), before its client starts.
    void startServer()
    {
        varskStubReset();
        startServerWithConfiguration(server);
        ServiceSettings::setValue(QStringLiteral("service/varsk/accountHost"),
                                  QStringLiteral("127.0.0.1:%1").arg(server.httpsPort()));
    }

    void TearDown() override
    {
        varskStubReset();
        SandboxHomeTest::TearDown();
    }

    void signInDownloadAndPay();

    // The first shown widget of that class on the main window; null while none is.
    template<class Widget>
    static Widget *shown(const QWidget *main)
    {
        for (Widget *widget : main->findChildren<Widget *>()) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    // Presses a button of a web page, as the player's click on it would.
    static void press(QCefView *view, const char *buttonId)
    {
        view->executeJavascriptWithResult(
            0, QStringLiteral("document.getElementById('%1').click();").arg(buttonId), QString(),
            QStringLiteral("press %1").arg(buttonId));
    }

    DevServer server;
};

TEST_F(RunningClientTest, LibrarySignInGame42sPageItsDownloadAndTheReturnAfterPaying)
{
    inOwnProcess([this] { signInDownloadAndPay(); });
}

void RunningClientTest::signInDownloadAndPay()
{
    startServer();
    TestClient client({});
    client.app().initialize();
    LogCapture &log = client.log();
    client.app().afterCheckVersion();
    MainWindow *main = getMainWindow();
    ASSERT_NE(main, nullptr);
    main->resize(1280, 800);
    auto *store = main->findChild<WebviewWrapper *>();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log.contains("[ws] receive js ready signal"); }, kWaitMs))
        << log.text();

    // The store's "Library" opens the game scene, where a signed-out player is asked to sign in.
    press(store->view(), "library");
    KivNoLoginWidget *signedOut = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (signedOut = shown<KivNoLoginWidget>(main)); }, kWaitMs));
    EXPECT_TRUE(main->isGameScene());
    EXPECT_FALSE(store->isVisible());

    // Its button opens the sign-in, which the account SDK takes with the player's credentials.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return log.contains("Varsk: init finished with code"); }, kWaitMs));
    ASSERT_EQ(varskStubScript(R"({"credentials": {"account": "player@example.org",
                                                  "password": "player-pass-1"}})"),
              0);
    auto *signIn = signedOut->findChild<KivBasePushButton *>();
    ASSERT_NE(signIn, nullptr);
    QTest::mouseClick(signIn, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->findChild<LoginDialog *>(); }, kWaitMs));
    const auto session = ModelProvider::getModel<UserSessionModel>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->isLogin(); }, kWaitMs)) << log.text();

    // The library brings the games strip and game 42's native page with its panels.
    KivGameWidget *page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            page = shown<KivGameWidget>(main);
            return page && page->gameId() == kLibraryGame;
        },
        kWaitMs))
        << log.text();
    EXPECT_NE(shown<KivNewsWidget>(page), nullptr);
    EXPECT_NE(shown<KivQuickAccessWidget>(page), nullptr);
    EXPECT_NE(page->findChild<KivCountDownWidget *>(), nullptr);
    KivGameStateButton *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            button = shown<KivGameStateButton>(page);
            return button && button->isEnabled();
        },
        kWaitMs));
    // The picture once the sign-in's toast has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown<ToastDialog>(main); }, kWaitMs));
    EXPECT_TRUE(saveShot(main, QStringLiteral("RunningClient-GameScene")));

    // The player's click on the button downloads the game, and the server checks the download.
    // The install dialog refuses every folder of the sandbox's home, whose path has a dot: the
    // folder is set as the dialog stores the player's choice.
    ModelProvider::getModel<GameStateModel>()->setGameInstallDir(
        kLibraryGame, QDir::home().filePath(QStringLiteral("Games/NativeHarbor")));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server.requestsTo("/app/v1/game_library/app/download_check").isEmpty(); },
        kWaitMs))
        << log.text();

    // Back in the store (the title dock's store tab asks the library for the store scene), the
    // player buys a game and pays on the sample pay page: the game's page shows.
    const auto games = ModelProvider::getModel<MyGamesModel>();
    emit games->sigSwitchScene(ui::SceneTypeStore);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->isVisible(); }, kWaitMs));
    press(store->view(), "syncGameOrder");
    KivPayDialog *pay = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (pay = shown<KivPayDialog>(main)); }, kWaitMs));
    pay->viewModel()->setQueryInterval(50);
    // "Pay" is pressed on the pay page once it has loaded (a press before that finds no button).
    QObject::connect(pay->webView(), &QCefView::loadEnd, pay,
                     [pay] { press(pay->webView(), "pay"); });
    press(pay->webView(), "pay");
    auto *stack = main->findChild<KivGameWidgetWrapper *>();
    ASSERT_NE(stack, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !pay->isVisible() && main->isGameScene() && stack->isVisible()
                   && stack->currentGameId() == kBoughtGame && stack->webPage()->isVisible();
        },
        kWaitMs))
        << log.text();
    EXPECT_TRUE(pay->viewModel()->isPaid());
    EXPECT_FALSE(store->isVisible());
    // The web games' page shows the bought game's launch area under the strip (once the page
    // has laid the area out, which may come after the page itself shows).
    EXPECT_TRUE(stack->strip()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QWidget *area = stack->webPage()->launchArea(kBoughtGame);
            return area && area->isVisible();
        },
        kWaitMs));
}

} // namespace
