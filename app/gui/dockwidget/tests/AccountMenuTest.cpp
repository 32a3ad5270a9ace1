// The account menu and the session flows: the menu's entries and place, sign-out and switch
// account with a running game stand-in and the account SDK's stand-in, the account warnings, the
// sign-in requests and the account page.
#include "TitleDockTest.h"

#include "ControlStyle.h"
#include "DevServer.h"
#include "FloatConfirmTips.h"
#include "GameConfirmDialogs.h"
#include "account/KivAccountWarningDialog.h"
#include "KivGameRunningTipDialog.h"
#include "KivSvgWidget.h"
#include "KivToast.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "ServiceSettings.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "WsBizModel.h"
#include "gamerun/IpcModel.h"
#include "gamerun/NuboManager.h"
#include "menu/KivMenu.h"
#include "svgbutton/KivButtons.h"
#include "svgbutton/TitleDockButtons.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <optional>

#include <VarskBase/VarskStub.h>

namespace {

constexpr int kSdkWaitMs = 30000;

// The texts of the menu's entries in order, "-" for the separator.
QStringList entries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            texts << QStringLiteral("-");
            continue;
        }
        // The cast relies on every entry that is not a separator being a QWidgetAction. An entry
        // with a different widget becomes "?", so it fails the comparison instead of vanishing
        // from the list.
        const auto *row = qobject_cast<KivMenuItem *>(
            static_cast<QWidgetAction *>(action)->defaultWidget());
        texts << (row ? row->textLabel()->text() : QStringLiteral("?"));
    }
    return texts;
}

// Finds a button by its translated text, which has to match in full; null when the panel has none,
// so callers check before clicking.
QPushButton *buttonOf(QWidget *panel, const char *textKey)
{
    for (QPushButton *button : panel->findChildren<QPushButton *>()) {
        if (button->text() == kivTr(textKey))
            return button;
    }
    return nullptr;
}

} // namespace

class AccountMenuTest : public TitleDockTest
{
protected:
    // The account SDK's stand-in, initialised against the local account service.
    void startAccountSdk()
    {
        // The host is set before the model is asked for, because that call brings about the
        // initialisation awaited below. The model itself is not needed here.
        ServiceSettings::setValue(QStringLiteral("service/varsk/accountHost"),
                                  QStringLiteral("127.0.0.1:%1").arg(server->httpsPort()));
        ModelProvider::getModel<VarskModel>();
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return varskStubCalls().contains(QStringLiteral("init")); }, kSdkWaitMs));
    }

    static int sdkCalls(const char *name)
    {
        // Counts exact names, so "login" does not include "logout".
        return int(varskStubCalls().count(QString::fromLatin1(name)));
    }

    // Sign-out (tip kind 1, the saved account cleared, no sign-in after) or switch account
    // (kind 0, the account kept, the sign-in dialog after) while the game stand-in runs.
    void leaveWithARunningGame(bool switchAccount)
    {
        startAccountSdk();
        // The sign-in after a switch ends as cancelled, without a window.
        ASSERT_EQ(varskStubScript(R"({"results": {"login": [2]}})"), 0);
        // A real session: a stored token the server does not know would expire meanwhile.
        signIn();
        makeDock();
        // The process id is kept because the end of the game is checked on the process itself.
        const int pid = startRunningGame(7);
        ASSERT_TRUE(isRunning(pid));
        if (switchAccount)
            viewModel().processSwitchAccountAction();
        else
            viewModel().processLogoutAction();
        // With a game running, the tip about the game takes the place of the plain sign-out tip,
        // which therefore has to stay null.
        KivGameRunningTipDialog *tip = viewModel().gameRunningTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        // Both flows share this dialog, so its text is what tells the player which of the two is
        // going on.
        EXPECT_EQ(tip->textEdit()->toPlainText(),
                  kivTr(switchAccount ? "switch_account_exit_game_text" : "logout_exit_game_text"));
        EXPECT_EQ(viewModel().signOutTip(), nullptr);

        QPushButton *forceExit = buttonOf(tip, "force_exit");
        ASSERT_NE(forceExit, nullptr);
        // Confirming ends the process first; the SDK's sign-out is counted after that and has to
        // happen once in both flows.
        QTest::mouseClick(forceExit, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([pid] { return !isRunning(pid); }, 10000));
        EXPECT_EQ(sdkCalls("logout"), 1);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return sdkCalls("extendFunc") == (switchAccount ? 0 : 1); }, 5000))
            << "the saved account is cleared only on sign-out";
        // The flows part here. Sign-out ends with one extendFunc call, no login and no dialog;
        // switch account ends with no extendFunc call, one login and a sign-in dialog.
        EXPECT_EQ(viewModel().loginDialog() != nullptr, switchAccount);
        EXPECT_EQ(sdkCalls("login"), switchAccount ? 1 : 0);
    }

    KivMenu *openAccountMenu(const QPoint &pos = QPoint(600, 120))
    {
        viewModel().showAccountMenu(pos);
        KivMenu *menu = viewModel().accountMenu();
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return nothing;
        // the null check below does the guarding.
        EXPECT_NE(menu, nullptr);
        if (menu) {
            // Callers read the geometry and take pictures, so the menu has to be on screen first.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        }
        return menu;
    }
};

