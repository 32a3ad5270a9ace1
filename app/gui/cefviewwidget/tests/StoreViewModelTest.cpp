// The store and light web views' logic against fake views: the bridge's common form, the store
// page's and the light view's tables, tickets, load results, the JS-error reload, the store's
// exposure and visibility, and where page-chosen addresses go; with the client's real models.
#include "CefViewLighterViewModel.h"
#include "CefViewWidgetViewModel.h"
#include "FeedbackSdkAdapter.h"
#include "GameDiscussionModel.h"
#include "GlobalSignalModel.h"
#include "Installed.h"
#include "JsErrorReload.h"
#include "LinkRecorder.h"
#include "MainWindowQueries.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "PopupRouting.h"
#include "RepositoryModel.h"
#include "ServerModelTest.h"
#include "SettingsStore.h"
#include "StorePageHost.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Records what the view model asks of its view and reports success, without any engine. Tests
// compare the lists or clear them between steps.
class FakeStoreView : public CefViewWidgetViewModel::Delegate
{
public:
    bool vResponseQCefQuery(const QCefQuery &query) override
    {
        replies << query;
        return true;
    }
    bool vBroadcastEvent(const QCefEvent &event) override
    {
        events << event;
        return true;
    }
    // Keeps only the script text. The frame, the context and the address are not part of what the
    // store tests check.
    bool vExecuteJavascriptWithResult(qint64, const QString &code, const QString &,
                                      const QString &) override
    {
        scripts << code;
        return true;
    }
    void vOnLoaded(int httpStatusCode) override { loaded << httpStatusCode; }
    void vOnLoadError() override { ++loadErrors; }
    void vOnCertDateInvalid() override { ++certDateErrors; }
    void vOnAddressChanged(qint64, const QString &url) override { addresses << url; }
    // (-1, -1) stands for a click without a position, so it cannot be confused with a click at (0,
    // 0).
    void vSimulateClick() override { clicks << QPoint(-1, -1); }
    void vSimulateClickAt(int x, int y) override { clicks << QPoint(x, y); }
    // Title and content are joined with a bar, so one string comparison covers both.
    void vOnJSResult(const QString &title, const QString &content) override
    {
        jsResults << title + QLatin1Char('|') + content;
    }
    void vBrowserReloadIgnoreCache() override { ++reloadsIgnoringCache; }

    // Returns the argument lists of the events with this name, in the order they were sent. The
    // size of the result is the number of such events.
    QList<QVariantList> eventsNamed(const QString &name) const
    {
        QList<QVariantList> found;
        for (const QCefEvent &event : events) {
            if (event.eventName() == name)
                found << event.arguments();
        }
        return found;
    }

    QList<QCefQuery> replies;
    QList<QCefEvent> events;
    QStringList scripts;
    QList<int> loaded;
    int loadErrors = 0;
    int certDateErrors = 0;
    QStringList addresses;
    QList<QPoint> clicks;
    QStringList jsResults;
    int reloadsIgnoringCache = 0;
};

// The light view's counterpart. Unlike the store fake it keeps the frame id with each script, and
// it answers property requests from a map that the test fills.
class FakeLightView : public CefViewLighterViewModel::Delegate
{
public:
    bool vResponseQCefQuery(const QCefQuery &query) override
    {
        replies << query;
        return true;
    }
    // Accepted but not recorded, so a test cannot check events of the light view through this
    // fake.
    bool vBroadcastEvent(const QCefEvent &) override { return true; }
    bool vExecuteJavascriptWithResult(qint64 frameId, const QString &code, const QString &,
                                      const QString &) override
    {
        scripts << qMakePair(frameId, code);
        return true;
    }
    void vOnLoaded(int httpStatusCode) override { loaded << httpStatusCode; }
    void vOnLoadError() override { ++loadErrors; }
    void vWebAction(int action) override { actions << action; }
    // A name that is not in the map gives an empty string. The row "pin success without
    // properties" relies on this.
    QString vGetProperty(const QString &name) override { return properties.value(name); }
    void vResize(int width, int height) override { sizes << QSize(width, height); }

    QList<QCefQuery> replies;
    QList<QPair<qint64, QString>> scripts;
    QList<int> loaded;
    int loadErrors = 0;
    QList<int> actions;
    QMap<QString, QString> properties;
    QList<QSize> sizes;
};

// The account SDK bridge without the SDK: the test answers the ticket requests itself.
class SilentVarskModel : public VarskModel
{
public:
    // Does nothing, so no SDK is started and no ticket arrives unless the test emits the callback
    // signal itself.
    void init() override {}
};

// One object plays both roles that the view model looks up: the queries to the main window and the
// host of the store page.
class FakeMainWindow : public MainWindowQueries, public StorePageHost
{
public:
    // Only type 0 counts as visible, which gives tests one positive and one negative answer.
    bool isWebVisible(int webType) override { return webType == 0; }
    bool hasMainWindow() const override { return true; }
    // The true returned here is what appears in the log line about the response to the page.
    bool downloadToolApp(int appId) override
    {
        toolApps << appId;
        return true;
    }
    void setCurrentGameId(int gameId) override { currentGameId = gameId; }

    QList<int> toolApps;
    // 0 means that no game was set, so tests reset it to see whether setCurrentGameId is called
    // again.
    int currentGameId = 0;
};

