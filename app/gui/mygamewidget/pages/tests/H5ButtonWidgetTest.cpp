// The launch area over the real state buttons and selectors: its children per game group, the
// log-in tip texts, the heights while a path is open, the state button it starts on show, the
// edition switch of a start link, the shut-down game, the emulator note and the pictures.
#include "PagesTest.h"

#include "H5ButtonWidget.h"

#include "KivGameStateWidget.h"
#include "KivNuboSupportView.h"
#include "PathAndDlcSelectWidget.h"
#include "PathAndSizeSelectWidget.h"
#include "PathAndVolumeSelectWidget.h"
#include "PathSelectWidget.h"
#include "ServerPanel.h"
#include "SwitchStyleVolumeSelectView.h"

#include "ArrowTip.h"
#include "ControlStyle.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <QLabel>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTest>

#include <thread>

namespace {

class H5ButtonWidgetTest : public PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        host = darkHost();
        host->resize(kPageWidth, kPageHeight);
    }
    void TearDown() override
    {
        host.reset();
        PagesTest::TearDown();
    }

    // A single-game channel client of `gameId`, released, so its path selectors open.
    static void channelClient(int gameId)
    {
        setting("setting/channel/channel", "sample-channel");
        setting("setting/channel/gameid", QString::number(gameId));
    }

    std::unique_ptr<H5ButtonWidget> make(int gameId)
    {
        auto area = std::make_unique<H5ButtonWidget>(gameId, host.get());
        area->show();
        fit(*area);
        return area;
    }
    // At the bottom right of the page, sized to its content; the rows a selector built while
    // shown appear on the next turn of the event loop.
    static void fit(H5ButtonWidget &area)
    {
        QCoreApplication::processEvents();
        area.layout()->activate();
        area.resize(area.sizeHint());
        area.move(kPageWidth - area.width() - 40, kPageHeight - area.height() - 20);
    }

    static int height(QSpacerItem *spacer) { return spacer ? spacer->sizeHint().height() : -1; }
    static QList<int> spacerHeights(const H5ButtonWidget &area)
    {
        QList<int> heights;
        for (QSpacerItem *spacer : area.stateSpacers())
            heights << height(spacer);
        return heights;
    }

    std::unique_ptr<QWidget> host;
};

