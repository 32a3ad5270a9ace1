// The launch area: what each state shows, progress, colours, the page's calls, the QR-code
// instructions, hover, and pictures for review.
#include "GameStateViewTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"
#include "State.h"
#include "StateButtonTimings.h"

#include "ControlStyle.h"
#include "FileNames.h"
#include "Installed.h"
#include "KivGameStateButton.h"
#include "KivMainViewManager.h"
#include "KivProgressBar.h"
#include "KivQrCodeDialog.h"
#include "QrCodeSignIn.h"
#include "QCefConfig.h"
#include "QCefContext.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"
#include "RuvoApi.h"
#include "SaveShot.h"
#include "StartRequests.h"
#include "UserSessionModel.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

#include <dlfcn.h>

namespace {

using namespace CGDownloadCode;

// Looks a label up by object name and gives null for an unknown one. Callers dereference the
// result at once, so a renamed label crashes the test instead of failing one check.
QLabel *label(const KivGameStateWidget &widget, const char *name)
{
    return widget.findChild<QLabel *>(QLatin1String(name));
}

// The index in the stacked layout that switches the area between its pages. In the table below, 0
// belongs to states without progress rows, and 1 to the transfer states and also to Download.
int pageOf(const KivGameStateWidget &widget)
{
    return widget.findChild<QStackedLayout *>()->currentIndex();
}

// Asks isHidden and not isVisible, because most tests never show the page itself, and a child of
// an unshown parent is never visible. This way the answer is what the page decided for the child.
bool shownIn(const KivGameStateWidget &widget, const char *name)
{
    return !widget.findChild<QWidget *>(QLatin1String(name))->isHidden();
}

// The progress bar sits inside a wrapping widget, so the value is read from the inner bar.
int barValue(const KivGameStateWidget &widget)
{
    return widget.findChild<KivProgressBar *>()->bar()->value();
}

using StateWidgetTest = GameStateViewTest;

// One fresh page is made for each state, and the parts of the area are compared with the row. A
// row leaves out what it does not pin down, with a null pointer, -1 or Unchecked, so an empty
// string is a real expectation: the label must be empty.
TEST_F(StateWidgetTest, EachInterfaceStateLaysOutTheArea)
{
    // Unchecked has its own value so that it cannot be taken for Hidden; the loop turns the other
    // two into a bool by comparing with Visible.
    enum Shown { Unchecked = -1, Hidden, Visible };
    const struct
    {
        int index;
        int page;
        bool progressShown;
        const char *status;  // translation key; nullptr: not checked
        const char *percent; // nullptr: not checked
        int bar;             // -1: not checked
        Shown speed;
        const char *size; // nullptr: not checked
    } rows[] = {
        {fsm::kDownload, 1, false, nullptr, nullptr, -1, Hidden, nullptr},
        {fsm::kDownloading, 1, true, "download-begin", "", -1, Visible, nullptr},
        {fsm::kDownloadPause, 1, true, "download-pause", nullptr, -1, Hidden, nullptr},
        {fsm::kUpdate, 0, false, nullptr, nullptr, -1, Hidden, nullptr},
        {fsm::kUpdating, 1, true, "download-begin", "", -1, Visible, nullptr},
        {fsm::kUpdatePause, 1, true, "download-pause", nullptr, -1, Hidden, nullptr},
        // The interrupted looks of an update and a repair: the last progress on record, none
        // here, and its description.
        {fsm::kUpdateError, 1, true, "download-pause", "0%", 0, Hidden, "1 GB / 2 GB"},
        {fsm::kRepairError, 1, true, "download-pause", "0%", 0, Hidden, "1 GB / 2 GB"},
        {fsm::kDownloadInstalling, 1, true, nullptr, nullptr, -1, Unchecked, nullptr},
        {fsm::kStart, 0, false, nullptr, "0%", 0, Hidden, nullptr},
        {fsm::kStarted, 0, false, nullptr, nullptr, -1, Hidden, nullptr},
        {fsm::kVerifing, 1, true, "verifying-patch-file", nullptr, -1, Hidden, nullptr},
        {fsm::kRepairPause, 1, true, "download-pause", nullptr, -1, Hidden, nullptr},
        {fsm::kDownloadVerifying, 1, true, "download-verifying", "", 100, Hidden, nullptr},
        {fsm::kUninstalling, 0, false, nullptr, nullptr, -1, Hidden, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.index);
        auto widget = widgetIn(row.index);
        EXPECT_EQ(pageOf(*widget), row.page);
        // Checked apart from the page index, since Download lies on page 1 with its progress rows
        // hidden.
        EXPECT_EQ(shownIn(*widget, "progressPage"), row.progressShown);
        if (row.status) {
            EXPECT_EQ(label(*widget, "statusLabel")->text(), kivTr(row.status));
        }
        if (row.percent) {
            EXPECT_EQ(label(*widget, "percentLabel")->text(), QLatin1String(row.percent));
        }
        // Zero is a value to check, as for the interrupted looks, so only a negative number skips
        // the comparison.
        if (row.bar >= 0) {
            EXPECT_EQ(barValue(*widget), row.bar);
        }
        if (row.speed != Unchecked) {
            EXPECT_EQ(shownIn(*widget, "speedLabel"), row.speed == Visible);
        }
        if (row.size) {
            EXPECT_EQ(label(*widget, "sizeLabel")->text(), QLatin1String(row.size));
        }
    }
}

// Some short-lived states only pass from one look to the next. Each row starts in a state with a
// look, sends one input and expects the area to be the same as before, although the machine has
// moved on, for example from Downloading to state 18 on Pausing.
TEST_F(StateWidgetTest, StatesWithoutALookOfTheirOwnLeaveTheAreaAsItWas)
{
    const struct
    {
        int from;
        StateInput input;
        int uiStateId;
    } rows[] = {
        {fsm::kDownload, DownloadLoading, 16},     {fsm::kDownloading, Pausing, 18},
        {fsm::kDownloadPause, Resuming, 19},       {fsm::kRepairing, DownloadCancel, 21},
        {fsm::kRepairing, DownloadVerify, 29},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.uiStateId);
        auto widget = widgetIn(row.from);
        // Gathers the page, the bar value, and the text and visibility of each row label into one
        // list of strings, so that a single comparison covers the area and a failure prints what
        // changed.
        const auto area = [&widget] {
            QStringList texts{QString::number(pageOf(*widget)),
                              QString::number(barValue(*widget))};
            for (const char *name : {"statusLabel", "percentLabel", "speedLabel", "sizeLabel"})
                texts << label(*widget, name)->text()
                      << QString::number(shownIn(*widget, name));
            texts << QString::number(shownIn(*widget, "progressPage"));
            return texts;
        };
        const QStringList before = area();
        // The inputs are of different types held in one variant; the visit unpacks the value so
        // that Advance is called with its real type.
        std::visit([&widget](auto value) { machineOf(*widget).Advance(value); }, row.input);
        // Without this check an input the machine ignored would pass as well, since the area would
        // then be unchanged for the wrong reason.
        ASSERT_EQ(machineOf(*widget).uiStateId(), row.uiStateId);
        EXPECT_EQ(area(), before);
    }
}

