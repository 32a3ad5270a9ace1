// The end of every login over the signed-in game: the LoginFinishInfo the game receives and the
// log lines beside it, the "login_done" record, the welcome tip, the hand-over to the
// anti-addiction manager, the logout and the end of a check-enter.
#include "RecordingAasManager.h"
#include "SignedInFixture.h"

#include <QJsonDocument>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Slot 1's record, every field copied; a null text stays distinguishable from an empty one.
struct FinishRecord
{
    int code = -1;
    std::vector<std::optional<std::string>> texts; // uid ... extInfo, then selected_platform
    int isNeedAAS = -1;
    int realnameStatus = -1;
    int rememberAccount = -1;
    int rememberPassword = -1;
    int mobileBindStatus = -1;
    int loginMode = -1;
    int uiLessLogin = -1;
};

class FinishRecordingGame : public FakeGame
{
public:
    void onLoginFinish(int code, const Tolv::LoginFinishInfo *info) override
    {
        FakeGame::onLoginFinish(code, info);
        const auto text = [](const char *value) {
            return value ? std::optional<std::string>(value) : std::nullopt;
        };
        FinishRecord record;
        record.code = code;
        record.texts = {text(info->uid),
                        text(info->deviceId),
                        text(info->token),
                        text(info->type),
                        text(info->originGuestUid),
                        text(info->nickname),
                        text(info->avatarUrl),
                        text(info->loginChannel),
                        text(info->extInfo),
                        text(info->selected_platform)};
        record.isNeedAAS = info->isNeedAAS;
        record.realnameStatus = info->realnameStatus;
        record.rememberAccount = info->rememberAccount;
        record.rememberPassword = info->rememberPassword;
        record.mobileBindStatus = info->mobileBindStatus;
        record.loginMode = info->loginMode;
        record.uiLessLogin = info->uiLessLogin;
        records.push_back(record);
    }
    std::vector<FinishRecord> records; // UI thread
};

class LoginResultTest : public SignedInTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SignedInTest::SetUp());
        // The recording game becomes the callback object.
        ASSERT_TRUE(core.Init(kGameId, kUdid, "channel", "reserved", kJfGameId, &finishes, 0));
        clearLoggedLines();
    }
    void TearDown() override
    {
        core.SetAasManager(nullptr);
        SignedInTest::TearDown();
    }
    void deliver(LoginCallbackParams result)
    {
        core.DeliverLoginResult(std::move(result));
        ASSERT_TRUE(pump([&] { return finishes.records.size() == reported + 1; }));
        ++reported;
    }
    LoginCallbackParams success(const User &signedIn)
    {
        LoginCallbackParams result;
        result.user = signedIn;
        result.login_mode = 3;
        result.second_value = 1;
        return result;
    }
    // The "login_done" records so far, in order.
    std::vector<QJsonObject> loginDone()
    {
        drainUiThread();
        std::vector<QJsonObject> done;
        for (const SlotCall &call : finishes.callsOf(25)) {
            const QJsonObject record
                = QJsonDocument::fromJson(QByteArray::fromStdString(call.arguments[1])).object();
            if (call.arguments[0] == "channel_login_flow"
                && record[QStringLiteral("event_name")] == QStringLiteral("login_done"))
                done.push_back(record);
        }
        return done;
    }

    FinishRecordingGame finishes;
    std::size_t reported = 0;
};

} // namespace

TEST_F(LoginResultTest, ASuccessFillsEveryFieldAndLogsEachWithTheTokenMasked)
{
    User signedIn = user;
    signedIn.nickname = "勇者";
    signedIn.avatar = "https://example.org/a.png";
    signedIn.login_channel = "orlimar";
    signedIn.pc_ext_info = R"({"src_client_type":1})";
    signedIn.origin_guest_uid = "guest-7";
    signedIn.login_type = 7;
    signedIn.need_aas = true;
    signedIn.realname_status = 2;
    signedIn.mobile_bind_status = 1;
    User remembered = signedIn;
    ASSERT_TRUE(SaveRecentUser(remembered, true));
    LoginCallbackParams result = success(signedIn);
    result.platform_selected = "pc";
    ASSERT_NO_FATAL_FAILURE(deliver(result));

    const FinishRecord &record = finishes.records.back();
    EXPECT_EQ(record.code, 0);
    const std::vector<std::optional<std::string>> expected = {signedIn.id,
                                                              device.id,
                                                              signedIn.token,
                                                              "7",
                                                              "guest-7",
                                                              "勇者",
                                                              "https://example.org/a.png",
                                                              "orlimar",
                                                              R"({"src_client_type":1})",
                                                              "pc"};
    EXPECT_EQ(record.texts, expected);
    EXPECT_EQ(record.isNeedAAS, 1);
    EXPECT_EQ(record.realnameStatus, 1);
    EXPECT_EQ(record.rememberAccount, 1);
    EXPECT_EQ(record.rememberPassword, 1);
    EXPECT_EQ(record.mobileBindStatus, 1);
    EXPECT_EQ(record.loginMode, 3);
    EXPECT_EQ(record.uiLessLogin, 1);
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.platform_selected, "pc");

    const std::string masked(signedIn.token.size(), 'x');
    for (const std::string &line :
         {"uid [" + signedIn.id + "]", "device id [" + device.id + "]", std::string("type [7]"),
          std::string("originGuestUid [guest-7]"), std::string("nickname [勇者]"),
          std::string("avatarUrl [https://example.org/a.png]"),
          std::string("loginChannel [orlimar]"), std::string("isNeedAAS [1]"),
          std::string("realnameStatus [1]"), std::string("loginMode[3]"),
          std::string("mobileBindStatus [1]"), std::string("rememberAccount[1]"),
          std::string("rememberPassword [1]"), "token [" + masked + "]",
          std::string(R"(extInfo [{"src_client_type":1}])"), std::string("selected_platform [pc]"),
          std::string("imp onLoginFinish, code [0]")})
        EXPECT_TRUE(logged(line)) << line;
    for (const std::string &line : loggedLines())
        EXPECT_EQ(line.find(signedIn.token), std::string::npos) << line;
    const std::vector<QJsonObject> done = loginDone();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0][QStringLiteral("status")].toInt(-1), 0);
    const QJsonObject event = done[0][QStringLiteral("event_data")].toObject();
    EXPECT_EQ(event[QStringLiteral("result")].toInt(-1), 0);
    EXPECT_EQ(event[QStringLiteral("code")].toInt(-1), 0);
}

