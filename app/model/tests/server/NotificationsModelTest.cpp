// The notifications model against the local platform server: the stores that list replies fill,
// the session-ending codes, the unread counts, the per-game message ids and the push rules with a
// fake clock.
#include "BehaviorModel.h"
#include "InstallTime.h"
#include "LibraryTest.h"
#include "MessageDetailModel.h"
#include "MiscModel.h"
#include "NotificationsModel.h"
#include "UserSessionModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThreadPool>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// These paths are used both to script replies and to look up the requests that arrived, without
// the query part. kMessages serves the notification list and the reservation list alike; the two
// requests differ in their query.
const QByteArray kMessages = "/app/v1/message_box/messages";
const QByteArray kUnread = "/app/v1/message_box/unread";
const QByteArray kMarkRead = "/app/v1/message_box/message/mark_read";
const QByteArray kRules = "/app/v1/client_push/rules";
const QByteArray kProcessed = "/app/v1/client_push/rule/mark_processed";
const QByteArray kEvents = "/sdk/events";

// A notification with id `id` (origin id 1000 + id) about `gameId` at pre-register `stage`.
QByteArray notification(int id, int gameId = 0, int stage = 0)
{
    // notification(4, 74, 2) gives id 4, origin id 1004, game 74 and stage 2. With the defaults
    // the game and the stage are both 0.
    return QStringLiteral(R"({"id":%1,"origin_msg_id":%2,"extra_data":{"view_game_app_id":%3,)"
                          R"("game_pre_register_stage":%4}})")
        .arg(id)
        .arg(1000 + id)
        .arg(gameId)
        .arg(stage)
        .toUtf8();
}

// A list reply's data with notifications `first`..`last` (none when last < first).
QByteArray page(int first, int last)
{
    QByteArrayList items;
    // page(1, 3) gives three notifications. For page(0, -1) the loop does not run and the result
    // is a valid reply with an empty list.
    for (int id = first; id <= last; ++id)
        items << notification(id);
    return "{\"msg_list\":[" + items.join(',') + "]}";
}

class NotificationsModelTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        notifications = ModelProvider::getModel<NotificationsModel>();
        session = ModelProvider::getModel<UserSessionModel>();
        // The clock reads the member at every call, so a test moves time by changing `now` and
        // need not set the clock again.
        notifications->setClock([this] { return now; });
    }

    // Fetches page 1 (size 100) of the notifications answered with `reply`.
    std::optional<MyNotifications::NotificationList::Res> fetchNotifications(
        const DevServer::Reply &reply)
    {
        server.script("GET", kMessages, reply);
        // Empty until the callback runs. A timeout therefore returns nullopt, while an answer
        // without new notifications returns an empty list; tests check the first with ASSERT_TRUE
        // before they look at the second.
        std::optional<MyNotifications::NotificationList::Res> kept;
        notifications->getNotificationList(
            1, 100, [&](ModelResult, MyNotifications::NotificationList::Res list) { kept = list; });
        if (!waitUntil([&] { return kept.has_value(); }))
            return std::nullopt;
        return kept;
    }

    std::optional<MyNotifications::NotificationList::Res> fetchReservations(const QByteArray &data)
    {
        // Same path as for notifications, but the reply always has code 200, and what the model
        // does with it depends on the reservation request below.
        server.script("GET", kMessages, apiReply(200, data));
        std::optional<MyNotifications::NotificationList::Res> kept;
        notifications->getReservationList(
            1, 20, [&](ModelResult, MyNotifications::NotificationList::Res list) { kept = list; });
        if (!waitUntil([&] { return kept.has_value(); }))
            return std::nullopt;
        return kept;
    }

    std::size_t storedCount() const
    {
        // The bound is exclusive, so asking for everything older than the largest int returns the
        // whole store for the small ids used here.
        return notifications->getOlderNotifications(std::numeric_limits<int>::max())
            .notifications.size();
    }

    // The push rules' reply for `rules` (a JSON list); the callback's rules.
    MyNotifications::PushRules::Res fetchRules(const QByteArray &rules)
    {
        server.script("GET", kRules, apiReply(200, "{\"rules\":" + rules + "}"));
        std::optional<MyNotifications::PushRules::Res> listed;
        notifications->getPushRules(
            [&](ModelResult, MyNotifications::PushRules::Res res) { listed = res; });
        // Has to be EXPECT: a fatal ASSERT returns without a value, which a function with a result
        // does not allow. After a timeout the caller gets an empty rule list and the failure stays
        // recorded.
        EXPECT_TRUE(waitUntil([&] { return listed.has_value(); }));
        return listed.value_or(MyNotifications::PushRules::Res());
    }

    // The mark-processed requests' rule ids, once the pool's requests have ended.
    QList<int> processedRules()
    {
        // The requests run on the global pool. Without this wait an empty list could merely mean
        // that a request had not been sent yet.
        QThreadPool::globalInstance()->waitForDone();
        QList<int> ids;
        // Repeated requests are kept, so a rule marked twice shows up twice in the result.
        for (const DevServer::Request &request : server.requestsTo(kProcessed))
            ids << QJsonDocument::fromJson(request.body).object()["rule_id"].toInt();
        return ids;
    }

    std::shared_ptr<NotificationsModel> notifications;
    std::shared_ptr<UserSessionModel> session;
    // The fake time in seconds since the epoch; the rules' timestamps and the stored download
    // times are set relative to it.
    std::int64_t now = 1700000000;
};

