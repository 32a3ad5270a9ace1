// The title dock: which children show for the channel, the sign-in state and the more-games
// flags, the more-games rule, the operations its view model calls, the upgrade guard, the roll-up.
#include "TitleDockTest.h"

#include "BehaviorModel.h"
#include "KivFriendEntry.h"
#include "KivSvgWidget.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "SettingsStore.h"
#include "UserSessionModel.h"
#include "svgbutton/KivButtons.h"
#include "svgbutton/KivLottieButton.h"
#include "svgbutton/TitleDockButtons.h"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTest>

#include <functional>
#include <vector>

// Each row sets the channel, session and roll-up state first and builds the dock afterwards, so
// the first checks read what the dock decides while it is being built. The last check then reads
// what the roll-up signal changes in the finished dock.
TEST_F(TitleDockTest, ChildrenFollowTheChannelTheSignInAndTheMoreGamesFlags)
{
    // Downgraded is not a local sign-in: it only sets the session's downgraded flag. The rows
    // still expect the sign-in button to be hidden for it, just as for In.
    enum SignIn { Out, In, Downgraded };
    struct Row
    {
        const char *name;
        bool released;
        SignIn signIn;
        bool hideMoreGames; // set with the roll-up, as the start-up does
        bool subChannelHides;
        // The expected results. The first three are read right after the dock is built,
        // switchShown only after the roll-up signal.
        bool tabsHidden, feedbackHidden, signInHidden, switchShown;
    };
    // Rows that differ in one input isolate its effect. The two released, signed-in, rolled-up
    // rows differ only in the sub-channel flag, and only the switch changes. Feedback shows in a
    // single row, the signed-out channel package, and a channel package hides the tabs whether or
    // not it is rolled up.
    const Row rows[] = {
        {"released, signed out", true, Out, false, false, false, true, false, false},
        {"released, signed in", true, In, false, false, false, true, true, false},
        {"released, signed in, rolled up", true, In, true, false, true, true, true, true},
        {"released, downgraded, rolled up", true, Downgraded, true, false, true, true, true, true},
        {"released, signed out, rolled up", true, Out, true, false, true, true, false, false},
        {"released, signed in, rolled up, sub-channel hides", true, In, true, true, true, true,
         true, false},
        {"channel package, signed out", false, Out, false, false, true, false, false, false},
        {"channel package, signed in, rolled up", false, In, true, false, true, true, true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        setReleased(row.released);
        repository()->setSubChannelHideFunction(row.subChannelHides ? 1 : 0);
        if (row.signIn == In)
            signInLocally();
        // Written for every row, including false, so the downgraded row does not carry over into
        // the rows after it.
        session()->setDowngradedLogin(row.signIn == Downgraded);
        games()->setHideMoreGames(row.hideMoreGames);
        games()->setRolledUp(row.hideMoreGames);

        KivTitleDockWidget &dock = makeDock();
        EXPECT_EQ(dock.tabArea()->isHidden(), row.tabsHidden);
        EXPECT_EQ(dock.feedbackButton()->isHidden(), row.feedbackHidden);
        EXPECT_EQ(dock.signInButton()->isHidden(), row.signInHidden);
        EXPECT_TRUE(dock.downloadButton()->isHidden()) << "shown only by the download menu";
        EXPECT_TRUE(dock.upgradeButton()->isHidden());
        EXPECT_EQ(dock.myGamesTab()->isChecked(), row.hideMoreGames);
        // The switch is decided before the tab area hides, so it starts hidden; the strip's
        // roll-up applies the rule to the more-games mode.
        EXPECT_TRUE(dock.moreGamesSwitch()->isHidden());
        emit games()->sigRolledUp(true);
        // isVisible() also needs the parents to be on screen, while the isHidden() checks above
        // read only the widget's own flag.
        EXPECT_EQ(dock.moreGamesSwitch()->isVisible(), row.switchShown);

        // The bar is dropped before the sign-in is undone, so the user reset below runs without
        // this row's dock.
        bar.reset();
        // Later rows count on starting signed out. Without this the downgraded row, which follows
        // a signed-in one, would pass because of the leftover user.
        if (row.signIn == In) {
            session()->resetUserInfo();
            repository()->setTokenInfo({});
        }
    }
}

// The buttons' tips are the catalogue's texts in the client's language.
TEST_F(TitleDockTest, TheButtonsTipsAreInTheClientsLanguage)
{
    const struct
    {
        const char *language;
        const char *signIn;
        const char *menu;
        const char *download;
        const char *upgrade;
        const char *friends;
        const char *feedback;
    } cases[] = {
        {"zh_Hans", "登录Zorva游戏", "账号和设置", "下载", "重新启动以更新Zorva游戏", "好友", "问题反馈"},
        {"en", "Sign in to ZorvaGames", "Account and settings", "Downloads",
         "Restart to update ZorvaGames", "Friends", "Feedback"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // The language has to be chosen before the dock is built, because the tips are read
        // straight afterwards with no language change in between.
        useLanguage(QString::fromLatin1(c.language));
        KivTitleDockWidget &dock = makeDock();
        // The expected tips are UTF-8 literals, so fromLatin1 would garble the Chinese row. It is
        // enough for the language codes, which are ASCII.
        EXPECT_EQ(dock.signInButton()->toolTip(), QString::fromUtf8(c.signIn));
        EXPECT_EQ(dock.menuButton()->toolTip(), QString::fromUtf8(c.menu));
        EXPECT_EQ(dock.downloadButton()->toolTip(), QString::fromUtf8(c.download));
        EXPECT_EQ(dock.upgradeButton()->toolTip(), QString::fromUtf8(c.upgrade));
        EXPECT_EQ(dock.friendEntry()->toolTip(), QString::fromUtf8(c.friends));
        EXPECT_EQ(dock.feedbackButton()->toolTip(), QString::fromUtf8(c.feedback));
    }
}

TEST_F(TitleDockTest, TheMoreGamesRuleReadsTheChannelConfigurationAndTheInstalledGames)
{
    // The first six fields are the rule's inputs, and hide is the expected answer. briefList names
    // the list of installed games that the fixture fetches.
    struct Row
    {
        const char *name;
        bool signedIn;
        bool platformChannel;
        bool hideMoreGamesConfig;
        bool channelStartGame;
        const char *briefList;
        bool mine; // the my-games tab checked with the tab area hidden
        bool hide;
    };
    // The rows walk down the rule's precedence. Signed out or on the store tab, the answer is to
    // hide. A platform channel then shows even without a game. Another channel shows with several
    // games and hides with none. With exactly one game it shows only if a start game is set and
    // hide_more_games is off.
    const Row rows[] = {
        {"signed out", false, true, false, false, "many", true, true},
        {"platform channel, mine", true, true, false, false, "none", true, false},
        {"platform channel, store tab", true, true, false, false, "many", false, true},
        {"other channel, store tab", true, false, false, false, "many", false, true},
        {"other channel, several games", true, false, false, false, "many", true, false},
        {"other channel, no game", true, false, false, false, "none", true, true},
        {"one game with a start game, hidden", true, false, true, true, "one", true, true},
        {"one game with a start game, shown", true, false, false, true, "one", true, false},
        {"one game without a start game", true, false, false, false, "one", true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The loop never signs out again, so the signed-out row must stay first.
        if (row.signedIn)
            signInLocally();
        applyClientConfig({{"is_platform_channel", row.platformChannel},
                           {"hide_more_games", row.hideMoreGamesConfig}});
        // The start-game mark is a stored setting that outlives the row that made it, so a row
        // without one has to remove it.
        if (row.channelStartGame)
            repository()->setChannelStartgame();
        else
            settings::SettingsStore().remove(QStringLiteral("setting/channel/startgame"));
        fetchBriefList(QString::fromLatin1(row.briefList));

        KivTitleDockWidget &dock = makeDock();
        // Tab 1 is my games and tab 0 is the store. The tab is chosen while the dock is new, then
        // mode 1 hides the tab area, which gives the state the mine column describes.
        dock.selectTab(row.mine ? 1 : 0, 0);
        dock.setEnterFrom(1);
        // Capturing starts only after the mode change, so the line found below comes from the
        // direct call to the rule.
        LogCapture log;
        EXPECT_EQ(dock.shouldHideMoreGames(), row.hide);
        EXPECT_TRUE(log.contains("shouldHideMoreGames hide_more_games="));
        bar.reset();
    }
}

TEST_F(TitleDockTest, SelectingATabFromTheViewModelNeitherSwitchesNorReportsAClick)
{
    // Turned on before the first selection, so that a click wrongly reported by selectTab would be
    // among the events counted at the end.
    enableUsageEvents();
    KivTitleDockWidget &dock = makeDock();
    QSignalSpy scenes(games().get(), &MyGamesModel::sigSwitchSceneFromAction);
    dock.selectTab(1, 0);
    EXPECT_TRUE(dock.myGamesTab()->isChecked());
    EXPECT_TRUE(dock.storeUnderline()->isHidden()) << "the group still hears the click";
    // Shown by hand, because otherwise the switch would already be hidden and the check after
    // selectTab(0, 42) would prove nothing.
    dock.moreGamesSwitch()->show();
    dock.selectTab(0, 42);
    EXPECT_TRUE(dock.storeTab()->isChecked());
    EXPECT_TRUE(dock.myGamesUnderline()->isHidden());
    EXPECT_TRUE(dock.moreGamesSwitch()->isHidden());
    // Only scenes 0 and 1 have a tab here, so scene 5 must leave the store tab checked.
    dock.selectTab(5, 0);
    EXPECT_TRUE(dock.storeTab()->isChecked()) << "another scene changes nothing";
    // Three selections have been made by now and none may have announced a scene. The count of 2
    // below relies on this zero.
    EXPECT_EQ(scenes.count(), 0);

    // The player's own click switches and is reported.
    QTest::mouseClick(dock.myGamesTab(), Qt::LeftButton);
    QTest::mouseClick(dock.storeTab(), Qt::LeftButton);
    ASSERT_EQ(scenes.count(), 2);
    // Index 1 is the second click, the one on the store tab, and its first argument is the scene.
    EXPECT_EQ(scenes.at(1).at(0).value<ui::SceneType>(), ui::SceneTypeStore);
    // The marker is reported after both clicks. Once it is the last event in the list, the earlier
    // ones have arrived too, so the count below is complete.
    ModelProvider::getModel<BehaviorModel>()->reportEvent("marker");
    QList<QJsonObject> events;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The list is read afresh on each poll, and the last reading is the one that gets
            // counted.
            events = usageEvents();
            return !events.isEmpty() && events.back().value("event") == "marker";
        },
        30000));
    const auto clicks = std::count_if(events.begin(), events.end(), [](const QJsonObject &event) {
        return event.value("event") == QLatin1String("click_tab_store");
    });
    // The store was selected twice, once by selectTab(0, 42) and once by the mouse, and only the
    // mouse click may be counted.
    EXPECT_EQ(clicks, 1);
}

