// Remembered accounts of the login window and the older recent-users page, against the account
// role: platforms of an entry, removal with its sign-out, the history drop-downs, the drop-down
// of every account and platform, its removals, and the token sign-in with its failures.
#include "LoginWindowFixture.h"

#include "SaveShot.h"
#include "control_utils.h"
#include "page_recent_users.h"
#include "popup_list.h"
#include "recent_user_page.h"
#include "tolv_data_storage.h"

#include <QJsonArray>
#include <QTest>

#include <optional>

namespace {

constexpr char kUserInfoRoute[] = "games/{game}/devices/{device}/users/{user}";

class RememberedUsersTest : public LoginWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoginWindowTest::SetUp());
        // Both remember options are offered, so remembered tokens are kept.
        saveOption.emplace("tolv_option_save_account_in_login", 2);
        onNetThread([&] {
            std::string error;
            ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
        });
    }
    void TearDown() override
    {
        LoginWindowTest::TearDown();
        saveOption.reset();
    }
    // QR-code entries of another channel are kept only when the game keeps web tokens.
    void keepWebTokens()
    {
        control(QStringLiteral("tolv.config"), {{QStringLiteral("name"), QStringLiteral("pc_config")},
                                                {QStringLiteral("value"), QJsonObject{{QStringLiteral("web_token_persist"), true}}},
                                                {QStringLiteral("merge"), true}});
        onNetThread([&] {
            GameConfig config;
            std::string error;
            ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
        });
    }
    // Offers the account, mobile and QR sign-ins with platforms for the account system, and the
    // older recent-users page unless `listScheme` is 1; `selectPlatform` keeps the platforms of a
    // sign-in.
    void offer(int listScheme = 0, bool selectPlatform = false, const QJsonArray &offered = {1, 2, 8})
    {
        QJsonArray group;
        for (int type : {1, 7, 9, 17})
            group.append(QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("name"), QString::number(type)}});
        const QJsonObject platforms{{QStringLiteral("select_platforms"), offered}};
        control(QStringLiteral("tolv.login_methods"),
                {{QStringLiteral("value"),
                  QJsonObject{{QStringLiteral("expire_time"), 3600},
                              {QStringLiteral("entrance"), QJsonArray{group}},
                              {QStringLiteral("config"), QJsonObject{{QStringLiteral("1"), platforms}}},
                              {QStringLiteral("select_platform"), selectPlatform},
                              {QStringLiteral("list_scheme"), listScheme}}}});
        ClearLoginMethodsCache();
    }
    static User Remembered(const std::string &id, int kind, const std::string &token,
                           std::vector<std::string> platforms = {})
    {
        User user;
        user.id = id;
        user.client_username = id + "@example.org";
        user.user_typed_username = user.client_username;
        user.user_login_method = kind;
        user.login_type = kind;
        user.login_channel = "orlimar";
        user.token = token;
        platforms.resize(3);
        user.platform_selected = platforms[0];
        user.platform_selected_second = platforms[1];
        user.platform_selected_third = platforms[2];
        return user;
    }
    // Stores the users, the last one newest.
    static void remember(std::vector<User> users)
    {
        for (User &user : users)
            ASSERT_TRUE(SaveRecentUser(user, true));
    }
    // The player signed in with a live token, remembered as an account-system user.
    User rememberPlayer(std::vector<std::string> platforms = {})
    {
        signInBySms();
        User player = Remembered(user.id, 1, user.token, std::move(platforms));
        player.client_username = user.client_username;
        remember({player});
        return player;
    }
    QString tokenState(const std::string &token)
    {
        for (const QJsonValue &issued : control(QStringLiteral("tolv.tokens"))[QStringLiteral("tokens")].toArray()) {
            if (issued[QStringLiteral("token")].toString().toStdString() == token)
                return issued[QStringLiteral("state")].toString();
        }
        return QString();
    }
    static std::vector<std::string> storedPlatforms(const std::string &id)
    {
        const User stored = LoadStoredUser(id);
        return {stored.platform_selected, stored.platform_selected_second, stored.platform_selected_third};
    }
    QString shownId(LoginForm *form) { return find(form, "recentuser_curr_user_name")->GetUserData(); }
    int shownPlatform(LoginForm *form) { return int(find(form, "recentuser_curr_user_name")->GetTag()); }
    CRecentUsersListUI *dropDown(LoginForm *form) { return find<CRecentUsersListUI>(form, "recent_users_list"); }
    CButtonUI *dropDownButton(LoginForm *form)
    {
        return dynamic_cast<CButtonUI *>(form->GetPaintManager().GetRoot()->FindControl(
            [](CControlUI *c) {
                return c->GetName() == QLatin1String("recentuser_userlist_btn") && dynamic_cast<CButtonUI *>(c);
            },
            UIFIND_ALL));
    }
    // Opens the window on the older recent-users page with the first account shown.
    LoginForm *openOnRecentUsers()
    {
        LoginForm *form = openShown();
        if (!form)
            return nullptr;
        form->ShowRecentUsersPage();
        form->RecentUsersPage().SelectFirstUser();
        EXPECT_EQ(form->CurrentPage(), LoginForm::kPageTokenLogin);
        return form;
    }
    // Opens the window on the newer recent-user page, refreshed as the window shows it.
    LoginForm *openOnRecentUserList()
    {
        LoginForm *form = openShown();
        if (!form)
            return nullptr;
        form->ShowRecentUsersPage();
        form->RecentUserPage()->Refresh();
        EXPECT_EQ(form->CurrentPage(), LoginForm::kPageRecentUser);
        return form;
    }
    CRecentUserListUI *rows(LoginForm *form) { return find<CRecentUserListUI>(form, "recent_user_list"); }
    // Ids and platform numbers of the rows, with the row holding the check mark.
    std::vector<std::string> rowKeys(LoginForm *form)
    {
        std::vector<std::string> keys;
        for (CRecentUserListItemUI *row : rows(form)->Rows()) {
            keys.push_back(row->GetUserData().toStdString() + "/" + std::to_string(row->GetTag())
                           + (row->SelectedTab()->GetCurSel() == 1 ? "*" : ""));
        }
        return keys;
    }

    std::optional<formtest::ScopedIntOption> saveOption;
};

