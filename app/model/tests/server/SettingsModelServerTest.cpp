/*
 * Follows the social settings between the server, the settings model and the repository's record.
 * A successful GET fills the model and the record and is announced by a signal; before that, a
 * setter changes the model alone. After it, each setter also stores the record and posts it whole.
 * Requests run on the thread pool, so the cases drain it before they count posts or conclude that
 * nothing happened.
 */
#include "SettingsModel.h"

#include "ServerModelTest.h"

#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QByteArray kSettingsPath = "/app/v1/user_settings";
// The visibility numbers 2 and 3 differ from each other and from the initial invisible_to of 1, so
// a swapped or ignored field is noticed.
const QByteArray kSocial = R"({"social":{"is_invisible":true,"invisible_to":2,"searchable":false,)"
                           R"("is_game_profile_visible":true,"game_profile_visible_to":3}})";

class SettingsModelServerTest : public ServerModelTest
{
protected:
    void SetUp() override
    {
        ServerModelTest::SetUp();
        repo = ModelProvider::getModel<RepositoryModel>();
        settings = ModelProvider::getModel<SettingsModel>();
    }

    QList<DevServer::Request> posts()
    {
        // A send may still be under way in the pool; without this wait an empty list would prove
        // nothing. The filter is needed because the GET uses the same path.
        QThreadPool::globalInstance()->waitForDone();
        QList<DevServer::Request> found;
        for (const DevServer::Request &request : server.requestsTo(kSettingsPath)) {
            if (request.method == "POST")
                found << request;
        }
        return found;
    }

    std::shared_ptr<RepositoryModel> repo;
    std::shared_ptr<SettingsModel> settings;
};

} // namespace

TEST_F(SettingsModelServerTest, SuccessfulReplyIsStoredAndAnnounced)
{
    // The spy exists before the request, so the signal cannot be missed.
    QSignalSpy updated(settings.get(), &SettingsModel::sigUpdateSocialSettings);
    server.script("GET", kSettingsPath, apiReply(200, kSocial));
    settings->requestUserSettings();
    ASSERT_TRUE(updated.wait());

    EXPECT_EQ(settings->invisibleTo(), 2);
    EXPECT_EQ(settings->gameProfileVisibleTo(), 3);
    EXPECT_TRUE(settings->isGameProfileVisible());
    EXPECT_FALSE(settings->isSearchable());
    EXPECT_EQ(repo->settingSocial().invisible_to, 2);
}

TEST_F(SettingsModelServerTest, FailedReplyChangesNothing)
{
    QSignalSpy updated(settings.get(), &SettingsModel::sigUpdateSocialSettings);
    server.script("GET", kSettingsPath, apiReply(500));
    settings->requestUserSettings();
    // A failure gives no signal to wait for. The case waits for the request to arrive, lets the
    // pool finish and delivers queued events; only then does a count of 0 mean something.
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(kSettingsPath).isEmpty(); }));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(settings->invisibleTo(), 1);
    repo->uninit();
    EXPECT_EQ(repo->settingSocial().invisible_to, 1);
}

TEST_F(SettingsModelServerTest, ChangesAreStoredAndSentOnlyAfterTheRequest)
{
    settings->setInvisibleTo(2);
    // The setter takes a number one below the one kept: 2 becomes 3 here, and 0 becomes 1 further
    // down. The getter returns the kept number.
    EXPECT_EQ(settings->invisibleTo(), 3);
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_EQ(repo->settingSocial().invisible_to, 1);

    QSignalSpy updated(settings.get(), &SettingsModel::sigUpdateSocialSettings);
    server.script("GET", kSettingsPath, apiReply(200, R"({"social":{"invisible_to":1}})"));
    settings->requestUserSettings();
    ASSERT_TRUE(updated.wait());

    server.script("POST", kSettingsPath, apiReply(200), 2);
    settings->setGameProfileVisibleTo(0);
    settings->setInvisibleTo(2);
    EXPECT_EQ(repo->settingSocial().invisible_to, 3);
    EXPECT_EQ(repo->settingSocial().game_profile_visible_to, 1);
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 2; }));
    // Each change sends the whole record; the two sends may arrive in either order.
    QList<int> invisibleTo;
    for (const DevServer::Request &post : posts()) {
        const QJsonObject sent = QJsonDocument::fromJson(post.body).object();
        const QJsonObject social = sent["social"].toObject();
        EXPECT_EQ(sent.size(), 1);
        EXPECT_EQ(social.size(), 5);
        EXPECT_EQ(social["game_profile_visible_to"].toInt(), 1);
        invisibleTo << social["invisible_to"].toInt();
    }
    std::sort(invisibleTo.begin(), invisibleTo.end());
    // Each post carries the record as it stood at its own setter: the first still has invisible_to
    // 1, the second has 3. Sorting removes the arrival order.
    EXPECT_EQ(invisibleTo, QList<int>({1, 3}));
}

TEST_F(SettingsModelServerTest, SpecialAccountsAreNeverSearchable)
{
    // Type 10 comes last, so the run also shows that the ban from 11 and 12 does not stick once
    // another account is loaded.
    for (const int type : {11, 12, 10}) {
        SCOPED_TRACE(type);
        UserInfo user;
        user.token = "sid-1";
        user.userId = "7";
        user.type = type;
        repo->setTokenInfo(user);
        // The session is loaded from the repository, so the user has to be stored there first.
        ModelProvider::getModel<UserSessionModel>()->loadSession();
        EXPECT_EQ(settings->isSearchable(), type == 10);
    }
}
