// The store page host, the store view and the light view in the real engine, against the local
// server's web site (tools/devserver/roles/web): what the player sees while the store loads,
// fails, never reports "jsReady" or is asked for another address; load results as signals; the
// partner shop's completion; the account SDK's bridge script in the light view.
#include "AppEnvironment.h"
#include "AppModels.h"
#include "CefViewLighter.h"
#include "CefViewWidget.h"
#include "GlobalSignalModel.h"
#include "MyGamesModel.h"
#include "NetworkErrorPage.h"
#include "QCefContext.h"
#include "QCefSetting.h"
#include "QuickUtil.h"
#include "WebviewWrapper.h"

#include "DevServer.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QDir>
#include <QSettings>
#include <QThreadPool>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper limit in milliseconds for a single wait. The waits end as soon as their condition holds,
// so a large value costs time only when a test fails.
constexpr int kWait = 30000;

// The local server plays the web site only.
class StorePageTest : public SandboxTest
{
protected:
    // The order matters. The server has to run before the store address is read, the config has to
    // be complete before the context is built from it, and the registry is made before any test
    // asks ModelProvider for a model.
    void SetUp() override
    {
        // Qt applies setPath only to QSettings objects created afterwards, so this comes first.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("config"));
        ASSERT_TRUE(server.startWithSettings({QStringLiteral("web")}))
            << server.errorString().toStdString();
        registry = std::make_unique<ModelProvider>(createAppModel);
        storeUrl = QString::fromStdString(AppEnvironment::instance().webBaseUrl());
        config.setBridgeObjectName(QStringLiteral("CallBridge"));
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        config.addTrustedOrigin(QUrl(storeUrl));
        // The context receives a pointer to `config`, not a value. `config` is a member declared
        // before `context`, so it is still alive when the context is destroyed.
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
        // The handler captures the fixture, so TearDown has to remove it before the fixture goes
        // away.
        QuickUtil::setToastHandler(
            [this](int kind, const QString &text) { toasts << qMakePair(kind, text); });
    }

    // Takes things down from the user to the used: the wrapper with its web view goes before the
    // engine context, and the models go last.
    void TearDown() override
    {
        wrapper.reset();
        QuickUtil::setToastHandler(nullptr);
        context.reset();
        // Pool tasks may still be running for the models. They finish here, and the next line
        // delivers the events they posted to this thread while the registry is still filled.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        registry->clear();
    }

    // A shown wrapper on `url` with shortened intervals and a clock the test moves.
    WebviewWrapper *openWrapper(const QString &url, WebviewWrapper::Timing timing = {})
    {
        // The default value serves as the mark for "not set". A test that passes another value,
        // such as 600000, keeps it, while passing the default explicitly also gives 300 ms.
        if (timing.jsReadyWatchdogMs == WebviewWrapper::kJsReadyWatchdogMs)
            timing.jsReadyWatchdogMs = 300;
        // The lambda reads the member at each call, so `now += 50` in a test moves the wrapper's
        // time by exactly 50 ms, however slowly the engine runs.
        timing.clock = [this] { return now; };
        // On a second call the new wrapper is built first and the previous one is destroyed by the
        // assignment. Pointers returned earlier are then dangling.
        wrapper = std::make_unique<WebviewWrapper>(url, timing);
        wrapper->resize(800, 600);
        wrapper->show();
        return wrapper.get();
    }

    // Routes the store's "jsReady" to the wrapper, as the main window does.
    void routeJsReady()
    {
        // Call this after openWrapper. The wrapper is the connection's context object, so Qt drops
        // the connection when a later openWrapper replaces it, and the new wrapper needs its own
        // call.
        const auto hub = ModelProvider::getModel<GlobalSignalModel>();
        QObject::connect(hub.get(), &GlobalSignalModel::sigJsReady, wrapper.get(),
                         [this](bool ready) {
                             if (ready)
                                 wrapper->onJsReady();
                         });
    }