TEST_F(NotificationsModelTest, LoadMoreAsksForThePageAfterTheStoredNotifications)
{
    struct Row
    {
        int stored;
        int pageIndex;
        int pageSize;
    };
    // In each row the page asked for contains the first position not yet stored, and it may
    // overlap what is known. With 25 stored, page 2 of size 20 covers 21 to 40; with 39, page 2 of
    // size 30 covers 31 to 60; with 55, page 6 of size 10 covers 51 to 60.
    const Row rows[] = {{0, 1, 10}, {20, 3, 10}, {25, 2, 20}, {15, 1, 30}, {39, 2, 30}, {55, 6, 10}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.stored);
        // The page depends on how many notifications are stored, so each row has to start from an
        // empty store.
        notifications->clearUserData();
        if (row.stored > 0) {
            ASSERT_TRUE(fetchNotifications(apiReply(200, page(1, row.stored))));
        }
        ASSERT_EQ(storedCount(), std::size_t(row.stored));
        // Forgets the request that filled the store, so that the wait below counts just the one
        // sent by loadMoreNotifications.
        server.clear();
        // An empty page lets the request finish without adding to the store.
        server.script("GET", kMessages, apiReply(200, page(0, -1)));
        notifications->loadMoreNotifications();
        ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kMessages).size() == 1; }));
        const QUrlQuery query(QString::fromUtf8(server.requestsTo(kMessages).first().query));
        EXPECT_EQ(query.queryItemValue("page_index").toInt(), row.pageIndex);
        EXPECT_EQ(query.queryItemValue("page_size").toInt(), row.pageSize);
        // loadMoreNotifications takes no callback to wait for. Letting the pool finish and
        // delivering the posted events here keeps this row's reply from reaching the model during
        // the next row.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
    }
}