TEST_F(AccountMenuTest, TheMenuListsItsEntriesForTheSignInStateAndTheChannel)
{
    // The release flag is set before the menu opens, since the entries are put together for the
    // state at that moment.
    setReleased(true);
    makeDock();
    EXPECT_EQ(entries(openAccountMenu()),
              QStringList({kivTr("settings"), kivTr("feedback"), "-", kivTr("login")}));
    EXPECT_TRUE(saveShot(viewModel().accountMenu(), QStringLiteral("account-menu-signed-out")));

    signInLocally();
    struct Row
    {
        const char *name;
        bool released;
        int subChannelHides;
        bool friends;
    };
    // The friends entry needs both a released channel and a sub-channel that does not hide it. The
    // first row gives eight items with the separator, the other two give seven, each failing one
    // of the conditions.
    const Row rows[] = {{"released", true, 0, true},
                        {"channel package", false, 0, false},
                        {"sub-channel hides", true, 1, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        setReleased(row.released);
        repository()->setSubChannelHideFunction(row.subChannelHides);
        QStringList expected{kivTr("my-account"), kivTr("switch-account"),
                             kivTr("message-center")};
        if (row.friends) {
            expected << kivTr("setting-friend");
        }
        expected << kivTr("settings") << kivTr("feedback") << "-" << kivTr("quit");
        // The menu is opened anew for each row, so that its entries follow the flags just set.
        EXPECT_EQ(entries(openAccountMenu()), expected);
        if (row.friends) {
            EXPECT_TRUE(saveShot(viewModel().accountMenu(),
                                 QStringLiteral("account-menu-signed-in")));
        }
        viewModel().accountMenu()->hide();
    }
}

TEST_F(AccountMenuTest, TheUpgradeMarkFollowsTheUpgradeStateWhenTheMenuOpens)
{
    makeDock();
    const auto upgrade = ModelProvider::getModel<UpgradeModel>();
    // First 1, then 0, so the case shows the mark appearing and also going away again.
    for (const int state : {1, 0}) {
        SCOPED_TRACE(state);
        upgrade->setUpgradeState(state);
        // The state is set before the menu opens, because the mark is brought up to date on
        // opening.
        openAccountMenu();
        // isVisibleTo asks whether the icon would show if its row did, so the answer does not
        // depend on the menu being on screen.
        EXPECT_EQ(viewModel().settingsRow()->rightIcon()->isVisibleTo(viewModel().settingsRow()),
                  state != 0);
        if (state != 0) {
            EXPECT_EQ(viewModel().settingsRow()->rightIcon()->size(), QSize(32, 20));
        }
        EXPECT_EQ(viewModel().settingsRow()->textLabel()->text(), kivTr("settings"));
        viewModel().accountMenu()->hide();
    }
}

TEST_F(AccountMenuTest, TheMenuHangsLeftOfThePointInsideTheScreenAndUnchecksTheButtonLater)
{
    // Shortens the delay between the menu closing and the button being unchecked, so the check
    // near the end need not wait for the usual time.
    KivTitleDockWidgetViewModel::delays().uncheckMenuButtonMs = 5;
    makeDock();
    // The top lies 32 px above the point, which the stabilised surface's offset of 32 px brings
    // back; moving the point moves the menu alike.
    const QPoint pos(300, 150);
    const QRect first = openAccountMenu(pos)->geometry();
    EXPECT_EQ(first.top(), pos.y());
    EXPECT_LT(first.left(), pos.x()) << "it hangs to the left";
    viewModel().accountMenu()->hide();
    const QRect moved = openAccountMenu(pos + QPoint(40, 30))->geometry();
    // The same shift of 40 and 30 with an unchanged size shows that the place depends on the point
    // alone, as long as the menu fits the screen.
    EXPECT_EQ(moved, first.translated(40, 30));
    viewModel().accountMenu()->hide();
    // Near the screen's corner it is moved inside.
    const QRect screen = getMainWindow()->screen()->availableGeometry();
    // From the bottom right corner the menu would reach past the lower edge, so this point forces
    // the correction.
    EXPECT_TRUE(screen.contains(openAccountMenu(screen.bottomRight())->geometry()));

    // The menus so far were opened through the view model and not by the button, so the checked
    // state has to be set by hand.
    dock->menuButton()->setChecked(true);
    viewModel().accountMenu()->hide();
    // No event loop has run since the menu was hidden, so even the 5 ms timer cannot have fired
    // yet.
    EXPECT_TRUE(dock->menuButton()->isChecked()) << "not before the delay";
    EXPECT_TRUE(QTest::qWaitFor([this] { return !dock->menuButton()->isChecked(); }, 5000));

    // The dock's own button opens it, through the queued signal.
    KivMenu *previous = viewModel().accountMenu();
    QTest::mouseClick(dock->menuButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [this, previous] {
            // The old menu is still held by the view model, so comparing pointers is what shows
            // that the click made a new one.
            return viewModel().accountMenu() != previous && viewModel().accountMenu()->isVisible();
        },
        5000));
}

