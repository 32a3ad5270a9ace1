// The friends strip end to end: the local server with the social account, the IM manager and the
// websocket manager on the client's worker thread, and the strip in its host. Its rows, dots and
// badges are read from its pixels; the server's pushes change it; rows move but never reload.
#include "DevServer.h"
#include "FriendListModel.h"
#include "SaveShot.h"
#include "SidebarTestBase.h"
#include "ThreadEntry.h"
#include "UserSessionModel.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// The order counts: pinned friends in the same state are expected in exactly this sequence.
const QStringList kPinned{"2009", "2003", "2017"};

} // namespace

class FriendsEndToEndTest : public SidebarTestBase
{
public:
    // One server serves the whole suite, so what a case changes there outlives it unless it is
    // reset.
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi"), QStringLiteral("pushgateway")}); }

protected:
    void SetUp() override
    {
        SidebarTestBase::SetUp();
        // Clears what an earlier case left in the push gateway before this case's client can
        // connect to it.
        server->command({{"cmd", "pushgateway.reset"}});
        entry = new ThreadEntry(0);
        // From here on, slots of the entry that are called through signals run on the worker
        // thread. An object with a parent cannot be moved, so nothing owns the entry and the
        // connections below must delete it.
        entry->moveToThread(&worker);
        QObject::connect(&worker, &QThread::started, entry, &ThreadEntry::onStart);
        // Slots run in the order they were connected, so the entry finishes its work before its
        // deletion is requested. Qt still carries out deferred deletions in a thread that has just
        // emitted finished.
        QObject::connect(&worker, &QThread::finished, entry, &ThreadEntry::onfinished);
        QObject::connect(&worker, &QThread::finished, entry, &QObject::deleteLater);
        worker.start();
        showSidebar();
    }

    void TearDown() override
    {
        // The thread must have ended before the fixture goes, because destroying a running QThread
        // aborts the program.
        worker.quit();
        worker.wait();
        // Carries out deletions still queued on the main thread now, while the base fixture's
        // objects exist, rather than after its teardown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SidebarTestBase::TearDown();
    }

    void signInAs(const QString &userId)
    {
        // A fresh spy for each sign-in, made before the sign-in starts, so no early
        // acknowledgement is missed and none from the previous player counts.
        statuses = std::make_unique<QSignalSpy>(friends.get(), &FriendListModel::sigOnlinersAck);
        signInWithCode(server->command({{"cmd", "webapi.login_code"}, {"user_id", userId}})
                           .value("code").toString());
        // As the strip's host asks at every sign-in.
        friends->requestFriendRequestCount();
    }

    // The staged fetch is over: every page listed, the pinned ones first, the statuses applied.
    void waitSettled(int rowCount)
    {
        // The row count alone is not enough, since rows can be listed before their statuses arrive
        // and then change places. At least one acknowledgement must be in as well.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return rows()->rowCount() == rowCount && !statuses->isEmpty(); }, kViewWait));
        // An empty list has no row 0 to ask about. Otherwise the first row must have its delegate
        // before the pictures are waited for, or there might be none to wait for yet.
        if (rowCount > 0)
            ASSERT_TRUE(delegateOf(rowValue(0, "uid").toString()));
        ASSERT_TRUE(waitPicturesSettled(sidebar->rootObject()));
    }

    // The user ids of the shown rows, read from their avatars' colours, top to bottom.
    QStringList shownByColour(const QImage &picture, const QStringList &candidates)
    {
        QStringList shown;
        QQuickItem *list = item("contactList");
        // The list's lower edge in scene coordinates. A delegate may exist below it without being
        // drawn, so the loop stops at the first row whose centre lies there or that has no
        // delegate.
        const qreal listBottom = list->mapToScene(QPointF(0, list->height())).y();
        for (int row = 0; row < rows()->rowCount(); ++row) {
            QQuickItem *delegate = delegateOf(rowValue(row, "uid").toString());
            if (!delegate || centreOf(delegate).y() >= listBottom)
                break;
            // Scene coordinates are used directly as pixel positions, so the picture must have one
            // pixel per scene unit.
            const QColor seen = picture.pixelColor(centreOf(delegate));
            // An unknown colour keeps its place in the list as a question mark, so a comparison
            // fails at that row instead of shifting all rows after it.
            QString match = "?";
            for (const QString &uid : candidates) {
                if (avatarColour(uid) == seen)
                    match = uid;
            }
            shown << match;
        }
        return shown;
    }

