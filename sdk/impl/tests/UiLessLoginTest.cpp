// The window-less sign-ins against the account-and-payment role: the refusals of each entry
// with their slot, code, text and thread, the QR-code statuses, the mobile replies that ask or
// notify, and the ticket sign-in's two reports.
#include "RequestHarness.h"

#include "FormTestSupport.h"
#include "encoding.h"
#include "login_form.h"
#include "notice_wnd.h"
#include "password_cipher.h"
#include "rsa_crypt.h"
#include "toast_form.h"
#include "tolv_data_storage.h"
#include "uiless_rules.h"

#include <thread>

namespace {

// Turns a braced list into a vector inside a call's parentheses; bare braces in EXPECT_EQ would be
// split at their commas by the preprocessor.
std::vector<std::string> args(std::initializer_list<std::string> values)
{
    return values;
}

} // namespace

// Each test calls an entry of the core and reads what the game recorded, slot by slot. Since
// reports arrive later, tests count a slot's calls first and then wait for the one after. The
// helpers prepare accounts and offered login methods; the teardown clears a login window left
// open.
class UiLessLoginTest : public RoleTest
{
protected:
    void TearDown() override
    {
        // LoginForm::Current() is shared by the tests, so a form left open would be found by the
        // next one. Closing takes effect while messages are pumped, hence the wait before the base
        // class tears down.
        if (LoginForm *form = LoginForm::Current()) {
            form->Close(0);
            EXPECT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        }
        RoleTest::TearDown();
    }

    // Whether a toast window of the library is open.
    static bool toastShown()
    {
        // Handles are tried one by one, 4096 of them from 1 << 32 on; a toast with a handle
        // outside that range is not found. Numbers without a window give null and are passed over.
        constexpr Tolv_DuiLib::WindowHandle first = Tolv_DuiLib::WindowHandle(1) << 32;
        for (Tolv_DuiLib::WindowHandle h = first; h < first + 4096; ++h) {
            Tolv_DuiLib::CWindowWnd *window = Tolv_DuiLib::CWindowWnd::FromHandle(h);
            if (window && window->GetWindowClassName() == ToastForm().GetWindowClassName())
                return true;
        }
        return false;
    }

    // The public key of a new key pair, as slot 14 hands it over.
    std::string newPublicKey()
    {
        // The entry returns nothing and the key comes through slot 14, so the count before the
        // call tells the new key from an earlier one. A new pair replaces the one before:
        // passwords encrypted with the older key no longer decrypt.
        const std::size_t before = game.callsOf(14).size();
        core.UILessRSAKeyGen();
        EXPECT_TRUE(pump([&] { return game.callsOf(14).size() > before; }));
        return game.callsOf(14).back().arguments.at(0);
    }
    // Waits for the first call of `slot` after `seen` calls of it.
    SlotCall waitFor(int slot, std::size_t seen = 0)
    {
        // The count seen is also the index of the awaited call: with seen 0 the first call is
        // returned, with seen 2 the third.
        EXPECT_TRUE(pump([&] { return game.callsOf(slot).size() > seen; })) << "slot " << slot;
        const std::vector<SlotCall> calls = game.callsOf(slot);
        // When the wait ran out, the failure is recorded and an empty call returned; reading its
        // arguments with at() then throws and ends the test.
        return calls.size() > seen ? calls[seen] : SlotCall{};
    }
    // Runs `entry` on a thread of its own, as a game's thread; its id.
    static std::thread::id onOtherThread(const std::function<void()> &entry)
    {
        // Written on the other thread and read after join, which orders the two. The UI thread
        // does not pump meanwhile, so an entry run this way must finish without it.
        std::thread::id id;
        std::thread thread([&] {
            id = std::this_thread::get_id();
            entry();
        });
        thread.join();
        return id;
    }
    // A remembered account of the catalogue's player with `token`, the UI-less token flag on.
    User rememberPlayer(const std::string &token, const std::string &platform = "ad")
    {
        // The id is that of the catalogue's player, so saving again replaces the stored token.
        // Tests pass an empty token or one the service does not know to reach its refusals.
        User account;
        account.id = "1001";
        account.token = token;
        account.client_username = kPlayerName;
        account.platform_selected = platform;
        EXPECT_TRUE(SaveRecentUser(account, true));
        return account;
    }
    // One entry of the login methods' entrance rows.
    static QJsonObject loginKind(int type, const QString &name)
    {
        return QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("name"), name}};
    }
    // Makes the role offer the entrance rows with their configuration (and any further fields of
    // the reply), and drops the cached methods so that the next sign-in reads them.
    void offerLoginMethods(const QJsonArray &entrance, const QJsonObject &config,
                           QJsonObject value = {})
    {
        // insert replaces an existing key, so these three fields win over fields of the same name
        // in the argument.
        value.insert(QStringLiteral("expire_time"), 3600);
        value.insert(QStringLiteral("entrance"), entrance);
        value.insert(QStringLiteral("config"), config);
        control(QStringLiteral("tolv.login_methods"), {{QStringLiteral("value"), value}});
        // Dropped after the role has its new reply; the other way round, a sign-in in between
        // could cache the old methods again.
        ClearLoginMethodsCache();
    }
    void offerQrCode()
    {
        // Kind 17 is offered beside kind 1 with both platform switches off, so a confirmed code
        // signs in without a question about the platform.
        offerLoginMethods(QJsonArray{QJsonArray{loginKind(1, QStringLiteral("账号登录"))},
                                     QJsonArray{loginKind(17, QStringLiteral("扫码登录"))}},
                          QJsonObject{{QStringLiteral("17"), QJsonObject{}}},
                          QJsonObject{{QStringLiteral("select_platform"), false},
                                      {QStringLiteral("qrcode_select_platform"), false}});
    }

    // Tests that open windows give its handle to the core as the parent window.
    formtest::GameWindow gameWindow;
};