TEST_F(TitleDockTest, TheSelectedTabsUnderlineShowsAfterEveryChangeOfTab)
{
    KivTitleDockWidget &dock = makeDock();
    // The tabs must be on show for the mouse clicks below, so the more-games mode has to be off.
    ASSERT_FALSE(games()->getHideMoreGames());
    ASSERT_TRUE(dock.myGamesUnderline()->isHidden()) << "the start state";
    const auto click = [](QAbstractButton *tab) { QTest::mouseClick(tab, Qt::LeftButton); };
    // One change of tab and the tab expected afterwards, 0 for the store and 1 for my games.
    struct Step
    {
        const char *name;
        std::function<void()> act;
        int selected;
    };
    // The steps share one dock and alternate between the tabs, so each has to move the underline
    // from where the step before left it. Clicks and view-model selections are mixed to cover a
    // change from one kind to the other.
    const std::vector<Step> steps{
        {"my games clicked", [&] { click(dock.myGamesTab()); }, 1},
        {"back to the store", [&] { click(dock.storeTab()); }, 0},
        {"my games again", [&] { click(dock.myGamesTab()); }, 1},
        {"the store selected by the view model", [&] { dock.selectTab(0, 0); }, 0},
        {"my games selected by the view model", [&] { dock.selectTab(1, 0); }, 1},
        {"the store clicked", [&] { click(dock.storeTab()); }, 0},
    };
    for (const Step &step : steps) {
        step.act();
        QSvgWidget *shown = step.selected == 0 ? dock.storeUnderline() : dock.myGamesUnderline();
        QSvgWidget *hidden = step.selected == 0 ? dock.myGamesUnderline() : dock.storeUnderline();
        EXPECT_FALSE(shown->isHidden()) << step.name;
        // A widget without a valid picture would count as shown and still draw no underline, so
        // the renderer is checked as well.
        EXPECT_TRUE(shown->renderer()->isValid()) << step.name;
        EXPECT_TRUE(hidden->isHidden()) << step.name;
    }
}