TEST_F(H5ButtonWidgetTest, ChildrenFollowTheGameGroup)
{
    signIn();
    struct Case
    {
        const char *name;
        int gameId;
        int volume;
        bool volumeStack;
        int volumePage;
        bool dlcSelector;
    };
    const Case cases[] = {
        {"edition-1-volume-1", 1, 1, true, 1, false},
        {"edition-1-volume-81", 1, 81, true, 0, false},
        {"edition-81-volume-0", 81, 0, true, 0, false},
        {"launch-button-game", 24, 0, false, -1, true},
        {"plain", 42, 0, false, -1, false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        setting("game/V63CurrentVolume", row.volume);
        auto area = make(row.gameId);
        EXPECT_EQ(area->volumeStateStack() != nullptr, row.volumeStack);
        EXPECT_EQ(area->volumeSelector() != nullptr, row.volumeStack);
        EXPECT_EQ(area->secondVolumeStateWidget() != nullptr, row.volumeStack);
        if (row.volumeStack) {
            EXPECT_EQ(area->volumeStateStack()->currentIndex(), row.volumePage);
            EXPECT_EQ(area->currentStateWidget(), row.volumePage == 1 ? area->ownStateWidget()
                                                                       : area->secondVolumeStateWidget());
        }
        EXPECT_EQ(area->dlcPathSelector() != nullptr, row.dlcSelector);
        EXPECT_EQ(area->ownStateWidget() == nullptr, row.dlcSelector)
            << "a launch-button game has its own state stack instead";
        ASSERT_NE(area->currentStateWidget(), nullptr);
        EXPECT_EQ(area->serverPanel(), nullptr);
    }
}

TEST_F(H5ButtonWidgetTest, OnePathColumnEvenWhenRecordAndTouristGameBothArrive)
{
    signIn();
    ASSERT_TRUE(fetchGame(42));
    auto area = make(42);
    EXPECT_EQ(area->pathSelector(), nullptr) << "built by the first record";
    emit games()->sigInstalledGame(*games()->findEntry(42));
    PathSelectWidget *selector = area->pathSelector();
    ASSERT_NE(selector, nullptr);
    emit games()->sigInstalledGame(*games()->findEntry(42));
    emit games()->sigTouristGame();
    EXPECT_EQ(area->pathSelector(), selector);
    EXPECT_EQ(area->findChildren<PathSelectWidget *>().size(), 1);
}

TEST_F(H5ButtonWidgetTest, MultiPackageGameHasItsSizeSelectorAtOnce)
{
    signIn();
    ASSERT_TRUE(fetchVariant(42, {{"multi_pkg_support", true}}));
    auto area = make(42);
    EXPECT_NE(area->pathAndSizeSelector(), nullptr);
    EXPECT_EQ(area->pathSelector(), nullptr);
    emit games()->sigInstalledGame(*games()->findEntry(42));
    EXPECT_EQ(area->pathSelector(), nullptr) << "the record builds no second column";
}

TEST_F(H5ButtonWidgetTest, ServerPanelOnlyForTheInstalledDriftwingTitle)
{
    {
        auto area = make(43);
        EXPECT_EQ(area->serverPanel(), nullptr) << "not installed";
    }
    installGame(43);
    auto area = make(43);
    ServerPanel *panel = area->serverPanel();
    ASSERT_NE(panel, nullptr);
    fit(*area);
    area->setupServerPanel();
    EXPECT_EQ(area->serverPanel(), panel) << "a second set-up is refused";
    EXPECT_TRUE(shot(area.get(), "LaunchArea-43-ServerPanel"));
    area->removeServerPanel();
    EXPECT_EQ(area->serverPanel(), nullptr);
    area->removeServerPanel();
    EXPECT_EQ(area->serverPanel(), nullptr);
    auto plain = make(42);
    plain->setupServerPanel();
    EXPECT_EQ(plain->serverPanel(), nullptr) << "only game 43";
}

TEST_F(H5ButtonWidgetTest, LoginTipTextDependsOnTheGame)
{
    const struct
    {
        int gameId;
        const char *key;
    } cases[] = {{42, "after-checking-log-in-119"},
                 {63, "after-checking-log-in-using-mobile-account-v2"},
                 {7, "after-checking-log-in-using-mobile-account-by-default"}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.gameId);
        auto area = make(row.gameId);
        EXPECT_EQ(area->loginTip()->textLabel()->text(), kivTr(row.key));
        EXPECT_NE(area->loginTip()->textLabel()->text(), QString::fromLatin1(row.key));
    }
}

TEST_F(H5ButtonWidgetTest, HeightsFollowTheOpenPath)
{
    signIn();
    channelClient(1);
    {
        auto edition = make(1);
        edition->setShowPathWidget(true);
        edition->showVolumePathSelectView(true);
        EXPECT_TRUE(edition->volumePathSelector()->isVisibleTo(edition.get()));
        EXPECT_EQ(edition->stateContainer()->height(), 202) << "edition path open";
        EXPECT_EQ(spacerHeights(*edition), (QList<int>{11, 13, 0, 20}));
        fit(*edition);
        EXPECT_TRUE(shot(edition.get(), "LaunchArea-Edition-Path"));
        edition->showVolumePathSelectView(false);
        EXPECT_EQ(edition->stateContainer()->height(), 144);
        EXPECT_EQ(spacerHeights(*edition), (QList<int>{4, 5, 7, 0}));
    }

    channelClient(24);
    auto dlc = make(24);
    EXPECT_EQ(dlc->stateContainer()->height(), 202) << "DLC path open";
    EXPECT_EQ(spacerHeights(*dlc), (QList<int>{11, 11, 0, 54}));
    dlc->showDlcPathSelectView(true);
    EXPECT_TRUE(dlc->dlcPathSelector()->isVisibleTo(dlc.get()));
    fit(*dlc);
    EXPECT_TRUE(shot(dlc.get(), "LaunchArea-24-DlcPath"));
    dlc->showDlcPathSelectView(false);
    EXPECT_EQ(dlc->stateContainer()->height(), 182);
    EXPECT_EQ(spacerHeights(*dlc), (QList<int>{4, 4, 42, 38}));
}