// Verifying keeps the percentage and hides speed and size. In a repair, the game entry decides:
// with the classic mark game 8 shows a status and no size, and without it game 9 has an empty
// status and keeps the size label.
TEST_F(StateWidgetTest, VerifyLooksHideTheTransferRow)
{
    auto verifing = widgetIn(fsm::kVerifing);
    EXPECT_TRUE(shownIn(*verifing, "percentLabel"));
    EXPECT_FALSE(shownIn(*verifing, "speedLabel"));
    EXPECT_FALSE(shownIn(*verifing, "sizeLabel"));

    // Stored before the page is made, so that the first drawing of the repair state already finds
    // the mark.
    storeEntry(8, QStringLiteral("\"repair_use_classic\": true"));
    auto classic = widgetIn(fsm::kRepairing, 8);
    EXPECT_EQ(label(*classic, "statusLabel")->text(), kivTr("generating-patch-file"));
    EXPECT_FALSE(shownIn(*classic, "sizeLabel"));
    auto other = widgetIn(fsm::kRepairing, 9);
    EXPECT_TRUE(label(*other, "statusLabel")->text().isEmpty());
    EXPECT_TRUE(shownIn(*other, "sizeLabel"));
}

// Offline keeps the button enabled, whereas Removing disables the main part and the menu part.
// After the reset brings the machine to Start, both must work again, so the look of Start has to
// undo what Removing did.
TEST_F(StateWidgetTest, RemovingDisablesBothPartsOfTheButtonUntilTheGameComesBack)
{
    auto offline = widgetIn(fsm::kOffline);
    EXPECT_TRUE(offline->findChild<KivGameStateButton *>()->isEnabled())
        << "a click on Offline goes to its branch";
    auto removing = widgetIn(fsm::kRemoving, 9);
    auto *button = removing->findChild<KivGameStateButton *>();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->menuButton()->isEnabled());
    machineOf(*removing).Reset();
    // The outcome of the reset is compared only after pending events have run.
    settle();
    ASSERT_EQ(machineOf(*removing).current(), machineOf(*removing).state(fsm::kStart));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->menuButton()->isEnabled());
}

// The records of an interrupted download are stored first, so the new page opens straight in the
// interrupted look, with 40 becoming bar value 40 and the text "40%". The second pass adds the
// verify mark, which changes the status text and empties the size label.
TEST_F(StateWidgetTest, AnInterruptedTransferShowsItsLastProgress)
{
    for (const bool verifyMark : {false, true}) {
        SCOPED_TRACE(verifyMark);
        repository()->setLastDownloadProgress(7, 40);
        repository()->setLastDownloadProgressDesc(7, QStringLiteral("4 GB / 10 GB"));
        repository()->setHalfDownloadFlag(7, 1);
        if (verifyMark)
            repository()->setHalfDownloadVerifyFlag(7, 1);
        auto widget = makeWidget(7);
        // Guards the checks below: they mean something only if the stored records really led the
        // machine to this state.
        ASSERT_EQ(machineOf(*widget).uiStateId(), 5) << "reset with a half download on record";
        EXPECT_EQ(pageOf(*widget), 1);
        EXPECT_EQ(barValue(*widget), 40);
        EXPECT_EQ(label(*widget, "percentLabel")->text(), QStringLiteral("40%"));
        EXPECT_EQ(label(*widget, "statusLabel")->text(),
                  kivTr(verifyMark ? "game_file_verifing" : "download-pause"));
        EXPECT_EQ(label(*widget, "sizeLabel")->text(),
                  verifyMark ? QString() : QStringLiteral("4 GB / 10 GB"));

        // The transfer goes on from where it stopped: the last progress stays.
        machineOf(*widget).Advance(Start);
        EXPECT_EQ(label(*widget, "percentLabel")->text(), QStringLiteral("40%"));
        // A fresh download announces its beginning and clears the percentage; a continued one must
        // do neither.
        EXPECT_NE(label(*widget, "statusLabel")->text(), kivTr("download-begin"));
    }
}

