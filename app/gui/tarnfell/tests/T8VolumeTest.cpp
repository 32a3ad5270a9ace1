// The background-sound button: the slider and the click, what each stores and announces, the
// volume kept through a click's mute and a restart, and the popup's showing and hiding.
#include "TarnfellTest.h"

#include "T8VolumeButton.h"
#include "T8VolumeControl.h"

#include "LauncherConfig.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "SaveShot.h"

#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QSlider>

#include <memory>

namespace {

// Each case starts with edition 1 at volume 65 and not muted. The spies are members, so they are
// connected before a case makes its button and also catch the level that the button announces
// while it is being made.
class T8VolumeTest : public TarnfellTest
{
protected:
    void SetUp() override
    {
        // The base set-up clears the editions' stored records, so the starting volume has to be
        // written after it.
        TarnfellTest::SetUp();
        config(1)->setLauncherSound(65);
        config(1)->setLauncherSoundMute(false);
    }

    // The last level announced for game 46, and the pauses.
    QSignalSpy levels{ModelProvider::getModel<MyGamesModel>().get(),
                      &MyGamesModel::sigUpdateAudioVolume};
    QSignalSpy pauses{ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigAudioPause};

    static int stored() { return config(1)->getLauncherSound(); }
    static bool storedMute() { return config(1)->getLauncherSoundMute(); }
    // Argument 0 is the game and argument 1 the level from 0 to 1, so a stored 65 is announced as
    // 0.65. The list must not be empty when this is called; the same goes for lastPause().
    float lastLevel() const { return levels.last().at(1).toFloat(); }
    bool lastPause() const { return pauses.last().at(1).toBool(); }
};

} // namespace

TEST_F(T8VolumeTest, TheSliderSetsTheLevelAndZeroIsSilent)
{
    T8VolumeButton button(1);
    EXPECT_FALSE(button.isSilent());
    EXPECT_EQ(button.popup()->slider()->value(), 65);
    ASSERT_FALSE(levels.isEmpty());
    EXPECT_EQ(levels.last().at(0).toInt(), 46);
    EXPECT_FLOAT_EQ(lastLevel(), 0.65f);

    button.popup()->slider()->setValue(0);
    EXPECT_TRUE(button.isSilent());
    EXPECT_TRUE(button.property("silent").toBool()) << "the silent picture";
    EXPECT_EQ(stored(), 0) << "dragged to 0: 0 is stored";
    EXPECT_TRUE(storedMute());
    EXPECT_FLOAT_EQ(lastLevel(), 0.0f);

    // Drops what the drag to 0 announced, so the count below belongs to the move to 40 alone.
    pauses.clear();
    button.popup()->slider()->setValue(40);
    ASSERT_EQ(pauses.count(), 1);
    EXPECT_FALSE(lastPause()) << "sounding again";
    EXPECT_FALSE(button.property("silent").toBool());
    EXPECT_FLOAT_EQ(lastLevel(), 0.40f);
    EXPECT_EQ(stored(), 40);
    EXPECT_FALSE(storedMute());
}

TEST_F(T8VolumeTest, AClickMutesAndUnmutesKeepingTheStoredVolume)
{
    T8VolumeButton button(1);
    button.click();
    EXPECT_TRUE(button.isSilent());
    EXPECT_TRUE(button.property("silent").toBool());
    EXPECT_TRUE(lastPause());
    EXPECT_FLOAT_EQ(lastLevel(), 0.0f);
    EXPECT_TRUE(storedMute());
    // This is where a click differs from a drag: both set the mute and announce level 0, but only
    // the drag overwrites the stored volume.
    EXPECT_EQ(stored(), 65) << "the player's volume stays stored";

    button.click();
    EXPECT_FALSE(button.isSilent());
    EXPECT_FALSE(lastPause());
    EXPECT_FLOAT_EQ(lastLevel(), 0.65f);
    EXPECT_EQ(button.popup()->slider()->value(), 65);
    EXPECT_FALSE(storedMute());
}

TEST_F(T8VolumeTest, AfterARestartMutedByClickTheFirstClickBringsTheVolumeBack)
{
    // The temporary button is destroyed at the end of this statement, so the next one has only the
    // stored values to go by: volume 65, muted.
    std::make_unique<T8VolumeButton>(1)->click();
    T8VolumeButton restarted(1);
    EXPECT_TRUE(restarted.isSilent());
    // The slider stands at 0 while 65 stays stored. If setting it up were taken for a drag to 0,
    // the click below would have no volume to bring back.
    EXPECT_EQ(restarted.popup()->slider()->value(), 0);
    EXPECT_FLOAT_EQ(lastLevel(), 0.0f);
    restarted.click();
    EXPECT_FALSE(restarted.isSilent());
    EXPECT_EQ(restarted.popup()->slider()->value(), 65);
    EXPECT_FLOAT_EQ(lastLevel(), 0.65f);
    EXPECT_FALSE(lastPause());
}

TEST_F(T8VolumeTest, ThePopupShowsOnlyOverTheActiveMainWindow)
{
    auto *button = new T8VolumeButton(1, main);
    button->setGeometry(600, 200, 36, 36);
    button->show();
    QWidget other;
    other.setGeometry(0, 0, 100, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    // The events are sent by hand, so the pointer need not move; its position matters only when
    // the button is left.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    EXPECT_FALSE(button->popup()->isVisible()) << "another window is active";

    QApplication::setActiveWindow(main);
    ASSERT_TRUE(main->isActiveWindow());
    QApplication::sendEvent(button, &enter);
    ASSERT_TRUE(button->popup()->isVisible());
    const QPoint bottomMiddle = button->mapToGlobal(QPoint(18, 36));
    // The button is 36 wide, so its middle is at 18 and the popup starts at 18 - 21 = -3, three
    // pixels left of the button, with its top on the button's lower edge.
    EXPECT_EQ(button->popup()->pos(), bottomMiddle - QPoint(21, 0));
    EXPECT_EQ(button->popup()->size(), QSize(39, 132));
    EXPECT_TRUE(saveShot(button->popup(), QStringLiteral("t8_volume_popup")));

    // Leaving downwards into the popup keeps it; leaving the popup hides it.
    QCursor::setPos(button->popup()->geometry().center());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_TRUE(button->popup()->isVisible());
    QSignalSpy hidden(button->popup(), &T8VolumeControl::sigHide);
    // The pointer still lies at the popup's centre, yet the popup hides: unlike the button's, its
    // own leave event does not depend on where the pointer is.
    QApplication::sendEvent(button->popup(), &leave);
    EXPECT_FALSE(button->popup()->isVisible());
    EXPECT_EQ(hidden.count(), 1);

    // Brings the popup back, so that the leave below has something to hide.
    QApplication::sendEvent(button, &enter);
    QCursor::setPos(QPoint(5, 5));
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->popup()->isVisible()) << "left elsewhere";
    EXPECT_TRUE(shot(button, QStringLiteral("t8_volume_button")));
}
