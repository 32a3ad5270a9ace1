/*
 * Adds a local server and a sandboxed home to the dialog fixture. A suite starts the server once;
 * each case then calls startServedCase before it uses models and endServedCase after closeClient.
 * The helpers talk to the server by command or read back the requests it recorded.
 */
#include "ServedDialogTest.h"

#include "BehaviorModel.h"
#include "DevServer.h"
#include "DiskLayer.h"
#include "Model.h"
#include "ModelSessionReactions.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <optional>

#include <VarskBase/VarskStub.h>

std::unique_ptr<DevServer> ServedDialogTest::server;

void ServedDialogTest::startServer(const QStringList &roles)
{
    // Called by name because a suite's own SetUpTestSuite hides the fixture's version.
    DialogTest::SetUpTestSuite();
    server = std::make_unique<DevServer>();
    ASSERT_TRUE(server->startWithSettings(roles)) << server->errorString().toStdString();
    ASSERT_TRUE(HTTP::globalInit());
}

void ServedDialogTest::TearDownTestSuite()
{
    server.reset();
}

void ServedDialogTest::startServedCase(const QString &home)
{
    // The home has to exist first: the disk layer and the settings written below are meant for it.
    m_home = std::make_unique<SandboxHome>(home);
    // The disk layer keeps the home it was made under as a drive of its own: one per case.
    platform::DiskLayer::setInstance(nullptr);
    // The fresh settings store learns the local server's hosts and trust again.
    server->writeServiceSettings();
    server->command({{"cmd", "webapi.reset"}});
    server->clear();
    RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
}

// Undoes startServedCase: the home is removed before the disk layer instance, so the next case
// makes a new one under its own home.
void ServedDialogTest::endServedCase()
{
    RespModel::setSessionReactions(nullptr);
    m_home.reset();
    platform::DiskLayer::setInstance(nullptr);
}

void ServedDialogTest::signIn()
{
    signInWithCode(server->command({{"cmd", "webapi.login_code"}}).value("code").toString());
}

void ServedDialogTest::enableUsageEvents()
{
    // Empty means no reply yet, false means a failed one; the two asserts below tell a timeout
    // from a refusal.
    std::optional<bool> configured;
    ModelProvider::getModel<BehaviorModel>()->requestConfig(
        [&](ModelResult result, auto) { configured = result.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return configured.has_value(); }, 30000));
    ASSERT_TRUE(*configured) << "the analytics service's configuration";
}

QList<QJsonObject> ServedDialogTest::usageEvents()
{
    QList<QJsonObject> events;
    // One entry per request, in the order recorded. A body that is not a JSON object still counts,
    // as an empty object.
    for (const DevServer::Request &request : server->requestsTo("/sdk/events"))
        events << QJsonDocument::fromJson(request.body).object();
    return events;
}

QStringList varskStubCalls()
{
    QStringList calls;
    const QJsonObject record = QJsonDocument::fromJson(varskStubRecord()).object();
    // A record without a calls array reads as an empty array, so the result is then an empty list.
    for (const QJsonValue &call : record.value(QStringLiteral("calls")).toArray())
        calls << call.toString();
    return calls;
}
