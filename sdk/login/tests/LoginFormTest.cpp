// The login window as the core opens it, against the account-and-payment role: start-up and the
// binding of its controls, the account sign-in to the game's slot 1, the checks of the account
// page, the one-time code, the close codes, the keyboard filter, the toast, hiding from outside,
// the version label, the back button by page, and pictures of the pages.
#include "LoginWindowFixture.h"

#include "FakeClock.h"
#include "SaveShot.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace Tolv_DuiLib;

using LoginFormTest = LoginWindowTest;

// Counts the key events that reach an object.
class KeyCounter : public QObject
{
public:
    int keys = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            ++keys;
        return false;
    }
};

TEST_F(LoginFormTest, AMissingControlClosesTheWindowWithCodeOneBeforeAnyRequest)
{
    QFile layout(QStringLiteral(TOLV_LOGIN_LAYOUT));
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    QByteArray text = layout.readAll();
    const int at = text.indexOf("<Control name=\"mouseblocker\"");
    ASSERT_GE(at, 0);
    text.remove(at, text.indexOf("/>", at) + 2 - at);
    formtest::ScopedFixtureSkin skin({{QStringLiteral("layout/login.xml"), text}});
    const int before = server.requestsTo(kLoginMethodsPath).size();

    EXPECT_EQ(open(), nullptr);
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], "1");
    EXPECT_TRUE(logged("ctrl missed [mouseblocker]"));
    EXPECT_EQ(server.requestsTo(kLoginMethodsPath).size(), before);
    EXPECT_FALSE(core.IsFormVisible());
}

TEST_F(LoginFormTest, TheWindowStaysHiddenUntilTheLoginMethodsArriveAndOpensOnTheAccountPage)
{
    LoginForm *form = open();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->GetWidget()->isVisible());
    EXPECT_TRUE(core.IsFormVisible());
    ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
    EXPECT_EQ(find<CTabLayoutUI>(form, "pelv_and_mobile_container")->GetCurSel(), 0);
    EXPECT_EQ(form->GetWidget()->size(), QSize(360, 480));
}

TEST_F(LoginFormTest, AccountAndPasswordReachSlotOneWithModeZero)
{
    LoginForm *form = openShown();
    typeAccount(form, QString::fromLatin1(kPlayerName), QString::fromLatin1(kPlayerPassword));
    find<CButtonUI>(form, "loginbtn")->Activate();
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_FALSE(finished[1].empty());
    EXPECT_FALSE(finished[2].empty());
    EXPECT_EQ(finished[3], "0");
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.id, finished[1]);
    EXPECT_EQ(current.user_login_method, 1);
    EXPECT_EQ(LoadPreviousLoginMethod(), 1);
    EXPECT_FALSE(logged(finished[2])); // the token is never written out
}

// What an account sign-in leaves in the remembered list: the account only when "remember_user"
// is ticked, its token only when "免密登录" is ticked outside account-only mode ("remember_pwd"
// hidden and not pre-selected).
TEST_F(LoginFormTest, AnAccountSignInIsRememberedWithItsTokenOnlyWhenPasswordlessLoginIsChosen)
{
    struct Case
    {
        const char *name;
        int saveOption;
        int rememberOption;
        bool rememberUser;
        bool rememberPwd;
        bool stored;
        bool tokenKept;
    };
    const Case cases[] = {
        {"both ticked", 2, 2, true, true, true, true},
        {"account only ticked", 2, 1, true, false, true, false},
        {"nothing ticked", 2, 0, false, false, false, false},
        {"password box ticked by the player", 2, 1, true, true, true, true},
        {"account-only mode", 1, 1, true, false, true, false},
        {"hidden but pre-selected password box", 1, 2, true, true, true, true},
    };
    std::size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        formtest::ScopedIntOption save("tolv_option_save_account_in_login", c.saveOption);
        formtest::ScopedIntOption remember("tolv_option_remember_account_in_login", c.rememberOption);
        ASSERT_TRUE(SaveNeedAutoTokenLogin(false));
        LoginForm *form = openShown();
        ASSERT_TRUE(form);
        ASSERT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
        typeAccount(form, QString::fromLatin1(kPlayerName), QString::fromLatin1(kPlayerPassword));
        find<COptionUI>(form, "remember_user")->Selected(c.rememberUser, false);
        find<COptionUI>(form, "remember_pwd")->Selected(c.rememberPwd, false);
        find<CButtonUI>(form, "loginbtn")->Activate();
        const std::vector<std::string> finished = waitLoginFinished(seen++);
        ASSERT_EQ(finished.size(), 7u);
        ASSERT_EQ(finished[0], "0");
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));

        const User stored = LoadStoredUser(finished[1]);
        EXPECT_EQ(!stored.id.empty(), c.stored);
        EXPECT_EQ(!stored.token.empty(), c.tokenKept);
        if (c.stored) {
            EXPECT_EQ(stored.user_typed_username, kPlayerName);
        }
        bool autoLogin = true;
        ASSERT_TRUE(LoadNeedAutoTokenLogin(autoLogin));
        EXPECT_EQ(autoLogin, c.tokenKept);
        DeleteStoredUser(finished[1]);
    }
}

