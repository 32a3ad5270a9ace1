// Dialog tests beside the local platform server: one server for the whole binary with the roles
// a suite names (a process reads the service hosts once), and the HTTP layer set up.
#pragma once

#include "DialogTest.h"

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

protected:
    using DialogTest::DialogTest;

    static std::unique_ptr<DevServer> server;
};

// The operations the account SDK's stand-in was asked for, in order.
QStringList varskStubCalls();