TEST_F(RememberedUsersTest, PlatformsOfAnEntryMoveToTheFrontAndTheLastOneStays)
{
    remember({Remembered("601", 1, "", {"ios", "ad"}), Remembered("602", 1, "", {"hm"})});
    offer();
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    using Platforms = std::vector<std::string>;
    struct Row
    {
        const char *what;
        bool remove; // else switch
        std::string id;
        std::string platform;
        bool result;
        Platforms stored;
    };
    const Row rows[] = {
        {"switch to the first keeps the order", false, "601", "ios", true, {"ios", "ad", ""}},
        {"switch moves to the front", false, "601", "ad", true, {"ad", "ios", ""}},
        {"switch adds a new platform", false, "601", "hm", true, {"hm", "ad", "ios"}},
        {"switch of an unknown id", false, "699", "ad", false, {}},
        {"switch to an empty platform", false, "601", "", false, {"hm", "ad", "ios"}},
        {"remove one of three", true, "601", "ad", true, {"hm", "ios", ""}},
        {"remove a platform it lacks", true, "601", "ad", false, {"hm", "ios", ""}},
        {"remove one of two", true, "601", "hm", true, {"ios", "", ""}},
        {"remove the only platform", true, "601", "ios", false, {"ios", "", ""}},
        {"remove the only platform of another", true, "602", "hm", false, {"hm", "", ""}},
        {"remove with an empty id", true, "", "hm", false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const bool done = row.remove ? form->RemoveUserPlatform(row.id, row.platform)
                                     : form->SwitchUserPlatform(row.id, row.platform);
        EXPECT_EQ(done, row.result);
        if (!row.stored.empty()) {
            EXPECT_EQ(storedPlatforms(row.id), row.stored);
            User kept;
            ASSERT_TRUE(form->FindRememberedUser(row.id, kept));
            EXPECT_EQ(Platforms({kept.platform_selected, kept.platform_selected_second,
                                 kept.platform_selected_third}),
                      row.stored);
        }
    }
}

TEST_F(RememberedUsersTest, RemovalSignsTheTokenOutAndForgetsTheEntry)
{
    const User player = rememberPlayer();
    remember({Remembered("611", 1, "")});
    offer();
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    EXPECT_EQ(tokenState(player.token), QStringLiteral("live"));

    EXPECT_FALSE(form->RemoveRememberedUser(""));
    EXPECT_FALSE(form->RemoveRememberedUser("no-such-id"));
    ASSERT_TRUE(form->RemoveRememberedUser(player.id));
    User gone;
    EXPECT_FALSE(form->FindRememberedUser(player.id, gone));
    EXPECT_TRUE(LoadStoredUser(player.id).id.empty());
    EXPECT_TRUE(pump([&] { return tokenState(player.token) == QStringLiteral("logged_out"); }));

    // An entry without a token is removed without a sign-out.
    const int logouts = int(control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray().size());
    ASSERT_TRUE(form->RemoveRememberedUser("611"));
    drainUiThread();
    EXPECT_TRUE(form->RememberedUsers().empty());
    EXPECT_EQ(int(control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray().size()), logouts);
}

TEST_F(RememberedUsersTest, TheRowOfARememberedUserShowsItsKindAndOfferedPlatform)
{
    offer();
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    struct Row
    {
        int kind;
        std::string channel;
        std::string platform;
        const char *icon;
        const char *platformIcon;
    };
    const Row rows[] = {
        {1, "orlimar", "ios", "img/icon_mail.png", "img/icon_platform_ios.png"},
        {1, "orlimar", "hm", "img/icon_mail.png", "img/icon_platform_harmony.png"},
        {7, "orlimar", "ad", "img/icon_phone.png", ""}, // no platforms offered for this kind
        {14, "orlimar", "", "img/icon_phone02.png", ""},
        {9, "wechat", "", "img/icon_wechat.png", ""},
        {18, "orlimar", "", "img/icon_corvanet.png", ""},
        {42, "orlimar", "", "img/icon_mail.png", ""},
        {42, "other", "", "img/icon_default_avatar.png", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        User user = Remembered("621", row.kind, "", {row.platform});
        user.login_channel = row.channel;
        const LoginForm::UserDisplay display = form->UserDisplayRecord(user);
        EXPECT_EQ(display.id, QStringLiteral("621"));
        EXPECT_EQ(display.icon, QLatin1String(row.icon));
        EXPECT_EQ(display.name, QStringLiteral("621@example.org"));
        EXPECT_EQ(display.platformIcon, QLatin1String(row.platformIcon));
    }
    User qr = Remembered(LoginForm::kQrPlaceholderId, 17, "");
    EXPECT_EQ(form->UserDisplayRecord(qr).name, QStringLiteral("扫码登录"));
    EXPECT_EQ(form->UserDisplayRecord(qr).icon, QStringLiteral("img/icon_qrcode.png"));
}

TEST_F(RememberedUsersTest, WithTheUserListSchemeARowShowsTheUserListPlatformIcons)
{
    offer(1);
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->UserDisplayRecord(Remembered("631", 1, "", {"ad"})).platformIcon,
              QStringLiteral("img/icon_userlist_platform_android.png"));
}

TEST_F(RememberedUsersTest, TheAccountHistoryDropDownFillsTheAccountAndDeletesAfterConfirmation)
{
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 1);
    formtest::ScopedIntOption skip("tolv_option_skip_account_list_form", 1);
    remember({Remembered("641", 1, ""), Remembered("642", 7, ""), Remembered("643", 1, "")});
    offer();
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    form->SelectPelvTab();
    ASSERT_TRUE(find(form, "pelvdropdown")->IsVisible());
    EXPECT_FALSE(find(form, "pelvdropdownback")->IsVisible());

    find<CButtonUI>(form, "pelvdropdown")->Activate();
    auto *list = find<CPelvHistoryListUI>(form, "pelv_history_list");
    ASSERT_TRUE(list->IsVisible());
    EXPECT_FALSE(find(form, "pelvdropdown")->IsVisible());
    EXPECT_TRUE(find(form, "pelvdropdownback")->IsVisible());
    ASSERT_EQ(list->GetCount(), 2); // the account-system entries, newest first
    EXPECT_EQ(list->GetItemAt(0)->GetUserData(), QStringLiteral("643"));

    auto option = [&](int row) {
        return dynamic_cast<COptionUI *>(form->GetPaintManager().FindSubControlByName(
            list->GetItemAt(row), list->GetOptionName()));
    };
    option(1)->Activate();
    EXPECT_FALSE(list->IsVisible());
    EXPECT_TRUE(find(form, "pelvdropdown")->IsVisible());
    EXPECT_EQ(find(form, "pelvedit")->GetText(), QStringLiteral("641@example.org"));
    EXPECT_EQ(find(form, "pelvedit")->GetUserData(), QStringLiteral("641"));
    EXPECT_TRUE(find<COptionUI>(form, "remember_user")->IsSelected());

    find<CButtonUI>(form, "pelvdropdown")->Activate();
    auto deleteButton = [&](int row) {
        return dynamic_cast<CButtonUI *>(form->GetPaintManager().FindSubControlByName(
            list->GetItemAt(row), QStringLiteral("pelv_history_list_item_delete")));
    };
    // The click returns with the question open; the row goes only once it is confirmed.
    deleteButton(1)->Activate();
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(formtest::AnswerNotice(QStringLiteral("cancel")),
              QStringLiteral("是否确认删除此条账号登录记录？"));
    drainUiThread();
    EXPECT_EQ(list->GetCount(), 2);
    deleteButton(1)->Activate();
    EXPECT_EQ(formtest::AnswerNotice(QStringLiteral("ok")),
              QStringLiteral("是否确认删除此条账号登录记录？"));
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_TRUE(LoadStoredUser("641").id.empty());
    User gone;
    EXPECT_FALSE(form->FindRememberedUser("641", gone));
}