TEST_F(TitleDockTest, TheViewModelsOperationsChangeTheDock)
{
    // All the sections below work on one dock and build on each other's state. A section that
    // turns to a channel package therefore sets the released state again before the next one.
    setReleased(true);
    KivTitleDockWidget &dock = makeDock();
    KivTitleDockWidgetViewModel &model = viewModel();

    // 1: the modes.
    dock.setEnterFrom(1);
    EXPECT_TRUE(dock.tabArea()->isHidden());
    EXPECT_TRUE(dock.moreGamesSwitch()->isHidden()) << "signed out";
    dock.setEnterFrom(0);
    EXPECT_FALSE(dock.tabArea()->isHidden());
    // A mode other than 0 and 1 is ignored, so the tabs stay as mode 0 left them.
    dock.setEnterFrom(7);
    EXPECT_FALSE(dock.tabArea()->isHidden());

    // 2: the download button, never in a channel package.
    dock.setDownloadButtonHidden(false);
    EXPECT_FALSE(dock.downloadButton()->isHidden());
    // The button is still showing from the released case, so the next call has to hide it although
    // it is asked to show it.
    setReleased(false);
    dock.setDownloadButtonHidden(false);
    EXPECT_TRUE(dock.downloadButton()->isHidden());
    setReleased(true);

    // 7 and 10: the message dot, passed on to the account menu's row.
    dock.updateMessageDot({0, 1});
    // isVisibleTo() leaves out whether the dock itself is on screen and tests only the dot and the
    // widgets between it and the dock.
    EXPECT_TRUE(dock.menuButton()->dot()->isVisibleTo(&dock));
    EXPECT_TRUE(model.messageDotVisible());
    dock.updateMessageDot({2147483647, 0});
    EXPECT_FALSE(dock.menuButton()->dot()->isVisibleTo(&dock));
    EXPECT_FALSE(model.messageDotVisible());
    // The dot is lit again first, so that clearMessageDot has something to clear.
    dock.updateMessageDot({0, 3});
    dock.clearMessageDot();
    EXPECT_FALSE(dock.menuButton()->dot()->isVisibleTo(&dock));
    EXPECT_FALSE(model.messageDotVisible());

    // 5: the sign-in button; shown, it hides the friends entry.
    dock.friendEntry()->show();
    dock.setSignInButtonHidden(true, false);
    EXPECT_TRUE(dock.signInButton()->isHidden());
    EXPECT_FALSE(dock.friendEntry()->isHidden());
    dock.setSignInButtonHidden(false, false);
    EXPECT_FALSE(dock.signInButton()->isHidden());
    EXPECT_TRUE(dock.friendEntry()->isHidden());

    // 8: releasing the channel shows the download button only with a downloader.
    dock.feedbackButton()->show();
    dock.releaseChannel();
    EXPECT_TRUE(dock.tabArea()->isHidden());
    EXPECT_TRUE(dock.feedbackButton()->isHidden());

    // 9: a released channel stays as it is; a channel package goes to the game tab.
    dock.setEnterFrom(0);
    dock.lockChannel();
    EXPECT_FALSE(dock.tabArea()->isHidden());
    // From here the channel is a package, so the same call that did nothing above now locks the
    // dock. The download button is shown first to prove that locking hides it.
    setReleased(false);
    dock.downloadButton()->show();
    dock.lockChannel();
    EXPECT_TRUE(dock.myGamesTab()->isChecked());
    EXPECT_TRUE(dock.tabArea()->isHidden());
    EXPECT_TRUE(dock.downloadButton()->isHidden());
    EXPECT_FALSE(dock.feedbackButton()->isHidden()) << "signed out";
    setReleased(true);

    // 11 and 13: the sign-in state fades the tabs in.
    dock.setEnterFrom(0);
    // Hidden by hand, so that the check below sees the sign-in bring it back.
    dock.separator()->hide();
    dock.onLoginStateChanged(true);
    EXPECT_TRUE(dock.feedbackButton()->isHidden());
    EXPECT_FALSE(dock.separator()->isHidden());
    // An ASSERT, because the lines after it dereference the animation.
    ASSERT_NE(dock.tabAnimation(), nullptr);
    EXPECT_EQ(dock.tabAnimation()->duration(), 200);
    EXPECT_EQ(dock.tabAnimation()->startValue().toDouble(), 0.0);
    EXPECT_EQ(dock.tabAnimation()->endValue().toDouble(), 1.0);
    // The fade works on the opacity effect of the tab area and not on the widget's visibility.
    EXPECT_EQ(dock.tabAnimation()->targetObject(), dock.tabArea()->graphicsEffect());
    // The opposite direction, from opacity 1 down to 0, in contrast to the fade-in that signing in
    // started.
    dock.animateTabs(true);
    EXPECT_EQ(dock.tabAnimation()->startValue().toDouble(), 1.0);
    // The spy is attached right after the start, well inside the 200 ms, so the end of the fade
    // cannot be missed.
    QSignalSpy faded(dock.tabAnimation(), &QAbstractAnimation::finished);
    ASSERT_TRUE(faded.wait());
    EXPECT_EQ(static_cast<QGraphicsOpacityEffect *>(dock.tabArea()->graphicsEffect())->opacity(),
              0.0);
    // The pointer is kept to compare identity: the same object afterwards means that no new
    // animation was made.
    QAbstractAnimation *last = dock.tabAnimation();
    dock.hide();
    dock.animateTabs(false);
    EXPECT_EQ(dock.tabAnimation(), last) << "nothing while the dock is hidden";
    dock.show();

    // 14 and 15.
    dock.menuButton()->setChecked(true);
    dock.uncheckMenuButton();
    EXPECT_FALSE(dock.menuButton()->isChecked());
    QSignalSpy downloadClicks(dock.downloadButton(), &QAbstractButton::clicked);
    dock.clickDownloadButton();
    EXPECT_EQ(downloadClicks.count(), 1);
}