    QThread worker;
    ThreadEntry *entry = nullptr;
    // The acknowledgements of the staged fetch's statuses since the last sign-in.
    std::unique_ptr<QSignalSpy> statuses;
};

TEST_F(FriendsEndToEndTest, TheSocialAccountsFriendsShowPinnedFirstEachSectionByState)
{
    signInAs("2001");
    // The ids 2002 to 2024 make 23 friends, the pinned three included.
    waitSettled(23);

    // The server's order: pinned list, then the friend pages; per section by state.
    QStringList pages;
    for (int i = 2002; i <= 2024; ++i)
        pages << QString::number(i);
    const auto online = [&](const QString &uid) { return friends->friendInfo(uid).value("online").toBool(); };
    const auto gaming = [&](const QString &uid) { return friends->friendInfo(uid).value("gaming").toBool(); };
    QStringList expected;
    // Two sections are sorted apart: the pinned ids, and the remaining ids in page order with the
    // pinned ones taken out so that none is listed twice.
    for (const QStringList &section : {kPinned, [&] {
             QStringList rest = pages;
             for (const QString &uid : kPinned)
                 rest.removeAll(uid);
             return rest;
         }()}) {
        // Rank 0 is online and gaming, 1 online only, 2 offline. One pass per rank keeps the
        // server's order inside each rank. If 2009 were online, 2003 gaming and 2017 offline, the
        // pinned section would become 2003, 2009, 2017.
        for (int rank : {0, 1, 2}) {
            for (const QString &uid : section) {
                const int own = online(uid) && gaming(uid) ? 0 : online(uid) ? 1 : 2;
                if (own == rank)
                    expected << uid;
            }
        }
    }
    EXPECT_EQ(rowIds(), expected);
    // With true, rowIds() marks pinned rows with a star, so this checks the pinned flag of the
    // first three rows and not just their place.
    EXPECT_EQ(rowIds(true).mid(0, 3), (QStringList{expected[0] + '*', expected[1] + '*', expected[2] + '*'}));
    EXPECT_TRUE(std::all_of(kPinned.begin(), kPinned.end(), [&](const QString &uid) {
        return expected.mid(0, 3).contains(uid);
    }));

    QQuickItem *badge = item("requestBadgeText");
    // The count is asked for separately from the friend list, so settled rows do not mean that the
    // badge is filled in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge->property("text").toString() == "5"; }, kViewWait));
    EXPECT_TRUE(item("requestBadge")->isVisible());
    const QImage loaded = grab();
    EXPECT_TRUE(saveShot(loaded, "FriendsSidebar_loaded"));
    EXPECT_EQ(loaded.pixelColor(2, loaded.height() - 2), QColor("#141417"));
    const QStringList shown = shownByColour(loaded, pages);
    // Comparing a prefix would also pass for an empty list, so a minimum number of visible rows is
    // demanded first.
    ASSERT_GE(shown.size(), 8);
    EXPECT_EQ(shown, expected.mid(0, shown.size()));
    for (const QString &uid : shown) {
        SCOPED_TRACE(uid.toStdString());
        QQuickItem *row = delegateOf(uid);
        // A gaming friend shows the playing badge. For the others the dot's own pixel is read:
        // green when online, grey when offline.
        EXPECT_EQ(findItem(row, "playingBadge")->isVisible(), gaming(uid));
        if (!gaming(uid))
            EXPECT_EQ(loaded.pixelColor(centreOf(findItem(row, "onlineDotFill"))),
                      QColor(online(uid) ? "#00d173" : "#666b6d"));
    }
    // Without a gaming friend among the visible rows, the loop above would never have seen a
    // playing badge shown.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString &uid) { return gaming(uid); }));
}