// Clearing "记住账号" while a remembered account is shown asks first; confirmed, the account is
// forgotten but its typed name still signs in, cancelled, both boxes stay.
TEST_F(RememberedUsersTest, ClearingRememberAccountForgetsTheShownAccountOnlyAfterConfirmation)
{
    User shown = Remembered("741", 1, "t-741");
    shown.user_typed_username = "typed-741@example.org";
    remember({shown});
    offer();
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    form->SelectPelvTab();
    find(form, "pelvedit")->SetText(QStringLiteral("741@example.org"));
    find(form, "pelvedit")->SetUserData(QStringLiteral("741"));
    auto *rememberUser = find<COptionUI>(form, "remember_user");
    auto *rememberPwd = find<COptionUI>(form, "remember_pwd");
    rememberUser->Selected(true, false);
    rememberPwd->Selected(true, false);
    rememberUser->Activate();
    ASSERT_EQ(formtest::AnswerNotice(QStringLiteral("cancel")),
              QStringLiteral("是否确认删除此条账号登录记录？"));
    EXPECT_TRUE(rememberUser->IsSelected());
    EXPECT_TRUE(rememberPwd->IsSelected());
    EXPECT_FALSE(LoadStoredUser("741").id.empty());
    rememberUser->Activate();
    ASSERT_FALSE(formtest::AnswerNotice(QStringLiteral("ok")).isNull());
    EXPECT_FALSE(rememberUser->IsSelected());
    EXPECT_FALSE(rememberPwd->IsSelected());
    User gone;
    EXPECT_FALSE(form->FindRememberedUser("741", gone));
    EXPECT_TRUE(LoadStoredUser("741").id.empty());
    EXPECT_EQ(form->GetPelvName(), QStringLiteral("typed-741@example.org"));

    // No remembered account shown: nothing to ask.
    find(form, "pelvedit")->SetUserData(QString());
    rememberUser->Selected(true, false);
    rememberPwd->Selected(true, false);
    formtest::NoticeAnswerer unexpected(form->GetHWND(), QStringLiteral("ok"));
    rememberUser->Activate();
    drainUiThread();
    EXPECT_TRUE(unexpected.messages.isEmpty());
    EXPECT_FALSE(rememberPwd->IsSelected());
}

// The account edit showing a remembered account picked from the history: focusing it empties it
// and keeps the id, leaving it untouched puts the shown name back (also from the backup of an
// entry forgotten meanwhile), and the sign-in sends the name once typed; typing replaces the
// remembered account with the typed one.
TEST_F(RememberedUsersTest, TheAccountEditOfARememberedAccountEmptiesOnFocusAndSendsTheTypedName)
{
    const QString shown = QStringLiteral("pl****@example.org");
    const QString id = QStringLiteral("1001");
    struct Case
    {
        const char *name;
        bool forgotten; // forgotten through "记住账号" after the pick
        QString typed;  // typed after focusing
        QString shownAfter;
        QString idAfter;
        QString sent;
    } cases[] = {
        {"left untouched", false, QString(), shown, id, QString::fromLatin1(kPlayerName)},
        {"forgotten meanwhile", true, QString(), shown, id, QString::fromLatin1(kPlayerName)},
        {"typed over", false, QStringLiteral("1001"), QStringLiteral("1001"), QString(), QStringLiteral("1001")},
    };
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 1);
    formtest::ScopedIntOption skip("tolv_option_skip_account_list_form", 1);
    offer();
    std::size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        User player = Remembered("1001", 1, "");
        player.client_username = shown.toStdString();
        player.user_typed_username = kPlayerName;
        remember({player});
        LoginForm *form = openShown();
        ASSERT_TRUE(form);
        form->SelectPelvTab();
        find<CButtonUI>(form, "pelvdropdown")->Activate();
        auto *list = find<CPelvHistoryListUI>(form, "pelv_history_list");
        ASSERT_EQ(list->GetCount(), 1);
        dynamic_cast<COptionUI *>(form->GetPaintManager().FindSubControlByName(list->GetItemAt(0), list->GetOptionName()))
            ->Activate();
        auto *account = find<CEditUI>(form, "pelvedit");
        ASSERT_EQ(account->GetText(), shown);
        if (c.forgotten) {
            find<COptionUI>(form, "remember_user")->Activate();
            ASSERT_FALSE(formtest::AnswerNotice(QStringLiteral("ok")).isNull());
            ASSERT_TRUE(LoadStoredUser("1001").id.empty());
        }

        account->SetFocus();
        ASSERT_TRUE(account->GetEditWindow());
        EXPECT_TRUE(account->GetText().isEmpty());
        EXPECT_TRUE(account->GetTipValue().isEmpty());
        EXPECT_EQ(account->GetUserData(), id);
        if (!c.typed.isEmpty())
            QTest::keyClicks(account->GetEditWindow(), c.typed);
        auto *password = find<CEditUI>(form, "pwdedit");
        password->SetFocus();
        EXPECT_EQ(account->GetText(), c.shownAfter);
        EXPECT_EQ(account->GetUserData(), c.idAfter);

        password->SetText(QString::fromLatin1(kPlayerPassword));
        find<COptionUI>(form, "agreeuserpolicy")->Selected(true, false);
        find<CButtonUI>(form, "loginbtn")->Activate();
        const std::vector<std::string> finished = waitLoginFinished(seen++);
        ASSERT_FALSE(finished.empty());
        EXPECT_EQ(finished[0], "0");
        EXPECT_EQ(lastParamsOf(QString::fromLatin1(kAccountLoginRoute))[QStringLiteral("un")].toString(),
                  QString::fromLatin1(c.sent.toUtf8().toBase64()));
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

