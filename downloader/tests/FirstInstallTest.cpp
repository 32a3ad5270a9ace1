// A first install by the real program: the scripted client starts fetchrelay with signed
// arguments over the real channel, the local server answers the service and serves the content.
#include "QtPrinters.h"
#include "testsupport/FetchrelayRun.h"
#include "testsupport/InstallChecks.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using fetchrelay::testsupport::FetchrelayRun;
using fetchrelay::testsupport::FetchrelayTest;
using fetchrelay::testsupport::kRelayContent;
using fetchrelay::testsupport::kVersionA;
using fetchrelay::testsupport::statesInPhaseOrder;
using fetchrelay::testsupport::treeOf;

class FirstInstallTest : public FetchrelayTest
{
protected:
    void SetUp() override
    {
        FetchrelayTest::SetUp();
        content = server.generateContent(QStringLiteral("update"));
    }

    DevServer::Content content;
};

TEST_F(FirstInstallTest, InstallsVersionAAndEndsOnCancel)
{
    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());

    ASSERT_TRUE(run.client().waitForCode(8, 120s)) << "no state 8";
    const auto codes = run.codes();
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2, 3, 4, 8}))
        << ::testing::PrintToString(codes.states);
    EXPECT_EQ(codes.events, (std::vector<int>{2001, 2002, 2005, 2006}));
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));

    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

// With verification on, a held head and a held chunk: the held phases are seen while held, the
// states come in phase order, the verifier checks every built file, and only the manifests and
// the app state stay in storage.
TEST_F(FirstInstallTest, AVerifiedInstallPassesEveryPhaseAndLeavesOnlyTheManifestsAndTheAppState)
{
    DevServer::ServiceSwitches switches;
    switches.diskVerifyOpen = true;
    server.setServiceSwitches(int(kRelayContent), switches);
    const QString head = content.headObject(int(kRelayContent), kVersionA,
                                            QStringLiteral("data/large.pak"));
    server.holdObject(head, QStringLiteral("head"), -1);
    const QStringList chunks
        = content.chunkObjects(int(kRelayContent), kVersionA, QStringLiteral("data/medium.pak"));
    ASSERT_FALSE(chunks.isEmpty());
    server.holdObject(chunks.last(), QStringLiteral("chunk"), -1);

    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("head")));
    ASSERT_TRUE(run.client().waitForCode(3, 60s)) << "no state 3 while a head is held";
    server.release(QStringLiteral("head"));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("chunk")));
    ASSERT_TRUE(run.client().waitForCode(4, 60s)) << "no state 4 while a chunk is held";
    server.release(QStringLiteral("chunk"));
    ASSERT_TRUE(run.client().waitForCode(8, 120s)) << "no state 8";

    const auto codes = run.codes();
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2, 3, 4, 11, 8}))
        << ::testing::PrintToString(codes.states);
    EXPECT_EQ(codes.events, (std::vector<int>{2001, 2002, 2005, 2006}));
    EXPECT_EQ(codes.failures, std::vector<int>{});
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));
    EXPECT_EQ(run.cancel(kRelayContent), 0);

    const QString storage = path("game/.dlstorage");
    QFile log(storage + "/downloading/download.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll();
    for (const char *line : {"set global verify open: true", "[verify] verify success",
                             "[verify] all file finish, exit verify"})
        EXPECT_TRUE(logText.contains(line)) << line;
    EXPECT_FALSE(logText.contains("[verify] handle verify hash not match"));

    EXPECT_EQ(QDir(storage + "/depotcache").entryList(QDir::Files),
              QStringList{QStringLiteral("31_3101.manifest")});
    QStringList left = QDir(storage + "/downloading").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("download.log"));
    left.removeAll(QStringLiteral("download_old.log"));
    EXPECT_EQ(left, QStringList{QStringLiteral("31_app.state")})
        << "no stage, chunk or patch file is left";

    QFile appState(storage + "/downloading/31_app.state");
    ASSERT_TRUE(appState.open(QIODevice::ReadOnly));
    EXPECT_EQ(appState.readAll().toStdString(), R"({
    "Name": "",
    "AppId": "31",
    "HelvoMode": 0,
    "DiskVerifyMode": 0,
    "DownloadConfig": null,
    "installed_contents": {
        "31": {
            "AppContentId": "31",
            "DownloadableId": "3101",
            "Version": "A",
            "DLCs": null,
            "UseCompatibleGzip": false,
            "Mode": 0,
            "RepairFiles": null
        }
    },
    "staged_contents": {},
    "StateFlag": 8
})");
}

} // namespace
