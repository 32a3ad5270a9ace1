// The web-view facade in the real engine, on the local server's probe page (tools/devserver/
// roles/web/pages/test/probe.html): the bridge's methods, queries and events, scripts, console
// lines, navigation and new-window hooks, load results, clicks, keys and the trusted origins.
#include "QCefView.h"
#include "QCefContext.h"
#include "QCefSetting.h"

#include "DevServer.h"
#include "LogCapture.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Upper limit in milliseconds for one wait; qWaitFor returns as soon as its condition holds.
constexpr int kWait = 30000;

// A view whose hooks record what reaches them.
class RecordingView : public QCefView
{
public:
    using QCefView::QCefView;

    // One call of onNavigationRequest, for the main frame or for a frame inside the page.
    struct Navigation
    {
        QString url;
        bool mainFrame;
    };
    struct NewWindow
    {
        QString url;
        int disposition;
    };

    QList<Navigation> navigations;
    QList<NewWindow> newWindows;
    QList<int> keys;
    int focusOuts = 0;

protected:
    bool onNavigationRequest(const QString &url) override
    {
        // isMainFrameNavigation is meaningful only during this hook, so its answer is stored along
        // with the address.
        navigations << Navigation{url, isMainFrameNavigation()};
        // Refuses the client's command links and lets every other address load.
        return !url.startsWith(QLatin1String("zorvagame:"));
    }

    bool onNewWindowRequest(qint64, const QString &url, const QString &, int disposition,
                            QCefSetting &) override
    {
        newWindows << NewWindow{url, disposition};
        // Reports the request as not handled, which still must not open a window.
        return false;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Records the key, then passes it on, so the base class behaves as it would without the
        // recording.
        keys << event->key();
        QCefView::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        ++focusOuts;
        QCefView::focusOutEvent(event);
    }
};