TEST_F(AccountMenuTest, SignOutWithoutARunningGameShowsOnlyTheSignOutTip)
{
    startAccountSdk();
    signInLocally();
    makeDock();
    viewModel().processLogoutAction();
    ASSERT_NE(viewModel().signOutTip(), nullptr);
    EXPECT_TRUE(viewModel().signOutTip()->isVisible());
    // With no game running the view model goes straight to the sign-out question, and the dialog
    // about the game is not even made.
    EXPECT_EQ(viewModel().gameRunningTip(), nullptr);
    EXPECT_EQ(sdkCalls("logout"), 0) << "the tip asks first";
}

TEST_F(AccountMenuTest, AnEmulatorDownloadBlocksSignOutAndSwitchWithItsTip)
{
    signInLocally();
    makeDock();
    // Marks game 101 as downloading in the emulator's manager; no real download is started.
    NuboManager::getInstance().setGameDownloading(101, true);
    viewModel().processLogoutAction();
    ASSERT_NE(viewModel().mulDownloadingDialog(), nullptr);
    EXPECT_TRUE(viewModel().mulDownloadingDialog()->isVisible());
    viewModel().mulDownloadingDialog()->hide();
    // Kept to show that the second request reuses the hidden dialog instead of making another.
    CommonConfirmDialog *first = viewModel().mulDownloadingDialog();
    viewModel().processSwitchAccountAction();
    EXPECT_EQ(viewModel().mulDownloadingDialog(), first) << "the same tip again";
    EXPECT_TRUE(first->isVisible());
    // The download is checked before anything else, so the sign-out question does not come up.
    EXPECT_EQ(viewModel().signOutTip(), nullptr);
    // The manager is a single shared instance that outlives the case, so the mark has to be taken
    // back.
    NuboManager::getInstance().setGameDownloading(101, false);
    EXPECT_FALSE(NuboManager::getInstance().isGameDownloading());
}

TEST_F(AccountMenuTest, WithARunningGameSignOutAsksFirstEndsTheGameAndClearsTheAccount)
{
    leaveWithARunningGame(false);
}

TEST_F(AccountMenuTest, WithARunningGameSwitchAsksFirstEndsTheGameAndOpensTheSignIn)
{
    leaveWithARunningGame(true);
}

