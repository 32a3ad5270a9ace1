// The K6 game page's native side: the QR-code tip's place, the visibility announcement, the
// download tip, the roll-up and the logo, the refresh timer and the uninstall request found on
// show.
#include "K6GameWidget.h"

#include "ArrowTip.h"
#include "DialogTest.h"
#include "GameMenuButtons.h"
#include "GameUtil.h"
#include "Installed.h"
#include "K6BackgroundWidget.h"
#include "K6TestSupport.h"
#include "MainWindow.h"
#include "ModalAnswers.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "ReservationTips.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

// Each case puts an entry for game 37 into the repository, builds a page over the test main
// window, and then plays the rest of the client by emitting signals on the shared MyGamesModel.
// The result is read from the page's widgets and timers or from signal spies. The models and the
// window belong to the fixture, while a page is a local of its case, so several pages in one case
// see the same stored state. Work that the page finishes later is polled with a 5 s bound.
class K6GameWidgetTest : protected FreshHome, public DialogTest
{
protected:
    // The entry is stored before the constructor runs, so the page can find it from the start. A
    // case that calls this again replaces the entry for the next page.
    std::unique_ptr<K6GameWidget> makePage(const QString &entry
                                           = QStringLiteral(R"({"app_id": 37})"))
    {
        repository->setGameInfo(37, entry);
        auto page = std::make_unique<K6GameWidget>(37, main);
        page->setGeometry(main->floatWidgetGeometry());
        return page;
    }
    void gameScene(bool game)
    {
        emit games->sigSwitchScene(game ? ui::SceneTypeGame : ui::SceneTypeStore);
    }

    // Members are initialised in this order, so the window is shown before the two models below
    // are fetched.
    MainWindow *main = showMainWindow();
    std::shared_ptr<MyGamesModel> games = ModelProvider::getModel<MyGamesModel>();
    std::shared_ptr<RepositoryModel> repository = ModelProvider::getModel<RepositoryModel>();
};

TEST_F(K6GameWidgetTest, TheQrCodeTipSitsByTheFormula)
{
    const struct
    {
        // The margin is passed in as 100 for each row, so x is 882 at width 1300 and 782 at 1200.
        // The 1400 row loses a further 40 and gives 942.
        int width;
        int x;
    } rows[] = {{1300, 1300 - 100 - 318}, {1400, 1400 - 100 - 318 - 40}, {1200, 1200 - 100 - 318}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.width);
        EXPECT_EQ(K6GameWidget::qrCodeTipPosition(QSize(row.width, 800), 100), QPoint(row.x, 717));
    }
    // The margin itself also depends on the width, and qrCodeTipPosition takes it as an argument
    // instead of working it out.
    EXPECT_EQ(K6GameWidget::sideMargin(1400), 100);
    EXPECT_EQ(K6GameWidget::sideMargin(1300), 50);
}

TEST_F(K6GameWidgetTest, ThePageAnnouncesItselfOnceAndNotOverTheStore)
{
    auto page = makePage();
    QSignalSpy visible(games.get(), &MyGamesModel::sigGameVisible);
    gameScene(false);
    page->whenShow();
    EXPECT_EQ(visible.count(), 0) << "the store scene";
    page->whenShow();
    EXPECT_EQ(visible.count(), 0) << "the flag was set";
    // The hide announces false even though neither show over the store scene announced anything.
    // It also ends the shown state, without which the show over the game scene below would stay
    // silent.
    page->whenHide();
    ASSERT_EQ(visible.count(), 1);
    // takeFirst empties the spy, so the count after the next two shows starts from zero.
    EXPECT_EQ(visible.takeFirst(), (QVariantList{37, false}));
    gameScene(true);
    page->whenShow();
    page->whenShow();
    ASSERT_EQ(visible.count(), 1) << "twice without a hide: once";
    EXPECT_EQ(visible.front(), (QVariantList{37, true}));
}

