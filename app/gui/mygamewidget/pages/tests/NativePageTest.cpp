// The native game page over the real models, panels and state buttons: what it is made of per
// game and record, the operations its view model drives, the roll of its columns, its shows and
// hides, and its own reactions to its children and the models.
#include "PagesTest.h"

#include "DownloadTipsStack.h"
#include "KivCountDownWidget.h"
#include "KivGameWidget.h"
#include "KivGameWidgetViewModel.h"

#include "LogCapture.h"
#include "ModalAnswers.h"
#include "StateButtonTimings.h"

#include "KivBackgroundWidget.h"

#include "ArrowTip.h"
#include "svgbutton/GamePageButtons.h"
#include "KivGameStateWidget.h"
#include "KivImagesWidget.h"
#include "news/KivNewsWidget.h"
#include "KivQuickAccessWidget.h"
#include "PathAndVolumeSelectWidget.h"
#include "PathSelectWidget.h"
#include "SlideView.h"
#include "VolumeSelectView.h"
#include "volume/VolumeButton.h"
#include "webview/LeftViewContainer.h"

#include "GameRepositionModel.h"
#include "MiscModel.h"
#include "NotificationsModel.h"
#include "ReservationTips.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

// Builds a game page over a scripted record and drives it in three ways: through the view model's
// Delegate operations, by emitting the models' signals, and by emitting its child widgets'
// signals. makePage fetches the record before it constructs the page, so settings, repository
// values and pictures that shape the page have to be in place before that call. The models are
// reached through games(), repository() and ModelProvider and outlive a page, so tests that build
// several pages put back what one case changed. The static accessors read the page's members here
// because TEST_F bodies are derived classes, and a friendship granted to the fixture would not
// reach them.
class NativePageTest : public PagesTest
{
protected:
    // The game's record, then its page over the main window at the gallery's size.
    std::unique_ptr<KivGameWidget> makePage(int gameId, const QJsonObject &members = {})
    {
        // No members means the catalogued record; otherwise fetchVariant gets the changes. The
        // checks are EXPECT because ASSERT returns void and cannot be used in a function that
        // returns a pointer.
        if (members.isEmpty())
            EXPECT_TRUE(fetchGame(gameId));
        else
            EXPECT_TRUE(fetchVariant(gameId, members));
        // The unique_ptr owns the page although main is handed over too: a QObject leaves its
        // parent's child list when destroyed, so the page has to go before main does.
        auto page = std::make_unique<KivGameWidget>(gameId, main);
        place(page.get(), {kPageWidth, kPageHeight}, {0, 0});
        return page;
    }

