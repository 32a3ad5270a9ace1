// The related-account pages of the login window: the list of page 8 shows only the latest
// reply's accounts of the kinds it offers, its rows and the number's own row finish the mobile
// sign-in with the right relation, and page 9 checks its fields before it signs in.
#include "LoginWindowFixture.h"

#include "SaveShot.h"
#include "account_verify_success_form.h"
#include "control_utils.h"
#include "mobile_login_ui.h"
#include "mobile_related_login_guide_form.h"
#include "related_account_pages.h"
#include "tolv_data_storage.h"

#include <QApplication>

namespace {

const QString kFinishRoute = QStringLiteral("api/users/login/mobile/finish");
const QString kVerifySmsRoute = QStringLiteral("api/users/login/mobile/verify_sms");

RelatedAccount Related(const std::string &name, int relationId, int kind)
{
    RelatedAccount account;
    account.username = name;
    account.relation_id = relationId;
    account.login_type = kind;
    return account;
}

class RelatedAccountsTest : public LoginWindowTest
{
protected:
    CRelatedAccountPage *page(LoginForm *form) { return find<CRelatedAccountPage>(form, "related_account_page"); }
    CRelatedAccountListUI *list(LoginForm *form) { return find<CRelatedAccountListUI>(form, "related_account_list"); }
    std::vector<std::string> rowTexts(LoginForm *form)
    {
        std::vector<std::string> texts;
        for (CRelatedAccountListItemUI *item : list(form)->Items()) {
            texts.push_back(item->GetUserData().toStdString() + " "
                            + FindChild(item, QStringLiteral("account_name"))->GetText().toStdString() + " "
                            + FindChild(item, QStringLiteral("account_icon"))->GetBkImage().toStdString());
        }
        return texts;
    }
    // Signs the player's number in on the mobile tab up to the related-account page.
    LoginForm *openRelatedAccounts()
    {
        LoginForm *form = openShown();
        if (!form)
            return nullptr;
        form->SelectMobileTab();
        find<COptionUI>(form, "agreeuserpolicy")->Selected(true, false);
        find<CEditUI>(form, "mobileedit")->SetText(QString::fromLatin1(kPlayerMobile));
        EXPECT_TRUE(find<CButtonUI>(form, "sendsms")->Activate());
        EXPECT_TRUE(pump([&] { return find(form, "sendsms")->GetText().startsWith(QStringLiteral("已发送")); }));
        find<CEditUI>(form, "vcodeedit")->SetText(QString::fromStdString(smsCode(kPlayerMobile)));
        EXPECT_TRUE(find<CButtonUI>(form, "mobileloginbtn")->Activate());
        EXPECT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageRelatedAccount; }));
        return form;
    }
};

TEST_F(RelatedAccountsTest, TheListShowsOnlyTheLatestReplysOfferedKinds)
{
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    MobileLoginVerifySmsResponse first;
    first.related_accounts = {Related("old@example.org", 5, 1), Related("corva", 6, 18)};
    form->ShowRelatedAccounts(first);
    EXPECT_EQ(rowTexts(form), (std::vector<std::string>{"5 old@example.org img/icon_mail.png"}));

    MobileLoginVerifySmsResponse second;
    second.related_accounts = {Related("wx", 7, 9),    Related("corva", 8, 18), Related("phone", 9, 14),
                               Related("odd", 10, 42), Related("qr", 11, 17)};
    form->ShowRelatedAccounts(second);
    EXPECT_EQ(rowTexts(form), (std::vector<std::string>{"7 wx img/icon_wechat.png",
                                                        "9 phone img/icon_phone02.png",
                                                        "11 qr img/icon_qrcode.png"}));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page8")));

    MobileLoginVerifySmsResponse onlyCorvanet;
    onlyCorvanet.related_accounts = {Related("corva", 12, 18)};
    form->ShowRelatedAccounts(onlyCorvanet);
    EXPECT_TRUE(list(form)->Items().empty());
    EXPECT_TRUE(find(form, "related_account_btn")->IsVisible());
}

