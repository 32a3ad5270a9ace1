// The main window's sign-in steps over the local server: the session's sign-in requests open the
// account SDK's sign-in, whose result signs in to the platform and brings the player's library.
#include "MainWindowViewModel.h"

#include "BehaviorModel.h"
#include "DevServer.h"
#include "KivToast.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ServedDialogTest.h"
#include "ServiceSettings.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <VarskBase/VarskStub.h>

#include <optional>

namespace {

constexpr int kWaitMs = 30000;

class MainWindowViewModelTest : public ServedDialogTest
{
public:
    static void SetUpTestSuite()
    {
        startServer({QStringLiteral("webapi"), QStringLiteral("sdkaccount")});
    }

protected:
    void SetUp() override
    {
        ServedDialogTest::SetUp();
        ServiceSettings::setValue(QStringLiteral("service/varsk/accountHost"),
                                  QStringLiteral("127.0.0.1:%1").arg(server->httpsPort()));
        showMainWindow();
        openers.setupConnection();
        ModelProvider::getModel<VarskModel>();
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return varskStubCalls().contains(QStringLiteral("init")); }, kWaitMs));
        std::optional<bool> configured;
        ModelProvider::getModel<BehaviorModel>()->requestConfig(
            [&](ModelResult result, auto) { configured = result.ok; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return configured.has_value(); }, kWaitMs));
        ASSERT_TRUE(*configured) << "the analytics service's configuration";
    }

    void TearDown() override
    {
        varskStubReset();
        ServedDialogTest::TearDown();
    }

    // The usage events the analytics sink received, after a marker event sent last.
    static QList<QJsonObject> eventsUpToNow()
    {
        ModelProvider::getModel<BehaviorModel>()->reportEvent("marker");
        QList<QJsonObject> events;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                events.clear();
                for (const DevServer::Request &request : server->requestsTo("/sdk/events"))
                    events << QJsonDocument::fromJson(request.body).object();
                return !events.isEmpty() && events.back().value("event") == "marker";
            },
            kWaitMs));
        return events;
    }

    static int countOf(const QList<QJsonObject> &events, const char *name)
    {
        return int(std::count_if(events.begin(), events.end(), [name](const QJsonObject &event) {
            return event.value("event") == QLatin1String(name);
        }));
    }

    static int sdkSignIns() { return int(varskStubCalls().count(QStringLiteral("login"))); }

    MainWindowViewModel openers;
};

TEST_F(MainWindowViewModelTest, ASignInRequestSignsInThroughTheSdkAndAsksForTheLibrary)
{
    ASSERT_EQ(varskStubScript(
                  R"({"credentials": {"account": "player@example.org", "password": "player-pass-1"}})"),
              0);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    QSignalSpy briefs(ModelProvider::getModel<MyGamesModel>().get(),
                      &MyGamesModel::sigFetchGamesBrief);

    emit session->sigRequestUserLogin();
    EXPECT_EQ(sdkSignIns(), 0) << "the request is taken on a later turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->isLogin() && briefs.count() == 1; }, kWaitMs));
    EXPECT_EQ(sdkSignIns(), 1);
    EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(), QStringLiteral("Logged In"));
    EXPECT_EQ(countOf(eventsUpToNow(), "login_success"), 1);

    // Signed in, a further request starts nothing.
    emit session->sigRequestUserLoginEx(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(sdkSignIns(), 1);
}

TEST_F(MainWindowViewModelTest, NoSignInStartsWhileTheMainWindowIsHidden)
{
    getMainWindow()->hide();
    emit ModelProvider::getModel<UserSessionModel>()->sigRequestUserLoginEx(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(sdkSignIns(), 0);
}

TEST_F(MainWindowViewModelTest, ARefusedPlatformSignInIsReportedAndCode1000ShowsTheServersMessage)
{
    struct Row
    {
        int code;
        const char *message;
        bool toast;
    };
    const Row rows[] = {{1000, "This account is suspended", true}, {2001, "refused", false}};
    const auto session = ModelProvider::getModel<UserSessionModel>();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        KivToast::instance()->dialog()->textLabel()->clear();
        DevServer::Reply reply;
        reply.headers = {{"Content-Type", "application/json"}};
        reply.body = QJsonDocument(QJsonObject{{"code", row.code}, {"msg", row.message}})
                         .toJson(QJsonDocument::Compact);
        server->clear();
        server->script("POST", "/app/v1/login", reply);
        LogCapture log;

        openers.onLoginFinish(R"({"account_id":"a","token":"t"})");
        EXPECT_TRUE(log.contains("onLoginFinish"));
        QList<QJsonObject> events;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                events = eventsUpToNow();
                return countOf(events, "login_fail") == 1;
            },
            kWaitMs));
        const auto fail = std::find_if(events.begin(), events.end(), [](const QJsonObject &e) {
            return e.value("event") == QLatin1String("login_fail");
        });
        EXPECT_EQ(fail->value("fields").toObject().value("errorcode").toInt(), row.code);
        EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(),
                  row.toast ? QString::fromUtf8(row.message) : QStringLiteral("Signing in…"));
        EXPECT_FALSE(session->isLogin());
    }
}

} // namespace
