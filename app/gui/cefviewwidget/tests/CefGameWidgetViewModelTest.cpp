// The game web page's logic against a fake view: the bridge tables, tickets, load results, the
// JS readiness check and the JS-error reload, with the client's real models.
#include "CefGameWidgetViewModel.h"
#include "FeedbackTokenModel.h"
#include "GameDiscussionModel.h"
#include "Installed.h"
#include "JsLoadError.h"
#include "MainWindowQueries.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "ServerModelTest.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// This delegate takes the place of the widget: it records each call the model makes, so a test can
// drive the model by its public methods and read the outcome from plain lists and counters. No
// page exists behind it, so a script's answer has to be handed to the model by the test.
class FakeGameView : public CefGameWidgetViewModel::Delegate
{
public:
    void vBrowserReload() override { ++reloads; }
    void vOnH5LoadResult(bool ok) override { h5Results << ok; }
    // Returning true reports the reply as delivered; the stored copy is what ask() takes out
    // again.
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
    bool vExecuteJavascriptWithResult(qint64 frameId, const QString &code, const QString &,
                                      const QString &context) override
    {
        scripts << code;
        EXPECT_EQ(frameId, 0);
        // The model sends each script's own text as its context. Answers come back with that
        // context, which is why tests pass the script constants to onJavascriptResult().
        EXPECT_EQ(code, context);
        // With pageAlive off the script is still recorded but reported as not run, the state of a
        // view without a usable page.
        return pageAlive;
    }
    void vOnLoaded(int httpStatusCode) override { loaded << httpStatusCode; }
    void vOnLoadError() override { ++loadErrors; }
    void vSimulateClick() override { ++clicks; }
    void vBrowserReloadIgnoreCache() override { ++reloadsIgnoringCache; }

    // The events of that name, each as its argument list.
    QList<QVariantList> eventsNamed(const QString &name) const
    {
        QList<QVariantList> found;
        for (const QCefEvent &event : events) {
            if (event.eventName() == name)
                found << event.arguments();
        }
        return found;
    }

    int reloads = 0;
    int reloadsIgnoringCache = 0;
    int clicks = 0;
    int loadErrors = 0;
    bool pageAlive = true;
    QList<bool> h5Results;
    QList<QCefQuery> replies;
    QList<QCefEvent> events;
    QStringList scripts;
    QList<int> loaded;
};

// The account SDK bridge without the SDK: ticket requests reach no one, so the test answers them.
class QuietVarskModel : public VarskModel
{
public:
    // The SDK is not started, so the only ticket answers are those a test emits itself.
    void init() override {}
};

class CefGameWidgetViewModelTest : public ServerModelTest
{
protected:
    // The factory is replaced in the constructor, which GoogleTest runs before SetUp(), so the
    // quiet model is in place before the base fixture is set up. Every other id still gets the
    // client's real model.
    CefGameWidgetViewModelTest()
    {
        factory = [](int id) -> std::shared_ptr<Model> {
            if (id == VarskModel::kModelId)
                return std::make_shared<QuietVarskModel>();
            return createAppModel(id);
        };
    }

    void SetUp() override
    {
        ServerModelTest::SetUp();
        // The fixed waits in the tests are built on these values: 60 ms has to outlast the
        // readiness check and its answer wait, and 30 ms the delayed JS-error reload of 10 ms.
        // Raising an interval means raising the waits with it.
        CefGameWidgetViewModel::Intervals shortened;
        shortened.readinessCheck = 1;
        shortened.readinessAnswer = 20;
        shortened.jsErrorReload = 10;
        shortened.communityDetails = 1;
        // The model gets a plain pointer to the view, so the view must outlive it. It is created
        // after the base set-up because it works with the client's models.
        model = std::make_shared<CefGameWidgetViewModel>(&view, shortened);
    }

    void TearDown() override
    {
        // The model goes first, while the view and the client's models it uses are still there.
        model.reset();
        // A main window installed by a test is removed here, so it cannot answer queries in the
        // next one.
        Installed<MainWindowQueries>::set(nullptr);
        ServerModelTest::TearDown();
    }

    void call(const QString &method, const QVariantList &arguments = {})
    {
        model->onWebQuery(1, 0, method, arguments);
    }