// Slot 18's refusals, each on the UI thread after the availability check, and a good sign-in
// whose direct report comes before slot 1.
TEST_F(UiLessLoginTest, PelvLoginRefusalsAndSuccess)
{
    // The order matters: the password is encrypted with the first key before the second replaces
    // it, which makes the last row's "decrypt fail".
    const std::string firstKey = newPublicKey();
    const std::string withFirst = EncryptPassword(firstKey, kPlayerPassword);
    const std::string secondKey = newPublicKey();
    // A valid pair the core does not know: its output is well-formed, yet cannot be decrypted.
    std::string otherPublic, otherPrivate;
    qbase::GenerateRsaKeyPair(otherPublic, otherPrivate);
    // Empty input is refused before decryption and has its own text. The three decryption failures
    // share one, so a game cannot tell a damaged password from one made with an old key.
    const struct
    {
        const char *name;
        std::string account;
        std::string password;
        std::string text;
    } rows[] = {
        {"no account", "", EncryptPassword(secondKey, kPlayerPassword), "params error"},
        {"no password", kPlayerName, "", "params error"},
        {"not Base64", kPlayerName, "%%%not-base64%%%", "decrypt fail"},
        {"another key", kPlayerName, EncryptPassword(otherPublic, kPlayerPassword), "decrypt fail"},
        {"the first of two keys", kPlayerName, withFirst, "decrypt fail"},
    };
    // Each row makes one report, so row n reads call n of slot 18.
    std::size_t seen = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        core.UILessPelvLogin(row.account, row.password, "", false);
        const SlotCall call = waitFor(18, seen++);
        EXPECT_EQ(call.arguments, args({"1", row.text}));
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(game.callsOf(1).empty());

    core.UILessPelvLogin(kPlayerName, EncryptPassword(secondKey, kPlayerPassword), "", true);
    ASSERT_TRUE(pump([&] { return !game.callsOf(1).empty(); }));
    std::vector<int> order;
    // The record is in order of arrival. The refusals come first; slot 1 last, together with a
    // last slot 18 report of {"0", ""}, shows that the success was reported before the login.
    for (const SlotCall &call : game.calls()) {
        if (call.slot == 1 || call.slot == 18)
            order.push_back(call.slot);
    }
    EXPECT_EQ(order.back(), 1);
    EXPECT_EQ(game.callsOf(18).back().arguments, args({"0", ""}));
    const SlotCall login = game.callsOf(1).back();
    // In slot 1's arguments, index 0 is the code, 1 the user's id and 3 the login mode.
    EXPECT_EQ(login.arguments.at(0), "0");
    EXPECT_EQ(login.arguments.at(1), "1001");
    EXPECT_EQ(login.arguments.at(3), "0") << "login mode";
    EXPECT_EQ(LoadStoredUser("1001").user_typed_username, kPlayerName);
}

