// The user centre against the account-and-payment role: the entry list, the red dots, copying
// the names, the close codes and their order against the logout, the outgoing addresses, and the
// bind-mobile hand-off with a scripted module.
#include "RequestHarness.h"

#include "FormTestSupport.h"
#include "SaveShot.h"
#include "bind_mobile_impl.h"
#include "container.h"
#include "mobile_login_update_impl.h"
#include "notice_wnd.h"
#include "rich_text.h"
#include "usercenter_form.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <optional>

namespace {

using namespace Tolv_DuiLib;

// The bind-mobile module's stand-in: it keeps the host's callback and copies of what the host
// opened it with, and the test plays the window through the callback.
class ScriptedBindMobile : public Tolv::ITolvBindMobile
{
public:
    struct Opened
    {
        std::uintptr_t owner = 0;
        int scene = 0;
        std::vector<std::optional<std::string>> texts; // the eight texts, null as nullopt
        std::vector<int> numbers;                      // guide type, skip, from centre, state
        bool offerSwitch = false;
        bool faceAvailable = false;
    };

    bool Init(const Tolv::BindMobileInitParams &params) override
    {
        callback = params.callback;
        gameId = params.game_id ? params.game_id : "";
        appMode = params.app_mode;
        return callback != nullptr;
    }
    void Open(std::uintptr_t owner, std::int32_t scene,
              const Tolv::BindMobileOpenParams &p) override
    {
        const auto text = [](const char *t) {
            return t ? std::optional<std::string>(t) : std::nullopt;
        };
        Opened o;
        o.owner = owner;
        o.scene = scene;
        o.texts = {text(p.user_id),   text(p.chl_verify_str),     text(p.login_channel),
                   text(p.app_channel), text(p.role_id),          text(p.host_id),
                   text(p.forceupdate_ticket), text(p.ticket)};
        o.numbers = {p.guide_type, p.skip_delay, p.from_user_center, p.login_switch_state};
        o.offerSwitch = p.offer_login_switch;
        o.faceAvailable = p.face_verify_available;
        opened.push_back(o);
    }