TEST_F(NotificationsModelTest, ListRepliesKeepOnlyNewNotificationsAndSignalTheDigest)
{
    QSignalSpy digest(notifications.get(), &NotificationsModel::sigMessageDigest);
    QSignalSpy empty(notifications.get(), &NotificationsModel::sigEmptyOnDigestMessage);

    auto kept = fetchNotifications(apiReply(200, page(1, 3)));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 3u);
    kept = fetchNotifications(apiReply(200, page(2, 4)));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->size(), 1u) << "only the notification new to the store";
    EXPECT_EQ(kept->front().id, 4);
    kept = fetchNotifications(apiReply(200, page(1, 4)));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->empty()) << "a page of known notifications";
    // One digest signal for each of the three replies so far, including the last, which held
    // nothing new. What counts is whether the reply had entries, not whether any were kept.
    EXPECT_EQ(digest.count(), 3);
    EXPECT_EQ(empty.count(), 0);

    kept = fetchNotifications(apiReply(200, page(0, -1)));
    ASSERT_TRUE(kept);
    ASSERT_EQ(empty.count(), 1);
    // The flag is false for a list that is simply empty; the replies that end the session send
    // true.
    EXPECT_EQ(empty.first().first().toBool(), false);
    EXPECT_EQ(digest.count(), 3);

    // Older and newer groups, newest first.
    const NotificationGroup older = notifications->getOlderNotifications(3);
    ASSERT_EQ(older.notifications.size(), 2u);
    EXPECT_EQ(older.notifications.begin()->first, 2);
    // Returns 4 and 3, again without the bound itself.
    const NotificationGroup newer = notifications->getNewerNotifications(2);
    ASSERT_EQ(newer.notifications.size(), 2u);
    EXPECT_EQ(newer.notifications.begin()->first, 4);
    EXPECT_TRUE(notifications->getOlderNotifications(1).notifications.empty());

    notifications->clearUserData();
    kept = fetchNotifications(apiReply(200, page(1, 4)));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), 4u) << "after clearUserData every notification is new again";
}

TEST_F(NotificationsModelTest, ReservationPagesAskForTheGamesNotInStageTwo)
{
    QSignalSpy check(notifications.get(), &NotificationsModel::sigCheckGameExistence);
    // Asks for no check, but it does put reservations 1 and 2 in the store, which the second fetch
    // relies on.
    ASSERT_TRUE(fetchReservations("{\"msg_list\":[" + notification(1, 71, 2) + ","
                                  + notification(2, 72, 2) + "]}"));
    EXPECT_EQ(check.count(), 0) << "stage-two reservations only";
    const QUrlQuery query(QString::fromUtf8(server.requestsTo(kMessages).last().query));
    EXPECT_EQ(query.queryItemValue("page_view"), "4");
    EXPECT_EQ(query.queryItemValue("status"), "1");

    // Reservation 2 now comes with stage 1, yet it is not asked for: being known is decided by its
    // id, and a changed stage does not make it new. That leaves game 73 of reservation 3.
    ASSERT_TRUE(fetchReservations("{\"msg_list\":[" + notification(2, 72, 1) + ","
                                  + notification(3, 73, 1) + "," + notification(4, 74, 2) + "]}"));
    ASSERT_EQ(check.count(), 1);
    EXPECT_EQ(check.first().first().value<std::set<int>>(), (std::set<int>{73}))
        << "the known reservation 2 and the stage-two 4 are left out";
}