TEST_F(RelatedAccountsTest, ARowFinishesTheMobileSignInWithItsRelation)
{
    LoginForm *form = openRelatedAccounts();
    ASSERT_TRUE(form);
    ASSERT_EQ(list(form)->Items().size(), 1u);
    EXPECT_EQ(find(form, "related_account_mobile")->GetText(), QString::fromLatin1(kPlayerMobile));
    const QString relation = list(form)->Items()[0]->GetUserData();
    EXPECT_TRUE(FindChild<CButtonUI>(list(form)->Items()[0], QStringLiteral("related_account_list_item"))->Activate());
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(callsTo(kFinishRoute), 1);
    // The finish request carried the row's relation.
    QJsonObject sent;
    for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray()) {
        if (call[QStringLiteral("route")].toString() == kFinishRoute)
            sent = call[QStringLiteral("params")].toObject();
    }
    EXPECT_EQ(sent[QStringLiteral("relation_id")].toString(), relation);
}

TEST_F(RelatedAccountsTest, TheNumbersOwnRowFinishesWithoutARelation)
{
    LoginForm *form = openRelatedAccounts();
    ASSERT_TRUE(form);
    EXPECT_TRUE(find<CButtonUI>(form, "related_account_btn")->Activate());
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], "0");
    QJsonObject sent;
    for (const QJsonValue &call : control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray()) {
        if (call[QStringLiteral("route")].toString() == kFinishRoute)
            sent = call[QStringLiteral("params")].toObject();
    }
    EXPECT_TRUE(sent[QStringLiteral("relation_id")].toString().isEmpty());
}

TEST_F(RelatedAccountsTest, TheEmailPageChecksItsFieldsAndTogglesThePassword)
{
    LoginForm *form = openShown();
    ASSERT_TRUE(form);
    form->ShowTab(LoginForm::kPageRelatedVerifyEmail, true);
    const int before = int(control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray().size());
    EXPECT_TRUE(find<CButtonUI>(form, "verify_email_login_btn")->Activate());
    EXPECT_FALSE(find(form, "verify_email_login_msg")->GetText().isEmpty());
    drainUiThread();
    EXPECT_EQ(int(control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray().size()), before);

    auto *password = find<CEditUI>(form, "verify_email_pwd_edit");
    EXPECT_TRUE(password->IsPasswordMode());
    EXPECT_TRUE(find<CButtonUI>(form, "verify_email_show_pelv_pwd")->Activate());
    EXPECT_FALSE(password->IsPasswordMode());
    EXPECT_EQ(find(form, "verify_email_show_pelv_pwd")->GetBkImage(), QStringLiteral("img/eye_open_normal.png"));
    EXPECT_TRUE(find<CButtonUI>(form, "verify_email_show_pelv_pwd")->Activate());
    EXPECT_TRUE(password->IsPasswordMode());
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page9")));

    // Filled in, the page signs the account in through the window's account model.
    find<CEditUI>(form, "verify_email_pelv_edit")->SetText(QString::fromLatin1(kPlayerName));
    password->SetText(QString::fromLatin1(kPlayerPassword));
    EXPECT_TRUE(find<CButtonUI>(form, "verify_email_login_btn")->Activate());
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], "0");
}

// The visible top-level window with that title, if any.
QWidget *ShownWindow(const QString &title)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowTitle() == title)
            return widget;
    }
    return nullptr;
}

TEST_F(RelatedAccountsTest, TheVerificationTipSitsUnderTheTopOfItsWindowAndClosesAfterThreeSeconds)
{
    const QString title = QStringLiteral("TOLV_ACCOUNT_VERIFY_SUCCESS");
    for (int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        formtest::ScopedForceZoom option(zoom);
        formtest::ScopedManualTimers timers;
        AccountVerifySuccessForm::ShowOver(gameWindow.Handle(), false,
                                           QStringLiteral("校验通过！后续您可继续使用138****0000登录该账号。"));
        QWidget *tip = ShownWindow(title);
        ASSERT_TRUE(tip);
        const QRect game = gameWindow.geometry();
        EXPECT_EQ(tip->width(), 410 * zoom / 100);
        EXPECT_EQ(tip->pos(), QPoint(game.left() + (game.width() - tip->width()) / 2, game.top() + 72 * zoom / 100));
        EXPECT_TRUE(saveShot(tip, QStringLiteral("AccountVerifySuccessForm_%1").arg(zoom)));

        // It follows its window's moves while it lives.
        gameWindow.move(gameWindow.pos() + QPoint(30, 20));
        EXPECT_TRUE(pump([&] { return tip->pos().y() == gameWindow.geometry().top() + 72 * zoom / 100; }));

        timers.Advance(2999);
        drainUiThread();
        EXPECT_TRUE(ShownWindow(title));
        timers.Advance(1);
        EXPECT_TRUE(pump([&] { return ShownWindow(title) == nullptr; }));
        gameWindow.move(gameWindow.pos() - QPoint(30, 20));
    }
}

