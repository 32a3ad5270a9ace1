// A first install by the real program: the scripted client starts fetchrelay with signed
// arguments over the real channel, the local server answers the service and serves the content.
#include "DevServer.h"
#include "QtPrinters.h"
#include "RelayClient.h"
#include "Sandbox.h"
#include "ServiceSettings.h"
#include "testsupport/InstallChecks.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;
using relayclient::LaunchOptions;
using relayclient::RelayClient;

namespace {

const QString kFetchrelay = QStringLiteral(FETCHRELAY);

using fetchrelay::testsupport::statesInPhaseOrder;
using fetchrelay::testsupport::treeOf;

class FirstInstallTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
        content = server.generateContent(QStringLiteral("update"));
    }

    DevServer server;
    DevServer::Content content;
};

TEST_F(FirstInstallTest, InstallsVersionAAndEndsOnCancel)
{
    RelayClient client;
    LaunchOptions options;
    options.gameId = 31;
    options.contentId = 31;
    options.path = path("game");
    options.env = QStringLiteral("live");
    options.targetVersion = QStringLiteral("A");
    std::unique_ptr<QProcess> fetchrelay
        = client.start(kFetchrelay, client.signedArguments(options));
    ASSERT_TRUE(fetchrelay);

    ASSERT_TRUE(client.waitForCode(8, 120s)) << "no state 8";
    std::vector<int> states, events;
    for (const auto &message : client.messages()) {
        const int code = message.code();
        if (code > 0 && code < 20 && code != 10)
            states.push_back(code);
        else if (code >= 2001 && code <= 2006)
            events.push_back(code);
    }
    EXPECT_TRUE(statesInPhaseOrder(states)) << ::testing::PrintToString(states);
    EXPECT_EQ(states.back(), 8);
    EXPECT_EQ(events, (std::vector<int>{2001, 2002, 2005, 2006}));
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(31, QStringLiteral("A"))));

    client.sendCommand(31, 3);
    ASSERT_TRUE(fetchrelay->waitForFinished(20000));
    EXPECT_EQ(fetchrelay->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(fetchrelay->exitCode(), 0);
}

} // namespace