// Runs each test against its own local server and context. A test opens a page with open() or
// builds the view itself, drives the page through run() and waitForPage(), and watches the
// client's side through signal spies and the lists in RecordingView. Since run() spins the event
// loop, signals of the view can arrive during any call to it.
class QCefViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The server starts first because the trusted origin below includes its port. A failed
        // assertion here keeps the test body from running.
        ASSERT_TRUE(server.startWithSettings({QStringLiteral("web")}))
            << server.errorString().toStdString();
        config.setBridgeObjectName(QStringLiteral("CallBridge"));
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        config.addTrustedOrigin(QUrl(server.httpsUrl({}, QStringLiteral("127.0.0.1"))));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
    }

    void TearDown() override
    {
        // The view goes before the context it runs in. After this, view and lineEdit point to
        // deleted widgets.
        window.reset();
        context.reset();
    }

    QString trustedUrl(const QString &pathAndQuery) const
    {
        return server.httpsUrl(pathAndQuery, QStringLiteral("127.0.0.1"));
    }

    // A shown view in a window beside a line edit (somewhere for the focus to go), on `url`,
    // once its first load has ended.
    RecordingView *open(const QString &url, const QCefSetting *setting = nullptr)
    {
        // Replaces the window of an earlier call and deletes its view with it, so spies on the old
        // view get nothing more.
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new RecordingView(url, setting, window.get());
        lineEdit = new QLineEdit(window.get());
        layout->addWidget(view, 1);
        layout->addWidget(lineEdit);
        // Both spies are in place before the event loop runs, so even a quick end of the load is
        // seen.
        QSignalSpy ended(view, &QCefView::loadEnd);
        QSignalSpy failed(view, &QCefView::loadError);
        window->show();
        // Either outcome ends the wait, so a page that failed to load is returned as well; a test
        // that cares has to look for itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ended.count() + failed.count() > 0; }, kWait));
        return view;
    }

    // Runs `code` as a function body and returns its value.
    QVariant run(const QString &code)
    {
        // Each script gets its own context, run-1, run-2 and so on, by which its result is
        // recognised.
        const QString context = QStringLiteral("run-%1").arg(++scripts);
        QSignalSpy reported(view, &QCefView::reportJavascriptResult);
        EXPECT_TRUE(view->executeJavascriptWithResult(0, code, QString(), context));
        // Looks for this script's context among all the reports, since results of other scripts
        // can land in the same spy. Index 2 is the context and index 3 the value; nullopt means it
        // has not been reported yet.
        const auto result = [&]() -> std::optional<QVariant> {
            for (const QList<QVariant> &arguments : reported) {
                if (arguments[2].toString() == context)
                    return arguments[3];
            }
            return std::nullopt;
        };
        // A script that throws reports nothing: the wait then lasts the full kWait, the
        // expectation fails and an invalid QVariant is returned.
        EXPECT_TRUE(QTest::qWaitFor([&] { return result().has_value(); }, kWait))
            << code.toStdString();
        return result().value_or(QVariant());
    }

    bool waitForPage(const QString &condition)
    {
        // Asks the page again and again until the condition is truthy. It must be a single
        // expression that does not throw: "probe.keys.length === 1" is sent as "return
        // !!(probe.keys.length === 1);".
        return QTest::qWaitFor(
            [&] { return run(QStringLiteral("return !!(%1);").arg(condition)).toBool(); }, kWait);
    }

    // Waits until the engine has finished a load or a refused navigation.
    bool waitForIdle(QSignalSpy &loadingStates)
    {
        // Index 1 is isLoading. An empty spy counts as not idle, so the spy must be created before
        // the action whose end is awaited.
        return QTest::qWaitFor(
            [&] { return !loadingStates.isEmpty() && !loadingStates.last()[1].toBool(); }, kWait);
    }

    QVariantMap queryResult(int id)
    {
        // `id` is what probe.query returned. A missing entry gives an empty map.
        return run(QStringLiteral("return probe.results[%1];").arg(id)).toMap();
    }

    DevServer server;
    QCefConfig config;
    std::unique_ptr<QCefContext> context;
    std::unique_ptr<QWidget> window;
    // Owned by window, like lineEdit below; valid only until the window is replaced or reset.
    RecordingView *view = nullptr;
    QLineEdit *lineEdit = nullptr;
    int scripts = 0;
};

// The arguments of the first call of `method` in an invokeMethod spy. An empty list can mean
// either no such call or a call without arguments.
QVariantList argumentsOf(const QSignalSpy &spy, const QString &method)
{
    for (const QList<QVariant> &arguments : spy) {
        if (arguments[2].toString() == method)
            return arguments[3].toList();
    }
    return {};
}

TEST_F(QCefViewTest, MethodsArriveWithTheirArgumentsAndEarlyCallsInOrder)
{
    // Builds the view by hand instead of with open(), which returns only after the load: the
    // page's early calls would be over before the spy existed.
    window = std::make_unique<QWidget>();
    view = new RecordingView(trustedUrl(QStringLiteral("/test/probe?early=3")), nullptr,
                             window.get());
    QSignalSpy methods(view, &QCefView::invokeMethod);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return methods.count() >= 3; }, kWait));
    // With early=3 the page calls "early" three times, numbered "0", "1" and "2" as strings, so
    // the index shows the order.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(methods[i][0].toInt(), view->browserId());
        EXPECT_EQ(methods[i][1].toLongLong(), 0);
        EXPECT_EQ(methods[i][2].toString(), QStringLiteral("early"));
        EXPECT_EQ(methods[i][3].toList(), QVariantList{QString::number(i)});
    }

    // A JSON string must arrive as that same string, unparsed, while a script object arrives as a
    // map. These two calls bring the count from three to five.
    run(QStringLiteral("probe.invoke('m', '{\"a\":1}'); probe.invoke('obj', {a: 1, b: 'x'});"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return methods.count() == 5; }, kWait));
    EXPECT_EQ(argumentsOf(methods, QStringLiteral("m")), QVariantList{QStringLiteral("{\"a\":1}")});
    const QVariantList object = argumentsOf(methods, QStringLiteral("obj"));
    ASSERT_EQ(object.size(), 1);
    EXPECT_EQ(object[0].userType(), QMetaType::QVariantMap);
    EXPECT_EQ(object[0].toMap().value(QStringLiteral("b")), QStringLiteral("x"));
    EXPECT_EQ(object[0].toMap().value(QStringLiteral("a")).toInt(), 1);
}