TEST_F(LoginFormTest, EmptyFieldsAreRefusedWithoutARequest)
{
    struct Case
    {
        const char *name;
        QString account;
        QString password;
        QString message;
    } cases[] = {
        {"blank account", QStringLiteral("  \t "), QStringLiteral("secret"), QStringLiteral("请输入邮箱")},
        {"empty password", QStringLiteral("a@b.c"), QString(), QStringLiteral("请输入密码")},
    };
    LoginForm *form = openShown();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        typeAccount(form, c.account, c.password);
        find<CButtonUI>(form, "loginbtn")->Activate();
        EXPECT_EQ(find<CLabelUI>(form, "loginmsg")->GetText(), c.message);
        EXPECT_EQ(find<CButtonUI>(form, "loginbtn")->GetText(), QStringLiteral("登录"));
        EXPECT_FALSE(find(form, "mouseblocker")->IsVisible());
    }
    drainUiThread();
    EXPECT_EQ(callsTo(QString::fromLatin1(kAccountLoginRoute)), 0);
}

TEST_F(LoginFormTest, AOneTimeCodeIsAskedOnPageSixAndSentWithTheAccount)
{
    LoginForm *form = openShown();
    typeAccount(form, QStringLiteral("alice@example.org"), QStringLiteral("alice-pass"));
    find<CButtonUI>(form, "loginbtn")->Activate();
    ASSERT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageOtpCode; }));
    EXPECT_EQ(find<CLabelUI>(form, "otploginmsg")->GetText(), QStringLiteral("请输入动态口令"));
    EXPECT_EQ(find<CEditUI>(form, "otpcodeedit")->GetTipValue(), QStringLiteral("请输入Tessiv动态密码"));

    find<CEditUI>(form, "otpcodeedit")->SetText(QStringLiteral("246810"));
    find<CButtonUI>(form, "otploginbtn")->Activate();
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(callsTo(QString::fromLatin1(kAccountLoginRoute)), 2);
}