// Login methods that offer none of the three kinds.
TEST_F(UiLessLoginTest, KindsNotOffered)
{
    offerLoginMethods(QJsonArray{QJsonArray{loginKind(9, QStringLiteral("微信登录"))}},
                      QJsonObject{});
    // The password is not encrypted, yet the answer is code 2 and not "decrypt fail": the check of
    // the offered kinds comes before decryption.
    core.UILessPelvLogin(kPlayerName, "x", "", false);
    EXPECT_EQ(waitFor(18).arguments, args({"2", "pelv login not support"}));
    // Slots 20 and 19 put the step before the code, so the 2 of the refusal is their second
    // argument.
    core.UILessQrCodeLogin(Tolv::UILessLogin::QrCodeLoginSubroutine(0), "");
    EXPECT_EQ(waitFor(20).arguments, args({"0", "2", "qrcode login not support"}));
    core.UILessMobileLogin(Tolv::UILessLogin::MobileLoginSubroutine(3), kPlayerMobile, "1", false,
                           true);
    EXPECT_EQ(waitFor(19).arguments, args({"3", "2", "mobile login not support", "true"}));
}

// Slot 19's refusals before a request; a step above 3 does nothing.
TEST_F(UiLessLoginTest, MobileLoginRefusals)
{
    const std::string firstKey = newPublicKey();
    const std::string withFirst = EncryptPassword(firstKey, kPlayerPassword);
    const std::string key = newPublicKey();
    // Sent before the rows, so that a report from it would shift the calls they read and raise the
    // total checked at the end.
    core.UILessMobileLogin(Tolv::UILessLogin::MobileLoginSubroutine(5), kPlayerMobile, "", false,
                           false);
    // The expected arguments are step, code, text and the code flag. In these refusals steps 1 and
    // 2 report the flag as true although false was passed; step 3 hands back the caller's value.
    const struct
    {
        const char *name;
        int step;
        std::string mobile;
        std::string text2;
        bool needCode;
        std::vector<std::string> expected;
    } rows[] = {
        {"password: no number",
         1,
         "",
         EncryptPassword(key, kPlayerPassword),
         false,
         {"1", "1", "params error", "true"}},
        {"password: no password", 1, kPlayerMobile, "", false, {"1", "1", "params error", "true"}},
        {"password: not Base64",
         1,
         kPlayerMobile,
         "%%%",
         false,
         {"1", "1", "decrypt fail", "true"}},
        {"password: first key",
         1,
         kPlayerMobile,
         withFirst,
         false,
         {"1", "1", "decrypt fail", "true"}},
        {"SMS code: no number", 2, "", "", false, {"2", "1", "params error", "true"}},
        {"SMS login: no code", 3, kPlayerMobile, "", true, {"3", "1", "params error", "true"}},
        {"SMS login: no number", 3, "", "", false, {"3", "1", "params error", "false"}},
    };
    std::size_t seen = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        core.UILessMobileLogin(Tolv::UILessLogin::MobileLoginSubroutine(row.step), row.mobile,
                               row.text2, false, row.needCode);
        // Row n reads call n, which holds as long as a row makes exactly one report.
        const SlotCall call = waitFor(19, seen++);
        EXPECT_EQ(call.arguments, row.expected);
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(game.callsOf(19).size(), std::size(rows)) << "step 5 reported nothing";
}

// A password and an SMS-code sign-in: the direct report comes before slot 1, with login modes
// 1 and 2, and the remembered account enables the token sign-in.
TEST_F(UiLessLoginTest, MobileLoginsSucceed)
{
    const std::string key = newPublicKey();
    core.UILessMobileLogin(Tolv::UILessLogin::MobileLoginSubroutine(1), kPlayerMobile,
                           EncryptPassword(key, kPlayerPassword), false, false);
    EXPECT_EQ(waitFor(19).arguments, args({"1", "0", "", "true"}));
    // Checked before pumping again: slot 19 has arrived and slot 1 has not.
    EXPECT_TRUE(game.callsOf(1).empty()) << "the direct report comes first";
    EXPECT_EQ(waitFor(1).arguments.at(3), "1");

    // Step 2 has the service send the code that smsCode() reads for step 3, so it must come first.
    core.UILessMobileLogin(Tolv::UILessLogin::MobileLoginSubroutine(2), kPlayerMobile, "", false,
                           false);
    EXPECT_EQ(waitFor(19, 1).arguments.at(1), "0");
    core.UILessMobileLogin(Tolv::UILessLogin::MobileLoginSubroutine(3), kPlayerMobile,
                           smsCode(kPlayerMobile), true, true);
    EXPECT_EQ(waitFor(19, 2).arguments, args({"3", "0", "", "true"}));
    // Index 1, because the password sign-in already made the first call of slot 1.
    EXPECT_EQ(waitFor(1, 1).arguments.at(3), "2");
    // The stored login kind and slot 1's login mode are separate numberings: this sign-in is kind
    // 7 and mode 2.
    EXPECT_EQ(LoadStoredUser("1001").user_login_method, 7);
    // Starts as false, so a load that leaves it alone fails the check below.
    bool remembered = false;
    ASSERT_TRUE(LoadRememberUilessLoginToken(remembered));
    EXPECT_TRUE(remembered);

    // With an empty uid the entry takes the remembered account; its report again comes at slot 21
    // and its login as mode 3.
    core.UILessTokenLogin("", "");
    EXPECT_EQ(waitFor(21).arguments, args({"0", ""}));
    EXPECT_EQ(waitFor(1, 2).arguments.at(3), "3");
}