TEST_F(QCefViewTest, QueriesAreAnsweredOnceEvenLateAndNeverIntoALaterDocument)
{
    open(trustedUrl(QStringLiteral("/test/probe")));
    QSignalSpy asked(view, &QCefView::cefQueryRequest);
    const int success = run(QStringLiteral("return probe.query('{\"api\":\"one\"}');")).toInt();
    const int failure = run(QStringLiteral("return probe.query('{\"api\":\"two\"}');")).toInt();
    const int late = run(QStringLiteral("return probe.query('{\"api\":\"late\"}');")).toInt();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count() == 3; }, kWait));
    // Takes a fresh copy of a query from the spy; the index is the order in which the page asked,
    // from 0.
    auto query = [&](int index) {
        return asked[index][2].value<QCefQuery>();
    };
    EXPECT_EQ(query(0).request(), QStringLiteral("{\"api\":\"one\"}"));

    // The second query is answered before the first, so an answer must find its query by identity
    // and not by order.
    QCefQuery answer = query(1);
    answer.setResponseResult(false, QStringLiteral("x"), 5);
    EXPECT_TRUE(view->responseQCefQuery(answer));
    answer = query(0);
    answer.setResponseResult(true, QStringLiteral("{\"v\":1}"));
    EXPECT_TRUE(view->responseQCefQuery(answer));
    EXPECT_FALSE(view->responseQCefQuery(answer)) << "a query is answered once";
    ASSERT_TRUE(
        waitForPage(QStringLiteral("!probe.results[%1].pending && !probe.results[%2].pending")
                        .arg(success)
                        .arg(failure)));
    // "calls" is 1, so the refused second answer did not run the page's callback again.
    EXPECT_EQ(
        queryResult(success),
        (QVariantMap{{"pending", false}, {"calls", 1}, {"ok", true}, {"response", "{\"v\":1}"}}));
    EXPECT_EQ(queryResult(failure),
              (QVariantMap{
                  {"pending", false}, {"calls", 1}, {"ok", false}, {"code", 5}, {"message", "x"}}));

    // The one left waiting is answered after the others, then the page moves on.
    answer = query(2);
    answer.setResponseResult(true, QStringLiteral("late"));
    EXPECT_TRUE(view->responseQCefQuery(answer));
    ASSERT_TRUE(waitForPage(QStringLiteral("probe.results[%1].ok").arg(late)));

    // Left unanswered while the page moves on. It is the fourth query of this document, hence id
    // 4.
    const int stale = run(QStringLiteral("return probe.query('{\"api\":\"stale\"}');")).toInt();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count() == 4; }, kWait));
    EXPECT_EQ(stale, 4);
    QSignalSpy ended(view, &QCefView::loadEnd);
    view->navigateToUrl(trustedUrl(QStringLiteral("/test/probe?next=1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kWait));
    // The copy in the spy outlives the document that asked, but its answer is refused once another
    // document has loaded.
    answer = query(3);
    answer.setResponseResult(true, QStringLiteral("stale"));
    EXPECT_FALSE(view->responseQCefQuery(answer));
    // The new document's own first query is answered; the stale answer never reached it.
    const int fresh = run(QStringLiteral("return probe.query('{\"api\":\"fresh\"}');")).toInt();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count() == 5; }, kWait));
    answer = query(4);
    answer.setResponseResult(true, QStringLiteral("fresh"));
    EXPECT_TRUE(view->responseQCefQuery(answer));
    ASSERT_TRUE(waitForPage(QStringLiteral("!probe.results[%1].pending").arg(fresh)));
    // The new document counts its queries from 1 again. Comparing the whole object shows that it
    // holds the fresh answer and nothing else.
    EXPECT_EQ(run(QStringLiteral("return JSON.stringify(probe.results);")).toString(),
              QStringLiteral(
                  "{\"1\":{\"pending\":false,\"calls\":1,\"ok\":true,\"response\":\"fresh\"}}"));
}

