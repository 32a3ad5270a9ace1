// The child-control dialog over the test main window, in the real web engine on the local
// server's parent pages: the loading animation until the page starts loading, the page's close
// and PIN messages, the error page and its retry, and the main window's opener replacing the
// dialog for a second PIN request.
#include "ChildControlDialog.h"

#include "AppEnvironment.h"
#include "CefViewLighter.h"
#include "DevServer.h"
#include "ServedDialogTest.h"
#include "KivLottieLabel.h"
#include "MainWindow.h"
#include "MainWindowViewModel.h"
#include "RecordingWindowDelegate.h"
#include "ModelProvider.h"
#include "ModelSources.h"
#include "MyGamesModel.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "QtPrinters.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include <memory>

namespace {

// Upper limit in milliseconds for one wait on the web engine; a wait ends as soon as its condition
// holds.
constexpr int kWait = 30000;
constexpr char kPinPath[] = "/api/parent/pin/redirect";

// The server is shared by the whole suite, while the engine context and the main window are made
// anew for each case.
class ChildControlDialogTest : public ServedDialogTest
{
public:
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi"), QStringLiteral("web")}); }

protected:
    // The recorded requests and scripts of the previous case are cleared first. Bridge name, cache
    // path and trusted origin are set before the context is built, since the context is given the
    // config's address at construction.
    void SetUp() override
    {
        server->clear();
        config.setBridgeObjectName(QStringLiteral("CallBridge"));
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        config.addTrustedOrigin(QUrl(QString::fromStdString(AppEnvironment::instance().kidsProtectionUrl())));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);
        main = showMainWindow();
    }

    // The client closes while the engine context still exists; the context goes after it.
    void TearDown() override
    {
        closeClient();
        context.reset();
    }

    static QString pinPage()
    {
        return ModelProvider::getModel<UserSessionModel>()->openParentPinPage();
    }

    // Clicks a page button once the light view's bridge script is there.
    static void clickWhenBridged(CefViewLighter *view, const char *id)
    {
        // The script looks for the bridge every 50 ms and clicks once it is there. An earlier
        // click would reach a page that has nothing to send its message through.
        const QString script = QStringLiteral(
            "(function c(){ if (window.VarskJSBridge) document.getElementById('%1').click();"
            " else setTimeout(c, 50); })();").arg(QString::fromLatin1(id));
        // The click happens later, in the page, so callers wait for the signal it leads to.
        view->executeJavascriptWithResult(0, script, QString(), QStringLiteral("c"));
    }

    ModelSources sources;
    QCefConfig config;
    // Declared after config, so it is destroyed before the object whose address it was given.
    std::unique_ptr<QCefContext> context;
    MainWindow *main = nullptr;
};


} // namespace

TEST_F(ChildControlDialogTest, TheAnimationShowsUntilThePageStartsLoadingAndCloseWebViewRejects)
{
    ChildControlDialog dialog(pinPage(), main);
    QSignalSpy starts(dialog.webView(), &QCefView::loadStart);
    QSignalSpy loaded(dialog.webView(), &QCefView::loadEnd);
    dialog.open();
    // The page may have started loading before open() returned. The loading state is checked only
    // when it has not, which keeps the case independent of timing.
    if (starts.isEmpty()) {
        EXPECT_TRUE(dialog.loadingAnimation()->isVisible());
        EXPECT_FALSE(dialog.webView()->isVisible());
        EXPECT_TRUE(saveShot(&dialog, QStringLiteral("ChildControlDialog-loading")));
    }
    // QSignalSpy::wait() waits for a further signal, so a start that has already been recorded
    // must be accepted first or the wait would run out.
    ASSERT_TRUE(starts.count() || starts.wait(kWait));
    EXPECT_TRUE(dialog.webView()->isVisible());
    EXPECT_FALSE(dialog.loadingAnimation()->isVisible());
    EXPECT_EQ(dialog.pageStack()->currentIndex(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("ChildControlDialog-page")));

    // Both spies exist before the click, so neither signal can be missed.
    QSignalSpy rejected(&dialog, &KivFloatWidget::rejected);
    QSignalSpy finished(&dialog, &KivFloatWidget::finished);
    clickWhenBridged(dialog.webView(), "closeWebView");
    ASSERT_TRUE(rejected.wait(kWait));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(finished[0][0].toInt(), 0);
    EXPECT_FALSE(dialog.isVisible());
}

