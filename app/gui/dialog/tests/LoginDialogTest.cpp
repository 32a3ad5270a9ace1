// The platform sign-in starter: the account SDK's sign-in in every case, the sign-in window's
// usage event only in a single-game channel package, the session's sign-in mark only on request;
// the dialog itself never shows.
#include "LoginDialog.h"

#include "BehaviorModel.h"
#include "DevServer.h"
#include "DialogTest.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SettingsStore.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <VarskBase/VarskStub.h>

#include <memory>
#include <optional>

namespace {

QStringList loginTestSdkCalls()
{
    QStringList calls;
    const QJsonObject record = QJsonDocument::fromJson(varskStubRecord()).object();
    for (const QJsonValue &call : record.value(QStringLiteral("calls")).toArray())
        calls << call.toString();
    return calls;
}

class LoginDialogTest : public DialogTest
{
public:
    // The local server's analytics service receives the usage events; a process reads the
    // service hosts once.
    static void SetUpTestSuite()
    {
        DialogTest::SetUpTestSuite();
        server = std::make_unique<DevServer>();
        ASSERT_TRUE(server->startWithSettings({QStringLiteral("webapi")}))
            << server->errorString().toStdString();
        ASSERT_TRUE(HTTP::globalInit());
    }
    static void TearDownTestSuite() { server.reset(); }

protected:
    static QStringList eventNames()
    {
        QStringList names;
        for (const DevServer::Request &request : server->requestsTo("/sdk/events"))
            names << QJsonDocument::fromJson(request.body).object().value("event").toString();
        return names;
    }

    static std::unique_ptr<DevServer> server;
};

std::unique_ptr<DevServer> LoginDialogTest::server;

} // namespace

TEST_F(LoginDialogTest, StartsTheSdkSignInAndRecordsHowItStarted)
{
    MainWindow *main = showMainWindow();
    ModelProvider::getModel<VarskModel>();
    ASSERT_TRUE(QTest::qWaitFor([] { return loginTestSdkCalls().contains(QStringLiteral("init")); }));
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    std::optional<bool> configured;
    behavior->requestConfig([&](ModelResult result, auto) { configured = result.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return configured.has_value(); }, 30000));
    ASSERT_TRUE(*configured) << "the analytics service's configuration";
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    struct Row
    {
        bool released;
        bool flag;
    };
    const Row rows[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(QString("released %1, flag %2").arg(row.released).arg(row.flag).toStdString());
        settings::SettingsStore().setValue(QStringLiteral("setting/homeEnum"), row.released ? 1 : 2);
        ASSERT_EQ(repository->isChannelReleased(), row.released);
        session->loginMark = false;
        server->clear();
        const int logins = loginTestSdkCalls().count(QStringLiteral("login"));
        LoginDialog dialog(main);
        dialog.login(row.flag);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(loginTestSdkCalls().count(QStringLiteral("login")), logins + 1);
        EXPECT_EQ(session->loginMark.load(), row.flag);
        // Events reach the sink in the order they are raised: the marker comes after the row's.
        behavior->reportEvent("row-end");
        ASSERT_TRUE(QTest::qWaitFor([] { return eventNames().contains("row-end"); }, 30000))
            << eventNames().join(',').toStdString();
        EXPECT_EQ(eventNames().count("login_click"), 1);
        EXPECT_EQ(eventNames().count("game_installer_login_window_view"), row.released ? 0 : 1)
            << eventNames().join(',').toStdString();
    }
}