    // Sends a request as the page would and returns the reply, which must be there as soon as the
    // call returns, since nothing waits for it. Taking it out of the list keeps a later ask() from
    // finding an old reply; without a reply the test fails and gets an empty query.
    QCefQuery ask(const QByteArray &request)
    {
        model->onWebQueryWithReturn(1, 0, QCefQuery(QString::fromUtf8(request), 1));
        EXPECT_FALSE(view.replies.isEmpty());
        return view.replies.isEmpty() ? QCefQuery() : view.replies.takeLast();
    }

    // Lets the event loop run for `ms`, by a timer started after every timer the test waits
    // past, so that those have fired first.
    static void runTimersFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    FakeGameView view;
    std::shared_ptr<CefGameWidgetViewModel> model;
};

// A response that is not a JSON object gives an empty object, so an expected {} shows only that no
// fields came back.
QJsonObject replyObject(const QCefQuery &query)
{
    return QJsonDocument::fromJson(query.response().toUtf8()).object();
}

// The rows follow the order of the checks: the text must parse, must have an "api" field, the
// field must be a string, and the string must be a known method. Each step has its own text,
// compared letter for letter with the spelling the page receives.
TEST_F(CefGameWidgetViewModelTest, MalformedQueriesGetTheCommonFailureTexts)
{
    // A page's request nested deeper than any reply the client reads is no request.
    const std::string deep = R"({"api":"GetPCInfo","a":)" + std::string(100, '[') + std::string(100, ']') + "}";
    // The first row with GetPCInfo is a parse error and the last one, the same name without
    // nesting, is an unknown method, so it is the depth that decides. The lookup is
    // case-sensitive: getPCInfo does exist.
    const struct
    {
        const char *request;
        const char *failure;
    } cases[] = {
        {"hello", "request parse error"},
        {deep.c_str(), "request parse error"},
        {R"({"x":1})", "api not math"},
        {R"({"api":5})", "match nothing"},
        {R"({"api":7})", "match nothing"},
        {R"({"api":"nope"})", "no such method"},
        {R"({"api":"GetPCInfo"})", "no such method"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        const QCefQuery reply = ask(c.request);
        EXPECT_FALSE(reply.result());
        EXPECT_EQ(reply.response(), QString(c.failure));
        // The error code stays 0 even for a failure; the page can tell it only by the result flag
        // and the text.
        EXPECT_EQ(reply.error(), 0);
    }
}

// A known method that lacks its id still succeeds, with an empty object. Without a main window the
// visibility and video queries answer false instead of failing.
TEST_F(CefGameWidgetViewModelTest, QueryTableAnswersFromTheModels)
{
    class Main : public MainWindowQueries
    {
    public:
        // Each query says yes to a single id, so a model that passed on the wrong argument would
        // show up in the table.
        bool isWebVisible(int webType) override { return webType == 2; }
        bool canPlayBackgroundVideo(int gameId) override { return gameId == 12; }
    };
    const struct
    {
        const char *request;
        QJsonObject expected;
        bool withMainWindow;
    } cases[] = {
        {R"({"api":"getGameInstallationStatus"})", {}, false},
        {R"({"api":"getGameInstallationStatus","gameId":12})", {{"installedStatus", "installed"}},
         false},
        {R"({"api":"readSelectServer","gameId":12})", {{"selectServer", ""}}, false},
        {R"({"api":"hasRollingUp"})", {{"isUp", false}}, false},
        {R"({"api":"hasGameDownload","gameId":12})", {{"hasDownload", false}}, false},
        {R"({"api":"isWebVisible"})", {}, false},
        {R"({"api":"isWebVisible","webType":2})", {{"isVisible", false}}, false},
        {R"({"api":"isWebVisible","webType":2})", {{"isVisible", true}}, true},
        {R"({"api":"isWebVisible","webType":1})", {{"isVisible", false}}, true},
        {R"({"api":"canPlayBackgroundVideo"})", {}, true},
        {R"({"api":"canPlayBackgroundVideo","gameId":12})", {{"canPlay", true}}, true},
        {R"({"api":"canPlayBackgroundVideo","gameId":12})", {{"canPlay", false}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        // The main window is set or removed for each row, which works because the model looks it
        // up when the query arrives and not when it is built.
        Installed<MainWindowQueries>::set(c.withMainWindow ? std::make_shared<Main>() : nullptr);
        const QCefQuery reply = ask(c.request);
        EXPECT_TRUE(reply.result());
        EXPECT_EQ(reply.error(), 0);
        EXPECT_EQ(replyObject(reply), c.expected);
    }
}

TEST_F(CefGameWidgetViewModelTest, PcInfoCarriesTheClientsIdentity)
{
    const QJsonObject info = replyObject(ask(R"({"api":"getPCInfo"})"));
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    for (const char *key : {"version", "locale", "region", "deviceid", "lang", "channel",
                            "sub_channel"})
        EXPECT_TRUE(info.contains(key)) << key;
    EXPECT_EQ(info.value("lang").toString(), repository->language());
    // The "terminal" field is present exactly when the channel is not a released one, so the
    // expectation follows the build's own channel.
    EXPECT_EQ(info.contains("terminal"), !repository->isChannelReleased());
}

// Games 45 and 58 share one stored choice: only 45 has an install path, yet the value written for
// 58 is read back through 45. The write for 12 must not show up there.
TEST_F(CefGameWidgetViewModelTest, SelectedServerIsWrittenOffTheGuiThreadAndReadBack)
{
    const QString folder = path("hollin");
    QDir().mkpath(folder + "/game");
    ModelProvider::getModel<RepositoryModel>()->setInstallPath(45, folder);

    // With nothing stored, game 45 answers "3", while the query table above gets an empty string
    // for game 12.
    EXPECT_EQ(replyObject(ask(R"({"api":"readSelectServer","gameId":45})")).value("selectServer"),
              "3")
        << "nothing stored yet";
    call("writeSelectServer", {R"({"gameId":12,"selectServer":"5"})"});
    call("writeSelectServer", {R"({"gameId":58,"selectServer":"7"})"});
    // The write finishes on another thread, so the value is polled; a single read straight after
    // the call could still return "3".
    ASSERT_TRUE(waitUntil([&] {
        return replyObject(ask(R"({"api":"readSelectServer","gameId":45})"))
                   .value("selectServer")
               == "7";
    }));
    EXPECT_TRUE(QFile::exists(folder + "/game/common_conf.xml"));
}

// Each row calls one method and names the one signal it may raise, or none. All the spies are
// checked after each row, so a method that raises a second signal fails as well.
TEST_F(CefGameWidgetViewModelTest, MethodTableRaisesTheModelsSignals)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
    QSignalSpy startGame(games.get(), &MyGamesModel::sigStartGameFromWeb);
    QSignalSpy remind(games.get(), &MyGamesModel::sigRemindUpdatePlatform);
    QSignalSpy branch(games.get(), &MyGamesModel::sigSelectGameBranch);
    QSignalSpy dialog(games.get(), &MyGamesModel::sigDialogCallFromWeb);
    QSignalSpy jump(notifications.get(), &NotificationsModel::sigJumpByDialog);
    QSignalSpy closeDialog(notifications.get(), &NotificationsModel::sigCloseDialog);
    QSignalSpy section(discussion.get(), &GameDiscussionModel::sigGameDiscussionSectionSwitch);
    QSignalSpy storeTab(discussion.get(), &GameDiscussionModel::sigRefreshStoreTabStatus);
    QSignalSpy details(discussion.get(), &GameDiscussionModel::sigOpenCommunityDetails);
    // The spies are reached by short names, so a row can name its signal as text and the loop can
    // walk over all of them.
    const std::map<std::string, QSignalSpy *> spies = {
        {"start", &startGame},     {"remind", &remind}, {"branch", &branch},
        {"dialog", &dialog},       {"jump", &jump},     {"close", &closeDialog},
        {"section", &section},     {"storeTab", &storeTab}, {"details", &details},
    };

    // Some signals order or fill their arguments differently from the JSON. selectGameBranch with
    // gameId 9 and appGroupId 3 gives (3, 9), jumpToCommunityDetails puts the moment before the
    // section, a missing gameId in jumpByDialog becomes 0, and a missing "argument" in startGame
    // becomes an empty string. A missing required field raises nothing. closeDialog uses no field
    // but still needs a JSON object.
    const struct
    {
        const char *name;
        const char *method;
        QVariantList arguments;
        const char *spy; // null: no signal at all
        QVariantList expected;
    } cases[] = {
        {"closeDialog without argument", "closeDialog", {}, nullptr, {}},
        {"closeDialog with non-JSON", "closeDialog", {"nope"}, nullptr, {}},
        {"closeDialog with {}", "closeDialog", {"{}"}, "close", {}},
        {"startGame without argument field", "startGame",
         {R"({"type":0,"game_id":12,"url":"https://x/"})"}, "start", {0, 12, "https://x/", ""}},
        {"startGame with argument", "startGame",
         {R"({"type":1,"game_id":12,"url":"u","argument":"-a"})"}, "start", {1, 12, "u", "-a"}},
        {"startGame without url", "startGame", {R"({"type":0,"game_id":12})"}, nullptr, {}},
        {"showUpdateTips", "showUpdateTips", {R"({"gameId":9})"}, "remind", {9, true}},
        {"showUpdateTips without gameId", "showUpdateTips", {"{}"}, nullptr, {}},
        {"selectGameBranch", "selectGameBranch", {R"({"gameId":9,"appGroupId":3})"}, "branch",
         {3, 9}},
        {"selectGameBranch incomplete", "selectGameBranch", {R"({"gameId":9})"}, nullptr, {}},
        {"jumpByDialog", "jumpByDialog", {R"({"url":"u","jumpType":2})"}, "jump", {0, "u", 2}},
        {"jumpByDialog without url", "jumpByDialog", {R"({"gameId":3})"}, nullptr, {}},
        {"postDiscussionSection", "postDiscussionSection", {R"({"gameId":4,"sectionid":6})"},
         "section", {4, 6}},
        {"postDiscussionSection incomplete", "postDiscussionSection", {R"({"gameId":4})"}, nullptr,
         {}},
        {"refreshStoreTabStatus", "refreshStoreTabStatus", {R"({"isStore":false})"}, "storeTab",
         {false}},
        {"refreshStoreTabStatus without flag", "refreshStoreTabStatus", {"{}"}, nullptr, {}},
        {"jumpToCommunityDetails", "jumpToCommunityDetails",
         {R"({"appid":"1","sectionid":"2","momentid":"3"})"}, "details", {"1", "3", "2"}},
        {"jumpToCommunityDetails incomplete", "jumpToCommunityDetails",
         {R"({"appid":"1","sectionid":"2"})"}, nullptr, {}},
        {"unknown method", "noSuchMethod", {"{}"}, nullptr, {}},
        {"case differs", "CloseDialog", {"{}"}, nullptr, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        call(c.method, c.arguments);
        for (const auto &[name, spy] : spies) {
            if (c.spy && name == c.spy) {
                ASSERT_EQ(spy->count(), 1) << name;
                // Taking the entry out empties the spy, so the next row starts from zero.
                EXPECT_EQ(spy->takeFirst(), c.expected);
            } else {
                EXPECT_EQ(spy->count(), 0) << name;
                // A stray signal is reported once, for the row that caused it, and not again for
                // each later row.
                spy->clear();
            }
        }
    }
    // The refreshStoreTabStatus row with "isStore":false has left its value in the model; the row
    // without the flag must not have changed it.
    EXPECT_FALSE(discussion->isStore);
    EXPECT_FALSE(discussion->allowStoreReload);
    // The switch to the community details follows sigOpenCommunityDetails after the short
    // communityDetails interval, so it is awaited here and not counted in the table.
    QSignalSpy switched(discussion.get(), &GameDiscussionModel::sigSwitchToCommunityDetails);
    EXPECT_TRUE(switched.wait());
}

// The dialog's object is handed on as one map instead of picked fields, so the receiver also sees
// keys such as onConfirm that the model does not interpret.
TEST_F(CefGameWidgetViewModelTest, CallDialogHandsTheWholeObjectOn)
{
    QSignalSpy dialog(ModelProvider::getModel<MyGamesModel>().get(),
                      &MyGamesModel::sigDialogCallFromWeb);
    call("callDialog", {R"({"title":"t","confirmText":"ok","onConfirm":"f"})"});
    ASSERT_EQ(dialog.count(), 1);
    const QVariantMap params = dialog.first().first().toMap();
    EXPECT_EQ(params.value("title"), "t");
    EXPECT_EQ(params.value("onConfirm"), "f");
}

// These methods act before they look at their argument, so a missing or unreadable one does not
// stop them. Autoplay clicks once in any case and a second time when the argument is a JSON
// object: 1, 2 and 1 clicks for none, "{}" and "nope". The reload happens once either way.
TEST_F(CefGameWidgetViewModelTest, MethodsBeforeTheArgumentIsRead)
{
    const struct
    {
        const char *method;
        QVariantList arguments;
        int clicks;
        int reloads;
    } cases[] = {
        {"fireWebAutoPlayVideo", {}, 1, 0},
        {"fireWebAutoPlayVideo", {"{}"}, 2, 0},
        {"fireWebAutoPlayVideo", {"nope"}, 1, 0},
        {"reloadWebview", {}, 0, 1},
        {"reloadWebview", {"{}"}, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.arguments.value(0).toString().toStdString());
        // The counters belong to the fixture's view and would otherwise add up over the rows.
        view.clicks = view.reloads = 0;
        call(c.method, c.arguments);
        EXPECT_EQ(view.clicks, c.clicks);
        EXPECT_EQ(view.reloads, c.reloads);
    }
}

// The two editions of a title form a pair, 131 with 136 and 45 with 58. Choosing one makes the
// first id of the pair resolve to it: after 136 is chosen, 131 starts 136, and after 131 is chosen
// it starts itself again. The pairs do not affect each other.
TEST_F(CefGameWidgetViewModelTest, SwitchingTheMultiEditionTitles)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    call("webNotifySwitchGameMulti", {R"({"gameId":136})"});
    EXPECT_EQ(games->resolveStartGameId(131), 136);
    call("webNotifySwitchGameMulti", {R"({"gameId":58})"});
    EXPECT_EQ(games->resolveStartGameId(45), 58);
    call("webNotifySwitchGameMulti", {R"({"gameId":131})"});
    EXPECT_EQ(games->resolveStartGameId(131), 131);
    // Id 100 is in neither pair, so it resolves to itself and leaves the earlier choice of 58 in
    // place.
    call("webNotifySwitchGameMulti", {R"({"gameId":100})"});
    EXPECT_EQ(games->resolveStartGameId(100), 100);
    EXPECT_EQ(games->resolveStartGameId(45), 58) << "another id changes nothing";
}

// Answers are matched to requests by game id and not by order, and each request is used up by its
// first answer. The second answer for 7 and the one for 9, which was never requested, must not
// reach the page.
TEST_F(CefGameWidgetViewModelTest, EachTicketAnswersItsOwnRequestOnce)
{
    const auto varsk = ModelProvider::getModel<VarskModel>();
    QSignalSpy asked(varsk.get(), &VarskModel::sigProactivelyGetTickets);
    call("getGameLoginTicket", {R"({"gameId":7})"});
    call("getGameLoginTicket", {R"({"gameId":8})"});
    call("getGameLoginTicket", {"{}"});
    // Three calls make two requests: the one without a gameId is dropped before the SDK bridge is
    // asked.
    ASSERT_EQ(asked.count(), 2);

    emit varsk->sigProactivelyGetTicketsCallback(8, "ticket-8");
    emit varsk->sigProactivelyGetTicketsCallback(7, "ticket-7");
    emit varsk->sigProactivelyGetTicketsCallback(7, "late");
    emit varsk->sigProactivelyGetTicketsCallback(9, "unasked");

    const QList<QVariantList> tickets = view.eventsNamed("gameTicket");
    ASSERT_EQ(tickets.size(), 2);
    EXPECT_EQ(tickets[0], QVariantList({QVariantMap{{"gameId", 8}, {"ticket", "ticket-8"}}}));
    EXPECT_EQ(tickets[1], QVariantList({QVariantMap{{"gameId", 7}, {"ticket", "ticket-7"}}}));
}

// The displayType chooses what opens: 4 the feedback window, 5 the verification, which needs a
// signed-in user. Any other value only leaves a log line.
TEST_F(CefGameWidgetViewModelTest, InnerBrowserOpensFeedbackOrVerification)
{
    const auto feedback = ModelProvider::getModel<FeedbackTokenModel>();
    QSignalSpy feedbackWindow(feedback.get(), &FeedbackTokenModel::sigShowFeedBackWindow);
    QSignalSpy login(ModelProvider::getModel<UserSessionModel>().get(),
                     &UserSessionModel::sigRequestUserLogin);

    call("openInnerBrowser", {R"({"gameId":5,"displayType":4,"url":"https://f/"})"});
    call("openInnerBrowser", {R"({"gameId":5,"displayType":4})"});
    call("openInnerBrowser", {R"({"displayType":4})"});
    // Three calls give two windows: a missing url becomes an empty string, but a missing gameId
    // stops the request.
    ASSERT_EQ(feedbackWindow.count(), 2);
    EXPECT_EQ(feedbackWindow[0], QVariantList({5, "https://f/"}));
    EXPECT_EQ(feedbackWindow[1], QVariantList({5, ""})) << "a game without a feedback account";

    call("openInnerBrowser", {R"({"gameId":5,"displayType":5})"});
    EXPECT_EQ(login.count(), 1) << "signed out: the sign-in is asked for";
    LogCapture log;
    call("openInnerBrowser", {R"({"gameId":5,"displayType":9})"});
    EXPECT_TRUE(log.contains("don't know how to reponse"));
}

// A shell script stands in for the multi-open host and records its working folder and arguments.
// Game 58 is asked for, but the host has to be started from the folder of 45, the only one with an
// install path.
TEST_F(CefGameWidgetViewModelTest, MultiOpenStartsTheHostFromTheFirstEditionsFolder)
{
    const QString folder = path("hollin");
    const QString record = path("hollin/record.txt");
    // The script writes to a .part file and renames it when done. The wait below looks only for
    // the final name, so it cannot read a half-written record.
    writeFile("hollin/quorlane",
              "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" + record.toUtf8()
                  + ".part' && mv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n");
    // The script needs the execute bit to be started and the read bit for the shell to load it.
    QFile::setPermissions(folder + "/quorlane", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The server list address points to the local server, which the command below gives a text to
    // serve, so the download before the start stays on this machine.
    writeFile("hollin/update.ini",
              "[Setting]\r\nServerList=" + server.httpsUrl("/hollin/list1.ini").toUtf8() + "\r\n");
    server.command({{"cmd", "webapi.hollin"}, {"name", "list1.ini"}, {"text", "servers"}});
    ModelProvider::getModel<RepositoryModel>()->setInstallPath(45, folder);

    call("multiOpenGame", {R"({"gameId":58,"count":3})"});
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(record); }));
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first line is the working folder with links resolved, hence canonicalPath(). The count
    // of 3 arrives as --wincount=3, and the forwarded command line is a single argument although
    // it contains spaces, because the script prints one line per argument.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts),
              QStringList({QDir(folder).canonicalPath(), "--wincount=3",
                           "--forward-cmdline=-tiskelp_launch 0 -o 1"}));
}

TEST_F(CefGameWidgetViewModelTest, MultiOpenWithoutTheFirstEditionStartsNothing)
{
    LogCapture log;
    // Game 45 is not installed: the client's working folder must not stand in for its folder.
    call("multiOpenGame", {R"({"gameId":58,"count":3})"});
    // The log line shows that the request has got as far as the download step; without this wait
    // the check below would pass simply because nothing had happened yet.
    ASSERT_TRUE(waitUntil([&] { return log.contains("downloadHollinFile"); }));
    EXPECT_FALSE(log.contains("multi-open host"));
}

// A finished load is passed on with its HTTP status whatever that is, so a 404 counts as loaded.
// Only onLoadError() reaches the view as a load error.
TEST_F(CefGameWidgetViewModelTest, LoadResultsReachTheViewUnlessTheModelIsGone)
{
    model->onLoadEnd(1, 0, true, 200);
    model->onLoadEnd(1, 0, true, 404);
    model->onLoadError(1, 0, true, -2, "failed", "https://x/");
    EXPECT_EQ(view.loaded, QList<int>({200, 404}));
    EXPECT_EQ(view.loadErrors, 1);
}

// The page's readiness answer decides the result, and silence counts as not ready once the answer
// wait is over. An invalid value counts as an answer: it gives false, but without the "Js not
// Return" line.
TEST_F(CefGameWidgetViewModelTest, ReadinessCheck)
{
    const struct
    {
        const char *name;
        // An empty optional means that no answer is sent at all, while an optional holding an
        // invalid QVariant is an answer without a value.
        std::optional<QVariant> answer; // none: the page never answers
        bool late;                      // the answer comes after the wait
        QList<bool> results;
    } cases[] = {
        {"true", QVariant(true), false, {true}},
        {"false", QVariant(false), false, {false}},
        {"missing", std::nullopt, false, {false}},
        {"invalid", QVariant(), false, {false}},
        {"late true", QVariant(true), true, {false, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The view is shared by all rows, so the results and scripts of the previous one are
        // cleared first.
        view.h5Results.clear();
        view.scripts.clear();
        LogCapture log;
        model->checkWebIsLoading();
        // The script is sent only after the readinessCheck interval; an answer handed in earlier
        // would come before its question.
        ASSERT_TRUE(waitUntil([&] { return !view.scripts.isEmpty(); }));
        EXPECT_EQ(view.scripts, QStringList({CefGameWidgetViewModel::kCheckWebIsLoading}));
        if (c.answer && !c.late)
            model->onJavascriptResult(1, 0, CefGameWidgetViewModel::kCheckWebIsLoading, *c.answer);
        // 60 ms is well past the 20 ms answer wait, so a timeout that wrongly fired after a timely
        // answer would add a second result here.
        runTimersFor(60);
        if (c.answer && c.late)
            model->onJavascriptResult(1, 0, CefGameWidgetViewModel::kCheckWebIsLoading, *c.answer);
        // The late row gives two results: false when the wait runs out, then true when the answer
        // comes after all. A slow page can therefore still turn from failed to loaded.
        EXPECT_EQ(view.h5Results, c.results);
        EXPECT_EQ(log.contains("LoadResources WebGame: Js not Return"),
                  !c.answer || c.late);
    }
}

// When the script cannot be run there is no answer to wait for: the model asks for a reload and
// reports the page as not ready, once each.
TEST_F(CefGameWidgetViewModelTest, ReadinessCheckThatCannotRunReloadsThePage)
{
    view.pageAlive = false;
    model->checkWebIsLoading();
    ASSERT_TRUE(waitUntil([&] { return !view.h5Results.isEmpty(); }));
    EXPECT_EQ(view.reloads, 1);
    EXPECT_EQ(view.h5Results, QList<bool>({false}));
}

// The page is asked first and reloads itself if it answers true. With false or an invalid value
// the model reloads it, once. If the script cannot run, nothing is reloaded and the view gets a
// failed result, unlike the readiness check, which reloads in that case.
TEST_F(CefGameWidgetViewModelTest, PageReloadRequest)
{
    const struct
    {
        const char *name;
        bool pageAlive;
        QVariant answer;
        int reloads;
        QList<bool> results;
    } cases[] = {
        {"page reloads itself", true, QVariant(true), 0, {}},
        {"page declines", true, QVariant(false), 1, {}},
        {"no usable answer", true, QVariant(), 1, {}},
        {"no page", false, QVariant(), 0, {false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        view.reloads = 0;
        view.h5Results.clear();
        view.pageAlive = c.pageAlive;
        model->reloadWebGame();
        // The request is sent directly and not by a timer, so the answer can follow at once;
        // without a page there is none to give.
        if (c.pageAlive)
            model->onJavascriptResult(1, 0, CefGameWidgetViewModel::kZorvaWebGameReload, c.answer);
        EXPECT_EQ(view.reloads, c.reloads);
        EXPECT_EQ(view.h5Results, c.results);
    }
}

// Several messages fit more than one pattern, and the order decides. "ChunkLoadError: Loading
// chunk 3 failed" also contains the loading-chunk text but is tagged chunkloaderror, and "Uncaught
// SyntaxError" is tagged syntaxerror and not uncaught. Info messages get an empty tag even when
// the text would match.
TEST(JsLoadErrorPattern, FirstPatternInOrderNamesTheError)
{
    const struct
    {
        const char *message;
        int level;
        const char *tag;
    } cases[] = {
        {"ChunkLoadError: Loading chunk 3 failed", kConsoleError, "chunkloaderror"},
        {"Loading chunk 7 failed", kConsoleError, "loading_chunk"},
        {"Failed to load resource: https://x/a.js", kConsoleError, "failed_to_load_resource"},
        {"Uncaught SyntaxError: Unexpected token", kConsoleError, "syntaxerror"},
        {"Uncaught TypeError: x is undefined", kConsoleWarning, "uncaught"},
        {"Script error.", kConsoleError, "script_error"},
        {"GET https://x/ net::ERR_FAILED", kConsoleError, "net_err"},
        {"load script failed", kConsoleError, "load_script_failed"},
        {"fetch failed", kConsoleError, "fetch_failed"},
        {"Uncaught TypeError", kConsoleInfo, ""},
        {"all fine", kConsoleError, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(jsLoadErrorPattern(c.message, c.level), QString(c.tag));
    }
}

// The first matching error starts a short delay, and further errors within it add no reload of
// their own, so five messages give one reload.
TEST_F(CefGameWidgetViewModelTest, BurstOfScriptErrorsGivesOneReload)
{
    model->onLoadStart(1, 0, true, 0);
    model->onConsoleMessage("Uncaught TypeError: a", kConsoleInfo);
    // The wait is three times the reload delay, so a reload started by the info message would have
    // happened by now.
    runTimersFor(30);
    EXPECT_EQ(view.reloadsIgnoringCache, 0) << "level 2 never matches";
    for (int i = 0; i < 5; ++i)
        model->onConsoleMessage("Uncaught TypeError: a", kConsoleError);
    ASSERT_TRUE(waitUntil([&] { return view.reloadsIgnoringCache == 1; }));
    // The count has just reached 1; the extra time would let a second reload from the same burst
    // show up.
    runTimersFor(30);
    EXPECT_EQ(view.reloadsIgnoringCache, 1);
}

// The retry count survives loads that the model's own reloads start and is cleared by any other
// load, so a page that is always broken does not reload for ever, while a new navigation gets its
// two attempts again.
TEST_F(CefGameWidgetViewModelTest, PageFailingOnEveryLoadIsReloadedTwiceThenLeft)
{
    LogCapture log;
    model->onLoadStart(1, 0, true, 0);
    // Rounds 1 and 2 each cause a reload. Rounds 3 and 4 find the count at 2 and only log, which
    // gives two reloads and two log lines.
    for (int load = 0; load < 4; ++load) {
        const int before = view.reloadsIgnoringCache;
        model->onConsoleMessage("Failed to load resource: https://x/app.js", kConsoleError);
        runTimersFor(30);
        // Each reload starts a load of its own, which keeps the count.
        if (view.reloadsIgnoringCache > before)
            model->onLoadStart(1, 0, true, 0);
    }
    EXPECT_EQ(view.reloadsIgnoringCache, 2);
    EXPECT_EQ(log.count("max retries (2) reached, skipping reload"), 2);

    // No reload came before this load start, so it is taken as a new navigation and the count
    // returns to 0; the next error is then answered with a third reload overall.
    model->onLoadStart(1, 0, true, 0); // a navigation of the page's own
    EXPECT_EQ(model->jsErrorRetryCount(), 0);
    model->onConsoleMessage("Failed to load resource: https://x/app.js", kConsoleError);
    ASSERT_TRUE(waitUntil([&] { return view.reloadsIgnoringCache == 3; }));
}

// The calls below and the expected list are compared by position, so both must stay in the same
// order.
TEST_F(CefGameWidgetViewModelTest, EventsCarryTheirArguments)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // After this switch events for 45 carry the chosen edition, 58, as the download and multi-open
    // entries show. Game 12 is in no pair and keeps its id.
    games->switchBrindleGameId(45, 58);
    model->onDownloadComplete(45);
    // The second argument does not reach the page: the event holds only the gameId.
    model->onUninstalled(12, 3);
    model->onWebShowMultiOpenGame(45);
    model->onNetworkStatus(false);
    model->onFocusLose();
    model->onLoginFinish("auth");
    model->onLogoutConfirm();
    model->onUpdateLang();

    const QList<std::pair<QString, QVariantList>> expected = {
        {"notifyDownloadComplete", {QVariantMap{{"gameId", 58}}}},
        {"notifyUninstalled", {QVariantMap{{"gameId", 12}}}},
        {"webShowMultiOpenDialog", {QVariantMap{{"gameId", 58}}}},
        {"notifyNetworkStatus", {QVariantMap{{"isOnline", false}}}},
        {"notifyFocusLose", {}},
        {"notifyLoginFinish", {QVariantMap{{"auth", "auth"}}}},
        {"notifyLogoutFinish", {}},
        {"syncLang", {QVariantMap{{"lang", ModelProvider::getModel<RepositoryModel>()->language()}}}},
    };
    // The size is asserted before the loop, because the loop indexes both lists with the same
    // counter.
    ASSERT_EQ(view.events.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(view.events[i].eventName(), expected[i].first);
        EXPECT_EQ(view.events[i].arguments(), expected[i].second);
    }
}

} // namespace