// The account page's history drop-down exists only where "免密登录" is hidden and "记住账号" shown,
// and only with a remembered account of the account system.
TEST_F(RememberedUsersTest, TheAccountHistoryDropDownShowsOnlyInAccountOnlyModeWithAnAccount)
{
    struct Case
    {
        const char *name;
        int saveOption;
        int kind;
        bool shown;
    } cases[] = {
        {"account-only mode", 1, 1, true},
        {"both boxes offered", 2, 1, false},
        {"only a mobile account", 1, 7, false},
    };
    formtest::ScopedIntOption skip("tolv_option_skip_account_list_form", 1);
    offer();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        formtest::ScopedIntOption save("tolv_option_save_account_in_login", c.saveOption);
        remember({Remembered("691", c.kind, "")});
        LoginForm *form = openShown();
        ASSERT_TRUE(form);
        form->SelectPelvTab();
        EXPECT_EQ(find(form, "pelvdropdown")->IsVisible(), c.shown);
        EXPECT_FALSE(find(form, "pelvdropdownback")->IsVisible());
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        DeleteStoredUser("691");
    }
}

// Enter on the account page does not sign in while the account history list is open; closed, it
// signs the picked account in.
TEST_F(RememberedUsersTest, EnterWithTheAccountHistoryOpenDoesNotSignIn)
{
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 1);
    formtest::ScopedIntOption skip("tolv_option_skip_account_list_form", 1);
    User player = Remembered("1001", 1, "");
    player.user_typed_username = kPlayerName;
    remember({player});
    offer();
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    form->SelectPelvTab();
    find<COptionUI>(form, "agreeuserpolicy")->Selected(true, false);
    find<CEditUI>(form, "pwdedit")->SetText(QString::fromLatin1(kPlayerPassword));
    find<CButtonUI>(form, "pelvdropdown")->Activate();
    auto *list = find<CPelvHistoryListUI>(form, "pelv_history_list");
    ASSERT_TRUE(list->IsVisible());
    QTest::keyClick(form->GetWidget(), Qt::Key_Return);
    drainUiThread();
    EXPECT_EQ(find<CButtonUI>(form, "loginbtn")->GetText(), QStringLiteral("登录"));
    EXPECT_EQ(callsTo(QString::fromLatin1(kAccountLoginRoute)), 0);

    dynamic_cast<COptionUI *>(form->GetPaintManager().FindSubControlByName(list->GetItemAt(0), list->GetOptionName()))
        ->Activate();
    ASSERT_FALSE(list->IsVisible());
    find<CEditUI>(form, "pwdedit")->SetText(QString::fromLatin1(kPlayerPassword));
    QTest::keyClick(form->GetWidget(), Qt::Key_Return);
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[1], "1001");
}

