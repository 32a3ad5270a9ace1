// The payment dialog and the purchase dialog over the test main window, in the real web engine
// against the local server: the payment page's load and reload, the order polling and its
// states, what closing does after a paid or unpaid order, the sample store's payment end to end
// through the main window's opener, and the purchase page with its titles.
#include "KivPayDialog.h"
#include "PurchaseDialog.h"

#include "AppEnvironment.h"
#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "DevServer.h"
#include "ServedDialogTest.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MainWindowViewModel.h"
#include "RecordingWindowDelegate.h"
#include "ModelProvider.h"
#include "ModelSources.h"
#include "MyGamesModel.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "SettingsStore.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

namespace {

constexpr int kWait = 30000;
constexpr char kOrderPath[] = "/app/v1/trade/order";
constexpr int kGameId = 12;
constexpr int kGoodsId = 1;
constexpr int kOrderId = 1001;

class PaymentDialogsTest : public ServedDialogTest
{
public:
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi"), QStringLiteral("web")}); }

protected:
    void SetUp() override
    {
        server->command({{"cmd", "webapi.reset"}});
        server->clear();
        webBase = QString::fromStdString(AppEnvironment::instance().webBaseUrl());
        config.setBridgeObjectName(QStringLiteral("CallBridge"));
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        config.addTrustedOrigin(QUrl(webBase));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
        main = showMainWindow();
        signIn();
    }

    void TearDown() override
    {
        closeClient();
        context.reset();
    }

    static void setOrder(int status)
    {
        server->command({{"cmd", "webapi.order"}, {"order_id", kOrderId}, {"status", status}});
    }

    static int orderRequests() { return server->requestsTo(kOrderPath).size(); }

    static void setChannelReleased(bool released)
    {
        settings::SettingsStore store;
        store.remove(QStringLiteral("setting/channel/release"));
        store.setValue(QStringLiteral("setting/homeEnum"), released ? 1 : 2);
    }

    QString payPage() const { return webBase + QStringLiteral("/pay?order=%1").arg(kOrderId); }

    // A dialog whose page has started loading, polling at a short interval.
    KivPayDialog *openPaying(int intervalMs = 50)
    {
        auto *dialog = new KivPayDialog(kGameId, kGoodsId, kOrderId, main);
        dialog->viewModel()->setQueryInterval(intervalMs);
        QSignalSpy starts(dialog->webView(), &QCefView::loadStart);
        dialog->openPayPage(payPage());
        EXPECT_TRUE(starts.count() || starts.wait(kWait));
        return dialog;
    }

    // The web API exchange carries the session's cookie.
    ModelSources sources;
    QString webBase;
    QCefConfig config;
    std::unique_ptr<QCefContext> context;
    MainWindow *main = nullptr;
};


} // namespace

TEST_F(PaymentDialogsTest, TheHiddenDialogLoadsItsPageAndPollsOnlyFromTheFirstLoadStart)
{
    KivPayDialog dialog(kGameId, kGoodsId, kOrderId, main);
    dialog.viewModel()->setQueryInterval(50);
    EXPECT_FALSE(dialog.isVisible());
    QSignalSpy starts(dialog.webView(), &QCefView::loadStart);
    QSignalSpy loaded(dialog.webView(), &QCefView::loadEnd);
    dialog.openPayPage(payPage());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.reloadTimer()->isActive());
    EXPECT_EQ(orderRequests(), 0) << "no order request before the page starts loading";
    ASSERT_TRUE(starts.count() || starts.wait(kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.reloadTimer()->isActive(); }, kWait))
        << "the reload timer stops once the page loads";
    ASSERT_TRUE(QTest::qWaitFor([] { return orderRequests() >= 2; }, kWait));
    for (const DevServer::Request &request : server->requestsTo(kOrderPath))
        EXPECT_EQ(QUrlQuery(QString::fromUtf8(request.query)).queryItemValue("order_id"), "1001");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("KivPayDialog")));

    // A visible dialog ignores another page.
    dialog.openPayPage(webBase + QStringLiteral("/test/blank"));
    EXPECT_FALSE(dialog.reloadTimer()->isActive());

    // Once the order is final a later load of the page starts no polling again.
    setOrder(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.viewModel()->isFinished(); }, kWait));
    const int before = starts.count();
    dialog.webView()->browserReload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return starts.count() > before; }, kWait));
    EXPECT_FALSE(dialog.viewModel()->queryTimer().isActive());
}