// Every model signal that a bridge table raises, as "name(arguments)" texts in order.
class SignalLog : public QObject
{
public:
    // Not done in a constructor, because the log is a member of the fixture and exists before the
    // models. SetUp calls this once ModelProvider can deliver them.
    void watch()
    {
        const auto games = ModelProvider::getModel<MyGamesModel>();
        connect(games.get(), &MyGamesModel::sigRequestPay, this,
                [this](int game, int goods, int order, const QString &uri) {
                    add(QStringLiteral("sigRequestPay(%1,%2,%3,%4)")
                            .arg(game).arg(goods).arg(order).arg(uri));
                });
        // The payload is turned into compact JSON. Qt sorts the keys of a JSON object, so
        // "onConfirm" comes before "title" whatever order the page used.
        connect(games.get(), &MyGamesModel::sigDialogCallFromWeb, this, [this](const QVariant &v) {
            add(QStringLiteral("sigDialogCallFromWeb(%1)")
                    .arg(QString::fromUtf8(QJsonDocument::fromVariant(v).toJson(
                        QJsonDocument::Compact))));
        });
        // Bool arguments appear as 0 or 1 in the texts, so a required update for game 12 reads
        // "sigRemindUpdatePlatform(12,1)".
        connect(games.get(), &MyGamesModel::sigRemindUpdatePlatform, this,
                [this](int game, bool required) {
                    add(QStringLiteral("sigRemindUpdatePlatform(%1,%2)").arg(game).arg(required));
                });
        connect(games.get(), &MyGamesModel::sigDlcOptionChange, this,
                [this](int game) { add(QStringLiteral("sigDlcOptionChange(%1)").arg(game)); });
        // The scene type is left out of the text, so a wrong scene would not be noticed by tests
        // that compare these lines.
        connect(games.get(), &MyGamesModel::sigSwitchSceneFromElsewhere, this,
                [this](ui::SceneType, int game) {
                    add(QStringLiteral("sigSwitchSceneFromElsewhere(%1)").arg(game));
                });
        connect(games.get(), &MyGamesModel::sigGotoStartGameFromElsewhere, this,
                [this](ui::SceneType, int game) {
                    add(QStringLiteral("sigGotoStartGameFromElsewhere(%1)").arg(game));
                });
        connect(games.get(), &MyGamesModel::sigReleaseChannel, this,
                [this] { add(QStringLiteral("sigReleaseChannel()")); });
        connect(games.get(), &MyGamesModel::sigChieldCtrlAction, this,
                [this](const QString &key, const QString &data) {
                    add(QStringLiteral("sigChieldCtrlAction(%1,%2)").arg(key, data));
                });

        const auto session = ModelProvider::getModel<UserSessionModel>();
        connect(session.get(), &UserSessionModel::sigRequestUserLogin, this,
                [this] { add(QStringLiteral("sigRequestUserLogin()")); });
        // The data string is parsed and written again in compact form, so the comparison does not
        // depend on the white space the model puts into its JSON.
        connect(session.get(), &UserSessionModel::sigUserParentPin, this,
                [this](QPair<QString, QString> key, QPair<QString, QString> data) {
                    const QString compact = QString::fromUtf8(
                        QJsonDocument::fromJson(data.second.toUtf8()).toJson(
                            QJsonDocument::Compact));
                    add(QStringLiteral("sigUserParentPin(%1=%2,%3=%4)")
                            .arg(key.first, key.second, data.first, compact));
                });
        connect(session.get(), &UserSessionModel::sigUserParentVerify, this,
                [this] { add(QStringLiteral("sigUserParentVerify()")); });

        const auto notifications = ModelProvider::getModel<NotificationsModel>();
        connect(notifications.get(), &NotificationsModel::sigJumpByDialog, this,
                [this](int game, const QString &url, int type) {
                    add(QStringLiteral("sigJumpByDialog(%1,%2,%3)").arg(game).arg(url).arg(type));
                });
        connect(notifications.get(), &NotificationsModel::sigCloseDialog, this,
                [this] { add(QStringLiteral("sigCloseDialog()")); });
        connect(notifications.get(), &NotificationsModel::sigCloseMessageMenuDialogByInteractive,
                this, [this] { add(QStringLiteral("sigCloseMessageMenuDialogByInteractive()")); });
        connect(notifications.get(), &NotificationsModel::sigJumpToMessageCenter, this,
                [this] { add(QStringLiteral("sigJumpToMessageCenter()")); });

        const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
        connect(discussion.get(), &GameDiscussionModel::sigOpenPictureByWindowViewer, this,
                [this](const QString &url) { add(QStringLiteral("sigOpenPicture(%1)").arg(url)); });
        connect(discussion.get(), &GameDiscussionModel::sigOpenVideoByWindowViewer, this,
                [this](const QString &url) { add(QStringLiteral("sigOpenVideo(%1)").arg(url)); });
        connect(discussion.get(), &GameDiscussionModel::sigExitMediaWindowFullScreen, this,
                [this] { add(QStringLiteral("sigExitMediaWindowFullScreen()")); });
        connect(discussion.get(), &GameDiscussionModel::sigGameDiscussionSectionSwitch, this,
                [this](int game, int section) {
                    add(QStringLiteral("sigGameDiscussionSectionSwitch(%1,%2)")
                            .arg(game).arg(section));
                });
        connect(discussion.get(), &GameDiscussionModel::sigOpenCommunityDetails, this,
                [this](const QString &app, const QString &moment, const QString &section) {
                    add(QStringLiteral("sigOpenCommunityDetails(%1,%2,%3)")
                            .arg(app, moment, section));
                });
        connect(discussion.get(), &GameDiscussionModel::sigSwitchToCommunityDetails, this,
                [this] { add(QStringLiteral("sigSwitchToCommunityDetails()")); });
        connect(discussion.get(), &GameDiscussionModel::sigRefreshStoreTabStatus, this,
                [this](bool isStore) {
                    add(QStringLiteral("sigRefreshStoreTabStatus(%1)").arg(isStore));
                });

        const auto misc = ModelProvider::getModel<MiscModel>();
        // This signal and the next come from the same model and are kept in order, which lets a
        // test check that the error precedes the online status.
        connect(misc.get(), &MiscModel::sigNetworkError, this,
                [this] { add(QStringLiteral("sigNetworkError()")); });
        connect(misc.get(), &MiscModel::sigWebNetworkOnline, this, [this](int status) {
            add(QStringLiteral("sigWebNetworkOnline(%1)").arg(status));
        });

        const auto hub = ModelProvider::getModel<GlobalSignalModel>();
        connect(hub.get(), &GlobalSignalModel::sigMainPageScroll, this, [this](bool flag) {
            add(QStringLiteral("sigMainPageScroll(%1)").arg(flag));
        });
        connect(hub.get(), &GlobalSignalModel::sigJsReady, this,
                [this](bool ready) { add(QStringLiteral("sigJsReady(%1)").arg(ready)); });
    }

    // One list for all models, so the order of signals from different models can be checked as
    // well. Tests clear it between steps.
    QStringList texts;

private:
    void add(const QString &text) { texts << text; }
};

class StoreViewModelTest : public ServerModelTest
{
protected:
    // The factory is set in the constructor, so it is in place before ServerModelTest::SetUp runs.
    StoreViewModelTest()
    {
        // Replaces a single model. Every other id goes to createAppModel, so the tests run with
        // the client's real models.
        factory = [](int id) -> std::shared_ptr<Model> {
            if (id == VarskModel::kModelId)
                return std::make_shared<SilentVarskModel>();
            return createAppModel(id);
        };
    }

    void SetUp() override
    {
        // The base comes first, because the lines below already fetch models from ModelProvider.
        ServerModelTest::SetUp();
        // The view models get plain pointers to the fakes. The fakes are declared before them and
        // TearDown resets the view models first, so the pointers stay valid.
        model = std::make_shared<CefViewWidgetViewModel>(&view);
        // Time for the exposure limit comes from `now`, so tests step over it without sleeping.
        model->setClock([this] { return now; });
        // The reload interval and the delay below run on real timers, not on `now`. They are
        // shortened to 10 ms and 1 ms so that tests can wait for them.
        model->setJsErrorReloadInterval(10);
        model->setCommunityDetailsDelay(1);
        light = std::make_shared<CefViewLighterViewModel>(&lightView);
        // The callback reads the member whenever it is asked, so a test changes the window's state
        // by assigning `windowState`.
        ModelProvider::getModel<GlobalSignalModel>()->setMainWindowState(
            [this]() -> std::optional<Qt::WindowStates> { return windowState; });
        raised.watch();
    }

    // The view models go first, while the models and fakes they use still exist. The base class is
    // torn down last.
    void TearDown() override
    {
        model.reset();
        light.reset();
        // The installed objects are reached through static functions and would otherwise still be
        // set when the next test starts.
        Installed<MainWindowQueries>::set(nullptr);
        Installed<StorePageHost>::set(nullptr);
        ServerModelTest::TearDown();
    }

