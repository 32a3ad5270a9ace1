/*
 * Feeds envelopes and parsed payloads straight to the push service and checks which signals come
 * out, then checks how the message id cache evicts. A Recorder turns each signal it listens to
 * into a text entry, so one expected list states both what fires and in which order. Service and
 * cache are reached through instance(), so state set in one test, such as the own user id, is
 * still there in the next one of the same process. No socket or server takes part.
 */
#include "MessageIdCache.h"
#include "PushSrvImpl.h"

#include "LogCapture.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;
using ws::PushSrvImpl;

// Every signal of the service as "name:argument".
class Recorder : public QObject
{
public:
    // Every connection has this object as its context, so all of them end when the recorder is
    // destroyed, although the service lives on.
    explicit Recorder(PushSrvImpl *service)
    {
        // Captured by value in the lambdas below, which run long after this constructor has
        // returned.
        auto note = [this](QString entry) { events << entry; };
        connect(service, &PushSrvImpl::sigAvatarUpdated, this, [=] { note("avatar"); });
        connect(service, &PushSrvImpl::sigSelfLogin, this, [=] { note("selfLogin"); });
        connect(service, &PushSrvImpl::sigSelfLogout, this, [=] { note("selfLogout"); });
        connect(service, &PushSrvImpl::sigFriendLogin, this,
                [=](WsPushDataType::WsUserLogin m) { note("friendLogin:" + m.user_id); });
        connect(service, &PushSrvImpl::sigFriendLogout, this,
                [=](WsPushDataType::WsUserLogout m) { note("friendLogout:" + m.user_id); });
        connect(service, &PushSrvImpl::sigAddFriendDeniedReply, this,
                [=](WsPushDataType::WsImAddFriendReplyMsg m) { note("denied:" + m.user_id); });
        // The entry holds only the number of friends in the list; the payload itself goes to
        // lastStatus for the test that compares it.
        connect(service, &PushSrvImpl::sigFriendStatus, this, [=](QVariant status) {
            note(QStringLiteral("status:%1").arg(status.toList().size()));
            lastStatus = status;
        });
        connect(service, &PushSrvImpl::sigDelFriend, this, [=](QString id) { note("del:" + id); });
        connect(service, &PushSrvImpl::sigAddFriend, this, [=](QString id) { note("add:" + id); });
        connect(service, &PushSrvImpl::sigFriendRequest, this, [=] { note("request"); });
        connect(service, &PushSrvImpl::sigUpdatePassword, this, [=] { note("password"); });
        connect(service, &PushSrvImpl::sigAccountDelete, this, [=] { note("delete"); });
        connect(service, &PushSrvImpl::sigUpdateOnlineStatus, this,
                [=](QStringList ids) { note("online:" + ids.join(',')); });
    }

    QStringList events;
    QVariant lastStatus;
};

// The message id stays empty and the code is 200, so the cases differ only in event and payload.
WsPushDataType::WsBasicMsg envelope(int eventType)
{
    WsPushDataType::WsBasicMsg msg;
    msg.code = 200;
    msg.event_type = eventType;
    return msg;
}

const char *const kStatusExample = R"({"type":10006,"user_id":"u1","is_online":true,
    "playing_apps":[{"app_id":7}],"new_startup_app":{"app_id":7,"device_id":"d"},
    "client_device_count":2})";