// Slot 21's refusals before the model is asked: at once, on the calling thread.
TEST_F(UiLessLoginTest, TokenLoginRefusalsOnTheCallingThread)
{
    // The rows build on each other's stored state and must keep their order: first nothing is
    // stored, then the flag without a user, then a user under another uid, and last the same user
    // with its token emptied.
    const struct
    {
        const char *name;
        std::function<void()> arrange;
        std::string uid;
        std::string text;
    } rows[] = {
        {"no remembered flag", [] {}, "", "no remembered"},
        {"no user", [] { ASSERT_TRUE(SaveRememberUilessLoginToken(true)); }, "", "no user"},
        {"unknown uid", [this] { rememberPlayer("t"); }, "777", "don't exist this uid: 777"},
        {"no token",
         [this] {
             rememberPlayer("");
             SaveRememberUilessLoginToken(true);
         },
         "", "no token"},
    };
    std::size_t seen = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        // Run on another thread, so that the calling thread can be told from the UI thread.
        const std::thread::id caller = onOtherThread([&] { core.UILessTokenLogin("", row.uid); });
        // Read without pumping: a report that had been posted to the UI thread would be missing
        // here.
        const std::vector<SlotCall> calls = game.callsOf(21);
        ASSERT_EQ(calls.size(), seen + 1) << "reported before the entry returned";
        EXPECT_EQ(calls[seen].arguments, args({"1", row.text}));
        EXPECT_EQ(calls[seen].thread, caller);
        ++seen;
    }
}

// A token the service no longer knows turns the remembered flag off.
TEST_F(UiLessLoginTest, TokenReply1306ForgetsTheRememberedLogin)
{
    // The token is not empty, so the local checks pass and the refusal has to come from the
    // service.
    rememberPlayer("token-the-service-never-issued");
    core.UILessTokenLogin("", "");
    const SlotCall reply = waitFor(21);
    EXPECT_EQ(reply.arguments.at(0), "1");
    // An answer that needed the service is reported on the UI thread, unlike the local refusals on
    // the caller's thread.
    EXPECT_EQ(reply.thread, std::this_thread::get_id());
    // Starts as true, so the check passes only if the load really stored false.
    bool remembered = true;
    ASSERT_TRUE(LoadRememberUilessLoginToken(remembered));
    EXPECT_FALSE(remembered);
    core.UILessTokenLogin("", "");
    // No wait is needed: with the flag off, the second attempt is refused before the entry
    // returns.
    EXPECT_EQ(game.callsOf(21).at(1).arguments, args({"1", "no remembered"}));
}

// Slot 23's refusals on the calling thread; failure mode 2 does nothing more.
TEST_F(UiLessLoginTest, UidLoginRefusals)
{
    // A stored user without a token, for the second row; the player's account saved below has a
    // token and the platform "ad".
    User bare;
    bare.id = "1002";
    ASSERT_TRUE(SaveRecentUser(bare, false));
    rememberPlayer("t", "ad");
    // The rows follow the checks: the user, the token, the platform's name, then the account's
    // record. "pc" is not one of the three names; "ios" is, but this account is recorded for "ad".
    // The texts are compared to the letter, spaces included.
    const struct
    {
        const char *name;
        std::string uid;
        std::string platform;
        std::string text;
    } rows[] = {
        {"no user", "999", "", "no user"},
        {"no token", "1002", "", "no token"},
        {"pc", "1001", "pc",
         "platform error, only support 'ad', 'ios', 'hm', but input platform: pc"},
        {"not recorded", "1001", "ios",
         "platform error, current user record: ad  , but input platform: ios"},
    };
    std::size_t seen = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::thread::id caller
            = onOtherThread([&] { core.UILessUidLogin(row.uid, row.platform, "", 2, false, 0); });
        const std::vector<SlotCall> calls = game.callsOf(23);
        ASSERT_EQ(calls.size(), seen + 1);
        EXPECT_EQ(calls[seen].arguments, args({"1", row.text}));
        EXPECT_EQ(calls[seen].thread, caller);
        ++seen;
    }
    // Mode 2 leaves the failure to the game: the report is made and no login window opens.
    EXPECT_EQ(LoginForm::Current(), nullptr);
}