    // The client configuration's news refresh interval, in seconds, as the server gives it.
    void scriptClientConfig(int newsSeconds)
    {
        // The answer is scripted before checkForceUpgrade sends the request that consumes it.
        scriptData("/app/v1/config/init",
                   {{"frequency", QJsonObject{{"game_library_activity_news_sync", newsSeconds}}}});
        const auto misc = ModelProvider::getModel<MiscModel>();
        // The spy is attached before the request, so an early answer is counted as well.
        QSignalSpy answered(misc.get(), &MiscModel::sigResponseForceUpgrade);
        misc->checkForceUpgrade();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered.count() == 1; }, kWaitMs));
        // The model keeps the number as sent, 0 and -5 included, so a fallback interval is chosen
        // later, by whoever reads it. An ASSERT here leaves this helper, not the calling test.
        ASSERT_EQ(misc->clientConfig().game_library_activity_news_sync, newsSeconds);
    }

    // The record's members with a dark background picture that the page's background shows.
    QJsonObject withBackground(QJsonObject members)
    {
        // The picture is scripted before the caller fetches the record that points to it.
        scriptPicture(QStringLiteral("bg/page.png"), QColor(QStringLiteral("#1d2638")));
        members.insert(QStringLiteral("background_image"), staticUrl(QStringLiteral("bg/page.png")));
        // The insert replaces a video the caller may have passed; members is a copy, so the
        // caller's object stays as it was.
        members.insert(QStringLiteral("background_video"), QString());
        return members;
    }
    // The page as a player sees it once its background picture is painted.
    ::testing::AssertionResult pageShot(KivGameWidget *page, const QString &name)
    {
        auto *background = page->findChild<KivBackgroundWidget *>();
        // The picture arrives through the event loop, so the shot waits for it, up to kWaitMs. A
        // timeout is returned as a failure rather than asserted here, which makes the caller's
        // EXPECT_TRUE report it at its own line.
        if (!QTest::qWaitFor([&] { return !background->currentImage().isNull(); }, kWaitMs))
            return ::testing::AssertionFailure() << "no background picture";
        // Lets pending layout and paint events run before the shot is taken.
        QApplication::processEvents();
        return shot(page, name);
    }

    // The upcast lets tests call the operations through the interface, just as the view model
    // does.
    static KivGameWidgetViewModel::Delegate *delegate(KivGameWidget *page) { return page; }
    // Rolling is observed through the columns' top margins: 114 when down, 72 when rolled up.
    static int rightTop(KivGameWidget *page) { return page->m_rightColumn->contentsMargins().top(); }
    static int leftTop(KivGameWidget *page) { return page->m_leftColumn->contentsMargins().top(); }
    static QVBoxLayout *leftColumn(KivGameWidget *page) { return page->m_leftColumn; }
    static QWidget *rightBottom(KivGameWidget *page) { return page->m_rightBottom; }
    static QStackedWidget *tipsStack(KivGameWidget *page) { return page->m_tipsStack; }
    static RightArrowTip *downloadingTip(KivGameWidget *page)
    {
        return page->m_tipsStack->downloadingTip();
    }
    static RightArrowTip *updatingTip(KivGameWidget *page)
    {
        return page->m_tipsStack->updatingTip();
    }
    static TitleCheckBox *autoOpen(KivGameWidget *page) { return page->m_autoOpen; }
    static QWidget *repositionRow(KivGameWidget *page) { return page->m_repositionRow; }
    static ArrowTip *accountTip(KivGameWidget *page) { return page->m_accountTip; }
    static QWidget *volumeContainer(KivGameWidget *page) { return page->m_volumeContainer; }
    static QTimer *newsTimer(KivGameWidget *page) { return page->m_newsTimer; }
    static QLabel *bottomTips(KivGameWidget *page) { return page->m_bottomTips; }
    static KivCountDownWidget *countDown(KivGameWidget *page) { return page->m_countDown; }
    // The state widget of that game on the page.
    static KivGameStateWidget *stateOf(KivGameWidget *page, int gameId)
    {
        // An id other than the page's own yields the second widget, so callers pass one of the
        // page's two editions: on game 1's page, 1 gives m_stateWidget and 81 gives
        // m_otherStateWidget.
        return gameId == page->gameId() ? page->m_stateWidget : page->m_otherStateWidget;
    }
    static KivGameStateWidget *shownState(KivGameWidget *page) { return page->shownStateWidget(); }
    static bool overlayShown(KivGameStateWidget *state)
    {
        // isHidden reads the label's own state, whereas isVisible would also need its ancestors to
        // be on screen. The label is looked up by object name, which has to stay in step with the
        // state widget.
        return !state->findChild<QLabel *>(QStringLiteral("RegLimitedLabel"))->isHidden();
    }
    static QString tipText(RightArrowTip *tip) { return tip->textLabel()->text(); }
};

