// The models that talk to the web API, against the local platform server: a fresh server, store
// and registry per test.
#pragma once

#include "AppModels.h"
#include "DevServer.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "ModelSources.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QByteArray>

#include <functional>
#include <memory>

class ServerModelTest : public SandboxTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets the event loop run until `done` holds (false when it did not within 30 s).
    static bool waitUntil(const std::function<bool()> &done);

    // Points the web API at a host whose first label is longer than 63 characters, which fails to
    // resolve at once without a DNS server (transport code 6).
    static void setUnresolvableWebApi();

    // Signs `userId` in with a one-time code of the server (its webapi.login_code); false when
    // the sign-in did not end with that user signed in.
    bool signInAs(const QString &userId);

    // A web API reply {"code": code, "msg": ..., "data": data}; no "data" when it is empty.
    static DevServer::Reply apiReply(int code, const QByteArray &data = {});

    DevServer server;
    // What the registry creates; a fixture of a layer above the models sets it in its constructor.
    ModelProvider::Factory factory = createAppModel;
    ModelSources sources;
    std::unique_ptr<ModelProvider> registry;
};