TEST_F(NotificationsModelTest, SessionEndingListRepliesClearTheStoresAndEndTheSession)
{
    struct Row
    {
        int code;
        void (UserSessionModel::*signal)();
    };
    // Each code has its own session signal, held as a pointer to member so that one loop can spy
    // on all four.
    const Row rows[] = {{2003, &UserSessionModel::sigUserSessionExpired},
                        {2005, &UserSessionModel::sigUserKickedLogin},
                        {3009, &UserSessionModel::sigUserUpdatePassword},
                        {3010, &UserSessionModel::sigUserDeleteAccount}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        // The row before emptied the store, so it is filled again; otherwise a count of 0 below
        // would prove nothing.
        ASSERT_TRUE(fetchNotifications(apiReply(200, page(1, 2))));
        // The spies are created after the store is filled, so they count just what the
        // session-ending reply causes.
        QSignalSpy ended(session.get(), row.signal);
        QSignalSpy empty(notifications.get(), &NotificationsModel::sigEmptyOnDigestMessage);
        // The callback still runs for these codes, with an empty list, so a waiting caller is
        // released.
        const auto kept = fetchNotifications(apiReply(row.code));
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->empty());
        EXPECT_EQ(storedCount(), 0u);
        EXPECT_EQ(ended.count(), 1);
        ASSERT_EQ(empty.count(), 1);
        EXPECT_EQ(empty.first().first().toBool(), true);
    }

    // While downgraded, 2003 ends nothing.
    ASSERT_TRUE(fetchNotifications(apiReply(200, page(1, 2))));
    // Set after the store has been filled, so that the reply with code 2003 is the one handled
    // while downgraded.
    session->setDowngradedLogin(true);
    QSignalSpy expired(session.get(), &UserSessionModel::sigUserSessionExpired);
    QSignalSpy empty(notifications.get(), &NotificationsModel::sigEmptyOnDigestMessage);
    QSignalSpy failed(notifications.get(), &NotificationsModel::sigFailedOnDigestMessage);
    ASSERT_TRUE(fetchNotifications(apiReply(2003)));
    EXPECT_EQ(storedCount(), 2u);
    // The counts cannot be negative, so a sum of 0 means that none of the three signals was
    // emitted.
    EXPECT_EQ(expired.count() + empty.count() + failed.count(), 0);
}

TEST_F(NotificationsModelTest, OtherCodesAndTransportFailuresReportAFailedDigest)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy failed(notifications.get(), &NotificationsModel::sigFailedOnDigestMessage);
    QSignalSpy networkError(misc.get(), &MiscModel::sigNetworkError);
    ASSERT_TRUE(fetchNotifications(apiReply(500)));
    EXPECT_EQ(failed.count(), 1);
    // The server did answer, so this is a failed digest but not a network error.
    EXPECT_EQ(networkError.count(), 0);
}

TEST_F(NotificationsModelTest, AnUnresolvableHostIsAFailedDigestAndANetworkError)
{
    // Has to come before the fetch. The reply scripted there is a valid one, so the empty list
    // below can come only from the host that does not resolve.
    setUnresolvableWebApi();
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy failed(notifications.get(), &NotificationsModel::sigFailedOnDigestMessage);
    QSignalSpy networkError(misc.get(), &MiscModel::sigNetworkError);
    LogCapture log;
    const auto kept = fetchNotifications(apiReply(200, page(1, 1)));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->empty());
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(networkError.count(), 1);
    EXPECT_TRUE(log.contains("Http request error."));
}