    Tolv::TolvBindMobileCallback *callback = nullptr;
    std::string gameId;
    int appMode = 0;
    std::vector<Opened> opened;
};

// What the window's completions received.
struct Completion
{
    int calls = 0;
    int code = -100;
    std::string message;
    int state = -100;
    std::string ticket;
};

void OnSwitchDone(void *context, std::int32_t code, const char *message, std::int32_t state)
{
    auto *done = static_cast<Completion *>(context);
    ++done->calls;
    done->code = code;
    done->message = message ? message : "";
    done->state = state;
}

void OnFaceDone(void *context, std::int32_t code, const char *message, const char *ticket)
{
    auto *done = static_cast<Completion *>(context);
    ++done->calls;
    done->code = code;
    done->message = message ? message : "";
    done->ticket = ticket ? ticket : "";
}

using formtest::NoticeAnswerer;

class UserCenterTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        // The mobile-login update's own module (made at init when the login library is there)
        // is not the user centre's.
        MobileLoginUpdateImpl::GetInstance();
        TolvBindMobileImpl::SetFactory([this] {
            auto *module = new ScriptedBindMobile;
            module_ = module;
            return module;
        });
        const std::uintptr_t window = gameWindow.Handle();
        core.SetOption("tolv_option_parent_hwnd", &window);
        ASSERT_NO_FATAL_FAILURE(signInOnCoreDevice());
    }
    void TearDown() override
    {
        if (form() && form()->GetHWND())
            form()->CloseForm(1);
        tkit::PumpPostedMessages(0);
        TolvBindMobileImpl::SetFactory({});
        RoleTest::TearDown();
    }

    // The player signed in by SMS on the core's own device, as the current user.
    void signInOnCoreDevice()
    {
        onNetThread([&] {
            std::string error;
            ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
        });
        signInBySms();
        SetCurrentUser(user);
    }
    // The current user with `change` applied.
    void changeUser(const std::function<void(User &)> &change)
    {
        change(user);
        SetCurrentUser(user);
    }
    // The game configuration the role gives (a reply of the whole "pc_config").
    void setGameConfig(const QJsonObject &login, bool allowRlStatus = true)
    {
        control(QStringLiteral("tolv.config"),
                {{QStringLiteral("name"), QStringLiteral("pc_config")},
                 {QStringLiteral("value"),
                  QJsonObject{{QStringLiteral("login"), login},
                              {QStringLiteral("mobile_related_login"),
                               QJsonObject{{QStringLiteral("allow_update_rl_status"),
                                            allowRlStatus}}},
                              {QStringLiteral("version_id"), 7}}}});
        fetchGameConfig();
    }
    // The game configuration as the sign-in leaves it in the core's session.
    void fetchGameConfig()
    {
        onNetThread([&] {
            GameConfig config;
            std::string error;
            ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
        });
    }

    // Opens the user centre as the game does and waits for its user page.
    void openUserCenter(int style = 0)
    {
        core.UserCenter(0, style);
        ASSERT_NE(form(), nullptr);
        ASSERT_TRUE(pump([&] {
            auto *tab = dynamic_cast<CTabLayoutUI *>(find(QStringLiteral("maintab")));
            return !form()->GetHWND() || (tab && tab->GetCurSel() == 1);
        }));
        ASSERT_NE(form()->GetHWND(), 0u);
    }
    static UserCenterForm *form() { return LastUserCenter(); }
    CControlUI *find(const QString &name)
    {
        return form() ? form()->GetPaintManager().FindControl(name) : nullptr;
    }
    // The keys of the shown entries, in order.
    QStringList entryKeys()
    {
        QStringList keys;
        auto *list = dynamic_cast<CContainerUI *>(find(QStringLiteral("usercenter_btn_container")));
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CControlUI *payload = form()->GetPaintManager().FindSubControlByName(
                list->GetItemAt(i), QStringLiteral("usercenter_btn_payload"));
            if (payload)
                keys.append(payload->GetUserData());
        }
        return keys;
    }
    CControlUI *entryPart(const QString &key, const QString &part)
    {
        auto *list = dynamic_cast<CContainerUI *>(find(QStringLiteral("usercenter_btn_container")));
        CPaintManagerUI &pm = form()->GetPaintManager();
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CControlUI *payload = pm.FindSubControlByName(list->GetItemAt(i),
                                                          QStringLiteral("usercenter_btn_payload"));
            if (payload && payload->GetUserData() == key)
                return pm.FindSubControlByName(list->GetItemAt(i), part);
        }
        return nullptr;
    }
    void click(CControlUI *control)
    {
        ASSERT_NE(control, nullptr);
        control->Activate();
    }
    // The calls of the `wanted` slots that the game received, in order.
    std::vector<std::pair<int, std::string>> slotsOf(std::initializer_list<int> wanted)
    {
        std::vector<std::pair<int, std::string>> seen;
        for (const SlotCall &call : game.calls()) {
            if (std::find(wanted.begin(), wanted.end(), call.slot) != wanted.end())
                seen.emplace_back(call.slot, call.arguments.empty() ? "" : call.arguments[0]);
        }
        return seen;
    }
    std::string userCenterPath() const
    {
        return "/tolv/games/" + std::string(kGameId) + "/devices/" + device.id + "/users/"
               + user.id + "/user_center";
    }
    QByteArray failure(int code, const char *reason)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("code"), code},
                                         {QStringLiteral("reason"), QString::fromUtf8(reason)}})
            .toJson(QJsonDocument::Compact);
    }

    formtest::GameWindow gameWindow;
    ScriptedBindMobile *module_ = nullptr;
};

TEST_F(UserCenterTest, OtherChannelSeesTheBuiltInEntriesAtOnce)
{
    openUserCenter();
    EXPECT_EQ(entryKeys(), QStringList{QStringLiteral("_payload_switchaccount")});
    EXPECT_TRUE(server.requestsTo(QByteArray::fromStdString(userCenterPath())).isEmpty());
    // One entry: the list shrinks to it, without the padding and the fade.
    EXPECT_EQ(find(QStringLiteral("usercenter_btn_container"))->GetFixedHeight(), 60);
    EXPECT_FALSE(find(QStringLiteral("usercenter_btn_padding"))->IsVisible());
    EXPECT_FALSE(find(QStringLiteral("usercenter_btn_mask"))->IsVisible());
    EXPECT_EQ(find(QStringLiteral("usercenter_clientusername"))->GetText(),
              QString::fromStdString(user.client_username.empty() ? "渠道用户"
                                                                  : user.client_username));
}

struct BuiltinCase
{
    const char *name;
    int logoutStyle;
    bool logoutBan;
    int optionBan;
    bool switchPlatformBan;
    QStringList keys;
};