TEST_F(QCefViewTest, EventsReachTheListenersWithTheirArgumentsUntilRemoved)
{
    open(trustedUrl(QStringLiteral("/test/probe")));
    run(QStringLiteral("probe.listen('plain'); probe.listen('map'); probe.listen('texts');"));
    EXPECT_TRUE(view->broadcastEvent(QCefEvent(QStringLiteral("plain"))));
    EXPECT_TRUE(view->broadcastEvent(
        QCefEvent(QStringLiteral("map"), {QVariantMap{{"visible", true}, {"n", 2}}})));
    EXPECT_TRUE(view->broadcastEvent(QCefEvent(
        QStringLiteral("texts"), {QStringLiteral("f"), QStringLiteral("a"), QStringLiteral("b")})));
    ASSERT_TRUE(waitForPage(QStringLiteral("probe.events.length === 3")));
    // An event without arguments gives an empty array. "n" comes before "visible" because a
    // QVariantMap is sorted by key, whatever the order it was written in.
    EXPECT_EQ(run(QStringLiteral("return JSON.stringify(probe.events);")).toString(),
              QStringLiteral("[{\"name\":\"plain\",\"args\":[]},"
                             "{\"name\":\"map\",\"args\":[{\"n\":2,\"visible\":true}]},"
                             "{\"name\":\"texts\",\"args\":[\"f\",\"a\",\"b\"]}]"));

    run(QStringLiteral("probe.unlisten('plain');"));
    // Still true without a listener: the result tells of delivery to the document, not of anyone
    // listening.
    EXPECT_TRUE(view->broadcastEvent(QCefEvent(QStringLiteral("plain"))));
    // Sent after "plain" as a marker. Had the removed listener still been called, entry 3 would be
    // "plain" and not "texts".
    EXPECT_TRUE(view->broadcastEvent(QCefEvent(QStringLiteral("texts"), {QStringLiteral("last")})));
    ASSERT_TRUE(waitForPage(QStringLiteral("probe.events.length === 4")));
    EXPECT_EQ(run(QStringLiteral("return probe.events[3].name;")).toString(),
              QStringLiteral("texts"));
}

TEST_F(QCefViewTest, ScriptsReportTheirValueAndAThrowReportsNothing)
{
    open(trustedUrl(QStringLiteral("/test/probe")));
    QSignalSpy reported(view, &QCefView::reportJavascriptResult);
    QSignalSpy console(view, &QCefView::consoleMessage);
    LogCapture log;
    EXPECT_TRUE(view->executeJavascriptWithResult(0, QStringLiteral("return 1+1"), QString(),
                                                  QStringLiteral("c")));
    EXPECT_TRUE(view->executeJavascriptWithResult(0, QStringLiteral("return checkWebIsLoading()"),
                                                  QString(), QStringLiteral("throws")));
    // Results and console lines come in order: once this marker is in, the others are too.
    EXPECT_TRUE(
        view->executeJavascriptWithResult(0, QStringLiteral("console.log('marker'); return 0;"),
                                          QString(), QStringLiteral("marker")));
    // Three scripts but two reports: "c" and "marker". The script that throws leaves only a log
    // line with its context.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return reported.count() == 2 && console.count() == 1; }, kWait));
    EXPECT_EQ(reported[0], (QList<QVariant>{view->browserId(), qint64(0), "c", 2}));
    EXPECT_EQ(reported[1][2].toString(), QStringLiteral("marker"));
    EXPECT_EQ(console[0][0].toString(), QStringLiteral("marker"));
    EXPECT_TRUE(log.contains("context throws")) << log.text();
}