TEST_F(RelatedAccountsTest, TheRelatedLoginGuideSwitchesOnRefusesWithAToastOrIsSkipped)
{
    onNetThread([&] {
        std::string error;
        ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
    });
    ASSERT_NO_FATAL_FAILURE(signInBySms());
    formtest::ScopedManualTimers timers;
    struct Guide
    {
        std::unique_ptr<MobileRelatedLoginGuideForm> form = std::make_unique<MobileRelatedLoginGuideForm>();
        bool closed = false;
    };
    const auto open = [&](Guide &guide) {
        ASSERT_TRUE(guide.form->Create(gameWindow.Handle(), QString(), WS_OVERLAPPEDWINDOW, 0));
        guide.form->SetTexts("138****0001", "");
        guide.form->SetClosedCallback([&guide] { guide.closed = true; });
        guide.form->CenterWindow();
        guide.form->ShowDisablingOwner(true, true);
    };
    const auto click = [](Guide &guide, const char *name) {
        return static_cast<CButtonUI *>(guide.form->GetPaintManager().FindControl(QLatin1String(name)))->Activate();
    };
    const auto control = [](Guide &guide, const char *name) {
        return guide.form->GetPaintManager().FindControl(QLatin1String(name));
    };

    // A refused switch: the reason for 2 seconds, the guide stays for another try.
    User stale = user;
    stale.token = "tk-unknown";
    SetCurrentUser(stale);
    Guide refused;
    ASSERT_NO_FATAL_FAILURE(open(refused));
    EXPECT_EQ(control(refused, "mobile_number")->GetText(), QStringLiteral("138****0001"));
    EXPECT_TRUE(control(refused, "mobile_guide_text")->GetText().contains(QStringLiteral("可使用手机号登录该账号")));
    EXPECT_TRUE(click(refused, "related_login_enable_btn"));
    EXPECT_TRUE(control(refused, "throbber")->IsVisible());
    EXPECT_TRUE(pump([&] { return control(refused, "toastcontainer")->IsVisible(); }));
    EXPECT_FALSE(control(refused, "throbber")->IsVisible());
    EXPECT_FALSE(control(refused, "toasttext")->GetText().isEmpty());
    EXPECT_TRUE(saveShot(refused.form->GetWidget(), QStringLiteral("MobileRelatedLoginGuideForm_toast")));
    timers.Advance(1999);
    EXPECT_TRUE(control(refused, "toastcontainer")->IsVisible());
    timers.Advance(1);
    EXPECT_FALSE(control(refused, "toastcontainer")->IsVisible());
    EXPECT_FALSE(refused.closed);

    // With the live token the switch is stored and the guide closes.
    SetCurrentUser(user);
    EXPECT_TRUE(click(refused, "related_login_enable_btn"));
    EXPECT_TRUE(pump([&] { return refused.closed; }));
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.related_login_status, 1);
    EXPECT_EQ(callsTo(QStringLiteral("api/users/login/mobile/update_rl_status")), 2);

    Guide skipped;
    ASSERT_NO_FATAL_FAILURE(open(skipped));
    EXPECT_TRUE(saveShot(skipped.form->GetWidget(), QStringLiteral("MobileRelatedLoginGuideForm")));
    EXPECT_TRUE(click(skipped, "related_login_skip_btn"));
    EXPECT_TRUE(pump([&] { return skipped.closed; }));
    EXPECT_EQ(callsTo(QStringLiteral("api/users/login/mobile/update_rl_status")), 2);
}

TEST_F(RelatedAccountsTest, TheCoresWelcomeTipGreetsByNameOrAlone)
{
    const QString title = QStringLiteral("TOLV_ACCOUNT_VERIFY_SUCCESS");
    formtest::ScopedManualTimers timers;
    EXPECT_EQ(AccountVerifySuccessForm::WelcomeText(""), QStringLiteral("欢迎进入游戏！"));
    EXPECT_EQ(AccountVerifySuccessForm::WelcomeText("玩家一"), QStringLiteral("玩家一，欢迎进入游戏！"));
    core.ShowWelcomeTip("玩家一", false);
    QWidget *tip = ShownWindow(title);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(saveShot(tip, QStringLiteral("AccountVerifySuccessForm_welcome")));
    timers.Advance(AccountVerifySuccessForm::kCloseAfterMs);
    EXPECT_TRUE(pump([&] { return ShownWindow(title) == nullptr; }));
}

} // namespace
