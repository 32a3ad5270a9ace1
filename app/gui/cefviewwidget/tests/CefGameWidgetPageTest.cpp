// The game web page in the real engine, on the local server's probe page: the readiness check,
// the page reload request, the JS-error reload, web-command links and new windows; and on the
// server's platform game page.
#include "CefGameWidget.h"
#include "LinkRecorder.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "QCefSetting.h"
#include "ServerModelTest.h"
#include "ShellLayer.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The fixture runs a CefGameWidget in a real engine context against the local HTTPS server.
// SetUp() prepares the config, the context and a scripted shell; a test then calls open(), which
// waits for the first load, and run(), which executes script in the page and waits for its value.
// The helpers share the widget pointer, the spies and the script counter, so open() has to come
// before run(), and a test that deletes the widget itself must also null the pointer.
class CefGameWidgetPageTest : public ServerModelTest
{
protected:
    void SetUp() override
    {
        ServerModelTest::SetUp();
        config.setBridgeObjectName(QStringLiteral("CallBridge"));
        config.setCachePath(path("cef-cache"));
        config.addTrustedOrigin(QUrl(trustedUrl({})));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
        // The scripted layer records file-open requests, which tests read back through opens(). It
        // is installed as the process-wide instance, so TearDown() has to take it out again.
        shell = std::make_shared<platform::ScriptedShellLayer>(0);
        platform::ShellLayer::setInstance(shell);
    }

    void TearDown() override
    {
        // The widget goes before the engine context it lives in. Deleting a null pointer does
        // nothing, so this also holds for a test that has already deleted its widget and cleared
        // the pointer.
        delete widget;
        context.reset();
        platform::ShellLayer::setInstance(nullptr);
        ServerModelTest::TearDown();
    }

    QString trustedUrl(const QString &pathAndQuery) const
    {
        return server.httpsUrl(pathAndQuery, QStringLiteral("127.0.0.1"));
    }

    // A shown game page on `url` with short intervals; its spies record from the start.
    void open(const QString &url)
    {
        CefGameWidgetViewModel::Intervals intervals;
        intervals.readinessCheck = 1;
        // This wait must be long enough for a real page to answer through the engine; the case
        // without an answer has to sit it out in full before its error signal comes.
        intervals.readinessAnswer = 300;
        intervals.jsErrorReload = 10;
        widget = new CefGameWidget(url, nullptr, nullptr, intervals);
        widget->resize(800, 600);
        h5Success = std::make_unique<QSignalSpy>(widget, &CefGameWidget::sigH5LoadSuccess);
        h5Error = std::make_unique<QSignalSpy>(widget, &CefGameWidget::sigH5LoadError);
        loaded = std::make_unique<QSignalSpy>(widget, &CefGameWidget::sigLoadSuccess);
        widget->show();
        ASSERT_TRUE(waitUntil([&] { return loaded->count() > 0; }));
    }

    // Runs `code` as a function body in the page and returns its value.
    QVariant run(const QString &code)
    {
        // A fresh context per call, "test-1", "test-2" and so on, lets the handler below ignore
        // answers to earlier scripts and to the widget's own ones, such as the readiness check.
        const QString context = QStringLiteral("test-%1").arg(++scripts);
        std::optional<QVariant> result;
        // The handler is connected before the script is sent, so a quick answer cannot be missed.
        const auto connection = QObject::connect(
            widget, &QCefView::reportJavascriptResult,
            [&](int, qint64, const QString &answered, const QVariant &value) {
                if (answered == context)
                    result = value;
            });
        EXPECT_TRUE(widget->executeJavascriptWithResult(0, code, {}, context));
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); })) << code.toStdString();
        // The handler captures the locals `context` and `result` by reference, so it must be
        // disconnected before they go out of scope.
        QObject::disconnect(connection);
        // Without an answer the test is already marked as failed, and the caller gets an invalid
        // QVariant instead of reading an empty optional.
        return result.value_or(QVariant());
    }

    // The path is matched without its query, so "/test/probe?check=true&reload=false" counts as
    // one request here.
    int probeRequests() { return server.requestsTo("/test/probe").size(); }

    QCefConfig config;
    std::unique_ptr<QCefContext> context;
    std::shared_ptr<platform::ScriptedShellLayer> shell;
    CefGameWidget *widget = nullptr;
    std::unique_ptr<QSignalSpy> h5Success;
    std::unique_ptr<QSignalSpy> h5Error;
    std::unique_ptr<QSignalSpy> loaded;
    int scripts = 0;
};

