// The core's end of a real-name window and the username kept from the game's check-enter, with
// recording real-name windows in place of the compliance windows.
#include "RecordingAasManager.h"
#include "RequestHarness.h"

#include <QJsonArray>

namespace {

class RealnameCoreTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        core.SetRealnameWindowShowers(
            {[this](bool forced, const std::string &text) {
                 opened.push_back(std::string(forced ? "forced:" : "register:") + text);
             },
             [this](const std::string &text) { opened.push_back("guide:" + text); },
             [this](const std::string &address) {
                 opened.push_back("review:" + address);
             },
             [this](int kind, const std::string &text) {
                 opened.push_back("alert" + std::to_string(kind) + ":" + text);
             },
             [this](const std::string &text, int left_seconds) {
                 opened.push_back("rules" + std::to_string(left_seconds) + ":" + text);
             }});
        core.SetAasManager(&manager);
    }
    void TearDown() override
    {
        core.SetAasManager(nullptr);
        core.SetRealnameWindowShowers({});
        core.SetRealnameQueryPending(false);
        RoleTest::TearDown();
    }
    void signInAndStore()
    {
        ASSERT_NO_FATAL_FAILURE(signIn());
        ASSERT_TRUE(SaveDevice(device));
        SetCurrentUser(user);
    }
    // The game configuration cached with the review switch and address.
    void cacheGameConfig(bool review, const QString &address)
    {
        control(QStringLiteral("tolv.config"),
                {{QStringLiteral("name"), QStringLiteral("pc_config")},
                 {QStringLiteral("merge"), true},
                 {QStringLiteral("value"),
                  QJsonObject{{QStringLiteral("aas"),
                               QJsonObject{{QStringLiteral("oversea_review_enabled"), review},
                                           {QStringLiteral("oversea_review_url"), address}}}}}});
        onNetThread([&] {
            GameConfig config;
            std::string error;
            ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
        });
    }
    std::vector<int> slotsCalled()
    {
        std::vector<int> called;
        for (const SlotCall &call : game.calls()) {
            if (call.slot == 7 || call.slot == 11)
                called.push_back(call.slot);
        }
        return called;
    }

    std::vector<std::string> opened;
    RecordingAasManager manager;
    std::vector<std::string> &told = manager.told; // what the anti-addiction manager was told
};

TEST_F(RealnameCoreTest, TheOpenersReachTheInstalledWindows)
{
    core.ShowRealnameRegister(true, "a");
    core.ShowRealnameRegister(false, "b");
    core.ShowRealnameGuide("c");
    core.ShowRealnameReview("https://d.example/");
    core.ShowRealnameAlert(1, "e");
    EXPECT_EQ(opened, (std::vector<std::string>{"forced:a", "register:b", "guide:c",
                                                "review:https://d.example/", "alert1:e"}));
    core.SetRealnameWindowShowers({});
    core.ShowRealnameRegister(true, "nothing installed");
}

TEST_F(RealnameCoreTest, ARegistrationUpdatesTheUserAndOverseasOnesOpenTheReview)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    const struct
    {
        const char *name;
        bool registered, need_aas, outside;
        bool pending;
        std::vector<int> reported;
        std::vector<std::string> opened;
    } cases[] = {
        {"not registered", false, true, true, true, {7}, {}},
        {"mainland", true, false, false, false, {11}, {}},
        {"overseas without a cached configuration", true, true, true, true, {11, 7}, {"review:"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = slotsCalled().size();
        opened.clear();
        core.SetRealnameQueryPending(c.pending);
        core.OnRealnameFormClosed(c.registered, c.need_aas, c.outside);
        const std::vector<int> reported = slotsCalled();
        EXPECT_EQ(std::vector<int>(reported.begin() + long(before), reported.end()), c.reported);
        EXPECT_EQ(opened, c.opened);
    }
    User signedIn;
    ASSERT_TRUE(GetCurrentUser(signedIn));
    EXPECT_EQ(told, (std::vector<std::string>{signedIn.id + ":0:1", signedIn.id + ":1:0", signedIn.id + ":1:1"}))
        << "the manager hears of every close";
    EXPECT_EQ(game.callsOf(7).front().arguments, std::vector<std::string>{"2"});
    EXPECT_EQ(game.callsOf(7).back().arguments, std::vector<std::string>{"1"});
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.realname_status, 1);
    EXPECT_TRUE(current.need_aas);

    ASSERT_NO_FATAL_FAILURE(cacheGameConfig(true, QStringLiteral("https://review.example/提交")));
    opened.clear();
    core.OnRealnameFormClosed(true, false, true);
    EXPECT_EQ(opened, std::vector<std::string>{"review:https://review.example/提交"});
    opened.clear();
    core.OnRealnameFormClosed(true, false, false);
    EXPECT_TRUE(opened.empty()) << "mainland";
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_FALSE(current.need_aas);
}

