#include "ServedDialogTest.h"

#include "DevServer.h"
#include "http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <VarskBase/VarskStub.h>

std::unique_ptr<DevServer> ServedDialogTest::server;

void ServedDialogTest::startServer(const QStringList &roles)
{
    DialogTest::SetUpTestSuite();
    server = std::make_unique<DevServer>();
    ASSERT_TRUE(server->startWithSettings(roles)) << server->errorString().toStdString();
    ASSERT_TRUE(HTTP::globalInit());
}

void ServedDialogTest::TearDownTestSuite()
{
    server.reset();
}

void ServedDialogTest::signIn()
{
    signInWithCode(server->command({{"cmd", "webapi.login_code"}}).value("code").toString());
}

QStringList varskStubCalls()
{
    QStringList calls;
    const QJsonObject record = QJsonDocument::fromJson(varskStubRecord()).object();
    for (const QJsonValue &call : record.value(QStringLiteral("calls")).toArray())
        calls << call.toString();
    return calls;
}
