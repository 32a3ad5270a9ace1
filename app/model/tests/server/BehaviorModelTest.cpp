// Usage events against the local platform server's analytics service.
#include "BehaviorModel.h"
#include "LibraryTest.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// The path the analytics posts arrive at; the tests count and read the requests recorded there.
const QByteArray kEvents = "/sdk/events";
using nlohmann::json;

// Fixture for tests that raise events on the model and read them back from the requests the server
// recorded. Nothing is posted until a configuration has been fetched, so a test either calls
// configure() first or raises events early on purpose to see them wait.
class BehaviorModelTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Fetched after the base SetUp, which prepares the server and the model provider this call
        // relies on.
        behavior = ModelProvider::getModel<BehaviorModel>();
    }

    // Requests the configuration and waits for the callback, so events raised after it returns no
    // longer have to queue for it. If the wait runs out, the failure is recorded and a
    // default-made configuration is returned, so the calling test goes on and reports its own
    // checks as well.
    Behavior::BehaviorConfig::Res configure()
    {
        // Empty until the callback has run. This tells "no answer yet" from an answer whose fields
        // happen to be empty.
        std::optional<Behavior::BehaviorConfig::Res> config;
        behavior->requestConfig([&](ModelResult result, Behavior::BehaviorConfig::Res res) {
            // Both the flag and the code are checked, and the code is printed on failure, since
            // the flag alone would not show what the server replied.
            EXPECT_TRUE(result.ok && result.code == 200) << result.code;
            config = res;
        });
        EXPECT_TRUE(waitUntil([&] { return config.has_value(); }));
        return config.value_or(Behavior::BehaviorConfig::Res());
    }

    // The posted events, once `count` have arrived. Events are posted one after another, so a
    // long list takes a while on a busy machine: the wait goes on while they keep arriving.
    std::vector<json> events(std::size_t count)
    {
        const auto arrived = [&] { return std::size_t(server.requestsTo(kEvents).size()); };
        // Each turn waits for at least one more request than were seen, so the time allowed starts
        // again with every arrival. With count 3 and one request present, seen is 1 and the wait
        // ends at 2 or more; the next turn starts from there. A turn in which nothing arrives ends
        // the loop.
        for (std::size_t seen = arrived(); seen < count; seen = arrived()) {
            if (!waitUntil([&] { return arrived() > seen; }))
                break;
        }
        // Holds all requests recorded by now, which can be more than count, or fewer if the
        // arrivals stopped. Callers therefore check the size before they index.
        std::vector<json> bodies;
        // The server's order of arrival is kept, and the tests compare it with the order in which
        // the events were raised. A body that is not JSON makes parse throw, which fails the test.
        for (const DevServer::Request &request : server.requestsTo(kEvents))
            bodies.push_back(json::parse(request.body.toStdString()));
        return bodies;
    }

    std::shared_ptr<BehaviorModel> behavior;
};