// Clearing "免密登录" clears "记住账号" too only where the start-up options hide "记住账号" and
// did not tick it.
TEST_F(RememberedUsersTest, ClearingThePasswordBoxClearsTheHiddenUntickedAccountBox)
{
    struct Case
    {
        const char *name;
        int saveOption;
        int rememberOption;
        bool accountBoxKept;
    } cases[] = {
        {"account box hidden, not ticked", 3, 0, false},
        {"account box hidden, ticked", 3, 1, true},
        {"account box shown", 2, 0, true},
    };
    formtest::ScopedIntOption skip("tolv_option_skip_account_list_form", 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        formtest::ScopedIntOption save("tolv_option_save_account_in_login", c.saveOption);
        formtest::ScopedIntOption remember("tolv_option_remember_account_in_login", c.rememberOption);
        LoginForm *form = openShown();
        ASSERT_TRUE(form);
        form->SelectPelvTab();
        auto *rememberUser = find<COptionUI>(form, "remember_user");
        auto *rememberPwd = find<COptionUI>(form, "remember_pwd");
        rememberUser->Selected(true, false);
        rememberPwd->Selected(true, false);
        rememberPwd->Activate();
        EXPECT_FALSE(rememberPwd->IsSelected());
        EXPECT_EQ(rememberUser->IsSelected(), c.accountBoxKept);
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(RememberedUsersTest, TheDropDownListsEachAccountOncePerPlatform)
{
    remember({Remembered("651", 1, "t-651"), Remembered("652", 1, "t-652", {"ios", "ad"})});
    offer();
    LoginForm *form = openOnRecentUsers();
    ASSERT_TRUE(form);
    EXPECT_EQ(shownId(form), QStringLiteral("652"));
    EXPECT_EQ(shownPlatform(form), 2);
    const QString closedImage = dropDownButton(form)->GetNormalImage();

    dropDownButton(form)->Activate();
    CRecentUsersListUI *list = dropDown(form);
    ASSERT_TRUE(list->IsVisible());
    EXPECT_EQ(dropDownButton(form)->GetNormalImage(), QStringLiteral("img/dropdown_back_normal.png"));
    ASSERT_EQ(list->GetCount(), 3);
    const std::pair<const char *, int> expected[] = {{"652", 2}, {"652", 1}, {"651", 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->GetItemAt(i)->GetUserData(), QLatin1String(expected[i].first));
        EXPECT_EQ(int(list->GetItemAt(i)->GetTag()), expected[i].second);
    }
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page4_dropdown")));

    // Enter while the list is open does nothing; a press on the button closes it.
    EXPECT_FALSE(form->RecentUsersPage().OnReturnKey());
    dropDownButton(form)->Activate();
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(dropDownButton(form)->GetNormalImage(), closedImage);

    // A press outside the list and the button closes it; one inside keeps it.
    dropDownButton(form)->Activate();
    form->RecentUsersPage().OnMouseDown(list->GetPos().center());
    EXPECT_TRUE(list->IsVisible());
    form->RecentUsersPage().OnMouseDown(QPoint(2, 2));
    EXPECT_FALSE(list->IsVisible());

    // Picking the entry of the other platform shows it.
    dropDownButton(form)->Activate();
    auto *option = dynamic_cast<COptionUI *>(
        form->GetPaintManager().FindSubControlByName(list->GetItemAt(1), list->GetOptionName()));
    option->Activate();
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(shownId(form), QStringLiteral("652"));
    EXPECT_EQ(shownPlatform(form), 1);
    EXPECT_EQ(find(form, "recentuser_curr_user_platform_icon")->GetBkImage(),
              QStringLiteral("img/icon_platform_android.png"));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page4")));
}

TEST_F(RememberedUsersTest, RemovingFromTheDropDownKeepsOrDropsTheAccountAndShowsTheFirst)
{
    remember({Remembered("661", 1, "t-661"), Remembered("662", 1, "t-662", {"ios", "ad"}),
              Remembered("663", 1, "t-663")});
    offer();
    LoginForm *form = openOnRecentUsers();
    ASSERT_TRUE(form);
    CPageRecentUsers &page = form->RecentUsersPage();

    // One platform of two: the account stays, the first account shows.
    page.SelectUser("661", 0);
    page.RemoveUser("662", 2);
    EXPECT_EQ(storedPlatforms("662"), (std::vector<std::string>{"ad", "", ""}));
    EXPECT_EQ(shownId(form), QStringLiteral("663"));

    // A whole account that is not the first while it is shown: the first shows.
    page.SelectUser("662", 1);
    page.RemoveUser("662", 1);
    EXPECT_TRUE(LoadStoredUser("662").id.empty());
    EXPECT_EQ(shownId(form), QStringLiteral("663"));

    // A whole account while another is shown: the first shows (here the remaining one).
    page.RemoveUser("663", 0);
    EXPECT_EQ(shownId(form), QStringLiteral("661"));
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageTokenLogin);

    // The last account: the default page.
    page.RemoveUser("661", 0);
    EXPECT_TRUE(form->RememberedUsers().empty());
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
}

TEST_F(RememberedUsersTest, EnterSignsTheShownAccountInWithItsTokenAndModeThree)
{
    const User player = rememberPlayer({"ad"});
    offer(0, true);
    LoginForm *form = openOnRecentUsers();
    ASSERT_TRUE(form);
    // The entry of another platform: it is stored before the sign-in.
    form->RecentUsersPage().SelectUser(player.id, 2);
    EXPECT_TRUE(form->RecentUsersPage().OnReturnKey());
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_GE(finished.size(), 4u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[1], player.id);
    EXPECT_EQ(finished[3], "3");
    EXPECT_EQ(storedPlatforms(player.id), (std::vector<std::string>{"ios", "ad", ""}));
    bool autoLogin = false;
    EXPECT_TRUE(LoadNeedAutoTokenLogin(autoLogin));
    EXPECT_TRUE(autoLogin);
}

// A remembered account whose token sign-in asks for the one-time code: page 6 takes the code,
// and "otploginbtn" repeats the token sign-in with it instead of starting an account sign-in.
TEST_F(RememberedUsersTest, AOneTimeCodeAskedByATokenSignInRepeatsTheTokenSignInWithIt)
{
    const User player = rememberPlayer();
    offer();
    LoginForm *form = openOnRecentUsers();
    ASSERT_TRUE(form);
    ASSERT_EQ(shownId(form), QString::fromStdString(player.id));
    const QByteArray path = QStringLiteral("/tolv/games/%1/devices/%2/users/%3")
                                .arg(QLatin1String(kGameId), QString::fromStdString(device.id),
                                     QString::fromStdString(player.id))
                                .toUtf8();
    DevServer::Reply asked;
    asked.status = 400;
    asked.body = QStringLiteral(R"({"code": 1412, "reason": "请输入动态口令"})").toUtf8();
    server.script("GET", path, asked);
    EXPECT_TRUE(form->RecentUsersPage().OnReturnKey());
    ASSERT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageOtpCode; }));
    EXPECT_EQ(find(form, "otploginmsg")->GetText(), QStringLiteral("请输入动态口令"));

    find<CEditUI>(form, "otpcodeedit")->SetText(QStringLiteral("246810"));
    find<CButtonUI>(form, "otploginbtn")->Activate();
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[1], player.id);
    EXPECT_EQ(finished[3], "3");
    EXPECT_EQ(lastParamsOf(QString::fromLatin1(kUserInfoRoute))[QStringLiteral("otp_code")].toString(),
              QStringLiteral("246810"));
    EXPECT_EQ(callsTo(QString::fromLatin1(kAccountLoginRoute)), 0);
}

