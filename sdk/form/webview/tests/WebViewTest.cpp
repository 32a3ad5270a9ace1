// The web views against real Chromium and the account-and-payment role's pages over TLS: the
// helper stand-in beside the program (found by the core's start-up probe), the bridge dispatch
// with its handlers on the UI thread, the verification page end to end, pages of another origin,
// and the fallback browser control with its window.external.
#include "RequestHarness.h"

#include "FormTestSupport.h"
#include "SaveShot.h"
#include "init_parameters.h"
#include "two_step_verify_form.h"
#include "web_verify_handoff.h"
#include "webview_control.h"
#include "webview_controller.h"
#include "webview_form.h"
#include "webview_support.h"
#include "webview_verify_form.h"

#include <QApplication>
#include <QDir>
#include <QWindow>
#include <QStandardPaths>
#include <QTest>
#include <QWebEngineView>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// The handler name the bridge accepts; a call under "other_handler" is refused and logged.
constexpr char kHandler[] = "varsk_js_native_call";

// Records what the page hands a controller's delegate, and on which thread.
class RecordingDelegate : public CWebViewController::Delegate
{
public:
    void OnWebviewNotifyNative(const std::string &json, const std::string &origin) override
    {
        notifications.push_back(json);
        origins.push_back(origin);
        threads.push_back(std::this_thread::get_id());
    }
    void OnWebviewClose() override
    {
        ++closes;
        threads.push_back(std::this_thread::get_id());
    }

    std::vector<std::string> notifications;
    std::vector<std::string> origins;
    std::vector<std::thread::id> threads;
    int closes = 0;
};

// The fallback form, recording the page's calls.
class RecordingWebviewForm : public WebviewForm
{
public:
    using WebviewForm::WebviewForm;
    void OnVerify(std::string user) override { calls.push_back("verify:" + user); }
    void OnRealnameVerify(std::string updated) override { calls.push_back("realname:" + updated); }
    void OnUserLogin(std::string user) override { calls.push_back("login:" + user); }
    LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        // The close code travels in wparam. It is noted before the base class acts on the message.
        if (message == Tolv_DuiLib::WM_CLOSE)
            closeCode = int(wparam);
        return WebviewForm::HandleMessage(message, wparam, lparam);
    }
    void OnFinalMessage(WindowHandle hwnd) override
    {
        // The base call must leave the object alive, since `closed` is written after it. The tests
        // own their forms and read these fields once the window is gone.
        WebviewForm::OnFinalMessage(hwnd);
        closed = true;
    }

    std::vector<std::string> calls;
    bool closed = false;
    // -1 means that no WM_CLOSE was seen, which keeps it apart from a close with code 0.
    int closeCode = -1;
};