namespace {

// Tells whether the page has built such a child at whatever depth, not whether it is shown. A
// class derived from Child matches too.
template<class Child>
bool has(QWidget *page)
{
    return page->findChild<Child *>() != nullptr;
}

// Contrasts game 42, with one state widget and a plain path selector, with game 1, whose page
// holds two state widgets and the selectors for edition and path.
TEST_F(NativePageTest, ThePlainAndTheEditionPageHoldTheirSelectorsAndStateWidgets)
{
    setting(QStringLiteral("setting/DebugAllGameToNative"), QStringLiteral("1"));
    {
        // The block destroys this page before the edition page is built, so two pages do not react
        // to the same model signals.
        auto page = makePage(42, withBackground({}));
        EXPECT_EQ(page->findChildren<KivGameStateWidget *>().size(), 1);
        EXPECT_TRUE(has<PathSelectWidget>(page.get()));
        EXPECT_FALSE(has<PathAndVolumeSelectWidget>(page.get()));
        EXPECT_FALSE(has<VolumeSelectView>(page.get()));
        EXPECT_TRUE(pageShot(page.get(), QStringLiteral("native-page-42")));
    }
    // A package of the two-edition title, neither edition installed: the selector offers the
    // install folder.
    setting(QStringLiteral("setting/channel/channel"), QStringLiteral("mkt-pages"));
    setting(QStringLiteral("setting/channel/gameid"), QStringLiteral("1"));
    auto page = makePage(1, withBackground({}));
    // The size answer is emitted by hand, so the page gets it without waiting for a request.
    emit games()->sigFetchGameSizeAck(1);
    EXPECT_EQ(page->findChildren<KivGameStateWidget *>().size(), 2);
    EXPECT_NE(stateOf(page.get(), 81), nullptr);
    EXPECT_TRUE(has<PathAndVolumeSelectWidget>(page.get()));
    EXPECT_TRUE(has<VolumeSelectView>(page.get()));
    EXPECT_FALSE(has<PathSelectWidget>(page.get()));
    delegate(page.get())->showVolumePathSelectView(true);
    // Opening the path view makes the bottom area 66 pixels taller, from 170 to 236; closing it
    // has to give exactly those pixels back.
    EXPECT_EQ(rightBottom(page.get())->height(), 236);
    EXPECT_TRUE(pageShot(page.get(), QStringLiteral("native-page-edition-path-open")));
    delegate(page.get())->showVolumePathSelectView(false);
    EXPECT_EQ(rightBottom(page.get())->height(), 170);
}

TEST_F(NativePageTest, TheRecordsStylesChooseTheLeftColumnsPanels)
{
    struct Case
    {
        const char *name;
        QJsonObject members;
        bool webColumn, slideView, imagesWidget;
    };
    // The web column takes the place of the pictures, the news and the quick access together,
    // while the v2 banners swap just the pictures for a slide view and leave the other two.
    const Case cases[] = {
        {"plain", {}, false, false, true},
        {"web-column-v2", {{"activities_and_news_webview_display_style", "v2"}}, true, false, false},
        {"banner-v2", {{"banners_display_style", "v2"}}, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto page = makePage(42, withBackground(c.members));
        EXPECT_EQ(has<LeftViewContainer>(page.get()), c.webColumn);
        EXPECT_EQ(has<SlideView>(page.get()), c.slideView);
        EXPECT_EQ(has<KivImagesWidget>(page.get()), c.imagesWidget);
        EXPECT_EQ(has<KivNewsWidget>(page.get()), !c.webColumn);
        EXPECT_EQ(has<KivQuickAccessWidget>(page.get()), !c.webColumn);
        if (c.webColumn) {
            EXPECT_TRUE(pageShot(page.get(), QStringLiteral("native-page-v2")));
        }
        if (c.slideView) {
            EXPECT_TRUE(pageShot(page.get(), QStringLiteral("native-page-banner-v2")));
        }
    }
}

TEST_F(NativePageTest, WithoutBannersTheNewsSitLowerOverAStretchAnd69Pixels)
{
    for (const bool banners : {true, false}) {
        SCOPED_TRACE(banners ? "banners" : "no banners");
        auto page = banners ? makePage(42) : makePage(42, {{"banners", QJsonArray()}});
        QVBoxLayout *column = leftColumn(page.get());
        // spacerItem() is null when the column ends with a widget or a nested layout, hence the
        // null check in the comparison below.
        QSpacerItem *last = column->itemAt(column->count() - 1)->spacerItem();
        // Compared as two booleans, so the 69-pixel spacer must be present without banners and
        // absent with them.
        EXPECT_EQ(last != nullptr && last->sizeHint().height() == 69, !banners);
        int stretches = 0;
        // Adds 1 for a spacer with a positive stretch factor; a stretched widget does not count,
        // because its spacerItem() is null.
        for (int index = 0; index < column->count(); ++index)
            stretches += column->stretch(index) > 0 && column->itemAt(index)->spacerItem();
        EXPECT_EQ(stretches, banners ? 0 : 1);
    }
}

TEST_F(NativePageTest, TheMuteButtonIsThereOnlyWithABackgroundVideoAndFollowsItsPlayer)
{
    {
        auto page = makePage(42, {{"background_video", ""}});
        EXPECT_FALSE(has<VolumeButton>(page.get()));
        // There is no button to update here, so the point is that the page takes its own game's
        // signal without one.
        emit games()->sigBackgroundVideoPlay(42, true);
    }
    auto page = makePage(42, {{"background_video", staticUrl(QStringLiteral("clip.mp4"))}});
    auto *button = page->findChild<VolumeButton *>();
    ASSERT_NE(button, nullptr);
    // Hides the button first, so that the other game's signal has a state it could wrongly change.
    emit games()->sigBackgroundVideoPlay(42, false);
    EXPECT_TRUE(button->isHidden());
    emit games()->sigBackgroundVideoPlay(60, true);
    EXPECT_TRUE(button->isHidden()) << "another game's player";
    emit games()->sigBackgroundVideoPlay(42, true);
    EXPECT_FALSE(button->isHidden());
}

TEST_F(NativePageTest, TheBottomTipsLabelKeepsToTheBottomEdgeThroughResizes)
{
    auto page = makePage(42, {{"extend_data", QJsonObject{{"game_page_bottom_tips", "Age 16+"},
                                                          {"game_page_buttom_tips_bgcolor",
                                                           "#202020"}}}});
    QLabel *label = bottomTips(page.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Age 16+"));
    // The last size is repeated to show that a resize without a change leaves the label in place.
    // At 1280x720 the label covers y 696 to 719 over the full width.
    for (const QSize size : {QSize(1280, 720), QSize(1000, 600), QSize(1000, 600)}) {
        page->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(label->geometry(), QRect(0, size.height() - 24, size.width(), 24));
    }
}

TEST_F(NativePageTest, TheCountdownStaysAboveTheBottomTipsAtTheSmallestWindow)
{
    auto page = makePage(42, {{"extend_data", QJsonObject{{"game_page_bottom_tips", "Age 16+"},
                                                          {"game_page_buttom_tips_bgcolor",
                                                           "#202020"}}}});
    // Layouts give no room to a hidden widget, so the clock is shown by hand before its place is
    // measured.
    countDown(page.get())->show();
    for (const QSize size : {QSize(1280, 800), QSize(1299, 727), QSize(1200, 700)}) {
        page->resize(size);
        QApplication::processEvents();
        const KivCountDownWidget *clock = countDown(page.get());
        // The clock may sit inside nested containers, so its corner is mapped to page coordinates
        // before it is compared with the label.
        const QRect shown(clock->mapTo(page.get(), QPoint()), clock->size());
        // QRect::bottom() is the last row inside the rectangle, so touching is allowed and
        // overlapping is not. With a 24-pixel label at 1200x700 the label starts at 676 and the
        // clock may reach 675.
        EXPECT_LE(shown.bottom(), bottomTips(page.get())->geometry().top() - 1)
            << size.width() << "x" << size.height();
    }
}

TEST_F(NativePageTest, TheTipsOperationsShowCountAndHideTheirTips)
{
    auto page = makePage(42);
    KivGameWidgetViewModel::Delegate *ops = delegate(page.get());

    // The downloading tip comes first because it blocks the updating tip: the stack stays at index
    // 0 until the download tip is taken away.
    ops->showDownloadingTip(true);
    EXPECT_FALSE(tipsStack(page.get())->isHidden());
    EXPECT_FALSE(downloadingTip(page.get())->isHidden());
    ops->showUpdatingTip();
    EXPECT_TRUE(updatingTip(page.get())->isHidden()) << "refused while downloading";
    EXPECT_EQ(tipsStack(page.get())->currentIndex(), 0);

    // The number shown is capped at 999: 1500 reads as 999, while 998 passes unchanged.
    ops->updateDownloadingTip(1500);
    EXPECT_TRUE(tipText(downloadingTip(page.get())).contains(QStringLiteral("999")));
    ops->updateDownloadingTip(998);
    EXPECT_TRUE(tipText(downloadingTip(page.get())).contains(QStringLiteral("998")));
    EXPECT_FALSE(tipText(downloadingTip(page.get())).contains(QStringLiteral("999")));

    // Hiding the downloading tip also hides the stack, and from then on the updating tip is
    // accepted.
    ops->showDownloadingTip(false);
    EXPECT_TRUE(tipsStack(page.get())->isHidden());
    ops->showUpdatingTip();
    EXPECT_EQ(tipsStack(page.get())->currentIndex(), 1);
    EXPECT_FALSE(updatingTip(page.get())->isHidden());
    // Nobody hides the updating tip here: it goes by itself within the wait, and the stack returns
    // to index 0, ready for the next download.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tipsStack(page.get())->isHidden(); }, kWaitMs));
    EXPECT_TRUE(updatingTip(page.get())->isHidden());
    EXPECT_EQ(tipsStack(page.get())->currentIndex(), 0);

    ops->setAutoOpenText(QStringLiteral("Open when done"));
    ops->setAutoOpenVisible(true);
    EXPECT_EQ(autoOpen(page.get())->text(), QStringLiteral("Open when done"));
    EXPECT_FALSE(autoOpen(page.get())->isHidden());
    ops->setRepositionButtonVisible(false);
    EXPECT_TRUE(repositionRow(page.get())->isHidden());
}

TEST_F(NativePageTest, TheOverlayGoesToTheShownEditionsStateWidget)
{
    setting(QStringLiteral("setting/DebugAllGameToNative"), QStringLiteral("1"));
    // The current edition is set before the page is built, because the page picks its first state
    // widget from it.
    repository()->setV63CurrentVolume(81);
    auto page = makePage(1);
    ASSERT_TRUE(page->isSecondVolumeShown(1));
    EXPECT_EQ(shownState(page.get()), stateOf(page.get(), 81));
    // The overlay goes to whichever state widget is shown at the time of the call, so game 1's
    // widget stays without it.
    delegate(page.get())->setRegLimitOverlayVisible(true);
    EXPECT_TRUE(overlayShown(stateOf(page.get(), 81)));
    EXPECT_FALSE(overlayShown(stateOf(page.get(), 1)));

    // The edition selector's choice of game 1 brings the page's own widget.
    auto *select = page->findChild<VolumeSelectView *>();
    delegate(page.get())->showVolumePathSelectView(true);
    // The signal stands for the player's click. Besides changing the edition it closes the path
    // view opened above, which the height of 170 proves.
    emit select->selectChanged(1);
    EXPECT_FALSE(page->isSecondVolumeShown(1));
    EXPECT_EQ(rightBottom(page.get())->height(), 170);
    // Asked again after the switch, because the first request went to the other edition's widget.
    delegate(page.get())->setRegLimitOverlayVisible(true);
    EXPECT_TRUE(overlayShown(stateOf(page.get(), 1)));

    // The page-kind wrapper's choice of edition goes through the selector.
    page->switchVolume(81);
    EXPECT_TRUE(page->isSecondVolumeShown(1));
}

TEST_F(NativePageTest, RollingMovesBothColumnsBetween114And72)
{
    auto page = makePage(42, withBackground({}));
    ASSERT_EQ(rightTop(page.get()), 114);
    delegate(page.get())->rolling(true);
    // The roll is animated, so its end is awaited on the right column. The left one is then
    // checked at once, which requires both margins to arrive together.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rightTop(page.get()) == 72; }, kWaitMs));
    EXPECT_EQ(leftTop(page.get()), 72);
    EXPECT_TRUE(pageShot(page.get(), QStringLiteral("native-page-rolled-up")));

    delegate(page.get())->rolling(true);
    // A roll creates a QVariantAnimation under the page, so an empty list means that no new one
    // was started and that the first roll's animation is gone.
    EXPECT_TRUE(page->findChildren<QVariantAnimation *>().isEmpty()) << "already there";

    delegate(page.get())->rolling(false);
    // Rolling back down does start an animation, and it already exists when the call returns.
    EXPECT_FALSE(page->findChildren<QVariantAnimation *>().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rightTop(page.get()) == 114; }, kWaitMs));
    EXPECT_EQ(leftTop(page.get()), 114);
}

TEST_F(NativePageTest, APageBuiltRolledUpStartsItsRightColumnAt72)
{
    // Set before the page is built, since the page reads the rolled-up state for its starting
    // margin.
    games()->setRolledUp(true);
    auto page = makePage(42);
    EXPECT_EQ(rightTop(page.get()), 72);
    // Just the right column starts at 72. The roll requested below still starts no animation,
    // although the left margin is at 114.
    EXPECT_EQ(leftTop(page.get()), 114);
    delegate(page.get())->rolling(true);
    EXPECT_TRUE(page->findChildren<QVariantAnimation *>().isEmpty());
}

TEST_F(NativePageTest, ShowsStartTheNewsTimerAndRefetchTheRecordHidesStopIt)
{
    struct Case
    {
        const char *name;
        int configured;
        int intervalMs;
    };
    // The configuration counts seconds and the timer milliseconds: 600 becomes 600'000. Zero and
    // negative values fall back to 1'800'000, which is thirty minutes.
    for (const Case &c : {Case{"configured", 600, 600'000}, Case{"zero", 0, 1'800'000},
                          Case{"negative", -5, 1'800'000}}) {
        SCOPED_TRACE(c.name);
        scriptClientConfig(c.configured);
        // Built and placed outside the game scene, so that only the calls below show it.
        enterStoreScene();
        auto page = makePage(42);
        enterGameScene();
        // Attached after the page is built, so the fetch that prepared its record is not counted.
        QSignalSpy fetches(games().get(), &MyGamesModel::sigFetchGameDetail);
        page->whenShow();
        ASSERT_NE(newsTimer(page.get()), nullptr);
        EXPECT_TRUE(newsTimer(page.get())->isActive());
        EXPECT_EQ(newsTimer(page.get())->interval(), c.intervalMs);
        EXPECT_EQ(fetches.count(), 0) << "the first show only makes the timer";

        // A refetch needs a hide in between; two shows in a row count as one.
        page->whenShow();
        EXPECT_EQ(fetches.count(), 0) << "a second show in a row";
        page->whenHide();
        EXPECT_FALSE(newsTimer(page.get())->isActive());
        page->whenShow();
        // An ASSERT, because the next line reads the first recorded signal.
        ASSERT_EQ(fetches.count(), 1);
        EXPECT_EQ(fetches.first().first().toInt(), 42);
        EXPECT_TRUE(newsTimer(page.get())->isActive());
        page->whenHide();
    }
}

TEST_F(NativePageTest, AStartRequestForAnInstalledSecondEditionOpensItsStateWidget)
{
    setting(QStringLiteral("setting/DebugAllGameToNative"), QStringLiteral("1"));
    repository()->setV63CurrentVolume(1);
    struct Case
    {
        const char *name;
        int startId;
        bool flagOf1, flagOf81;
        bool secondShown;
    };
    // The first row opens the second edition: 81 is requested, 81 carries the uninstall flag and 1
    // does not. The other rows change one of these three conditions at a time, and each brings
    // back game 1's own widget.
    const Case cases[] = {
        {"81 asked, only 81 uninstalled", 81, false, true, true},
        {"81 asked, 1 uninstalled too", 81, true, true, false},
        {"81 asked, 81 installed", 81, false, false, false},
        {"1 asked", 1, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startRequests->startup = c.startId;
        // The repository outlives the page, and building one may change the current edition, so
        // each row resets the edition and both flags before setting its own.
        repository()->setV63CurrentVolume(1);
        repository()->removeUninstallFlag(1);
        repository()->removeUninstallFlag(81);
        if (c.flagOf1)
            repository()->setUninstallFlag(1);
        if (c.flagOf81)
            repository()->setUninstallFlag(81);
        // The page is built last because the start request is weighed during its construction; no
        // signal follows.
        auto page = makePage(1);
        EXPECT_EQ(page->isSecondVolumeShown(1), c.secondShown)
            << "current volume " << repository()->v63CurrentVolume();
    }
}

TEST_F(NativePageTest, ThePageFollowsItsSelectorsAndButtonsOnlyForItsOwnGame)
{
    auto page = makePage(42);
    auto *path = page->findChild<PathSelectWidget *>();
    KivGameStateWidget *state = stateOf(page.get(), 42);

    // A: the package information is being prepared: the path selector gives way.
    path->show();
    // The other game's signal is sent first, while the selector is visible, so a missing id check
    // would show.
    emit games()->sigPrepareDownloadPackageInfo(60);
    EXPECT_FALSE(path->isHidden());
    emit games()->sigPrepareDownloadPackageInfo(42);
    EXPECT_TRUE(path->isHidden());

    // B: the account tip follows the QR-code tips only while the selector is hidden.
    emit games()->sigSetQrCodeTipsVisible(42, true);
    EXPECT_FALSE(accountTip(page.get())->isHidden());
    path->show();
    emit games()->sigSetQrCodeTipsVisible(42, false);
    EXPECT_FALSE(accountTip(page.get())->isHidden()) << "a visible selector leaves the tip";

    // C: the button's disabled state hides the selector; enabling shows it for a game not
    // installed whose button is not limited.
    emit state->sigUpdateButtonDisableStatus(42, true);
    EXPECT_TRUE(path->isHidden());
    emit state->sigUpdateButtonDisableStatus(42, false);
    // The expectation is taken from the model: enabling the button brings the selector back only
    // if the game counts as not installed.
    EXPECT_EQ(path->isHidden(), !games()->isChannelGameNotInstalled(42));

    // D: a finished reposition hides the selector; a failed one does not.
    path->show();
    // The second argument is the result: 0 leaves the selector alone, 1 hides it.
    emit ModelProvider::getModel<GameRepositionModel>()->sigRepositionFinish(42, 0);
    EXPECT_FALSE(path->isHidden());
    {
        // The state button tells the player the install was adopted.
        ModalAnswers answers({ModalAnswers::closeButton()});
        emit ModelProvider::getModel<GameRepositionModel>()->sigRepositionFinish(42, 1);
        EXPECT_EQ(answers.left(), 0u);
    }
    EXPECT_TRUE(path->isHidden());

    // The button's limit signals refresh its registration-limit mark: now is inside the
    // record's limited window.
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check ? "buttonCheckLimitStatus" : "sigUpdateRegLimitStatus");
        // Cleared in each round, so the second signal cannot pass on the mark set by the first.
        delegate(page.get())->setRegLimitOverlayVisible(false);
        if (check)
            emit state->buttonCheckLimitStatus();
        else
            emit state->sigUpdateRegLimitStatus();
        EXPECT_TRUE(overlayShown(state));
    }

    // E: a confirmed folder presses the state button; a cancelled one does not. The press
    // itself is held back: the button's own tests follow it.
    fsm::StateButtonTimings::current().clickDelayMs = 3'600'000;
    LogCapture log;
    // The cancelled choice goes first: the log accumulates, so after a confirmed one the text
    // would already be there.
    emit path->clicked(0);
    EXPECT_FALSE(log.contains("animateClick"));
    emit path->clicked(1);
    EXPECT_TRUE(log.contains("animateClick"));
}

} // namespace