    bool waitForIndex(int index)
    {
        // qWaitFor runs the event loop between its checks, which lets the page load go on. It
        // returns false when kWait runs out.
        return QTest::qWaitFor([&] { return wrapper->currentIndex() == index; }, kWait);
    }

    bool waitForRequests(const QByteArray &path, int count)
    {
        // The comparison is "at least", so an unexpected extra request does not make the wait time
        // out. Tests that need an exact number compare the size afterwards.
        return QTest::qWaitFor([&] { return server.requestsTo(path).size() >= count; }, kWait);
    }

    // A page without any script, so it cannot report "jsReady". The status stays at the Reply's
    // default, and tests that need a failure or a held reply change the returned object.
    static DevServer::Reply plainPage(const QByteArray &body = "<!doctype html><p>plain</p>")
    {
        DevServer::Reply reply;
        // "no-store" keeps the engine from answering a repeated load out of its cache. Without it
        // the request counts would no longer equal the page loads.
        reply.headers = {{"Content-Type", "text/html"}, {"Cache-Control", "no-store"}};
        reply.body = body;
        return reply;
    }

    DevServer server;
    std::unique_ptr<ModelProvider> registry;
    QString storeUrl;
    QCefConfig config;
    std::unique_ptr<QCefContext> context;
    std::unique_ptr<WebviewWrapper> wrapper;
    QList<QPair<int, QString>> toasts;
    // Milliseconds, read through `timing.clock`. The value moves only when a test adds to it.
    qint64 now = 1'000'000;
};

} // namespace

TEST_F(StorePageTest, StoreShowsThePlaceholderThenTheViewAfterItsPageIsReady)
{
    // Created before the wrapper, so lines logged while the page loads are captured too.
    LogCapture log;
    openWrapper(storeUrl);
    routeJsReady();
    // Checked before the first wait, so the end of the load has not been handled yet.
    EXPECT_EQ(wrapper->currentIndex(), WebviewWrapper::kPlaceholderIndex);
    ASSERT_TRUE(waitForIndex(WebviewWrapper::kViewIndex)) << log.text();
    // Waited for separately, so the test does not depend on whether the view or the ready signal
    // comes first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("[ws] receive js ready signal"); }, kWait));
    EXPECT_EQ(server.requestsTo("/").size(), 1);
    EXPECT_FALSE(log.contains("jsReady not received")) << log.text();
    EXPECT_TRUE(log.contains("[cef] webview invalidRetryTimer"));
}

TEST_F(StorePageTest, AStoreThatNeverReportsReadyIsReloadedTwiceThenShowsTheErrorPage)
{
    // Three loads are expected, the first and two reloads, and this page serves for them. As it
    // has no script, the 300 ms watchdog runs out after every one of them.
    server.script("GET", "/", plainPage(), 3);
    LogCapture log;
    openWrapper(storeUrl);
    routeJsReady();
    ASSERT_TRUE(waitForIndex(WebviewWrapper::kErrorPageIndex)) << log.text();
    EXPECT_EQ(server.requestsTo("/").size(), 3);
    EXPECT_EQ(log.count("reload ignore cache (retry"), 2);
    EXPECT_TRUE(log.contains("[cef] jsReady still not received after 2 reloads, switch to error page"));
}