TEST(PushSrvImpl, DispatchTable)
{
    PushSrvImpl *service = PushSrvImpl::instance();
    service->setSelfUserId(QStringLiteral("me"));
    struct Case
    {
        const char *name;
        int eventType;
        const char *data;
        QStringList events;
    };
    // Event 1 is a login, 2 a logout, and 3 a friend event that is told apart by the payload's own
    // type. A missing, null or empty user id counts as the own user. "other-event" carries the
    // avatar type under event 4 and raises nothing, so the envelope's event is decisive. The
    // malformed payloads expect an empty list: one bad field stops the signals altogether.
    const Case cases[] = {
        {"login-own", 1, R"({"type":1,"user_id":"me"})", {"selfLogin"}},
        {"login-empty-uid", 1, R"({"user_id":""})", {"selfLogin"}},
        {"login-missing-uid", 1, R"({"type":1})", {"selfLogin"}},
        {"login-other", 1, R"({"user_id":"u2"})", {"friendLogin:u2"}},
        {"logout-own", 2, R"({"user_id":"me"})", {"selfLogout"}},
        {"logout-other", 2, R"({"user_id":"u3"})", {"friendLogout:u3"}},
        {"logout-null-uid", 2, R"({"user_id":null})", {"selfLogout"}},
        {"avatar", 3, R"({"type":10001})", {"avatar"}},
        {"request", 3, R"({"type":10002,"total_friend_request_count":2,"user_id":"u","reason":"r"})",
         {"request"}},
        {"added", 3, R"({"type":10003,"user_id":"u4"})", {"add:u4"}},
        {"denied", 3, R"({"type":10004,"user_id":"u5"})", {"denied:u5"}},
        {"10005-ignored", 3, R"({"type":10005,"user_id":"u"})", {}},
        {"status", 3, kStatusExample, {"status:1", "online:u1"}},
        {"canceled", 3, R"({"type":10007,"canceled_friend_id":"u6"})", {"del:u6"}},
        {"10008-ignored", 3, R"({"type":10008})", {}},
        {"password", 3, R"({"type":10009})", {"password"}},
        {"account-deleted", 3, R"({"type":10010})", {"delete"}},
        {"friend-event-empty", 3, "{}", {}},
        {"other-event", 4, R"({"type":10001})", {}},
        {"status-online-as-text", 3,
         R"({"type":10006,"user_id":"u1","is_online":"yes"})", {}},
        {"request-malformed", 3, R"({"type":10002,"total_friend_request_count":"many"})", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case starts with an empty list and hears nothing from the case
        // before.
        Recorder recorder(service);
        service->onPushMessage(envelope(c.eventType), json::parse(c.data));
        EXPECT_EQ(recorder.events, c.events);
    }

    // With the own id cleared, "me" is a friend like any other. This also leaves the shared
    // service without an own id for later tests.
    service->setSelfUserId(QString());
    Recorder recorder(service);
    service->onPushMessage(envelope(1), json::parse(R"({"user_id":"me"})"));
    EXPECT_EQ(recorder.events, (QStringList{"friendLogin:me"})) << "no own user id once cleared";
}

TEST(PushSrvImpl, FriendStatusMapAndTypeErrorLine)
{
    PushSrvImpl *service = PushSrvImpl::instance();
    Recorder recorder(service);
    service->onPushMessage(envelope(3), json::parse(kStatusExample));
    const QVariantList list = recorder.lastStatus.toList();
    ASSERT_EQ(list.size(), 1);
    // The whole map is compared, so an added or missing key fails too. The payload has no "gaming"
    // key; with app 7 being played it comes out as true.
    const QVariantMap expected{{"uid", "u1"},
                               {"online", true},
                               {"gaming", true},
                               {"client_device_count", 2},
                               {"new_startup_game_app_id", 7},
                               {"new_startup_game_device_id", "d"}};
    EXPECT_EQ(list[0].toMap(), expected);

    // Created after the valid push, so the single error line expected below can only come from the
    // malformed one.
    LogCapture log;
    service->onPushMessage(envelope(3), json::parse(R"({"type":10006,"user_id":"u1","is_online":"x"})"));
    const auto errors = log.lines(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u) << log.text();
    EXPECT_EQ(errors[0].function, "ws::PushSrvImpl::onPushMessage");
    EXPECT_NE(errors[0].text.find("push data err "), std::string::npos);
    EXPECT_NE(errors[0].text.find("type must be boolean, but is string"), std::string::npos);
}

TEST(PushSrvImpl, SignalsReachAReceiverOnAnotherThreadQueued)
{
    QThread worker;
    worker.start();
    PushSrvImpl *service = PushSrvImpl::instance();
    service->setSelfUserId(QStringLiteral("me"));
    // Has no role but to live on the worker thread, so that invokeMethod can run code there.
    QObject onWorker;
    onWorker.moveToThread(&worker);
    QSignalSpy spy(service, &PushSrvImpl::sigFriendLogin);
    Qt::HANDLE receivedOn = nullptr;
    WsPushDataType::WsUserLogin received;
    QObject guiReceiver;
    // The queued call copies the record to guiReceiver's thread, which needs the record's metatype
    // declaration.
    QObject::connect(service, &PushSrvImpl::sigFriendLogin, &guiReceiver,
                     [&](WsPushDataType::WsUserLogin msg) {
                         receivedOn = QThread::currentThreadId();
                         received = msg;
                     },
                     Qt::QueuedConnection);
    // Blocks this thread until the worker has emitted. The queued call is therefore already posted
    // at the next check, but cannot have run.
    QMetaObject::invokeMethod(&onWorker, [&] {
        service->onPushMessage(envelope(1), json::parse(R"({"type":1,"user_id":"friend"})"));
    }, Qt::BlockingQueuedConnection);
    EXPECT_EQ(receivedOn, nullptr) << "delivered queued, not at once";
    QCoreApplication::processEvents();
    EXPECT_EQ(receivedOn, QThread::currentThreadId());
    EXPECT_EQ(received.user_id, QStringLiteral("friend"));
    EXPECT_EQ(received.type, 1);
    // A QThread destroyed while running aborts the process. The checks above are EXPECTs, so a
    // failure still gets here.
    worker.quit();
    worker.wait();
}

TEST(MessageIdCache, KeepsTheLastTenThousandIds)
{
    ws::MessageIdCache &cache = ws::MessageIdCache::instance();
    const QString prefix = QStringLiteral("trim-");
    // Puts one id more than fits, so exactly the first, "trim-0", is pushed out and "trim-1"
    // becomes the oldest.
    for (int i = 0; i <= int(ws::MessageIdCache::kCapacity); ++i)
        cache.put(prefix + QString::number(i));
    EXPECT_FALSE(cache.contains(prefix + "0"));
    EXPECT_TRUE(cache.contains(prefix + "1"));
    EXPECT_TRUE(cache.contains(prefix + QString::number(ws::MessageIdCache::kCapacity)));
    cache.put(prefix + "1"); // a known id keeps its place
    cache.put(prefix + "new");
    // Had the repeated put refreshed "trim-1", "trim-2" would have been evicted instead.
    EXPECT_FALSE(cache.contains(prefix + "1"));
}

} // namespace
