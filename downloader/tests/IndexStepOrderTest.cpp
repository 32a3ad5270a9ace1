// A first install's checksum-index step as a peer sees it, in the order of the messages it
// receives: chunks of files whose indexes are in already move while another index is held, yet
// the index step ends (event 2002) before building is announced (event 2005) and before the
// first building state.
#include "QtPrinters.h"
#include "testsupport/FetchrelayRun.h"
#include "testsupport/InstallChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace std::chrono_literals;

namespace {

using fetchrelay::testsupport::FetchrelayRun;
using fetchrelay::testsupport::FetchrelayTest;
using fetchrelay::testsupport::kRelayContent;
using fetchrelay::testsupport::kVersionA;
using fetchrelay::testsupport::treeOf;

// The position of the first message with `code` at or after `from`; -1 when none.
long firstIndexOf(const std::vector<relayclient::Message> &messages, int code, long from = 0)
{
    const auto found
        = std::find_if(messages.begin() + from, messages.end(),
                       [code](const relayclient::Message &m) { return m.code() == code; });
    return found == messages.end() ? -1 : long(found - messages.begin());
}

class IndexStepOrderTest : public FetchrelayTest
{
protected:
    void SetUp() override
    {
        FetchrelayTest::SetUp();
        content = server.generateContent(QStringLiteral("update"));
    }

    DevServer::Content content;
};

TEST_F(IndexStepOrderTest, ChunksMoveWhileAnIndexIsHeldAndTheIndexStepEndsBeforeBuilding)
{
    const QString head
        = content.headObject(int(kRelayContent), kVersionA, QStringLiteral("data/large.pak"));
    server.holdObject(head, QStringLiteral("index"), -1);
    const QStringList chunks
        = content.chunkObjects(int(kRelayContent), kVersionA, QStringLiteral("data/medium.pak"));
    ASSERT_FALSE(chunks.isEmpty());
    server.holdObject(chunks.first(), QStringLiteral("chunk"));

    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("index")));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("chunk")))
        << "no chunk of another file is fetched while an index is held";
    ASSERT_TRUE(run.client().waitForCode(3, 60s)) << "no index state while an index is held";
    server.release(QStringLiteral("chunk"));
    {
        // The index step is not over while one index is out.
        const auto codes = run.codes();
        EXPECT_EQ(codes.events, std::vector<int>{2001});
        EXPECT_EQ(std::count(codes.states.begin(), codes.states.end(), 4), 0)
            << ::testing::PrintToString(codes.states);
        EXPECT_EQ(codes.failures, std::vector<int>{});
    }
    server.release(QStringLiteral("index"));
    ASSERT_TRUE(run.client().waitForCode(8, 120s)) << "no state 8";

    const std::vector<relayclient::Message> messages = run.client().messages();
    const long indexDone = firstIndexOf(messages, 2002);
    const long buildingStart = firstIndexOf(messages, 2005);
    ASSERT_GE(indexDone, 0);
    EXPECT_LT(indexDone, buildingStart);
    EXPECT_EQ(firstIndexOf(messages, 4), firstIndexOf(messages, 4, buildingStart))
        << "a building state came before event 2005";
    EXPECT_EQ(run.codes().events, (std::vector<int>{2001, 2002, 2005, 2006}));
    EXPECT_EQ(run.codes().failures, std::vector<int>{});
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));
    EXPECT_EQ(server.cdnCounter(chunks.first()).requests, 1)
        << "the chunk fetched during the index step is fetched again by the build";
    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

} // namespace