TEST_F(LoginResultTest, AFailureCarriesEmptyTextsTypeZeroAndNoPlatform)
{
    struct Row
    {
        int code;
        int status;
    };
    for (const Row &row : {Row{1, 1}, Row{25, 10}}) {
        clearLoggedLines();
        core.CallbackLoginFailed(row.code, "refused");
        ASSERT_TRUE(pump([&] { return finishes.records.size() == reported + 1; }));
        ++reported;
        const FinishRecord &record = finishes.records.back();
        EXPECT_EQ(record.code, row.code);
        const std::vector<std::optional<std::string>> expected
            = {"", device.id, "", "0", "", "", "", "", "", std::nullopt};
        EXPECT_EQ(record.texts, expected) << row.code;
        EXPECT_EQ(record.loginMode, 0);
        EXPECT_FALSE(logged("uid [")) << "no field lines for a failure";
        const std::vector<QJsonObject> done = loginDone();
        ASSERT_FALSE(done.empty());
        EXPECT_EQ(done.back()[QStringLiteral("status")].toInt(), row.status) << row.code;
        const QJsonObject event = done.back()[QStringLiteral("event_data")].toObject();
        EXPECT_EQ(event[QStringLiteral("result")].toInt(), 1);
        EXPECT_EQ(event[QStringLiteral("code")].toInt(), row.code);
        EXPECT_EQ(event[QStringLiteral("login_type")].toString(), QStringLiteral("unknown"));
    }
}

TEST_F(LoginResultTest, TheWelcomeTipNamesTheNicknameElseTheClientUserName)
{
    std::vector<std::string> tips;
    core.SetWelcomeTipShower([&](const std::string &name, bool) {
        tips.push_back(name + "|slot1=" + std::to_string(finishes.records.size()));
    });
    const bool on = true;
    core.SetOption("tolv_option_show_welcome_tip", &on);
    struct Row
    {
        const char *name;
        const char *nickname;
        int code;
        int suppress;
        std::vector<std::string> tips;
    };
    const Row rows[] = {
        {"the nickname", "勇者", 0, 0, {"勇者|slot1=0"}},
        {"the client user name", "", 0, 0, {"player|slot1=1"}},
        {"suppressed", "勇者", 0, 1, {}},
        {"a failure shows none", "勇者", 25, 0, {}},
    };
    for (const Row &row : rows) {
        tips.clear();
        LoginCallbackParams result = success(user);
        result.user.nickname = row.nickname;
        result.user.client_username = "player";
        result.code = row.code;
        result.skip_welcome_tip = row.suppress;
        ASSERT_NO_FATAL_FAILURE(deliver(result));
        EXPECT_EQ(tips, row.tips) << row.name << ": the tip comes before slot 1";
    }

    // The game's own call; a null name is an empty one.
    tips.clear();
    Tolv::CTolv_Interface *facade = Tolv::CTolv_Interface::Create_Interface();
    facade->ShowWelcomeTip("玩家");
    facade->ShowWelcomeTip(nullptr);
    EXPECT_EQ(tips, (std::vector<std::string>{"玩家|slot1=4", "|slot1=4"}));
}