namespace {

// The page asks for its reserved games' tips when built, once more at its first show, and hands
// the notifications' requests to its tips.
TEST_F(NativePageTest, ThePageAsksForItsReservationTipsWhenBuiltAndAtItsFirstShowOnly)
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    // Reserved before the page is built, so the construction has one game to ask about.
    notifications->setReserved(60, true);
    QSignalSpy asked(notifications.get(), &NotificationsModel::sigGetTipsPosition);
    // In the store scene, building and placing the page does not count as its first show, which
    // keeps the two requests apart.
    enterStoreScene();
    auto page = makePage(42);
    ASSERT_EQ(asked.count(), 1) << "built with one reserved game";
    EXPECT_EQ(asked.at(0).at(0).value<QWidget *>(), page.get());
    EXPECT_EQ(asked.at(0).at(1).toInt(), 60);

    enterGameScene();
    page->whenShow();
    // The request at the first show may come after whenShow returns, so it is awaited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked.count() == 2; }, kWaitMs));
    page->whenHide();
    page->whenShow();
    // Gives a late third request the chance to arrive before the count is checked.
    QApplication::processEvents();
    EXPECT_EQ(asked.count(), 2) << "later shows ask no more";

    emit notifications->sigBuildTips({200, 30}, 60);
    ArrowTip *tip = page->reservationTips()->tip(60);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parentWidget(), page.get());
    // Hiding keeps the tip object, so the pointer is still good here. Closing it below removes it
    // from the page's tips, and the pointer must not be used after that.
    emit notifications->sigShowOrHideReservationTips(false);
    EXPECT_TRUE(tip->isHidden());
    emit notifications->sigCreatOrCloseReservationTips(60, false);
    EXPECT_EQ(page->reservationTips()->tip(60), nullptr);
    // The notifications model outlives this test, so the reservation is taken back.
    notifications->setReserved(60, false);
}

} // namespace