TEST_F(QCefViewTest, ConsoleLinesCarryTheirLevels)
{
    // One probe page that writes a console line while it loads, and what should arrive of it.
    struct Case
    {
        const char *name;
        QString query;
        QString message; // the start of the line
        int level;
    };
    const QString missing = trustedUrl(QStringLiteral("/test/missing.js"));
    for (const Case &c :
         {Case{"warning", "console=warn:careful", "careful", 3},
          Case{"error", "console=error:broken", "broken", 4},
          Case{"missing script", "missingScript=1", "Failed to load resource: " + missing, 4},
          Case{"uncaught", "throw=1", "Uncaught TypeError", 4}}) {
        SCOPED_TRACE(c.name);
        window.reset();
        window = std::make_unique<QWidget>();
        // The line is written during the load, so the view is built here and spied on before the
        // event loop runs; open() would return too late.
        view = new RecordingView(trustedUrl(QStringLiteral("/test/probe?") + c.query), nullptr,
                                 window.get());
        QSignalSpy console(view, &QCefView::consoleMessage);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !console.isEmpty(); }, kWait));
        // Only the start of the first line is compared, as the engine may add details after it.
        EXPECT_TRUE(console[0][0].toString().startsWith(c.message))
            << console[0][0].toString().toStdString();
        EXPECT_EQ(console[0][1].toInt(), c.level);
    }
}

TEST_F(QCefViewTest, RefusedCommandLinksReachTheHookUnchangedAndLoadNothing)
{
    // The inner address stays percent-encoded: the hook must receive this exact string, neither
    // decoded nor normalised.
    const QString command = QStringLiteral(
        "zorvagame://open_default_browser?url=https%3A%2F%2Fexample.com%2Fa%3Fb%3D1");
    // Encoded once more to travel as one query value, so "%3A" becomes "%253A" and the page gets
    // the command back as it was.
    open(trustedUrl(QStringLiteral("/test/probe?command=")
                    + QString::fromUtf8(QUrl::toPercentEncoding(command))));
    const QString address = run(QStringLiteral("return location.href;")).toString();
    QSignalSpy started(view, &QCefView::loadStart);
    QSignalSpy ended(view, &QCefView::loadEnd);
    QSignalSpy failed(view, &QCefView::loadError);
    // Tries both ways a page can follow the link: a click on it and an assignment to
    // location.href. For the assignment, the command is written as a one-element JSON array and
    // the brackets are cut off, ["x"] becoming "x", which leaves a correctly quoted script string.
    for (const QString &how : {QStringLiteral("document.getElementById('command').click();"),
                               QStringLiteral("location.href = %1;")
                                   .arg(QString::fromUtf8(QJsonDocument(QJsonArray{command})
                                                              .toJson(QJsonDocument::Compact)
                                                              .mid(1)
                                                              .chopped(1)))}) {
        SCOPED_TRACE(how.toStdString());
        view->navigations.clear();
        // Created before the script runs, so that waitForIdle sees the states of this round only.
        QSignalSpy states(view, &QCefView::loadingStateChanged);
        run(how);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->navigations.isEmpty(); }, kWait));
        // Waits for the engine to settle, so that a load wrongly started by the refused link would
        // have shown up in the checks.
        ASSERT_TRUE(waitForIdle(states));
        EXPECT_EQ(view->navigations[0].url, command);
        EXPECT_TRUE(view->navigations[0].mainFrame);
        EXPECT_EQ(run(QStringLiteral("return location.href;")).toString(), address);
    }
    // The three spies span both rounds: a refused navigation sends no load event of any kind.
    EXPECT_EQ(started.count() + ended.count() + failed.count(), 0);
}