TEST_F(TitleDockTest, TheUpgradeButtonShowsOnSuccessAndAsksOnceInThreeSeconds)
{
    KivTitleDockWidget &dock = makeDock();
    const auto misc = ModelProvider::getModel<MiscModel>();
    // Only result 0 counts as success. The 5 comes first, while the button is still hidden, to
    // show that a failure does not reveal it.
    emit misc->sigUpgradeResult(5);
    EXPECT_TRUE(dock.upgradeButton()->isHidden());
    emit misc->sigUpgradeResult(0);
    EXPECT_FALSE(dock.upgradeButton()->isHidden());

    QSignalSpy acks(misc.get(), &MiscModel::sigUpgradeAck);
    LogCapture log;
    dock.upgradeButton()->click();
    // The clicks fall at 0, 2900 and 3000 ms. The middle one is refused and must not restart the
    // wait: if it did, the third would come only 100 ms after it and be refused as well.
    advance(2900);
    dock.upgradeButton()->click();
    EXPECT_EQ(acks.count(), 1);
    EXPECT_EQ(log.count("upgrade button duplicate click, end"), 1);
    advance(100);
    dock.upgradeButton()->click();
    EXPECT_EQ(acks.count(), 2) << "3 s after the accepted click";
}

TEST_F(TitleDockTest, RollingUpShowsTheEntryButtonForGame37AndHidesTheSeparator)
{
    setReleased(true);
    signInLocally();
    // Together with the released channel and the sign-in these flags let the switch show, which
    // the loop checks for both games.
    games()->setHideMoreGames(true);
    games()->setRolledUp(true);
    KivTitleDockWidget &dock = makeDock();
    // Both games go through the same dock, so the pass for 42 also proves that the page and
    // separator set for 37 are undone.
    for (const int lastGame : {37, 42}) {
        SCOPED_TRACE(lastGame);
        repository()->setLastGameId(lastGame);
        // Back to the tab mode first, so that the roll-up itself has to hide the tab area in each
        // pass.
        dock.setEnterFrom(0);
        emit games()->sigRolledUp(true);
        EXPECT_TRUE(dock.tabArea()->isHidden());
        EXPECT_EQ(dock.moreGamesPages()->currentIndex(), lastGame == 37 ? 1 : 0);
        EXPECT_EQ(dock.separator()->isHidden(), lastGame == 37);
        EXPECT_TRUE(dock.moreGamesSwitch()->isVisible());
        emit games()->sigRolledUp(false);
        EXPECT_EQ(dock.moreGamesPages()->currentIndex(), 0);
        EXPECT_TRUE(dock.tabArea()->isHidden()) << "rolling down leaves the mode alone";
    }

    // The more-games button returns to the tab mode.
    QSignalSpy widgetStatus(games().get(), &MyGamesModel::sigSwitchGameWidgetStatus);
    // The loop ended with game 42 and a roll-down, so page 0 is current when the button is
    // clicked.
    QTest::mouseClick(dock.moreGameButton(), Qt::LeftButton);
    EXPECT_FALSE(dock.tabArea()->isHidden());
    EXPECT_TRUE(dock.moreGamesSwitch()->isHidden());
    ASSERT_EQ(widgetStatus.count(), 1);
    EXPECT_FALSE(widgetStatus.at(0).at(0).toBool());
}