// Failure mode 0 opens the login window on the remembered account; mode 1 only a toast.
TEST_F(UiLessLoginTest, UidFailureModes)
{
    // SetOption takes a pointer to the value, so the handle is kept in a variable. It is set
    // before the first attempt, which already opens a window.
    const std::uintptr_t handle = gameWindow.Handle();
    core.SetOption("tolv_option_parent_hwnd", &handle);
    rememberPlayer("token-the-service-never-issued");
    core.UILessUidLogin("1001", "", "", 1, false, 0);
    waitFor(23);
    EXPECT_EQ(LoginForm::Current(), nullptr);
    // Pumped for, since the toast may appear after the report.
    EXPECT_TRUE(pump([&] { return toastShown(); }));
    EXPECT_TRUE(pump([&] { return !toastShown(); })) << "the toast closes itself";

    // Saved again, so that the second attempt starts from the same account whatever the first
    // refusal changed.
    rememberPlayer("token-the-service-never-issued");
    core.UILessUidLogin("1001", "", "", 0, false, 0);
    EXPECT_EQ(waitFor(23, 1).arguments.at(0), "1");
    // Checked without another wait: once the report has arrived, the window must exist.
    ASSERT_NE(LoginForm::Current(), nullptr);
    EXPECT_TRUE(core.IsFormVisible());
}

// Every poll is one reply: waiting and scanned report, a confirmed code signs in through slot 1
// alone, an expired one ends, and the cancel stops the poll.
TEST_F(UiLessLoginTest, QrCodeStatusesAgainstTheRole)
{
    offerQrCode();
    const auto create = [&]() {
        // Counted inside the helper, so that it works at any point of the test, whatever slot 20
        // has reported before.
        const std::size_t seen = game.callsOf(20).size();
        core.UILessQrCodeLogin(Tolv::UILessLogin::QrCodeLoginSubroutine(0), "");
        const SlotCall created = waitFor(20, seen);
        EXPECT_EQ(created.arguments.at(1), "0") << created.arguments.at(2);
        // A created code comes as JSON in the third argument: the image in hexadecimal for the
        // game to draw, and the uuid that later polls name.
        const QJsonObject json
            = QJsonDocument::fromJson(QByteArray::fromStdString(created.arguments.at(2))).object();
        EXPECT_FALSE(json[QStringLiteral("qrcode_hexstring")].toString().isEmpty());
        return json[QStringLiteral("uuid")].toString();
    };
    const auto steer = [&](const QString &uuid, const char *action) {
        control(QStringLiteral("tolv.qrcode"), {{QStringLiteral("uuid"), uuid},
                                                {QStringLiteral("action"), QLatin1String(action)}});
    };
    const auto poll = [&](const QString &uuid) {
        core.UILessQrCodeLogin(Tolv::UILessLogin::QrCodeLoginSubroutine(1), uuid.toStdString());
    };
    // The next status report of step 1.
    const auto nextStatus = [&](std::size_t &seen) {
        // Reports of other steps are skipped, and the caller's count moves past each one read. A
        // wait that ran out gives an empty text, which ends this loop and the caller's.
        for (;;) {
            const SlotCall call = waitFor(20, seen++);
            if (call.arguments.empty() || call.arguments[0] == "1")
                return call.arguments.empty() ? std::string() : call.arguments[1];
        }
    };

    std::size_t seen = game.callsOf(20).size();
    core.UILessQrCodeLogin(Tolv::UILessLogin::QrCodeLoginSubroutine(1), "");
    // A poll without a uuid is refused with code 1 under its own step, 1.
    EXPECT_EQ(waitFor(20, seen).arguments, args({"1", "1", "need uuid"}));

    const QString code = create();
    // Taken again, because creating the code added a report to slot 20.
    seen = game.callsOf(20).size();
    poll(code);
    EXPECT_EQ(nextStatus(seen), "3") << "waiting";
    steer(code, "scan");
    std::string status;
    // Polls answered before the scan may still report 3, so these are passed over. A wait that ran
    // out gives an empty status, which ends the loop and fails the check after it.
    while ((status = nextStatus(seen)) == "3") {
    }
    EXPECT_EQ(status, "4") << "scanned";
    steer(code, "confirm");
    ASSERT_TRUE(pump([&] { return !game.callsOf(1).empty(); }));
    // The count at the moment of the login; after the UI thread's queue is drained it must be
    // unchanged, so a confirmed code adds no report at slot 20.
    const std::size_t reports = game.callsOf(20).size();
    EXPECT_EQ(game.callsOf(1).back().arguments.at(0), "0");
    EXPECT_EQ(game.callsOf(1).back().arguments.at(3), "4") << "login mode";
    drainUiThread();
    EXPECT_EQ(game.callsOf(20).size(), reports) << "a signed-in poll reports at slot 1 only";

    const QString expired = create();
    // Expired before the first poll, so that the first status already is 5.
    steer(expired, "expire");
    seen = game.callsOf(20).size();
    poll(expired);
    EXPECT_EQ(nextStatus(seen), "5") << "1345";

    const QString cancelled = create();
    seen = game.callsOf(20).size();
    poll(cancelled);
    EXPECT_EQ(nextStatus(seen), "3");
    // The cancel needs no uuid: it ends the poll that is running.
    core.UILessQrCodeLogin(Tolv::UILessLogin::QrCodeLoginSubroutine(2), "");
    // Status reports sent before the cancel may come first and are skipped. If no report of step 2
    // comes, at() throws on the empty call and ends the loop.
    for (;;) {
        const SlotCall call = waitFor(20, seen++);
        if (call.arguments.at(0) == "2") {
            EXPECT_EQ(call.arguments, args({"2", "0", ""}));
            break;
        }
    }
}