TEST_F(FriendsEndToEndTest, PinningAndUnpinningMoveRowsWithoutFetchingAPictureAgain)
{
    signInAs("2001");
    waitSettled(23);
    // Rows 0 to 2 are pinned, so row 3 is the first that can still be pinned.
    const QString first = rowValue(3, "uid").toString();
    emit friends->sigStickTopReq(first, true);
    // Waits for the star before unpinning, so that the two moves really happen one after the
    // other.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowIds(true).contains(first + '*'); }, kViewWait));
    emit friends->sigStickTopReq(first, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowIds(true).contains(first); }, kViewWait));
    ASSERT_TRUE(waitPicturesSettled(sidebar->rootObject()));
    for (int i = 2002; i <= 2024; ++i) {
        const QString uid = QString::number(i);
        // At most one, not exactly one: a row that never came into view may not have fetched its
        // picture at all. A second request would mean that a move reloaded it.
        EXPECT_LE(server->requestsTo(avatarPath(uid).toUtf8()).size(), 1) << uid.toStdString();
    }
}

TEST_F(FriendsEndToEndTest, PushesChangeTheRowsAndTheBadge)
{
    signInAs("2001");
    waitSettled(23);
    // A push sent before the client is connected to the gateway would have no receiver, so the
    // connection is awaited first. An answer without an "ok" field counts as success.
    ASSERT_TRUE(server->command({{"cmd", "pushgateway.wait"}, {"what", "connections"}, {"count", 1}})
                    .value("ok").toBool(true));

    // 10006: a pinned friend goes offline and moves to the end of the pinned rows.
    const QString top = rowValue(0, "uid").toString();
    server->command({{"cmd", "webapi.friend_status"}, {"user_id", top}, {"is_online", false},
                     {"playing_apps", QJsonArray()}, {"push", true}});
    // The three pinned rows are 0 to 2, so going offline takes the friend from the first to the
    // last of them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowValue(2, "uid").toString() == top; }, kViewWait));
    const QImage moved = grab();
    // No wait for pictures comes before this grab, so the avatar must have travelled with the row.
    EXPECT_EQ(moved.pixelColor(centreOf(delegateOf(top))), avatarColour(top));
    EXPECT_EQ(moved.pixelColor(centreOf(findItem(delegateOf(top), "onlineDotFill"))), QColor("#666b6d"));

    // 10007: the row goes, the cached record stays.
    server->command({{"cmd", "webapi.unfriend"}, {"friend_id", "2024"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rowIds().contains("2024"); }, kViewWait));
    EXPECT_FALSE(friends->friendInfo("2024").isEmpty());

    // 10003: the new friend is appended and its status asked.
    const int statusAsks = server->requestsTo("/app/v1/user/online_status").size();
    server->command({{"cmd", "webapi.befriend"}, {"friend_id", "2035"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowIds().contains("2035"); }, kViewWait));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->requestsTo("/app/v1/user/online_status").size() > statusAsks; }, kViewWait));

    // 10002: the badge follows the new count.
    server->command({{"cmd", "webapi.friend_requests"}, {"count", 99}});
    server->command({{"cmd", "webapi.send_request"}, {"from_id", "2030"}});
    QQuickItem *badge = item("requestBadgeText");
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge->property("text").toString() == "99+"; }, kViewWait));
}

TEST_F(FriendsEndToEndTest, TheNextPlayerStartsFromTheFirstPageWithNoRowOfTheLast)
{
    signInAs("2001");
    waitSettled(23);
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    // Read without any wait: the rows must be gone by the time the logout signal returns.
    EXPECT_EQ(rows()->rowCount(), 0);
    // Drops the requests recorded for the first player, so the first page request found below
    // belongs to the next one.
    server->clear();
    signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows()->rowCount() == 2; }, kViewWait));
    const auto pages = server->requestsTo("/app/v1/friend/list");
    ASSERT_FALSE(pages.isEmpty());
    // The cursor may appear percent-encoded, where %22 is a quote and %3A a colon, or as plain
    // JSON; either spelling passes.
    EXPECT_TRUE(pages.first().query.contains("%22cursor%22%3A%22%22") || pages.first().query.contains("\"cursor\":\"\""))
        << pages.first().query.toStdString();
    EXPECT_EQ(rowIds(), (QStringList{"1002", "1003"}));
}