// A token sign-in whose remembered platform is still offered completes with it at once; one no
// longer offered asks again on page 5.
TEST_F(RememberedUsersTest, ARememberedPlatformNoLongerOfferedIsAskedForAgain)
{
    struct Case
    {
        const char *name;
        const char *remembered;
        bool asked;
    } cases[] = {{"still offered", "ios", false}, {"no longer offered", "hm", true}};
    offer(0, true, QJsonArray{1, 2});
    std::size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const User player = rememberPlayer({c.remembered});
        LoginForm *form = openOnRecentUsers();
        ASSERT_TRUE(form);
        ASSERT_EQ(shownId(form), QString::fromStdString(player.id));
        EXPECT_TRUE(form->RecentUsersPage().OnReturnKey());
        if (c.asked) {
            ASSERT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageSelectPlatform; }));
            EXPECT_FALSE(find(form, "platform_selection_btn_harmony")->IsVisible());
            EXPECT_EQ(game.callsOf(1).size(), seen);
            find<CButtonUI>(form, "platform_selection_btn_android")->Activate();
        }
        const std::vector<std::string> finished = waitLoginFinished(seen++);
        ASSERT_EQ(finished.size(), 7u);
        EXPECT_EQ(finished[0], "0");
        EXPECT_EQ(finished[3], "3");
        EXPECT_EQ(finished[4], c.asked ? "ad" : c.remembered);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        ClearCurrentUser();
    }
}

// The Corvanet entry with the game's SSO token: the confirmation names the account the core
// handed over, or "当前"; the sign-in does not stop on page 5 although platforms are offered;
// a token gone by the time the player confirms sends nothing.
TEST_F(RememberedUsersTest, TheCorvanetEntryConfirmsTheAccountAndSignsInWithoutAPlatformStop)
{
    const QString unnamed = QStringLiteral(
        "即将登录您的当前Corvanet 通行证，如需切换其他Corvanet 通行证，请返回Corvanet 平台切换账号登录。");
    struct Case
    {
        const char *name;
        std::string accountName;
        bool tokenKept;
        QString asked;
    } cases[] = {
        {"named account", "玩家甲", true,
         QStringLiteral("即将登录您的玩家甲Corvanet 通行证，如需切换其他Corvanet 通行证，请返回Corvanet 平台切换账号登录。")},
        {"no name", "", true, unnamed},
        {"token gone", "", false, unnamed},
    };
    const QJsonObject account{{QStringLiteral("type"), 1}, {QStringLiteral("name"), QStringLiteral("1")}};
    const QJsonObject corvanet{{QStringLiteral("type"), 18}, {QStringLiteral("name"), QStringLiteral("18")}};
    control(QStringLiteral("tolv.login_methods"),
            {{QStringLiteral("value"),
              QJsonObject{{QStringLiteral("expire_time"), 3600},
                          {QStringLiteral("entrance"), QJsonArray{QJsonArray{account, corvanet}}},
                          {QStringLiteral("config"),
                           QJsonObject{{QStringLiteral("18"), QJsonObject{{QStringLiteral("select_platforms"), QJsonArray{1, 2}}}}}},
                          {QStringLiteral("select_platform"), true},
                          {QStringLiteral("list_scheme"), 1}}}});
    ClearLoginMethodsCache();
    formtest::ScopedIntOption skip("tolv_option_skip_account_list_form", 1);
    std::size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        signInBySms();
        std::string ticket;
        onNetThread([&] {
            const UserTicketResponse made = RequestUsersCreateTicket(device.id, user.id, user.token);
            ASSERT_EQ(made.code, 0) << made.reason;
            ticket = made.ticket;
        });
        core.SetOption("tolv_option_corvanet_sso_token", ticket.c_str());
        const int signIns = callsTo(QStringLiteral("api/users/login/corvanet/auth"));
        LoginForm *form = openShown();
        ASSERT_TRUE(form);
        form->SetCorvanetAccountName(c.accountName);
        find<COptionUI>(form, "agreeuserpolicy")->Selected(true, false);
        ASSERT_TRUE(find<CButtonUI>(form, "third_party_corvanet_login"));
        find<CButtonUI>(form, "third_party_corvanet_login")->Activate();
        if (!c.tokenKept)
            core.SetOption("tolv_option_corvanet_sso_token", "");
        formtest::NoticeAnswerer answerer(form->GetHWND(), QStringLiteral("ok"));
        ASSERT_TRUE(pump([&] { return !answerer.messages.isEmpty(); }));
        EXPECT_EQ(answerer.messages, QStringList{c.asked});
        if (c.tokenKept) {
            const std::vector<std::string> finished = waitLoginFinished(seen++);
            ASSERT_EQ(finished.size(), 7u);
            EXPECT_EQ(finished[0], "0");
            EXPECT_EQ(finished[1], user.id);
            EXPECT_EQ(finished[3], "5");
            EXPECT_EQ(finished[4], "<null>"); // no platform
        } else {
            ASSERT_TRUE(pump([&] { return find(form, "loginmsg")->GetText() == QStringLiteral("无法获取Corvanet 登录信息！"); }));
            EXPECT_FALSE(find(form, "loginformmask")->IsVisible());
            drainUiThread();
            EXPECT_EQ(game.callsOf(1).size(), seen);
            EXPECT_EQ(callsTo(QStringLiteral("api/users/login/corvanet/auth")), signIns);
            form->CloseForm(1);
            EXPECT_EQ(waitLoginFinished(seen++).at(0), "1");
        }
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        ClearCurrentUser();
        DeleteStoredUser(user.id);
    }
}