TEST_F(NotificationsModelTest, UnreadCountsSignalTheirPageViewsAndNeverGoBelowZero)
{
    QSignalSpy pushed(notifications.get(), &NotificationsModel::sigPushMessageArrived);
    QSignalSpy reserved(notifications.get(), &NotificationsModel::sigReservationMessage);
    // The views' counts add up to 4 while the reply's own total says 3; the callback is expected
    // to pass on the 3, not a sum.
    server.script("GET", kUnread,
                  apiReply(200, R"({"count":3,"unread_cnt":[{"page_view":1,"count":0},)"
                                R"({"page_view":4,"count":3},{"page_view":7,"count":1}]})"));
    bool done = false;
    notifications->getUnreadRequest([&](ModelResult, NotificationStausData status) {
        EXPECT_EQ(status.count, 3);
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(pushed.count(), 0) << "(1, 0) emits nothing";
    ASSERT_EQ(reserved.count(), 1);
    // The signal carries the count of view 4, not the number of views.
    EXPECT_EQ(reserved.first().first().toInt(), 3);

    EXPECT_EQ(notifications->getUnreadCount(1), 0);
    notifications->decreaseUnreadCount(1);
    EXPECT_EQ(notifications->getUnreadCount(1), 0) << "the count stays at 0";
    // View 4 goes from 3 to 2, while view 1 above had nothing left to take away.
    notifications->decreaseUnreadCount(4);
    EXPECT_EQ(notifications->getUnreadCount(4), 2);
    // A page view that the reply did not mention reads as 0.
    EXPECT_EQ(notifications->getUnreadCount(9), 0);
}

TEST_F(NotificationsModelTest, ADowngradedSessionsExpiryIsAnErrorThatKeepsTheSession)
{
    ASSERT_TRUE(fetchNotifications(apiReply(200, page(1, 2))));
    QSignalSpy expired(session.get(), &UserSessionModel::sigUserSessionExpired);
    ResponseBase reply;
    // The transport succeeded, so the code alone makes this reply an error.
    reply.ok = true;
    reply.code = 2003;

    session->setDowngradedLogin(true);
    EXPECT_TRUE(notifications->respHasError(reply)) << "no empty success while downgraded";
    EXPECT_EQ(storedCount(), 2u);
    EXPECT_EQ(expired.count(), 0);

    session->setDowngradedLogin(false);
    // The result is the same as while downgraded; the difference lies in the side effects. Now the
    // store is emptied and the expiry signal is emitted.
    EXPECT_TRUE(notifications->respHasError(reply));
    EXPECT_EQ(storedCount(), 0u);
    EXPECT_EQ(expired.count(), 1);

    // The unread request's record stays empty after the downgraded 2003.
    session->setDowngradedLogin(true);
    // The count of 5 is there to show that the data of an error reply does not reach the callback,
    // which gets 0.
    server.script("GET", kUnread, apiReply(2003, R"({"count":5})"));
    std::optional<NotificationStausData> status;
    notifications->getUnreadRequest([&](ModelResult, NotificationStausData s) { status = s; });
    ASSERT_TRUE(waitUntil([&] { return status.has_value(); }));
    EXPECT_EQ(status->count, 0);
}

TEST_F(NotificationsModelTest, PerGameMessageIdsHaveNoDuplicatesAndFeedTheClickSources)
{
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    notifications->addPushMessage(5, 51);
    notifications->addPushMessage(5, 51);
    notifications->addPushMessage(5, 52);
    notifications->addRuleMessage(5, 61);
    notifications->addRuleMessage(6, 62);
    notifications->addRuleMessage(6, 62);
    // Ids come back in the order they were added, with the repeated 51 left out.
    EXPECT_EQ(notifications->getPushMessages(5), (QList<int>{51, 52}));
    EXPECT_EQ(notifications->getRuleMessages(6), (QList<int>{62}));
    EXPECT_TRUE(notifications->getPushMessages(6).isEmpty());

    bool configured = false;
    behavior->requestConfig([&](ModelResult, Behavior::BehaviorConfig::Res) { configured = true; });
    // The clicks below are reported only after the configuration request has called back.
    ASSERT_TRUE(waitUntil([&] { return configured; }));

    // The order of these clicks matters, because reporting one uses up the game's ids. Game 5 has
    // push ids 51 and 52 and rule id 61: the first click sends the push ids but clears the rule id
    // as well, so the third has nothing left to send.
    behavior->reportDownloadGameClick(5); // push messages first
    behavior->reportStartGameClick(6, "1.0", "c"); // rule messages
    behavior->reportDownloadGameClick(5);          // both lists of game 5 were used up
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kEvents).size() == 3; }));
    struct Row
    {
        const char *event;
        int source;
        nlohmann::json ids;
    };
    // Source 2 goes with push messages, 1 with rule messages and 0 with neither. The empty list is
    // spelled out as an array because empty braces would make a JSON null, which does not equal
    // [].
    const Row rows[] = {{"download_game_click", 2, {51, 52}},
                        {"start_game_click", 1, {62}},
                        {"download_game_click", 0, nlohmann::json::array()}};
    const auto events = server.requestsTo(kEvents);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto event = nlohmann::json::parse(events[i].body.toStdString());
        EXPECT_EQ(event["event"], rows[i].event);
        EXPECT_EQ(event["fields"]["source"], rows[i].source);
        EXPECT_EQ(event["fields"]["msg_ids"], rows[i].ids);
    }
    EXPECT_TRUE(notifications->getRuleMessages(5).isEmpty());
    EXPECT_TRUE(notifications->getRuleMessages(6).isEmpty());
}