// The two properties are set on the dialog before it opens. When the page reports the confirmed
// PIN they come back unchanged as the arguments of the model's signal, and the dialog itself stays
// open.
TEST_F(ChildControlDialogTest, AConfirmedPinCarriesThePagesProperties)
{
    ChildControlDialog dialog(pinPage(), main);
    dialog.setPageProperty(QStringLiteral("action_key"), QStringLiteral("buy"));
    dialog.setPageProperty(QStringLiteral("action_data"), QStringLiteral("{\"goods\":3}"));
    QSignalSpy loaded(dialog.webView(), &QCefView::loadEnd);
    QSignalSpy actions(ModelProvider::getModel<MyGamesModel>().get(),
                       &MyGamesModel::sigChieldCtrlAction);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, kWait));
    clickWhenBridged(dialog.webView(), "parent_pin");
    ASSERT_TRUE(actions.wait(kWait));
    EXPECT_EQ(actions[0][0].toString(), "buy");
    EXPECT_EQ(actions[0][1].toString(), "{\"goods\":3}");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ChildControlDialogTest, ARefusedPageShowsTheErrorPageAndRetryLoadsItAgain)
{
    // "no-store" keeps the refusal out of the browser cache, so the retry has to reach the server,
    // where it can be counted.
    server->script("GET", kPinPath, {403, {{"Content-Type", "text/html"}, {"Cache-Control", "no-store"}}, "<p>refused</p>", false, {}});
    ChildControlDialog dialog(pinPage(), main);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.pageStack()->currentIndex() == 1; }, kWait));
    EXPECT_TRUE(dialog.loadingAnimation()->isStopped());
    EXPECT_TRUE(saveShot(&dialog, QStringLiteral("ChildControlDialog-error")));
    // Taken before the retry; a larger count later proves a new request, however many the first
    // load made.
    const int requests = server->requestsTo(kPinPath).size();

    QSignalSpy starts(dialog.webView(), &QCefView::loadStart);
    rowButtons(&dialog).at(0)->click();
    // Checked right after the click: the retry returns to the first page with the animation over a
    // hidden web view, as at the first opening, before the engine reports a start.
    EXPECT_EQ(dialog.pageStack()->currentIndex(), 0);
    EXPECT_FALSE(dialog.webView()->isVisible());
    EXPECT_TRUE(dialog.loadingAnimation()->isVisible());
    ASSERT_TRUE(starts.wait(kWait));
    EXPECT_TRUE(dialog.webView()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return server->requestsTo(kPinPath).size() > requests; }, kWait))
        << "the page is asked for again";
}

TEST_F(ChildControlDialogTest, ASecondPinRequestReplacesTheDialog)
{
    // A fatal failure inside signIn() would only leave that helper; the macro ends this test too.
    ASSERT_NO_FATAL_FAILURE(signIn());
    const auto session = ModelProvider::getModel<UserSessionModel>();

    // The opener under test gets a recording window of its own in place of the fixture's main
    // window.
    RecordingWindowDelegate window;
    MainWindowViewModel openers(window);
    openers.init();
    emit session->sigUserParentPin({"action_key", "first"}, {"action_data", "{}"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return openers.childControlDialog() != nullptr; }, kWait));
    // A QPointer turns null when the dialog is deleted, which the last check relies on.
    QPointer<ChildControlDialog> first = openers.childControlDialog();
    EXPECT_TRUE(first->isVisible());
    emit session->sigUserParentPin({"action_key", "second"}, {"action_data", "{\"n\":2}"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return openers.childControlDialog() != first.data(); }, kWait));
    ChildControlDialog *second = openers.childControlDialog();
    EXPECT_TRUE(second->isVisible());
    // The second request's values must be on the new dialog's web view; the first pair would mean
    // the old page had been kept.
    EXPECT_EQ(second->webView()->property("action_key").toString(), "second");
    EXPECT_EQ(second->webView()->property("action_data").toString(), "{\"n\":2}");
    // The old dialog outlives its replacement until the event loop deletes it, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kWait)) << "deleted later";
}