// The probe page's query sets its answer: true must give the success signal and false the error
// signal. With an empty query the page never answers, so the error signal comes from the expired
// wait, which also leaves the "Js not Return" line in the log.
TEST_F(CefGameWidgetPageTest, ReadinessCheckAnswersFromThePage)
{
    const struct
    {
        const char *query;
        bool ready;
        bool notReturned;
    } cases[] = {
        {"check=true", true, false},
        {"check=false", false, false},
        {"", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        LogCapture log;
        open(trustedUrl(QStringLiteral("/test/probe?") + c.query));
        // The references point into the spies that open() has just created; the next open()
        // replaces those, so they are good for one round only.
        QSignalSpy &expected = c.ready ? *h5Success : *h5Error;
        ASSERT_TRUE(waitUntil([&] { return expected.count() == 1; }));
        // The answer wait ends after the answer: a second result would be there by now.
        ASSERT_TRUE(waitUntil([&] {
            return log.contains("LoadResources WebGame: Js not Return") || !c.notReturned;
        }));
        QSignalSpy &other = c.ready ? *h5Error : *h5Success;
        EXPECT_EQ(other.count(), 0);
        EXPECT_EQ(log.contains("LoadResources WebGame: Js not Return"), c.notReturned);
        delete widget;
        // The pointer is cleared because TearDown() deletes it again.
        widget = nullptr;
    }
}

// With reload=false the page answers the reload request with a refusal, so the widget has to load
// the page itself: the load count and the server's request count both go from 1 to 2.
TEST_F(CefGameWidgetPageTest, PageThatDeclinesTheReloadRequestIsReloaded)
{
    open(trustedUrl(QStringLiteral("/test/probe?check=true&reload=false")));
    ASSERT_EQ(probeRequests(), 1);
    widget->reloadPage();
    ASSERT_TRUE(waitUntil([&] { return loaded->count() == 2; }));
    EXPECT_EQ(probeRequests(), 2);
}

TEST_F(CefGameWidgetPageTest, MissingScriptReloadsWithoutCacheAtMostTwice)
{
    // The capture starts before open(), since the first script error can be logged while the page
    // is still loading.
    LogCapture log;
    open(trustedUrl(QStringLiteral("/test/probe?check=true&missingScript=1")));
    // The limit message appears only when the third load fails too: load 1 fails and reload 1
    // follows, load 2 fails and reload 2 follows, load 3 fails and is left alone. Waiting for it
    // means that the counts below are final.
    ASSERT_TRUE(waitUntil([&] {
        return log.contains("max retries (2) reached, skipping reload");
    })) << log.text();
    EXPECT_EQ(probeRequests(), 3) << "the first load and two reloads";
    EXPECT_EQ(log.count("vBrowserReloadIgnoreCache: triggering reload without cache"), 2);
}

TEST_F(CefGameWidgetPageTest, CommandLinksRunOnlyFromTrustedPages)
{
    const QString file = writeFile("native.txt", "x");
    // The path is encoded once for the command and the whole command once more for the probe's
    // query. A slash becomes %2F and then %252F, so the link in the page still holds an encoded
    // path after the query has been decoded.
    const QString command = QStringLiteral("zorvagame://open_native_file?path=")
                            + QUrl::toPercentEncoding(file);
    const QString query = QStringLiteral("/test/probe?check=true&command=")
                          + QUrl::toPercentEncoding(command);

    open(trustedUrl(query));
    run(QStringLiteral("document.getElementById('command').click();"));
    ASSERT_TRUE(waitUntil([&] { return !shell->opens().isEmpty(); }));
    EXPECT_EQ(shell->opens().first().file, file);
    // A command link must not navigate: the page that was clicked is still the one loaded.
    EXPECT_EQ(run(QStringLiteral("return location.pathname;")).toString(), "/test/probe")
        << "the page stays";

    // The game page's own origin is trusted; a page it navigates to on another is not.
    LogCapture log;
    widget->navigateToUrl(server.httpsUrl(query)); // localhost
    ASSERT_TRUE(waitUntil([&] { return loaded->count() == 2; }));
    run(QStringLiteral("document.getElementById('command').click();"));
    // Waiting for the refusal in the log matters, because the count of 1 below would also hold if
    // the second click had not been handled yet.
    ASSERT_TRUE(waitUntil([&] { return log.contains("not from a trusted main frame"); }))
        << log.text();
    EXPECT_EQ(shell->opens().size(), 1);
}

// Both targets are on the page's own registered origin and still go to the system browser: asking
// for a new tab or a popup decides this, not the origin.
TEST_F(CefGameWidgetPageTest, NewWindowsGoToTheBrowserWebAddressesOnly)
{
    LinkRecorder links;
    open(trustedUrl(QStringLiteral("/test/probe?check=true")));
    const QString tab = trustedUrl(QStringLiteral("/test/second?tab"));
    const QString popup = trustedUrl(QStringLiteral("/test/second?popup"));
    run(QStringLiteral("probe.open('%1'); probe.open('%2', 'x', 'width=200');").arg(tab, popup));
    ASSERT_TRUE(waitUntil([&] { return links.urls().size() == 2; }));
    EXPECT_EQ(links.urls(), QList<QUrl>({QUrl(tab), QUrl(popup)}));
}

TEST_F(CefGameWidgetPageTest, VisibilityAndGameSwitchReachThePage)
{
    open(trustedUrl(QStringLiteral("/test/probe?check=true")));
    // The listeners are added before the first change, so that probe.events holds the whole
    // sequence from its start.
    run(QStringLiteral("probe.listen('notifyWebVisible'); probe.listen('switchGame');"));
    const auto events = [&] {
        return run(QStringLiteral("return JSON.stringify(probe.events);")).toString();
    };

    // Five events come from these eight calls. The first show sends true and its repeat nothing,
    // minimizing sends false, restoring true, the sign-out false and hiding false. The last
    // restore is silent because the page is hidden by then.
    widget->setWebVisible();
    widget->setWebVisible();
    widget->onWindowState(Qt::WindowMinimized);
    widget->onWindowState(Qt::WindowNoState);
    widget->onLogout();
    EXPECT_TRUE(widget->webVisible()) << "the sign-out tells the page but keeps the flag";
    widget->setWebHidden();
    widget->onWindowState(Qt::WindowNoState); // hidden: nothing
    const QString visibility = QStringLiteral(
        R"([{"name":"notifyWebVisible","args":[{"visible":true}]},)"
        R"({"name":"notifyWebVisible","args":[{"visible":false}]},)"
        R"({"name":"notifyWebVisible","args":[{"visible":true}]},)"
        R"({"name":"notifyWebVisible","args":[{"visible":false}]},)"
        R"({"name":"notifyWebVisible","args":[{"visible":false}]}])");
    ASSERT_TRUE(waitUntil([&] { return events() == visibility; })) << events().toStdString();

    widget->setWebVisible();
    // Clearing the lists drops the event of the show just above, so the checks below see only what
    // switchGame() causes.
    run(QStringLiteral("probe.events = []; probe.clicks = [];"));
    // Switching to a native game leaves the current id at 0 and sends the page no event; the
    // single entry for appid 12 below confirms both.
    widget->switchGame(28); // a native game page
    EXPECT_EQ(widget->currentGameId(), 0);
    widget->switchGame(12);
    EXPECT_EQ(widget->currentGameId(), 12);
    ASSERT_TRUE(waitUntil([&] {
        return run(QStringLiteral("return probe.clicks.length;")).toInt() == 1;
    }));
    EXPECT_EQ(events(), QStringLiteral(R"([{"name":"switchGame","args":[{"appid":12}]}])"));
    const QVariantMap click = run(QStringLiteral("return probe.clicks[0];")).toMap();
    EXPECT_EQ(click.value("x").toInt(), 0);
    // The simulated click lands on the left edge at half height, which is y = 300 for the 600
    // pixels set in open().
    EXPECT_EQ(click.value("y").toInt(), widget->height() / 2);
    EXPECT_TRUE(click.value("trusted").toBool());
}

// The local server's platform game page: the game of its address, the client's events and a web
// start.
TEST_F(CefGameWidgetPageTest, ThePlatformGamePageShowsItsGameRecordsEventsAndStartsAGame)
{
    // The page takes its first game from the address fragment: app-24 gives game 24 and the
    // picture under /static/24.
    open(trustedUrl(QStringLiteral("/hybird/#/games/app-24")));
    ASSERT_TRUE(waitUntil([&] { return h5Success->count() == 1; })) << "the readiness check";
    const auto shown = [&] {
        return run(QStringLiteral("return document.getElementById('name').textContent + ' ' +"
                                  " document.getElementById('picture').getAttribute('src');"))
            .toString();
    };
    EXPECT_EQ(shown(), QStringLiteral("Lantern Keep /static/24/main.png"));

    widget->setWebVisible();
    widget->switchGame(1);
    widget->notifyRolling(true);
    widget->setWebHidden();
    const QString events = QStringLiteral(
        R"([{"name":"notifyWebVisible","args":[{"visible":true}]},)"
        R"({"name":"switchGame","args":[{"appid":1}]},)"
        R"({"name":"rolling","args":[{"isUp":true}]},)"
        R"({"name":"notifyWebVisible","args":[{"visible":false}]}])");
    // Once all four events are in the page, the switch to game 1 has been handled as well, so the
    // name and picture can be read without another wait.
    ASSERT_TRUE(waitUntil([&] {
        return run(QStringLiteral("return JSON.stringify(gamePage.events);")).toString() == events;
    })) << run(QStringLiteral("return JSON.stringify(gamePage.events);")).toString().toStdString();
    EXPECT_EQ(shown(), QStringLiteral("Oak Classic /static/1/main.png"));

    QSignalSpy started(ModelProvider::getModel<MyGamesModel>().get(),
                       &MyGamesModel::sigStartGameFromWeb);
    run(QStringLiteral("document.getElementById('play').click();"));
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
    EXPECT_EQ(started.at(0).at(0).toInt(), 0);
    EXPECT_EQ(started.at(0).at(1).toInt(), 1);
    // The start request carries type 0, game 1 and an absolute address on the origin the page was
    // loaded from.
    EXPECT_EQ(started.at(0).at(2).toString(), trustedUrl(QStringLiteral("/detail?appid=1")));
}

// The hook itself, for targets a page cannot make the engine ask about.
class HookedGameWidget : public CefGameWidget
{
public:
    using CefGameWidget::CefGameWidget;
    using CefGameWidget::onNewWindowRequest;
};

// The hook is called directly on a widget that is never shown. A current-tab target returns false
// and is not sent to the browser. The other dispositions return true whatever the scheme, but only
// the https ones reach the recorder; file: and zorvagames: targets are taken and go nowhere.
TEST_F(CefGameWidgetPageTest, NewWindowTargetsOtherThanWebAddressesAreDropped)
{
    LinkRecorder links;
    HookedGameWidget hooked(QStringLiteral("about:blank"), nullptr);
    QCefSetting settings;
    const struct
    {
        const char *target;
        int disposition;
        bool handled;
        bool opened;
    } cases[] = {
        {"https://127.0.0.1/a", QCefView::CurrentTab, false, false},
        {"https://127.0.0.1/b", QCefView::NewForegroundTab, true, true},
        {"https://127.0.0.1/c", QCefView::NewBackgroundTab, true, true},
        {"https://127.0.0.1/d", QCefView::NewPopup, true, true},
        {"https://127.0.0.1/e", QCefView::NewWindow, true, true},
        {"file:///etc/hostname", QCefView::NewPopup, true, false},
        {"zorvagames://store", QCefView::NewForegroundTab, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        // The recorder collects over all the cases, so each one is judged by the growth of the
        // list.
        const int before = links.urls().size();
        EXPECT_EQ(hooked.onNewWindowRequest(0, c.target, {}, c.disposition, settings), c.handled);
        EXPECT_EQ(links.urls().size() - before, c.opened ? 1 : 0);
    }
}

} // namespace