// The test body is the UI thread, while requests that wait for a verification block a net thread.
// Waits therefore go through pump with a condition, and a test that starts such a request has to
// complete or cancel the verification and wait for requestDone before it ends.
class WebViewTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        log = std::make_unique<LogPipe>(16);
    }
    void TearDown() override
    {
        // Closed windows and their browsers go while the engine runs.
        tkit::PumpPostedMessages(0);
        // Undone in the reverse order of SetUp: the pipe was made after the role was up and goes
        // before it.
        log.reset();
        RoleTest::TearDown();
    }

    // A bridge call from a thread of its own, as the helper makes it; then every task it posted
    // to the UI thread has run.
    void callBridge(const char *name, const std::string &param, const std::string &origin = {})
    {
        std::thread helper(
            [&] { WebViewSupport::OnJsBridgeCall(name, param.c_str(), origin.c_str()); });
        // The join blocks the UI thread, which works because the bridge only posts its work there
        // and does not wait for it. The posted tasks run in the drain that follows.
        helper.join();
        drainUiThread();
    }
    // The verification window's stand-in: it opens for every page and is never closed.
    void useWindowStandIn()
    {
        standIn = true;
        // Returning true reports the window as shown, so the request goes on waiting until the
        // test itself ends the verification.
        core.SetWebVerifyShower([this](const std::u16string &, const std::string &) {
            ++shown;
            return true;
        });
    }
    // A request of the role that waits on a verification: verification `id` is then pending
    // and, with the stand-in, its window shown.
    void demandVerification(int id)
    {
        // The route is armed before the request is posted, so that the service answers that
        // request with a demand for verification.
        control(QStringLiteral("tolv.verify"),
                {{QStringLiteral("route"), QStringLiteral("games/{game}/devices")}});
        // The request returns only when its verification has ended, so it must not run on the
        // test's own thread. The reply is stored before requestDone is set; a test may read
        // `registered` once it has seen the flag.
        ASSERT_TRUE(core.PostToNetThread([this] {
            registered = RequestGamesDevicesInitPelvDevice();
            requestDone = true;
        }));
        ASSERT_TRUE(pump([&] { return verifications() >= id; }));
        if (standIn) {
            ASSERT_TRUE(pump([&] { return shown.load() >= id; }));
        }
    }
    // The length of the server's list. Ids count from 1, so a length of at least 1 means that
    // verification 1 exists.
    int verifications()
    {
        return control(QStringLiteral("tolv.verifications"))[QStringLiteral("verifications")]
            .toArray()
            .size();
    }
    // The verification page of `id` under the API host, or under the listener's other name.
    QString pageUrl(int id, bool otherHost = false) const
    {
        // Both names reach the same listener and the same page. Only the origin differs, which is
        // enough to make the page a foreign one under "localhost".
        return server.httpsUrl(QStringLiteral("/tolv/page/verify/%1").arg(id),
                               otherHost ? QStringLiteral("localhost")
                                         : QStringLiteral("127.0.0.1"));
    }
    // The page's reports (the queries of page/verify/<id>/report).
    QList<QByteArray> reports(int id)
    {
        // Collects the reports of each load of this page so far, not just the latest. A wait for a
        // second load needs a query that the first one did not send.
        QList<QByteArray> queries;
        for (const DevServer::Request &request :
             server.requestsTo(QStringLiteral("/tolv/page/verify/%1/report").arg(id).toUtf8()))
            queries << request.query;
        return queries;
    }
    bool reported(int id, const QByteArray &query)
    {
        return pump([&] { return reports(id).contains(query); });
    }
    bool loggedLine(const std::vector<std::string> &lines, const std::string &text)
    {
        return logged(lines, text);
    }

    std::unique_ptr<LogPipe> log;
    DeviceResponse registered;
    // Atomic because the net thread sets it while the test polls it.
    std::atomic<bool> requestDone{false};
    std::atomic<int> shown{0};
    bool standIn = false;
};

// ---- The helper and its bridge ---------------------------------------------------------------

TEST_F(WebViewTest, StartUpProbeFindsTheHelperAndKeepsVerificationInTheLibrary)
{
    EXPECT_NE(WebViewSupport::Instance().Helper(), nullptr);
    EXPECT_EQ(core.GetIntOption("tolv_option_web_verify_is_outer_browser_open"), 0);
    EXPECT_FALSE(logged("load webview_support_helper.dll fail"));
    // The game gives no process suffix: the browser profile is "tolv".
    const QString profiles = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QStringLiteral("/Orlimar/Tolv/webview/");
    // Compares the whole list of folders, so a second profile beside "tolv" fails the test as well
    // as a missing one.
    EXPECT_EQ(QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("tolv")});
    const std::vector<SlotCall> asked = game.callsOf(29);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].arguments, (std::vector<std::string>{"GAME_PROCESS_SUFFIX", "1023"}));
}