TEST_F(PaymentDialogsTest, OrderStatesEndPollingPaidOrUnpaid)
{
    struct Row
    {
        const char *name;
        int status; // -1: a 500 reply
        bool paid;
        bool finished;
        const char *line; // logged once the status is known
    };
    const Row rows[] = {
        {"paid", 3, true, true, nullptr},
        {"closed", 1, false, true, "Order[12-1-1001]: failed to pay"},
        {"refused", 2, false, true, "Order[12-1-1001]: failed to pay"},
        {"open", 0, false, false, nullptr},
        {"server error", -1, false, false, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server->clear();
        LogCapture log;
        QSignalSpy briefs(ModelProvider::getModel<MyGamesModel>().get(),
                          &MyGamesModel::sigFetchGamesBrief);
        setOrder(std::max(row.status, 0));
        if (row.status < 0)
            server->script("GET", kOrderPath, {500, {}, "{}", false, {}}, 3);
        std::unique_ptr<KivPayDialog> dialog(openPaying());
        const auto &model = dialog->viewModel();
        if (row.finished) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return model->isFinished(); }, kWait));
            // A query sent before the answer may still reach the server; none is sent after it.
            EXPECT_FALSE(model->queryTimer().isActive()) << "polling stopped";
        } else {
            ASSERT_TRUE(QTest::qWaitFor([] { return orderRequests() >= 3; }, kWait));
            EXPECT_TRUE(model->queryTimer().isActive()) << "polling goes on";
        }
        EXPECT_EQ(model->isPaid(), row.paid);
        EXPECT_EQ(briefs.count(), row.paid ? 1 : 0) << "the brief list is asked after payment";
        EXPECT_EQ(log.count("failed to pay"), row.line ? 1 : 0) << log.text();
        if (row.line) {
            EXPECT_TRUE(log.contains(row.line)) << log.text();
        }
    }
}

TEST_F(PaymentDialogsTest, ALateUnpaidStateLeavesAPaidOrderPaid)
{
    setOrder(3);
    std::unique_ptr<KivPayDialog> dialog(openPaying(60000));
    const auto &model = dialog->viewModel();
    model->onQueryTimeout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->isPaid(); }, kWait));
    LogCapture log;
    setOrder(1);
    model->onQueryTimeout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(">>>>>>>>>>>>>>>>>>: 1"); }, kWait));
    EXPECT_TRUE(model->isPaid());
    EXPECT_FALSE(log.contains("failed to pay"));
}

TEST_F(PaymentDialogsTest, ClosingSwitchesToTheGameOnlyAfterAPaidOrder)
{
    struct Row
    {
        const char *name;
        bool paid;
        bool released;
        int releases;
        int switches;
        const char *line;
    };
    const Row rows[] = {
        {"paid, channel kept", true, false, 1, 1, "Pay[12-1-1001]: jump to game"},
        {"paid, channel released", true, true, 0, 1, "Pay[12-1-1001]: jump to game"},
        {"not paid", false, false, 0, 0, "Pay[12-1-1001]: dialog closed without completing order"},
    };
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        setChannelReleased(row.released);
        ASSERT_EQ(repository->isChannelReleased(), row.released);
        setOrder(row.paid ? 3 : 0);
        std::unique_ptr<KivPayDialog> dialog(openPaying(60000));
        if (row.paid) {
            dialog->viewModel()->onQueryTimeout();
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->viewModel()->isPaid(); }, kWait));
        }
        QSignalSpy releases(games.get(), &MyGamesModel::sigReleaseChannel);
        QSignalSpy switches(games.get(), &MyGamesModel::sigSwitchSceneFromElsewhere);
        LogCapture log;
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("closeButton")),
                          Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(releases.count(), row.releases);
        ASSERT_EQ(switches.count(), row.switches);
        if (row.switches) {
            EXPECT_EQ(switches[0][0].value<ui::SceneType>(), ui::SceneTypeGame);
            EXPECT_EQ(switches[0][1].toInt(), kGameId);
        }
        EXPECT_TRUE(repository->isChannelReleased() || !row.paid);
        EXPECT_TRUE(log.contains(row.line)) << log.text();
        EXPECT_FALSE(dialog->viewModel()->queryTimer().isActive());
    }
    setChannelReleased(true);
}

