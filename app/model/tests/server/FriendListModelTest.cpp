// The friend list model against the local platform server: its routes for the catalogue's
// player, and scripted replies where a case needs pages or codes the catalogue does not hold.
#include "FriendListModel.h"

#include "AppEnvironment.h"
#include "GameStateModel.h"
#include "ModelSessionReactions.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "ServerModelTest.h"
#include "UserSessionModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThreadPool>
#include <QUrlQuery>

#include <iterator>

#include <gtest/gtest.h>

// Drives the friend list model through real request and reply cycles, signed in as user 1001
// unless a test changes user. A test attaches its spies, scripts a reply where the server's own
// route will not do, calls the model and waits with next(). It then compares three things: the
// signal's payload, the model's cache through friendInfo() or findGameAccount(), and the query the
// server recorded. Payload and cache are checked separately because several operations report one
// thing and store another.
class FriendListModelTest : public ServerModelTest
{
protected:
    void SetUp() override
    {
        ServerModelTest::SetUp();
        // The reactions are held statically by RespModel, not by this fixture, so they outlast the
        // test unless TearDown sets them back to null. They are in place before the first sign-in.
        RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
        friends = ModelProvider::getModel<FriendListModel>();
        session = ModelProvider::getModel<UserSessionModel>();
        signIn("1001");
    }

    void TearDown() override
    {
        // The fixture gives up its shares of the models before the base class tears down, so no
        // model is kept alive from here beyond that point.
        friends.reset();
        session.reset();
        ServerModelTest::TearDown();
        RespModel::setSessionReactions(nullptr);
    }

    // ASSERT_TRUE needs a function returning void and leaves only this helper. After a failed
    // sign-in in SetUp gtest skips the test body, but a test that calls signIn itself runs on to
    // its next line.
    void signIn(const QString &userId) { ASSERT_TRUE(signInAs(userId)); }

    // Sign-out as the sidebar host meets it: the session ends and the model forgets the user.
    void signOut()
    {
        session->resetUserInfo();
        friends->clearUserData();
    }

    // `count` users "u<first>"..., as a friend page or search gives them.
    static QJsonArray users(int first, int count)
    {
        // The range is half open: users(100, 10) gives ids "100" to "109". The rows carry no
        // online, pin_top or email field, and tests rely on that when they check what the model
        // fills in or when they add a field themselves.
        QJsonArray list;
        for (int i = first; i < first + count; ++i) {
            const QString id = QString::number(i);
            list.append(QJsonObject{{"id", id},
                                    {"name", "Friend " + id},
                                    {"avatar", "https://a/" + id + ".png"},
                                    {"remark_name", ""},
                                    {"friend_type", 1}});
        }
        return list;
    }

    // QJsonDocument takes an array or an object, not a bare value, hence the two branches. Any
    // other kind of value goes through toObject() and comes out as "{}".
    static QByteArray json(const QJsonValue &value)
    {
        return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                               : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    }

    // Wraps the rows in the paged form: the list under `key`, and beside it a page object with the
    // next cursor and the page size. Friend requests use the key "requests" instead of "users".
    // Passing {} as the list gives an empty array, which is a valid last page.
    static QByteArray page(const QJsonArray &list, const QString &next, int size,
                           const QString &key = "users")
    {
        return json(QJsonObject{{key, list}, {"page", QJsonObject{{"cursor", next}, {"p_size", size}}}});
    }

    // A scripted reply serves one request, after which the path's own route answers again. The
    // friend request test depends on this: its first list is scripted with user 9 and a later one
    // gives the catalogue's 1004.
    void scriptOk(const QByteArray &method, const QByteArray &path, const QByteArray &data = "{}")
    {
        server.script(method, path, apiReply(200, data));
    }

    // The query value `key` of the last request to `path`.
    QString lastQuery(const QByteArray &path, const QString &key)
    {
        const auto sent = server.requestsTo(path);
        return sent.isEmpty() ? QString("<none>")
                              : QUrlQuery(QString::fromUtf8(sent.last().query))
                                    .queryItemValue(key, QUrl::FullyDecoded);
    }

    static QStringList uids(const QVariant &list, const QString &key = "uid")
    {
        QStringList ids;
        // Signals carry either plain id strings, as the pinned list does, or maps holding the id
        // under `key`. A map without that key adds an empty string, so the length of the result
        // still matches the list.
        for (const QVariant &item : list.toList())
            ids.append(item.type() == QVariant::String ? item.toString()
                                                       : item.toMap().value(key).toString());
        return ids;
    }

    // Waits for one more emission of `spy`.
    bool next(QSignalSpy &spy)
    {
        // The count is taken when next() is called, so it must follow directly on the request and
        // the signal must come later from the event loop. A signal emitted inside the call itself
        // would already be counted, and the wait would run out; tests of such signals read the spy
        // directly.
        const int before = spy.count();
        return waitUntil([&] { return spy.count() > before; });
    }

    std::shared_ptr<FriendListModel> friends;
    std::shared_ptr<UserSessionModel> session;
};

