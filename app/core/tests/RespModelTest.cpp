/*
 * Checks how a reply's received flag, code and model id decide two things: whether it counts as an
 * error, and which session reactions run in which order. A recording object is installed in
 * RespModel before each test and logs the calls as texts. The table test feeds in one reply per
 * row and compares both the result and the log.
 */
#include "Model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the reactions of the session handlers as short texts.
class RecordingReactions : public SessionReactions
{
public:
    // Set by the test for each row; the code under test reads it through isDowngradedLogin().
    bool downgraded = false;
    std::vector<std::string> calls;

    bool isDowngradedLogin() override { return downgraded; }
    void clearGamesUserData() override { calls.push_back("clearGames"); }
    void clearNotificationsUserData() override { calls.push_back("clearNotifications"); }
    void resetUserInfo() override { calls.push_back("resetUserInfo"); }
    // The code becomes part of the text, so a row also checks which code was passed on: 2003 gives
    // "session2003".
    void emitSessionEnded(int code) override { calls.push_back("session" + std::to_string(code)); }
    void emitEmptyOnDigestMessage(bool empty) override
    {
        calls.push_back(empty ? "emptyDigest(true)" : "emptyDigest(false)");
    }
    void emitFailedOnDigestMessage() override { calls.push_back("failedDigest"); }
    void emitNetworkError() override { calls.push_back("networkError"); }
};

ResponseBase reply(bool received, int code)
{
    ResponseBase response;
    response.ok = received;
    response.code = code;
    return response;
}

class RespModelTest : public ::testing::Test
{
protected:
    // The reactions are set through a static function and would outlast the fixture, hence the
    // reset to null in TearDown.
    void SetUp() override { RespModel::setSessionReactions(reactions); }
    void TearDown() override { RespModel::setSessionReactions(nullptr); }

    std::shared_ptr<RecordingReactions> reactions = std::make_shared<RecordingReactions>();
};

TEST_F(RespModelTest, ReplyTable)
{
    using Calls = std::vector<std::string>;
    // The calls must match in order, not just as a set. A downgraded login silences code 2003
    // entirely, while 2005 still resets the user and ends the session. The model id picks the data
    // to clear: 3 clears games, 8 notifications and 23 neither. Without a received reply the code
    // is no API code, so 200 is still an error and 2003 ends no session.
    const struct
    {
        const char *name;
        bool received;
        int code;
        int modelId;
        bool downgraded;
        bool error;
        Calls calls;
    } cases[] = {
        {"success", true, 200, 3, false, false, {}},
        {"other-api-code", true, 1000, 3, false, true, {}},
        {"expired-games",
         true,
         2003,
         3,
         false,
         true,
         {"clearGames", "resetUserInfo", "session2003"}},
        {"expired-while-downgraded", true, 2003, 3, true, true, {}},
        {"kicked-discussion",
         true,
         2005,
         6,
         false,
         true,
         {"clearGames", "resetUserInfo", "session2005"}},
        {"kicked-friend-list", true, 2005, 23, false, true, {"resetUserInfo", "session2005"}},
        {"password-varsk",
         true,
         3009,
         20,
         false,
         true,
         {"clearGames", "resetUserInfo", "session3009"}},
        {"deleted-notifications",
         true,
         3010,
         8,
         false,
         true,
         {"clearNotifications", "resetUserInfo", "session3010", "emptyDigest(true)"}},
        {"kicked-while-downgraded", true, 2005, 2, true, true, {"resetUserInfo", "session2005"}},
        {"transport-6-notifications", false, 6, 8, false, true, {"failedDigest", "networkError"}},
        {"transport-6-games", false, 6, 3, false, true, {"networkError"}},
        {"transport-7", false, 7, 8, false, true, {}},
        {"no-reply-code-200", false, 200, 3, false, true, {}},
        {"no-reply-code-2003", false, 2003, 3, false, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One recorder serves every row, so calls left from the row before would spoil the
        // comparison.
        reactions->calls.clear();
        reactions->downgraded = c.downgraded;
        EXPECT_EQ(RespModel::respHasError(reply(c.received, c.code), c.modelId), c.error);
        EXPECT_EQ(reactions->calls, c.calls);
    }
}

TEST_F(RespModelTest, HandlersWithoutReactionsStillReportFailure)
{
    // Replaces the recorder from SetUp. The codes below are ones that trigger reactions in the
    // table, so they reach the handlers with nothing installed, and the result must stay the same.
    RespModel::setSessionReactions(nullptr);
    EXPECT_TRUE(RespModel::respHasError(reply(true, 2003), 3));
    EXPECT_TRUE(RespModel::respHasError(reply(false, 6), 8));
    EXPECT_FALSE(RespModel::respHasError(reply(true, 200), 8));
}

} // namespace
