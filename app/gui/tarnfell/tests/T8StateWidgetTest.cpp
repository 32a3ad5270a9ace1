// The state button and its widget: the display codes and images, the view model's states, the
// QR-code toggle, the start-click guard, the badge, and what showing the widget does.
#include "T8StateTest.h"

#include "T8GameStateButton.h"
#include "T8GameStateWidget.h"

#include "K204Model.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "AddedProcesses.h"
#include "DialogBase.h"
#include "ControlStyle.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QSvgWidget>

using State = T8GameStateWidgetViewModel::State;

// The fixture adds nothing to T8StateTest; it only gives these cases their own suite name. A case
// either drives a bare T8GameStateButton by display code, or makes the whole widget and feeds it
// the pipeline's button numbers, which the widget turns into a view model state and then into a
// display code. What a click leads to is read from signal spies and from the dialogs left open.
class T8StateWidgetTest : public T8StateTest
{
};

TEST_F(T8StateWidgetTest, EachDisplayCodeShowsItsImageAndOnlyElevenDisablesTheButton)
{
    T8GameStateButton button(1);
    const struct
    {
        int code;
        const char *image;
    } rows[] = {
        {0, "download.svg"},      {1, "continue-download.svg"}, {3, "pause.svg"},
        {5, "update.svg"},        {6, "continue-update.svg"},   {7, "pause.svg"},
        {9, "uninstalling.svg"},  {10, "start-game.svg"},       {11, "startgame_disable.svg"},
        {12, "game-loading.svg"}, {13, "started.svg"},          {15, "verifying.svg"},
        {16, "repairing.svg"},    {14, "repairing.svg"},        {2, "repairing.svg"},
    };
    // All rows run on the same button, so a row also proves that nothing stays behind from the row
    // before it: 12 follows 11 and must find the button enabled again.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.code);
        button.setState(row.code);
        EXPECT_EQ(button.statusImage(), QStringLiteral(":/svg/svg/text/tarnfell/") + row.image);
        EXPECT_EQ(button.isEnabled(), row.code != 11);
        // The image fills its own size: a missing file would leave it empty.
        const auto *svg = button.findChild<QSvgWidget *>(QStringLiteral("gameStatusSvgWidget"));
        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(svg, nullptr);
        EXPECT_FALSE(svg->size().isEmpty());
    }
}

TEST_F(T8StateWidgetTest, ViewModelStatesPickTheirCodesAndTheHiddenStateHidesUntilTheNext)
{
    auto widget = makeStateWidget(1);
    const struct
    {
        // The two numberings differ: the pipeline's 0 means Download, while the view model's state
        // 0 is StateNone. A row gives the number that goes in and the state that must come out.
        int buttonState;
        int state;
        const char *image;
    } rows[] = {
        {0, State::GameStateDownload, "download.svg"},
        {1, State::GameStateUpdate, "update.svg"},
        {2, State::GameStateStart, "start-game.svg"},
        {3, State::GameStateStartDisable, "startgame_disable.svg"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.state);
        pipelineButton(1, row.buttonState);
        EXPECT_EQ(widget->state(), row.state);
        EXPECT_EQ(widget->button()->statusImage(),
                  QStringLiteral(":/svg/svg/text/tarnfell/") + row.image);
        EXPECT_TRUE(widget->isVisible());
    }
    pipelineButton(1, 4);
    EXPECT_EQ(widget->state(), State::GameStateHide);
    EXPECT_FALSE(widget->isVisible());
    pipelineButton(1, 4);
    EXPECT_FALSE(widget->isVisible()) << "the same state again changes nothing";
    // Leaving the hidden state has to show the widget again, and it also puts the download image
    // back, which the check after the unknown number relies on.
    pipelineButton(1, 0);
    EXPECT_TRUE(widget->isVisible());
    // A state outside the pipeline's numbering is state 0: shown, nothing else changes.
    pipelineButton(1, 5);
    EXPECT_EQ(widget->state(), State::StateNone);
    // This is the image set by the 0 sent just before. The unknown number changed the state but
    // chose no image of its own.
    EXPECT_EQ(widget->button()->statusImage(),
              QStringLiteral(":/svg/svg/text/tarnfell/download.svg"));
}

