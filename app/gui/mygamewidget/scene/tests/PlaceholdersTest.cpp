// The placeholder pages of the my-games area: the empty-library and signed-out pages' buttons,
// and the loading page's animation and place.
#include "SceneTest.h"

#include "KivEmptyWidget.h"
#include "KivNoLoginWidget.h"
#include "LoadingGameWidget.h"

#include "KivLottieLabel.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "UserSessionModel.h"
#include "svgbutton/KivBasePushButton.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Shows the placeholder pages one at a time over the main window and presses their buttons or
// reads their animation. place() builds a page at a given size and hands it over in a unique_ptr,
// so the page is gone when the test body ends, before the fixture tears the window down. The
// effect of a button is watched on the shared models, since a page reports a click through their
// signals. The loading page is checked through its label's view model and its geometry.
class PlaceholdersTest : public SceneTest
{
protected:
    // Shows the page over the main window at the game pages' size.
    template <typename Page>
    std::unique_ptr<Page> place(const QSize &size = {1280, 720})
    {
        // Written with new because make_unique cannot pass on the bare {} for the second argument:
        // it has no type to deduce.
        std::unique_ptr<Page> page(new Page(main, {}));
        page->setGeometry(QRect(QPoint(0, 40), size));
        page->show();
        return page;
    }
};

TEST_F(PlaceholdersTest, TheEmptyLibraryButtonSendsThePlayerToTheStoreOnEveryClick)
{
    const auto page = place<KivEmptyWidget>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // One list for four signals records their order as well as their number, which separate spies
    // would not show.
    QStringList emitted;
    // The page is the context object, so these connections to the shared model end together with
    // the page.
    QObject::connect(games.get(), &MyGamesModel::sigSwitchSceneFromElsewhere, page.get(),
            [&](ui::SceneType type, int gameId) {
                emitted << QStringLiteral("elsewhere %1 %2").arg(int(type)).arg(gameId);
            });
    QObject::connect(games.get(), &MyGamesModel::sigSwitchScene, page.get(),
            [&](ui::SceneType type) { emitted << QStringLiteral("scene %1").arg(int(type)); });
    QObject::connect(games.get(), &MyGamesModel::sigSwitchTitleDockStatus, page.get(),
            [&](bool hide) { emitted << QStringLiteral("dock %1").arg(hide); });
    QObject::connect(games.get(), &MyGamesModel::sigSwitchGameWidgetStatus, page.get(),
            [&](bool hide) { emitted << QStringLiteral("strip %1").arg(hide); });

    auto *button = page->findChild<KivBasePushButton *>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // The second click shows that the button still works after the first and sends the same
    // sequence again.
    QTest::mouseClick(button, Qt::LeftButton);
    // The order matters: the request from elsewhere, with scene 0 and game -1, comes before the
    // scene switch, then the dock and the strip follow, both with false.
    const QStringList once{"elsewhere 0 -1", "scene 0", "dock 0", "strip 0"};
    EXPECT_EQ(emitted, once + once);
    // The button never takes the keyboard focus, not even from the clicks above.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(button->hasFocus());
}

TEST_F(PlaceholdersTest, TheSignedOutButtonAsksForTheSignIn)
{
    const auto page = place<KivNoLoginWidget>();
    QSignalSpy requested(ModelProvider::getModel<UserSessionModel>().get(),
                         &UserSessionModel::sigRequestUserLogin);
    auto *button = page->findChild<KivBasePushButton *>();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(button->hasFocus());
}

TEST_F(PlaceholdersTest, TheLoadingAnimationStopsOnItsFirstFrameAndStartsAgain)
{
    const auto page = place<LoadingGameWidget>();
    auto *animation = page->findChild<KivLottieLabel *>();
    ASSERT_NE(animation, nullptr);
    ASSERT_TRUE(animation->viewModel()->hasAnimation()) << "the animation file loads";
    QTimer *timer = animation->viewModel()->timer();
    // Waits until the animation is past frame 2, so that a jump back to 0 can be told from an
    // animation that has not moved yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation->viewModel()->frame() > 2; }, kWaitMs));

    page->setAnimationStopped(false);
    EXPECT_TRUE(timer->isActive()) << "starting a running animation changes nothing";
    // No events run between the call and this check, so the frame cannot have caught up again: a
    // restart would show as 0.
    EXPECT_GT(animation->viewModel()->frame(), 2);

    page->setAnimationStopped(true);
    EXPECT_TRUE(page->isAnimationStopped());
    EXPECT_FALSE(timer->isActive());
    // Stopping rewinds as well as pausing, so the page rests on its first frame.
    EXPECT_EQ(animation->viewModel()->frame(), 0);

    page->setAnimationStopped(false);
    EXPECT_TRUE(timer->isActive());
}

TEST_F(PlaceholdersTest, TheLoadingContentStaysSeventyTwoPixelsAboveTheBottom)
{
    for (const QSize size : {QSize(1280, 720), QSize(900, 300)}) {
        SCOPED_TRACE(size.height());
        const auto page = place<LoadingGameWidget>(size);
        QLabel *text = nullptr;
        for (auto *label : page->findChildren<QLabel *>()) {
            // The animation is a QLabel too and is found by the same search; skipping it leaves
            // the text.
            if (!qobject_cast<KivLottieLabel *>(label))
                text = label;
        }
        ASSERT_NE(text, nullptr);
        // QRect::bottom() is one less than top plus height, hence the + 1. A page 720 high puts
        // the lower edge of the content at 648, and one 300 high at 228.
        EXPECT_EQ(text->parentWidget()->geometry().bottom() + 1, size.height() - 72);
        EXPECT_EQ(text->parentWidget()->height(), 76);
    }
}

TEST_F(PlaceholdersTest, GalleryTheThreePlaceholders)
{
    const auto empty = place<KivEmptyWidget>();
    EXPECT_TRUE(shot(empty.get(), QStringLiteral("placeholder-empty-library")));
    // Each page is hidden before the next is placed, since they cover the same area of the window.
    empty->hide();
    const auto signedOut = place<KivNoLoginWidget>();
    EXPECT_TRUE(shot(signedOut.get(), QStringLiteral("placeholder-signed-out")));
    signedOut->hide();
    const auto loading = place<LoadingGameWidget>();
    const auto *animation = loading->findChild<KivLottieLabel *>();
    // Waits for a frame after the first, so the picture shows the animation under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return animation->viewModel()->frame() > 0; }, kWaitMs));
    EXPECT_TRUE(shot(loading.get(), QStringLiteral("placeholder-loading")));
}

} // namespace