TEST_F(QCefViewTest, LoadsEndWithSuccessOrTheirErrorCode)
{
    struct Case
    {
        const char *name;
        // The scripted answer; without one the server gives its normal page.
        std::optional<DevServer::Reply> reply;
        QString host;
        int code; // 200 for a loadEnd
    };
    DevServer::Reply reset;
    reset.reset = true;
    // Every error status comes with an HTML body, so a page that can be displayed still has to
    // count as a failed load.
    auto status = [](int code) {
        DevServer::Reply reply;
        reply.status = code;
        reply.headers = {{"Content-Type", "text/html"}};
        reply.body = "<html><body>status</body></html>";
        return reply;
    };
    // All failures share -2, HTTP statuses and a reset connection alike; only the certificate
    // refused for its dates has its own number, -201.
    for (const Case &c :
         {Case{"ok", std::nullopt, "127.0.0.1", 200}, Case{"403", status(403), "127.0.0.1", -2},
          Case{"404 with a body", status(404), "127.0.0.1", -2},
          Case{"500", status(500), "127.0.0.1", -2}, Case{"reset", reset, "127.0.0.1", -2},
          Case{"expired certificate", std::nullopt, "expired.localhost", -201}}) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            server.script("GET", "/test/second", *c.reply, 5);
        window.reset();
        window = std::make_unique<QWidget>();
        view = new RecordingView(server.httpsUrl(QStringLiteral("/test/second"), c.host), nullptr,
                                 window.get());
        QSignalSpy started(view, &QCefView::loadStart);
        QSignalSpy ended(view, &QCefView::loadEnd);
        QSignalSpy failed(view, &QCefView::loadError);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() + failed.count() > 0; }, kWait));
        ASSERT_EQ(started.count(), 1);
        // Compares browser id, frame id and the main-frame flag, and leaves out the transition
        // type.
        EXPECT_EQ(started[0].mid(0, 3), (QList<QVariant>{view->browserId(), qint64(0), true}));
        if (c.code == 200) {
            // A load ends in exactly one way: the signal for the other outcome must stay silent.
            EXPECT_EQ(ended[0], (QList<QVariant>{view->browserId(), qint64(0), true, 200}));
            EXPECT_TRUE(failed.isEmpty());
        } else {
            ASSERT_EQ(failed.count(), 1);
            EXPECT_EQ(failed[0][3].toInt(), c.code);
            EXPECT_TRUE(ended.isEmpty());
        }
        // Drops the scripted answers, which would otherwise still apply to /test/second in the
        // next case.
        server.clear();
    }
}

TEST_F(QCefViewTest, NewWindowRequestsReachTheHookAndOpenNothing)
{
    open(trustedUrl(QStringLiteral("/test/probe")));
    // Counted before the requests, so that any window made along the way shows up as a difference.
    const int topLevels = QApplication::topLevelWidgets().size();
    const QString target = trustedUrl(QStringLiteral("/test/second"));
    const QString blank = trustedUrl(QStringLiteral("/test/blank"));
    // Each request is awaited before the next, so the index in newWindows tells which one it was.
    // Opening without features asks for a foreground tab, a given width makes it a popup, and the
    // link asks for a foreground tab again.
    run(QStringLiteral("probe.open('%1');").arg(target));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->newWindows.size() == 1; }, kWait));
    run(QStringLiteral("probe.open('%1', 'x', 'width=200');").arg(target));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->newWindows.size() == 2; }, kWait));
    run(QStringLiteral("document.getElementById('blank').click();"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->newWindows.size() == 3; }, kWait));
    EXPECT_EQ(view->newWindows[0].url, target);
    EXPECT_EQ(view->newWindows[0].disposition, QCefView::NewForegroundTab);
    EXPECT_EQ(view->newWindows[1].url, target);
    EXPECT_EQ(view->newWindows[1].disposition, QCefView::NewPopup);
    EXPECT_EQ(view->newWindows[2].url, blank);
    EXPECT_EQ(view->newWindows[2].disposition, QCefView::NewForegroundTab);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevels);
    // The page that asked stays where it was: the target is not loaded in its place either.
    EXPECT_EQ(run(QStringLiteral("return location.pathname;")).toString(),
              QStringLiteral("/test/probe"));
}