TEST_F(FriendListModelTest, FriendPagesAdvanceTheCursorAndMarkTheEnd)
{
    // The social account's 23 friends come in pages of 10, 10 and 3.
    signOut();
    signIn("2001");
    QSignalSpy acks(friends.get(), &FriendListModel::sigFriendsAck);
    struct Step
    {
        int count;
        QString sentCursor;
        bool complete;
    };
    // Each cursor is the one the previous reply handed out: nothing, then "10", then "20". The
    // list stays open after 10 of 10 rows and is complete after 3 of 10.
    const Step steps[] = {{10, "", false}, {10, "10", false}, {3, "20", true}};
    for (const Step &step : steps) {
        // One request at a time: the cursor for the next page is known only when the previous
        // reply has been handled.
        friends->requestFriendList(10);
        ASSERT_TRUE(next(acks));
        EXPECT_EQ(acks.last().at(0).toList().size(), step.count);
        EXPECT_EQ(friends->friendListComplete(), step.complete);
        const QJsonObject sent =
            QJsonDocument::fromJson(lastQuery("/app/v1/friend/list", "page").toUtf8()).object();
        EXPECT_EQ(sent.value("cursor").toString(), step.sentCursor);
        EXPECT_EQ(sent.value("p_size").toInt(), 10);
    }
    // Ids 2002 to 2024 are 23 users, which matches 10 + 10 + 3 with no page repeated or skipped.
    EXPECT_EQ(uids(acks.first().at(0)).first(), "2002");
    EXPECT_EQ(uids(acks.last().at(0)).last(), "2024");

    // A page of exactly p_size leaves the list open; an empty one still answers, and ends it.
    scriptOk("GET", "/app/v1/friend/list", page(users(100, 10), "10", 10));
    // The list was already complete, yet the model asks again. The flag does not block a request;
    // it is set anew from the reply, so 10 of 10 rows turn it back to false and the empty page
    // below turns it to true.
    friends->requestFriendList(10);
    ASSERT_TRUE(next(acks));
    EXPECT_FALSE(friends->friendListComplete());
    scriptOk("GET", "/app/v1/friend/list", page({}, "", 10));
    friends->requestFriendList(10);
    ASSERT_TRUE(next(acks));
    EXPECT_TRUE(acks.last().at(0).toList().isEmpty());
    EXPECT_TRUE(friends->friendListComplete());

    // After the sign-out the next user's fetch starts from the first page.
    signOut();
    signIn("1001");
    friends->requestFriendList(10);
    ASSERT_TRUE(next(acks));
    EXPECT_EQ(QJsonDocument::fromJson(lastQuery("/app/v1/friend/list", "page").toUtf8())
                  .object()
                  .value("cursor")
                  .toString(),
              "");
    EXPECT_EQ(uids(acks.last().at(0)), QStringList({"1002", "1003"})) << "the catalogue's friends";
}

// A user's record can be written by a list page, by requestUpdateFriend and by requestFriend, and
// they treat the cached online state differently. A repeated list row and an update keep it, while
// a single fetch sets the user offline.
TEST_F(FriendListModelTest, RepeatsSingleFetchesAndRefreshesMergeAsTheirRulesSay)
{
    QSignalSpy acks(friends.get(), &FriendListModel::sigFriendsAck);
    QSignalSpy statuses(friends.get(), &FriendListModel::sigOnlinersAck);
    friends->requestFriendList(10);
    ASSERT_TRUE(next(acks));
    // List rows bring no online state, so it is loaded separately here. Without it there would be
    // nothing for the later merges to keep or lose.
    friends->requestAllOnlineStatus();
    ASSERT_TRUE(next(statuses));
    const QVariantMap before = friends->friendInfo("1002");
    ASSERT_TRUE(before.value("online").toBool()) << "the catalogue's friend 1002 is online";

    // A repeated row: only avatar and remark change in the cache; the row itself says offline.
    QJsonArray repeated = users(1002, 1);
    // toObject() returns a copy, so the edited row has to be written back into the array before
    // the page is built from it.
    QJsonObject row = repeated[0].toObject();
    row["avatar"] = "https://a/new.png";
    row["remark_name"] = "Buddy";
    row["name"] = "Renamed";
    repeated[0] = row;
    scriptOk("GET", "/app/v1/friend/list", page(repeated, "", 10));
    friends->requestFriendList(10);
    ASSERT_TRUE(next(acks));
    // The payload shows the row as it came in the reply, the cache shows the merged record. The
    // same user is therefore offline in the signal and online in friendInfo().
    const QVariantMap payload = acks.last().at(0).toList().value(0).toMap();
    EXPECT_FALSE(payload.value("online").toBool());
    // The scripted row has no pin_top at all; the model still reports "X" for it.
    EXPECT_EQ(payload.value("pin_top").toString(), "X");
    QVariantMap cached = friends->friendInfo("1002");
    EXPECT_EQ(cached.value("avatar").toString(), "https://a/new.png");
    EXPECT_EQ(cached.value("remark_name").toString(), "Buddy");
    // The reply said "Renamed", but for a user already cached the name is left as it was.
    EXPECT_EQ(cached.value("name"), before.value("name"));
    EXPECT_TRUE(cached.value("online").toBool());

    // A refresh keeps the state and defaults the device count to 1 where none was cached.
    QSignalSpy refreshed(friends.get(), &FriendListModel::sigUpdateFriendAck);
    QSignalSpy refreshedStatus(friends.get(), &FriendListModel::sigUpdateOnlinersAck);
    friends->requestUpdateFriend("1002", {});
    ASSERT_TRUE(next(refreshed));
    // One update ends in two signals. The second may already have arrived while next() waited for
    // the first, so the total is compared with 1; another next() could wait for an emission that
    // is not coming.
    ASSERT_TRUE(waitUntil([&] { return refreshedStatus.count() == 1; }));
    EXPECT_EQ(refreshed.last().at(0).toMap().size(), 8);
    EXPECT_TRUE(refreshed.last().at(0).toMap().value("online").toBool());
    // Only the cache is emptied and the session stays signed in, so 1003 has no cached device
    // count. The status reply is scripted as empty so that it supplies none either, and the
    // default of 1 becomes visible.
    friends->clearUserData();
    scriptOk("GET", "/app/v1/user/online_status", "[]");
    friends->requestUpdateFriend("1003", {});
    ASSERT_TRUE(next(refreshed));
    EXPECT_EQ(refreshed.last().at(0).toMap().value("client_device_count").toInt(), 1);

    // A single-user fetch resets the state, and its callback sees the reply.
    friends->requestAllOnlineStatus();
    ASSERT_TRUE(next(statuses));
    QSignalSpy appended(friends.get(), &FriendListModel::sigAppendFriendsAck);
    ModelResult seen;
    FriendList::Friend::Res user;
    // The callback writes to locals of this test by reference, so they have to live until it has
    // run. The checks after next() also count on the callback having run by the time the append
    // signal is seen.
    friends->requestFriend("1002", [&](ModelResult result, FriendList::Friend::Res res) {
        seen = result;
        user = res;
    });
    ASSERT_TRUE(next(appended));
    EXPECT_EQ(seen.code, 200);
    EXPECT_EQ(user.id, "1002");
    EXPECT_FALSE(friends->friendInfo("1002").value("online").toBool());

    // A failed fetch still calls back, with its code and the default record.
    seen = {};
    bool called = false;
    // The failure emits no append signal, so the test waits on a flag set by the callback. `user`
    // still holds 1002 from before; pin_top reading "false" shows that the default record replaced
    // it.
    friends->requestFriend("nobody", [&](ModelResult result, FriendList::Friend::Res res) {
        called = true;
        seen = result;
        user = res;
    });
    ASSERT_TRUE(waitUntil([&] { return called; }));
    EXPECT_NE(seen.code, 200);
    EXPECT_EQ(user.pin_top, "false");
    EXPECT_EQ(appended.count(), 1);
}