// A Corvanet sign-in is remembered with its token whatever the boxes say, and not at all in
// account-only mode.
TEST_F(RememberedUsersTest, ACorvanetSignInIsRememberedWithItsTokenOutsideAccountOnlyMode)
{
    struct Case
    {
        const char *name;
        int saveOption;
        int rememberOption;
        bool stored;
    } cases[] = {
        {"no box ticked", 2, 0, true},
        {"account-only mode", 1, 1, false},
    };
    control(QStringLiteral("tolv.login_methods"),
            {{QStringLiteral("value"),
              QJsonObject{{QStringLiteral("expire_time"), 3600},
                          {QStringLiteral("entrance"),
                           QJsonArray{QJsonArray{QJsonObject{{QStringLiteral("type"), 1}, {QStringLiteral("name"), QStringLiteral("1")}},
                                                 QJsonObject{{QStringLiteral("type"), 18}, {QStringLiteral("name"), QStringLiteral("18")}}}}},
                          {QStringLiteral("config"), QJsonObject()},
                          {QStringLiteral("select_platform"), false},
                          {QStringLiteral("qrcode_select_platform"), false},
                          {QStringLiteral("scheme"), 1},
                          {QStringLiteral("list_scheme"), 1}}}});
    ClearLoginMethodsCache();
    core.SetOption("tolv_option_login_style", "2");
    core.SetOption("tolv_option_auth_channel", "corvanet");
    std::size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        saveOption.emplace("tolv_option_save_account_in_login", c.saveOption);
        formtest::ScopedIntOption remember("tolv_option_remember_account_in_login", c.rememberOption);
        ASSERT_TRUE(SaveNeedAutoTokenLogin(false));
        signInBySms();
        std::string ticket;
        onNetThread([&] {
            const UserTicketResponse made = RequestUsersCreateTicket(device.id, user.id, user.token);
            ASSERT_EQ(made.code, 0) << made.reason;
            ticket = made.ticket;
        });
        core.SetOption("tolv_option_corvanet_sso_token", ticket.c_str());
        // "继续登录" on the confirmation of the Corvanet account.
        formtest::NoticeAnswerer answerer(0, QStringLiteral("ok"));
        ASSERT_TRUE(open());
        const std::vector<std::string> finished = waitLoginFinished(seen++);
        ASSERT_GE(finished.size(), 4u);
        ASSERT_EQ(finished[0], "0");
        EXPECT_EQ(finished[1], user.id);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));

        const User stored = LoadStoredUser(user.id);
        EXPECT_EQ(!stored.id.empty(), c.stored);
        EXPECT_EQ(!stored.token.empty(), c.stored);
        bool autoLogin = true;
        ASSERT_TRUE(LoadNeedAutoTokenLogin(autoLogin));
        EXPECT_EQ(autoLogin, c.stored);
        DeleteStoredUser(user.id);
    }
}

TEST_F(RememberedUsersTest, AutoLoginSignsInWithoutThePlayerOnlyWithAToken)
{
    remember({Remembered("671", 1, "")});
    offer();
    LoginForm *form = openOnRecentUsers();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->RecentUsersPage().AutoLogin());
    form->CloseForm(1);
    ASSERT_TRUE(pump([&] { return game.callsOf(1).size() == 1; }));
    const std::size_t closed = 1;

    const User player = rememberPlayer();
    form = openOnRecentUsers();
    ASSERT_TRUE(form);
    EXPECT_EQ(shownId(form), QString::fromStdString(player.id));
    EXPECT_TRUE(form->RecentUsersPage().AutoLogin());
    const std::vector<std::string> finished = waitLoginFinished(closed);
    ASSERT_GE(finished.size(), 4u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[3], "3");
}

TEST_F(RememberedUsersTest, AnAccountWithoutTokenOpensTheAccountPageWithoutARequest)
{
    remember({Remembered("681", 1, "")});
    offer();
    LoginForm *form = openOnRecentUsers();
    ASSERT_TRUE(form);
    dropDownButton(form)->Activate();
    dropDownButton(form)->Activate();
    find<CButtonUI>(form, "recentuser_loginbtn")->Activate();
    drainUiThread();
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
    EXPECT_EQ(find(form, "pelvedit")->GetText(), QStringLiteral("681@example.org"));
    EXPECT_FALSE(find(form, "loginformmask")->IsVisible());
    EXPECT_EQ(callsTo(QString::fromLatin1(kUserInfoRoute)), 0);
}

TEST_F(RememberedUsersTest, AQrAccountOfAnotherChannelFinishesAtOnceButThePlaceholderDoesNot)
{
    User other = Remembered("691", 17, "t-691");
    other.login_channel = "elsewhere";
    remember({other});
    keepWebTokens();
    offer();
    LoginForm *form = openOnRecentUsers();
    ASSERT_TRUE(form);
    find<CButtonUI>(form, "recentuser_loginbtn")->Activate();
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_GE(finished.size(), 4u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[3], "3");
    EXPECT_EQ(callsTo(QString::fromLatin1(kUserInfoRoute)), 0);
}

TEST_F(RememberedUsersTest, A1306DeletesAChannelEntryAndStripsAnAccountEntry)
{
    struct Row
    {
        int kind;
        bool kept;
    };
    for (const Row row : {Row{9, false}, Row{1, true}}) {
        SCOPED_TRACE(row.kind);
        User stale = Remembered("70" + std::to_string(row.kind), row.kind, "tk-unknown");
        remember({stale});
        offer();
        LoginForm *form = openOnRecentUsers();
        ASSERT_TRUE(form);
        form->RecentUsersPage().SelectUser(stale.id, 0);
        find<CButtonUI>(form, "recentuser_loginbtn")->Activate();
        ASSERT_TRUE(pump([&] { return !find(form, "loginformmask")->IsVisible(); }));
        drainUiThread();
        const User stored = LoadStoredUser(stale.id);
        EXPECT_EQ(!stored.id.empty(), row.kept);
        EXPECT_TRUE(stored.token.empty());
        User kept;
        EXPECT_EQ(form->FindRememberedUser(stale.id, kept), row.kept);
        EXPECT_FALSE(find(form, "loginformmask")->IsVisible());
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        DeleteStoredUser(stale.id);
    }
}