TEST_F(StorePageTest, AFailedStoreShowsTheErrorPageAndRetryReloadsIt)
{
    DevServer::Reply failure = plainPage("<!doctype html><p>broken</p>");
    failure.status = 500;
    // The failure is scripted for one request. The retry's request is the second one and gets the
    // site's own page, which is why the view can appear at the end.
    server.script("GET", "/", failure);
    openWrapper(storeUrl);
    routeJsReady();
    ASSERT_TRUE(waitForIndex(WebviewWrapper::kErrorPageIndex));

    QSignalSpy reconnected(wrapper.get(), &WebviewWrapper::sigReconnectClicked);
    // Both lookups go by type and search the whole subtree, so renaming the button does not
    // matter, but a second QPushButton on the error page could be found instead.
    auto *retry = wrapper->findChild<NetworkErrorPage *>()->findChild<QPushButton *>();
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_EQ(reconnected.count(), 1);
    // mouseClick delivers the click synchronously. The placeholder is checked before the event
    // loop can bring the result of the reload.
    EXPECT_EQ(wrapper->currentIndex(), WebviewWrapper::kPlaceholderIndex);
    ASSERT_TRUE(waitForIndex(WebviewWrapper::kViewIndex));
    // One failed load and one retry.
    EXPECT_EQ(server.requestsTo("/").size(), 2);
}

TEST_F(StorePageTest, WithoutTheErrorPageAFailureKeepsTheView)
{
    openWrapper(storeUrl);
    // Turns off the switch to the error page, so the later failure has to leave the current page
    // of the wrapper alone.
    wrapper->setWrapperFlag(false);
    routeJsReady();
    ASSERT_TRUE(waitForIndex(WebviewWrapper::kViewIndex));

    DevServer::Reply failure = plainPage();
    failure.status = 500;
    server.script("GET", "/detail", failure);
    QSignalSpy failed(wrapper->view(), &CefViewWidget::sigLoadError);
    // Moves the clock far past the interval in which a second navigation is dropped, so openDetail
    // really loads.
    now += 1000;
    wrapper->openDetail(7, true);
    ASSERT_TRUE(failed.wait(kWait));
    // The load did fail, as the spy shows, yet the index is unchanged.
    EXPECT_EQ(wrapper->currentIndex(), WebviewWrapper::kViewIndex);
    ASSERT_EQ(server.requestsTo("/detail").size(), 1);
    // The address is built from both arguments: 7 becomes "appid=7", and the true flag goes with
    // "from=search".
    EXPECT_EQ(server.requestsTo("/detail").first().query, QByteArray("appid=7&from=search"));
}

TEST_F(StorePageTest, NavigationsCloseTogetherAreDroppedAndOnesDuringALoadWaitForItsEnd)
{
    DevServer::Reply held = plainPage();
    // The server keeps this reply back until release("store") is called, which holds the wrapper
    // in its loading state for as long as the test needs.
    held.hold = QStringLiteral("store");
    server.script("GET", "/", held);
    LogCapture log;
    WebviewWrapper::Timing unwatched;
    // With the short default watchdog the wrapper would reload the page during the test and change
    // the number of load ends counted below.
    unwatched.jsReadyWatchdogMs = 600000; // the page never reports "jsReady"
    openWrapper(storeUrl, unwatched);
    ASSERT_TRUE(waitForRequests("/", 1));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("store")));

    // While the store loads: the address waits; one 50 ms later is dropped, one later replaces it.
    QSignalSpy ended(wrapper.get(), &WebviewWrapper::loadEnd);
    // In the test's clock the three calls come at 0, 50 and 151 ms. The third is more than 100 ms
    // after both earlier ones, so it counts whichever of them the interval is measured from.
    wrapper->navigateToUrl(storeUrl + QStringLiteral("/test/blank"));
    now += 50;
    wrapper->navigateToUrl(storeUrl + QStringLiteral("/test/probe"));
    now += 101;
    wrapper->navigateToUrl(storeUrl + QStringLiteral("/test/second"));
    EXPECT_TRUE(log.contains("navigateToUrl: current state is not ready."));
    server.release(QStringLiteral("store"));
    // The first end belongs to the released store page, the second to the waiting address, which
    // the wrapper loads without another call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 2; }, kWait)) << log.text();
    EXPECT_EQ(server.requestsTo("/test/second").size(), 1);
    EXPECT_TRUE(log.contains("autoNavigate: about to navigate to " + storeUrl.toStdString()
                             + "/test/second"));

    // Once ready, the first of two calls 50 ms apart loads.
    now += 1000;
    wrapper->navigateToUrl(storeUrl + QStringLiteral("/detail?appid=1"));
    now += 50;
    wrapper->navigateToUrl(storeUrl + QStringLiteral("/test/probe"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 3; }, kWait));
    EXPECT_EQ(server.requestsTo("/detail").size(), 1) << log.text();
    // Neither address reached the server: the first was replaced while it waited, and the other
    // was dropped both times.
    EXPECT_TRUE(server.requestsTo("/test/blank").isEmpty());
    EXPECT_TRUE(server.requestsTo("/test/probe").isEmpty());
}