// The pause overwrites the status label, so the text from before has to be kept somewhere and put
// back. Resuming on its own has no look, and the kept text returns with Resume.
TEST_F(StateWidgetTest, AResumedTransferShowsTheStatusOfBeforeThePause)
{
    auto widget = widgetIn(fsm::kDownloading);
    widget->updateDownloadProgress(7, QStringLiteral("12%"), QStringLiteral("1 GB"),
                                   QStringLiteral("8 GB"), QStringLiteral("3 MB/s"),
                                   QStringLiteral("Fetching files"));
    feed(machineOf(*widget), {Pause});
    EXPECT_EQ(label(*widget, "statusLabel")->text(), kivTr("download-pause"));
    EXPECT_FALSE(shownIn(*widget, "speedLabel"));
    feed(machineOf(*widget), {Resuming, Resume});
    EXPECT_EQ(label(*widget, "statusLabel")->text(), QStringLiteral("Fetching files"));
}

// Follows one report into bar and labels, then shows how repeated and special values are treated:
// an unchanged speed is skipped, a missing total leaves out the slash, and the speed "default"
// switches to the verification look.
TEST_F(StateWidgetTest, DownloadProgressFillsTheRows)
{
    auto widget = widgetIn(fsm::kDownloading);
    widget->updateDownloadProgress(7, QStringLiteral("45.6%"), QStringLiteral("1.2 GB"),
                                   QStringLiteral("8 GB"), QStringLiteral("3 MB/s"),
                                   QStringLiteral("Fetching files"));
    // The bar takes whole numbers, so 45.6 is cut to 45 and not rounded to 46, while the label
    // keeps the text as it was sent.
    EXPECT_EQ(barValue(*widget), 45);
    EXPECT_EQ(label(*widget, "percentLabel")->text(), QStringLiteral("45.6%"));
    EXPECT_EQ(label(*widget, "sizeLabel")->text(), QStringLiteral("1.2 GB / 8 GB"));
    // The speed is set off from its icon by a leading space.
    EXPECT_EQ(label(*widget, "speedLabel")->text(), QStringLiteral(" 3 MB/s"));
    EXPECT_TRUE(shownIn(*widget, "speedIcon"));

    // The same speed again leaves the speed row as it is.
    widget->findChild<QWidget *>(QStringLiteral("speedIcon"))->hide();
    // The icon was hidden by hand just before. If the row were redrawn for the same speed it would
    // come back, so its staying hidden proves that the row was skipped.
    widget->updateDownloadProgress(7, QStringLiteral("46%"), QStringLiteral("1.3 GB"), QString(),
                                   QStringLiteral("3 MB/s"), QStringLiteral("Fetching files"));
    EXPECT_FALSE(shownIn(*widget, "speedIcon"));
    EXPECT_EQ(label(*widget, "sizeLabel")->text(), QStringLiteral("1.3 GB")) << "no total size";

    // "default" always resets the speed row and shows the verification.
    for (int round = 0; round < 2; ++round) {
        // Run twice because the second round sends the same speed as the first. The shortcut for
        // an unchanged speed must not apply here, and the status "x" must be replaced both times.
        widget->updateDownloadProgress(7, QStringLiteral("99%"), QString(), QString(),
                                       QStringLiteral("default"), QStringLiteral("x"));
        EXPECT_TRUE(label(*widget, "speedLabel")->text().isEmpty());
        EXPECT_FALSE(shownIn(*widget, "speedIcon"));
        EXPECT_EQ(label(*widget, "statusLabel")->text(), kivTr("download-verifying"));
        EXPECT_TRUE(label(*widget, "sizeLabel")->text().isEmpty());
    }
}