TEST_F(T8StateWidgetTest, TheQrToggleRecordsTheChoiceAndOffersTheQuestionWindowOncePerGame)
{
    // Edition 0 (game 28) offers the sign-in with another account; the question window is a web
    // page.
    startWebEngine();
    ASSERT_TRUE(fetchGame(28));
    // A precondition of the case: the toggle is looked for only in a game that offers the other
    // account sign-in.
    ASSERT_TRUE(games()->getShowThirdPartyAccountLoginOption(28));
    auto widget = makeStateWidget(0);
    pipelineButton(0, 2);
    auto *toggle = widget->button()->findChild<QPushButton *>(QStringLiteral("qrcodeBtn_tf"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isVisible());

    // Both spies are made after the widget has been set up, so they count only what the clicks
    // cause.
    QSignalSpy question(games().get(), &MyGamesModel::sigShowQrCodeQuestionWindow);
    QSignalSpy tips(games().get(), &MyGamesModel::sigSetQrCodeTipsVisible);
    toggle->click();
    EXPECT_TRUE(repository()->loginUseOtherAccount(28));
    EXPECT_FALSE(repository()->needSwitchAccountTips(28)) << "the mobile-app tip never returns";
    EXPECT_EQ(question.count(), 1);
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0), (QList<QVariant>{28, false}));
    EXPECT_EQ(widget->button()->statusImage(),
              QStringLiteral(":/svg/svg/text/tarnfell/start-game-qrcode.svg"));
    // The flag is waited for, not read at once. It must be set before the third click below, which
    // expects no second offer because of it.
    EXPECT_TRUE(until([] { return repository()->isQrCodeQuestionWindowDisplayed(28); }));

    toggle->click(); // back to the ordinary start
    EXPECT_FALSE(repository()->loginUseOtherAccount(28));
    EXPECT_EQ(widget->button()->statusImage(),
              QStringLiteral(":/svg/svg/text/tarnfell/start-game.svg"));
    toggle->click();
    EXPECT_EQ(question.count(), 1) << "the question window is offered once";

    // A new button reads the stored choice.
    T8GameStateButton again(0);
    // The third click left the QR code chosen, so a button made now has to start with it on. Had
    // the case stopped after the second click, this would be false.
    EXPECT_TRUE(again.qrSignInChosen());
}

TEST_F(T8StateWidgetTest, ASecondStartClickWithinThreeSecondsOnlyReportsTheClick)
{
    auto widget = makeStateWidget(2);
    pipelineButton(2, 2);
    // Without the stored CPU answer the start asks the game manager to check the processor.
    QSignalSpy checks(games().get(), &MyGamesModel::sigGameRelateCheck);
    widget->button()->click();
    EXPECT_EQ(checks.count(), 1) << "the first click is never dropped";
    advanceSeconds(2);
    widget->button()->click();
    EXPECT_EQ(checks.count(), 1);
    // The third click comes 2 + 1 = 3 seconds after the first but only 1 second after the second.
    // That it counts shows two things: exactly three seconds is enough, and a dropped click does
    // not start the wait again.
    advanceSeconds(1);
    widget->button()->click();
    EXPECT_EQ(checks.count(), 2);
}

TEST_F(T8StateWidgetTest, TheBadgeShowsItsCountAndHidesForZero)
{
    T8GameStateButton button(0);
    // value(0) gives a null pointer when the button has no label, and the next line catches that.
    auto *badge = button.findChildren<QLabel *>().value(0);
    ASSERT_NE(badge, nullptr);
    // A child of a hidden widget never reports itself visible, so without this the check for 3
    // would fail whatever the badge did.
    button.show();
    button.setBadge(3);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), QStringLiteral("3"));
    button.setBadge(0);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(T8StateWidgetTest, AShowUnderAMinimisedWindowDoesNothingBeyondTheBase)
{
    // The system's uninstall entry asked for the uninstall: a show uses the request up.
    auto widget = makeStateWidget(1);
    // Hidden first, because show() on a widget that is already shown sends no new show event.
    widget->hide();
    repository()->setUninstallFlag(46);
    main->showMinimized();
    ASSERT_TRUE(until([this] { return main->isMinimized(); }));
    widget->show();
    EXPECT_TRUE(repository()->uninstallFlag(46));
    main->showNormal();
    ASSERT_TRUE(until([this] { return !main->isMinimized(); }));
    // The show under the minimised window has already used up the change from hidden to shown, so
    // the widget is hidden once more to make the next show count.
    widget->hide();
    widget->show();
    EXPECT_FALSE(repository()->uninstallFlag(46));
}

TEST_F(T8StateWidgetTest, InitOnceStartsTheEditionsPipelineOnce)
{
    // The spy exists before the widget does, so a start sent while the widget is being made would
    // be counted too.
    QSignalSpy initOnce(title(3).get(), &K204Model::sigInitOnce);
    auto widget = makeStateWidget(3);
    widget->whenShow();
    widget->whenShow();
    widget->initAndCheckUpgrade();
    EXPECT_EQ(initOnce.count(), 1);
    EXPECT_TRUE(widget->isInitialised());
    EXPECT_TRUE(tfPageInitialised);
}

