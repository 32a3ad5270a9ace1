// A first install by the real program: the scripted client starts fetchrelay with signed
// arguments over the real channel, the local server answers the service and serves the content.
#include "QtPrinters.h"
#include "testsupport/FetchrelayRun.h"
#include "testsupport/InstallChecks.h"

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
    EXPECT_TRUE(statesInPhaseOrder(codes.states)) << ::testing::PrintToString(codes.states);
    EXPECT_EQ(codes.states.back(), 8);
    EXPECT_EQ(codes.events, (std::vector<int>{2001, 2002, 2005, 2006}));
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));

    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

} // namespace