class BuiltinEntriesTest : public UserCenterTest, public ::testing::WithParamInterface<BuiltinCase>
{};

TEST_P(BuiltinEntriesTest, ConfigurationDecidesTheBuiltInEntries)
{
    const BuiltinCase &c = GetParam();
    setGameConfig({{QStringLiteral("logout_style"), c.logoutStyle},
                   {QStringLiteral("logout_ban"), c.logoutBan},
                   {QStringLiteral("switch_platform_ban"), c.switchPlatformBan}});
    formtest::ScopedIntOption ban("tolv_option_usercenter_logout_ban", c.optionBan);
    openUserCenter();
    EXPECT_EQ(entryKeys(), c.keys);
    const bool empty = c.keys.isEmpty();
    EXPECT_EQ(find(QStringLiteral("usercenter_btn_container"))->IsVisible(), !empty);
    EXPECT_EQ(find(QStringLiteral("usercenter_empty_menus_tips"))->IsVisible(), empty);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuiltinEntriesTest,
    ::testing::Values(
        BuiltinCase{"switch", 1, false, 0, false, {QStringLiteral("_payload_switchaccount")}},
        BuiltinCase{"logout_style_2", 2, false, 0, false, {QStringLiteral("_payload_logout")}},
        BuiltinCase{"logout_ban", 1, true, 0, false, {}},
        BuiltinCase{"option_ban", 2, false, 1, true, {}}),
    [](const ::testing::TestParamInfo<BuiltinCase> &info) { return info.param.name; });

TEST_F(UserCenterTest, OwnChannelListsTheConfiguredEntriesWithRedDots)
{
    changeUser([](User &u) {
        u.login_channel = "orlimar";
        u.user_center_clicked_entry.clear();
    });
    control(QStringLiteral("tolv.config"),
            {{QStringLiteral("name"), QStringLiteral("user_center")},
             {QStringLiteral("value"),
              QJsonArray{
                  QJsonObject{{"key", "account"}, {"name", "账号管理"}, {"status", 1},
                              {"updates", QJsonObject{{"enabled", true}, {"version", 2}}}},
                  QJsonObject{{"key", "mail"}, {"name", "邮箱"}, {"status", 1}},
                  QJsonObject{{"key", "hidden"}, {"name", "隐藏"}, {"status", 2}},
                  QJsonObject{{"key", "pelv_mobile_mail"}, {"name", "手机邮箱"}, {"status", 1},
                              {"updates", QJsonObject{{"enabled", true}, {"version", 0}}}},
                  QJsonObject{{"key", "privacy_agreement"}, {"name", "隐私"}, {"status", 1}},
                  QJsonObject{{"key", "bind_mobile"}, {"name", "绑定手机"}, {"status", 1}},
              }}});
    openUserCenter();
    EXPECT_EQ(entryKeys(),
              (QStringList{"_payload_switchaccount", "account", "pelv_mobile_mail",
                           "privacy_agreement", "bind_mobile"}));
    // Four or more keep the layout's height and scroll.
    EXPECT_EQ(find(QStringLiteral("usercenter_btn_container"))->GetFixedHeight(), 233);
    EXPECT_EQ(entryPart("privacy_agreement", "usercenter_btn_icon")->GetBkImage(),
              QStringLiteral("img/usercenter_privacy.png"));

    CControlUI *accountDot = entryPart("account", "usercenter_reddot");
    CControlUI *mailDot = entryPart("pelv_mobile_mail", "usercenter_reddot");
    ASSERT_TRUE(accountDot && mailDot);
    EXPECT_TRUE(accountDot->IsVisible());
    EXPECT_TRUE(mailDot->IsVisible());
    EXPECT_FALSE(entryPart("privacy_agreement", "usercenter_reddot")->IsVisible());

    // A click clears the dot and remembers the version seen; the mobile mail keeps its record.
    click(entryPart("account", "usercenter_btn_payload"));
    EXPECT_FALSE(accountDot->IsVisible());
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    ASSERT_EQ(current.user_center_clicked_entry.size(), 1u);
    EXPECT_EQ(current.user_center_clicked_entry[0].key, "account");
    EXPECT_EQ(current.user_center_clicked_entry[0].version, 2);
    click(entryPart("pelv_mobile_mail", "usercenter_btn_payload"));
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.user_center_clicked_entry.size(), 1u);
}