TEST_F(AccountMenuTest, WarningsSignTheSdkOutOnlyForExpiryAndDeletionAndNeverTwice)
{
    startAccountSdk();
    makeDock();
    const auto ws = ModelProvider::getModel<WsBizModel>();
    struct Row
    {
        const char *name;
        std::function<void()> event;
        bool sdkSignOut;
    };
    // The last column tells whether the view model itself logs a sign-out of the SDK. That is the
    // case for expiry and deletion; for the other two the dialog sees to it.
    const Row rows[] = {
        {"session expired", [] { emit session()->sigUserSessionExpired(); }, true},
        {"password changed", [] { emit session()->sigUserUpdatePassword(); }, false},
        {"account deleted", [ws] { emit ws->sigAccountDelete(); }, true},
        {"kicked out", [] { emit session()->sigUserKickedLogin(); }, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the calls recorded for the row before, so that one logout per row can be checked.
        varskStubReset();
        // Each warning signs the session out, so every row has to begin with a new sign-in.
        signInLocally();
        QSignalSpy passive(session().get(), &UserSessionModel::sigPassiveLogout);
        LogCapture log;
        row.event();
        ASSERT_NE(viewModel().accountWarningDialog(), nullptr);
        EXPECT_TRUE(viewModel().accountWarningDialog()->isVisible());
        EXPECT_EQ(passive.count(), 1);
        // This log line counts only the view model's own sign-out. Together with the SDK's count
        // below it shows that the two ways never both run: each row ends with exactly one logout.
        EXPECT_EQ(log.count("showAccountWaringDialog logout"), row.sdkSignOut ? 1 : 0);
        // The warnings of kinds 2 and 4 sign the SDK out themselves, clearing the account.
        EXPECT_EQ(sdkCalls("logout"), 1);

        // A second event while the warning shows changes nothing.
        KivAccountWarningDialog *shown = viewModel().accountWarningDialog();
        // Two further events of different kinds arrive while the warning is open. Neither may
        // replace the dialog or announce another passive logout, so the pointer and the count stay
        // as they were.
        emit session()->sigUserKickedLogin();
        emit session()->sigLoginFailed(QStringLiteral("refused"));
        EXPECT_EQ(viewModel().accountWarningDialog(), shown);
        EXPECT_EQ(passive.count(), 1);

        // The SDK about to sign in hides it.
        emit ModelProvider::getModel<VarskModel>()->sigAboutToVaLogin();
        // Checked without a wait: the dialog has to be hidden while the signal is still being
        // handled.
        EXPECT_FALSE(shown->isVisible());
    }
}

TEST_F(AccountMenuTest, AnExpiryAfterSignOutOrInADowngradedSignInOnlyStopsAutomaticSignIn)
{
    makeDock();
    struct Row
    {
        const char *name;
        bool downgraded;
    };
    // Two states in which an expired session is no news to the player: already signed out, or
    // signed in only in the downgraded way.
    for (const Row &row : {Row{"signed out", false}, Row{"downgraded", true}}) {
        SCOPED_TRACE(row.name);
        // Switched on for each row, so that finding it off at the end can only come from the
        // expiry.
        repository()->setAutoLogin(true);
        session()->setDowngradedLogin(row.downgraded);
        if (!row.downgraded) {
            signInLocally();
            // Stays empty until the callback has run. The callback writes to this local by
            // reference, so the wait below also keeps it alive long enough.
            std::optional<bool> done;
            session()->logout([&](ModelResult) { done = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return done.has_value(); }, kSdkWaitMs));
            ASSERT_TRUE(session()->isLoggedOut());
        }
        emit session()->sigUserSessionExpired();
        // No dialog may appear; the one effect left is that automatic sign-in is switched off.
        EXPECT_EQ(viewModel().accountWarningDialog(), nullptr);
        EXPECT_FALSE(repository()->autoLogin());
    }
}