TEST_F(PaymentDialogsTest, APassiveLogoutClosesLikeTheCloseButton)
{
    setOrder(3);
    std::unique_ptr<KivPayDialog> dialog(openPaying(60000));
    dialog->viewModel()->onQueryTimeout();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->viewModel()->isPaid(); }, kWait));
    QSignalSpy switches(ModelProvider::getModel<MyGamesModel>().get(),
                        &MyGamesModel::sigSwitchSceneFromElsewhere);
    emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(switches.count(), 1);
}

TEST_F(PaymentDialogsTest, TheSampleStoresPaymentOpensThePayDialogAndPayingReturnsToTheGame)
{
    RecordingWindowDelegate window;
    MainWindowViewModel openers(window);
    openers.init();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    QSignalSpy switches(games.get(), &MyGamesModel::sigSwitchSceneFromElsewhere);

    // Only web addresses are opened.
    emit games->sigRequestPay(kGameId, kGoodsId, kOrderId, QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(openers.payDialog(), nullptr);

    // The store's "Buy" asks through the bridge for the sample pay page.
    auto *store = new CefViewWidget(webBase + QStringLiteral("/"), nullptr, main);
    store->resize(800, 600);
    store->show();
    QSignalSpy storeLoaded(store, &CefViewWidget::sigLoadSuccess);
    ASSERT_TRUE(storeLoaded.wait(kWait));
    store->executeJavascriptWithResult(
        0, QStringLiteral("document.getElementById('syncGameOrder').click();"), QString(),
        QStringLiteral("c"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openers.payDialog() != nullptr; }, kWait));
    QPointer<KivPayDialog> dialog = openers.payDialog();
    EXPECT_TRUE(dialog->isVisible());
    dialog->viewModel()->setQueryInterval(50);

    // A second request while it is shown changes nothing.
    emit games->sigRequestPay(kGameId, kGoodsId, 1002, payPage());
    EXPECT_EQ(openers.payDialog(), dialog.data());

    QSignalSpy loaded(dialog->webView(), &QCefView::loadEnd);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));
    dialog->webView()->executeJavascriptWithResult(
        0, QStringLiteral("document.getElementById('pay').click();"), QString(),
        QStringLiteral("c"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !switches.isEmpty(); }, kWait));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->viewModel()->isPaid());
    EXPECT_EQ(switches[0][0].value<ui::SceneType>(), ui::SceneTypeGame);
    EXPECT_EQ(switches[0][1].toInt(), kGameId);
    delete store;
}

TEST_F(PaymentDialogsTest, ThePurchaseDialogShowsThePurchasePageUnderItsTitle)
{
    struct Row
    {
        int loggedIn;
        const char *title;
        bool icon;
        const char *shot;
    };
    const Row rows[] = {
        {1, "login-success", true, "PurchaseDialog-loggedIn"},
        {0, "buy-game", false, "PurchaseDialog-buy"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.shot);
        PurchaseDialog dialog(main, row.loggedIn);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("purchaseTitle"))->text(),
                  kivTr(row.title));
        EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("loginContainer"))->size(),
                  QSize(560, 320));
        QSignalSpy loaded(dialog.webView(), &QCefView::loadEnd);
        QSignalSpy addresses(dialog.webView(), &QCefView::addressChanged);
        dialog.showIfHidden();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));
        EXPECT_EQ(addresses.last().at(1).toString(),
                  QString::fromStdString(AppEnvironment::instance().purchasePageUrl()));
        EXPECT_TRUE(saveShot(&dialog, QString::fromLatin1(row.shot)));

        // Shown again: nothing changes; a channel release accepts it, shown or hidden.
        QSignalSpy accepted(&dialog, &KivFloatWidget::accepted);
        dialog.showIfHidden();
        EXPECT_EQ(accepted.count(), 0);
        ModelProvider::getModel<MyGamesModel>()->releaseChannel();
        EXPECT_EQ(accepted.count(), 1);
        EXPECT_FALSE(dialog.isVisible());
        ModelProvider::getModel<MyGamesModel>()->releaseChannel();
        EXPECT_EQ(accepted.count(), 2);
        EXPECT_FALSE(dialog.isVisible());
    }
}