TEST_F(UserCenterTest, NameClicksShowTheIdOnTheFifthAndTheNameOnTheTenth)
{
    changeUser([](User &u) {
        u.login_type = 1;
        u.client_username = "player@example.org";
    });
    openUserCenter();
    CControlUI *name = find(QStringLiteral("usercenter_clientusername"));
    for (int i = 0; i < 4; ++i)
        click(name);
    EXPECT_EQ(name->GetText(), QStringLiteral("player@example.org"));
    click(name);
    EXPECT_EQ(name->GetText(), QString::fromStdString(user.id));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromStdString(user.id));
    EXPECT_TRUE(find(QStringLiteral("toastwrapper"))->IsVisible());
    EXPECT_EQ(find(QStringLiteral("toast"))->GetText(), QStringLiteral("已复制到剪贴板"));
    for (int i = 0; i < 5; ++i)
        click(name);
    EXPECT_EQ(name->GetText(), QStringLiteral("player@example.org"));
}

TEST_F(UserCenterTest, CopyButtonCopiesOnlyAPlainAccountName)
{
    struct Case
    {
        int loginType;
        const char *name;
        bool enabled;
    };
    const Case cases[] = {{1, "player@example.org", true}, {7, "138****1001", false},
                          {1, "pl***@example.org", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        changeUser([&c](User &u) {
            u.login_type = c.loginType;
            u.client_username = c.name;
        });
        openUserCenter();
        CControlUI *copy = find(QStringLiteral("usercenter_btn_copy_username"));
        EXPECT_EQ(copy->IsEnabled(), c.enabled);
        if (c.enabled) {
            click(copy);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(c.name));
            EXPECT_EQ(find(QStringLiteral("toast"))->GetText(), QStringLiteral("复制成功"));
        }
        form()->CloseForm(1);
        ASSERT_TRUE(pump([&] { return !core.IsFormVisible(); }));
    }
}

TEST_F(UserCenterTest, CloseButtonReportsZero)
{
    openUserCenter();
    click(find(QStringLiteral("closebtn")));
    ASSERT_TRUE(pump([&] { return !game.callsOf(15).empty(); }));
    EXPECT_EQ(slotsOf({2, 15}), (std::vector<std::pair<int, std::string>>{{15, "0"}}));
    EXPECT_EQ(game.callsOf(15)[0].thread, std::this_thread::get_id()) << "on the game's thread";
    EXPECT_FALSE(core.IsFormVisible());
}

TEST_F(UserCenterTest, SwitchAccountReportsOneBeforeTheLogout)
{
    openUserCenter();
    click(entryPart("_payload_switchaccount", "usercenter_btn_payload"));
    ASSERT_TRUE(pump([&] { return !game.callsOf(2).empty(); }));
    EXPECT_EQ(slotsOf({2, 15}),
              (std::vector<std::pair<int, std::string>>{{15, "1"}, {2, user.id}}));
    User current;
    EXPECT_FALSE(GetCurrentUser(current));
}

TEST_F(UserCenterTest, LogoutEntryLogsOutFirstAndTheWindowReportsZero)
{
    setGameConfig({{QStringLiteral("logout_style"), 2}});
    openUserCenter();
    click(entryPart("_payload_logout", "usercenter_btn_payload"));
    ASSERT_TRUE(pump([&] { return !game.callsOf(15).empty(); }));
    EXPECT_EQ(slotsOf({2, 15}),
              (std::vector<std::pair<int, std::string>>{{2, user.id}, {15, "0"}}));
}

TEST_F(UserCenterTest, ConfigurationRefusedForTheLoginShowsTheReasonAndLogsOut)
{
    changeUser([](User &u) { u.login_channel = "orlimar"; });
    server.script("GET", QByteArray::fromStdString(userCenterPath()),
                  reply(400, failure(1306, "登录已失效")));
    core.UserCenter(0, 0);
    // The reason's box is open while the game's loop runs; the window ends after it.
    ASSERT_TRUE(pump([] { return formtest::ShownWindow<CNoticeWnd>() != nullptr; }));
    drainUiThread();
    EXPECT_TRUE(game.callsOf(15).empty());
    EXPECT_EQ(formtest::AnswerNotice(QStringLiteral("ok")), QStringLiteral("登录已失效"));
    ASSERT_TRUE(pump([&] { return !game.callsOf(2).empty(); }));
    EXPECT_EQ(slotsOf({2, 15}),
              (std::vector<std::pair<int, std::string>>{{15, "3"}, {2, user.id}}));
}

