// The analytics recorder: records handed to the game on the UI thread, ids, status and online
// time.
#include "CoreHarness.h"

#include "FakeClock.h"
#include "http.h"
#include "mcount_impl.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"
#include "waitable_event.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

namespace {

class MCountTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        mcount.SetConfig(Tolv::MCountConfig{"abc"});
        ASSERT_TRUE(init(&game));
        ASSERT_TRUE(pump([this] { return !records().empty(); })) << "init's load_skin";
        // Init's requests record their own "server_api" events: they run on the net thread,
        // and their records reach the game on this thread before a task posted after them.
        drainNetThread();
        std::atomic<bool> delivered{false};
        ASSERT_TRUE(core.PostToUiThread([&] { delivered = true; }));
        ASSERT_TRUE(pump([&] { return delivered.load(); }));
        skipped = records().size();
    }
    // The slot-25 calls after init's own.
    std::vector<SlotCall> records() const
    {
        std::vector<SlotCall> all = game.callsOf(25);
        return {all.begin() + std::min(skipped, all.size()), all.end()};
    }
    static QJsonObject data(const SlotCall &call)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(call.arguments[1])).object();
    }

    MCountImpl &mcount = MCountImpl::GetInstance();
    std::size_t skipped = 0;
};

} // namespace

TEST_F(MCountTest, OneRecordPerKind)
{
    struct Row
    {
        std::function<void()> record;
        const char *key;
        const char *members; // besides the common fields, as compact JSON
        const char *first;
        const char *second;
    };
    const Row rows[] = {
        {[&] { mcount.RecordEvent("login_start", "7", "1", "", "5", ""); }, "channel_login_flow",
         R"({"event_data":{"code":5,"is_webview":1,"login_type":"7"},"event_name":"login_start","status":0})",
         "false", "true"},
        {[&] { mcount.RecordEvent("login_done", "", "", "", "", ""); }, "channel_login_flow",
         R"({"event_name":"login_done","status":0})", "false", "true"},
        {[&] { mcount.RecordClick("login", "close", true); }, "click",
         R"({"button_name":"close","page_name":"login"})", "true", "true"},
        {[&] { mcount.RecordPage("login", false); }, "page", R"({"page_name":"login"})", "false",
         "true"},
        {[&] { mcount.RecordLoadSkin(false, "1.2", 2, 9); }, "load_skin",
         R"({"code":9,"result":"fail","type":"2","version":"1.2"})", "false", "true"},
        {[&] { mcount.RecordLoginFinish("cancel"); }, "login_finish",
         R"({"account_num":0,"result":"cancel"})", "false", "true"},
        {[&] { mcount.RecordSimpleEvent("check_enter_start", true); }, "check_enter_start", "{}",
         "true", "true"},
        {[&] { mcount.RecordRawInfo(R"({"raw_info":{"key":"web","segmentation":{"a":1}}})"); },
         "web", R"({"a":1})", "false", "false"},
        {[&] { mcount.RecordRawInfo(R"({"raw_info":{"key":"bare"}})"); }, "bare", "{}", "false",
         "false"},
        {[&] { mcount.Record("order_start", R"({"order":"o1"})", true, false); }, "order_start",
         R"({"order":"o1"})", "true", "false"},
    };
    mcount.RecordPage("", false); // records nothing
    mcount.Record("dropped", "not json", false, false);
    for (const Row &row : rows)
        row.record();
    ASSERT_TRUE(pump([&] { return records().size() >= std::size(rows); }));
    const std::vector<SlotCall> got = records();
    ASSERT_EQ(got.size(), std::size(rows));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(got[i].arguments[0], rows[i].key);
        EXPECT_EQ(got[i].arguments[1].back(), '\n');
        QJsonObject members = data(got[i]);
        for (const char *common : {"app_ver", "game_id", "udid", "user_id", "transaction_id"})
            EXPECT_TRUE(members.contains(common)) << common;
        EXPECT_EQ(members.take("app_ver").toString(), "c4.17.2");
        EXPECT_EQ(members.take("game_id").toString(), "123");
        EXPECT_EQ(members.take("udid").toString(), "udid-1");
        EXPECT_EQ(members.take("user_id").toString(), "");
        EXPECT_EQ(members.take("transaction_id").toString(), "abc1");
        EXPECT_EQ(QJsonDocument(members).toJson(QJsonDocument::Compact).toStdString(),
                  rows[i].members);
        EXPECT_EQ(got[i].arguments[2], rows[i].first);
        EXPECT_EQ(got[i].arguments[3], rows[i].second);
    }
}