// Refusals of the account sign-in: the service's reason in the message line, the button back to
// "登录" and nothing for the game. A device the service no longer knows (1311) is forgotten, so
// the next attempt registers a new one and signs in.
TEST_F(LoginFormTest, ARefusedAccountSignInShowsTheReasonAndKeepsTheWindowOpen)
{
    struct Case
    {
        const char *name;
        const char *account;
        const char *password;
        bool deviceUnknown;
        QString reason;
    } cases[] = {
        {"locked account", "bob@example.org", "bob-pass", false, QStringLiteral("账号已被锁定")},
        {"device unknown to the service", kPlayerName, kPlayerPassword, true, QStringLiteral("设备无效")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t seen = game.callsOf(1).size();
        LoginForm *form = openShown();
        ASSERT_TRUE(form);
        Device device;
        onNetThread([&] {
            std::string error;
            ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
        });
        if (c.deviceUnknown)
            control(QStringLiteral("tolv.reset"));
        typeAccount(form, QString::fromLatin1(c.account), QString::fromLatin1(c.password));
        auto *login = find<CButtonUI>(form, "loginbtn");
        login->Activate();
        ASSERT_TRUE(pump([&] { return find<CLabelUI>(form, "loginmsg")->GetText() == c.reason; }));
        EXPECT_EQ(login->GetText(), QStringLiteral("登录"));
        EXPECT_FALSE(find(form, "mouseblocker")->IsVisible());
        EXPECT_FALSE(find(form, "loginformmask")->IsVisible());
        EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
        EXPECT_EQ(LoadDeviceFromStorage(device), !c.deviceUnknown);
        drainUiThread();
        EXPECT_EQ(game.callsOf(1).size(), seen);

        if (c.deviceUnknown) {
            login->Activate();
            const std::vector<std::string> finished = waitLoginFinished(seen);
            ASSERT_FALSE(finished.empty());
            EXPECT_EQ(finished[0], "0");
            EXPECT_TRUE(LoadDeviceFromStorage(device));
        } else {
            form->CloseForm(1);
            EXPECT_EQ(waitLoginFinished(seen).at(0), "1");
        }
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

// The "channel_login_flow" steps an account sign-in hands to the game's recorder: the start,
// then the outcome with the service's code.
TEST_F(LoginFormTest, AnAccountSignInRecordsItsStartAndOutcome)
{
    const QString start = QStringLiteral(
        R"({"event_data":{"is_webview":0,"login_type":"orlimar"},"event_name":"login_spec_type_start","status":0})");
    struct Case
    {
        const char *name;
        const char *account;
        const char *password;
        QString done;
    } cases[] = {
        {"signed in", kPlayerName, kPlayerPassword,
         QStringLiteral(R"({"event_data":{"code":0,"is_webview":0,"login_type":"orlimar","result":0},"event_name":"login_spec_type_done","status":0})")},
        {"one-time code needed", "alice@example.org", "alice-pass",
         QStringLiteral(R"({"event_data":{"code":1412,"is_webview":0,"login_type":"orlimar","result":1},"event_name":"login_spec_type_done","status":10})")},
        {"refused", "bob@example.org", "bob-pass",
         QStringLiteral(R"({"event_data":{"code":1304,"is_webview":0,"login_type":"orlimar","result":1},"event_name":"login_spec_type_done","status":10})")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoginForm *form = openShown();
        ASSERT_TRUE(form);
        drainUiThread();
        const int before = flowSteps().size();
        typeAccount(form, QString::fromLatin1(c.account), QString::fromLatin1(c.password));
        find<CButtonUI>(form, "loginbtn")->Activate();
        ASSERT_TRUE(pump([&] { return flowSteps().size() >= before + 2; }));
        drainUiThread();
        const QStringList steps = flowSteps().mid(before);
        EXPECT_EQ(steps, (QStringList{start, c.done}));
        if (LoginForm::Current())
            LoginForm::Current()->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

// Return in the account edit while the completion list is open takes the entry and does not
// sign in; with the list closed it signs in with what the edit holds.
TEST_F(LoginFormTest, ReturnWithTheCompletionListOpenTakesTheEntryWithoutSigningIn)
{
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    find<COptionUI>(form, "agreeuserpolicy")->Selected(true, false);
    auto *account = find<CEditUI>(form, "pelvedit");
    account->SetFocus();
    QLineEdit *line = account->GetEditWindow();
    ASSERT_TRUE(line);
    QTest::keyClicks(line, QStringLiteral("player"));
    EXPECT_EQ(account->GetText(), QStringLiteral("player"));
    auto *list = find(form, "pelvlist");
    ASSERT_TRUE(list->IsVisible());
    find<CEditUI>(form, "pwdedit")->SetText(QString::fromLatin1(kPlayerPassword));
    QTest::keyClick(line, Qt::Key_Down);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(account->GetText(), QStringLiteral("player@orlimar.test"));
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(find<CButtonUI>(form, "loginbtn")->GetText(), QStringLiteral("登录"));
    drainUiThread();
    EXPECT_EQ(callsTo(QString::fromLatin1(kAccountLoginRoute)), 0);

    QTest::keyClick(account->GetEditWindow(), Qt::Key_Return);
    ASSERT_TRUE(pump([&] { return callsTo(QString::fromLatin1(kAccountLoginRoute)) == 1; }));
    EXPECT_TRUE(pump([&] { return !find<CLabelUI>(form, "loginmsg")->GetText().isEmpty(); }));
}

// Every paste into a credential edit is counted by the core, where the game allows pasting; where
// it does not, nothing is pasted and nothing counted.
TEST_F(LoginFormTest, PastesIntoTheCredentialEditsAreCounted)
{
    struct Case
    {
        const char *name;
        int allowed;
        int counted;
    } cases[] = {{"pasting allowed", 1, 2}, {"pasting not allowed", 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        formtest::ScopedIntOption option("tolv_option_enable_edit_copy_paste_cut", c.allowed);
        LoginForm *form = openShown();
        ASSERT_TRUE(form);
        const int before = core.PasteCount();
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        for (const char *name : {"pelvedit", "pwdedit"}) {
            auto *edit = find<CEditUI>(form, name);
            edit->SetFocus();
            ASSERT_TRUE(edit->GetEditWindow()) << name;
            // Ctrl+V as the window system delivers it, with its control character as text.
            QTest::sendKeyEvent(QTest::Click, edit->GetEditWindow(), Qt::Key_V, QString(QChar(0x16)),
                                Qt::ControlModifier);
            EXPECT_EQ(edit->GetText(), c.allowed ? QStringLiteral("pasted") : QString()) << name;
        }
        EXPECT_EQ(core.PasteCount() - before, c.counted);
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

// The close button cancels with code 1, or with 26 or 24 when the library's last request ended
// in a time-out or another transport error.
TEST_F(LoginFormTest, TheCloseButtonReportsCancelByTheLastTransportError)
{
    // One request of the library on the net thread, with a time-out of one second.
    const auto request = [&](const std::string &base) {
        onNetThread([&] {
            UserTicketResponse record;
            RequestHeaders headers;
            AddFormContentType(headers);
            SendServiceRequest(&record, headers, {"api/held"}, {}, false, 1000, false, base);
        });
    };
    struct Case
    {
        const char *name;
        std::function<void()> lastRequest;
        const char *code;
    } cases[] = {{"no transport error", [] {}, "1"},
                 {"refused port", [&] { request("https://127.0.0.1:1/tolv/"); }, "24"},
                 {"held past its time-out",
                  [&] {
                      // Held twice, for the resend through the HTTP-DNS address as well.
                      server.script("POST", "/tolv/api/held", reply(200, "{}", {}, QStringLiteral("held")), 2);
                      request({});
                      server.release(QStringLiteral("held"));
                  },
                  "26"},
                 {"resolve time-out", [] { LastTransportCode = 12; }, "26"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t seen = game.callsOf(1).size();
        LoginForm *form = openShown();
        ASSERT_TRUE(form);
        drainUiThread();
        c.lastRequest();
        find<CButtonUI>(form, "closebtn")->Activate();
        const std::vector<std::string> finished = waitLoginFinished(seen);
        ASSERT_EQ(finished.size(), 7u);
        EXPECT_EQ(finished[0], c.code);
        EXPECT_EQ(finished[3], "6");
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        EXPECT_FALSE(core.IsFormVisible());
    }
}

TEST_F(LoginFormTest, PrintableKeysReachTheProtectedEditOnlyThroughTheFilter)
{
    LoginForm *form = openShown();
    auto *pwd = find<CEditUI>(form, "pwdedit");
    pwd->SetText(QStringLiteral("abcd"));
    pwd->SetFocus();
    QLineEdit *line = pwd->GetEditWindow();
    ASSERT_TRUE(line);
    KeyCounter counter;
    line->installEventFilter(&counter);

    line->setSelection(1, 2); // "bc"
    QTest::keyClick(line, Qt::Key_X, Qt::NoModifier);
    EXPECT_EQ(line->text(), QStringLiteral("axd"));
    EXPECT_EQ(pwd->GetText(), QStringLiteral("axd"));
    EXPECT_EQ(line->cursorPosition(), 2);
    EXPECT_FALSE(line->hasSelectedText());
    EXPECT_EQ(counter.keys, 0); // press and release both swallowed

    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                        Qt::Key_Return}) {
        counter.keys = 0;
        QTest::keyClick(line, key, Qt::NoModifier);
        EXPECT_EQ(counter.keys, 2) << key;
    }
    EXPECT_EQ(line->text(), QStringLiteral("ad"));
    // Tab passes too; it takes the focus away, so its release goes elsewhere.
    counter.keys = 0;
    QTest::keyPress(line, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(counter.keys, 1);
}

// A player types an account into the active window, whose domain no completion row offers, then
// clicks into the password box and types: no empty completion list stays over the box to take
// the click, and each edit keeps what was typed into it.
TEST_F(LoginFormTest, AnAccountThatNoCompletionOffersLeavesThePasswordBoxToTheClick)
{
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    QWidget *host = form->GetWidget();
    QApplication::setActiveWindow(host);
    auto *account = find<CEditUI>(form, "pelvedit");
    auto *password = find<CEditUI>(form, "pwdedit");
    auto *completion = find(form, "pelvlist");
    ASSERT_TRUE(completion);
    const struct
    {
        CEditUI *edit;
        QString text;
    } typed[] = {{account, QStringLiteral("player@example.org")},
                 {password, QStringLiteral("player-one-pass")}};
    for (const auto &step : typed) {
        QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, step.edit->GetPos().center());
        ASSERT_TRUE(step.edit->GetEditWindow()) << "the click focuses the edit";
        ASSERT_TRUE(step.edit->GetEditWindow()->hasFocus());
        QTest::keyClicks(step.edit->GetEditWindow(), step.text);
        EXPECT_FALSE(completion->IsVisible());
    }
    EXPECT_EQ(account->GetText(), QStringLiteral("player@example.org"));
    EXPECT_EQ(password->GetText(), QStringLiteral("player-one-pass"));
}

TEST_F(LoginFormTest, ToastThenRunsItsCallableOnceAfterHidingTheToast)
{
    formtest::ScopedManualTimers timers;
    LoginForm *form = openShown();
    int runs = 0;
    bool hiddenFirst = false;
    form->ShowToastThen(QStringLiteral("已发送"), 2000, [&] {
        ++runs;
        hiddenFirst = !find(form, "toastwrapper")->IsVisible() && !find(form, "mouseblocker")->IsVisible();
    });
    EXPECT_TRUE(find(form, "toastwrapper")->IsVisible());
    EXPECT_TRUE(find(form, "mouseblocker")->IsVisible());
    timers.Advance(1999);
    EXPECT_EQ(runs, 0);
    timers.Advance(1);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(hiddenFirst);
    timers.Advance(5000);
    EXPECT_EQ(runs, 1);
}

TEST_F(LoginFormTest, AHideFromOutsideIsUndoneButTheOwnersHideIsFollowed)
{
    LoginForm *form = openShown();
    form->GetWidget()->hide();
    ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
    EXPECT_TRUE(logged("LoginForm block hide"));

    form->OnWinEvent(BaseForm::kEventHide);
    EXPECT_FALSE(form->GetWidget()->isVisible());
    drainUiThread();
    EXPECT_FALSE(form->GetWidget()->isVisible());
    form->OnWinEvent(BaseForm::kEventShow);
    EXPECT_TRUE(form->GetWidget()->isVisible());
}

TEST_F(LoginFormTest, FiveVersionClicksWithinThreeSecondsShowTheVersion)
{
    FakeClock clock;
    LoginForm *form = openShown();
    auto *label = find<CLabelUI>(form, "versionlabel");
    for (int i = 0; i < 4; ++i)
        form->OnVersionClick();
    clock.advanceMilliseconds(3001); // the fifth click comes too late and starts a new count
    form->OnVersionClick();
    EXPECT_FALSE(label->IsVisible());
    for (int i = 0; i < 3; ++i)
        form->OnVersionClick();
    EXPECT_FALSE(label->IsVisible());
    form->OnVersionClick();
    EXPECT_TRUE(label->IsVisible());
    EXPECT_FALSE(label->GetText().isEmpty());
}

TEST_F(LoginFormTest, TheBackButtonIsHiddenOnPagesBeyondTheFirstTwo)
{
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 2);
    User remembered;
    remembered.id = "77";
    remembered.client_username = "old@example.org";
    remembered.user_login_method = 1;
    ASSERT_TRUE(SaveRecentUser(remembered, false));
    LoginForm *form = openShown();
    for (int page = 0; page <= 9; ++page) {
        SCOPED_TRACE(page);
        form->ShowTab(page, false);
        EXPECT_EQ(find(form, "backbtn")->IsVisible(), page <= 1);
    }
}

// The login methods with platform selection for the account system offering `platforms`.
QJsonObject MethodsOfferingPlatforms(const QJsonArray &platforms)
{
    const QJsonObject account{{QStringLiteral("type"), 1}, {QStringLiteral("name"), QStringLiteral("账号登录")}};
    return {{QStringLiteral("expire_time"), 3600},
            {QStringLiteral("entrance"), QJsonArray{QJsonArray{account}}},
            {QStringLiteral("config"),
             QJsonObject{{QStringLiteral("1"), QJsonObject{{QStringLiteral("select_platforms"), platforms}}}}},
            {QStringLiteral("select_platform"), true},
            {QStringLiteral("qrcode_select_platform"), false},
            {QStringLiteral("scheme"), 1},
            {QStringLiteral("list_scheme"), 1}};
}

TEST_F(LoginFormTest, ASignInWithPlatformsOfferedWaitsOnPageFiveForTheChoice)
{
    struct Case
    {
        const char *name;
        QJsonArray platforms;
        std::vector<const char *> shown;
        const char *pressed;
        const char *platform; // "<null>": none
        const char *code = "0";
        const char *mode = "0";
    } cases[] = {
        {"two", QJsonArray{1, 2}, {"platform_selection_btn_android", "platform_selection_btn_ios"},
         "platform_selection_btn_ios", "ios"},
        {"three", QJsonArray{1, 2, 8},
         {"platform_selection_btn_android", "platform_selection_btn_ios", "platform_selection_btn_harmony"},
         "platform_selection_btn_harmony", "hm"},
        {"closed", QJsonArray{1, 2}, {"platform_selection_btn_android", "platform_selection_btn_ios"},
         "closebtn", "<null>", "1", "6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control(QStringLiteral("tolv.login_methods"), {{QStringLiteral("value"), MethodsOfferingPlatforms(c.platforms)}});
        ClearLoginMethodsCache();
        const std::size_t seen = game.callsOf(1).size();
        LoginForm *form = openShown();
        typeAccount(form, QString::fromLatin1(kPlayerName), QString::fromLatin1(kPlayerPassword));
        find<CButtonUI>(form, "loginbtn")->Activate();
        ASSERT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageSelectPlatform; }));
        int visible = 0;
        for (const char *name : {"platform_selection_btn_android", "platform_selection_btn_ios",
                                 "platform_selection_btn_harmony"})
            visible += find(form, name)->IsVisible();
        EXPECT_EQ(visible, int(c.shown.size()));
        for (const char *name : c.shown)
            EXPECT_TRUE(find(form, name)->IsVisible()) << name;
        EXPECT_FALSE(find(form, "switchbtn")->IsVisible());
        EXPECT_EQ(find<CHorizontalLayoutUI>(form, "platform_selection_hbox")->GetChildPadding(),
                  c.shown.size() >= 3 ? 20 : 70);
        EXPECT_TRUE(game.callsOf(1).size() == seen) << "no result before the choice";
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page5_%1").arg(QLatin1String(c.name))));

        find<CButtonUI>(form, c.pressed)->Activate();
        const std::vector<std::string> finished = waitLoginFinished(seen);
        ASSERT_EQ(finished.size(), 7u);
        EXPECT_EQ(finished[0], c.code);
        EXPECT_EQ(finished[3], c.mode);
        EXPECT_EQ(finished[4], c.platform);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

// Without platform selection a signed-in account keeps no remembered platform.
TEST_F(LoginFormTest, WithoutPlatformSelectionTheStoredAccountLosesItsPlatforms)
{
    User stored;
    stored.id = "1001";
    stored.client_username = kPlayerName;
    stored.user_typed_username = kPlayerName;
    stored.user_login_method = 1;
    stored.platform_selected = "ios";
    stored.platform_selected_second = "ad";
    ASSERT_TRUE(SaveRecentUser(stored, false));
    formtest::ScopedIntOption skip("tolv_option_skip_account_list_form", 1);
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    form->SelectPelvTab();
    typeAccount(form, QString::fromLatin1(kPlayerName), QString::fromLatin1(kPlayerPassword));
    find<COptionUI>(form, "remember_user")->Selected(true, false);
    find<CButtonUI>(form, "loginbtn")->Activate();
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    ASSERT_EQ(finished[0], "0");
    ASSERT_EQ(finished[1], "1001");
    ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    const User after = LoadStoredUser("1001");
    ASSERT_FALSE(after.id.empty());
    EXPECT_EQ(after.platform_selected, "");
    EXPECT_EQ(after.platform_selected_second, "");
    EXPECT_EQ(after.platform_selected_third, "");
}

// Page events: a page with a name records it each time it is shown, the account page through the
// agreement row only when another page name was current.
TEST_F(LoginFormTest, PagesWithANameRecordAnEventEachTimeTheyAreShown)
{
    const auto pageEvents = [&] {
        QStringList names;
        for (const SlotCall &call : game.callsOf(25)) {
            if (call.arguments.size() >= 2 && call.arguments[0] == "page")
                names << QJsonDocument::fromJson(QByteArray::fromStdString(call.arguments[1]))
                             .object()[QStringLiteral("page_name")]
                             .toString();
        }
        return names;
    };
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    drainUiThread();
    const int before = pageEvents().size();
    form->ShowTab(LoginForm::kPageAccount, false);
    form->UpdateAgreementRow(0);
    form->ShowTab(LoginForm::kPageQrCode, false);
    form->ShowTab(LoginForm::kPageQrCode, false);
    form->ShowTab(LoginForm::kPageAccount, false);
    form->UpdateAgreementRow(0);
    drainUiThread();
    EXPECT_EQ(pageEvents().mid(before),
              (QStringList{QStringLiteral("qrcode_login"), QStringLiteral("qrcode_login"), QStringLiteral("pelv_login")}));
}

// A switch-tip text keeps the label's right edge; one too wide for the room left of that edge
// is set, but the label keeps its place and width.
TEST_F(LoginFormTest, ASwitchTipTextKeepsTheRightEdgeOrTheWholePlace)
{
    struct Case
    {
        const char *name;
        QString text;
        bool fits;
    } cases[] = {{"fits", QStringLiteral("在此登录"), true}, {"too wide", QString(200, QChar(0x767B)), false}};
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    auto *tip = find<CLabelUI>(form, "switchtippelv");
    tip->SetVisible(true);
    ASSERT_TRUE(pump([&] {
        form->GetPaintManager().GetRoot()->NeedUpdate();
        form->GetWidget()->repaint();
        return tip->GetPos().width() > 0;
    }));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QRect before = tip->GetPos();
        form->SetSwitchTipText(tip, c.text);
        EXPECT_EQ(tip->GetText(), c.text);
        EXPECT_EQ(tip->GetPos().right(), before.right());
        EXPECT_EQ(tip->GetPos().width() != before.width(), c.fits);
    }
}

// A toast takes the mouse while it shows; where it shows it hides nothing the player typed,
// ticked or reads on either sign-in page.
TEST_F(LoginFormTest, TheToastCoversNothingOfTheSignInPages)
{
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    const struct
    {
        bool mobile;
        std::vector<const char *> controls;
    } pages[] = {
        {false,
         {"pelvmobileoption1", "pelvinputblock", "pwdedit", "remember_user", "remember_pwd",
          "forgetpwdbtn", "loginbtn", "service_privacy_box", "thirdparty_login_entries",
          "switchbtn", "closebtn"}},
        {true,
         {"mobileinputblock", "mobilevcodecontainer", "remember_mobile_user",
          "remember_mobile_pwd", "vcodepwdswitch", "mobileloginbtn", "mobileproblem",
          "service_privacy_box", "switchbtn"}},
    };
    CControlUI *toast = find(form, "toastwrapper");
    for (const auto &page : pages) {
        SCOPED_TRACE(page.mobile ? "mobile" : "account");
        if (page.mobile)
            form->SelectMobileTab();
        else
            form->SelectPelvTab();
        find(form, "thirdparty_login_entries")->SetVisible(true);
        find(form, "switchbtn")->SetVisible(true);
        form->ShowToast(QStringLiteral("登录中，请稍候"));
        ASSERT_TRUE(pump([&] {
            form->GetPaintManager().GetRoot()->NeedUpdate();
            form->GetWidget()->repaint();
            return toast->GetPos().width() > 0;
        }));
        for (const char *name : page.controls) {
            CControlUI *control = find(form, name);
            ASSERT_TRUE(control) << name;
            EXPECT_FALSE(control->GetPos().isEmpty()) << name << " is laid out";
            EXPECT_FALSE(toast->GetPos().intersects(control->GetPos()))
                << name << " under the toast";
        }
    }
}

TEST_F(LoginFormTest, Gallery)
{
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        LoginForm *form = openShown();
        EXPECT_EQ(form->GetWidget()->size(), QSize(360, 480) * zoom / 100);
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page0_%1").arg(zoom)));
        form->ShowTab(LoginForm::kPageLoading, true);
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page3_%1").arg(zoom)));
        form->ShowTab(LoginForm::kPageAccount, true);
        form->ShowToast(QStringLiteral("登录中，请稍候"));
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_toast_%1").arg(zoom)));
        form->ShowErrorPage(QStringLiteral("二维码已失效"), QStringLiteral("请点击刷新"));
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page2_failure_%1").arg(zoom)));
        form->ShowResultPage(QStringLiteral("登录成功"), QString(), true);
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page2_success_%1").arg(zoom)));
        form->ShowTab(LoginForm::kPageOtpCode, true);
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page6_%1").arg(zoom)));
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

} // namespace
