// The student verification with real web windows: the web API's answers, the window the model
// opens on the verification page, the page's bridge calls and the close reports; a window that
// left the verification page's origin gets no script and its bridge calls are dropped.
#include "BackButtonWebViewWindow.h"
#include "CefViewWidget.h"
#include "HighSchoolVerifyModel.h"
#include "IpcModel.h"
#include "QCefContext.h"
#include "ServerModelTest.h"
#include "WebViewWindowHandle.h"
#include "WebviewWrapper.h"

#include <QApplication>
#include <QDir>
#include <QNetworkCookie>
#include <QPointer>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

namespace {

// Serves both to script the server's answers and to pick the model's requests out of the server's
// record.
const QByteArray kVerify = "/app/v1/game_extend/u26/student_verify";

// Closes itself through the account SDK's bridge object once the client has set it up.
const QByteArray kClosingPage =
    "<html><head><title>verify</title><script>"
    "function tryClose() {"
    "  if (window.VarskJSBridge && window.CallBridge)"
    "    window.VarskJSBridge.postMsgToNative({methodId: 'closeWebView'});"
    "  else setTimeout(tryClose, 20);"
    "}"
    "window.addEventListener('load', function () { setTimeout(tryClose, 0); });"
    "</script></head><body>verify</body></html>";
// The title tells the tests whether a patch script ran: "plain" without it, "patched" after it.
const QByteArray kPlainPage = "<html><head><title>plain</title></head><body>plain</body></html>";

// Built at the first call, when the QApplication already exists, and shared by the tests of this
// process. The context is not deleted, and the configuration is static because the context is
// given its address.
QCefContext &webRuntime()
{
    static QCefConfig config;
    static QCefContext *context = [] {
        // The cache path has to be set before the context is constructed from the configuration.
        config.setCachePath(QDir::tempPath() + "/guidialogwebview-tests-cache");
        return new QCefContext(qApp, 0, nullptr, &config);
    }();
    return *context;
}

class HighSchoolVerifyTest : public ServerModelTest
{
protected:
    void SetUp() override
    {
        ServerModelTest::SetUp();
        webRuntime();
        // The first hook stands in for the client's window opener and records what it opened; the
        // second collects toasts as pairs of kind and text. Both capture the fixture, so TearDown
        // has to take them back.
        HighSchoolVerifyModel::setHooks(
            {[this](const QString &url) -> IWebViewWindow * {
                 auto *window = new WebViewWindowHandle(url);
                 windows << window;
                 return window;
             },
             [this](int kind, const QString &text) { toasts << qMakePair(kind, text); }});
        model = ModelProvider::getModel<HighSchoolVerifyModel>();
        // Completes the path from the model's request to the web engine; the cookie check in the
        // closing test depends on this connection.
        QObject::connect(model.get(), &HighSchoolVerifyModel::sigClearCookies, &webRuntime(),
                         &QCefContext::deleteAllCookies);
    }

    // The hooks go first, since they point to this fixture. Windows that closed during the test
    // have left null pointers in the list, so deleting the entries does not free a window twice.
    // The base class comes last because its server and models are still in use until then.
    void TearDown() override
    {
        HighSchoolVerifyModel::setHooks({});
        for (const auto &window : windows)
            delete window.data();
        ServerModelTest::TearDown();
    }

    QString page(const QByteArray &path, const QByteArray &html, const QString &host = "localhost")
    {
        DevServer::Reply reply;
        reply.headers = {{"Content-Type", "text/html"}};
        reply.body = html;
        server.script("GET", path, reply, 20);
        return server.httpsUrl(QString::fromLatin1(path), host);
    }

    // Answers the next state request with `status` and the page, and asks.
    void verify(int status, const QString &pageUrl = {}, const QString &patch = {})
    {
        // The answer is scripted before the model asks, and the spy exists before the call, so
        // that a quick reply is not missed. A failed ASSERT here leaves this helper and not the
        // calling test, which is why callers check openWindow() themselves.
        const QJsonObject data{{"verify_status", status},
                               {"verify_page_url", pageUrl},
                               {"js_patch_url", ""},
                               {"js_patch_content", patch}};
        server.script("GET", kVerify, apiReply(200, QJsonDocument(data).toJson(QJsonDocument::Compact)));
        QSignalSpy answered(model.get(), &HighSchoolVerifyModel::sigStudentVerify);
        model->studentVerify(0);
        ASSERT_TRUE(waitUntil([&] { return answered.count() == 1; }));
    }

    // Gives the final_check value of the recorded requests in their order. The model's first
    // question carries "0" and the report after a close "1", so the length of the list also shows
    // whether a close was reported.
    QList<QString> finalChecks()
    {
        QList<QString> checks;
        for (const DevServer::Request &request : server.requestsTo(kVerify))
            checks << QUrlQuery(QString::fromUtf8(request.query)).queryItemValue("final_check");
        return checks;
    }