// Calls the page's setters one after another on the same page, so each block starts from what the
// one before left behind.
TEST_F(StateWidgetTest, TheViewModelDrivesTheProgressRows)
{
    auto widget = widgetIn(fsm::kDownloading);
    widget->setProgressPercent(30);
    EXPECT_EQ(barValue(*widget), 30);
    EXPECT_EQ(label(*widget, "percentLabel")->text(), QStringLiteral("30%"));

    // Bar and label treat the fraction differently: 45.67 is cut to 45 for the bar and rounded to
    // 45.7% for the label.
    widget->setVerifyProgress(45.67f);
    EXPECT_EQ(barValue(*widget), 45);
    EXPECT_EQ(label(*widget, "percentLabel")->text(), QStringLiteral("45.7%"));
    EXPECT_EQ(label(*widget, "statusLabel")->text(), kivTr("game_file_verifing"));
    EXPECT_TRUE(label(*widget, "sizeLabel")->text().isEmpty());

    widget->setVerifying(true);
    EXPECT_FALSE(shownIn(*widget, "speedLabel"));
    EXPECT_EQ(label(*widget, "statusLabel")->text(), kivTr("download-verifying"));
    // Ending the verification has to bring back the speed label and the downloading status, since
    // no new report follows here to do it.
    widget->setVerifying(false);
    EXPECT_TRUE(shownIn(*widget, "speedLabel"));
    EXPECT_EQ(label(*widget, "statusLabel")->text(), kivTr("game-downloading-status"));

    // The third argument goes into the speed label and the fourth into the status label. As the
    // speed row then holds a text and no speed, its icon is hidden; 12.5% sets the bar to 12.
    widget->updateProgressTips(7, QStringLiteral("12.5%"), QStringLiteral("Unpacking"),
                               QStringLiteral("Installing"));
    EXPECT_EQ(barValue(*widget), 12);
    EXPECT_EQ(label(*widget, "speedLabel")->text(), QStringLiteral("Unpacking"));
    EXPECT_EQ(label(*widget, "statusLabel")->text(), QStringLiteral("Installing"));
    EXPECT_FALSE(shownIn(*widget, "speedIcon"));

    widget->resetProgress();
    EXPECT_EQ(barValue(*widget), 0);
    EXPECT_TRUE(label(*widget, "percentLabel")->text().isEmpty());
    EXPECT_TRUE(label(*widget, "speedLabel")->text().isEmpty());
}

// The menu part is clicked once while the menu is marked as open and once after. Only the second
// click may come out as clickedMenu, so an open menu is not asked for again.
TEST_F(StateWidgetTest, AnOpenMenuBlocksTheMenuPart)
{
    auto widget = makeWidget(7);
    auto *button = widget->findChild<KivGameStateButton *>();
    QSignalSpy menuClicks(button, &KivGameStateButton::clickedMenu);
    widget->setMenuOpen(true);
    button->menuButton()->click();
    EXPECT_EQ(menuClicks.count(), 0);
    widget->setMenuOpen(false);
    button->menuButton()->click();
    EXPECT_EQ(menuClicks.count(), 1);
}