TEST_F(TitleDockTest, PicturesSignedOutSignedInAndInTheMoreGamesMode)
{
    setReleased(true);
    KivTitleDockWidget &signedOut = makeDock();
    EXPECT_TRUE(saveShot(bar.get(), QStringLiteral("title-dock-signed-out")));
    EXPECT_FALSE(signedOut.signInButton()->isHidden());

    signInLocally();
    // Built anew after the sign-in, so the picture shows the state a dock starts in and not a
    // change made to the earlier one.
    makeDock();
    EXPECT_TRUE(saveShot(bar.get(), QStringLiteral("title-dock-signed-in")));

    games()->setHideMoreGames(true);
    games()->setRolledUp(true);
    KivTitleDockWidget &moreGames = makeDock();
    // The flags alone are not enough for this picture: the switch starts hidden and appears with
    // the roll-up signal.
    emit games()->sigRolledUp(true);
    // The pills fit their width to their text when first laid out; the bar follows on its
    // posted layout request.
    ASSERT_TRUE(moreGames.moreGamesSwitch()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return moreGames.moreGamesSwitch()->width() >= moreGames.moreGameButton()->width(); },
        5000))
        << "the pill is cut";
    EXPECT_TRUE(saveShot(bar.get(), QStringLiteral("title-dock-more-games")));
}