TEST_F(H5ButtonWidgetTest, ShowStartsTheStateButtonOfTheEditionShown)
{
    struct Case
    {
        const char *name;
        int volume;          // game/V63CurrentVolume: 1 shows page 1, else page 0 (game 81's)
        int uninstallFlag;   // the game whose UninstallFlag is set, 0 none
        int selected;        // the edition the selector then shows, 0 unchanged
        bool storeScene = false; // shown while the store scene is current: nothing happens
    };
    const Case cases[] = {
        {"page-81", 81, 0, 0},
        {"page-81-game-1-flagged", 81, 1, 1},
        {"page-1", 1, 0, 0},
        {"page-1-game-81-flagged", 1, 81, 81},
        {"store-scene-page-81-game-1-flagged", 81, 1, 0, true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        enterStoreScene();
        setting("game/V63CurrentVolume", row.volume);
        repository()->removeUninstallFlag(1);
        repository()->removeUninstallFlag(81);
        if (row.uninstallFlag)
            repository()->setUninstallFlag(row.uninstallFlag);
        auto area = make(1);
        const int pageBefore = area->volumeStateStack()->currentIndex();
        if (!row.storeScene)
            enterGameScene();
        area->hide();
        area->whenShow();
        const int expectedPage = row.selected == 0 ? pageBefore : row.selected == 1 ? 1 : 0;
        EXPECT_EQ(area->volumeStateStack()->currentIndex(), expectedPage);
    }
}

TEST_F(H5ButtonWidgetTest, StartLinkEditionSwitchClicksTheEditionAndUsesTheLinkUp)
{
    setting("game/V63CurrentVolume", 1);
    auto area = make(1);
    ASSERT_EQ(area->volumeStateStack()->currentIndex(), 1);
    startRequests->autoRun = 81;
    startRequests->target = 81;
    QSignalSpy picked(area->volumeSelector(), &SwitchStyleVolumeSelectView::selectChanged);
    area->switchToVolumeGame(81, false);
    EXPECT_EQ(picked.count(), 1);
    EXPECT_EQ(area->volumeStateStack()->currentIndex(), 0) << "game 81's state widget";
    EXPECT_EQ(startRequests->autoRun, 0);
    EXPECT_EQ(startRequests->target, 0);
}

TEST_F(H5ButtonWidgetTest, ShutDownGameShowsTheRemoveTipWhileOffline)
{
    signIn();
    ASSERT_TRUE(fetchGame(42));
    auto area = make(42);
    emit games()->sigInstalledGame(*games()->findEntry(42));
    ASSERT_NE(area->pathSelector(), nullptr);
    emit games()->sigGameShutdown(42, true, false);
    EXPECT_EQ(area->loginTipsStack()->currentIndex(), 1);
    EXPECT_TRUE(area->removeGameTip()->isVisibleTo(area.get()));
    EXPECT_TRUE(area->pathSelector()->isHidden());
    fit(*area);
    EXPECT_TRUE(shot(area.get(), "LaunchArea-RemoveGameTip"));

    emit games()->sigGameShutdown(42, false, true);
    EXPECT_EQ(area->loginTipsStack()->currentIndex(), 1);
    EXPECT_FALSE(area->removeGameTip()->isVisibleTo(area.get()));

    emit games()->sigGameShutdown(7, true, false);
    EXPECT_FALSE(area->removeGameTip()->isVisibleTo(area.get())) << "another game";
    emit games()->sigGameShutdown(42, false, false);
    EXPECT_EQ(area->loginTipsStack()->currentIndex(), 0);
    EXPECT_FALSE(area->removeGameTip()->isVisibleTo(area.get()));
}

TEST_F(H5ButtonWidgetTest, EmulatorNoteFollowsTheEmulatorThroughTheGuiThread)
{
    auto area = make(42);
    std::thread([&] { emit games()->sigNuboAppStarting(42); }).join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->emulatorNote()->isVisibleTo(area.get()); }, kWaitMs));
    emit games()->sigNuboAppCrash(7);
    EXPECT_TRUE(area->emulatorNote()->isVisibleTo(area.get())) << "another game";
    emit games()->sigNuboAppLaunchError(42, 3);
    EXPECT_FALSE(area->emulatorNote()->isVisibleTo(area.get()));
}

