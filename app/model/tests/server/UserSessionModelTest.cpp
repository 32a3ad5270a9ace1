// The user session against scripted web API replies: sign-in, the user record, sign-out and the
// player's requests.
#include "AccountTest.h"

#include "MiscModel.h"
#include "RepositoryModel.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThreadPool>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>

namespace {

using nlohmann::json;

const QByteArray kLogin = "/app/v1/login";
const QByteArray kUser = "/app/v1/user";

QByteArray loginData(const QByteArray &id = "1001", const QByteArray &avatar = "a.png")
{
    return R"({"sid":"sid-)" + id + R"(","id":")" + id + R"(","name":"Nick","avatar":")" + avatar
           + R"(","account_name":"n@example.org","account_id":"acc-)" + id
           + R"(","gender":1,"new_user":true,"account_type":12,)"
           + R"("age_info":{"minor_status":2,"birthday":20080517,"iso_code":"US","sign":"a+b/c="}})";
}

class UserSessionModelTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        repo = ModelProvider::getModel<RepositoryModel>();
    }

    // A SAUTH sign-in answered with `reply`; the callback's result code.
    int loginByVsk(const DevServer::Reply &reply)
    {
        server.script("POST", kLogin, reply);
        std::optional<int> code;
        session->loginByVsk({"{}", "s"}, [&code](ModelResult result, LoginData) { code = result.code; });
        EXPECT_TRUE(waitUntil([&] { return code.has_value(); }));
        return code.value_or(-1);
    }

    void signIn(const QByteArray &id = "1001")
    {
        ASSERT_EQ(loginByVsk(apiReply(200, loginData(id))), 200);
        ASSERT_TRUE(session->isLogin());
    }

    std::shared_ptr<RepositoryModel> repo;
};

TEST_F(UserSessionModelTest, SauthSignInFillsTheSessionOrDowngrades)
{
    QSignalSpy signedIn(session.get(), QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin));
    session->pureLoginPending = true;
    ASSERT_EQ(loginByVsk(apiReply(200, loginData())), 200);
    ASSERT_EQ(signedIn.count(), 1);
    EXPECT_EQ(signedIn.first(), (QList<QVariant>{false, false})) << "no record before";
    EXPECT_FALSE(session->pureLoginPending);
    EXPECT_EQ(session->getToken(), "sid-1001");
    EXPECT_EQ(session->getUserId(), "1001");
    EXPECT_TRUE(session->isSpecialAccountLogin());
    EXPECT_EQ(repo->tokenInfo().account_id, "acc-1001");
    EXPECT_EQ(repo->tokenInfo().age_info.sign, "a+b/c=");
    EXPECT_TRUE(log.contains("login succ"));

    struct Row
    {
        const char *name;
        int code;
        bool allowed;
        bool downgrades;
    };
    const Row rows[] = {
        {"503", 503, true, true},      {"429", 429, true, true},   {"1000", 1000, true, true},
        {"switch off", 503, false, false}, {"refused", 2001, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        session->resetUserInfo();
        session->setDowngradedLogin(false);
        configure(row.allowed ? R"("can_downgrade_if_login_fail":true)"
                              : R"("can_downgrade_if_login_fail":false)");
        signedIn.clear();
        const std::size_t downgradeEvents = events("login_downgrade", 0).size();
        EXPECT_EQ(loginByVsk(apiReply(row.code)), row.code) << "the callback runs";
        EXPECT_EQ(session->isDowngradedLogin(), row.downgrades);
        EXPECT_FALSE(session->isLogin());
        if (row.downgrades) {
            ASSERT_EQ(signedIn.count(), 1);
            EXPECT_EQ(signedIn.first(), (QList<QVariant>{false, false}));
            EXPECT_EQ(events("login_downgrade", downgradeEvents + 1).size(), downgradeEvents + 1);
        } else {
            EXPECT_TRUE(signedIn.isEmpty());
        }
    }

    // A success after a downgrade clears both flags; autologin tells that a record was stored.
    session->setDowngradedLogin(true);
    signIn();
    signedIn.clear();
    session->setDowngradedLogin(true);
    ASSERT_EQ(loginByVsk(apiReply(200, loginData())), 200);
    EXPECT_FALSE(session->isDowngradedLogin());
    EXPECT_FALSE(session->isLoggedOut());
    ASSERT_EQ(signedIn.count(), 1);
    EXPECT_EQ(signedIn.first(), (QList<QVariant>{false, true}));

    // The outer sign-in leaves the downgraded flag alone.
    session->setDowngradedLogin(true);
    server.script("GET", kLogin, apiReply(200, loginData("1002")));
    bool done = false;
    session->login({"code", "state", "", "1"}, [&done](ModelResult, LoginData) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(session->getUserId(), "1002");
    EXPECT_TRUE(session->isDowngradedLogin());
}

TEST_F(UserSessionModelTest, AWebPageTokenSignsInAsItsUser)
{
    QSignalSpy signedIn(session.get(),
                        QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin));
    QSignalSpy updated(session.get(), &UserSessionModel::sigUserInfoUpdated);
    server.script(
        "GET", kUser,
        apiReply(200, R"({"id":"2002","name":"Page","avatar":"p.png","account_id":"acc-2002",)"
                      R"("age_info":{"minor_status":1,"birthday":2,"iso_code":"FR","sign":"s"}})"));
    session->getCurrentUserInfo("page-token");
    ASSERT_TRUE(waitUntil([&] { return signedIn.count() == 1; }));
    EXPECT_EQ(signedIn.first(), (QList<QVariant>{false, false}));
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(session->isLogin());
    EXPECT_EQ(session->getToken(), "page-token");
    EXPECT_EQ(session->getUserId(), "2002");
    EXPECT_EQ(session->getAvatar(), "p.png");

    // The request asks for the token's own user, with that token.
    const auto requests = server.requestsTo(kUser);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_FALSE(QUrlQuery(QString::fromUtf8(requests[0].query)).hasQueryItem("id"));
    EXPECT_EQ(requests[0].header("Cookie"), "sid=page-token");

    // The record is rebuilt from the page's token and the reply.
    const UserInfo stored = repo->tokenInfo();
    EXPECT_EQ(stored.token, "page-token");
    EXPECT_EQ(stored.userId, "2002");
    EXPECT_EQ(stored.account_id, "acc-2002");
    EXPECT_EQ(stored.age_info.iso_code, "FR");
}