TEST_F(BehaviorModelTest, EventsWaitForTheConfigurationThenArriveInOrderWithTheHeaders)
{
    // Three events are raised while no configuration is there. They differ in name, so the order
    // in which they are posted later can be checked.
    behavior->clickTabStore();
    behavior->myGameView(5);
    behavior->storePage();
    // Looks before any configuration has been asked for: the events must be held back, not sent
    // with missing settings.
    EXPECT_TRUE(server.requestsTo(kEvents).isEmpty());

    // The callback only stores the thread it ran on; the comparison comes after the wait. The
    // model has to call back on the application's main thread, whichever thread did the request.
    QThread *calledOn = nullptr;
    bool done = false;
    // Asks the model directly and not through configure(), because the thread of the callback
    // matters here.
    behavior->requestConfig([&](ModelResult result, Behavior::BehaviorConfig::Res config) {
        calledOn = QThread::currentThread();
        EXPECT_TRUE(result.ok);
        EXPECT_FALSE(config.telvane_url.empty());
        done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(calledOn, QCoreApplication::instance()->thread());

    // Raised with the configuration in place, yet it must come fourth: a new event may not
    // overtake the three that were waiting.
    behavior->locateClick();
    const std::vector<json> posted = events(4);
    ASSERT_EQ(posted.size(), 4u);
    // The method name and the event name are separate things, so the posted text is compared in
    // full for each position.
    EXPECT_EQ(posted[0]["event"], "click_tab_store");
    EXPECT_EQ(posted[1]["event"], "my_game_view");
    EXPECT_EQ(posted[2]["event"], "store_page");
    EXPECT_EQ(posted[3]["event"], "locate_click");
    // The first request carries an event raised before the configuration came, so it shows that
    // waiting events are also sent with the authentication headers.
    const DevServer::Request first = server.requestsTo(kEvents).first();
    EXPECT_EQ(first.header("X-Content-Type"), "application/json");
    // The values are not fixed by this test, so it asks only that the two headers are filled.
    EXPECT_FALSE(first.header("X-Auth-User").isEmpty());
    EXPECT_FALSE(first.header("X-Auth-Token").isEmpty());
    // The reply status shows that the server accepted the post and did not just record it.
    EXPECT_EQ(first.replyStatus, 200);
}

TEST_F(BehaviorModelTest, TheFiveHundredAndFirstWaitingEventDropsTheOldest)
{
    // Created before the events are raised, because the message about dropping is logged while the
    // queue overflows.
    LogCapture log;
    // The bound is inclusive, so 501 events are raised, e0 to e500. The queue holds 500, and the
    // last one pushes out e0.
    for (int i = 0; i <= 500; ++i)
        behavior->reportEvent("e" + std::to_string(i));
    // The message is expected exactly once for the one event that did not fit.
    EXPECT_EQ(log.count("the oldest are dropped"), 1);
    configure();
    // The queue is posted one event after the other; its head shows what was dropped.
    const std::vector<json> posted = events(3);
    // More than three may have arrived by the time the list is read, so this is a lower bound and
    // not an exact count.
    ASSERT_GE(posted.size(), 3u);
    // With e0 gone the queue starts at e1. Had the newest event been refused instead, e0 would
    // stand here.
    EXPECT_EQ(posted[0]["event"], "e1");
    EXPECT_EQ(posted[1]["event"], "e2");
    EXPECT_EQ(posted[2]["event"], "e3");
}

TEST_F(BehaviorModelTest, AFailedConfigurationCallsBackAndPostsNothing)
{
    // The scripted reply has to be in place before the request goes out, otherwise the server's
    // normal configuration would answer.
    server.script("POST", "/sdk/project_config", apiReply(500));
    // Filled by the callback, so the wait below also proves that a failed request calls back at
    // all.
    std::optional<ModelResult> result;
    behavior->requestConfig([&](ModelResult r, Behavior::BehaviorConfig::Res) { result = r; });
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // The caller is given the server's own status code and not a general failure value.
    EXPECT_EQ(result->code, 500);
    // Raised after the failure. Without a configuration it has to stay unposted, just like an
    // event raised before the first request.
    behavior->storePage();
    // An empty request list proves little if it is read too early. Tasks on the global thread pool
    // are therefore run to their end first, and then the events queued for this thread are
    // delivered.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(server.requestsTo(kEvents).isEmpty());
}

// Every operation: the arguments give the event's name, reporter and fields.
TEST_F(BehaviorModelTest, EveryOperationPostsItsEvent)
{
    // One operation with the event it must post. The rows are raised in table order and compared
    // by position, so a new row can go anywhere as long as it posts exactly one event.
    struct Row
    {
        // Calls the operation with fixed arguments, so the expected fields can be written out as
        // plain values. Most rows use 7 as the id, which makes it easy to find again in the
        // fields.
        std::function<void(BehaviorModel &)> raise;
        // Cannot be derived from the method: krStartGame posts "k6_start_game", tombrilLaunchApp
        // posts "launch_app", and clientUiView keeps its capitals. Spellings such as "repaire_pkg"
        // are compared letter by letter.
        const char *event;
        // "platform" for the general events; the qb806, p731 and t559 operations each report under
        // their own name.
        const char *reporter;
        // Compared as a whole, so an extra key fails as surely as a missing one. An operation
        // without fields must send an empty object, not null. Key spellings count too: the error
        // number is "error_code" for aria2c, "errorcode" for loginFail and "errorCode" for the
        // nubo events.
        json fields;
    };
    // Fields shared by the rows that send the app id together with both channel keys. The empty
    // sub_channel has to be present; leaving the key out would not compare equal.
    const json app7 = {{"app_id", 7}, {"channel", "platform"}, {"sub_channel", ""}};
    // Takes the base by value and returns the changed copy, so app7 itself stays as it is for the
    // other rows.
    const auto with = [](json base, const char *key, json value) {
        base[key] = value;
        return base;
    };
    // is_ssd is expected to be there and false, in contrast to the finish events of the same
    // family, which send no such key.
    const json noSsd = {{"is_ssd", false}};
    // Some operations choose by their arguments. gameExeStartFail with code 0 posts
    // "game_exe_start_success" without event_value; code 5 posts the fail event with event_value
    // 5. installGameResult leaves out an empty reason, a use time of 0 and a null or empty
    // pactch_info. It adds game_channel to the success given "ch", but not to the failure given
    // the same "ch". feedbackButtonClick takes 1 for the game menu and 0 for the navigation bar,
    // and msgDetailShow turns true into "desk" and false into "mymsg".
    const std::vector<Row> rows = {
        {[](BehaviorModel &b) { b.installGameStart(7, -1, -1, false); }, "install_game_start", "platform",
         {{"related_id", 7}, {"download_type", -1}, {"download_scene", -1}, {"download_first_time", false}}},
        {[](BehaviorModel &b) { b.installGameResult(7, 3, true, 1, false, 0, "", 0, nullptr, ""); },
         "install_game_success", "platform",
         {{"event_type", 4}, {"event_value", 0}, {"event_count", 1}, {"related_type", 1}, {"related_id", 7},
          {"download_type", 3}, {"download_scene", 1}, {"download_first_time", false}}},
        {[](BehaviorModel &b) { b.installGameResult(7, 1, false, 2, true, 9, "disk", 30, json{{"p", 1}}, "ch"); },
         "install_game_fail", "platform",
         {{"event_type", 4}, {"event_value", 9}, {"event_count", 1}, {"related_type", 1}, {"related_id", 7},
          {"download_type", 1}, {"download_scene", 2}, {"download_first_time", true}, {"reason", "disk"},
          {"download_use_time", 30}, {"pactch_info", {{"p", 1}}}}},
        {[](BehaviorModel &b) { b.installGameResult(7, 1, true, 1, false, 0, "", 0, json::object(), "ch"); },
         "install_game_success", "platform",
         {{"event_type", 4}, {"event_value", 0}, {"event_count", 1}, {"related_type", 1}, {"related_id", 7},
          {"download_type", 1}, {"download_scene", 1}, {"download_first_time", false}, {"game_channel", "ch"}}},
        {[](BehaviorModel &b) { b.downloadPkgProgress(7, 40, 1024); }, "download_pkg_progress", "platform",
         {{"related_id", 7}, {"progress", 40}, {"speed", 1024}}},
        {[](BehaviorModel &b) { b.downloadPkg(7, 2, 5000, 0); }, "download_pkg", "platform",
         {{"related_id", 7}, {"index", 2}, {"package_size", 5000}, {"download_type", 0}}},
        {[](BehaviorModel &b) { b.downloadProgressStop(7, 3); }, "download_progress_stop", "platform",
         {{"related_id", 7}, {"download_scene", 3}}},
        {[](BehaviorModel &b) { b.downloadModeFallback(7, "1.0", "2.0"); }, "download_mode_fallback", "platform",
         {{"app_id", 7}, {"app_version", "1.0"}, {"update_version", "2.0"}}},
        {[](BehaviorModel &b) { b.gameDownloadStopLongtime(7); }, "game_download_stop_longtime", "platform", {{"related_id", 7}}},
        {[](BehaviorModel &b) { b.unableToAccessPort(); }, "unable_to_access_port", "platform", json::object()},
        {[](BehaviorModel &b) { b.nuboDownloadStart(); }, "nubo_download_start", "platform", json::object()},
        {[](BehaviorModel &b) { b.nuboGameDownloadStart(7); }, "nubo_game_download_start", "platform", {{"related_id", 7}}},
        {[](BehaviorModel &b) { b.newIndexDownloadStart(7); }, "new_index_download_start", "platform", app7},
        {[](BehaviorModel &b) { b.newIndexDownloadFinish(7); }, "new_index_download_finish", "platform", app7},
        {[](BehaviorModel &b) { b.newDiffDownloadStart(7); }, "new_diff_download_start", "platform", app7},
        {[](BehaviorModel &b) { b.newDiffDownloadFinish(7); }, "new_diff_download_finish", "platform", app7},
        {[](BehaviorModel &b) { b.newAssembleStart(7); }, "new_assemble_start", "platform", app7},
        {[](BehaviorModel &b) { b.newAssembleFinish(7); }, "new_assemble_finish", "platform", app7},
        {[](BehaviorModel &b) { b.newAssembleProgress(7, 55); }, "new_assemble_progress", "platform", with(app7, "progress", 55)},
        {[](BehaviorModel &b) { b.newMd5Error(7, "bad"); }, "new_md5_error", "platform", with(app7, "error", "bad")},
        {[](BehaviorModel &b) { b.updateMergeTime(7, 1500); }, "update_merge_time", "platform", {{"app_id", 7}, {"duration", 1500}}},
        {[](BehaviorModel &b) { b.aria2cMissingDetected(); }, "aria2c_missing_detected", "platform", json::object()},
        {[](BehaviorModel &b) { b.aria2cRestoreSuccess(); }, "aria2c_restore_success", "platform", json::object()},
        {[](BehaviorModel &b) { b.aria2cRestoreFail(5, "gone"); }, "aria2c_restore_fail", "platform", {{"error_code", 5}, {"error_msg", "gone"}}},
        {[](BehaviorModel &b) { b.u26DownloadChecksum(1); }, "u26_download_checksum", "platform", {{"state", 1}}},
        {[](BehaviorModel &b) { b.pkgRedownloadCheck(7); }, "pkg_redownload_check", "platform", {{"related_id", 7}}},
        {[](BehaviorModel &b) { b.exitExceptionOnDownloadK204(); }, "exit_exception_on_download_k204", "platform", json::object()},
        {[](BehaviorModel &b) { b.skyDownloadLimit(); }, "sky_download_limit", "platform", json::object()},
        {[](BehaviorModel &b) { b.downloadTipsPageView("unlogin"); }, "download_tips_page_view", "platform", {{"login_status", "unlogin"}}},
        {[](BehaviorModel &b) { b.channelPkgGameBeginDownload(); }, "channel_pkg_game_begin_download", "platform", json::object()},
        {[](BehaviorModel &b) { b.channelPkgGameStartNotLogin(); }, "channel_pkg_game_start_notlogin", "platform", json::object()},
        {[](BehaviorModel &b) { b.reportDownloadGameClick(7); }, "download_game_click", "platform",
         {{"related_id", 7}, {"source", 0}, {"msg_ids", json::array()}}},
        {[](BehaviorModel &b) { b.reportStartGameClick(7, "1.2", "ch"); }, "start_game_click", "platform",
         {{"app_id", 7}, {"app_version", "1.2"}, {"game_channel", "ch"}, {"source", 0}, {"msg_ids", json::array()}}},
        {[](BehaviorModel &b) { b.startGameButtonClick(7); }, "start_game_button_click", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.gameExeStartFail(7, 0); }, "game_exe_start_success", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.gameExeStartFail(7, 5); }, "game_exe_start_fail", "platform", {{"app_id", 7}, {"event_value", 5}}},
        {[](BehaviorModel &b) { b.repairePkg(7); }, "repaire_pkg", "platform", {{"related_id", 7}}},
        {[](BehaviorModel &b) { b.startFix(7); }, "start_fix", "platform", {{"related_id", 7}}},
        {[](BehaviorModel &b) { b.fixSuccess(7); }, "fix_success", "platform", {{"related_id", 7}}},
        {[](BehaviorModel &b) { b.remindDownloadGame(7, 3); }, "remind_download_game", "platform", {{"related_id", 7}, {"rule_id", 3}}},
        {[](BehaviorModel &b) { b.remindContinueDownloadGame(7, 3); }, "remind_continue_download_game", "platform", {{"related_id", 7}, {"rule_id", 3}}},
        {[](BehaviorModel &b) { b.locateClick(); }, "locate_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.locateSuccess(); }, "locate_success", "platform", json::object()},
        {[](BehaviorModel &b) { b.locateFail(); }, "locate_fail", "platform", json::object()},
        {[](BehaviorModel &b) { b.locateAgain(); }, "locate_again", "platform", json::object()},
        {[](BehaviorModel &b) { b.locateFinish(); }, "locate_finish", "platform", json::object()},
        {[](BehaviorModel &b) { b.k204GameRunning(); }, "k204_game_running", "platform", json::object()},
        {[](BehaviorModel &b) { b.krStartGame("ch"); }, "k6_start_game", "platform", {{"game_channel", "ch"}}},
        {[](BehaviorModel &b) { b.orvelK6StartGame(); }, "orvel_k6_start_game", "platform", json::object()},
        {[](BehaviorModel &b) { b.krStartDownloadFirstGame(); }, "k6_start_download_first_game", "platform", noSsd},
        {[](BehaviorModel &b) { b.orvelK6StartDownloadFirstGame(); }, "orvel_k6_start_download_first_game", "platform", noSsd},
        {[](BehaviorModel &b) { b.krStartDownloadFirstGameFinish(); }, "k6_start_download_first_game_finish", "platform", json::object()},
        {[](BehaviorModel &b) { b.orvelK6StartDownloadFirstGameFinish(); }, "orvel_k6_start_download_first_game_finish", "platform", json::object()},
        {[](BehaviorModel &b) { b.krStartDownloadGame(); }, "k6_start_download_game", "platform", json::object()},
        {[](BehaviorModel &b) { b.orvelK6StartDownloadGame(); }, "orvel_k6_start_download_game", "platform", json::object()},
        {[](BehaviorModel &b) { b.krStartDownloadGameFinish("ch"); }, "k6_start_download_game_finish", "platform", {{"game_channel", "ch"}}},
        {[](BehaviorModel &b) { b.orvelK6StartDownloadGameFinish(); }, "orvel_k6_start_download_game_finish", "platform", json::object()},
        {[](BehaviorModel &b) { b.krStartPatch(); }, "k6_start_patch", "platform", noSsd},
        {[](BehaviorModel &b) { b.krPatchFinish(); }, "k6_patch_finish", "platform", json::object()},
        {[](BehaviorModel &b) { b.qb806Install(); }, "Install", "qb806", json::object()},
        {[](BehaviorModel &b) { b.qb806Update(); }, "Update", "qb806", json::object()},
        {[](BehaviorModel &b) { b.qb806Activation(); }, "Activation", "qb806", json::object()},
        {[](BehaviorModel &b) { b.qb806OpenUrl(); }, "open_url", "qb806", json::object()},
        {[](BehaviorModel &b) { b.qb806LauncherInstallGameSuccess(); }, "launcher_install_game_success", "qb806", json::object()},
        {[](BehaviorModel &b) { b.qb806LauncherInstallGameFail(); }, "launcher_install_game_fail", "qb806", json::object()},
        {[](BehaviorModel &b) { b.qb806LauncherUpdateGameSuccess(); }, "launcher_update_game_success", "qb806", json::object()},
        {[](BehaviorModel &b) { b.qb806LauncherUpdateGameFail(); }, "launcher_update_game_fail", "qb806", json::object()},
        {[](BehaviorModel &b) { b.OnQB806Behavior("custom", {{"k", 1}}); }, "custom", "qb806", {{"k", 1}}},
        {[](BehaviorModel &b) { b.p731Update(); }, "update", "p731", json::object()},
        {[](BehaviorModel &b) { b.p731Start(); }, "start", "p731", json::object()},
        {[](BehaviorModel &b) { b.t559EnterGame(); }, "EnterGame", "t559", json::object()},
        {[](BehaviorModel &b) { b.t559LaunchGame(); }, "LaunchGame", "t559", json::object()},
        {[](BehaviorModel &b) { b.t559InstallGame(); }, "InstallGame", "t559", json::object()},
        {[](BehaviorModel &b) { b.loginClick("cc", 2, 1700000000); }, "login_click", "platform",
         {{"cost_code", "cc"}, {"event_type", 2}, {"related_id", 1700000000}}},
        {[](BehaviorModel &b) { b.loginFail(12, "denied", 1700000000); }, "login_fail", "platform",
         {{"errorcode", 12}, {"reason", "denied"}, {"related_id", 1700000000}}},
        {[](BehaviorModel &b) { b.loginDowngrade(); }, "login_downgrade", "platform", json::object()},
        {[](BehaviorModel &b) { b.logoutClick(); }, "logout_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.getTicketFail(7, "u1", 3, 4); }, "get_ticket_fail", "platform",
         {{"app_id", 7}, {"user_id", "u1"}, {"login_type", 3}, {"event_type", 4}}},
        {[](BehaviorModel &b) { b.qrLogin(7); }, "qr_login", "platform", app7},
        {[](BehaviorModel &b) { b.qrLoginSuccess(7); }, "qr_login_success", "platform", app7},
        {[](BehaviorModel &b) { b.lastQrLogin(7); }, "last_qr_login", "platform", app7},
        {[](BehaviorModel &b) { b.lastQrLoginChangeAccount(7); }, "last_qr_login_change_account", "platform", app7},
        {[](BehaviorModel &b) { b.lastQrLoginSuccess(7); }, "last_qr_login_success", "platform", app7},
        {[](BehaviorModel &b) { b.qrLoginNormal(7); }, "qr_login_normal", "platform", app7},
        {[](BehaviorModel &b) { b.qrLoginNormalBackQr(7); }, "qr_login_normal_back_qr", "platform", app7},
        {[](BehaviorModel &b) { b.qrLoginNormalClick(7); }, "qr_login_normal_click", "platform", app7},
        {[](BehaviorModel &b) { b.gameInstallerBindSuccessWindowView(); }, "game_installer_bind_success_window_view", "platform", json::object()},
        {[](BehaviorModel &b) { b.gameInstallerBindFailureWindowView(); }, "game_installer_bind_failure_window_view", "platform", json::object()},
        {[](BehaviorModel &b) { b.gameInstallerLoginWindowView(); }, "game_installer_login_window_view", "platform", json::object()},
        {[](BehaviorModel &b) { b.clickTabStore(); }, "click_tab_store", "platform", json::object()},
        {[](BehaviorModel &b) { b.clientUiView("mygame"); }, "clientUiView", "platform", {{"page_name", "mygame"}}},
        {[](BehaviorModel &b) { b.closeLauncher(); }, "close_launcher", "platform", json::object()},
        {[](BehaviorModel &b) { b.moreGameClick(); }, "more_game_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.storePage(); }, "store_page", "platform", json::object()},
        {[](BehaviorModel &b) { b.pcMyAccountClick(); }, "pc_my_account_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.tombrilLaunchApp(); }, "launch_app", "platform", json::object()},
        {[](BehaviorModel &b) { b.myGameView(7); }, "my_game_view", "platform", {{"related_id", 7}}},
        {[](BehaviorModel &b) { b.myGameViewFromMsgDetail(7, 11); }, "my_game_view", "platform",
         {{"from", "msg_detail"}, {"related_id", 7}, {"msg_id", 11}}},
        {[](BehaviorModel &b) { b.myGameViewFromRuleMsgDesk(7, 12); }, "my_game_view", "platform",
         {{"from", "rule_msg_desk"}, {"related_type", 1}, {"related_id", 7}, {"msg_id", 12}}},
        {[](BehaviorModel &b) { b.pageView("mygame", 7, 1); }, "page_view", "platform",
         {{"page_name", "mygame"}, {"related_id", 7}, {"related_type", 1}}},
        {[](BehaviorModel &b) { b.searchResultView(QStringLiteral("Tärn"), true); }, "search_result_view", "platform",
         {{"keyword", "Tärn"}, {"no_result", true}}},
        {[](BehaviorModel &b) { b.feedbackButtonClick(1); }, "game_menu_feedback_button_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.feedbackButtonClick(0); }, "navigation_bar_feedback_button_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.customerServiceClick(); }, "customer_service_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.footballOpenNewsUrl(); }, "football_open_news_url", "platform", json::object()},
        {[](BehaviorModel &b) { b.gameBannerClick(7, "b9"); }, "game_banner_click", "platform", {{"related_id", 7}, {"banner_id", "b9"}}},
        {[](BehaviorModel &b) { b.msgDetailShow(true, 4); }, "msg_detail_show", "platform", {{"from", "desk"}, {"msg_id", 4}}},
        {[](BehaviorModel &b) { b.msgDetailShow(false, 4); }, "msg_detail_show", "platform", {{"from", "mymsg"}, {"msg_id", 4}}},
        {[](BehaviorModel &b) { b.myMsgView(4); }, "my_msg_view", "platform", {{"msg_id", 4}}},
        {[](BehaviorModel &b) { b.myMsgClick(4); }, "my_msg_click", "platform", {{"msg_id", 4}}},
        {[](BehaviorModel &b) { b.deskMsgView(4); }, "desk_msg_view", "platform", {{"msg_id", 4}}},
        {[](BehaviorModel &b) { b.deskMsgClick(4); }, "desk_msg_click", "platform", {{"msg_id", 4}}},
        {[](BehaviorModel &b) { b.ruleMsgDeskView(6); }, "rule_msg_desk_view", "platform", {{"msg_id", 6}}},
        {[](BehaviorModel &b) { b.ruleMsgDeskClick(6); }, "rule_msg_desk_click", "platform", {{"msg_id", 6}}},
        {[](BehaviorModel &b) { b.gameCrash(7, 2); }, "game_crash", "platform", {{"app_id", 7}, {"crash_type", 2}}},
        {[](BehaviorModel &b) { b.gameCrashView(7); }, "game_crash_view", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.gameCrashClickRepair(7); }, "game_crash_click_repair", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.gameCrashClickFeedback(7); }, "game_crash_click_feedback", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.tarnfellCpuView(7); }, "tarnfell_cpu_view", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.tarnfellCpuClick(7); }, "tarnfell_cpu_click", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.addFriendButtonClick(); }, "add_friend_button_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.friendAvatarButtonClick(); }, "friend_avatar_button_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.acceptFriendButtonClick(); }, "accept_friend_button_click", "platform", json::object()},
        {[](BehaviorModel &b) { b.nuboExpireError(-30104); }, "nubo_expire_error", "platform", {{"errorCode", -30104}}},
        {[](BehaviorModel &b) { b.nuboKillFail(5, true); }, "nubo_kill_fail", "platform", {{"errorCode", 5}, {"master", true}}},
        {[](BehaviorModel &b) { b.nuboGameLaunchFail(7, 404); }, "nubo_game_launch_fail", "platform", {{"app_id", 7}, {"errorCode", 404}}},
        {[](BehaviorModel &b) { b.nuboLaunchFail(7, -1); }, "nubo_launch_fail", "platform", {{"app_id", 7}, {"errorCode", -1}}},
        {[](BehaviorModel &b) { b.nuboTapBlockTip(); }, "nubo_tap_block_tip", "platform", json::object()},
        {[](BehaviorModel &b) { b.nuboInstallStart(7); }, "nubo_install_start", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.nuboInstallFinish(7); }, "nubo_install_finish", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.nuboInstallFail(7, 3); }, "nubo_install_fail", "platform", {{"app_id", 7}, {"errorCode", 3}}},
        {[](BehaviorModel &b) { b.nuboGameInstallStart(7); }, "nubo_game_install_start", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.nuboGameInstallFinish(7); }, "nubo_game_install_finish", "platform", {{"app_id", 7}}},
        {[](BehaviorModel &b) { b.nuboGameInstallFail(7, 3); }, "nubo_game_install_fail", "platform", {{"app_id", 7}, {"errorCode", 3}}},
        {[](BehaviorModel &b) { b.reportEvent("network_detect_feedback_button_click"); },
         "network_detect_feedback_button_click", "platform", json::object()},
    };
    // Fetched first, so the table does not depend on the waiting queue and its limit.
    configure();
    // All rows are raised before anything is read back. The model posts them one after another,
    // which keeps the requests in table order.
    for (const Row &row : rows)
        row.raise(*behavior);
    const std::vector<json> posted = events(rows.size());
    // Stops the test on a different count, since the loop below indexes both lists with the same i
    // and one lost event would shift all rows after it.
    ASSERT_EQ(posted.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The row number is needed because names repeat: "my_game_view" stands in three rows with
        // different fields.
        SCOPED_TRACE(std::string(rows[i].event) + " (row " + std::to_string(i) + ")");
        EXPECT_EQ(posted[i]["event"], rows[i].event);
        EXPECT_EQ(posted[i]["reporter"], rows[i].reporter);
        EXPECT_EQ(posted[i]["fields"], rows[i].fields);
    }
}

