// The session handlers with the client's own reactions installed: which models lose their user
// data, and which session signal tells the windows.
#include "LibraryTest.h"

#include "SqlModel.h"
#include "UserSessionModel.h"

#include <QSignalSpy>

#include <optional>

namespace {

class SessionEndTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        session = ModelProvider::getModel<UserSessionModel>();
        hidden = ModelProvider::getModel<SqlModel>();
    }

    // A saved account (user data), a catalogue entry and a loaded hidden list.
    void fillUserData()
    {
        // Account 901 is user data that an ending session may remove, while 902 has only catalogue
        // details and should outlive it. The empty hidden list still counts as loaded, which gives
        // the cases a flag to see reset.
        ASSERT_TRUE(fetchBrief(R"([{"app_id":901,"game_id":"g901"}])"));
        ASSERT_TRUE(fetchDetail(902, R"("display_name":"Catalogue")"));
        server.script("GET", "/app/v1/game_library/hidden_app/list", apiReply(200, "[]"));
        bool loaded = false;
        hidden->fetchHiddenGames([&loaded](bool ok) { loaded = ok; });
        ASSERT_TRUE(waitUntil([&] { return loaded; }));
    }

    std::shared_ptr<UserSessionModel> session;
    std::shared_ptr<SqlModel> hidden;
};

// Two inputs decide the outcome. The model id decides whether the library loses its user data: 3,
// 6 and 20 clear it, 8 and 1 do not. The code picks the signal, so 2003 announces an expiry from
// model 3 as well as from model 1. The hidden list is unloaded in every row.
TEST_F(SessionEndTest, EndingCodesClearTheLibraryForItsModelsAndSignalTheSession)
{
    struct Row
    {
        const char *name;
        int modelId;
        int code;
        bool clearsLibrary;
        // A pointer to the signal lets one loop spy on a different signal for each row.
        void (UserSessionModel::*signal)();
    };
    const Row rows[] = {
        {"library, expired", 3, 2003, true, &UserSessionModel::sigUserSessionExpired},
        {"discussion, kicked out", 6, 2005, true, &UserSessionModel::sigUserKickedLogin},
        {"account SDK, password changed", 20, 3009, true, &UserSessionModel::sigUserUpdatePassword},
        {"notifications, account deleted", 8, 3010, false, &UserSessionModel::sigUserDeleteAccount},
        {"settings, expired", 1, 2003, false, &UserSessionModel::sigUserSessionExpired},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Filled anew for each row, because the row before has unloaded the hidden list and may
        // have removed the account.
        fillUserData();
        QSignalSpy ended(session.get(), row.signal);
        ResponseBase response;
        // The request itself succeeded; what ends the session is the code in the reply.
        response.ok = true;
        response.code = row.code;

        // The handlers run within this call, so the checks below need no wait.
        EXPECT_TRUE(RespModel::respHasError(response, row.modelId));
        EXPECT_EQ(games->hasSavedAccount(901), !row.clearsLibrary);
        EXPECT_EQ(games->getGameDisplayName(902), "Catalogue") << "the catalogue stays";
        EXPECT_FALSE(hidden->isLoaded()) << "the hidden list is fetched again for the next user";
        EXPECT_EQ(ended.size(), 1);
    }
}

TEST_F(SessionEndTest, ALibraryReplyThatEndsTheSessionClearsTheUserDataBeforeTheCallback)
{
    fillUserData();
    QSignalSpy expired(session.get(), &UserSessionModel::sigUserSessionExpired);
    server.script("GET", "/app/v1/game_library/app", apiReply(2003));
    // Starts as true, so the check below passes only if the callback ran and found the account
    // already gone. Looking after the wait instead would not show which came first.
    bool savedAtCallback = true;
    ModelResult result;
    bool done = false;
    games->getGameLibraryAppForce(903, 0, [&](ModelResult r, AppInfo) {
        savedAtCallback = games->hasSavedAccount(901);
        result = r;
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    // The result stays ok with code 2003, so a caller that looks at ok alone would take this for a
    // success.
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.code, 2003);
    EXPECT_FALSE(savedAtCallback);
    EXPECT_FALSE(games->existGame(903));
    EXPECT_EQ(expired.size(), 1);
}

TEST_F(SessionEndTest, AHiddenListReplyThatEndsTheSessionIsHeard)
{
    struct Row
    {
        const char *name;
        int code;
        void (UserSessionModel::*signal)();
    };
    const Row rows[] = {
        {"expired", 2003, &UserSessionModel::sigUserSessionExpired},
        {"kicked out", 2005, &UserSessionModel::sigUserKickedLogin},
        {"password changed", 3009, &UserSessionModel::sigUserUpdatePassword},
        {"account deleted", 3010, &UserSessionModel::sigUserDeleteAccount},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fillUserData();
        // The list holds 12 and the failing reply carries 5, so a reply wrongly applied would show
        // up as a changed list.
        hidden->appendHiddenGame(QStringLiteral("12"));
        QSignalSpy ended(session.get(), row.signal);
        server.script("GET", "/app/v1/game_library/hidden_app/list",
                      apiReply(row.code, R"([{"app_id":5}])"));
        // Empty means no callback yet, false means a callback that reports failure; a plain bool
        // could not tell these apart.
        std::optional<bool> loaded;
        hidden->fetchHiddenGames([&loaded](bool ok) { loaded = ok; });
        ASSERT_TRUE(waitUntil([&] { return loaded.has_value(); }));

        EXPECT_FALSE(*loaded);
        EXPECT_EQ(ended.size(), 1);
        EXPECT_EQ(hidden->hiddenGames(), QList<int>{12}) << "the failed reply replaces nothing";
        EXPECT_FALSE(hidden->isLoaded());
    }
}

// With a downgraded sign-in, 2003 is still reported as an error but leaves the account and the
// hidden list alone. Since that step clears nothing, the same data serves for the 2005 that
// follows, which does remove the account.
TEST_F(SessionEndTest, ADowngradedSignInIgnoresAnExpiryButNotAKickOut)
{
    fillUserData();
    session->setDowngradedLogin(true);
    ResponseBase response;
    response.ok = true;
    response.code = 2003;
    EXPECT_TRUE(RespModel::respHasError(response, 3));
    EXPECT_TRUE(games->hasSavedAccount(901));
    EXPECT_TRUE(hidden->isLoaded());

    response.code = 2005;
    EXPECT_TRUE(RespModel::respHasError(response, 3));
    EXPECT_FALSE(games->hasSavedAccount(901));
}

} // namespace