TEST_F(H5ButtonWidgetTest, QrCodeTipShowsOnlyWhileThePathSelectorIsHidden)
{
    signIn();
    ASSERT_TRUE(fetchGame(42));
    auto area = make(42);
    emit games()->sigInstalledGame(*games()->findEntry(42));
    ASSERT_NE(area->pathSelector(), nullptr);
    area->pathSelector()->show();
    emit games()->sigSetQrCodeTipsVisible(42, true);
    EXPECT_TRUE(area->loginTip()->isHidden()) << "the path selector is shown";
    area->pathSelector()->hide();
    emit games()->sigSetQrCodeTipsVisible(7, true);
    EXPECT_TRUE(area->loginTip()->isHidden()) << "another game";
    emit games()->sigSetQrCodeTipsVisible(42, true);
    EXPECT_FALSE(area->loginTip()->isHidden());
}

TEST_F(H5ButtonWidgetTest, TipsAndTheirPictures)
{
    auto area = make(42);
    EXPECT_TRUE(shot(area.get(), "LaunchArea-Plain"));
    area->showDownloadingTip(true);
    EXPECT_TRUE(area->downloadingTip()->textLabel()->text().contains("--"));
    area->updateDownloadingTip(12);
    EXPECT_TRUE(area->downloadingTip()->textLabel()->text().contains("12"));
    EXPECT_FALSE(area->downloadingTip()->textLabel()->text().contains("--"));
    fit(*area);
    EXPECT_TRUE(shot(area.get(), "LaunchArea-DownloadingTip"));
    area->showUpdatingTip();
    EXPECT_TRUE(area->updatingTip()->isHidden()) << "refused while the downloading tip shows";

    area->showDownloadingTip(false);
    area->showUpdatingTip();
    EXPECT_FALSE(area->updatingTip()->isHidden());
    EXPECT_EQ(area->tipsStack()->currentIndex(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->tipsStack()->isHidden(); }, kWaitMs));
    EXPECT_EQ(area->tipsStack()->currentIndex(), 0);
    EXPECT_TRUE(area->updatingTip()->isHidden());
}

TEST_F(H5ButtonWidgetTest, ConfirmedFolderPressesTheStateButtonAndACancelDoesNot)
{
    signIn();
    ASSERT_TRUE(fetchGame(42));
    auto area = make(42);
    emit games()->sigInstalledGame(*games()->findEntry(42));
    ASSERT_NE(area->pathSelector(), nullptr);
    QSignalSpy pressed(area->ownStateWidget(), &KivGameStateWidget::clicked);
    emit area->pathSelector()->clicked(0);
    emit area->pathSelector()->clicked(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed.isEmpty(); }, kWaitMs));
    roundTrip();
    EXPECT_EQ(pressed.count(), 1) << "the cancelled dialog (code 0) presses nothing";
}

TEST_F(H5ButtonWidgetTest, LimitCheckOfTheStateButtonRefreshesTheOverlay)
{
    signIn();
    ASSERT_TRUE(fetchVariant(42, {{"reg_limit", QJsonObject{{"is_limited", true}}}}));
    auto area = make(42);
    auto *overlay = area->ownStateWidget()->findChild<QLabel *>("RegLimitedLabel");
    ASSERT_NE(overlay, nullptr);
    area->ownStateWidget()->setOverlayVisible(false);
    emit area->ownStateWidget()->buttonCheckLimitStatus();
    EXPECT_TRUE(overlay->isVisibleTo(area.get()));
}

} // namespace
