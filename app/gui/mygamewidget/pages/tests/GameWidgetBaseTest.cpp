// The page hooks: whenShow only while the main window shows the game scene, whenHide always.
#include "DialogTest.h"
#include "GameWidgetBase.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <gtest/gtest.h>

#include <QStackedLayout>

namespace {

class RecordingPage : public GameWidgetBase
{
public:
    void whenShow() override { ++shows; }
    void whenHide() override { ++hides; }
    int shows = 0;
    int hides = 0;
};

using GameWidgetBaseTest = DialogTest;

TEST_F(GameWidgetBaseTest, ShowCallsWhenShowOnlyInTheGameSceneAndHideAlwaysCallsWhenHide)
{
    RecordingPage page;
    page.show();
    page.hide();
    EXPECT_EQ(page.shows, 0) << "no main window yet";
    EXPECT_EQ(page.hides, 1);

    showMainWindow();
    page.show();
    EXPECT_EQ(page.shows, 0) << "the store scene is current";
    page.hide();
    EXPECT_EQ(page.hides, 2);

    emit ModelProvider::getModel<MyGamesModel>()->sigSwitchScene(ui::SceneTypeGame);
    page.show();
    EXPECT_EQ(page.shows, 1);
    page.hide();
    EXPECT_EQ(page.hides, 3);
}

TEST(StackedLayoutTest, HasNoMarginsNorSpacing)
{
    std::unique_ptr<QStackedLayout> layout(createStackedLayout());
    EXPECT_EQ(layout->contentsMargins(), QMargins());
    EXPECT_EQ(layout->spacing(), 0);
}

} // namespace
