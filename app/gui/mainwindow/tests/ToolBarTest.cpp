// The tool bar over the central window of the client's main window (no web-view runtime, so no
// store page): its background by scene and scroll position, the scene it publishes, the close
// button's choice (with game 37 downloading, and under Wine) and the full-screen round trip.
#include "ToolBar.h"

#include "AppModels.h"
#include "GameRegularModel.h"
#include "GlobalSignalModel.h"
#include "Installed.h"
#include "KivMainViewManager.h"
#include "KivMainWindow.h"
#include "KivSvgWidget.h"
#include "KivTitleDockWidget.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "Sandbox.h"
#include "ShellParts.h"
#include "TextDialog.h"
#include "UINotificationModel.h"
#include "svgbutton/KivButtons.h"

#include <QAbstractAnimation>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

const QString kGradientTop
    = QStringLiteral("#topContainer{background:qlineargradient(x1:0, y1:0, x2:0, y2:1,stop : 0 "
                     "rgba(0,0,0,0%),stop : 1 rgba(0,0,0,0%));}");
const QString kGradientScrolled
    = QStringLiteral("#topContainer{background:qlineargradient(x1:0, y1:0, x2:0, y2:1,stop : 0 "
                     "rgba(0,0,0,90%),stop : 1 rgba(0,0,0,85%));}");
const QString kTransparent = QStringLiteral("#topContainer{background:rgba(0,0,0,0%);}");
const QString kDimmed = QStringLiteral("#topContainer{background:rgba(0,0,0,40%);}");

// Game 37 downloads when the test says so.
class Game37Download : public GameRegularModel
{
public:
    bool isDownloading(int gameId) const override { return gameId == 37 && downloading; }
    bool downloading = false;
};

// The client's parts without the window's view model: its exit handler would end the test
// process on the tool bar's sigExit.
class PartsWithoutViewModel : public ShellParts
{
public:
    std::shared_ptr<MainWindowModel> makeViewModel(MainWindowViewModelDelegate &) override
    {
        return nullptr;
    }
};

class ToolBarTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("config"));
        registry = std::make_unique<ModelProvider>([this](int id) -> std::shared_ptr<Model> {
            return id == GameRegularModel::kModelId ? regular : createAppModel(id);
        });
        UINotificationModel::setTextDialogFactory(
            [this](const QString &text, const QString &title, const QString &acceptText,
                   const QString &rejectText, QWidget *parent, bool sized, bool aligned) {
                question = createTextDialog(text, title, acceptText, rejectText, parent, sized,
                                            aligned);
                return question.data();
            });
    }

    void TearDown() override
    {
        Util::setRunningUnderWineAnswer({});
        UINotificationModel::setTextDialogFactory({});
        delete question.data();
        delete getMainWindow();
        QThreadPool::globalInstance()->waitForDone();
        registry->clear();
    }

    ToolBar *showBar()
    {
        Installed<MainWindowParts>::set(std::make_shared<PartsWithoutViewModel>());
        views.createWindow(0, {}, nullptr, false);
        Installed<MainWindowParts>::set(nullptr);
        main = getMainWindow();
        main->showNormal();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        return dynamic_cast<KivMainWindow *>(main->centralWindow())->toolBar();
    }

    std::shared_ptr<Game37Download> regular = std::make_shared<Game37Download>();
    std::unique_ptr<ModelProvider> registry;
    QPointer<QDialog> question;
    KivMainViewManager views;
    MainWindow *main = nullptr;
};

TEST_F(ToolBarTest, TheBackgroundFollowsTheSceneTheScrollAndAChannelStartOnce)
{
    ToolBar *bar = showBar();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    ASSERT_EQ(bar->scene(), 0);
    EXPECT_EQ(hub->sceneType, 0);
    EXPECT_EQ(bar->topContainer()->styleSheet(), kGradientTop);
    EXPECT_TRUE(bar->separator()->isHidden());

    emit hub->sigMainPageScroll(false);
    EXPECT_EQ(bar->topContainer()->styleSheet(), kGradientScrolled);
    EXPECT_FALSE(bar->separator()->isHidden());

    hub->singleGameChannelPending = true;
    emit games->sigSwitchScene(ui::SceneTypeGame);
    EXPECT_EQ(bar->topContainer()->styleSheet(), kTransparent) << "a channel start: transparent";
    EXPECT_FALSE(hub->singleGameChannelPending);
    EXPECT_TRUE(bar->separator()->isHidden());
    EXPECT_EQ(hub->sceneType, 1);

    // The store page's scroll is ignored in the game scene; the same scene changes nothing.
    emit hub->sigMainPageScroll(true);
    EXPECT_EQ(bar->topContainer()->styleSheet(), kTransparent);
    hub->sceneType = 7;
    bar->applyScene(1);
    EXPECT_EQ(hub->sceneType, 7) << "the same scene writes nothing";
    EXPECT_EQ(bar->topContainer()->styleSheet(), kTransparent);

    bar->applyScene(0);
    EXPECT_EQ(bar->topContainer()->styleSheet(), kGradientScrolled) << "the last scroll position";
    bar->applyScene(1);
    EXPECT_EQ(bar->topContainer()->styleSheet(), kDimmed) << "the second time 40 %";

    // The roll-up fades the dimmed black; nothing in the store scene.
    bar->animateBackground(true);
    ASSERT_NE(bar->backgroundAnimation(), nullptr);
    QSignalSpy finished(bar->backgroundAnimation(), &QAbstractAnimation::finished);
    ASSERT_TRUE(finished.wait());
    EXPECT_EQ(bar->topContainer()->styleSheet(), kTransparent);
    bar->applyScene(0);
    const QString storeBackground = bar->topContainer()->styleSheet();
    const QVariantAnimation *finishedOne = bar->backgroundAnimation();
    bar->animateBackground(false);
    EXPECT_EQ(bar->backgroundAnimation(), finishedOne) << "no new animation in the store scene";
    EXPECT_EQ(bar->topContainer()->styleSheet(), storeBackground);
}