TEST_F(AccountMenuTest, ASignInFailureShowsItsTextWithoutSigningOut)
{
    startAccountSdk();
    makeDock();
    // Watches the signal that the other warnings raise; a failed sign-in has no session to end, so
    // it has to stay silent.
    QSignalSpy passive(session().get(), &UserSessionModel::sigPassiveLogout);
    emit session()->sigLoginFailed(QStringLiteral("This account is suspended"));
    ASSERT_NE(viewModel().accountWarningDialog(), nullptr);
    EXPECT_TRUE(viewModel().accountWarningDialog()->isVisible());
    bool shown = false;
    // Looks through all labels and for a part of the text only, so the dialog may place it in any
    // label and add words around it.
    for (const QLabel *label : viewModel().accountWarningDialog()->findChildren<QLabel *>())
        shown = shown || label->text().contains(QStringLiteral("This account is suspended"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(passive.count(), 0);
    // In contrast to the four warnings above, the SDK is not signed out either.
    EXPECT_EQ(sdkCalls("logout"), 0);
}

TEST_F(AccountMenuTest, SignInRequestsStartTheSdkSignInOnlyWhileSignedOutAndTheWindowShows)
{
    startAccountSdk();
    // Each sign-in the SDK is asked for ends as cancelled, without a window.
    ASSERT_EQ(varskStubScript(R"({"results": {"login": [2, 2, 2, 2, 2]}})"), 0);
    makeDock();
    // The local pointer takes the name of the fixture's function, which is why the call has to be
    // qualified here.
    const auto session = TitleDockTest::session();
    emit session->sigRequestUserLoginEx(false);
    EXPECT_EQ(sdkCalls("login"), 0) << "queued";
    // The request was still queued at the check above and is handled once the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([] { return sdkCalls("login") == 1; }, 5000));
    LoginDialog *first = viewModel().loginDialog();
    ASSERT_NE(first, nullptr);

    // The account button asks as well; a new request replaces the dialog.
    QTest::mouseClick(dock->signInButton(), Qt::LeftButton);
    // The button's request is counted straight after the click, so unlike the signal it is not
    // queued.
    EXPECT_EQ(sdkCalls("login"), 2);
    EXPECT_NE(viewModel().loginDialog(), first);

    getMainWindow()->hide();
    emit session->sigRequestUserLogin();
    // Delivers the queued request. Without this the count would stay at 2 merely because nothing
    // had been handled yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(sdkCalls("login"), 2) << "not while the window is hidden";
    // The window is shown again, so that being signed in is the only reason left for refusing the
    // requests below.
    showMainWindow();

    signInLocally();
    emit session->sigRequestUserLogin();
    // Tries both ways in, the signal and the button, since each could start a sign-in by itself.
    QTest::mouseClick(dock->signInButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(sdkCalls("login"), 2) << "nor while signed in";
}

TEST_F(AccountMenuTest, ASignInRequestedWhileTheSignInIsBeingSetUpOpensNoSecondDialog)
{
    startAccountSdk();
    // One result for each sign-in that should reach the SDK: the first request and the one after
    // the set-up has ended.
    ASSERT_EQ(varskStubScript(R"({"results": {"login": [2, 2]}})"), 0);
    makeDock();
    // The SDK announces the sign-in from inside LoginDialog::login: a request arriving there
    // (as from an event loop the sign-in runs) finds the set-up under way.
    const auto varsk = ModelProvider::getModel<VarskModel>();
    int nested = 0;
    // The connection has no context object and its lambda refers to a local, so it has to be cut
    // by hand before the case ends.
    const QMetaObject::Connection inner
        = QObject::connect(varsk.get(), &VarskModel::sigAboutToVaLogin, [&] {
              // Only the first announcement sends a request from inside; otherwise each sign-in it
              // started could ask for yet another.
              if (nested++ == 0)
                  emit session()->sigRequestPureLogin();
          });
    // Everything happens within this call: the request starts the sign-in, the SDK announces it,
    // and the inner request arrives while the outer one is unfinished.
    emit session()->sigRequestPureLogin();
    QObject::disconnect(inner);
    // Shows that the inner request really was sent. One login and one dialog therefore mean it was
    // refused, not that it never came.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(sdkCalls("login"), 1);
    ASSERT_NE(viewModel().loginDialog(), nullptr);
    // Counts the window's children, because the view model's pointer alone would not reveal a
    // second dialog.
    EXPECT_EQ(getMainWindow()->findChildren<LoginDialog *>().size(), 1);

    // Afterwards a request goes through again.
    emit session()->sigRequestPureLogin();
    // The refusal lasts only as long as the set-up; a guard that was never released would leave
    // the count at 1.
    EXPECT_EQ(sdkCalls("login"), 2);
}

TEST_F(AccountMenuTest, TheAccountPageOpensInTheBrowserWithTheServersExchangeCode)
{
    LinkRecorder links;
    enableUsageEvents();
    makeDock();
    emit session()->sigRequestUserOpenAccountInformation();
    // Gives a queued request the chance to run, so the empty list below means that none was made.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server->requestsTo("/app/v1/exchange/code").isEmpty()) << "signed out";

    // A real sign-in and not the local one, because the exchange code comes from the server, which
    // has to know the session.
    signIn();
    emit session()->sigRequestUserOpenAccountInformation();
    // The page opens only after the server has answered with the code, so the link is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return links.urls().size() == 1; }, kSdkWaitMs));
    EXPECT_TRUE(links.urls().at(0).path().contains(QStringLiteral("/web/exchange")))
        << links.urls().at(0).toString().toStdString();
    // The click is reported separately from the link, so it gets its own wait; other events may
    // come before it, hence the search through all of them.
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            for (const QJsonObject &event : usageEvents()) {
                if (event.value("event") == QLatin1String("pc_my_account_click"))
                    return true;
            }
            return false;
        },
        kSdkWaitMs));
}