TEST_F(NotificationsModelTest, StoresAndTheDetailCacheAreClearedBySessionEnds)
{
    ASSERT_TRUE(fetchNotifications(apiReply(200, page(1, 2))));
    notifications->setReserved(9, true);
    notifications->setPushContent(9, "abstract", "img", 5);
    ResponseBase kicked;
    kicked.ok = true;
    kicked.code = 2005;
    // Called with the model's id instead of on the model itself; the emptied store below shows
    // that the notifications model is reached all the same.
    EXPECT_TRUE(RespModel::respHasError(kicked, NotificationsModel::kModelId));
    EXPECT_EQ(storedCount(), 0u);
    EXPECT_EQ(notifications->getReservations(), (std::set<int>{9})) << "reservations survive";
    // The push content set for game 9 outlives the session end, just as the reservation does.
    const PushRuleContent content = notifications->getPushContent(9);
    EXPECT_EQ(content.msg_abstract, "abstract");
    EXPECT_EQ(content.popup_display_seconds, 5);
    // A game without stored content gives an empty record.
    EXPECT_EQ(notifications->getPushContent(10).msg_abstract, "");

    const auto details = ModelProvider::getModel<MessageDetailModel>();
    ASSERT_TRUE(details);
    details->clearUserData();
}

// ---- push rules ----

QByteArray rule(int id, int type, int gameId, int hours, int triggerMode = 0,
                std::int64_t timestamp = 0)
{
    // rule(9, 2, 41, 0, 2, t) gives rule 9 of type 2 for game 41 with 0 hours, trigger mode 2 and
    // timestamp t. Without the last two arguments both are 0.
    return QStringLiteral(R"({"id":%1,"rule_type":%2,"match_condition":{"app_id":%3,"hours":%4},)"
                          R"("trigger_mode":%5,"trigger_condition":{"timestamp":%6}})")
        .arg(id)
        .arg(type)
        .arg(gameId)
        .arg(hours)
        .arg(triggerMode)
        .arg(timestamp)
        .toUtf8();
}

TEST_F(NotificationsModelTest, RemindToStartShowsOnceAndNeverForAStartedGame)
{
    QSignalSpy shown(notifications.get(), &NotificationsModel::sigShowNewPushRule);
    repository->setDownloadTime(31, now - 1);
    // Two hours ago, more than the one hour rule 8 asks for, so the recorded first start is what
    // keeps that rule from being shown. Game 31 needs 0 hours and was downloaded a second ago.
    repository->setDownloadTime(32, now - 7200);
    repository->setFirstStart(32);

    const QByteArray rules = "[" + rule(7, 1, 31, 0) + "," + rule(8, 1, 32, 1) + "]";
    EXPECT_EQ(fetchRules(rules).size(), 2u);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.first().first().value<CommonDataType::PushRule>().id, 7);
    // Shown rules are stored per game as text, each id followed by a bar; the second fetch finds 7
    // there.
    EXPECT_EQ(repository->implementedRules(31), "7|");
    fetchRules(rules);
    EXPECT_EQ(shown.count(), 1) << "rule 7 is remembered; game 32 was started";
    // A rule of this type is remembered locally and is not reported to the server as processed.
    EXPECT_TRUE(processedRules().isEmpty());
}