TEST_F(ToolBarTest, TheCloseButtonExitsOrMinimisesAndHidesOnlyWithATrayIcon)
{
    ToolBar *bar = showBar();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    QSignalSpy exits(games.get(), &MyGamesModel::sigExit);

    repository->setCloseSetting(true);
    LogCapture log;
    bar->closeButton()->click();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_TRUE(log.contains("[exit] sigExit from ToolBar"));
    EXPECT_TRUE(main->isVisible());

    repository->setCloseSetting(false);
    ASSERT_EQ(main->trayIcon(), nullptr) << "the offscreen platform has no system tray";
    bar->closeButton()->click();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isMinimized(); }));
    EXPECT_TRUE(main->isVisible()) << "without a tray icon a hidden window could not come back";
}

TEST_F(ToolBarTest, WhileGame37DownloadsTheCloseButtonAsksBeforeItExits)
{
    ToolBar *bar = showBar();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    ModelProvider::getModel<RepositoryModel>()->setCloseSetting(true);
    regular->downloading = true;
    QSignalSpy exits(games.get(), &MyGamesModel::sigExit);

    bar->closeButton()->click();
    ASSERT_NE(question, nullptr) << "the question comes first";
    EXPECT_EQ(exits.count(), 0);
    question->reject();
    EXPECT_EQ(exits.count(), 0) << "cancel stays";

    bar->closeButton()->click();
    ASSERT_NE(question, nullptr);
    LogCapture log;
    question->accept();
    EXPECT_EQ(exits.count(), 1);
    EXPECT_TRUE(log.contains("[exit] sigExit from ToolBar (after download confirm)"));
    EXPECT_TRUE(main->isVisible());
}

TEST_F(ToolBarTest, UnderWineTheCloseButtonOnlyMinimises)
{
    ToolBar *bar = showBar();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    ModelProvider::getModel<RepositoryModel>()->setCloseSetting(false);
    Util::setRunningUnderWineAnswer([] { return true; });
    ASSERT_TRUE(Util::isRunningUnderWine());
    QSignalSpy exits(games.get(), &MyGamesModel::sigExit);

    bar->closeButton()->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isMinimized(); }));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(question, nullptr);
}

TEST_F(ToolBarTest, FullScreenHidesTheBarAndLeavingItRestoresTheWindow)
{
    ToolBar *bar = showBar();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    emit hub->fullscreenModeChanged(false);
    EXPECT_TRUE(bar->isVisible()) << "leaving while not full screen does nothing";
    emit hub->fullscreenModeChanged(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isFullScreen(); }));
    EXPECT_FALSE(bar->isVisible());
    emit hub->fullscreenModeChanged(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isFullScreen(); }));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(main->isMaximized());
}

TEST_F(ToolBarTest, TheHomeButtonShowsOnlyInTheMoreGamesModeAndLeavesAfterThePointer)
{
    ToolBar *bar = showBar();
    const auto opacity = [bar] {
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(bar->homeButton()->graphicsEffect());
        return effect ? effect->opacity() : -1.0;
    };
    EXPECT_EQ(opacity(), 0.0) << "it starts fully transparent";

    // The title dock shows its tabs: hovering the logo reveals nothing.
    ASSERT_FALSE(bar->titleDock()->tabArea()->isHidden());
    emit bar->logoContainer()->hoverIn();
    EXPECT_EQ(opacity(), 0.0);

    // The more-games mode (the tab area hidden): the logo reveals the button until the pointer
    // has left both for 150 ms.
    bar->titleDock()->tabArea()->hide();
    emit bar->logoContainer()->hoverIn();
    EXPECT_EQ(opacity(), 1.0);
    EXPECT_FALSE(bar->homeButton()->isHidden());
    emit bar->logoContainer()->hoverOut();
    emit bar->homeButton()->sigHoverIn();
    EXPECT_EQ(opacity(), 1.0) << "the pointer reached the button";
    emit bar->homeButton()->sigHoverOut();
    EXPECT_EQ(opacity(), 0.0);
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->homeButton()->isHidden(); }));

    const auto games = ModelProvider::getModel<MyGamesModel>();
    QSignalSpy home(games.get(), &MyGamesModel::sigJumpToHomePage);
    QSignalSpy storeTab(games.get(), &MyGamesModel::sigSimTitleDockAction);
    bar->homeButton()->click();
    EXPECT_EQ(home.count(), 1);
    EXPECT_EQ(storeTab.count(), 1);
}

TEST_F(ToolBarTest, TheRollUpHidesTheMaximiseButtonAndTheLogoOfGame37)
{
    ToolBar *bar = showBar();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    ModelProvider::getModel<RepositoryModel>()->setLastGameId(37);
    games->setGamePageStage(4);
    emit games->sigRolledUp(true);
    EXPECT_TRUE(bar->maxButton()->isHidden());
    EXPECT_TRUE(bar->logoContainer()->isHidden());
    emit games->sigBeginRolledUpAnimate(false);
    EXPECT_FALSE(bar->maxButton()->isHidden());
    EXPECT_FALSE(bar->logoContainer()->isHidden());
    emit games->sigFlipRollState(12, true);
    EXPECT_TRUE(bar->maxButton()->isHidden());
    EXPECT_FALSE(bar->logoContainer()->isHidden()) << "another game keeps the logo";
}

} // namespace