TEST_F(FriendListModelTest, PinnedListIsSizedByTheCacheAndRecordsUnknownIds)
{
    QSignalSpy stickers(friends.get(), &FriendListModel::sigStickersAck);
    scriptOk("GET", "/app/v1/friend/pin_top/list", page(users(77, 1), "", 10));
    // The page size sent is the number of cached users. Nothing has been loaded since sign-in, so
    // it is 0, although the reply still brings one row.
    friends->requestPinTopList();
    ASSERT_TRUE(next(stickers));
    EXPECT_EQ(QJsonDocument::fromJson(lastQuery("/app/v1/friend/pin_top/list", "page").toUtf8())
                  .object()
                  .value("p_size")
                  .toInt(),
              0);
    EXPECT_EQ(stickers.last().at(0).toStringList(), QStringList{"77"});
    // Compared as a whole map: an id known only from the pinned list gets a record with the pin
    // mark and no other field.
    EXPECT_EQ(friends->friendInfo("77"), (QVariantMap{{"pin_top", "X"}}));
    EXPECT_TRUE(friends->pinTopListComplete());

    QSignalSpy statuses(friends.get(), &FriendListModel::sigOnlinersAck);
    // That bare record counts as a cached user, so its id is included when the status of all users
    // is asked for.
    friends->requestAllOnlineStatus();
    ASSERT_TRUE(next(statuses));
    EXPECT_EQ(lastQuery("/app/v1/user/online_status", "ids"), "[\"77\"]");

    friends->clearUserData();
    // With an empty cache the request is still sent, with an empty id list, and still answered by
    // the signal. A caller waiting for sigOnlinersAck is not left hanging.
    friends->requestAllOnlineStatus();
    ASSERT_TRUE(next(statuses));
    EXPECT_EQ(lastQuery("/app/v1/user/online_status", "ids"), "[]");
}

TEST_F(FriendListModelTest, OnlineStatusComesOutAscendingAndEndsAsTheCallerAsked)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    // App 9 is a marker: as long as it is still listed, no status reply has overwritten the
    // player's own apps.
    games->setOwnPlayingApps({PlayingApp{9, "Old", {"dev"}}});
    QSignalSpy statuses(friends.get(), &FriendListModel::sigOnlinersAck);
    QSignalSpy updates(friends.get(), &FriendListModel::sigUpdateOnlinersAck);
    QSignalSpy checked(games.get(), &MyGamesModel::sigCheckCrossDeviceLoginAck);
    QSignalSpy reset(gameState.get(), &GameStateModel::sigResetGameStatus);
    QList<QByteArray> order;
    // Spies count emissions but do not relate one signal to another, so these two connections
    // write into one list to show which came first.
    QObject::connect(friends.get(), &FriendListModel::sigOnlinersAck, [&] { order << "onliners"; });
    QObject::connect(games.get(), &MyGamesModel::sigCheckCrossDeviceLoginAck, [&] { order << "check"; });

    const QByteArray twoUsers =
        R"([{"user_id":"5","is_online":true,"playing_apps":[{"app_id":3,"display_name":"G","device_ids":[]}],"client_device_count":2},
            {"user_id":"12","is_online":false,"playing_apps":[],"client_device_count":1}])";
    scriptOk("GET", "/app/v1/user/online_status", twoUsers);
    friends->requestOnlineStatus({"5", "12"}, false, 42);
    // The wait is for the check signal because it comes last; by then sigOnlinersAck has been
    // emitted as well.
    ASSERT_TRUE(next(checked));
    // Ascending here means by text, not by number. The reply lists "5" before "12", but "1" sorts
    // before "5", so "12" comes out first.
    EXPECT_EQ(uids(statuses.last().at(0)), QStringList({"12", "5"}));
    EXPECT_EQ(order, QList<QByteArray>({"onliners", "check"}));
    EXPECT_EQ(checked.last().at(0).toInt(), 42);
    // gaming is true because user 5 has one entry in playing_apps. The app itself is not part of
    // the friend record, only the flag and the device count are.
    EXPECT_EQ(friends->friendInfo("5"),
              (QVariantMap{{"online", true}, {"gaming", true}, {"client_device_count", 2}}));
    ASSERT_EQ(games->ownPlayingApps().size(), 1u);
    EXPECT_EQ(games->ownPlayingApps()[0].app_id, 9) << "the own id was not in the reply";

    // The own id replaces the own apps; update true answers only with the update signal.
    friends->requestOnlineStatus({"1001"}, true, -1);
    ASSERT_TRUE(next(updates));
    // Both counts still stand at 1 from the first request, so with update true neither the check
    // nor the full status signal was added.
    EXPECT_EQ(checked.count(), 1);
    EXPECT_EQ(statuses.count(), 1);
    ASSERT_EQ(games->ownPlayingApps().size(), 1u);
    EXPECT_EQ(games->ownPlayingApps()[0].app_id, 12) << "the catalogue player's own playing app";

    // A failure resets the game's state without update, and is silent with it.
    server.script("GET", "/app/v1/user/online_status", apiReply(5001));
    friends->requestOnlineStatus({"5"}, false, 42);
    ASSERT_TRUE(next(reset));
    EXPECT_EQ(reset.last().at(0).toInt(), 42);
    server.script("GET", "/app/v1/user/online_status", apiReply(5001));
    // This failure gives no signal to wait for. The successful request after it serves as the
    // marker: when the second update signal arrives, the reset count must still be 1. The marker
    // also shows that an empty id list is sent and answered.
    friends->requestOnlineStatus({"5"}, true, 43);
    scriptOk("GET", "/app/v1/user/online_status", "[]");
    friends->requestOnlineStatus({}, true, 44);
    ASSERT_TRUE(waitUntil([&] { return updates.count() == 2; }));
    EXPECT_EQ(reset.count(), 1);
}

