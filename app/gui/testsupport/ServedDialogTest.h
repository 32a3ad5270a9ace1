// Dialog tests beside the local platform server: one server for the whole binary with the roles
// a suite names (a process reads the service hosts once), and the HTTP layer set up.
#pragma once

#include "DialogTest.h"
#include "SandboxHome.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <memory>

class DevServer;

class ServedDialogTest : public DialogTest
{
public:
    // For a suite's SetUpTestSuite: the dialog fixture, then the server with `roles`.
    static void startServer(const QStringList &roles);
    static void TearDownTestSuite();
    // Signs the player in with a fresh one-time code of the server.
    static void signIn();
    // The usage events the analytics sink received, in order. enableUsageEvents fetches the
    // analytics configuration first, without which no event is sent.
    static void enableUsageEvents();
    static QList<QJsonObject> usageEvents();

protected:
    using DialogTest::DialogTest;

    // A case's own world: a fresh home (with its settings store and disk layer) in `home`, which
    // learns the local server's hosts and trust; the server's records and scripts reset; the
    // models' session reactions installed. endServedCase, after closeClient, takes it down.
    void startServedCase(const QString &home);
    void endServedCase();

    static std::unique_ptr<DevServer> server;

private:
    std::unique_ptr<SandboxHome> m_home;
};

// The operations the account SDK's stand-in was asked for, in order.
QStringList varskStubCalls();