    // Not part of SetUp, because some tests check the behaviour without a main window before they
    // call this.
    void installMainWindow()
    {
        mainWindow = std::make_shared<FakeMainWindow>();
        Installed<MainWindowQueries>::set(mainWindow);
        Installed<StorePageHost>::set(mainWindow);
    }

    void call(const QString &method, const QVariantList &arguments = {})
    {
        model->onInvokeMethod(1, 0, method, arguments);
    }

    // Sends a query that must be answered at once and takes the reply out of the fake, so
    // `view.replies` is empty again afterwards. A missing reply is reported as a failure and gives
    // a default query instead of reading an empty list. Queries answered later, such as tickets,
    // cannot use this.
    QCefQuery ask(const QByteArray &request, qint64 id = 1)
    {
        model->onQCefQueryRequest(1, 0, QCefQuery(QString::fromUtf8(request), id));
        EXPECT_FALSE(view.replies.isEmpty()) << request.constData();
        return view.replies.isEmpty() ? QCefQuery() : view.replies.takeLast();
    }

    // The same for the light view model and its own fake, with a fixed query id.
    QCefQuery askLight(const QByteArray &request)
    {
        light->onQCefQueryRequest(1, 0, QCefQuery(QString::fromUtf8(request), 1));
        EXPECT_FALSE(lightView.replies.isEmpty()) << request.constData();
        return lightView.replies.isEmpty() ? QCefQuery() : lightView.replies.takeLast();
    }

    // Runs the event loop for the whole time. It is meant for showing that something does not
    // happen; where an event is expected, waitUntil ends sooner.
    static void runFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    FakeStoreView view;
    FakeLightView lightView;
    std::shared_ptr<CefViewWidgetViewModel> model;
    std::shared_ptr<CefViewLighterViewModel> light;
    std::shared_ptr<FakeMainWindow> mainWindow;
    SignalLog raised;
    // Milliseconds for the view model's clock, moved only by the tests.
    qint64 now = 1'000'000;
    // WindowNoState stands for a normal shown window. The optional matches the type of the
    // callback.
    std::optional<Qt::WindowStates> windowState = Qt::WindowNoState;
};

// Text that is not a JSON object also gives an empty object here. A comparison with QJsonObject()
// therefore does not tell "{}" from an empty or broken response.
QJsonObject storeReply(const QCefQuery &query)
{
    return QJsonDocument::fromJson(query.response().toUtf8()).object();
}

} // namespace