TEST_F(StorePageTest, OnlyTheStoreIsReloadedByTheRetryTimerAndWatchedForReadiness)
{
    DevServer::Reply held = plainPage();
    held.hold = QStringLiteral("page");
    server.script("GET", "/test/blank", held);
    held.hold = QStringLiteral("store");
    server.script("GET", "/", held);
    LogCapture log;

    // Another page, still loading: the retry timer's tick does not reload it.
    openWrapper(storeUrl + QStringLiteral("/test/blank"));
    ASSERT_TRUE(waitForRequests("/test/blank", 1));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("page")));
    // The timer's slot is called directly, so the test need not wait for a tick. The reply is
    // still held, so a reload would show up as a second request.
    wrapper->onRetryLoadingStorePage();
    server.release(QStringLiteral("page"));
    ASSERT_TRUE(waitForIndex(WebviewWrapper::kViewIndex));
    EXPECT_EQ(server.requestsTo("/test/blank").size(), 1);
    EXPECT_FALSE(log.contains("start jsReady watchdog"));

    // The store, still loading: the tick reloads it.
    openWrapper(storeUrl);
    // openWrapper has replaced the first wrapper, so requests to "/" from here on come from the
    // store's wrapper.
    ASSERT_TRUE(waitForRequests("/", 1));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("store")));
    wrapper->onRetryLoadingStorePage();
    // The second request arrives while the reply to the first is still held, so it can only come
    // from the tick.
    ASSERT_TRUE(waitForRequests("/", 2));
    server.release(QStringLiteral("store"));
}

TEST_F(StorePageTest, AnExpiredCertificateWarnsAndLeavesThePageAsItIs)
{
    const QString expired = server.httpsUrl(QStringLiteral("/test/blank"),
                                            QStringLiteral("expired.localhost"));
    openWrapper(expired);
    // Attached after the wrapper is shown but before the event loop is run by the wait.
    QSignalSpy dates(wrapper->view(), &CefViewWidget::sigCertDateInvalid);
    ASSERT_TRUE(dates.wait(kWait));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], qMakePair(2, QStringLiteral("cef_system_time_error")));
    // A certificate date error leads neither to the error page nor to the view, so the placeholder
    // stays.
    EXPECT_EQ(wrapper->currentIndex(), WebviewWrapper::kPlaceholderIndex);
}