TEST_F(WebViewTest, BridgeCallsReachTheDelegateOnTheUiThreadAndRefusalsAreLogged)
{
    // Declared before the controller, which holds a pointer to it and is therefore destroyed
    // first.
    RecordingDelegate delegate;
    CWebViewController controller;
    ASSERT_TRUE(controller.CreateWebView(0, &delegate));

    // One bridge call and what it must leave behind. The two counts are for this row alone,
    // because the delegate is reset before each call.
    struct Case
    {
        const char *name;
        std::string param;
        const char *line; // logged by the call; empty for none
        int notifications;
        int closes;
    };
    const std::string verify
        = R"({"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"onVerify",)"
          R"("user":{"id":"u1","token":"tok-secret-1"}}})";
    // The rows follow a call inward: wrong handler name, text that is not JSON, unknown method,
    // missing reqData, then calls that get through. The text in the second row is 27 bytes long,
    // and the log may give that length but not the text.
    const Case cases[] = {
        {"other_handler", R"({"methodId":"closeWebView"})",
         "onJsBridgeCall refused, name:other_handler", 0, 0},
        {kHandler, "not json token=tok-secret-2", "param json parese fail, param:<27 bytes>", 0, 0},
        {kHandler, R"({"methodId":"nope"})", "onJsBridgeCall not support methodid: nope", 0, 0},
        {kHandler, R"({"methodId":"tiskelwebview_notify_native"})",
         "jsCallNotifyNative not exist reqData", 0, 0},
        {kHandler, R"({"methodId":"openBrowser","reqData":{"webURL":""}})", "", 0, 0},
        {kHandler, verify, "", 1, 0},
        {kHandler, R"({"methodId":"closeWebView"})", "js call webview close", 0, 1},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.param);
        // Assigned in place rather than replaced, since the controller keeps the pointer it was
        // given.
        delegate = RecordingDelegate();
        callBridge(row.name, row.param);
        const std::vector<std::string> lines = log->lines();
        if (*row.line) {
            EXPECT_TRUE(loggedLine(lines, row.line));
        }
        EXPECT_FALSE(loggedLine(lines, "open web by browser"));
        EXPECT_EQ(int(delegate.notifications.size()), row.notifications);
        EXPECT_EQ(delegate.closes, row.closes);
        // Each callback noted its thread. The call came from a thread of its own, so equality with
        // the test's thread proves that it was handed over.
        for (const std::thread::id thread : delegate.threads)
            EXPECT_EQ(thread, std::this_thread::get_id()) << "the delegate runs on the UI thread";
        // The tokens in the table share the prefix "tok-secret", so one search per line shows
        // whether any of them reached the log.
        for (const std::string &line : lines) {
            EXPECT_EQ(line.find("tok-secret"), std::string::npos) << line;
        }
    }
    // Repeated because the last row left a fresh delegate with only a close in it. It also shows
    // that a page's close request does not detach the delegate.
    callBridge(kHandler, verify);
    ASSERT_EQ(delegate.notifications.size(), 1u);
    // The delegate gets only the contents of reqData, written compactly and ended by a newline.
    // The token is kept here, although it must not appear in the log.
    EXPECT_EQ(delegate.notifications[0],
              "{\"methodId\":\"onVerify\",\"user\":{\"id\":\"u1\",\"token\":\"tok-secret-1\"}}\n");
}

TEST_F(WebViewTest, ClientLogGoesToAnalyticsOnly)
{
    RecordingDelegate delegate;
    CWebViewController controller;
    ASSERT_TRUE(controller.CreateWebView(0, &delegate));
    callBridge(kHandler,
               R"({"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"client_log",)"
               R"("body":{"raw_info":{"key":"page_step","segmentation":{"step":2}}}}})");
    // The bridge call has been drained by now, so an empty list means that client_log was kept
    // from the delegate and not that it is still on its way.
    EXPECT_TRUE(delegate.notifications.empty());
    // The report to the game may come later than the bridge call itself, so the posted tasks are
    // drained on each round until a call of slot 25 names the page's key.
    EXPECT_TRUE(pump([&] {
        drainUiThread();
        for (const SlotCall &call : game.callsOf(25)) {
            if (!call.arguments.empty() && call.arguments[0] == "page_step")
                return true;
        }
        return false;
    }));
}