TEST_F(UserCenterTest, OutgoingAddressesOpenInTheSystemBrowser)
{
    const QString opened = path("opened.txt");
    const QString opener = writeFile(
        "bin/xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"$ZG_OPENED_FILE\"\n");
    ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner));
    ::setenv("ZG_OPENED_FILE", opened.toLocal8Bit().constData(), 1);
    ::setenv("PATH", (path("bin") + ":" + qgetenv("PATH")).toLocal8Bit().constData(), 1);
    changeUser([](User &u) { u.login_channel = "orlimar"; });
    openUserCenter();
    const QByteArray outgoingPath = QByteArray::fromStdString(
        "/tolv/games/" + std::string(kGameId) + "/devices/" + device.id + "/users/" + user.id
        + "/outgoings/account");
    // 0 from the role, then a scripted 1314 that carries its address all the same.
    click(entryPart("account", "usercenter_btn_payload"));
    QFile file(opened);
    ASSERT_TRUE(pump([&] { return file.exists() && file.size() > 0; }));
    server.script("GET", outgoingPath,
                  reply(200, R"({"code":1314,"reason":"x","outgoing":{"url":"https://a.test/m"}})"));
    click(entryPart("account", "usercenter_btn_payload"));
    ASSERT_TRUE(pump([&] {
        file.close();
        return file.open(QIODevice::ReadOnly) && file.readAll().count('\n') == 2;
    }));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_TRUE(lines[0].startsWith("1|https://")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith("/page/outgoing/account")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QByteArray("1|https://a.test/m"));
    EXPECT_NE(form()->GetHWND(), 0u);
}

// The hand-off: the module gets the form's host, the open record, and the window's calls.
TEST_F(UserCenterTest, BindEntryOpensTheModuleWithATicket)
{
    core.SetCheckEnterUsername("sn-user"); // the fourth argument of CheckEnterWithSn
    control(QStringLiteral("tolv.config"),
            {{QStringLiteral("name"), QStringLiteral("user_center")},
             {QStringLiteral("value"),
              QJsonArray{QJsonObject{{"key", "bind_mobile"}, {"name", "绑定手机"}, {"status", 1}}}}});
    changeUser([](User &u) {
        u.login_channel = "orlimar";
        u.related_login_status = 1;
    });
    openUserCenter();
    ASSERT_NE(module_, nullptr);
    EXPECT_EQ(module_->gameId, kGameId);
    EXPECT_EQ(module_->appMode, 2);
    click(entryPart("bind_mobile", "usercenter_btn_payload"));
    EXPECT_TRUE(find(QStringLiteral("formmask"))->IsVisible());
    ASSERT_TRUE(pump([&] { return !module_->opened.empty(); }));
    const ScriptedBindMobile::Opened &o = module_->opened[0];
    EXPECT_EQ(o.owner, form()->GetHWND());
    EXPECT_EQ(o.scene, 3);
    EXPECT_EQ(o.texts[0], std::optional<std::string>("sn-user"));
    EXPECT_EQ(o.texts[1], std::nullopt);
    EXPECT_EQ(o.texts[2], std::optional<std::string>("orlimar"));
    EXPECT_EQ(o.texts[3], std::optional<std::string>("channel"));
    ASSERT_TRUE(o.texts[7].has_value());
    EXPECT_FALSE(o.texts[7]->empty());
    EXPECT_EQ(o.numbers, (std::vector<int>{0, 15, 1, 1}));
    EXPECT_FALSE(o.faceAvailable);

    // The window ends normally: the shade goes and the user centre stays.
    module_->callback->OnFinish(1, 0);
    EXPECT_FALSE(find(QStringLiteral("formmask"))->IsVisible());
    EXPECT_NE(form()->GetHWND(), 0u);
}

TEST_F(UserCenterTest, TicketFailureShowsTheReasonAndRemovesTheShade)
{
    openUserCenter();
    server.script("POST", "/tolv/api/users/create_ticket", reply(400, failure(1, "票据失败")));
    NoticeAnswerer answerer(form()->GetHWND(), QStringLiteral("ok"));
    form()->GetBindMobile().StartBind();
    ASSERT_TRUE(pump([&] { return !answerer.messages.isEmpty(); }));
    ASSERT_TRUE(pump([&] { return !find(QStringLiteral("formmask"))->IsVisible(); }));
    EXPECT_TRUE(module_->opened.empty());
    EXPECT_NE(form()->GetHWND(), 0u);
}

TEST_F(UserCenterTest, TurningTheRelatedLoginOffAsksFirst)
{
    changeUser([](User &u) {
        u.is_related_mobile_number_login = true;
        u.mask_related_mobile = "138****1001";
    });
    openUserCenter();
    const int callsBefore = server.requestsTo("/tolv/api/users/login/mobile/update_rl_status").size();

    // "取消": nothing changes and nothing is sent.
    // The call returns with the question open, and nothing is reported before the answer.
    Completion cancelled;
    module_->callback->RequestLoginSwitch(&cancelled, 0, &OnSwitchDone);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_TRUE(formtest::AnswerNotice(QStringLiteral("cancel"))
                    .contains(QStringLiteral("138****1001")));
    EXPECT_EQ(cancelled.calls, 1);
    EXPECT_EQ(cancelled.code, 0);
    EXPECT_EQ(cancelled.message, "");
    EXPECT_EQ(cancelled.state, 1);
    EXPECT_EQ(server.requestsTo("/tolv/api/users/login/mobile/update_rl_status").size(),
              callsBefore);

    // "确定": the switch is sent and, the login being made with that number, it has ended.
    Completion confirmed;
    {
        NoticeAnswerer answerer(form()->GetHWND(), QStringLiteral("ok"));
        module_->callback->RequestLoginSwitch(&confirmed, 0, &OnSwitchDone);
        ASSERT_TRUE(pump([&] { return confirmed.calls == 1; }));
    }
    EXPECT_EQ(confirmed.code, 1306);
    EXPECT_EQ(confirmed.message, "token invlid, need logout");
    EXPECT_EQ(confirmed.state, 0);
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.related_login_status, 0);

    // The window then ends with 1306: closed with 4 and the account switched, without a message.
    NoticeAnswerer none(form()->GetHWND(), QStringLiteral("ok"));
    module_->callback->OnFinish(1306, 0);
    ASSERT_TRUE(pump([&] { return !game.callsOf(2).empty(); }));
    EXPECT_EQ(slotsOf({2, 15}),
              (std::vector<std::pair<int, std::string>>{{15, "4"}, {2, user.id}}));
    EXPECT_TRUE(none.messages.isEmpty());
}

