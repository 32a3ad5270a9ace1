// The K6 page's bridge against the local platform server: the sign-in question.
#include "GameCallBridge.h"

#include "K6TestSupport.h"
#include "ServedDialogTest.h"
#include "UserSessionModel.h"

#include <QSignalSpy>

class GameCallBridgeServedTest : protected FreshHome, public ServedDialogTest
{
public:
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }

protected:
    void SetUp() override { startServedCase(root.path() + QStringLiteral("/served")); }
    void TearDown() override
    {
        // Closed first, while the served case is still running.
        closeClient();
        endServedCase();
    }
};

TEST_F(GameCallBridgeServedTest, APlayerIsLoggedOnceSignedInAndThePageHearsIt)
{
    GameCallBridge bridge;
    // Made before `signIn`, because a spy records just what is emitted after it exists.
    QSignalSpy logged(&bridge, &GameCallBridge::userLogged);
    EXPECT_FALSE(bridge.isUserLogged());
    signIn();
    EXPECT_TRUE(bridge.isUserLogged());
    EXPECT_TRUE(ModelProvider::getModel<UserSessionModel>()->isLogin());
    // The number of emissions is left open; the first must have no arguments, as the bridge drops
    // the two login flags.
    EXPECT_GE(logged.count(), 1);
    EXPECT_TRUE(logged.front().isEmpty());
}