TEST_F(RememberedUsersTest, TheRecentUserListShowsARowPerPlatformWithTheFirstMarked)
{
    User related = Remembered("801", 7, "t-801");
    related.mask_related_mobile = "138****0000";
    related.is_related_mobile_number_login = true;
    User plain = Remembered("802", 7, "t-802");
    plain.mask_related_mobile = "139****0000";
    remember({related, plain, Remembered("803", 1, "t-803", {"ios", "ad"})});
    offer(1);
    LoginForm *form = openOnRecentUserList();
    ASSERT_TRUE(form);
    EXPECT_EQ(rowKeys(form), (std::vector<std::string>{"803/2*", "803/1", "802/0", "801/0"}));
    const auto mobileOf = [&](int row) {
        return FindChild(rows(form)->Rows()[row], QStringLiteral("item_account_mobile"));
    };
    EXPECT_FALSE(FindChild(rows(form)->Rows()[0], QStringLiteral("item_account_mobile_box"))->IsVisible());
    EXPECT_EQ(mobileOf(2)->GetText(), QStringLiteral("139****0000"));
    EXPECT_EQ(mobileOf(3)->GetText(), QStringLiteral("138****0000（关联登录）"));
    EXPECT_EQ(FindChild(rows(form)->Rows()[0], QStringLiteral("item_platform_icon"))->GetBkImage(),
              QStringLiteral("img/icon_userlist_platform_ios.png"));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page7")));

    // Choosing a row moves the mark; in manage mode a choice changes nothing.
    rows(form)->Rows()[2]->Option()->Activate();
    EXPECT_EQ(rowKeys(form)[2], "802/0*");
    EXPECT_EQ(rowKeys(form)[0], "803/2");
    EXPECT_TRUE(find<CButtonUI>(form, "manage_user")->Activate());
    EXPECT_FALSE(find(form, "recent_user_login_box")->IsVisible());
    EXPECT_EQ(rows(form)->GetFixedHeight(), 268);
    EXPECT_EQ(rows(form)->Rows()[1]->SelectedTab()->GetCurSel(), 2);
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page7_manage")));
    rows(form)->Rows()[1]->Option()->Activate();
    EXPECT_EQ(rows(form)->Rows()[1]->SelectedTab()->GetCurSel(), 2);
    find<CButtonUI>(form, "manage_user_complete")->Activate();
    EXPECT_TRUE(find(form, "recent_user_login_box")->IsVisible());
    EXPECT_EQ(rows(form)->GetFixedHeight(), 168);
    EXPECT_EQ(rowKeys(form)[0], "803/2*");
}

TEST_F(RememberedUsersTest, DeletingRecentUserRowsKeepsTheMarkAndTheAccountsAsFarAsTheyLast)
{
    remember({Remembered("811", 1, "t-811"), Remembered("812", 1, "t-812", {"ios", "ad"})});
    offer(1);
    LoginForm *form = openOnRecentUserList();
    ASSERT_TRUE(form);
    find<CButtonUI>(form, "manage_user")->Activate();
    const auto deleteRow = [&](int row) {
        ASSERT_TRUE(rows(form)->Rows()[row]->DeleteButton()->Activate());
        ASSERT_FALSE(formtest::AnswerNotice(QStringLiteral("ok")).isNull());
    };
    // Another row: the mark stays on the first; one platform of two keeps the account.
    deleteRow(1);
    EXPECT_EQ(rowKeys(form), (std::vector<std::string>{"812/2", "811/0"}));
    EXPECT_TRUE(rows(form)->Rows()[0]->Option()->IsSelected());
    EXPECT_EQ(storedPlatforms("812"), (std::vector<std::string>{"ios", "", ""}));
    // The marked row: the mark moves to the first remaining row; its only platform goes with
    // the account.
    deleteRow(0);
    ASSERT_EQ(rows(form)->Rows().size(), 1u);
    EXPECT_TRUE(rows(form)->Rows()[0]->Option()->IsSelected());
    EXPECT_TRUE(LoadStoredUser("812").id.empty());
    // The last account: the default page.
    deleteRow(0);
    EXPECT_TRUE(form->RememberedUsers().empty());
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
}

TEST_F(RememberedUsersTest, TheRecentUserListSignsTheMarkedRowIn)
{
    User other = Remembered("821", 17, "t-821");
    other.login_channel = "elsewhere";
    remember({other});
    keepWebTokens();
    const User player = rememberPlayer();
    offer(1);
    LoginForm *form = openOnRecentUserList();
    ASSERT_TRUE(form);
    EXPECT_EQ(rowKeys(form), (std::vector<std::string>{player.id + "/0*", "821/0"}));
    find<CButtonUI>(form, "recent_user_login_btn")->Activate();
    std::vector<std::string> finished = waitLoginFinished();
    ASSERT_GE(finished.size(), 4u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[1], player.id);
    EXPECT_EQ(finished[3], "3");
    EXPECT_EQ(callsTo(QString::fromLatin1(kUserInfoRoute)), 1);

    // A QR-code account of another channel finishes at once without a request.
    ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    form = openOnRecentUserList();
    ASSERT_TRUE(form);
    rows(form)->Rows()[1]->Option()->Activate();
    find<CButtonUI>(form, "recent_user_login_btn")->Activate();
    finished = waitLoginFinished(1);
    ASSERT_GE(finished.size(), 4u);
    EXPECT_EQ(finished[1], "821");
    EXPECT_EQ(finished[3], "3");
    EXPECT_EQ(callsTo(QString::fromLatin1(kUserInfoRoute)), 1);
}

TEST_F(RememberedUsersTest, WithoutAMarkedRowTheRecentUserListDoesNothing)
{
    remember({Remembered("831", 1, "")});
    offer(1);
    LoginForm *form = openOnRecentUserList();
    ASSERT_TRUE(form);
    rows(form)->Rows()[0]->Option()->Selected(false, false);
    find<CButtonUI>(form, "recent_user_login_btn")->Activate();
    drainUiThread();
    EXPECT_FALSE(find(form, "loginformmask")->IsVisible());
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageRecentUser);

    // A row without a token opens the account page for it.
    rows(form)->Rows()[0]->Option()->Activate();
    find<CButtonUI>(form, "recent_user_login_btn")->Activate();
    drainUiThread();
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
    EXPECT_EQ(find(form, "pelvedit")->GetText(), QStringLiteral("831@example.org"));
    EXPECT_EQ(callsTo(QString::fromLatin1(kUserInfoRoute)), 0);

    // "添加账号" is the window's: the default page; "backbtn" returns to the list.
    form->ShowRecentUsersPage();
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageRecentUser);
    EXPECT_TRUE(FindChild<CButtonUI>(find(form, "recent_user_page"), QStringLiteral("recentuser_othermethodbtn"))
                    ->Activate());
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
    EXPECT_TRUE(find<CButtonUI>(form, "backbtn")->Activate());
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageRecentUser);
}

} // namespace