TEST_F(T8StateWidgetTest, PicturesOfTheButtonInEveryDisplayCode)
{
    ASSERT_TRUE(fetchGame(28));
    auto widget = makeStateWidget(0);
    QImage start, disabled;
    // Codes 2, 7 and 14 are left out since they share their images with 16, 3 and 16.
    for (const int code : {0, 1, 3, 5, 6, 9, 10, 11, 12, 13, 15, 16}) {
        SCOPED_TRACE(code);
        widget->button()->setState(code);
        QCoreApplication::processEvents();
        EXPECT_TRUE(shot(widget.get(), QStringLiteral("state-button-%1").arg(code)));
        const QImage picture = widget->grab().toImage();
        if (code == 10)
            start = picture;
        if (code == 11)
            disabled = picture;
    }
    // The QR-code choice: the toggle's corner and the start image with its background.
    repository()->setLoginUseOtherAccount(28, true);
    // The loop ended on 16, so this is a real change back to the start image, now drawn with the
    // stored choice.
    widget->button()->setState(10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shot(widget.get(), QStringLiteral("state-button-10-qrcode")));
    EXPECT_NE(start, disabled) << "the disabled start looks different";
}

TEST_F(T8StateWidgetTest, AStartWaitsWhileTheOtherEditionThatSharesItsGameRuns)
{
    // One more process than the machine's: the title's game.
    constexpr quint32 kGame = AddedProcesses::kFirstPid;
    platform::ProcessLayer::setInstance(
        std::make_shared<AddedProcesses>(QList<platform::ProcessEntry>{AddedProcesses::entry(
            kGame, QStringLiteral("/games/t8/Client/Binaries/Win64/tarnfell.exe"), -1)}));
    const struct
    {
        // The rule is not symmetric. Edition 0 running blocks 1, 2 and 3, but of those only 3
        // running blocks 0.
        int running;
        int clicked;
        bool blocked;
    } rows[] = {{0, 1, true}, {0, 2, true}, {0, 3, true},
                {3, 0, true}, {1, 0, false}, {2, 0, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.running << " runs, " << row.clicked << " clicked");
        // The same process is handed to a different edition in turn; the pid in the configuration
        // is what makes that edition the running one.
        config(row.running)->setGamePid(kGame);
        auto widget = makeStateWidget(row.clicked);
        pipelineButton(row.clicked, 2);
        QSignalSpy checks(games().get(), &MyGamesModel::sigGameRelateCheck);
        QSignalSpy clicked(widget.get(), &T8GameStateWidget::clicked);
        widget->button()->click();
        EXPECT_EQ(checks.count(), row.blocked ? 0 : 1);
        EXPECT_EQ(clicked.count(), row.blocked ? 0 : 1);
        EXPECT_EQ(openDialogWithText(kivTr("game-tarnfell-is-running-tip")) != nullptr,
                  row.blocked);
        // Closed here so that the next row's search cannot find this row's tip.
        for (TextDialogBase *dialog : openTextDialogs())
            dialog->reject();
        config(row.running)->setGamePid(0);
        // Takes the next row past the three-second start guard, so a click that does nothing there
        // was stopped by the running game alone.
        advanceSeconds(3);
    }
    // The added process must not outlive the case, or later cases would still see the game
    // running.
    platform::ProcessLayer::setInstance(nullptr);
}

TEST_F(T8StateWidgetTest, ABusyEditionStopsEveryOtherClickBeforeTheViewModel)
{
    auto widget = makeStateWidget(2);
    // No pipeline number has been sent: a new widget starts at Download, so a click that gets
    // through asks for the platform check.
    ASSERT_EQ(widget->state(), State::GameStateDownload);
    QSignalSpy platformChecks(games().get(), &MyGamesModel::sigCheckPlatformUpdate);
    QSignalSpy clicked(widget.get(), &T8GameStateWidget::clicked);
    for (const int busy : {0, 1, 3}) {
        SCOPED_TRACE(busy);
        LauncherMgr::instanceOf(busy)->downloadAction = 6; // verifying
        widget->button()->click();
        // Put back before the checks, because a failing ASSERT below leaves the case at once and
        // would keep the edition busy for later ones.
        LauncherMgr::instanceOf(busy)->downloadAction = 2;
        EXPECT_EQ(platformChecks.count(), 0);
        EXPECT_EQ(clicked.count(), 0);
        TextDialogBase *tip = openDialogWithText(kivTr("game-tarnfell-is-downloading-tip"));
        ASSERT_NE(tip, nullptr);
        tip->reject();
    }
    // Its own edition's work is no other edition's.
    LauncherMgr::instanceOf(2)->downloadAction = 6;
    widget->button()->click();
    LauncherMgr::instanceOf(2)->downloadAction = 2;
    // The spies were never cleared, so 1 is the total over all four clicks: three stopped, one let
    // through.
    EXPECT_EQ(platformChecks.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
}