// The check is true only if the asked app is among the player's own apps, its device list is not
// empty and this device is not in it. It works on the stored apps without a request, so no waiting
// is needed. For app 7 on "other" and "more" it is true; adding this device's id makes it false.
TEST_F(FriendListModelTest, CrossDeviceCheckNeedsTheGameOnOtherDevicesOnly)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::string here = AppEnvironment::instance().deviceId();
    struct Case
    {
        const char *name;
        std::vector<PlayingApp> apps;
        int appId;
        bool expected;
    } cases[] = {
        {"listed without devices", {PlayingApp{7, "G", {}}}, 7, false},
        {"this device among them", {PlayingApp{7, "G", {"other", here}}}, 7, false},
        {"only other devices", {PlayingApp{7, "G", {"other", "more"}}}, 7, true},
        {"another app", {PlayingApp{8, "G", {"other"}}}, 7, false},
    };
    for (const Case &c : cases) {
        games->setOwnPlayingApps(c.apps);
        EXPECT_EQ(friends->needCrossDeviceLoginCheck(c.appId), c.expected) << c.name;
    }
}

TEST_F(FriendListModelTest, PushedStatusUpdatesTheFirstUserAndIsRelayedUnchanged)
{
    QSignalSpy statuses(friends.get(), &FriendListModel::sigOnlinersAck);
    QSignalSpy apps(friends.get(), &FriendListModel::sigOnlinersAppAck);
    const QVariantList pushed{QVariantMap{{"uid", "1002"}, {"online", true}, {"gaming", true}},
                              QVariantMap{{"uid", "1003"}, {"online", true}}};
    // The signals are emitted inside this call, so the spies can be read at once and next() would
    // wait in vain.
    friends->onOnlineStatusPushed(pushed);
    EXPECT_EQ(statuses.last().at(0).toList(), pushed);
    EXPECT_EQ(apps.last().at(0).toList(), pushed);
    // Only the fields that were pushed are stored, with no device count, and the uid is not
    // repeated in the record. The second user, 1003, is relayed in both signals but gets no
    // record.
    EXPECT_EQ(friends->friendInfo("1002"), (QVariantMap{{"online", true}, {"gaming", true}}));
    EXPECT_TRUE(friends->friendInfo("1003").isEmpty());

    // An empty push has no first user to store, but both signals still go out, with an empty list.
    friends->onOnlineStatusPushed(QVariantList());
    EXPECT_EQ(statuses.count(), 2);
    EXPECT_EQ(apps.count(), 2);
    EXPECT_TRUE(apps.last().at(0).toList().isEmpty());
}