    // Runs `script` (an expression) in the window's page and waits for its value.
    QVariant run(WebViewWindowHandle *window, const QString &script)
    {
        // Talks to the view directly and not through the window handle, so the handle's own rules
        // for scripts do not affect what the test reads from the page.
        CefViewWidget *view = window->window()->pageHost()->view();
        // A fresh name for the call, "test-1" for the first, lets the handler below ignore results
        // of other scripts, such as a late answer to an earlier call.
        const QString context = QStringLiteral("test-%1").arg(++m_scripts);
        // The optional separates "no answer yet" from an answer whose value is itself an invalid
        // QVariant.
        std::optional<QVariant> result;
        const auto connection = QObject::connect(
            view, &QCefView::reportJavascriptResult,
            [&](int, qint64, const QString &answered, const QVariant &value) {
                if (answered == context)
                    result = value;
            });
        // EXPECT is used since ASSERT cannot return from a function with a result. It also makes
        // sure that the disconnect below is reached after a timeout; the handler refers to local
        // variables and must not outlive this call.
        EXPECT_TRUE(view->executeJavascriptWithResult(0, "return " + script, {}, context));
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        QObject::disconnect(connection);
        return result.value_or(QVariant());
    }

    QString title(WebViewWindowHandle *window) { return run(window, "document.title").toString(); }

    // Null when the model has no window, so the tests use it as the check that one was opened.
    WebViewWindowHandle *openWindow() const
    {
        return qobject_cast<WebViewWindowHandle *>(model->window());
    }

    std::shared_ptr<HighSchoolVerifyModel> model;
    // Guarded pointers, because a window may delete itself in the middle of a test.
    QList<QPointer<WebViewWindowHandle>> windows;
    int m_scripts = 0;
    QList<QPair<int, QString>> toasts;
};

// Status 1 ends the matter with one request: the list {"0"} shows that no close report followed.
TEST_F(HighSchoolVerifyTest, AVerifiedStudentGetsTheSuccessToastAndNoWindow)
{
    verify(1);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].first, 1);
    EXPECT_EQ(toasts[0].second,
              QCoreApplication::translate("KIV", "higher_education_credentials_verified"));
    EXPECT_EQ(model->window(), nullptr);
    EXPECT_EQ(finalChecks(), QList<QString>{"0"});
}

TEST_F(HighSchoolVerifyTest, AServerErrorShowsAWarningToastWithItsMessage)
{
    // Scripted by hand because verify() wraps its data in a successful answer. The expected toast
    // text is the message that the scripted error carries.
    server.script("GET", kVerify, apiReply(500));
    QSignalSpy answered(model.get(), &HighSchoolVerifyModel::sigStudentVerify);
    model->studentVerify(0);
    ASSERT_TRUE(waitUntil([&] { return answered.count() == 1; }));
    EXPECT_FALSE(answered.first().first().toBool());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], qMakePair(2, QString("scripted")));
    EXPECT_EQ(model->window(), nullptr);
}

TEST_F(HighSchoolVerifyTest, ThePageClosesTheWindowThroughTheBridgeAndTheCloseIsReported)
{
    QWebEnginePage starter; // the engine's network side starts with the first page
    QSignalSpy started(&starter, &QWebEnginePage::loadFinished);
    starter.setHtml("<html></html>", QUrl("https://localhost/"));
    ASSERT_TRUE(started.wait(20000));
    QWebEngineCookieStore *store = QWebEngineProfile::defaultProfile()->cookieStore();
    // Both spies are set up before the cookie is stored, so neither the addition nor the later
    // removal can slip past them.
    QSignalSpy added(store, &QWebEngineCookieStore::cookieAdded);
    QSignalSpy removed(store, &QWebEngineCookieStore::cookieRemoved);
    QNetworkCookie sid("sid", "secret");
    sid.setDomain("localhost");
    sid.setPath("/");
    store->setCookie(sid, QUrl("https://localhost/"));
    // wait() sees signals from now on and would time out if the cookie had already been added,
    // hence the look at the count first.
    ASSERT_TRUE(added.count() > 0 || added.wait(10000));

    const auto ipc = ModelProvider::getModel<IpcModel>();
    // The page closes itself as soon as its bridge is ready, so this spy has to exist before
    // verify() opens the window.
    QSignalSpy simulated(ipc.get(), &IpcModel::sigSimulateUIFromCommand);
    verify(0, page("/verify/close", kClosingPage), "document.title = 'patched';");
    WebViewWindowHandle *window = openWindow();
    ASSERT_TRUE(window);
    // Size, title and visibility are read before the next wait, because waiting runs the event
    // loop in which the page can close the window.
    EXPECT_EQ(window->size(), QSize(1200, 711));
    EXPECT_EQ(window->windowTitle(), QCoreApplication::translate("KIV", "university_confirm"));
    EXPECT_TRUE(window->window()->isVisible());
    EXPECT_TRUE(removed.count() > 0 || removed.wait(10000)) << "cookies cleared first";

    QPointer<WebViewWindowHandle> watched(window);
    ASSERT_TRUE(waitUntil([&] { return simulated.count() == 1; }));
    EXPECT_EQ(simulated.first(), (QVariantList{52, false, 0}));
    // The handle's deletion and the second request both come after the close at times of their
    // own, so they are awaited together.
    ASSERT_TRUE(waitUntil([&] { return watched.isNull() && finalChecks().size() == 2; }));
    EXPECT_EQ(finalChecks(), (QList<QString>{"0", "1"}));
    EXPECT_EQ(model->window(), nullptr);
}