TEST_F(MCountTest, TransactionIdsCountAfterEachReset)
{
    EXPECT_EQ(mcount.NextTransactionId(), "abc1");
    EXPECT_EQ(mcount.NextTransactionId(), "abc1");
    mcount.ResetTransactionId();
    EXPECT_EQ(mcount.NextTransactionId(), "abc2");
    core.Release();
    ASSERT_TRUE(init(&game));
    EXPECT_EQ(mcount.NextTransactionId(), "abc1") << "a release starts them again";
}

TEST(MCountStatus, StatusOfAFinishedTransfer)
{
    const struct
    {
        int curl;
        int http;
        int status;
    } cases[] = {{28, 200, -1}, {26, 0, -2},   {35, 0, -3},   {51, 0, -3}, {6, 0, -4},
                 {9, 0, -5},    {0, 404, 404}, {0, 200, 200}, {7, -1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.curl);
        EXPECT_EQ(MCountImpl::ServerApiStatus(c.curl, c.http), c.status);
    }
}

TEST_F(MCountTest, ServerRequestUrlIsCutAtItsQuery)
{
    for (const char *url : {"http://127.0.0.1:1/api/x?token=secret", "http://127.0.0.1:1/api/x?"}) {
        qbase::Http request;
        std::string body;
        request.RequestBody(url, body, true);
        mcount.RecordServerApi(request, true, false);
    }
    ASSERT_TRUE(pump([&] { return records().size() == 2; }));
    for (const SlotCall &call : records()) {
        EXPECT_EQ(call.arguments[0], "server_api");
        EXPECT_EQ(data(call).value("url").toString(), "http://127.0.0.1:1/api/x");
        EXPECT_EQ(data(call).value("status").toInt(), 0) << "refused: no HTTP status";
        EXPECT_TRUE(data(call).value("http_dns").toBool());
    }
}

TEST_F(CoreTest, WithoutACallbackRecordsAreLoggedAndDropped)
{
    ASSERT_TRUE(init(nullptr));
    MCountImpl::GetInstance().RecordPage("login", false);
    ASSERT_TRUE(
        pump([] { return logged("mcount record failed, pCallback null, key=page, segjson="); }));
}

TEST_F(MCountTest, OnlineTimeIsReportedOnlyWhileSignedIn)
{
    User user;
    user.id = "u1";
    mcount.ReportOnline();
    mcount.RecordLoginResult(true, 7);
    mcount.ReportOnline(); // nobody signed in yet: nothing
    SetCurrentUser(user);
    mcount.ReportOnline(); // an interval of 0 s
    mcount.StopOnlineCount();
    mcount.ReportOnline(); // closed: nothing
    mcount.RecordPage("marker", false);
    ASSERT_TRUE(
        pump([&] { return !records().empty() && records().back().arguments[0] == "page"; }));
    std::vector<std::string> keys;
    for (const SlotCall &call : records())
        keys.push_back(call.arguments[0]);
    EXPECT_EQ(keys, (std::vector<std::string>{"login_finish", "tolv_online_report", "page"}));
    const QJsonObject interval
        = data(records()[1]).value("online_intervals").toArray()[0].toObject();
    EXPECT_EQ(interval.value("start").toInt(), interval.value("stop").toInt());
    ClearCurrentUser();
}

// The timer runs on the net thread with the fake tick clock: 600 s of tick give one interval.
class OnlineTimerTest : public CoreTest
{
protected:
    FakeClock clock{1000, 1700000000LL * 1000000};
};

TEST_F(OnlineTimerTest, TenMinutesOfTickWhileSignedInGiveOneInterval)
{
    MCountImpl &mcount = MCountImpl::GetInstance();
    ASSERT_TRUE(init(&game));
    User user;
    user.id = "u1";
    SetCurrentUser(user);
    mcount.RecordLoginResult(true, 7);
    qbase::WaitableEvent timerStarted(false, false);
    ASSERT_TRUE(core.PostToNetThread([&] { timerStarted.Signal(); }));
    timerStarted.Wait(); // init's timer start ran before it
    clock.advanceMilliseconds(600000);
    ASSERT_TRUE(core.PostToNetThread([] {})); // wakes the net loop
    ASSERT_TRUE(pump([&] {
        for (const SlotCall &call : game.callsOf(25)) {
            if (call.arguments[0] == "tolv_online_report")
                return true;
        }
        return false;
    }));
    for (const SlotCall &call : game.callsOf(25)) {
        if (call.arguments[0] != "tolv_online_report")
            continue;
        const QJsonObject interval
            = QJsonDocument::fromJson(QByteArray::fromStdString(call.arguments[1]))
                  .object()
                  .value("online_intervals")
                  .toArray()[0]
                  .toObject();
        EXPECT_EQ(interval.value("start").toInt(), 1700000000);
        EXPECT_EQ(interval.value("stop").toInt(), 1700000600);
    }
    ClearCurrentUser();
}