TEST_F(UserSessionModelTest, AWebPageTokenThatTheServerRefusesSignsNobodyIn)
{
    QSignalSpy signedIn(session.get(),
                        QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin));
    QSignalSpy updated(session.get(), &UserSessionModel::sigUserInfoUpdated);
    QSignalSpy expired(session.get(), &UserSessionModel::sigUserSessionExpired);
    for (const int code : {401, 500, 2003, 2005}) {
        SCOPED_TRACE(code);
        server.clear();
        server.script("GET", kUser, apiReply(code, R"({"id":"2002","avatar":"p.png"})"));
        session->getCurrentUserInfo("page-token");
        ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(kUser).isEmpty(); }));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        EXPECT_TRUE(signedIn.isEmpty());
        EXPECT_TRUE(updated.isEmpty());
        EXPECT_TRUE(expired.isEmpty()) << "no session-ending reaction";
        EXPECT_TRUE(session->getUserId().empty());
        EXPECT_FALSE(repo->hasToken());
    }
}

TEST_F(UserSessionModelTest, UserRecordRefresh)
{
    signIn();
    QSignalSpy avatar(session.get(), &UserSessionModel::sigAvatarChange);
    QSignalSpy updated(session.get(), &UserSessionModel::sigUserInfoUpdated);
    struct Row
    {
        const char *name;
        QByteArray data;
        bool changes;
    };
    const Row rows[] = {
        {"another user", R"({"id":"9","name":"Other","avatar":"o.png"})", false},
        {"unchanged", R"({"id":"1001","name":"Nick","avatar":"a.png","account_id":"x"})", false},
        {"new avatar", R"({"id":"1001","name":"Nick","avatar":"b.png","account_id":"acc-1001"})", true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        avatar.clear();
        updated.clear();
        repo->setTokenInfo(UserInfo()); // so that a save shows
        server.script("GET", kUser, apiReply(200, row.data));
        session->getUserInfo();
        ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(kUser).isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] { return row.changes ? avatar.count() == 1 : true; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(avatar.count(), row.changes ? 1 : 0);
        EXPECT_EQ(updated.count(), row.changes ? 1 : 0);
        EXPECT_EQ(repo->tokenInfo().avatar, row.changes ? "b.png" : "");
        server.clear();
    }
    EXPECT_TRUE(log.contains("not for the same user[1001]-[9]"));
}

TEST_F(UserSessionModelTest, SessionEndsAndStoredRecords)
{
    signIn();
    // The log-in state answered with 2005: no callback, the session is kicked out.
    QSignalSpy kicked(session.get(), &UserSessionModel::sigUserKickedLogin);
    bool called = false;
    server.script("GET", "/app/v1/login/state", apiReply(2005));
    session->getLoginState("/", [&called](ModelResult, auto) { called = true; });
    ASSERT_TRUE(waitUntil([&] { return kicked.count() == 1; }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(session->isLogin());

    // A reset keeps avatar and name, drops the record and marks the session.
    signIn();
    QSignalSpy loggedOut(session.get(), &UserSessionModel::sigUserDidLogout);
    session->resetUserInfo();
    EXPECT_EQ(loggedOut.count(), 1);
    EXPECT_FALSE(session->isLogin());
    EXPECT_EQ(session->getAvatar(), "a.png");
    EXPECT_EQ(session->getUserInfoMap().value("name").toString(), QStringLiteral("Nick"));
    EXPECT_TRUE(session->getAccountName().empty());
    EXPECT_FALSE(repo->hasToken());
    EXPECT_TRUE(session->hasLoggedOut());
    EXPECT_FALSE(session->isSpecialAccountLogin()) << "type 12 without a user id";

    // An unreadable stored record leaves the session signed out.
    setting(QStringLiteral("data/token"), QByteArray("\x01garbage"));
    session->loadSession();
    EXPECT_FALSE(session->isLogin());

    // The platform sign-out marks the session logged out.
    signIn();
    bool outDone = false;
    session->logout([&outDone](ModelResult) { outDone = true; });
    ASSERT_TRUE(waitUntil([&] { return outDone; }));
    EXPECT_TRUE(session->isLoggedOut());
}

TEST_F(UserSessionModelTest, WebsocketAndFilePickerTokens)
{
    // A session the server knows, for the file-picker token.
    const auto bridge = startBridge();
    platformSignIn(sdkSignIn(*bridge));
    QSignalSpy wsUpdated(session.get(), &UserSessionModel::sigWsTokenUpdated);
    struct Row
    {
        const char *name;
        DevServer::Reply reply;
        bool stored;
    };
    const Row rows[] = {
        {"not signed in at the gateway",
         apiReply(200, R"({"expire_time":77,"ws_token":"ws+secret&1","is_login":false})"), true},
        {"401", apiReply(401, R"({"expire_time":1,"ws_token":"other","is_login":true})"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        wsUpdated.clear();
        server.script("GET", "/app/v1/login/ws_token", row.reply);
        bool called = false;
        session->requestWsToken([&called](ModelResult, auto) { called = true; });
        ASSERT_TRUE(waitUntil([&] { return called; }));
        EXPECT_EQ(wsUpdated.count(), row.stored ? 1 : 0);
        EXPECT_EQ(session->getWsToken().ws_token, "ws+secret&1");
        EXPECT_EQ(session->getWsToken().expire_time, 77);
        EXPECT_FALSE(session->getWsToken().is_login);
    }
    EXPECT_FALSE(log.contains("ws+secret")) << "the token is never logged";

    // The upload carries the held file-picker token, even an empty one.
    const auto upload = [this] {
        std::optional<std::string> data;
        session->uploadFPLog("log bytes", [&data](ModelResult, std::string d) { data = d; });
        EXPECT_TRUE(waitUntil([&] { return data.has_value(); }));
        return data.value_or("");
    };
    upload();
    bool got = false;
    session->getFilePickerToken("unused", [&got](ModelResult, auto) { got = true; });
    ASSERT_TRUE(waitUntil([&] { return got; }));
    ASSERT_FALSE(session->filePickerToken().empty());
    const std::string record = upload();
    EXPECT_NE(record.find("/uploads/"), std::string::npos) << record;
    const auto uploads = server.requestsTo("/zidorazavud/file/new/");
    ASSERT_EQ(uploads.size(), 2);
    EXPECT_TRUE(uploads[0].header("Authorization").isEmpty());
    EXPECT_EQ(uploads[1].header("Authorization").toStdString(), session->filePickerToken());
}

TEST_F(UserSessionModelTest, SmallRequests)
{
    signIn();
    // The exchange code answered with 2003 ends the session; the callback gets no code.
    QSignalSpy expired(session.get(), &UserSessionModel::sigUserSessionExpired);
    server.script("GET", "/app/v1/exchange/code", apiReply(2003, R"({"code":"xc"})"));
    std::optional<std::string> code;
    session->getExchangeCode([&code](ModelResult, std::string c) { code = c; });
    ASSERT_TRUE(waitUntil([&] { return code.has_value(); }));
    EXPECT_TRUE(code->empty());
    EXPECT_EQ(expired.count(), 1);

    // The age information is saved with the record.
    signIn();
    server.script("GET", "/app/v1/user/age_info",
                  apiReply(200, R"({"minor_status":1,"birthday":2,"iso_code":"DE","sign":"s2"})"));
    bool done = false;
    session->getAgeInfo([&done](ModelResult, auto) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(repo->tokenInfo().age_info.iso_code, "DE");
    EXPECT_EQ(repo->tokenInfo().token, "sid-1001");

    // A client-log report sends success as text.
    done = false;
    session->uploadClientLog({3, 1, "", "u"}, [&done](ModelResult) { done = true; });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    const json body
        = json::parse(server.requestsTo("/app/v1/event/client_log_upload").last().body.toStdString());
    EXPECT_EQ(body["success"], "1");
    EXPECT_EQ(body["log_type"], 3);
}

TEST_F(UserSessionModelTest, ParentPagesEncodeTheirValues)
{
    const QStringList members = {"lang", "login_channel", "jf_game_id", "sdkuid",
                                 "sign", "app_channel",   "cp",         "cv"};
    // No age information yet: the sign is empty.
    QUrl page(session->openParentPinPage());
    EXPECT_TRUE(page.toString().contains("&sign=&")) << page.toString().toStdString();
    EXPECT_EQ(page.path(), QStringLiteral("/api/parent/pin/redirect"));

    signIn();
    page = QUrl(session->openParentVerifyPage());
    EXPECT_EQ(page.path(), QStringLiteral("/api/account/parent/verify/redirect"));
    const QUrlQuery query(page);
    QStringList names;
    for (const auto &item : query.queryItems())
        names << item.first;
    EXPECT_EQ(names, members);
    EXPECT_EQ(query.queryItemValue("sign", QUrl::FullyDecoded), QStringLiteral("a+b/c="));
    EXPECT_EQ(query.queryItemValue("sdkuid"), QStringLiteral("acc-1001"));
    EXPECT_EQ(query.queryItemValue("lang"), QStringLiteral("zh-CN"));
}

// The web API host does not resolve (transport code 6) from the first request of the process on.
class UnreachableSessionTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        setUnresolvableWebApi();
        session = ModelProvider::getModel<UserSessionModel>();
    }

    std::shared_ptr<UserSessionModel> session;
};

TEST_F(UnreachableSessionTest, SignInsThatCannotReachTheServerAreNetworkErrors)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy networkError(misc.get(), &MiscModel::sigNetworkError);
    QSignalSpy signedIn(session.get(),
                        QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin));
    LogCapture log;

    std::optional<ModelResult> result;
    session->loginByVsk({"{}", "s"}, [&result](ModelResult r, LoginData) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(result->code, 6);
    EXPECT_EQ(networkError.count(), 1);
    EXPECT_FALSE(session->isDowngradedLogin());

    session->getCurrentUserInfo("page-token");
    ASSERT_TRUE(waitUntil([&] { return networkError.count() == 2; }));
    EXPECT_EQ(log.count("Http request error."), 2);
    EXPECT_TRUE(signedIn.isEmpty());
    EXPECT_FALSE(session->isLogin());
}

} // namespace