TEST_F(WebViewTest, OpenBrowserHandsTheAddressToTheSystemBrowserAsOneArgument)
{
    const QString opened = path("opened.txt");
    const QString opener = writeFile(
        "bin/xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"$ZG_OPENED_FILE\"\n");
    ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner));
    ::setenv("ZG_OPENED_FILE", opened.toLocal8Bit().constData(), 1);
    ::setenv("PATH", (path("bin") + ":" + qgetenv("PATH")).toLocal8Bit().constData(), 1);

    callBridge(kHandler,
               R"({"methodId":"openBrowser","reqData":{"webURL":"https://a.example/p?q=x y"}})");
    EXPECT_TRUE(logged(log->lines(), "open web by browser, url:https://a.example/p?q=x y"));
    QFile file(opened);
    // The opener is a process of its own and may still be running when the bridge call returns.
    ASSERT_TRUE(pump([&] { return file.exists() && file.size() > 0; }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The address contains a space on purpose. Passed through a shell or split into words it would
    // give a count of 2 and an address cut after "x"; the leading 1 shows that it stayed whole.
    EXPECT_EQ(file.readAll(), QByteArray("1|https://a.example/p?q=x y\n"));
}

TEST_F(WebViewTest, ControlRectangleFollowsTheMonitorScale)
{
    struct Case
    {
        float scale;
        QRect expected; // left, top, right, bottom
    };
    // QRect counts its bottom right corner as inside, so a right edge of 620 is written as 619.
    // The edges are what gets scaled: at 1.5, 620 becomes 930 and is written as 929, whereas
    // scaling 619 would give 928.
    const QRect control(QPoint(0, 38), QPoint(619, 445)); // (0, 38, 620, 446)
    const Case cases[] = {
        {1.0f, QRect(QPoint(0, 38), QPoint(619, 445))},
        {1.5f, QRect(QPoint(0, 57), QPoint(929, 668))},  // (0, 57, 930, 669)
        {1.25f, QRect(QPoint(0, 47), QPoint(774, 556))}, // 47.5 and 557.5 truncated
    };
    for (const Case &row : cases)
        EXPECT_EQ(CWebviewControl::ScaleRect(control, row.scale), row.expected) << row.scale;
}

// ---- The verification page -------------------------------------------------------------------

TEST_F(WebViewTest, VerificationPageHandsTheVerifiedReplyToTheWaitingRequest)
{
    ASSERT_NO_FATAL_FAILURE(demandVerification(1));
    // The page is shown in the helper's pop-up window and asks for its step once the bridge is
    // ready; the request then resumes with the verified reply.
    ASSERT_TRUE(reported(1, "mws=function&external=false"));
    ASSERT_TRUE(pump([&] { return !server.requestsTo("/tolv/page/verify/1/step").isEmpty(); }));
    // The page has loaded and asked for its step, yet the request still waits: opening the page
    // alone must not release it.
    EXPECT_FALSE(requestDone);
    control(QStringLiteral("tolv.complete_verification"), {{QStringLiteral("id"), 1}});
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
    EXPECT_EQ(registered.code, 0) << registered.reason;
    EXPECT_FALSE(registered.device.id.empty());
}

// A request's verification opens over the form the core shows while its window exists, else
// over the game window; with a two-step ticket it is the two-step window on either road, which
// opens the page in the browser, and closing it ends the wait without a result.
TEST_F(WebViewTest, VerificationOpensOverTheCurrentFormOrTheGameWindow)
{
    formtest::FakeXdgOpen browser;
    // Runs one verification with a ticket over the expected parent and returns what the waiting
    // request got. The posted task captures `done` and `result` by reference, so the final pump
    // has to see `done` before this returns.
    const auto verifyWithTicket = [&](Tolv_DuiLib::WindowHandle parent) {
        std::atomic<bool> done{false};
        // A value that ShowAndWait would not produce here, so the comparisons below also prove
        // that the call returned and assigned its result.
        std::string result = "unset";
        EXPECT_TRUE(core.PostToNetThread([&] {
            result = WebVerifyHandoff::Instance().ShowAndWait(pageUrl(1).toStdU16String(),
                                                              "two-step-ticket");
            done = true;
        }));
        TwoStepVerifyForm *twoStep = nullptr;
        // The window appears only while the UI thread is pumped. The condition stores the pointer
        // it finds, for the checks that follow.
        EXPECT_TRUE(pump(
            [&] { return (twoStep = formtest::ShownWindow<TwoStepVerifyForm>()) != nullptr; }));
        if (twoStep) {
            EXPECT_EQ(twoStep->GetParentHandle(), parent);
            EXPECT_FALSE(done) << "the request waits while the window is open";
            twoStep->CloseForm(1);
        }
        EXPECT_TRUE(pump([&] { return done.load(); }));
        return result;
    };
    EXPECT_EQ(verifyWithTicket(GetInitParameters().parent_window), "") << "over the game window";

    {
        // Within this block the name hides the fixture's counter `shown`. The form is destroyed at
        // the end of the block, before another one becomes current.
        RecordingWebviewForm shown(u"about:blank");
        ASSERT_NE(shown.Create(0, QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0), 0u);
        shown.ShowWindow(true);
        core.SetCurrentForm(&shown);
        EXPECT_EQ(verifyWithTicket(shown.GetHWND()), "") << "over the current form";
    }
    // The whole list is compared: one opening for each of the two windows, and none besides.
    EXPECT_TRUE(pump([&] { return browser.Addresses() == QStringList({pageUrl(1), pageUrl(1)}); }));

    auto current = std::make_unique<RecordingWebviewForm>(u"about:blank");
    ASSERT_NE(current->Create(0, QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0), 0u);
    core.SetCurrentForm(current.get());

    // Counts the top-level windows whose transient parent is the current form's native window,
    // which is how ownership shows in Qt.
    const auto ownedByCurrent = [&] {
        QWindow *owner = current->GetWidget()->windowHandle();
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.begin(), windows.end(), [owner](QWidget *w) {
            return w->windowHandle() && w->windowHandle()->transientParent() == owner;
        });
    };
    EXPECT_EQ(ownedByCurrent(), 0);
    ASSERT_NO_FATAL_FAILURE(demandVerification(1));
    ASSERT_TRUE(reported(1, "mws=function&external=false"));
    EXPECT_EQ(ownedByCurrent(), 1) << "the verification form is owned by the current form";
    // The second call reports success although no second window is made; the count on the next
    // line stays at 1.
    EXPECT_TRUE(current->ShowWebVerification(pageUrl(1).toStdU16String(), ""));
    EXPECT_EQ(ownedByCurrent(), 1) << "one verification page at a time";
    control(QStringLiteral("tolv.complete_verification"), {{QStringLiteral("id"), 1}});
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
    EXPECT_EQ(registered.code, 0) << registered.reason;

    current.reset();
    EXPECT_EQ(core.GetCurrentForm(), nullptr) << "a destroyed form is no longer current";
}

// A form's net thread waits on a verification that only the UI thread could end: closing the
// form returns, and the request ends with 1351 as for a window closed without a result.
TEST_F(WebViewTest, ClosingAFormEndsItsRequestsVerificationWaitWith1351)
{
    useWindowStandIn();
    control(QStringLiteral("tolv.verify"),
            {{QStringLiteral("route"), QStringLiteral("games/{game}/devices")}});
    RecordingWebviewForm form(u"about:blank");
    ASSERT_NE(form.Create(0, QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0), 0u);
    // Posted to the form's own net thread, not to the core's, because closing the form joins this
    // one.
    form.PostToNetThread([this] {
        registered = RequestGamesDevicesInitPelvDevice();
        requestDone = true;
    });
    ASSERT_TRUE(pump([&] { return shown.load() == 1; }));
    // CloseForm has to end the verification wait before it joins the thread. In the other order
    // the UI thread would wait for a request that only the UI thread can release.
    form.CloseForm(0);
    // Read without pumping: the request must be finished by the time CloseForm returns.
    EXPECT_TRUE(requestDone) << "the net thread was joined after its wait ended";
    EXPECT_EQ(registered.code, 1351);
}

TEST_F(WebViewTest, PageOfAnotherOriginGetsNoBridgeAndHandsNothingOver)
{
    // The request waits on a window the test never closes.
    useWindowStandIn();
    ASSERT_NO_FATAL_FAILURE(demandVerification(1));

    RecordingDelegate delegate;
    CWebViewController controller;
    ASSERT_TRUE(controller.CreateWebView(0, &delegate));
    controller.OpenUrl(pageUrl(1, true).toStdString(), 720, 610);
    // The foreign page loads and runs, but finds neither the bridge function nor window.external.
    ASSERT_TRUE(reported(1, "mws=undefined&external=false"));
    control(QStringLiteral("tolv.complete_verification"), {{QStringLiteral("id"), 1}});
    // The page reports that it tried to hand over its result. Only after that does an empty
    // delegate prove that nothing came through.
    ASSERT_TRUE(reported(1, "done=onVerify"));
    drainUiThread();
    EXPECT_TRUE(delegate.notifications.empty());

    // The same page under the API host hands its result over.
    controller.OpenUrl(pageUrl(1).toStdString(), 720, 610);
    ASSERT_TRUE(pump([&] { return !delegate.notifications.empty(); }));
    EXPECT_NE(delegate.notifications[0].find("\"methodId\":\"onVerify\""), std::string::npos);
    WebVerifyHandoff::Instance().Cancel();
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
}

TEST_F(WebViewTest, PageSteps)
{
    useWindowStandIn();
    ASSERT_NO_FATAL_FAILURE(demandVerification(1));
    struct Case
    {
        const char *action;
        QJsonValue value;
        const char *notification; // the delegate's text, or "close"
    };
    const Case cases[] = {
        {"onRealnameVerify", QJsonObject{{QStringLiteral("updated"), true}},
         "{\"methodId\":\"onRealnameVerify\",\"updated\":{\"updated\":true}}\n"},
        {"closeWindow", QJsonValue(), "close"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.action);
        // A new delegate and controller for each row, so that notifications and closes start from
        // zero.
        RecordingDelegate delegate;
        CWebViewController controller;
        ASSERT_TRUE(controller.CreateWebView(0, &delegate));
        // Sets what the page will do, and therefore comes before the page is opened.
        control(QStringLiteral("tolv.verify_page"),
                {{QStringLiteral("action"), QLatin1String(row.action)},
                 {QStringLiteral("value"), row.value}});
        controller.OpenUrl(pageUrl(1).toStdString(), 720, 610);
        // Either outcome ends the wait, so a page that does the wrong thing fails in the
        // comparison below instead of running into the time limit.
        ASSERT_TRUE(pump([&] { return !delegate.notifications.empty() || delegate.closes > 0; }));
        if (std::string(row.notification) == "close")
            EXPECT_EQ(delegate.closes, 1);
        else
            EXPECT_EQ(delegate.notifications, std::vector<std::string>{row.notification});
    }
    WebVerifyHandoff::Instance().Cancel();
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
}

TEST_F(WebViewTest, OpenUrlTwiceReusesThePopUpWindowAndNotificationsCarryTheSendersOrigin)
{
    const std::string notify
        = R"({"methodId":"tiskelwebview_notify_native","reqData":{"methodId":"x"}})";
    // Scheme, host and port, as a browser forms an origin. The two hosts share the port and differ
    // in the name alone.
    const auto origin = [this](const char *host) {
        return QStringLiteral("https://%1:%2").arg(host).arg(server.httpsPort()).toStdString();
    };
    useWindowStandIn();
    ASSERT_NO_FATAL_FAILURE(demandVerification(1));
    RecordingDelegate delegate;
    CWebViewController controller;
    ASSERT_TRUE(controller.CreateWebView(0, &delegate));
    controller.OpenUrl(pageUrl(1).toStdString(), 720, 610);
    CWebViewWindow *window = controller.GetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(reported(1, "mws=function&external=false"));
    EXPECT_EQ(window->GetWidget()->size(), QSize(720, 610));
    callBridge(kHandler, notify, origin("127.0.0.1"));
    ASSERT_EQ(delegate.origins.size(), 1u);
    EXPECT_EQ(delegate.origins.back(), origin("127.0.0.1"));

    controller.OpenUrl(pageUrl(1, true).toStdString(), 720, 610);
    // The same pointer shows that the second address was loaded into the existing window.
    EXPECT_EQ(controller.GetWindow(), window);
    ASSERT_TRUE(reported(1, "mws=undefined&external=false"));
    callBridge(kHandler, notify, origin("127.0.0.1"));
    ASSERT_EQ(delegate.origins.size(), 2u);
    EXPECT_EQ(delegate.origins.back(), origin("127.0.0.1"))
        << "the sender's, not the page asked for";

    // The close button ends the window and tells the delegate.
    window->CloseForm(1);
    // The window ends through posted messages, so the delegate hears of it only after some
    // pumping. GetWindow must be null from then on.
    ASSERT_TRUE(pump([&] { return delegate.closes == 1; }));
    EXPECT_EQ(controller.GetWindow(), nullptr);
    WebVerifyHandoff::Instance().Cancel();
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
}

TEST_F(WebViewTest, GalleryOfThePopUpAndTheFallbackForm)
{
    const QString page
        = server.httpsUrl(QStringLiteral("/tolv/page/gallery"), QStringLiteral("127.0.0.1"));
    // The zoom option is set before either window is made. At 150 the 720 by 610 pop-up must
    // measure 1080 by 915, and the 640 by 680 form 960 by 1020.
    for (const int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        core.SetOption("__tolv_option_force_zoom", std::to_string(zoom).c_str());
        CWebViewController controller;
        ASSERT_TRUE(controller.CreateWebView(0, nullptr));
        controller.OpenUrl(page.toStdString(), 720, 610);
        QWidget *popup = controller.GetWindow()->GetWidget();
        EXPECT_EQ(popup->size(), QSize(720, 610) * zoom / 100);
        EXPECT_TRUE(saveShot(popup, QStringLiteral("CWebViewWindow_%1").arg(zoom)));

        RecordingWebviewForm form(page.toStdU16String());
        ASSERT_NE(form.Create(0, QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0), 0u);
        form.ShowWindow(true);
        EXPECT_EQ(form.GetWidget()->size(), QSize(640, 680) * zoom / 100);
        EXPECT_TRUE(saveShot(form.GetWidget(), QStringLiteral("WebviewForm_%1").arg(zoom)));
    }
}

// ---- The verification form's results ---------------------------------------------------------

TEST_F(WebViewTest, RealnameNotificationsSetTheResultCode)
{
    struct Case
    {
        const char *updated;
        int code;
    };
    // Only an object whose "updated" is the JSON value true gives code 3. The number 1, a bare
    // true, a missing key and text that does not parse all give 1.
    const Case cases[] = {
        {R"({"updated":true})", 3},
        {R"({"updated":false})", 1},
        {R"({"updated":1})", 1},
        {"true", 1},
        {"{}", 1},
        {"not json", 1},
    };
    for (const Case &row : cases) {
        WebviewVerifyForm form(u"https://127.0.0.1/verify");
        // Each row starts from a fresh form with code 0, so a code of 1 afterwards shows that the
        // call was handled and not ignored.
        EXPECT_EQ(form.GetResultCode(), 0);
        form.OnRealnameVerify(row.updated);
        EXPECT_EQ(form.GetResultCode(), row.code) << row.updated;
    }
}

TEST_F(WebViewTest, VerifiedTextThatIsNotJsonLeavesTheResultEmpty)
{
    useWindowStandIn();
    ASSERT_NO_FATAL_FAILURE(demandVerification(1));
    control(QStringLiteral("tolv.complete_verification"), {{QStringLiteral("id"), 1}});
    {
        // The form is used without a window; OnVerify alone is under test. The block destroys it
        // before the request is woken.
        WebviewVerifyForm form(u"https://127.0.0.1/verify");
        form.OnVerify("not json, token=tok-secret-3");
    }
    // Wakes the request by hand, as the end of a window would. It finds no result and returns
    // 1351, although the service side of the verification was completed.
    WebVerifyHandoff::Instance().Notify();
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
    EXPECT_EQ(registered.code, 1351) << "the request ends as for a window closed without result";
    const std::vector<std::string> lines = log->lines();
    // The text passed to OnVerify is 28 bytes long. The log names that length in its place, so the
    // token inside stays out of it.
    EXPECT_TRUE(loggedLine(lines, "parse error [<28 bytes>]"));
    for (const std::string &line : lines)
        EXPECT_EQ(line.find("tok-secret"), std::string::npos) << line;
}

TEST_F(WebViewTest, HelperNotificationsOtherThanTheTwoResultsAreRefused)
{
    WebVerifyHandoff::Instance().SetResult("");
    WebviewVerifyForm form(u"https://127.0.0.1/verify");
    // The same method name has its own callback on the fallback form, but the verification form
    // does not take it from the helper's notifications.
    form.OnWebviewNotifyNative(R"({"methodId":"onUserLogin","user":{"id":"u1"}})", "");
    form.OnWebviewNotifyNative("not json", "");
    const std::vector<std::string> lines = log->lines();
    EXPECT_TRUE(loggedLine(lines, "OnWebviewNotifyNative invalid methodId=onUserLogin"));
    EXPECT_TRUE(loggedLine(lines, "OnWebviewNotifyNative invalid json_str=<8 bytes>"));
    EXPECT_EQ(WebVerifyHandoff::Instance().GetResult(), "");
}

// ---- The fallback browser control ------------------------------------------------------------

class FallbackFormTest : public WebViewTest
{
protected:
    // The form over the page, created and shown; the page has reported what it was given.
    void open(const QString &url)
    {
        form = std::make_unique<RecordingWebviewForm>(url.toStdU16String());
        ASSERT_NE(form->Create(0, QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0), 0u);
        form->ShowWindow(true);
        // The page may still be loading here. The tests wait for its report before they run a
        // script in it.
        ASSERT_NE(form->GetBrowser(), nullptr);
    }
    void run(const QString &script) { form->GetBrowser()->RunScript(script); }

    std::unique_ptr<RecordingWebviewForm> form;
};

TEST_F(FallbackFormTest, TrustedPageCallsExternalNamesInAnyCase)
{
    useWindowStandIn();
    ASSERT_NO_FATAL_FAILURE(demandVerification(1));
    ASSERT_NO_FATAL_FAILURE(open(pageUrl(1)));
    ASSERT_TRUE(reported(1, "mws=undefined&external=true"));
    EXPECT_EQ(form->GetWidget()->size(), QSize(640, 680));

    // The page's bridge: onVerify through CommonOnVerify, with the verified reply.
    control(QStringLiteral("tolv.complete_verification"), {{QStringLiteral("id"), 1}});
    ASSERT_TRUE(pump([&] { return !form->calls.empty(); }));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the rest of the reply varies.
    EXPECT_EQ(form->calls[0].rfind("verify:{", 0), 0u) << form->calls[0];

    form->calls.clear();
    // Two names in lower and upper case must reach their methods. The alert would hold the script
    // up if it opened a dialog, so the title set after it shows that it did not. CommonOnPay is
    // not offered, so its type is "undefined".
    run(QStringLiteral("window.external.commononrealnameverify('{\"updated\":true}');"
                       "window.external.COMMONONUSERLOGIN('{}');"
                       "alert('swallowed');"
                       "document.title = typeof window.external.CommonOnPay;"));
    ASSERT_TRUE(pump([&] { return form->calls.size() == 2; }));
    EXPECT_EQ(form->calls, (std::vector<std::string>{"realname:{\"updated\":true}", "login:{}"}));
    ASSERT_TRUE(
        pump([&] { return form->GetBrowser()->GetView()->title() == QLatin1String("undefined"); }));

    run(QStringLiteral("window.external.CommonCloseWindow();"));
    // The window closes through the message loop. The test still owns the form object, so its
    // fields can be read afterwards.
    ASSERT_TRUE(pump([&] { return form->closed; }));
    EXPECT_EQ(form->closeCode, 0);
    WebVerifyHandoff::Instance().Cancel();
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
}

TEST_F(FallbackFormTest, PageOfAnotherOriginGetsNoExternal)
{
    useWindowStandIn();
    ASSERT_NO_FATAL_FAILURE(demandVerification(1));
    ASSERT_NO_FATAL_FAILURE(open(pageUrl(1, true)));
    ASSERT_TRUE(reported(1, "mws=undefined&external=false"));
    // Nothing reaches the form through the web channel either.
    run(QStringLiteral("new QWebChannel(qt.webChannelTransport, function (c) {"
                       " c.objects.external.invoke('CommonOnVerify', '{}'); });"));
    // The page built a channel of its own and reached the endpoint, which refused by the view's
    // address. The expected text stops after the colon because the port varies.
    ASSERT_TRUE(pump(
        [&] { return logged(log->lines(), "external call refused from https://localhost:"); }));
    // Checked after the refusal was logged: the call had arrived by then and was not merely late.
    EXPECT_TRUE(form->calls.empty());
    form->CloseForm(0);
    WebVerifyHandoff::Instance().Cancel();
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
}

TEST_F(FallbackFormTest, CtrlOIsConsumed)
{
    useWindowStandIn();
    ASSERT_NO_FATAL_FAILURE(demandVerification(1));
    ASSERT_NO_FATAL_FAILURE(open(pageUrl(1)));
    ASSERT_TRUE(reported(1, "mws=undefined&external=true"));
    QWebEngineView *view = form->GetBrowser()->GetView();
    // The page writes each key it receives into its title, where the test can read it: Ctrl+P adds
    // "p+ctrl;" to "keys:".
    run(QStringLiteral(
        "document.title = 'keys:'; document.addEventListener('keydown', function (e) {"
        " document.title += e.key + (e.ctrlKey ? '+ctrl' : '') + ';'; });"));
    ASSERT_TRUE(pump([&] { return view->title() == QLatin1String("keys:"); }));
    view->setFocus();
    // The web view hands its focus to an inner widget that takes the key events. The view itself
    // serves only when there is no such proxy.
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier);
    // Ctrl+P is the marker. Keys arrive in order, so once it shows in the title, a Ctrl+O that had
    // been let through would be there as well.
    QTest::keyClick(target, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(pump([&] { return view->title().contains(QLatin1String("p+ctrl")); }));
    EXPECT_FALSE(view->title().contains(QLatin1String("o+ctrl")))
        << "Ctrl+O never reaches the page";
    form->CloseForm(0);
    WebVerifyHandoff::Instance().Cancel();
    ASSERT_TRUE(pump([&] { return requestDone.load(); }));
}

} // namespace