TEST_F(K6GameWidgetTest, TheDownloadTipShowsUntilTheChannelTipIsMarked)
{
    auto page = makePage();
    // A child of a hidden widget is never visible, so without this the checks for a hidden tip
    // would prove nothing and those for a shown one would fail.
    page->show();
    emit games->sigGameDownloadStart(28, false);
    EXPECT_FALSE(page->downloadTip()->isVisible()) << "another game";
    emit games->sigGameDownloadStart(37, false);
    EXPECT_TRUE(page->downloadTip()->isVisible());
    emit games->sigGameDownloadTimeLeft(37, 12);
    EXPECT_TRUE(page->downloadTip()->textLabel()->text().contains("12"))
        << page->downloadTip()->textLabel()->text().toStdString();
    // Completion hides the tip and leaves the mark in the repository. The start that follows is
    // for the right game and still shows nothing, which separates the mark from the check of the
    // game id.
    emit games->sigGameDownloadComplete(37);
    EXPECT_FALSE(page->downloadTip()->isVisible());
    EXPECT_TRUE(repository->hasChannelTips());
    emit games->sigGameDownloadStart(37, true);
    EXPECT_FALSE(page->downloadTip()->isVisible()) << "the channel tip is marked";
}

TEST_F(K6GameWidgetTest, RollingAnimatesOnlyAChange)
{
    auto page = makePage();
    // The column may start in either position, so the case first asks for the position it already
    // has and then for the opposite one.
    const int start = page->rightColumn()->contentsMargins().top();
    page->rollContent(start == K6GameWidget::kColumnTopUp);
    EXPECT_EQ(page->findChildren<QVariantAnimation *>("k6RollAnimation").size(), 0) << "equal";
    const bool up = start == K6GameWidget::kColumnTopDown;
    page->rollContent(up);
    // The animation is counted before the event loop runs again, so it cannot have finished yet.
    EXPECT_EQ(page->findChildren<QVariantAnimation *>("k6RollAnimation").size(), 1);
    const int target = up ? K6GameWidget::kColumnTopUp : K6GameWidget::kColumnTopDown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->rightColumn()->contentsMargins().top() == target; }, 5000));
}

TEST_F(K6GameWidgetTest, TheRefreshRunsWhileShownAndNeverForZero)
{
    {
        // This must come before the first makePage, which would store an entry for game 37 and so
        // give this page an interval.
        const K6GameWidget bare(37, main);
        bare.viewModel().startRefresh();
        EXPECT_FALSE(bare.viewModel().refreshTimer().isActive()) << "no entry: no timer";
    }
    const struct
    {
        const char *name;
        QString entry;
        // The entry gives seconds and the timer takes milliseconds, so 90 becomes 90000. Zero and
        // negative values start no timer, while a missing field falls back to 60 s.
        int intervalMs; // 0: no timer
    } rows[] = {
        {"90 s", R"({"app_id": 37, "game_library_activity_news_sync": 90})", 90000},
        {"1 s, as given", R"({"app_id": 37, "game_library_activity_news_sync": 1})", 1000},
        {"zero", R"({"app_id": 37, "game_library_activity_news_sync": 0})", 0},
        {"negative", R"({"app_id": 37, "game_library_activity_news_sync": -30})", 0},
        {"not in the entry: the record's 60 s", R"({"app_id": 37})", 60000},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto page = makePage(row.entry);
        page->whenShow();
        EXPECT_EQ(page->viewModel().refreshTimer().isActive(), row.intervalMs > 0);
        if (row.intervalMs == 0)
            continue;
        EXPECT_EQ(page->viewModel().refreshTimer().interval(), row.intervalMs);
        page->whenHide();
        EXPECT_FALSE(page->viewModel().refreshTimer().isActive());
    }

    auto page = makePage(R"({"app_id": 37, "game_library_activity_news_sync": 90})");
    QSignalSpy fetched(games.get(), &MyGamesModel::sigFetchGameDetail);
    // Set before the show, which must start the timer without putting back the entry's 90 s;
    // otherwise the 5 s wait would run out.
    page->viewModel().refreshTimer().setInterval(1);
    page->whenShow();
    ASSERT_TRUE(fetched.wait(5000));
    // At 1 ms several timeouts may already have arrived, so only the first is compared.
    EXPECT_EQ(fetched.front(), QVariantList{37}) << "each timeout asks for the game's details";
}