TEST_F(FriendListModelTest, FriendRequestsCountListAndAnswers)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy counts(friends.get(), &FriendListModel::sigFriendRequestCountAck);
    QSignalSpy lists(friends.get(), &FriendListModel::sigFriendRequestListAck);
    QSignalSpy approved(friends.get(), &FriendListModel::sigApproveFriendRequestAck);
    QSignalSpy rejected(friends.get(), &FriendListModel::sigRejectFriendRequestAck);
    QSignalSpy added(friends.get(), &FriendListModel::sigAddFriendRequestAck);
    QSignalSpy toasts(misc.get(), &MiscModel::sigServerToast);

    friends->requestFriendRequestCount();
    ASSERT_TRUE(next(counts));
    EXPECT_EQ(counts.last().at(0).toInt(), 1);
    EXPECT_EQ(friends->friendRequestCount(), 1);

    // Pages of 30; the stored cursor continues, resetCursor asks for the first page again.
    scriptOk("GET", "/app/v1/friend/request/list",
             page(QJsonArray{QJsonObject{{"request_id", 1}, {"user_id", "9"}, {"name", "N"},
                                         {"avatar", "A"}}},
                  "30", 30, "requests"));
    friends->requestFriendRequestList(true);
    ASSERT_TRUE(next(lists));
    EXPECT_EQ(lists.last().at(0).toList().value(0).toMap(),
              (QVariantMap{{"request_id", 1}, {"user_id", "9"}, {"name", "N"}, {"avatar", "A"}}));
    friends->requestFriendRequestList(false);
    ASSERT_TRUE(next(lists));
    // Compared as text, so this also fixes the form of the parameter: compact JSON with cursor
    // before p_size. The "30" comes from the cursor of the scripted reply above.
    EXPECT_EQ(lastQuery("/app/v1/friend/request/list", "page"), R"({"cursor":"30","p_size":30})");
    friends->requestFriendRequestList(true);
    ASSERT_TRUE(next(lists));
    EXPECT_EQ(lastQuery("/app/v1/friend/request/list", "page"), R"({"cursor":"","p_size":30})");
    // Request rows name the user under user_id rather than uid, hence the other key.
    EXPECT_EQ(uids(lists.last().at(0), "user_id"), QStringList{"1004"});

    // The count never goes below 0: 5, approve, approve, reject gives 4, 3, 2; at 0 it stays.
    friends->setFriendRequestCount(5);
    counts.clear();
    struct Answer
    {
        bool approve;
        int expected;
    };
    // The replies are scripted as successes, so the count alone is under test and request id 7
    // need not exist on the server.
    for (const Answer a : {Answer{true, 4}, Answer{true, 3}, Answer{false, 2}}) {
        scriptOk("POST", a.approve ? "/app/v1/friend/request/approve" : "/app/v1/friend/request/reject");
        a.approve ? friends->requestApproveFriendRequest(7) : friends->requestRejectFriendRequest(7);
        ASSERT_TRUE(next(counts));
        EXPECT_EQ(counts.last().at(0).toInt(), a.expected);
    }
    EXPECT_EQ(approved.count(), 2);
    EXPECT_EQ(rejected.last().at(0).toMap(), (QVariantMap{{"result", true}, {"requestId", 7}}));
    friends->setFriendRequestCount(0);
    scriptOk("POST", "/app/v1/friend/request/approve");
    // The count is already 0 and stays there, but the signal is emitted all the same; next() would
    // fail otherwise.
    friends->requestApproveFriendRequest(7);
    ASSERT_TRUE(next(counts));
    EXPECT_EQ(counts.last().at(0).toInt(), 0);

    // A sent request answers with its user; the real route refuses an unknown user with a toast.
    friends->requestAddFriend("1005");
    ASSERT_TRUE(next(added));
    EXPECT_EQ(added.last().at(0).toMap(), (QVariantMap{{"result", true}, {"userId", "1005"}}));
    // The spy has been attached since the start, so none of the successful exchanges in this test
    // raised a server toast.
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(FriendListModelTest, FailedExchangesOfTheAddFriendWindowToastTheirReason)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy toasts(misc.get(), &MiscModel::sigServerToast);
    QSignalSpy counts(friends.get(), &FriendListModel::sigFriendRequestCountAck);
    // Setting the count emits no count signal: the spy is already attached here and is still empty
    // at the end. The value 3 lets the test see that failed approvals and rejections do not lower
    // it.
    friends->setFriendRequestCount(3);
    struct Operation
    {
        const char *name;
        QByteArray method, path;
        std::function<void()> call;
    };
    // Approve and reject belong here because they change the count on success; search and add only
    // have their toast to show.
    const Operation operations[] = {
        {"search", "GET", "/app/v1/user/search", [&] { friends->requestUserSearch("x", false); }},
        {"request", "POST", "/app/v1/friend/request", [&] { friends->requestAddFriend("9"); }},
        {"approve", "POST", "/app/v1/friend/request/approve",
         [&] { friends->requestApproveFriendRequest(1); }},
        {"reject", "POST", "/app/v1/friend/request/reject",
         [&] { friends->requestRejectFriendRequest(1); }},
    };
    // The three replies lead to three different texts. A refusal with a message shows the server's
    // own words, a refusal with an empty message falls back to "operation-failed", and a
    // connection reset before any answer gives "network-error".
    DevServer::Reply refused;
    refused.headers = {{"Content-Type", "application/json"}};
    refused.body = R"({"code":4001,"msg":"Too many requests"})";
    DevServer::Reply silent = refused;
    silent.body = R"({"code":4001,"msg":""})";
    DevServer::Reply dropped;
    dropped.reset = true;
    struct Failure
    {
        DevServer::Reply reply;
        QString text;
    };
    const Failure failures[] = {{refused, "Too many requests"},
                                {silent, "operation-failed"},
                                {dropped, "network-error"}};
    for (const Operation &op : operations) {
        for (const Failure &failure : failures) {
            server.script(op.method, op.path, failure.reply);
            op.call();
            ASSERT_TRUE(next(toasts)) << op.name;
            EXPECT_EQ(toasts.last().at(0).toString(), failure.text) << op.name;
        }
    }
    // Four operations with three failures each make 12, so each failure toasted exactly once;
    // next() alone would also accept two.
    EXPECT_EQ(toasts.count(), 12);
    EXPECT_TRUE(counts.isEmpty());
    EXPECT_EQ(friends->friendRequestCount(), 3);

    // A code that ends the sign-in signs out and toasts nothing.
    server.script("POST", "/app/v1/friend/request", apiReply(2005));
    friends->requestAddFriend("9");
    // No toast is expected to wait for, so the wait is on the session itself. The toast count
    // staying at 12 then shows that the sign-out was silent.
    ASSERT_TRUE(waitUntil([&] { return !session->isLogin(); }));
    EXPECT_EQ(toasts.count(), 12);
}