// The up-SMS notice: the service's own tips are filled by plain substitution (no character is a
// format), the built-in text the same way when a code is still expected.
TEST_F(UiLessLoginTest, UpSmsTextsAreFilledLiterally)
{
    // The placeholders are filled from the left with two values, the content and the number, so
    // the third {} stays as it is and %n%s passes through. When a code is still expected, the
    // built-in text is used and the service's tips do not appear.
    const struct
    {
        bool needCode;
        QString tips;
        // A function, because the content to send is made by the service and is known only after
        // the entry has run.
        std::function<std::string(const std::string &content)> expected;
    } rows[] = {
        {false, QStringLiteral("%n%s {} {} {}"),
         [](const std::string &content) {
             return "%n%s " + content + " 10690000 {}";
         }},
        {true, QStringLiteral("%n"),
         [](const std::string &content) {
             return "免费验证码短信已用完，请用手机编辑短信" + content
                    + "到10690000，即可获取验证码。\n\n短信费用由运营商收取，Orlimar公司不会收取额"
                      "外费用。";
         }},
    };
    std::size_t seen = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.needCode);
        control(QStringLiteral("tolv.mobile"),
                {{QStringLiteral("mobile"), QString::fromLatin1(kPlayerMobile)},
                 {QStringLiteral("up_sms"), QJsonObject{{QStringLiteral("need_code"), row.needCode},
                                                        {QStringLiteral("tips"), row.tips}}}});
        core.UILessMobileLogin(Tolv::UILessLogin::MobileLoginSubroutine(2), kPlayerMobile, "",
                               false, false);
        const SlotCall call = waitFor(19, seen++);
        ASSERT_EQ(call.arguments.size(), 4u);
        EXPECT_EQ(call.arguments[0], "2");
        // Code 4 asks the player to send a message himself; the text to show is the third argument
        // and the service's need_code the fourth.
        EXPECT_EQ(call.arguments[1], "4");
        EXPECT_EQ(call.arguments[3], row.needCode ? "true" : "false");
        const QJsonArray upsms
            = control(QStringLiteral("tolv.sms"),
                      {{QStringLiteral("target"),
                        QString::fromLatin1(kPlayerMobile)}})[QStringLiteral("upsms")]
                  .toArray();
        ASSERT_FALSE(upsms.isEmpty());
        // The last entry, since the second row finds the first one's message still in the list.
        const std::string content
            = upsms.last().toObject()[QStringLiteral("content")].toString().toStdString();
        EXPECT_EQ(call.arguments[2], row.expected(content));
    }
}