TEST_F(StorePageTest, LoadEndCodesBecomeTheViewsSignals)
{
    struct Case
    {
        int code;
        int successes;
        int errors;
        bool reloads;
    };
    // 200 gives a success and 403 an error. 404 gives no signal at all, and -3 gives no signal but
    // loads the address again.
    const Case cases[] = {{200, 1, 0, false}, {403, 0, 1, false}, {404, 0, 0, false},
                          {-3, 0, 0, true}};
    // Both views are children of this local window, so they are destroyed at the end of the test
    // body, before TearDown releases the engine context.
    QWidget window;
    window.resize(400, 300);
    auto *store = new CefViewWidget(storeUrl + QStringLiteral("/test/blank"), nullptr, &window);
    auto *light = new CefViewLighter(storeUrl + QStringLiteral("/test/second"), nullptr, &window);
    QSignalSpy storeLoaded(store, &CefViewWidget::sigLoadSuccess);
    QSignalSpy lightLoaded(light, &CefViewLighter::sigLoadSuccess);
    window.show();
    // The real loads have to end first. Their own success signals would otherwise be counted by
    // the spies created in the loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storeLoaded.count() && lightLoaded.count(); }, kWait));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        QSignalSpy storeSuccess(store, &CefViewWidget::sigLoadSuccess);
        QSignalSpy storeError(store, &CefViewWidget::sigLoadError);
        QSignalSpy lightSuccess(light, &CefViewLighter::sigLoadSuccess);
        QSignalSpy lightError(light, &CefViewLighter::sigLoadError);
        // Counted before the calls, so a reload shows as exactly one more request than before.
        const int blank = server.requestsTo("/test/blank").size();
        const int second = server.requestsTo("/test/second").size();
        // The result handlers are called directly with the code, so the signals can be counted at
        // once. Only the reload goes through the engine and needs a wait.
        store->vOnLoaded(c.code);
        light->vOnLoaded(c.code);
        EXPECT_EQ(storeSuccess.count(), c.successes);
        EXPECT_EQ(storeError.count(), c.errors);
        EXPECT_EQ(lightSuccess.count(), c.successes);
        EXPECT_EQ(lightError.count(), c.errors);
        EXPECT_TRUE(store->isVisible());
        if (c.reloads) {
            EXPECT_TRUE(waitForRequests("/test/blank", blank + 1));
            EXPECT_TRUE(waitForRequests("/test/second", second + 1));
        }
    }
}

TEST_F(StorePageTest, LightViewCarriesTheAccountPagesParentPinMessage)
{
    QWidget window;
    auto *light = new CefViewLighter(storeUrl + QStringLiteral("/test/probe?postMsg=600"), nullptr,
                                     &window);
    // The two values are set on the view, not in the page's address, and they come back as the
    // arguments of the signal. They have to be in place before the page sends its message.
    light->setProperty("action_key", QStringLiteral("buy"));
    light->setProperty("action_data", QStringLiteral("{\"goods\":3}"));
    QSignalSpy actions(ModelProvider::getModel<MyGamesModel>().get(),
                       &MyGamesModel::sigChieldCtrlAction);
    window.show();
    ASSERT_TRUE(actions.wait(kWait));
    EXPECT_EQ(actions[0][0].toString(), QStringLiteral("buy"));
    EXPECT_EQ(actions[0][1].toString(), QStringLiteral("{\"goods\":3}"));
}

TEST_F(StorePageTest, ThePartnerShopsCompletionReturnsToTheGame)
{
    QWidget window;
    auto *light = new CefViewLighter(storeUrl + QStringLiteral("/hybird/"), nullptr, &window);
    auto *store = new CefViewWidget(storeUrl + QStringLiteral("/hybird/"), nullptr, &window);
    QSignalSpy lightReturned(light, &CefViewLighter::sigReturnToGame);
    QSignalSpy storeReturned(store, &CefViewWidget::sigReturnToGame);
    QSignalSpy lightLoaded(light, &CefViewLighter::sigLoadSuccess);
    QSignalSpy storeLoaded(store, &CefViewWidget::sigLoadSuccess);
    window.show();
    // The script below looks up an element of the page, so both documents must be loaded before it
    // runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lightLoaded.count() && storeLoaded.count(); }, kWait));
    const QString click = QStringLiteral("document.getElementById('done').click();");
    light->executeJavascriptWithResult(0, click, QString(), QStringLiteral("c"));
    store->executeJavascriptWithResult(0, click, QString(), QStringLiteral("c"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lightReturned.count() && storeReturned.count(); },
                                kWait));
    // The wait above accepts one or more signals. These checks make sure that one click does not
    // return to the game twice.
    EXPECT_EQ(lightReturned.count(), 1);
    EXPECT_EQ(storeReturned.count(), 1);
}