TEST_F(RealnameCoreTest, TheRulesWindowTakesTheRealnameHeaderBeforeTheRules)
{
    control(QStringLiteral("tolv.config"),
            {{QStringLiteral("name"), QStringLiteral("common")},
             {QStringLiteral("merge"), true},
             {QStringLiteral("value"),
              QJsonObject{{QStringLiteral("aas"),
                           QJsonObject{{QStringLiteral("rules_detail"), QStringLiteral("规则")},
                                       {QStringLiteral("invalid_realname_rule_header"),
                                        QStringLiteral("未实名")}}}}}});
    control(QStringLiteral("tolv.config"),
            {{QStringLiteral("name"), QStringLiteral("pc_config")},
             {QStringLiteral("merge"), true},
             {QStringLiteral("value"),
              QJsonObject{{QStringLiteral("aas"), QJsonObject{{QStringLiteral("show_detail"), 1}}}}}});
    onNetThread([&] {
        GameConfig config;
        std::string error;
        ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
    });
    core.ShowAasRuleDetails(false, 30);
    core.ShowAasRuleDetails(true, 20);
    EXPECT_EQ(opened, (std::vector<std::string>{"rules30:规则", "rules20:未实名\n\n规则"}));
    EXPECT_EQ(game.callsOf(24).size(), 2u);
}

TEST_F(RealnameCoreTest, TheRefreshAppliesOnlyAChangedStatusAndSignsOutAnExpiredLogin)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    const auto refresh = [this] {
        core.PostAasRuleDetailsClosed();
        onNetThread([] {}); // the refresh has run
        drainUiThread();
    };
    User own = user;
    own.login_channel = "tolv";
    own.realname_status = 1;
    SetCurrentUser(own);
    refresh();
    EXPECT_TRUE(told.empty()) << "another channel is not refreshed";

    own.login_channel = "orlimar";
    SetCurrentUser(own);
    refresh();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind(own.id + ":1:", 0), 0u) << told[0];
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.realname_status, 0) << "the service's status";
    refresh();
    EXPECT_EQ(told.size(), 1u) << "an unchanged status changes nothing";
    EXPECT_TRUE(game.callsOf(2).empty());

    current.token = "expired-token";
    SetCurrentUser(current);
    refresh();
    EXPECT_EQ(game.callsOf(2).size(), 1u) << "1306 signs out";
    EXPECT_FALSE(GetCurrentUser(current));
}

TEST_F(RealnameCoreTest, WithoutASignedInUserOnlyTheAskedResultIsReported)
{
    ClearCurrentUser();
    core.SetRealnameQueryPending(true);
    core.OnRealnameFormClosed(true, true, false);
    core.OnRealnameFormClosed(true, true, false);
    EXPECT_EQ(slotsCalled(), std::vector<int>{7}) << "the mark is cleared by the first report";
    EXPECT_EQ(told, (std::vector<std::string>{":1:1", ":1:1"}));
    EXPECT_EQ(game.callsOf(7).back().arguments, std::vector<std::string>{"1"});
}

TEST_F(RealnameCoreTest, CheckEnterKeepsTheUsernameBesideTheLastText)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    Tolv::CTolv_Interface *facade = Tolv::CTolv_Interface::Create_Interface();
    facade->CheckEnterWithSn("sn-1", 7, "uid-1", "玩家一", 1, "text-1");
    EXPECT_EQ(core.GetCheckEnterUsername(), "玩家一");
    EXPECT_EQ(core.GetCheckEnterText(), "text-1");
    facade->CheckEnterWithSn("sn-2", 7, "uid-2", nullptr, 0, nullptr);
    EXPECT_EQ(core.GetCheckEnterUsername(), "玩家一") << "a missing text keeps the last one";
    EXPECT_EQ(core.GetCheckEnterText(), "text-1");
    facade->CheckEnterWithSn("sn-3", 7, "uid-3", "", 0, "");
    EXPECT_EQ(core.GetCheckEnterUsername(), "");
    EXPECT_EQ(core.GetCheckEnterText(), "");
}

} // namespace