TEST_F(HighSchoolVerifyTest, OtherMethodsAreLoggedAndTheWindowsOwnCloseReportsToo)
{
    verify(0, page("/verify/plain", kPlainPage), "document.title = 'patched';");
    WebViewWindowHandle *window = openWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return title(window) == "patched"; }))
        << "the patch script runs on the verification page";
    // The bridge object appears in the page some time after loading; calling it before this would
    // fail as a script error and log nothing.
    ASSERT_TRUE(waitUntil([&] { return run(window, "typeof window.CallBridge") == "object"; }));
    LogCapture log;
    // The method name is "other" although the parameters name closeWebView: the parameters alone
    // must not close the window. The log line shows that the call arrived, which gives the check
    // of the window below its meaning.
    run(window, "window.CallBridge.invokeMethod('other', {methodId: 'closeWebView'})");
    ASSERT_TRUE(waitUntil([&] { return log.contains("[gx] other: received"); }));
    EXPECT_EQ(model->window(), window);

    // The closed window may be deleted by now and its address taken again by the new one.
    const QPointer<WebViewWindowHandle> closed = window;
    // Closing from the client's side has to end as the page's own request does, with the window
    // forgotten and a second request sent.
    window->close();
    ASSERT_TRUE(waitUntil([&] { return model->window() == nullptr && finalChecks().size() == 2; }));
    verify(0, page("/verify/plain", kPlainPage));
    WebViewWindowHandle *again = openWindow();
    ASSERT_TRUE(again);
    EXPECT_NE(again, closed.data()) << "a new window";
}

// Shows that the rights of the verification page end with its origin, in both directions: scripts
// from the client to the page, and bridge calls from the page to the client. The first load proves
// that the patch works, so its absence after the move has a cause.
TEST_F(HighSchoolVerifyTest, AfterLeavingTheVerificationOriginScriptsAndBridgeCallsStop)
{
    verify(0, page("/verify/plain", kPlainPage), "document.title = 'patched';");
    WebViewWindowHandle *window = openWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return title(window) == "patched"; }));

    const QString elsewhere = page("/elsewhere", kPlainPage, "127.0.0.1");
    // Created after the first page has been patched and before the move, to count the load of the
    // new page.
    QSignalSpy loaded(window, &IWebViewWindow::loadEnd);
    window->setUrl(elsewhere);
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(title(window), "plain") << "no patch script on another origin";
    EXPECT_EQ(run(window, "typeof window.VarskJSBridge").toString(), "undefined");
    // CallBridge is present on the foreign page as well, so the call below does reach the client
    // and is turned down there.
    ASSERT_TRUE(waitUntil([&] { return run(window, "typeof window.CallBridge") == "object"; }));
    LogCapture log;
    run(window, "window.CallBridge.invokeMethod('childControl', {methodId: 'closeWebView'})");
    // Without this wait the next checks would pass simply because the call had not arrived yet.
    ASSERT_TRUE(waitUntil([&] { return log.contains("dropped"); }));
    EXPECT_EQ(model->window(), window) << "the call from another origin closed nothing";
    EXPECT_EQ(finalChecks().size(), 1);
}

TEST_F(HighSchoolVerifyTest, APageThatIsNotHttpsIsNeverOpened)
{
    LogCapture log;
    QString plain = page("/verify/plain", kPlainPage);
    plain.replace(QStringLiteral("https://"), QStringLiteral("http://"));
    // Three ways to miss the rule: the right page over http, a local file, and an address with the
    // https scheme but an empty host.
    for (const QString &address : {plain, QStringLiteral("file:///verify.html"), QStringLiteral("https:///x")}) {
        SCOPED_TRACE(address.toStdString());
        verify(0, address);
        EXPECT_FALSE(openWindow());
    }
    // The list is filled by the window hook, so an empty one shows that the model did not even ask
    // for a window. The count of 3 below is one refusal for each address.
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_EQ(log.count("[gx] verification page refused: not an https address"), 3) << log.text();
}

} // namespace