TEST_F(QCefViewTest, PressAndReleaseOnTheViewAreOneTrustedClickOnThePage)
{
    open(trustedUrl(QStringLiteral("/test/probe")));
    const QPoint at(200, 300);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    // Sent to the view itself and not to the engine's inner widget, so the click reaches the page
    // only because the view passes it on.
    QApplication::sendEvent(view, &press);
    QApplication::sendEvent(view, &release);
    ASSERT_TRUE(waitForPage(QStringLiteral("probe.clicks.length > 0")));
    // The whole list is compared, so a click delivered twice or at a shifted position fails.
    EXPECT_EQ(run(QStringLiteral("return JSON.stringify(probe.clicks);")).toString(),
              QStringLiteral("[{\"x\":200,\"y\":300,\"trusted\":true}]"));
}

TEST_F(QCefViewTest, HistoryPushStateChangesTheAddressAndCanGoBack)
{
    open(trustedUrl(QStringLiteral("/test/probe")));
    QSignalSpy addresses(view, &QCefView::addressChanged);
    QSignalSpy states(view, &QCefView::loadingStateChanged);
    // Changes the address without loading a document, so the news comes through addressChanged and
    // not through load events.
    run(QStringLiteral("history.pushState({}, '', '/test/probe?state=1');"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !addresses.isEmpty() && !states.isEmpty(); }, kWait));
    EXPECT_EQ(addresses.last(),
              (QList<QVariant>{qint64(0), trustedUrl(QStringLiteral("/test/probe?state=1"))}));
    // Index 2 is canGoBack: the pushed entry leaves the first one behind it in the history.
    EXPECT_TRUE(states.last()[2].toBool());
    EXPECT_TRUE(view->browserCanGoBack());
}

TEST_F(QCefViewTest, KeysAndFocusLossInThePageReachTheView)
{
    open(trustedUrl(QStringLiteral("/test/probe")));
    // Without an active window Qt reports no focus widget and the wait below could not end.
    QApplication::setActiveWindow(window.get());
    view->setFocus();
    // The focus may end up on a widget inside the view, so the test accepts any focus widget other
    // than the line edit and sends the key there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QApplication::focusWidget() != nullptr
                   && QApplication::focusWidget() != lineEdit;
        },
        kWait));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitForPage(QStringLiteral("probe.keys.length === 1")));
    // Exactly one entry: the key reaches both the page and the view, and the view does not see it
    // twice.
    EXPECT_EQ(view->keys, QList<int>{Qt::Key_Escape});

    lineEdit->setFocus();
    // Counted since the view was made, so 1 also means that gaining the focus earlier cost none.
    // There is no wait: the loss is reported while setFocus runs.
    EXPECT_EQ(view->focusOuts, 1);
}

TEST_F(QCefViewTest, FramesInsideThePageHaveNoBridge)
{
    open(trustedUrl(QStringLiteral("/test/probe?iframe=1")));
    // The script can read contentDocument only because the frame has the page's own origin, so the
    // bridge is missing from the frame even there.
    ASSERT_TRUE(waitForPage(QStringLiteral(
        "document.querySelector('iframe').contentDocument.readyState === 'complete'")));
    EXPECT_FALSE(run(QStringLiteral("return probe.frameHasBridge();")).toBool());
    // Shows that the bridge does exist in the main frame, so the result above is not just a page
    // without any bridge.
    EXPECT_TRUE(run(QStringLiteral("return !!window.CallBridge;")).toBool());
    bool frameNavigation = false;
    // The frame's own load must also pass the navigation hook, marked as not the main frame's.
    for (const RecordingView::Navigation &navigation : view->navigations)
        frameNavigation
            = frameNavigation || (!navigation.mainFrame && navigation.url.endsWith("/test/frame"));
    EXPECT_TRUE(frameNavigation);
}