TEST_F(BehaviorModelTest, SignInSuccessCountsSecondsSinceItsStart)
{
    configure();
    // Lies 100 seconds in the past, so a duration that was never worked out, and stayed 0, cannot
    // pass.
    const int start = int(QDateTime::currentSecsSinceEpoch()) - 100;
    behavior->loginSuccess(start);
    // at(0) throws if no event arrived, so the test fails here and does not read a missing
    // element.
    const json fields = events(1).at(0)["fields"];
    // The start time itself is sent along as related_id, next to the duration worked out from it.
    EXPECT_EQ(fields["related_id"], start);
    // The clock moves on between the two readings, so the duration is 100 or a little more. The
    // upper limit of 200 leaves room for a slow machine, yet still rules out a plain timestamp.
    EXPECT_GE(fields["event_value"].get<int>(), 100);
    EXPECT_LT(fields["event_value"].get<int>(), 200);
}

TEST_F(BehaviorModelTest, CommonFieldsHaveTheirTypesAndNoSecretIsLoggedOrSent)
{
    // Opened before the configuration is requested, because the reply brings the secrets and their
    // handling could already log them.
    LogCapture log;
    const Behavior::BehaviorConfig::Res config = configure();
    // Searching for a secret says something only if there is a text to search for.
    ASSERT_FALSE(config.project_secret.empty());
    behavior->storePage();
    const json event = events(1).at(0);
    // The time has to be a JSON number; the same digits sent as a string would fail.
    EXPECT_TRUE(event["time"].is_number_integer());
    // Taken from the configuration that was just fetched, so the test does not depend on the name
    // the server hands out.
    EXPECT_EQ(event["project_name"], config.project_name);
    const json common = event["common"];
    // These nine must be strings even when there is nothing to report. A null or a number would
    // fail, whatever it holds.
    for (const char *key : {"device_id", "client_version", "channel", "sub_channel", "os_ver", "cpu", "mac",
                            "screen", "user_id"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(common[key].is_string());
    }
    // A list, because a machine can have several cards or none.
    EXPECT_TRUE(common["gpus"].is_array());
    EXPECT_TRUE(common["memory_mb"].is_number_integer());
    EXPECT_EQ(common["client_version"], "w1.18.40.14");
    // Nobody signs in during this test, and the key must then still be sent, with an empty text.
    EXPECT_EQ(common["user_id"], "");
    // Nine strings, the gpus list and memory_mb make 11, so a common field added to the model must
    // be added here too.
    EXPECT_EQ(common.size(), 11u);

    // The raw text is searched and not the parsed fields, so a secret is found under whatever key
    // it might stand.
    const std::string body = server.requestsTo(kEvents).at(0).body.toStdString();
    // Both values come from the configuration reply: the model needs them for its requests, but
    // neither may show up in the log or in an event's body.
    for (const std::string &secret : {config.project_secret, config.telvane_auth_token}) {
        EXPECT_FALSE(log.contains(secret)) << "logged: " << secret;
        EXPECT_EQ(body.find(secret), std::string::npos) << "sent in the body: " << secret;
    }
}

} // namespace
