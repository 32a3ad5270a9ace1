// The background video's mute button and the web column: the stored mute choice and its signal,
// the column's loading view until the real web page has loaded, a refused page that hides the
// column for good, and the loading light that stops while hidden.
#include "volume/VolumeButton.h"

#include "CefViewLighter.h"
#include "MyGamesModel.h"
#include "PanelsTest.h"
#include "SettingsStore.h"
#include "webview/LeftViewContainer.h"
#include "webview/LoadingViewContainer.h"

#include <QApplication>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>

#include <memory>

namespace {

constexpr int kColumnGame = 42;
constexpr char kActivitiesPage[] = "/activities/v2";

class VolumeAndWebColumnTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        PanelsTest::SetUp();
        startWebEngine();
    }

    bool useActivitiesPage()
    {
        return fetchVariant(
            kColumnGame,
            {{"activities_and_news_webview",
              QJsonObject{{"url", server->httpsUrl(kActivitiesPage, QStringLiteral("127.0.0.1"))}}}});
    }
};

TEST_F(VolumeAndWebColumnTest, EachClickFlipsStoresAndAnnouncesTheMute)
{
    // No mute choice is stored for this id at the start, so the button has to come up with sound.
    constexpr int game = 4401;
    VolumeButton button(game, main);
    place(&button, {36, 36});
    EXPECT_FALSE(button.isMuted());
    EXPECT_FALSE(button.property("silent").toBool());
    EXPECT_TRUE(shot(&button, QStringLiteral("volume-button-sound")));
    // The spy sits on the model, not on the button, because onButtonClicked emits the model's
    // signal.
    QSignalSpy pause(games().get(), &MyGamesModel::sigAudioPause);
    settings::SettingsStore store;
    const QString key = QStringLiteral("game/%1/AudioMute").arg(game);

    button.click();
    EXPECT_TRUE(button.property("silent").toBool());
    EXPECT_TRUE(store.value(key).toBool());
    ASSERT_EQ(pause.count(), 1);
    EXPECT_EQ(pause.last(), (QList<QVariant>{game, true}));
    EXPECT_TRUE(shot(&button, QStringLiteral("volume-button-silent")));

    button.click();
    EXPECT_FALSE(button.property("silent").toBool());
    EXPECT_FALSE(store.value(key).toBool());
    EXPECT_EQ(pause.last(), (QList<QVariant>{game, false}));

    // The second click left false in the store, so true is written directly; a new button has to
    // pick it up in its constructor.
    store.setValue(key, true);
    VolumeButton restored(game, main);
    EXPECT_TRUE(restored.isMuted()) << "the choice survives";
}

TEST_F(VolumeAndWebColumnTest, TheColumnShowsItsPageOnceLoadedAndHidesForGoodOnAnError)
{
    ASSERT_TRUE(useActivitiesPage());
    auto *column = new LeftViewContainer(kColumnGame);
    column->setParent(main);
    place(column, {450, 600});
    // Index 0 is the loading view and 1 the web view, in the order in which setupContent adds
    // them.
    EXPECT_EQ(column->stack()->currentIndex(), 0);
    EXPECT_TRUE(shot(column, QStringLiteral("web-column-loading")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return column->stack()->currentIndex() == 1; }, kWaitMs));
    EXPECT_TRUE(column->isVisible());
    delete column;

    // Answers the same path as before with a 403; the no-store header keeps the refusal out of the
    // browser's cache.
    DevServer::Reply refused{403, {{"Content-Type", "text/html"}, {"Cache-Control", "no-store"}},
                             "<p>refused</p>", false, {}};
    server->script("GET", kActivitiesPage, refused);
    auto *failing = new LeftViewContainer(kColumnGame);
    failing->setParent(main);
    place(failing, {450, 600});
    ASSERT_TRUE(QTest::qWaitFor([&] { return failing->isHidden(); }, kWaitMs));
    // The column was hidden with the loading view still current, so the refused page was not
    // brought to the front.
    EXPECT_EQ(failing->stack()->currentIndex(), 0);
    delete failing;
}

TEST_F(VolumeAndWebColumnTest, TheLightStopsWhileHiddenAndRestartsFromTheLeft)
{
    LoadingViewContainer loading(main);
    place(&loading, {400, 400});
    EXPECT_EQ(loading.sweep()->state(), QAbstractAnimation::Running);
    // A loop count of -1 repeats without end, so the sweep runs until something stops it.
    EXPECT_EQ(loading.sweep()->loopCount(), -1);
    loading.hide();
    EXPECT_EQ(loading.sweep()->state(), QAbstractAnimation::Stopped);
    loading.show();
    EXPECT_EQ(loading.sweep()->state(), QAbstractAnimation::Running);
    // Starting a stopped animation rewinds it: the time is back at 0 and the light at x = -400,
    // one full width left of the pattern.
    EXPECT_EQ(loading.sweep()->currentTime(), 0);
    EXPECT_EQ(loading.sweep()->currentValue().toPoint(), QPoint(-400, 0));
}

} // namespace