TEST_F(QCefViewTest, OnlyTrustedOriginsReachTheClient)
{
    struct Case
    {
        const char *name;
        QString host;
        bool trusted;
    };
    // Both names lead to the same server and page; only the host in the origin differs.
    for (const Case &c :
         {Case{"localhost", "localhost", false}, Case{"127.0.0.1", "127.0.0.1", true}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        open(server.httpsUrl(QStringLiteral("/test/probe"), c.host));
        QSignalSpy methods(view, &QCefView::invokeMethod);
        QSignalSpy asked(view, &QCefView::cefQueryRequest);
        run(QStringLiteral("probe.listen('syncToken'); probe.invoke('postToken', '{}');"));
        const int id = run(QStringLiteral("return probe.query('{\"api\":\"getToken\"}');")).toInt();
        // The return value already tells the two apart: an event for an untrusted document is
        // refused at once.
        EXPECT_EQ(view->broadcastEvent(
                      QCefEvent(QStringLiteral("syncToken"), {QVariantMap{{"token", "t"}}})),
                  c.trusted);
        if (c.trusted) {
            // Only the trusted query waits for an answer from here. The untrusted one never
            // reaches this signal and is answered by the view itself.
            ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count() == 1; }, kWait));
            QCefQuery query = asked[0][2].value<QCefQuery>();
            query.setResponseResult(true, QStringLiteral("{}"));
            EXPECT_TRUE(view->responseQCefQuery(query));
        }
        // Calls, queries and answers keep their order: once the query is answered, the method
        // call before it has been handled.
        ASSERT_TRUE(waitForPage(QStringLiteral("!probe.results[%1].pending").arg(id)));
        EXPECT_EQ(methods.count(), c.trusted ? 1 : 0);
        EXPECT_EQ(asked.count(), c.trusted ? 1 : 0);
        const QVariantMap result = queryResult(id);
        if (c.trusted) {
            EXPECT_TRUE(result.value("ok").toBool());
            ASSERT_TRUE(waitForPage(QStringLiteral("probe.events.length === 1")));
        } else {
            // The page's failure callback still runs, once, so a page from another origin is not
            // left waiting.
            EXPECT_EQ(result, (QVariantMap{{"pending", false},
                                           {"calls", 1},
                                           {"ok", false},
                                           {"code", 0},
                                           {"message", "no such method"}}));
            EXPECT_EQ(run(QStringLiteral("return probe.events.length;")).toInt(), 0);
            EXPECT_TRUE(log.contains("method postToken dropped")) << log.text();
            // The quotes are part of the search, so it looks for the token's value and not for any
            // letter t in the log.
            EXPECT_FALSE(log.contains("\"t\"")) << log.text();
        }
    }
}

TEST_F(QCefViewTest, AnEndedRenderProcessIsALoadError)
{
    open(trustedUrl(QStringLiteral("/test/probe")));
    // Created after the first load has ended, so what it holds belongs to the crash.
    QSignalSpy failed(view, &QCefView::loadError);
    LogCapture log;
    // Chromium's built-in address that crashes the render process on purpose.
    view->navigateToUrl(QStringLiteral("chrome://crash"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, kWait));
    EXPECT_EQ(failed[0][3].toInt(), -2);
    EXPECT_TRUE(log.contains("[cef] render process ended")) << log.text();
}

TEST_F(QCefViewTest, SettingsGiveThePageItsBackgroundAndImageLoading)
{
    // Both values differ from what a view without a setting has, a white background and images on,
    // so defaults cannot pass for applied settings.
    QCefSetting setting;
    setting.setBackgroundColor(Qt::transparent);
    setting.setImageLoading(false);
    open(trustedUrl(QStringLiteral("/test/probe")), &setting);
    // The view has no accessor for its page, so it is looked up in the view's object tree.
    auto *page = view->findChild<QWebEnginePage *>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->backgroundColor(), QColor(Qt::transparent));
    EXPECT_FALSE(page->settings()->testAttribute(QWebEngineSettings::AutoLoadImages));
}

} // namespace