TEST_F(NotificationsModelTest, RemindSavedAccountWaitsForItsTimestamp)
{
    ASSERT_TRUE(fetchBrief(R"([{"app_id":41,"game_id":"g41"}])"));
    ASSERT_TRUE(games->hasSavedAccount(41));
    UserInfo user;
    user.token = "sid-41";
    user.userId = "u41";
    // The token has to be stored before loadSession, which signs the user in from it.
    repository->setTokenInfo(user);
    session->loadSession(); // signed in
    ASSERT_TRUE(session->isLogin());
    QSignalSpy shown(notifications.get(), &NotificationsModel::sigShowNewPushRule);

    // The text is built once, so its timestamp stays at the old `now` plus 60 when the clock
    // moves.
    const QByteArray rules = "[" + rule(9, 2, 41, 0, 2, now + 60) + "]";
    fetchRules(rules);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_TRUE(processedRules().isEmpty());
    // Brings the clock exactly to the timestamp, so the rule has to be shown at that second and
    // not just after it.
    now += 60;
    fetchRules(rules);
    EXPECT_EQ(shown.count(), 1);
    // Holds the requests of both fetches, so the rule was marked once, and not before it was
    // shown.
    EXPECT_EQ(processedRules(), (QList<int>{9}));
}

TEST_F(NotificationsModelTest, ChannelRulesNeedTheChannelsOwnGame)
{
    // The uninstaller above the program folder gives the install time (the current time, read
    // anew each time, when it cannot be placed: the margin covers the test's run).
    QDir top(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(top.cdUp());
    QFile uninstaller(top.filePath("uninstall"));
    // Creates an empty file when there is none; one that already exists is left as it is.
    if (!uninstaller.exists() && uninstaller.open(QIODevice::WriteOnly))
        uninstaller.close();
    // The rules below ask for one hour, or 3600 seconds, since the install; the clock is set 30
    // seconds past that.
    now = Util::installTime().toSecsSinceEpoch() + 3600 + 30;

    struct Row
    {
        const char *name;
        QString channelGame;
        int kind;
        bool downloadWaiting;
        bool shown;
    };
    // Kind 4 needs the channel's game id to be the rule's game, 51. Kind 5 needs that and a
    // waiting download as well. An empty id, one that is not a number and the id of another game
    // all keep the rule from being shown.
    const Row rows[] = {
        {"download, platform package", "", 4, false, false},
        {"download, channel id not a number", "abc", 4, false, false},
        {"download, another game's channel", "52", 4, false, false},
        {"download, the channel's game", "51", 4, false, true},
        {"continue, no waiting download", "51", 5, false, false},
        {"continue, waiting download", "51", 5, true, true},
        {"continue, channel id not a number", "abc", 5, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Drops the requests of the row before, so that processedRules() reports this row alone.
        server.clear();
        setting("setting/channel/gameid", row.channelGame);
        if (row.downloadWaiting)
            repository->setBehaviorDownloadContinueForBehavior(51, now - 3601);
        else
            repository->removeBehaviorDownloadContinueForBehavior(51);
        QSignalSpy shown(notifications.get(), &NotificationsModel::sigShowNewPushRule);
        fetchRules("[" + rule(11, row.kind, 51, 1) + "]");
        EXPECT_EQ(shown.count(), row.shown ? 1 : 0);
        // Unlike the reminder to start, a channel rule that is shown is also marked as processed
        // on the server.
        EXPECT_EQ(processedRules(), row.shown ? QList<int>{11} : QList<int>{});
    }
}

TEST_F(NotificationsModelTest, RulesOfOtherKindsAreOnlyListed)
{
    QSignalSpy shown(notifications.get(), &NotificationsModel::sigShowNewPushRule);
    // Type 3 has no handling of its own here: both rules reach the callback in the order of the
    // reply, but nothing is shown or marked.
    const auto listed = fetchRules("[" + rule(1, 3, 5, 0) + "," + rule(2, 3, 6, 0) + "]");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].id, 2);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_TRUE(processedRules().isEmpty());
}

} // namespace