// A frozen or locked number asks its question first, then reports code 3 with it. The question
// lets the game's loop run: the report waits for the player's answer.
TEST_F(UiLessLoginTest, FrozenAndLockedNumbersAsk)
{
    // The question is a window of its own and needs the game's window as parent.
    const std::uintptr_t handle = gameWindow.Handle();
    core.SetOption("tolv_option_parent_hwnd", &handle);
    const std::string key = newPublicKey();
    const struct
    {
        const char *mobile;
        const char *password;
        std::string question;
    } rows[] = {
        {"13800001004", "carol-pass",
         "你的手机13800001004因长时间没有通过短信验证码登录，已被冻结，请先解冻。"},
        {"13800001003", "bob-pass", "你的手机13800001003已被锁定，请先解锁。"},
    };
    std::size_t seen = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.mobile);
        core.UILessMobileLogin(Tolv::UILessLogin::MobileLoginSubroutine(1), row.mobile,
                               EncryptPassword(key, row.password), false, false);
        // The question opens after the service's answer, so the test pumps until its window shows.
        ASSERT_TRUE(pump([] { return formtest::ShownWindow<CNoticeWnd>() != nullptr; }));
        // Runs whatever is already posted, so a report sent too early would be counted by the next
        // line.
        drainUiThread();
        EXPECT_EQ(game.callsOf(19).size(), seen) << "no report before the answer";
        // Answers with "cancel" and returns the text that was shown.
        EXPECT_EQ(formtest::AnswerNotice(QStringLiteral("cancel")),
                  QString::fromStdString(row.question));
        const SlotCall call = waitFor(19, seen++);
        // The report repeats the question's text with code 3, so the game learns the reason
        // although its player declined.
        EXPECT_EQ(call.arguments, args({"1", "3", row.question, "true"}));
    }
}

// A good ticket gives its direct report (slot 22) before the login (slot 1).
TEST_F(UiLessLoginTest, TicketLoginReportsBeforeTheLogin)
{
    // The role issues a ticket for its own user, so the sign-in passes the service's check.
    const std::string ticket
        = control(QStringLiteral("tolv.ticket"))[QStringLiteral("ticket")].toString().toStdString();
    ASSERT_FALSE(ticket.empty());
    core.TicketLogin(ticket, false, false);
    ASSERT_TRUE(pump([&] { return !game.callsOf(1).empty(); }));
    std::vector<int> order;
    for (const SlotCall &call : game.calls()) {
        if (call.slot == 1 || call.slot == 22)
            order.push_back(call.slot);
    }
    // The whole sequence is compared, so a second report at either slot would fail too.
    EXPECT_EQ(order, (std::vector<int>{22, 1}));
    EXPECT_EQ(game.callsOf(22).front().arguments, args({"0", ""}));
    EXPECT_EQ(game.callsOf(1).front().arguments.at(3), "6") << "login mode";
}

// A ticket's user whose login kind lists platforms chooses one in the login window first.
TEST_F(UiLessLoginTest, TicketLoginChoosesAPlatformFirst)
{
    const std::uintptr_t handle = gameWindow.Handle();
    core.SetOption("tolv_option_parent_hwnd", &handle);
    // Kind 1 lists two platforms and the general switch is on; with no platform listed, the choice
    // would be skipped.
    offerLoginMethods(
        QJsonArray{QJsonArray{loginKind(1, QStringLiteral("账号登录"))}},
        QJsonObject{{QStringLiteral("1"),
                     QJsonObject{{QStringLiteral("select_platforms"), QJsonArray{1, 2}}}}},
        QJsonObject{{QStringLiteral("select_platform"), true}});
    const std::string ticket
        = control(QStringLiteral("tolv.ticket"))[QStringLiteral("ticket")].toString().toStdString();
    core.TicketLogin(ticket, false, true);
    ASSERT_TRUE(pump([] { return LoginForm::Current() != nullptr; }));
    EXPECT_TRUE(core.IsFormVisible());
    // The window may open on another page first. The wait also ends when the form is gone, so a
    // failed sign-in is noticed at once.
    ASSERT_TRUE(pump([] {
        const LoginForm *form = LoginForm::Current();
        return !form || form->CurrentPage() == LoginForm::kPageSelectPlatform;
    }));
    // If the form closed early, the message shows the text that slot 22 reported.
    ASSERT_NE(LoginForm::Current(), nullptr)
        << (game.callsOf(22).empty() ? "" : game.callsOf(22)[0].arguments.at(1));
    // Neither the direct report nor the login is made until a platform is chosen; SelectPlatform
    // below lets both follow.
    EXPECT_TRUE(game.callsOf(22).empty());
    LoginForm::Current()->SelectPlatform("ad");
    EXPECT_EQ(waitFor(22).arguments, args({"0", ""}));
    const SlotCall login = waitFor(1);
    EXPECT_EQ(login.arguments.at(0), "0");
    EXPECT_EQ(login.arguments.at(3), "6") << "login mode";
    EXPECT_EQ(login.arguments.at(4), "ad") << "selected platform";
    // The choice is kept with the stored user as well as reported in slot 1.
    EXPECT_EQ(LoadStoredUser("1001").platform_selected, "ad");
}