// The tips need an entry that offers the other sign-in, and each of these holds them back: a
// closing mark in the entry, a sign-in by code already chosen, or the player having closed them.
// Games 42 and 36 do not get them even when they are offered.
TEST_F(StateWidgetTest, StartShowsTheSignInTipsOnlyWhereTheyApply)
{
    const QString offered
        = QStringLiteral("\"extend_data\": {\"show_third_party_account_login_option\": true}");
    const QString closed
        = QStringLiteral("\"extend_data\": {\"show_third_party_account_login_option\": true, "
                         "\"close_third_party_account_login_tips\": true}");
    const struct
    {
        const char *name;
        int gameId;
        QString entry;
        // Runs after the clean-up and after the entry is stored, because the clean-up would wipe
        // out the sign-in flag that one of the rows sets.
        std::function<void()> prepare;
        bool shown;
    } rows[] = {
        {"offered", 7, offered, [] {}, true},
        {"not-offered", 7, QString(), [] {}, false},
        {"closed-by-the-game", 7, closed, [] {}, false},
        {"signing-in-by-code", 7, offered, [] { repository()->setLoginUseOtherAccount(7, true); },
         false},
        // The mark stays for the game: this row comes last of game 7.
        {"closed-by-the-player", 7, offered, [] { repository()->setSwitchAccountTipsClosed(7); },
         false},
        {"game-42", 42, offered, [] {}, false},
        {"game-36", 36, offered, [] {}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share game 7, so its records are removed and its flag is reset before each of
        // them.
        repository()->removeGame(row.gameId);
        repository()->removeGameInfo(row.gameId);
        repository()->setLoginUseOtherAccount(row.gameId, false);
        if (!row.entry.isEmpty())
            storeEntry(row.gameId, row.entry);
        row.prepare();
        // Installing comes before the page is made, so that the page opens in Start, where the
        // tips are decided.
        install(row.gameId);
        // Listening begins before the page exists, because the signals of its first drawing are
        // the ones to look at.
        QSignalSpy tips(games().get(), &MyGamesModel::sigSetQrCodeTipsVisible);
        auto widget = makeWidget(row.gameId);
        // At least one call to hide and one with the decision are needed; the second argument is
        // the visibility, and the last call is what the player ends up with.
        ASSERT_GE(tips.count(), 2);
        EXPECT_FALSE(tips.at(0).at(1).toBool()) << "every redraw hides them first";
        EXPECT_EQ(tips.last().at(1).toBool(), row.shown);
    }
}

// The background comes from one of two places. Games 95, 63 and 90 make the page transparent, and
// 95 has its own background widget; game 7 takes the colour from its entry and gets no such
// widget.
TEST_F(StateWidgetTest, GameColoursFollowTheGame)
{
    auto group = widgetIn(fsm::kStart, 95);
    // Each redraw goes through the colours again, so repeated ones would stack up background
    // widgets if an existing one were not reused or replaced.
    for (int redraw = 0; redraw < 3; ++redraw)
        group->updateGameState();
    EXPECT_EQ(group->findChildren<QWidget *>(QStringLiteral("bgWidget")).size(), 1);
    EXPECT_EQ(group->styleSheet(), QStringLiteral("background-color: transparent;"));
    for (const int gameId : {63, 90}) {
        auto widget = makeWidget(gameId);
        EXPECT_EQ(widget->styleSheet(), QStringLiteral("background-color: transparent;"));
    }
    storeEntry(7, QStringLiteral("\"button_gradient\": \"#123456\""));
    auto other = makeWidget(7);
    EXPECT_EQ(other->styleSheet(), QStringLiteral("background-color: #123456;"));
    EXPECT_TRUE(other->findChildren<QWidget *>(QStringLiteral("bgWidget")).isEmpty());
}

// The page takes its game from the map it is given. Without the key it still has to be built, with
// a machine for game 0.
TEST_F(StateWidgetTest, AMapWithoutGameIdGivesGameZero)
{
    KivGameStateWidget widget(nullptr, ViewParams{{QStringLiteral("other"), QStringLiteral("7")}});
    settle();
    EXPECT_EQ(machineOf(widget).gameId(), 0);
}

// The start requests of a command line that asked for scheme game 52.
class PendingStart : public StartRequests
{
public:
    int startupGameId() const override { return pending; }
    void resetStartupGameId() override { pending = 0; }
    // Zero means that nothing is pending. The value has to equal the game of the page made in the
    // tests, or the page would not find itself named.
    int pending = 52;
};

// Being shown is not enough: with the store scene current the call returns without a log line. In
// a game scene it goes on, but a player who is not signed in keeps the pending start.
TEST_F(StateWidgetTest, WhenShowActsOnlyInAGameScene)
{
    const auto requests = std::make_shared<PendingStart>();
    Installed<StartRequests>::set(requests);
    showMainWindow();
    auto widget = makeWidget(52);
    LogCapture log;
    widget->whenShow();
    EXPECT_FALSE(log.contains("whenShow")) << "the store scene is current";

    // The same page and the same call as before, so the scene is all that differs between the two
    // outcomes.
    emit games()->sigSwitchScene(ui::SceneTypeGame);
    widget->whenShow();
    EXPECT_TRUE(log.contains("whenShow,gameId=52"));
    // Signed out: the pending start stays for a later show.
    EXPECT_EQ(requests->pending, 52);
    EXPECT_FALSE(log.contains("animateClick"));
    // Taken out again, since the installed requests would otherwise answer for the tests that
    // follow.
    Installed<StartRequests>::set(nullptr);
}

// Shows the page three times: during a sign-in, after it and once more. The pending start survives
// the first, is used by the second and is gone for the third, so exactly one click is made.
TEST_F(StateWidgetTest, WhenShowUsesThePendingStartOnlyOnceTheSignInIsDone)
{
    // Without a delay the click still goes through the event loop, so the test can tell the
    // request for the click from the click itself and needs no waiting time.
    fsm::StateButtonTimings::current().clickDelayMs = 0;
    const auto requests = std::make_shared<PendingStart>();
    Installed<StartRequests>::set(requests);
    showMainWindow();
    emit games()->sigSwitchScene(ui::SceneTypeGame);
    signIn();
    auto widget = makeWidget(52);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    LogCapture log;

    session->pureLoginPending = true;
    widget->whenShow();
    EXPECT_EQ(requests->pending, 52) << "a sign-in is still under way";
    EXPECT_FALSE(log.contains("animateClick"));

    session->pureLoginPending = false;
    widget->whenShow();
    // Cleared at once and before the click arrives, so that another show in between would not
    // start the game a second time.
    EXPECT_EQ(requests->pending, 0) << "used up";
    EXPECT_TRUE(log.contains("animateClick"));
    EXPECT_FALSE(log.contains("KivGameStateButton::clicked")) << "the click comes a moment later";
    settle();
    EXPECT_EQ(log.count("KivGameStateButton::clicked"), 1);

    widget->whenShow();
    settle();
    // The log capture has run since before the first show, so a total of one covers all three
    // calls.
    EXPECT_EQ(log.count("KivGameStateButton::clicked"), 1) << "only once";
    Installed<StartRequests>::set(nullptr);
}

// The dialog is opened while the machine is in Loading. A redraw in that state must leave it
// alone, and only the way back to Start closes it.
TEST_F(StateWidgetTest, EnteringStartClosesAnOpenQrCodeDialog)
{
    install(7);
    auto widget = makeWidget(7);
    // Taken out of Start first, because the check below needs a redraw that happens in another
    // state.
    feed(machineOf(*widget), {ui::Loading});
    QrCodeSignIn &signIn = qrCodeSignInOf(*widget);
    signIn.openQrCodeDlg();
    // Guarded, because the dialog belongs to the sign-in object and may be destroyed when it
    // closes.
    const QPointer<KivQrCodeDialog> dialog = signIn.dialog();
    ASSERT_TRUE(dialog);
    dialog->show();
    QSignalSpy finished(dialog.data(), &QDialog::finished);
    emit games()->sigUpdateFSMState(7);
    EXPECT_EQ(finished.count(), 0) << "a redraw outside Start leaves it open";
    EXPECT_TRUE(dialog->isVisible());

    feed(machineOf(*widget), {ui::Closed});
    ASSERT_EQ(machineOf(*widget).current(), machineOf(*widget).state(fsm::kStart));
    ASSERT_EQ(finished.count(), 1);
    // The dialog ends as accepted, so whoever waits for its result does not take this for a cancel
    // by the player.
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
    EXPECT_FALSE(dialog->isVisible());
}

// A request for game 8 is ignored by the page of game 7. The first one for 7 makes the window, and
// the second shows the same one again after it was hidden, so the count stays at one.
TEST_F(StateWidgetTest, TheInstructionsWindowIsMadeOnceAndTheMarkStored)
{
    // The window shows its page in the web engine.
    QCefConfig config;
    config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
    // The context must exist before a web view is made. It is declared after its configuration and
    // before the page, so the page is destroyed first and the configuration last.
    QCefContext context(qApp, 0, nullptr, &config);
    showMainWindow();
    auto widget = makeWidget(7);
    emit games()->sigShowQrCodeQuestionWindow(8);
    EXPECT_TRUE(getMainWindow()
                    ->findChildren<QWidget *>(QStringLiteral("KivQrCodeInstructionsWidget"))
                    .isEmpty());
    emit games()->sigShowQrCodeQuestionWindow(7);
    auto *window
        = getMainWindow()->findChild<QWidget *>(QStringLiteral("KivQrCodeInstructionsWidget"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Hidden by hand, so that the visibility check after the second request can be met only by
    // that request.
    window->hide();
    emit games()->sigShowQrCodeQuestionWindow(7);
    EXPECT_EQ(getMainWindow()
                  ->findChildren<QWidget *>(QStringLiteral("KivQrCodeInstructionsWidget"))
                  .size(),
              1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(repository()->isQrCodeQuestionWindowDisplayed(7));
    EXPECT_FALSE(repository()->isQrCodeQuestionWindowDisplayed(8));
}

// ---- wiring ----

TEST_F(StateWidgetTest, AStateChangeRedrawsOnlyItsGame)
{
    // Two pages listen to the same models. The signal counted here is sent once for each redraw,
    // which makes it a measure of how often a page was drawn.
    auto a = makeWidget(7);
    auto b = makeWidget(8);
    QSignalSpy redrawsA(a.get(), &KivGameStateWidget::sigUpdateRegLimitStatus);
    QSignalSpy redrawsB(b.get(), &KivGameStateWidget::sigUpdateRegLimitStatus);
    QSignalSpy startStates(games().get(), &MyGamesModel::sigStartState);
    feed(machineOf(*a), {Start});
    // Exactly one: a change of state must neither be missed nor draw the page twice.
    EXPECT_EQ(redrawsA.count(), 1);
    EXPECT_EQ(redrawsB.count(), 0);
    ASSERT_EQ(startStates.count(), 1);
    EXPECT_EQ(startStates.at(0).at(0).toInt(), 7);
    // The second argument is false on leaving for a download and true once the completed download
    // has brought the game back.
    EXPECT_FALSE(startStates.at(0).at(1).toBool());
    feed(machineOf(*a), {DownloadComplete});
    ASSERT_EQ(startStates.count(), 2);
    EXPECT_TRUE(startStates.at(1).at(1).toBool());
}

// Game 132 has builds only through its group, so it redraws when a list names it or a member, and
// when a branch is switched or selected. Game 7 ignores all of these, even with its own id.
TEST_F(StateWidgetTest, BuildInformationRedrawsAGroupOnlyGame)
{
    auto group = makeWidget(132);
    auto other = makeWidget(7);
    QSignalSpy groupRedraws(group.get(), &KivGameStateWidget::sigUpdateRegLimitStatus);
    QSignalSpy otherRedraws(other.get(), &KivGameStateWidget::sigUpdateRegLimitStatus);
    emit games()->sigBuildInfoUpdated({5, 6});
    EXPECT_EQ(groupRedraws.count(), 0);
    // One matching id among others is enough, and it leads to a single redraw.
    emit games()->sigBuildInfoUpdated({5, 132});
    EXPECT_EQ(groupRedraws.count(), 1);
    // A member of the group: its entry names 132 as the group's main game.
    storeEntry(140, QStringLiteral("\"group_main_app_id\": 132"));
    // The list holds 140 alone, so the page has to look up the main game in that game's entry to
    // find out that it is meant.
    emit games()->sigBuildInfoUpdated({140});
    EXPECT_EQ(groupRedraws.count(), 2);
    emit games()->sigGameBranchSwitched(132, 132, false);
    emit games()->sigSelectGameBranch(132, 132);
    // The switch and the selection count one redraw each, which takes the total from two to four.
    EXPECT_EQ(groupRedraws.count(), 4);
    emit games()->sigBuildInfoUpdated({7});
    emit games()->sigSelectGameBranch(7, 7);
    EXPECT_EQ(otherRedraws.count(), 0) << "not a group-only game";
}

// Two pages and two signals, exit and restart, give four cancels, so each id has to turn up twice.
TEST_F(StateWidgetTest, EveryPageCancelsItsDownloadBeforeTheClientGoes)
{
    auto a = makeWidget(7);
    auto b = makeWidget(8);
    QSignalSpy cancels(games().get(), &MyGamesModel::sigCancelDownload);
    const auto misc = ModelProvider::getModel<MiscModel>();
    emit misc->sigBeforeExit();
    emit misc->sigBeforeRestart();
    ASSERT_EQ(cancels.count(), 4);
    QList<int> ids;
    for (const QList<QVariant> &call : cancels)
        ids << call.at(0).toInt();
    // Sorted first, since the order in which the pages answer is not part of what is tested.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{7, 7, 8, 8}));
}

// The stand-in emulator library as game 101's emulator, loaded by the bridge. Its controls act on
// the copy the binding loaded; when it goes, it reports the emulator gone, so that the bridge
// unloads it and clears its flags.
class StandInEmulator
{
public:
    // The order matters: the folders, the copied library and the recorded install path must be in
    // place before init, which looks for them. The checks are of the EXPECT kind because an ASSERT
    // returns a value-less result and cannot be used in a constructor.
    StandInEmulator()
    {
        const QString client = QDir::home().filePath(QStringLiteral("client"));
        const QString emulator = QDir::home().filePath(QStringLiteral("emu"));
        QDir().mkpath(client);
        QDir().mkpath(emulator + QStringLiteral("/nx_main"));
        RuvoApi::instance().setClientFolder(client);
        EXPECT_TRUE(QFile::copy(QStringLiteral(RUVO_STUB),
                                emulator + QStringLiteral("/nx_main/")
                                    + platform::libraryFileName(QStringLiteral("ruvo-api.dll"))));
        ModelProvider::getModel<RepositoryModel>()->setInstallPath(101, emulator);
        EXPECT_TRUE(NuboManager::getInstance().init());
        // With RTLD_NOLOAD nothing is loaded; the call gives a handle only if this library is
        // already in the process. So the handle is the very copy the bridge uses, and a null one
        // means that init did not load it.
        m_handle = dlopen(QFile::encodeName(client + QLatin1Char('/')
                                            + platform::libraryFileName(
                                                QStringLiteral("oem-api.dll")))
                              .constData(),
                          RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(m_handle, nullptr);
    }
    // The stub is told to report the emulator as not installed, and the query then makes the
    // bridge notice that. Closing comes last: the handle holds a reference of its own and is still
    // needed for the script call.
    ~StandInEmulator()
    {
        if (!m_handle)
            return;
        script(R"({"installed": false})");
        NuboManager::getInstance().isNuboInstalled();
        dlclose(m_handle);
    }
    // Replaces the script and clears the call log.
    void script(const char *json)
    {
        // The function is found by its plain exported name, so the cast has to match its signature
        // in the stub by hand; the compiler cannot check it.
        reinterpret_cast<int (*)(const char *)>(dlsym(m_handle, "ruvoStubScript"))(json);
    }
    // The arguments of each call of `function` since the last script.
    QList<QVariant> callsOf(const QString &function) const
    {
        // The stub gives its log as a JSON array of objects with "fn" and "args". A function that
        // was not called yields an empty list, and so does text that does not parse.
        const auto calls = reinterpret_cast<const char *(*)()>(dlsym(m_handle, "ruvoStubCalls"));
        QList<QVariant> found;
        for (const QJsonValue &call : QJsonDocument::fromJson(calls()).array()) {
            if (call[QLatin1String("fn")].toString() == function)
                found << call[QLatin1String("args")].toVariant();
        }
        return found;
    }

private:
    // A reference to the library held for the life of the object; it stays null when loading
    // failed, and the destructor then does nothing.
    void *m_handle = nullptr;
};

// The emulator is declared before the page and so outlives it. The empty script clears the calls
// made during loading, which leaves only those caused by the upgrade signal.
TEST_F(StateWidgetTest, TheSilentUpgradeClosesTheEmulatorPlayer)
{
    StandInEmulator emulator;
    emulator.script("{}");
    auto widget = makeWidget(7);
    LogCapture log;
    emit ModelProvider::getModel<MiscModel>()->sigUpgradeAck();
    EXPECT_EQ(log.count("slient Updgrade, close player"), 1);
    // Comparing the whole list checks two things at once: there was one call, and its only
    // argument was 0.
    EXPECT_EQ(emulator.callsOf(QStringLiteral("shutdownPlayer")),
              (QList<QVariant>{QVariantList{0}}))
        << "the player of index 0";
}

// ---- pictures ----

QImage buttonArea(KivGameStateWidget &widget)
{
    // Grabs the button alone, so that differences elsewhere on the page do not count when two
    // pictures are compared.
    QWidget *button = widget.findChild<KivGameStateButton *>();
    return button->grab().toImage();
}

// Tells whether all pixels equal the top left one, which would mean that nothing was drawn on the
// background. The image must hold at least one pixel.
bool isFlat(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

bool holdsColour(const QImage &image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may be off by up to 11, since smoothing and blending shift colours a
            // little. For a red of 0x2E, which is 46, anything from 35 to 57 is accepted.
            if (qAbs(pixel.red() - colour.red()) < 12 && qAbs(pixel.green() - colour.green()) < 12
                && qAbs(pixel.blue() - colour.blue()) < 12)
                return true;
        }
    }
    return false;
}

// Saves a picture of each look for people to judge, and checks by itself only what can be stated
// plainly: the button is not blank, hovering changes it where it should, and the main looks differ
// from each other.
TEST_F(StateWidgetTest, ScreenshotsShowWhatThePlayerSees)
{
    storeEntry(8, QStringLiteral("\"repair_use_classic\": true"));
    const struct
    {
        const char *name;
        int index;
        int gameId;
    } shots[] = {
        {"download", fsm::kDownload, 7},  {"download-pause", fsm::kDownloadPause, 7},
        {"update", fsm::kUpdate, 7},      {"start", fsm::kStart, 7},
        {"start-group", fsm::kStart, 95}, {"repairing-classic", fsm::kRepairing, 8},
        {"offline", fsm::kOffline, 7},
    };
    // Kept beyond the loop, because the pictures of download and start are compared again at the
    // end. The keys used there must match names in the table, as an unknown key would quietly give
    // an empty image.
    std::map<std::string, QImage> buttons;
    for (const auto &shot : shots) {
        SCOPED_TRACE(shot.name);
        auto widget = widgetIn(shot.index, shot.gameId);
        widget->show();
        // A window that is not yet exposed may not have been laid out and painted, so pictures are
        // taken only after this.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        EXPECT_TRUE(saveShot(widget.get(), QString::fromLatin1(shot.name)));
        buttons[shot.name] = buttonArea(*widget);
        EXPECT_FALSE(isFlat(buttons[shot.name]));
        // Hovering over Download must give the very same picture, pixel for pixel.
        if (shot.index == fsm::kDownload) {
            widget->onHoverIn();
            settle();
            EXPECT_EQ(buttonArea(*widget), buttons[shot.name]) << "only Offline has a hover look";
        }
        if (shot.index == fsm::kOffline) {
            widget->onHoverIn();
            settle();
            const QImage hovered = buttonArea(*widget);
            EXPECT_NE(hovered, buttons[shot.name]);
            EXPECT_TRUE(saveShot(widget.get(), QStringLiteral("offline-hover")));
            // Leaving has to restore the first picture exactly, not just end the hovered look.
            widget->onHoverOut();
            settle();
            EXPECT_EQ(buttonArea(*widget), buttons[shot.name]);
        }
    }

    // Downloading at 45 % shows the bar's colour; at 0 % it does not.
    auto downloading = widgetIn(fsm::kDownloading);
    downloading->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(downloading.get()));
    QWidget *bar = downloading->findChild<KivProgressBar *>();
    // Taken before any progress is reported, this shows that the colour comes from the filled part
    // and not from the empty bar, which gives the later check its meaning.
    EXPECT_FALSE(holdsColour(bar->grab().toImage(), QColor(0x2E, 0xB9, 0xBB)));
    downloading->updateDownloadProgress(7, QStringLiteral("45%"), QStringLiteral("3.6 GB"),
                                        QStringLiteral("8 GB"), QStringLiteral("12 MB/s"),
                                        kivTr("download-begin"));
    EXPECT_TRUE(holdsColour(bar->grab().toImage(), QColor(0x2E, 0xB9, 0xBB)));
    EXPECT_TRUE(saveShot(downloading.get(), QStringLiteral("downloading-45")));
    EXPECT_FALSE(isFlat(buttonArea(*downloading)));

    // The interrupted look of a download error.
    repository()->setLastDownloadProgress(9, 40);
    repository()->setLastDownloadProgressDesc(9, QStringLiteral("4 GB / 10 GB"));
    repository()->setHalfDownloadFlag(9, 1);
    auto error = makeWidget(9);
    error->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(error.get()));
    EXPECT_TRUE(saveShot(error.get(), QStringLiteral("download-error")));
    EXPECT_FALSE(isFlat(buttonArea(*error)));

    // Started with the pointer over it shows the stop look.
    auto started = widgetIn(fsm::kStarted);
    started->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(started.get()));
    // Set on the view model directly, so the look depends on its hover state and not on where the
    // real pointer is.
    viewModelOf(*started).setHoverState(true);
    settle();
    const QImage stop = buttonArea(*started);
    EXPECT_TRUE(saveShot(started.get(), QStringLiteral("started-hover")));
    EXPECT_FALSE(isFlat(stop));
    // The stop look must be told apart from both other looks, so that a player does not take a
    // running game for one to download or start.
    EXPECT_NE(stop, buttons["download"]);
    EXPECT_NE(stop, buttons["start"]);
    EXPECT_NE(buttons["download"], buttons["start"]);
}

} // namespace