TEST_F(UserCenterTest, RelatedLoginReplies)
{
    struct Case
    {
        const char *name;
        int status; // the reply's status, 0 for the role's own reply
        QByteArray body;
        int turnOn;
        int code;
        int state;
        int stored;
    };
    const Case cases[] = {
        {"turned on", 0, {}, 1, 0, 1, 1},
        // The reply record reads a missing status of a 200 reply as 0.
        {"no rl_status", 200, R"({})", 1, 0, 0, 0},
        {"refused", 400, R"({"code":1400,"reason":"太频繁"})", 1, 1400, -1, 5},
    };
    openUserCenter();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        changeUser([](User &u) { u.related_login_status = 5; });
        form()->GetUser().related_login_status = 5;
        if (c.status)
            server.script("POST", "/tolv/api/users/login/mobile/update_rl_status",
                          reply(c.status, c.body));
        Completion done;
        module_->callback->RequestLoginSwitch(&done, c.turnOn, &OnSwitchDone);
        ASSERT_TRUE(pump([&] { return done.calls == 1; }));
        EXPECT_EQ(done.code, c.code);
        EXPECT_EQ(done.state, c.state);
        User current;
        ASSERT_TRUE(GetCurrentUser(current));
        EXPECT_EQ(current.related_login_status, c.stored);
    }
}

TEST_F(UserCenterTest, FaceVerificationWhileDisabledReportsTheFailure)
{
    openUserCenter();
    Completion done;
    module_->callback->StartFaceVerify(&done, "unbind_mobile", &OnFaceDone);
    EXPECT_EQ(done.calls, 1);
    EXPECT_EQ(done.code, 1);
    EXPECT_EQ(done.message, "face detect start failed");
    EXPECT_EQ(done.ticket, "");
    EXPECT_TRUE(logged("face detect not enable"));
}