TEST_F(FriendListModelTest, SearchEscapesNamesAndPagesOnlyWhenLoadingMore)
{
    QSignalSpy found(friends.get(), &FriendListModel::sigUserSearchAck);
    QJsonArray list = users(1, 1);
    QJsonObject user = list[0].toObject();
    user["name"] = "a<b>&\"c";
    // users() gives no email, so one is added with highlight tags. The name has its special
    // characters escaped, while the email passes through with its tags unchanged, so a receiver
    // must treat the two fields differently.
    user["email"] = "m<highlight>x</highlight>@e";
    list[0] = user;
    scriptOk("GET", "/app/v1/user/search", page(list, "10", 10));
    friends->requestUserSearch("a", false);
    ASSERT_TRUE(next(found));
    const QVariantMap item = found.last().at(0).toList().value(0).toMap();
    EXPECT_EQ(item.value("name").toString(), "a&lt;b&gt;&amp;&quot;c");
    EXPECT_EQ(item.value("email").toString(), "m<highlight>x</highlight>@e");
    EXPECT_EQ(lastQuery("/app/v1/user/search", "keyword"), "a");

    scriptOk("GET", "/app/v1/user/search", page({}, "", 10));
    // true means load more: the cursor "10" stored from the previous reply is sent along. The
    // empty page is still answered by the signal, with an empty list.
    friends->requestUserSearch("a", true);
    ASSERT_TRUE(next(found));
    EXPECT_EQ(lastQuery("/app/v1/user/search", "page"), R"({"cursor":"10","p_size":10})");
    EXPECT_TRUE(found.last().at(0).toList().isEmpty());

    friends->requestUserSearch("player", false);
    ASSERT_TRUE(next(found));
    EXPECT_EQ(lastQuery("/app/v1/user/search", "page"), R"({"cursor":"","p_size":10})");
}

TEST_F(FriendListModelTest, RemarkNamesPinsAndRemoval)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy remarks(friends.get(), &FriendListModel::sigRemarkNameModifyAck);
    QSignalSpy pins(friends.get(), &FriendListModel::sigStickTopAck);
    QSignalSpy removed(friends.get(), &FriendListModel::sigDelFriendAck);
    QSignalSpy operations(misc.get(), &MiscModel::sigOperationAck);
    QSignalSpy acks(friends.get(), &FriendListModel::sigFriendsAck);
    // Loads the records of 1002 and 1003 first. The remark checks below need a cached record to
    // update and to read the old name from.
    friends->requestFriendList(10);
    ASSERT_TRUE(next(acks));

    friends->requestModifyRemarkName("1002", "Pal");
    ASSERT_TRUE(next(remarks));
    EXPECT_EQ(remarks.last().at(0).toMap(),
              (QVariantMap{{"userId", "1002"}, {"new_remark_name", "Pal"}, {"result", true}}));
    EXPECT_EQ(friends->friendInfo("1002").value("remark_name").toString(), "Pal");

    // Refused: the cached remark comes back as orig_remark_name; without a record, none.
    server.script("PATCH", "/app/v1/friend/remark_name", apiReply(4004));
    friends->requestModifyRemarkName("1002", "Nope");
    ASSERT_TRUE(next(remarks));
    friends->requestModifyRemarkName("4711", "Nope");
    ASSERT_TRUE(next(remarks));
    // Index 0 is the accepted change, 1 the refused one for 1002 and 2 the one for 4711, which has
    // no record. The refusal reports "Pal", the name from the accepted change, and leaves it in
    // the cache.
    QVariantMap refused = remarks.at(1).at(0).toMap();
    EXPECT_FALSE(refused.value("result").toBool());
    EXPECT_EQ(refused.value("orig_remark_name").toString(), "Pal");
    EXPECT_FALSE(remarks.at(2).at(0).toMap().contains("orig_remark_name"));
    EXPECT_EQ(friends->friendInfo("1002").value("remark_name").toString(), "Pal");

    // Pinning toasts success only; the model's own pin mark does not change.
    friends->requestStickTop("1002", true);
    ASSERT_TRUE(next(pins));
    EXPECT_EQ(pins.last(), (QList<QVariant>{"1002", true}));
    EXPECT_EQ(operations.count(), 1);
    friends->requestStickTop("4711", true);
    ASSERT_TRUE(next(pins));
    EXPECT_EQ(pins.last(), (QList<QVariant>{"4711", false}));
    EXPECT_EQ(operations.count(), 1);
    // The second argument of the signal is whether the request succeeded, not whether the user is
    // now pinned. Unpinning therefore also answers true.
    friends->requestStickTop("1002", false);
    ASSERT_TRUE(next(pins));
    EXPECT_EQ(pins.last(), (QList<QVariant>{"1002", true}));

    // Removal forgets the record but keeps the game accounts.
    QSignalSpy accounts(friends.get(), &FriendListModel::sigGameAccountsAck);
    // The accounts have to be cached before the removal, otherwise there would be nothing to show
    // that they survive it.
    friends->getGameAccount("1002", -1);
    ASSERT_TRUE(next(accounts));
    friends->requestDelFriend("1002");
    ASSERT_TRUE(next(removed));
    EXPECT_EQ(removed.last(), (QList<QVariant>{"1002", true}));
    EXPECT_TRUE(friends->friendInfo("1002").isEmpty());
    EXPECT_TRUE(friends->findGameAccount("1002").toMap().value("has_local").toBool());
    // Without a cached record the request still goes to the server. The friendship is already
    // gone, so the answer is false.
    friends->requestDelFriend("1002");
    ASSERT_TRUE(next(removed));
    EXPECT_EQ(removed.last(), (QList<QVariant>{"1002", false}));
}