TEST_F(TitleDockTest, EveryPictureTheDockAndItsMenuNameExistsAndDecodes)
{
    makeDock();
    for (const char *path :
         {":/svg/svg/vsep/horizon_redline_16x3.svg", ":/svg/svg/menu/ic_account_circle.svg",
          ":/svg/svg/menu/ic_switch.svg", ":/svg/title/svg/title/navbar_ic_notification.svg",
          ":/svg/title/svg/title/navbar_ic_friend.svg", ":/svg/svg/menu/ic_setting.svg",
          ":/svg/svg/menu/ic_question.svg", ":/svg/svg/menu/ic_logout.svg",
          ":/svg/svg/menu/ic_upgrade_fill.svg"}) {
        SCOPED_TRACE(path);
        // A renderer is invalid both when the file is missing and when it cannot be parsed, so one
        // check covers both.
        EXPECT_TRUE(QSvgRenderer(QString::fromLatin1(path)).isValid());
    }
    // The download button's animation has frames.
    QFile animation(QStringLiteral(":/lottie/lottie/downloading_2nd.json"));
    ASSERT_TRUE(animation.open(QIODevice::ReadOnly));
    const QJsonObject lottie = QJsonDocument::fromJson(animation.readAll()).object();
    // In a Lottie file ip is the first frame and op the end, so op has to be greater for anything
    // to play.
    EXPECT_GT(lottie.value("op").toDouble(), lottie.value("ip").toDouble());
    EXPECT_FALSE(lottie.value("layers").toArray().isEmpty());
    EXPECT_TRUE(dock->storeUnderline()->renderer()->isValid());
}