TEST_F(LoginResultTest, AnOwnChannelUserWithoutAntiAddictionStopsTheManager)
{
    RecordingAasManager manager;
    manager.launched = false;
    core.SetAasManager(&manager);
    std::vector<std::string> &calls = manager.calls;
    struct Row
    {
        const char *channel;
        bool needAas;
        const char *last;
    };
    const Row rows[] = {{"orlimar", false, "stop"},
                        {"orlimar", true, "start"},
                        {"wechat", false, "start"},
                        {"", false, "start"}};
    for (const Row &row : rows) {
        calls.clear();
        LoginCallbackParams result = success(user);
        result.user.login_channel = row.channel;
        result.user.need_aas = row.needAas;
        result.user.realname_verify_status = 2;
        ASSERT_NO_FATAL_FAILURE(deliver(result));
        ASSERT_FALSE(calls.empty()) << row.channel;
        EXPECT_EQ(calls.back(), row.last) << row.channel << " " << row.needAas;
        EXPECT_EQ(calls.front(), "user " + user.id);
    }
    EXPECT_TRUE(logged("aas [stop]"));
    EXPECT_TRUE(logged("aas start(3rd party)"));
    EXPECT_EQ(manager.launches, 1) << "launched by the first login only";
    const std::vector<std::string> last = {"user " + user.id,
                                           "window " + std::to_string(gameWindow.Handle()),
                                           "dpi 96", "realname 2", "start"};
    EXPECT_EQ(calls, last);
}

TEST_F(LoginResultTest, LogoutReportsTheUserOrAnEmptyUidThenQuitsTheRole)
{
    std::vector<std::string> order;
    RecordingAasManager manager;
    manager.roleQuit = [&] {
        order.push_back("role quit after " + std::to_string(finishes.callsOf(2).size()));
    };
    core.SetAasManager(&manager);

    core.Logout(true);
    core.Logout(true);
    const std::vector<SlotCall> logouts = finishes.callsOf(2);
    ASSERT_EQ(logouts.size(), 2u);
    EXPECT_EQ(logouts[0].arguments[0], user.id);
    EXPECT_EQ(logouts[1].arguments[0], "") << "nobody signed in";
    EXPECT_EQ(order, (std::vector<std::string>{"role quit after 1", "role quit after 2"}));
    User current;
    EXPECT_FALSE(GetCurrentUser(current));
}

TEST_F(LoginResultTest, ARefusedCheckEnterLogsOutWithoutSlot2)
{
    struct Row
    {
        const char *name;
        bool allowed;
        int disableGuide;
        std::vector<std::string> slot12;
        bool signedIn;
    };
    int guides = 0;
    core.SetCheckEnterGuide([&](std::function<void()> done) {
        ++guides;
        done();
        return true;
    });
    const Row rows[] = {
        {"allowed, the guide first", true, 0, {"true", "0"}, true},
        {"allowed, the guide turned off", true, 1, {"true", "0"}, true},
        {"refused", false, 0, {"false", "7"}, false},
    };
    int expectedGuides = 0;
    for (const Row &row : rows) {
        core.SetOption("tolv_option_disable_mobile_login_guide_after_checkenter",
                       &row.disableGuide);
        const std::size_t before = finishes.callsOf(12).size();
        core.OnCheckEnterFinished(row.allowed, row.allowed ? 0 : 7);
        ASSERT_EQ(finishes.callsOf(12).size(), before + 1) << row.name;
        EXPECT_EQ(finishes.callsOf(12).back().arguments, row.slot12) << row.name;
        expectedGuides += row.allowed && !row.disableGuide;
        EXPECT_EQ(guides, expectedGuides) << row.name;
        User current;
        EXPECT_EQ(GetCurrentUser(current), row.signedIn) << row.name;
    }
    EXPECT_TRUE(finishes.callsOf(2).empty()) << "the refusal's logout is not reported";
}

// The export's guide reports its end at slot 27 (type 2) on the game's thread: when the guide
// window closes on its own thread, or at once when it does not start.
TEST_F(LoginResultTest, TheMobileLoginGuideReportsItsEndOnTheGamesThread)
{
    std::function<void()> closeGuide;
    struct Row
    {
        const char *name;
        bool installed;
        bool starts;
    };
    const Row rows[] = {{"no guide installed", false, false},
                        {"the guide does not start", true, false},
                        {"the guide closes on its own thread", true, true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        core.SetCheckEnterGuide(row.installed ? CTolvImp::CheckEnterGuide(
                                    [&, starts = row.starts](std::function<void()> closed) {
                                        closeGuide = std::move(closed);
                                        return starts;
                                    })
                                              : CTolvImp::CheckEnterGuide());
        const std::size_t before = finishes.callsOf(27).size();
        core.MobileLoginGuide();
        if (row.starts) {
            drainUiThread();
            EXPECT_EQ(finishes.callsOf(27).size(), before) << "not before the guide closes";
            std::thread(closeGuide).join();
        }
        ASSERT_TRUE(pump([&] { return finishes.callsOf(27).size() == before + 1; }));
        EXPECT_EQ(finishes.callsOf(27).back().arguments, (std::vector<std::string>{"2", ""}));
        EXPECT_EQ(finishes.callsOf(27).back().thread, std::this_thread::get_id());
    }
    core.SetCheckEnterGuide({});
}