TEST_F(FriendListModelTest, GameAccountsReportGamingByTheirOwnRules)
{
    QSignalSpy accounts(friends.get(), &FriendListModel::sigGameAccountsAck);
    const QByteArray playingAccount =
        R"({"is_visible":true,"playing_apps":[],"game_accounts":[
            {"is_playing":true,"app_id":3,"display_name":"G","icon":"i","main_image":"m","role_data":[
              {"role_id":"r1","role_name":"Hero","server_id":"s1","server_name":"East","head_icon":"h"},
              {"role_id":"r2","role_name":"Mage","server_id":"s1","server_name":"East","head_icon":"h"}]},
            {"is_playing":false,"app_id":4,"display_name":"H","icon":"","main_image":"","role_data":[]}]})";
    const QByteArray twoAppsNoneListed =
        R"({"is_visible":false,"playing_apps":[{"app_id":1},{"app_id":2}],"game_accounts":[
            {"is_playing":false,"app_id":5,"display_name":"K","icon":"","main_image":"","role_data":[]}]})";
    // gamingReply is what the signal and the friend record say, gamingLookup what findGameAccount
    // says. The lookup goes by the is_playing marks of the cached accounts: with 2 running apps
    // and no account marked, the reply counts as gaming and the lookup does not.
    struct Case
    {
        const char *name;
        QByteArray reply;
        bool gamingReply, gamingLookup;
    } cases[] = {{"0 apps, a playing account", playingAccount, true, true},
                 {"2 apps, no playing account", twoAppsNoneListed, true, false}};
    for (const Case &c : cases) {
        scriptOk("GET", "/app/v1/user/game_account", c.reply);
        friends->getGameAccount("55", -1);
        ASSERT_TRUE(next(accounts)) << c.name;
        EXPECT_EQ(accounts.last().at(1).toMap(), (QVariantMap{{"gaming", c.gamingReply}, {"uid", "55"}}))
            << c.name;
        EXPECT_EQ(friends->friendInfo("55").value("gaming").toBool(), c.gamingReply) << c.name;
        const QVariantMap lookup = friends->findGameAccount("55").toMap();
        EXPECT_EQ(lookup.value("gaming").toBool(), c.gamingLookup) << c.name;
        EXPECT_TRUE(lookup.value("has_local").toBool());
        // Both cases use uid 55, so the second reply must replace the first: the game count goes
        // from 2 to 1 and does not add up to 3.
        EXPECT_EQ(lookup.value("game_count").toInt(), accounts.last().at(0).toList().size());
    }
    scriptOk("GET", "/app/v1/user/game_account", playingAccount);
    friends->getGameAccount("55", -1);
    ASSERT_TRUE(next(accounts));
    const QVariantList items = accounts.last().at(0).toList();
    ASSERT_EQ(items.size(), 2);
    // An account item carries the number of roles but the names of the first one only: Hero, not
    // Mage. With no roles the count is 0 and the names are empty strings.
    EXPECT_EQ(items[0].toMap().value("role_count").toInt(), 2);
    EXPECT_EQ(items[0].toMap().value("role_name").toString(), "Hero");
    EXPECT_EQ(items[1].toMap().value("role_count").toInt(), 0);
    EXPECT_EQ(items[1].toMap().value("role_name").toString(), "");
    EXPECT_EQ(items[1].toMap().value("server_name").toString(), "");

    // A failure answers an empty list; another game id refreshes silently.
    server.script("GET", "/app/v1/user/game_account", apiReply(5001));
    friends->getGameAccount("55", -1);
    ASSERT_TRUE(next(accounts));
    EXPECT_TRUE(accounts.last().at(0).toList().isEmpty());
    scriptOk("GET", "/app/v1/user/game_account", twoAppsNoneListed);
    friends->getGameAccount("56", 3);
    // With game id 3 in place of -1 no signal is emitted, so the cache is polled until the
    // accounts of 56 appear.
    ASSERT_TRUE(waitUntil([&] { return friends->findGameAccount("56").toMap().value("has_local").toBool(); }));
    // Two from the loop, one from the reload and one from the failure make 4; the silent refresh
    // added none.
    EXPECT_EQ(accounts.count(), 4);

    // Profiles: every cached user and the own uid once.
    friends->requestGameProfiles();
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/app/v1/user/game_account/list").isEmpty(); }));
    EXPECT_EQ(lastQuery("/app/v1/user/game_account/list", "ids"), R"(["55","56","1001"])");
}