// The poll replies the role cannot give on demand: a passing failure and one the model gave up.
TEST(UiLessRules, QrPollFailures)
{
    // None of these failures delivers a login. State 5 becomes 3, the waiting status, so the game
    // sees the poll go on; state 3 becomes 5, as for an expired code; states 0 and 1 become 1, the
    // plain error.
    const struct
    {
        int state;
        int status;
    } rows[] = {{3, 5}, {5, 3}, {0, 1}, {1, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.state);
        const QrPollOutcome outcome = QrPollOutcomeOf(false, row.state);
        EXPECT_FALSE(outcome.deliver);
        EXPECT_EQ(outcome.status, row.status);
    }
}

TEST(UiLessRules, PlatformSelectionOfATicketsUser)
{
    LoginMethodsResponse methods;
    methods.configs["1"].select_platforms = {1};
    // Naming the key is enough to create empty settings: kind 7 has an entry without platforms,
    // while kind 9 has no entry. Both mean that no choice is needed.
    methods.configs["7"];
    const auto user = [](int kind, bool qr) {
        User u;
        u.user_login_method = kind;
        u.from_qrcode = qr;
        return u;
    };
    // A user who did not come from a QR code is judged by the kind's list alone: both switches are
    // still off here.
    EXPECT_TRUE(NeedsPlatformSelection(methods, user(1, false)));
    EXPECT_FALSE(NeedsPlatformSelection(methods, user(7, false))) << "no platform listed";
    EXPECT_FALSE(NeedsPlatformSelection(methods, user(9, false))) << "no settings";
    EXPECT_FALSE(NeedsPlatformSelection(methods, user(1, true))) << "QR user, switches off";
    // The switches are turned on one after the other to show that a QR user needs both.
    methods.select_platform = true;
    EXPECT_FALSE(NeedsPlatformSelection(methods, user(1, true))) << "one switch";
    methods.qrcode_select_platform = true;
    // Kind 17 has no settings here, yet the choice is needed: for a QR user the switches decide,
    // not the list.
    EXPECT_TRUE(NeedsPlatformSelection(methods, user(17, true)));
}

// The "login_start" records each entry writes before it starts (the start event and, for some,
// the start login event).
TEST_F(UiLessLoginTest, EntriesWriteTheirStartRecords)
{
    using Tolv::UILessLogin::MobileLoginSubroutine;
    using Tolv::UILessLogin::QrCodeLoginSubroutine;
    // Drains the UI thread before counting, since records are posted to it. A start is a record
    // whose key is "login_start" or a "channel_login_flow" record that names it in its text; each
    // such call counts once.
    const auto starts = [&] {
        drainUiThread();
        int count = 0;
        for (const SlotCall &call : game.callsOf(25)) {
            const bool simple = call.arguments.at(0) == "login_start";
            const bool flow = call.arguments.at(0) == "channel_login_flow"
                              && call.arguments.at(1).find("login_start") != std::string::npos;
            count += simple || flow ? 1 : 0;
        }
        return count;
    };
    // Empty or unknown arguments spare the rows a prepared account. Records are expected even
    // where the entry then refuses, so they have to be written before the arguments are checked.
    // The SMS request and the creation of a QR code start no sign-in and write none.
    const struct
    {
        const char *name;
        std::function<void()> entry;
        int slot;
        int records;
    } rows[] = {
        {"mobile SMS code",
         [&] { core.UILessMobileLogin(MobileLoginSubroutine(2), "", "", false, false); }, 19, 0},
        {"mobile password",
         [&] { core.UILessMobileLogin(MobileLoginSubroutine(1), "", "", false, false); }, 19, 2},
        {"mobile SMS login",
         [&] { core.UILessMobileLogin(MobileLoginSubroutine(3), "", "", false, false); }, 19, 2},
        {"QR create", [&] { core.UILessQrCodeLogin(QrCodeLoginSubroutine(0), ""); }, 20, 0},
        {"QR poll", [&] { core.UILessQrCodeLogin(QrCodeLoginSubroutine(1), ""); }, 20, 1},
        {"token", [&] { core.UILessTokenLogin("", ""); }, 21, 1},
        {"uid", [&] { core.UILessUidLogin("999", "", "", 2, false, 0); }, 23, 1},
        {"account system", [&] { core.UILessPelvLogin("", "", "", false); }, 18, 2},
        {"ticket", [&] { core.TicketLogin("", false, false); }, 22, 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The difference is compared, so the records of earlier rows do not count.
        const int before = starts();
        const std::size_t seen = game.callsOf(row.slot).size();
        row.entry();
        // The entry's own answer marks its end; the count below then drains the queue and includes
        // whatever it had posted.
        waitFor(row.slot, seen);
        EXPECT_EQ(starts() - before, row.records);
    }
}