TEST_F(UserCenterTest, BindingByTheRelatedNumberEndsTheLoginWithAMessage)
{
    changeUser([](User &u) { u.is_related_mobile_number_login = true; });
    openUserCenter();
    module_->callback->OnBoundMobile("86-138****1002");
    drainUiThread();
    NoticeAnswerer answerer(form()->GetHWND(), QStringLiteral("ok"));
    module_->callback->OnFinish(0, 1);
    ASSERT_TRUE(pump([&] { return !game.callsOf(2).empty(); }));
    EXPECT_EQ(answerer.messages, QStringList{QStringLiteral("登录已失效，请重新登录。")});
    EXPECT_EQ(slotsOf({2, 15}),
              (std::vector<std::pair<int, std::string>>{{15, "4"}, {2, user.id}}));
}

TEST_F(UserCenterTest, NoUserOpensTheLoginInstead)
{
    ClearCurrentUser();
    core.UserCenter(0, 0);
    EXPECT_TRUE(logged("call UserCenter without any user logged, call login instead"));
    EXPECT_FALSE(form() && form()->GetHWND());
}

TEST_F(UserCenterTest, Gallery)
{
    const QJsonArray configured{
        QJsonObject{{"key", "account"}, {"name", "账号管理"}, {"status", 1},
                    {"updates", QJsonObject{{"enabled", true}, {"version", 2}}}},
        QJsonObject{{"key", "privacy_agreement"}, {"name", "隐私协议"}, {"status", 1}},
        QJsonObject{{"key", "binding_manage"}, {"name", "绑定管理"}, {"status", 1}},
        QJsonObject{{"key", "payment_manage"}, {"name", "一键支付"}, {"status", 1}}};
    struct Variant
    {
        const char *name;
        const char *channel;
        int logoutBan;
        int configuredEntries; // the first ones of `configured`, for the own channel
        int shownEntries;
    };
    const Variant variants[] = {{"entries_5", "orlimar", 0, 4, 5},
                                {"entries_3", "orlimar", 0, 2, 3},
                                {"entries_1", "tolv", 0, 0, 1},
                                {"empty", "tolv", 1, 0, 0}};
    // The built-in entries: switch account, unless the option bans it.
    setGameConfig({{QStringLiteral("switch_platform_ban"), true}});
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        for (const Variant &v : variants) {
            SCOPED_TRACE(v.name);
            formtest::ScopedIntOption ban("tolv_option_usercenter_logout_ban", v.logoutBan);
            QJsonArray entries;
            for (int i = 0; i < v.configuredEntries; ++i)
                entries.append(configured[i]);
            control(QStringLiteral("tolv.config"),
                    {{QStringLiteral("name"), QStringLiteral("user_center")},
                     {QStringLiteral("value"), entries}});
            changeUser([&v](User &u) {
                u.login_channel = v.channel;
                u.nickname = "勇者";
            });
            openUserCenter();
            EXPECT_EQ(entryKeys().size(), v.shownEntries);
            EXPECT_EQ(form()->GetWidget()->size(), QSize(360, 480) * zoom / 100);
            EXPECT_TRUE(saveShot(form()->GetWidget(),
                                 QStringLiteral("UserCenterForm_%1_%2").arg(v.name).arg(zoom)));
            if (QLatin1String(v.name) == QLatin1String("entries_5")) {
                form()->ShowToast(QStringLiteral("复制成功"), 2000);
                form()->GetFormMask()->SetVisible(true);
                EXPECT_TRUE(saveShot(form()->GetWidget(),
                                     QStringLiteral("UserCenterForm_toast_mask_%1").arg(zoom)));
            }
            form()->CloseForm(1);
            ASSERT_TRUE(pump([&] { return !core.IsFormVisible(); }));
        }
        // The loading page while the configuration is held at the server (a gate per zoom: a
        // released gate stays open).
        const QString gate = QStringLiteral("uc%1").arg(zoom);
        changeUser([](User &u) { u.login_channel = "orlimar"; });
        server.script("GET", QByteArray::fromStdString(userCenterPath()),
                      reply(200, "{}", {}, gate));
        core.UserCenter(0, 0);
        ASSERT_TRUE(server.waitHeld(gate));
        EXPECT_TRUE(saveShot(form()->GetWidget(), QStringLiteral("UserCenterForm_loading_%1").arg(zoom)));
        form()->CloseForm(1);
        server.release(gate);
        ASSERT_TRUE(pump([&] { return !core.IsFormVisible(); }));
    }
    EXPECT_FALSE(logged("ctrl missed"));
}

} // namespace