TEST_F(FriendListModelTest, RepliesHeldAcrossAUserChangeChangeNothing)
{
    QSignalSpy acks(friends.get(), &FriendListModel::sigFriendsAck);
    // Fills the cache with a friend record, game accounts and a request count before anything is
    // held, so that the sign-out has something of each kind to clear.
    friends->requestFriendList(10);
    ASSERT_TRUE(next(acks));
    friends->getGameAccount("1002", -1);
    friends->setFriendRequestCount(4);
    QSignalSpy accounts(friends.get(), &FriendListModel::sigGameAccountsAck);
    ASSERT_TRUE(next(accounts));

    struct Held
    {
        QByteArray method, path;
        std::function<void()> call;
    };
    // One entry for each kind of exchange, reads and writes alike. A new request of the model
    // belongs in this table, and its signal among the connections below.
    const Held held[] = {
        {"GET", "/app/v1/friend/list", [&] { friends->requestFriendList(10); }},
        {"GET", "/app/v1/friend/pin_top/list", [&] { friends->requestPinTopList(); }},
        {"GET", "/app/v1/user/online_status", [&] { friends->requestAllOnlineStatus(); }},
        {"GET", "/app/v1/user", [&] { friends->requestFriend("1003", {}); }},
        {"POST", "/app/v1/friend/request", [&] { friends->requestAddFriend("1005"); }},
        {"POST", "/app/v1/friend/cancel", [&] { friends->requestDelFriend("1003"); }},
        {"POST", "/app/v1/friend/pin_top", [&] { friends->requestStickTop("1003", true); }},
        {"PATCH", "/app/v1/friend/remark_name", [&] { friends->requestModifyRemarkName("1003", "Z"); }},
        {"GET", "/app/v1/user/search", [&] { friends->requestUserSearch("a", false); }},
        {"GET", "/app/v1/friend/request/count", [&] { friends->requestFriendRequestCount(); }},
        {"GET", "/app/v1/friend/request/list", [&] { friends->requestFriendRequestList(true); }},
        {"POST", "/app/v1/friend/request/approve", [&] { friends->requestApproveFriendRequest(9001); }},
        {"GET", "/app/v1/user/game_account", [&] { friends->getGameAccount("1003", -1); }},
        {"GET", "/app/v1/user/game_account/list", [&] { friends->requestGameProfiles(); }},
    };
    // hold names the gate at which a reply waits until release() is called with the same name. One
    // gate for all 14 requests lets their replies loose together, after the user has changed.
    DevServer::Reply gate;
    gate.route = true;
    gate.hold = "user-change";
    for (const Held &h : held) {
        server.script(h.method, h.path, gate);
        h.call();
    }
    // The requests must have reached the server before the sign-out. One still unsent would go out
    // later, and its reply would then say nothing about a change of user.
    ASSERT_TRUE(server.waitHeld("user-change", int(std::size(held))));

    signOut();
    EXPECT_TRUE(friends->friendInfo("1002").isEmpty());
    EXPECT_FALSE(friends->findGameAccount("1002").toMap().value("has_local").toBool());
    EXPECT_EQ(friends->friendRequestCount(), 0);
    signIn("1002");

    // The listeners are attached only after the new sign-in, so signals caused by the change of
    // user itself are not counted.
    QSignalSpy any(friends.get(), &FriendListModel::sigFriendRequestCountAck);
    QList<QByteArray> emitted;
    // A braced list in a range-based for needs elements of one type, so only signals with the same
    // signature fit in it. Those with other arguments are connected one by one, and the count
    // signal has its own spy.
    for (auto signal : {&FriendListModel::sigFriendsAck, &FriendListModel::sigStickersAck,
                        &FriendListModel::sigOnlinersAck, &FriendListModel::sigAppendFriendsAck,
                        &FriendListModel::sigUserSearchAck, &FriendListModel::sigAddFriendRequestAck,
                        &FriendListModel::sigFriendRequestListAck,
                        &FriendListModel::sigRemarkNameModifyAck})
        QObject::connect(friends.get(), signal, [&] { emitted << "ack"; });
    QObject::connect(friends.get(), &FriendListModel::sigDelFriendAck, [&] { emitted << "del"; });
    QObject::connect(friends.get(), &FriendListModel::sigStickTopAck, [&] { emitted << "pin"; });
    QObject::connect(friends.get(), &FriendListModel::sigGameAccountsAck, [&] { emitted << "accounts"; });
    QObject::connect(friends.get(), &FriendListModel::sigApproveFriendRequestAck, [&] { emitted << "approve"; });

    server.release("user-change");
    // A replyStatus of 0 marks a request not yet answered. Waiting until none is left ensures that
    // the checks below do not pass merely because a reply is still on its way.
    ASSERT_TRUE(waitUntil([&] {
        for (const Held &h : held) {
            for (const auto &request : server.requestsTo(h.path))
                if (request.replyStatus == 0)
                    return false;
        }
        return true;
    }));
    // An answer sent by the server is not yet one handled by the model. Worker tasks have to
    // finish first, then the events they posted must be delivered, and handling those can post
    // more, hence the repeated rounds.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(emitted.isEmpty()) << emitted.join(',').toStdString();
    EXPECT_EQ(any.count(), 0);
    // User 1003 was the target of the held fetch, removal, pin, remark and account requests, so a
    // late reply that was still applied would show up in this record or in the accounts.
    EXPECT_TRUE(friends->friendInfo("1003").isEmpty());
    EXPECT_FALSE(friends->findGameAccount("1003").toMap().value("has_local").toBool());
    EXPECT_EQ(friends->friendRequestCount(), 0);

    // The next user's search starts from the first page.
    QSignalSpy found(friends.get(), &FriendListModel::sigUserSearchAck);
    // Asks to load more on purpose, since that is the call that sends the stored cursor; an empty
    // one shows that nothing was carried over from the previous user.
    friends->requestUserSearch("a", true);
    ASSERT_TRUE(next(found));
    EXPECT_EQ(lastQuery("/app/v1/user/search", "page"), R"({"cursor":"","p_size":10})");
}

TEST_F(FriendListModelTest, AModelGoneBeforeItsReplyIsLeftAlone)
{
    DevServer::Reply gate;
    gate.route = true;
    gate.hold = "gone";
    server.script("GET", "/app/v1/friend/list", gate);
    server.script("POST", "/app/v1/friend/request", gate);
    friends->requestFriendList(10);
    friends->requestAddFriend("1005");
    ASSERT_TRUE(server.waitHeld("gone", 2));
    // Both the fixture and the registry hold the model, so both have to let go while the two
    // replies are still held.
    friends.reset();
    registry->clear();
    // make_unique builds the new provider before the assignment destroys the old one, so the
    // explicit clear() above makes sure the old models are dropped first. A provider must exist
    // again for getModel below.
    registry = std::make_unique<ModelProvider>(factory);
    server.release("gone");
    ASSERT_TRUE(waitUntil([&] {
        const auto sent = server.requestsTo("/app/v1/friend/request");
        return !sent.isEmpty() && sent.last().replyStatus != 0;
    }));
    // Late replies are handled in these two calls, with no model left to receive them. The test
    // has no expectation about the model afterwards; getting through here is the result.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    // Replaces the fixture's pointer, which still held the session model of the old registry, with
    // the one of the new registry, so TearDown works on the current set.
    session = ModelProvider::getModel<UserSessionModel>();
}