TEST_F(StoreViewModelTest, MalformedQueriesGetTheCommonFormsFailureTexts)
{
    struct Case
    {
        const char *request;
        const char *storeText;
        bool lightSuccess;
        const char *lightText;
    };
    // The rows go one step further each time: no JSON, no "api", an "api" that is not a string,
    // and a name that is not known. The first three fail alike in both views. For an unknown name
    // the store answers with a failure, while the light view answers with success and an empty
    // text.
    const Case cases[] = {
        {"hello", "request parse error", false, "request parse error"},
        {R"({"x":1})", "api not math", false, "api not math"},
        {R"({"api":5})", "match nothing", false, "match nothing"},
        {R"({"api":"nope"})", "no such method", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        const QCefQuery store = ask(c.request);
        EXPECT_FALSE(store.result());
        EXPECT_EQ(store.response(), QString::fromUtf8(c.storeText));
        // The error code stays 0 even for failures, so the page can only tell them apart by the
        // result flag and the text.
        EXPECT_EQ(store.error(), 0);
        const QCefQuery lighter = askLight(c.request);
        EXPECT_EQ(lighter.result(), c.lightSuccess);
        EXPECT_EQ(lighter.response(), QString::fromUtf8(c.lightText));
    }
    // `ask` takes one reply per query. Anything left over would mean that a query was answered
    // twice.
    EXPECT_TRUE(view.replies.isEmpty());
}

TEST_F(StoreViewModelTest, StoreMethodsRaiseTheirSignalsOrLogTheirWarnings)
{
    // Installed for all rows, so no row depends on a missing main window.
    installMainWindow();
    struct Case
    {
        const char *method;
        // What the page passes along. Most methods take one argument, a byte array with JSON text.
        QVariantList arguments;
        // The complete list of expected signal texts in order. An empty list means that nothing
        // may be raised.
        QStringList signalTexts;
        // The exact text of the only warning, or null when the call must not log any warning.
        const char *warning;
    };
    // All four fields of a complete order. The rows that follow drop "uri" or send text that is
    // not JSON, and both end in the same warning without a payment signal.
    const QByteArray order = R"({"gameId":7,"goodsId":8,"orderId":9,"uri":"https://pay/x"})";
    const Case cases[] = {
        {"syncGameOrder", {order}, {"sigRequestPay(7,8,9,https://pay/x)"}, nullptr},
        {"syncGameOrder", {QByteArray(R"({"gameId":7,"goodsId":8,"orderId":9})")}, {},
         "syncGameOrder received without full order info."},
        {"syncGameOrder", {QByteArray("not json")}, {},
         "syncGameOrder received without full order info."},
        {"updateToken", {}, {"sigRequestUserLogin()"}, nullptr},
        {"postToken", {QByteArray("{}")}, {}, "token received error."},
        {"jumpByDialog", {QByteArray(R"({"url":"https://x/y","jumpType":2,"gameId":5})")},
         {"sigJumpByDialog(5,https://x/y,2)"}, nullptr},
        {"jumpByDialog", {QByteArray(R"({"url":"https://x/y"})")}, {"sigJumpByDialog(0,https://x/y,0)"},
         nullptr},
        {"jumpByDialog", {QByteArray("{}")}, {}, "jumpByDialog received without full order info."},
        {"openPictureByWindow", {QByteArray(R"({"url":"p"})")}, {"sigOpenPicture(p)"}, nullptr},
        {"openPictureByWindow", {QByteArray("{}")}, {},
         "openPictureByWindow received without full order info."},
        {"openVideoByWindow", {QByteArray(R"({"url":"v"})")}, {"sigOpenVideo(v)"}, nullptr},
        {"openVideoByWindow", {}, {}, "openVideoByWindow received without full order info."},
        {"exitMediaWindowFullScreen", {}, {"sigExitMediaWindowFullScreen()"}, nullptr},
        {"postDiscussionSection", {QByteArray(R"({"gameId":3,"sectionid":4})")},
         {"sigGameDiscussionSectionSwitch(3,4)"}, nullptr},
        {"postDiscussionSection", {QByteArray(R"({"gameId":3})")}, {},
         "postDiscussionSection received without full order info."},
        {"jumpToCommunityDetails", {QByteArray(R"({"appid":"1","sectionid":"2"})")}, {},
         "jumpToCommunityDetails received without full order info."},
        {"refreshStoreTabStatus", {QByteArray(R"({"isStore":false})")},
         {"sigRefreshStoreTabStatus(0)"}, nullptr},
        {"refreshStoreTabStatus", {QByteArray("{}")}, {}, nullptr},
        {"closeMessageCenter", {}, {"sigCloseMessageMenuDialogByInteractive()"}, nullptr},
        {"closeDialog", {}, {"sigCloseDialog()"}, nullptr},
        {"jumpToMessageCenter", {}, {"sigJumpToMessageCenter()"}, nullptr},
        {"callDialog", {QByteArray(R"({"title":"t","onConfirm":"f"})")},
         {R"(sigDialogCallFromWeb({"onConfirm":"f","title":"t"}))"}, nullptr},
        {"callDialog", {QByteArray("[1]")}, {}, nullptr},
        {"postNetworkOnline", {QByteArray(R"({"status":1})")},
         {"sigNetworkError()", "sigWebNetworkOnline(1)"}, nullptr},
        {"postNetworkOnline", {QByteArray(R"({"status":0})")}, {"sigWebNetworkOnline(0)"}, nullptr},
        {"postNetworkOnline", {QByteArray("{}")}, {},
         "postNetworkOnline received without full order info."},
        {"emitParentPin", {QByteArray(R"({"action_key":"k","action_data":{"a":1}})")},
         {R"(sigUserParentPin(action_key=k,action_data={"a":1}))"}, nullptr},
        {"emitParentPin", {QByteArray("{}")}, {"sigUserParentPin(action_key=,action_data={})"},
         nullptr},
        {"emitParentVerify", {}, {"sigUserParentVerify()"}, nullptr},
        {"showUpdateTips", {QByteArray(R"({"gameId":12})")}, {"sigRemindUpdatePlatform(12,1)"},
         nullptr},
        {"showUpdateTips", {QByteArray("{}")}, {}, nullptr},
        {"MainPageScroll", {QByteArray(R"({"scrollToTop":true})")}, {"sigMainPageScroll(0)"},
         nullptr},
        {"jsReady", {}, {"sigJsReady(1)"}, nullptr},
        {"postBindResult", {QByteArray(R"({"status":true})")}, {"sigReleaseChannel()"}, nullptr},
        {"postBindResult", {QByteArray(R"({"status":false})")}, {}, "bind action failed."},
        {"postBindResult", {QByteArray("{}")}, {}, "bind result received with error"},
        {"JsReady", {}, {}, nullptr},
    };
    for (const Case &c : cases) {
        // Several rows share a method, so the trace adds the first argument to tell which one
        // failed.
        SCOPED_TRACE(std::string(c.method) + " "
                     + (c.arguments.isEmpty() ? "" : c.arguments.first().toByteArray().toStdString()));
        // A new capture for each row keeps the warnings of earlier rows out of the count.
        LogCapture log;
        raised.texts.clear();
        call(QString::fromUtf8(c.method), c.arguments);
        EXPECT_EQ(raised.texts, c.signalTexts);
        const auto warnings = log.lines(spdlog::level::warn);
        if (c.warning) {
            // Has to stop the test on failure, because the next line reads the first element.
            ASSERT_EQ(warnings.size(), 1u) << log.text();
            EXPECT_EQ(warnings.front().text, c.warning);
        } else {
            EXPECT_TRUE(warnings.empty()) << log.text();
        }
    }
}

TEST_F(StoreViewModelTest, ClicksClipboardAndToolAppsActOnTheirTargets)
{
    call(QStringLiteral("fireWebAutoPlayVideo"));
    call(QStringLiteral("fireWebAutoPlayVideoEx"), {QByteArray(R"({"x":30,"y":40})")});
    call(QStringLiteral("fireWebAutoPlayVideoEx"), {QByteArray("not json")});
    // The call without a position, the given point, and the unreadable argument, which still
    // clicks but with both coordinates at 0.
    EXPECT_EQ(view.clicks, (QList<QPoint>{{-1, -1}, {30, 40}, {0, 0}}));

    call(QStringLiteral("postClipboard"), {QByteArray(R"({"text":"copied"})")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied"));
    call(QStringLiteral("postClipboard"), {QByteArray("{}")});
    // Without a "text" field the clipboard keeps what the previous call put there.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied"));

    {
        // Captured in its own block, so this message stays apart from the log lines checked after
        // the window is installed.
        LogCapture log;
        call(QStringLiteral("downloadToolApp"), {QByteArray(R"({"appId":88})")});
        EXPECT_TRUE(log.contains("[td] mainwindow is null, can not invoke downloadToolApp method"));
    }
    installMainWindow();
    LogCapture log;
    call(QStringLiteral("downloadToolApp"), {QByteArray(R"({"appId":88})")});
    call(QStringLiteral("downloadToolApp"), {QByteArray("{}")});
    // The second call has no "appId" and does not reach the window, so the list holds 88 once.
    EXPECT_EQ(mainWindow->toolApps, QList<int>{88});
    EXPECT_TRUE(log.contains("[td] downloadToolApp response to cef true"));
    // The only error line belongs to the call without "appId"; the successful one logs none.
    ASSERT_EQ(log.lines(spdlog::level::err).size(), 1u);
    EXPECT_EQ(log.lines(spdlog::level::err).front().text, "[td] json parse error. no appId field");
}

TEST_F(StoreViewModelTest, FeedbackMessagesGoToTheAdaptersWorkerWithoutTheirContent)
{
    LogCapture log;
    // The escaped string is {"token":"secret-7"}, which is 20 characters long. That is the length
    // expected in the log below.
    call(QStringLiteral("dispatch"), {QStringLiteral("{\"token\":\"secret-7\"}")});
    // A call without an argument must not add a second line of that kind.
    call(QStringLiteral("dispatch"));
    // The message is handled on another thread, so the log is complete only after the worker has
    // caught up.
    FeedbackSdkAdapter::instance().waitForWorker();
    EXPECT_EQ(log.count("[feedback-sdk] dispatchOnWorker, json length: 20"), 1) << log.text();
    // Only the length may be logged, because the message can carry a token.
    EXPECT_FALSE(log.contains("secret-7"));
}

TEST_F(StoreViewModelTest, JumpingToAGameFollowsTheChannelRelease)
{
    installMainWindow();
    call(QStringLiteral("jumpToMyGame"), {QByteArray(R"({"gameId":5,"msgID":31})")});
    // While nothing holds the channel back, the request switches the scene, sets the current game
    // in the window and files the message id under the game.
    EXPECT_EQ(raised.texts, QStringList{"sigSwitchSceneFromElsewhere(5)"});
    EXPECT_EQ(mainWindow->currentGameId, 5);
    EXPECT_EQ(ModelProvider::getModel<NotificationsModel>()->getPushMessages(5), QList<int>{31});

    // A single-game channel package only releases its channel; the DLC option is still kept.
    settings::SettingsStore().setValue(QStringLiteral("setting/homeEnum"), 2);
    // Makes sure the setting has the intended effect. Otherwise the calls below would follow the
    // first path and test nothing new.
    ASSERT_FALSE(ModelProvider::getModel<RepositoryModel>()->isChannelReleased());
    raised.texts.clear();
    // Back to 0, so that the check below shows that the window was not told about game 6.
    mainWindow->currentGameId = 0;
    call(QStringLiteral("getGameFromMessage"),
         {QByteArray(R"({"gameId":6,"dlc_option_id":"opt-2"})")});
    // The release comes first, then the change of the option. There is no switch of the scene.
    EXPECT_EQ(raised.texts, (QStringList{"sigReleaseChannel()", "sigDlcOptionChange(6)"}));
    EXPECT_EQ(mainWindow->currentGameId, 0);
    // The key contains the game id, so the option is kept separately for each game.
    EXPECT_EQ(settings::SettingsStore().value(QStringLiteral("game/6/DlcOptionId")).toString(),
              QStringLiteral("opt-2"));

    raised.texts.clear();
    call(QStringLiteral("startGameFromMessage"), {QByteArray(R"({"gameId":9,"msgID":4})")});
    // Starting a game works in the same unreleased state: it raises its signal and closes the
    // dialog instead of releasing the channel.
    EXPECT_EQ(raised.texts, (QStringList{"sigGotoStartGameFromElsewhere(9)", "sigCloseDialog()"}));
    EXPECT_EQ(ModelProvider::getModel<NotificationsModel>()->getPushMessages(9), QList<int>{4});
}

TEST_F(StoreViewModelTest, CommunityDetailsSwitchAfterTheirDelay)
{
    call(QStringLiteral("jumpToCommunityDetails"),
         {QByteArray(R"({"appid":"1","sectionid":"2","momentid":"m3"})")});
    // The signal's order differs from the request's: app 1, moment m3, section 2. It is raised
    // during the call itself.
    EXPECT_EQ(raised.texts, QStringList{"sigOpenCommunityDetails(1,m3,2)"});
    // Turned off together with the first signal, before the delayed switch takes place.
    EXPECT_FALSE(ModelProvider::getModel<GameDiscussionModel>()->allowStoreReload);
    // The second signal comes from a timer, shortened to 1 ms in SetUp, so the event loop has to
    // run.
    ASSERT_TRUE(waitUntil([this] { return raised.texts.size() == 2; }));
    EXPECT_EQ(raised.texts.last(), QStringLiteral("sigSwitchToCommunityDetails()"));
}

TEST_F(StoreViewModelTest, StoreQueriesAnswerFromTheClientsState)
{
    const QCefQuery token = ask(R"({"api":"getToken"})");
    // No one has signed in. The query still succeeds and carries an empty token, so the page has
    // to look at the value, not at the result.
    EXPECT_TRUE(token.result());
    EXPECT_EQ(storeReply(token), QJsonObject({{"token", ""}}));

    const QJsonObject info = storeReply(ask(R"({"api":"getPCInfo"})"));
    EXPECT_EQ(info.value("lang").toString(), QStringLiteral("zh_Hans"));
    EXPECT_EQ(info.value("channel").toString(), QStringLiteral("platform"));
    EXPECT_TRUE(info.contains("sub_channel"));
    // Only the first character is checked, so a new client version does not break the test.
    EXPECT_TRUE(info.value("version").toString().startsWith(QLatin1Char('w')));
    // Absent at this point. The end of the test sets the two channel settings and finds it filled.
    EXPECT_FALSE(info.contains("terminal"));

    EXPECT_EQ(storeReply(ask(R"({"api":"hasRollingUp"})")), QJsonObject({{"isUp", false}}));
    EXPECT_EQ(storeReply(ask(R"({"api":"isCpsShieldedPackage"})")),
              QJsonObject({{"shielded", false}}));
    EXPECT_EQ(storeReply(ask(R"({"api":"getV63InstallationStatus"})")),
              QJsonObject({{"installedStatus", "installed"}}));
    EXPECT_TRUE(storeReply(ask(R"({"api":"clientExtraInfo"})")).contains("Fb-Extra-Info-sdkuid"));

    // Without "webType" an empty object; without a main window a failure; else the answer.
    const QCefQuery bare = ask(R"({"api":"isWebVisible"})");
    EXPECT_TRUE(bare.result());
    EXPECT_EQ(storeReply(bare), QJsonObject());
    const QCefQuery noWindow = ask(R"({"api":"isWebVisible","webType":0})");
    // The missing window shows only in the result flag; the response gives the same empty object
    // as the query without "webType".
    EXPECT_FALSE(noWindow.result());
    EXPECT_EQ(storeReply(noWindow), QJsonObject());
    installMainWindow();
    EXPECT_EQ(storeReply(ask(R"({"api":"isWebVisible","webType":0})")),
              QJsonObject({{"isVisible", true}}));
    EXPECT_EQ(storeReply(ask(R"({"api":"isWebVisible","webType":1})")),
              QJsonObject({{"isVisible", false}}));

    settings::SettingsStore().setValue(QStringLiteral("setting/homeEnum"), 2);
    settings::SettingsStore().setValue(QStringLiteral("setting/channel/gameid"), QStringLiteral("1"));
    // "terminal" appears once the home setting is 2 and a channel game id is stored. The id 1 then
    // becomes {"appId":"1"}, still as text.
    EXPECT_EQ(storeReply(ask(R"({"api":"getPCInfo"})")).value("terminal").toObject(),
              QJsonObject({{"appId", "1"}}));
}

TEST_F(StoreViewModelTest, EachTicketRequestIsAnsweredWithItsOwnGamesTicketOnce)
{
    // This is the SilentVarskModel from the fixture's factory, so the test plays the part of the
    // SDK through its signals.
    const auto varsk = ModelProvider::getModel<VarskModel>();
    QList<int> asked;
    QObject::connect(varsk.get(), &VarskModel::sigProactivelyGetTickets,
                     [&asked](int gameId) { asked << gameId; });

    // Without a game id the reply is immediate and empty. No ticket is requested, as `asked` later
    // holds only 7 and 8.
    EXPECT_EQ(storeReply(ask(R"({"api":"getTicket"})")), QJsonObject());
    // Sent directly, because `ask` would report the missing reply as a failure. The query id
    // equals the game id, which makes it easy to see which reply belongs to which game.
    model->onQCefQueryRequest(1, 0, QCefQuery(QStringLiteral(R"({"api":"getTicket","gameId":7})"), 7));
    model->onQCefQueryRequest(1, 0, QCefQuery(QStringLiteral(R"({"api":"getTicket","gameId":8})"), 8));
    EXPECT_EQ(asked, (QList<int>{7, 8}));
    EXPECT_TRUE(view.replies.isEmpty());

    // The tickets arrive in the opposite order of the requests, so matching them by position would
    // give each game the wrong one.
    emit varsk->sigProactivelyGetTicketsCallback(8, "ticket-8");
    emit varsk->sigProactivelyGetTicketsCallback(7, "ticket-7");
    // The query for game 7 has been answered by now. This ticket finds nothing waiting and must
    // not cause a third reply.
    emit varsk->sigProactivelyGetTicketsCallback(7, "ticket-7-late");
    ASSERT_EQ(view.replies.size(), 2);
    EXPECT_EQ(view.replies[0].id(), 8);
    EXPECT_EQ(storeReply(view.replies[0]), QJsonObject({{"ticket", "ticket-8"}}));
    EXPECT_EQ(view.replies[1].id(), 7);
    EXPECT_EQ(storeReply(view.replies[1]), QJsonObject({{"ticket", "ticket-7"}}));
}

TEST_F(StoreViewModelTest, LoadResultsReachTheViewOnTheGuiThread)
{
    struct Case
    {
        const char *name;
        bool error;
        int code;
        QList<int> loaded;
        int loadErrors;
        int certDateErrors;
    };
    // A page that arrives with a failing HTTP status still counts as loaded, and the view gets the
    // code to decide. Only failures without a page come through onLoadError, where the certificate
    // date code -201 has its own callback and must not also count as a general load error.
    const Case cases[] = {
        {"200", false, 200, {200}, 0, 0},
        {"404", false, 404, {404}, 0, 0},
        {"transport failure", true, -2, {}, 1, 0},
        {"certificate dates", true, -201, {}, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fake collects over the whole test, so its records are reset before each row.
        view.loaded.clear();
        view.loadErrors = view.certDateErrors = 0;
        if (c.error)
            model->onLoadError(1, 0, true, c.code, QStringLiteral("failed"), QStringLiteral("u"));
        else
            model->onLoadEnd(1, 0, true, c.code);
        // Checked directly after the call without running the event loop, so the result has to be
        // delivered synchronously when the call comes on this thread.
        EXPECT_EQ(view.loaded, c.loaded);
        EXPECT_EQ(view.loadErrors, c.loadErrors);
        EXPECT_EQ(view.certDateErrors, c.certDateErrors);
    }
}

TEST_F(StoreViewModelTest, LoadStartRetargetsScriptsAndInjectsTheBridgeAliases)
{
    model->onLoadStart(1, 0, true, 0);
    // Scripts do not survive a change of document, so the aliases have to be set again at each
    // load start.
    ASSERT_EQ(view.scripts.size(), 2);
    // Gives the page's bridge object a second name. The text must match exactly, since pages call
    // the bridge by either name.
    EXPECT_EQ(view.scripts[0], QStringLiteral("window.CefViewBridge = window.CallBridge;"));
    EXPECT_TRUE(view.scripts[1].contains("FeedBackJSBridge"));

    model->onJavascriptResult(1, 0, QStringLiteral("c"), QVariantMap{{"a", 1}});
    ASSERT_EQ(view.jsResults.size(), 1);
    // Only the beginning is compared, so the layout of the JSON that follows is left open.
    EXPECT_TRUE(view.jsResults[0].startsWith("Javascript result notification|Context id: c\r\n"
                                             "Result in JSON format:\r\n"));
}

TEST_F(StoreViewModelTest, JsLoadErrorsReloadAtMostTwicePerNavigation)
{
    struct Case
    {
        const char *message;
        int level;
        bool error;
    };
    // Both the level and the text count. The TypeError is accepted at level 4 but not at level 2,
    // and the plain warning is refused although its level of 3 is enough for the other texts.
    const Case cases[] = {
        {"ChunkLoadError: Loading chunk 7 failed.", 3, true},
        {"Uncaught TypeError: x is undefined", 4, true},
        {"Uncaught TypeError: x is undefined", 2, false},
        {"Failed to load resource: https://x/app.js", 4, true},
        {"GET https://x/a.js net::ERR_CONNECTION_RESET", 3, true},
        {"fetch failed", 3, true},
        {"a plain warning", 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(JsErrorReload::isJsLoadError(QString::fromUtf8(c.message), c.level), c.error);
    }

    model->onLoadStart(1, 0, true, 0);
    // Below the needed level, so no reload may be planned.
    model->onConsoleMessage(QStringLiteral("Uncaught TypeError: a"), 2);
    // Three times the 10 ms interval, so a wrongly planned reload would have happened by now.
    runFor(30);
    EXPECT_EQ(view.reloadsIgnoringCache, 0);

    // A burst gives one reload.
    for (int i = 0; i < 5; ++i)
        model->onConsoleMessage(QStringLiteral("Uncaught TypeError: a"), 4);
    // The five messages came within one interval and share one reload. This is the first of the
    // two that a navigation allows.
    ASSERT_TRUE(waitUntil([this] { return view.reloadsIgnoringCache == 1; }));

    // A page that fails on every load: the load starts of its own reloads keep the count, so two
    // reloads and no more.
    LogCapture log;
    // In the first round the load start belongs to reload one, and the error leads to reload two.
    // In the second round it belongs to reload two, and the error finds the count at 2, so it is
    // only logged.
    for (int load = 0; load < 2; ++load) {
        model->onLoadStart(1, 0, true, 0);
        model->onConsoleMessage(QStringLiteral("Uncaught SyntaxError: b"), 4);
        // Long enough for the 10 ms timer to fire before the next load start, which would
        // otherwise cancel the reload.
        runFor(40);
    }
    EXPECT_EQ(view.reloadsIgnoringCache, 2);
    EXPECT_EQ(model->jsErrorRetryCount(), 2);
    EXPECT_TRUE(log.contains("not reloaded again"));

    // A navigation the view did not start restarts the count.
    model->onLoadStart(1, 0, true, 0);
    model->onLoadStart(1, 0, true, 0);
    // No reload was pending before these two starts, so they count as new navigations and the
    // count goes from 2 back to 0.
    EXPECT_EQ(model->jsErrorRetryCount(), 0);

    // An error of the document that a new navigation replaces asks for no reload of the new one.
    model->onConsoleMessage(QStringLiteral("Uncaught TypeError: c"), 4);
    // Comes before the 10 ms interval ends, so the reload is still only planned and is dropped
    // with the old document.
    model->onLoadStart(1, 0, true, 0);
    runFor(40);
    // Still the two reloads from before, although the count had been reset and would have allowed
    // one.
    EXPECT_EQ(view.reloadsIgnoringCache, 2);
}

TEST_F(StoreViewModelTest, StoreExposedIsSentOncePerFiftyMilliseconds)
{
    model->notifyStoreWebExposed();
    now += 30;
    model->notifyStoreWebExposed();
    // The second call comes 30 ms after the first and is dropped.
    EXPECT_EQ(view.eventsNamed("storeExposed").size(), 1);
    now += 30;
    model->notifyStoreWebExposed();
    // This call is 60 ms after the event that was sent but only 30 ms after the dropped call. It
    // goes out, so the interval is measured from the last sent event and repeated calls cannot
    // hold it back forever.
    EXPECT_EQ(view.eventsNamed("storeExposed").size(), 2);
    // The event carries no arguments.
    EXPECT_EQ(view.eventsNamed("storeExposed").first(), QVariantList());
}

TEST_F(StoreViewModelTest, ExposureTriggersNeedTheirConditions)
{
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    struct Case
    {
        const char *name;
        int trigger; // 0 exposeStore, 1 jsReady, 2 windowIsShow(true), 3 windowIsShow(false)
        bool jsReady;
        bool minimized;
        // 0 means the tool bar is down, 1 that it is rolled up.
        int rollState;
        bool sent;
    };
    // The conditions differ by trigger. A switch to the store needs a ready page and a window that
    // is not minimised, but ignores the tool bar. The ready trigger ignores the stored flag, as
    // row four shows, but needs the tool bar down. A shown window needs the page ready and the
    // tool bar down, and a hidden window sends nothing.
    const Case cases[] = {
        {"switch, ready and shown", 0, true, false, 1, true},
        {"switch, not ready", 0, false, false, 0, false},
        {"switch, minimised", 0, true, true, 0, false},
        {"js ready, tool bar down and shown", 1, false, false, 0, true},
        {"js ready, tool bar rolled up", 1, true, false, 1, false},
        {"js ready, minimised", 1, true, true, 0, false},
        {"window shown, ready, tool bar down", 2, true, false, 0, true},
        {"window shown, not ready", 2, false, false, 0, false},
        {"window shown, tool bar rolled up", 2, true, false, 1, false},
        {"window hidden", 3, true, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.events.clear();
        // Steps over the 50 ms limit. Otherwise an event sent for one row could suppress the one
        // expected in the next.
        now += 1000;
        hub->jsReady = c.jsReady;
        hub->rollState = c.rollState;
        // Read back through the callback that SetUp gave to the GlobalSignalModel.
        windowState = c.minimized ? Qt::WindowMinimized : Qt::WindowNoState;
        switch (c.trigger) {
        case 0: model->exposeStore(); break;
        case 1: model->jsReady(); break;
        // Covers triggers 2 and 3; the comparison turns them into true and false.
        default: model->windowIsShow(c.trigger == 2); break;
        }
        EXPECT_EQ(view.eventsNamed("storeExposed").size(), c.sent ? 1 : 0);
    }
}

TEST_F(StoreViewModelTest, VisibilityIsSentOnChangesAndWindowStatesWhileVisible)
{
    // Collects the flags of all visibility events so far, in order. The expected lists below
    // therefore grow from step to step.
    const auto visible = [this] {
        QList<bool> flags;
        for (const QVariantList &arguments : view.eventsNamed("notifyWebVisible"))
            flags << arguments.value(0).toMap().value("visible").toBool();
        return flags;
    };
    model->onWindowState(Qt::WindowMinimized);
    // The store has not been made visible yet, so a change of the window is of no interest to the
    // page.
    EXPECT_TRUE(visible().isEmpty());
    model->setWebVisible();
    model->setWebVisible();
    // The second call changes nothing and sends nothing.
    EXPECT_EQ(visible(), QList<bool>{true});
    model->onWindowState(Qt::WindowMinimized);
    model->onWindowState(Qt::WindowMaximized);
    // While the store is the visible page, minimising the window counts as hiding it and
    // maximising as showing it again.
    EXPECT_EQ(visible(), (QList<bool>{true, false, true}));
    EXPECT_TRUE(model->isWebVisible());
    model->setWebHidden();
    model->setWebHidden();
    model->onWindowState(Qt::WindowNoState);
    // Hiding twice adds a single false, and the window state that follows adds nothing because the
    // store is no longer visible.
    EXPECT_EQ(visible(), (QList<bool>{true, false, true, false}));
}

TEST_F(StoreViewModelTest, InitSyncsTokenAndLanguageAndFollowsSignIns)
{
    model->init({});
    EXPECT_EQ(view.eventsNamed("syncToken").size(), 1);
    // One event with one argument, a map that holds the language.
    const QList<QVariantList> lang = {{QVariantMap{{"lang", "zh_Hans"}}}};
    EXPECT_EQ(view.eventsNamed("syncLang"), lang);
    // The session model signs in with the signal's two-argument form.
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogin(false, false);
    // The token is sent again at sign-in. The signal is emitted by hand, so no server round trip
    // is needed.
    EXPECT_EQ(view.eventsNamed("syncToken").size(), 2) << "the page learns of the sign-in";
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    // Signing out sends it too, so the page does not keep the old token.
    EXPECT_EQ(view.eventsNamed("syncToken").size(), 3);

    model->callback({QStringLiteral("manager.batchUninstallByCategory"), QStringLiteral("c")});
    const QList<QVariantList> texts = {{"manager.batchUninstallByCategory", "c"}};
    // The strings passed to the callback become the arguments of the event, in the same order.
    EXPECT_EQ(view.eventsNamed("syncGlobalFunction"), texts);
}

// The events of init and of the first setWebVisible go out before the page has a document; each
// document that reports "jsReady" is told the current state again.
TEST_F(StoreViewModelTest, EachReadyDocumentLearnsTokenLanguageAndVisibility)
{
    // Returns an invalid QVariant when there was no event at all. It differs from QVariant(false),
    // so a missing event cannot pass for "hidden".
    const auto lastVisible = [this] {
        const QList<QVariantList> events = view.eventsNamed("notifyWebVisible");
        return events.isEmpty() ? QVariant() : events.last().value(0).toMap().value("visible");
    };
    call(QStringLiteral("jsReady"));
    // Before init the ready report must not lead to a language or visibility event.
    EXPECT_TRUE(view.eventsNamed("syncLang").isEmpty()) << "a view its host never set up";
    EXPECT_TRUE(view.eventsNamed("notifyWebVisible").isEmpty());

    model->init({});
    model->setWebVisible();
    // Removes the events that init and setWebVisible sent themselves, so what follows was caused
    // by the ready report.
    view.events.clear();
    call(QStringLiteral("jsReady"));
    EXPECT_EQ(view.eventsNamed("syncToken").size(), 1);
    EXPECT_EQ(view.eventsNamed("syncLang"),
              (QList<QVariantList>{{QVariantMap{{"lang", "zh_Hans"}}}}));
    EXPECT_EQ(lastVisible(), QVariant(true));

    model->onWindowState(Qt::WindowMinimized);
    call(QStringLiteral("jsReady")); // a reload while the window is minimised
    // The store is still the chosen page, but in a minimised window the new document must learn
    // that it cannot be seen.
    EXPECT_EQ(lastVisible(), QVariant(false));
    model->onWindowState(Qt::WindowNoState);
    model->setWebHidden();
    call(QStringLiteral("jsReady"));
    // The window is shown again here, so the false comes from setWebHidden alone.
    EXPECT_EQ(lastVisible(), QVariant(false)) << "the player is on another page";
    // Three ready reports since the events were cleared, with one language event for each.
    EXPECT_EQ(view.eventsNamed("syncLang").size(), 3);
}

TEST_F(StoreViewModelTest, LightChildControlMessages)
{
    // Builds the nested message form: the outer "methodId" marks a notification to the client, and
    // the inner one inside "reqData" names the actual request, with its data in "body".
    const auto message = [](const QString &requestId, const QVariantMap &body) {
        return QVariantMap{{"methodId", "tiskelwebview_notify_native"},
                           {"reqData", QVariantMap{{"methodId", requestId}, {"body", body}}}};
    };
    struct Case
    {
        const char *name;
        QVariantList arguments;
        bool withProperties;
        QList<int> actions;
        QStringList signalTexts;
        // Text that must appear in the log. Null means that the row does not look at the log, not
        // that the log has to be empty.
        const char *logged;
    };
    // Closing asks the view for action 0. A pin with success 1 raises the action signal with the
    // view's two properties, which are empty strings if the view has none. With success 0 it is
    // only logged, as are the verify request and other inner requests. An unknown outer id or a
    // missing argument has no effect.
    const Case cases[] = {
        {"close", {QVariantMap{{"methodId", "closeWebView"}}}, false, {0}, {},
         "childControl: close webview."},
        {"pin success", {message("parent_pin", {{"success", 1}})}, true, {},
         {"sigChieldCtrlAction(key-1,{\"a\":1})"}, "childControl: parent pin with 1"},
        {"pin success without properties", {message("parent_pin", {{"success", 1}})}, false, {},
         {"sigChieldCtrlAction(,)"}, "childControl: parent pin with 1"},
        {"pin failure", {message("parent_pin", {{"success", 0}})}, true, {}, {},
         "childControl: parent pin with 0"},
        {"verify", {message("parent_verify", {{"minor_status", 3}})}, false, {}, {},
         "childControl: parent verify with 3"},
        {"other request", {message("other", {})}, false, {}, {}, "childControl: other"},
        {"unknown method id", {QVariantMap{{"methodId", "x"}}}, false, {}, {}, nullptr},
        {"no argument", {}, false, {}, {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        raised.texts.clear();
        lightView.actions.clear();
        // Cleared first, so a row without properties does not inherit those of the row before.
        lightView.properties.clear();
        if (c.withProperties)
            lightView.properties = {{"action_key", "key-1"}, {"action_data", "{\"a\":1}"}};
        // The view model asks the fake for the properties during this call, so they have to be set
        // by now.
        light->onInvokeMethod(1, 0, QStringLiteral("childControl"), c.arguments);
        EXPECT_EQ(lightView.actions, c.actions);
        EXPECT_EQ(raised.texts, c.signalTexts);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << log.text();
        }
    }
}

TEST_F(StoreViewModelTest, LightTableSharesTheStoresMethodsAndSizesTheBanner)
{
    LogCapture log;
    light->onInvokeMethod(1, 0, QStringLiteral("setBannerView"),
                          {QByteArray(R"({"width":300,"height":90})")});
    light->onInvokeMethod(1, 0, QStringLiteral("setBannerView"), {QByteArray(R"({"width":300})")});
    // Only the first call had both sides. The one without a height is logged and does not resize
    // the view.
    EXPECT_EQ(lightView.sizes, QList<QSize>{QSize(300, 90)});
    EXPECT_TRUE(log.contains("setBannerView received without full size."));

    light->onInvokeMethod(1, 0, QStringLiteral("syncGameOrder"),
                          {QByteArray(R"({"gameId":1,"goodsId":2,"orderId":3})")});
    light->onInvokeMethod(1, 0, QStringLiteral("closeDialog"), {});
    light->onInvokeMethod(1, 0, QStringLiteral("jsReady"), {});
    // The incomplete order is refused as in the store. "jsReady" raises nothing here, unlike in
    // the store's table, so the list holds the dialog signal alone.
    EXPECT_EQ(raised.texts, QStringList{"sigCloseDialog()"});
    EXPECT_TRUE(log.contains("syncGameOrder received without full order info."));

    EXPECT_EQ(storeReply(askLight(R"({"api":"getToken"})")), QJsonObject({{"token", ""}}));
    // The light view's answer is shorter than the store's, which does contain this field.
    EXPECT_FALSE(storeReply(askLight(R"({"api":"getPCInfo"})")).contains("sub_channel"));

    light->onLoadStart(1, 0, true, 0);
    // One script at load start, while the store view model runs two.
    ASSERT_EQ(lightView.scripts.size(), 1);
    EXPECT_TRUE(lightView.scripts[0].second.contains("VarskJSBridge.postMsgToNative"));

    light->onLoadEnd(1, 0, true, 404);
    light->onLoadError(1, 0, true, -2, QString(), QString());
    // The failing status is passed on as a loaded page, and only the transport failure counts as a
    // load error.
    EXPECT_EQ(lightView.loaded, QList<int>{404});
    EXPECT_EQ(lightView.loadErrors, 1);
}

TEST_F(StoreViewModelTest, PageChosenTargetsGoToTheViewOrToTheBrowserAsWebLinksOnly)
{
    const QString prefix = popup::shopCompletionPrefix();
    // The prefix stops right after "user_id", so the strings below continue it with "=1" and
    // further parameters.
    ASSERT_TRUE(prefix.endsWith("/#/closeMe/succ?user_id"));
    // A completion needs both parts: the prefix with the shop's own address, and the status
    // "done". The next two lines each break one of them.
    EXPECT_TRUE(popup::isShopCompletion(prefix + "=1&status=done"));
    EXPECT_FALSE(popup::isShopCompletion(prefix + "=1&status=open"));
    EXPECT_FALSE(popup::isShopCompletion("https://elsewhere/#/closeMe/succ?user_id=1&status=done"));

    using popup::NewWindowAction;
    struct Case
    {
        const char *name;
        QString url;
        int disposition;
        // Whether new windows are meant to go to the browser. When it is false, the address loads
        // in the view instead.
        bool inBrowser;
        NewWindowAction action;
        // The addresses that must really reach the browser. This can be empty even though the
        // action is OpenInBrowser.
        QList<QUrl> opened;
    };
    // Has no status, so it is not a completion. The prefix alone is enough to keep it in the view.
    const QString shop = prefix + "=5";
    // Disposition 1 is left to the engine. For 3 and 5 the flag sends web links to the browser.
    // The shop's address stays in the view although the flag is set. A file address or the
    // platform's own scheme still gives OpenInBrowser, but the routing step then opens nothing, so
    // the choice of the action and the check of the scheme are separate.
    const Case cases[] = {
        {"current tab", "https://a.example/", 1, true, NewWindowAction::NotHandled, {}},
        {"tab to the browser", "https://a.example/", 3, true, NewWindowAction::OpenInBrowser,
         {QUrl("https://a.example/")}},
        {"pop-up to the browser", "https://a.example/p", 5, true, NewWindowAction::OpenInBrowser,
         {QUrl("https://a.example/p")}},
        {"shop target in place", shop, 6, true, NewWindowAction::LoadInView, {}},
        {"flag clear: in place", "https://a.example/", 4, false, NewWindowAction::LoadInView, {}},
        {"file target dropped", "file:///etc/passwd", 3, true, NewWindowAction::OpenInBrowser, {}},
        {"platform link dropped", "zorvagames://store", 5, true, NewWindowAction::OpenInBrowser,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder per row, so that addresses opened for an earlier row are not counted again.
        LinkRecorder recorder;
        const NewWindowAction action = popup::newWindowAction(c.url, c.disposition, c.inBrowser);
        EXPECT_EQ(action, c.action);
        QStringList navigated;
        const bool handled = popup::route(action, c.url, [&](const QString &u) { navigated << u; });
        // A dropped address counts as handled too. Only NotHandled leaves the request to the
        // engine.
        EXPECT_EQ(handled, c.action != NewWindowAction::NotHandled);
        EXPECT_EQ(recorder.urls(), c.opened);
        // The view may navigate only for LoadInView, and then exactly once with the unchanged
        // address.
        const QStringList expectedNavigation
            = c.action == NewWindowAction::LoadInView ? QStringList{c.url} : QStringList();
        EXPECT_EQ(navigated, expectedNavigation);
    }
}