// The page functions are recorded by a page of the test's own in place of the title's.
TEST_F(K6GameWidgetTest, TheLogoMovesOnlyForTheLastGameAndNeverInAMaximisedWindow)
{
    auto page = makePage();
    const QString recorder = root.filePath("Recorder.qml");
    writeFile(recorder,
              "import QtQuick 2.12\nItem {\n    property string calls: \"\"\n"
              "    function qmlShowLogo(show) { calls += \"logo \" + show + \";\" }\n"
              "    function qmlContentOffset(lower) { calls += \"offset \" + lower + \";\" }\n"
              "}\n");
    QQuickWidget *quick = page->background()->quickWidget();
    // The widget calls these functions by name on the root object, so replacing the source is
    // enough to catch the calls, in order, in one string.
    quick->setSource(QUrl::fromLocalFile(recorder));
    ASSERT_NE(quick->rootObject(), nullptr) << quick->errors().value(0).toString().toStdString();
    const auto calls = [&] {
        return quick->rootObject()->property("calls").toString().toStdString();
    };

    repository->setLastGameId(28);
    page->animateLogo(true);
    page->animateLogo(false);
    EXPECT_EQ(calls(), "") << "another last game";
    repository->setLastGameId(37);
    // The argument is turned round on its way to QML: true sends false to both functions, the logo
    // first and then the offset.
    page->animateLogo(true);
    EXPECT_EQ(calls(), "logo false;offset false;");
    page->animateLogo(false);
    // Compared before the event loop runs, so the delayed logo call cannot be in the string yet.
    EXPECT_EQ(calls(), "logo false;offset false;offset true;") << "the logo follows later";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QString::fromStdString(calls()).endsWith("logo true;"); }, 5000));

    // The offscreen screen is smaller than the window's minimum, which would undo the maximising.
    main->setMinimumSize(400, 300);
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMaximized(); }, 5000));
    // From here the calls are compared with this snapshot, since the recorder keeps everything
    // from the earlier steps.
    const std::string before = calls();
    page->animateLogo(true);
    // The background's own functions are called directly as well, because the block must hold
    // there and not just in animateLogo.
    page->background()->qmlShowLogo(true);
    page->background()->qmlContentOffset(true);
    EXPECT_EQ(calls(), before) << "maximised";
    main->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isMaximized(); }, 5000));
    page->background()->qmlShowLogo(false);
    // Exactly one new call shows that those made while maximised were dropped and not kept for
    // later.
    EXPECT_EQ(calls(), before + "logo false;");
}

TEST_F(K6GameWidgetTest, AnUninstallRequestInStartAsksForTheUninstall)
{
    auto page = makePage();
    gameScene(true);
    // The request and the state are both in place before the show, which is when the page looks
    // for them.
    repository->setUninstallFlag(37);
    emit games->sigSyncGameState(37, GameUtil::GameStateStart);
    // The answer is prepared before the show, so that it is ready whenever the question opens.
    ModalAnswers answers({ModalAnswers::press("cancel")});
    page->whenShow();
    // The show itself uses up the request: the flag is gone even though the answer is cancel.
    EXPECT_FALSE(repository->uninstallFlag(37)) << "the flag is removed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.left() == 0; }, 5000));
}

TEST_F(K6GameWidgetTest, TheWholePageOverItsBackground)
{
    auto page = makePage(QStringLiteral(
        R"({"app_id": 37, "banners": [{"image": "", "url": "https://example.org/1"}],)"
        R"( "activities_and_news_tabs": [{"tab_name": "新闻", "more_url": "", "tops": [)"
        R"({"title": "版本更新公告", "url": "https://example.org/n", "release_time": 1533810354}]}],)"
        R"( "extend_data": {"game_page_bottom_tips": "健康游戏忠告", "game_page_buttom_tips_bgcolor": "#1b1d22"}})"));
    gameScene(true);
    QImage background(1920, 1080, QImage::Format_RGB32);
    background.fill(QColor(52, 70, 96));
    page->show();
    // The image is handed over directly, so the picture does not depend on a download.
    page->background()->setBackgroundImage(background, {});
    emit games->sigGameDownloadStart(37, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    ASSERT_NE(page->warningLine(), nullptr);
    EXPECT_TRUE(page->warningLine()->isVisible());
    // The line takes the full width and the bottom 30 pixels of the page.
    EXPECT_EQ(page->warningLine()->geometry(), QRect(0, page->height() - 30, page->width(), 30));
    QQuickItem *news = page->background()->quickWidget()->rootObject()->findChild<QQuickItem *>(
        QStringLiteral("newsContent"));
    ASSERT_NE(news, nullptr);
    // The news reaches full opacity only after a while, and the shot below should show it
    // complete.
    ASSERT_TRUE(QTest::qWaitFor([&] { return news->opacity() == 1.0; }, 5000));
    EXPECT_TRUE(page->downloadTip()->isVisible());
    EXPECT_TRUE(page->background()->quickWidget()->geometry().contains(
        page->downloadTip()->mapTo(page->background()->quickWidget(), QPoint(0, 0))))
        << "the native column lies over the page";
    EXPECT_TRUE(saveShot(page.get(), "k6_page_whole"));
}

namespace {

// A menu button of the test's own in place of the shell's.
class RecordingMenuButtons : public GameMenuButtons
{
public:
    QAbstractButton *make(int gameId, QWidget *parent) override
    {
        // Records each request, so a case can tell how many buttons were asked for and for which
        // game. The parent owns the returned button.
        made.push_back(gameId);
        return new QPushButton(parent);
    }
    std::vector<int> made;
};

} // namespace

TEST_F(K6GameWidgetTest, TheInstalledMenuButtonSitsBeforeTheLinksAndTheTitlesMenuClickPressesIt)
{
    EXPECT_EQ(makePage()->menuButton(), nullptr) << "nothing installed: no button";
    const auto buttons = std::make_shared<RecordingMenuButtons>();
    // The page asks for its button while it is being built, so the maker is installed just around
    // makePage and taken out at once, leaving nothing behind for later cases. The local pointer
    // keeps the record readable afterwards.
    Installed<GameMenuButtons>::set(buttons);
    auto page = makePage();
    Installed<GameMenuButtons>::set(nullptr);
    ASSERT_NE(page->menuButton(), nullptr);
    EXPECT_EQ(buttons->made, std::vector<int>{37});
    QSignalSpy clicked(page->menuButton(), &QAbstractButton::clicked);
    // The title's click arrives as a model signal, and the page passes it on as a real press of
    // the native button.
    emit games->sigT559AnimateMenuClick();
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(K6GameWidgetTest, TheReservationTipsAreAskedForWhenBuiltAndAtTheFirstShow)
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    // The reservation must exist before the page is built, because the constructor already asks
    // for the tip's position; the spy is set up early for the same reason.
    notifications->setReserved(60, true);
    QSignalSpy asked(notifications.get(), &NotificationsModel::sigGetTipsPosition);
    auto page = makePage();
    ASSERT_EQ(asked.count(), 1) << "built with one reserved game";
    EXPECT_EQ(asked.at(0).at(0).value<QWidget *>(), page.get());
    gameScene(true);
    page->whenShow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.count() == 2; }, 5000));
    // Plays the answer to the request: a position and the game it belongs to. The page then builds
    // the tip at that point.
    emit notifications->sigBuildTips({200, 30}, 60);
    ArrowTip *tip = page->reservationTips()->tip(60);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->pos(), QPoint(200, 30));
    EXPECT_EQ(tip->isHidden(), main->shownFlag());
    emit notifications->sigCreatOrCloseReservationTips(60, false);
    EXPECT_EQ(page->reservationTips()->tip(60), nullptr);
    notifications->setReserved(60, false);
}

// The installed title's menu opens where the player clicked, inside the window, over the page.
TEST_F(K6GameWidgetTest, TheContextMenuOverThePage)
{
    auto page = makePage();
    gameScene(true);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    emit games->sigSyncGameState(37, 5);
    // The click is given in global coordinates, the same ones a top-level menu's geometry uses, so
    // the two can be compared below.
    const QPoint at = page->mapToGlobal(QPoint(page->width() / 2, page->height() / 2));
    emit games->sigContextMenu(37, at);
    QMenu *menu = page->gameUtil().menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
    EXPECT_GE(menu->actions().size(), 4);
    EXPECT_TRUE(main->frameGeometry().contains(menu->geometry())) << "the menu leaves the window";
    // The menu may be moved to stay inside the window, so the click may lie up to 40 pixels
    // outside its edges.
    EXPECT_TRUE(menu->geometry().adjusted(-40, -40, 40, 40).contains(at))
        << "the menu opens away from the click";
    // The menu is a window of its own and is missing from a grab of the page, so it is painted in
    // at its place. The inner block ends the painter before the picture is used.
    QImage picture = page->grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawPixmap(page->mapFromGlobal(menu->pos()), menu->grab());
    }
    EXPECT_TRUE(saveShot(page.get(), picture, "k6_page_context_menu"));
    menu->hide();
}
