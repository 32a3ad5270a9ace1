// The game page with a web layer over the real models, the local server and the real web engine:
// the launch area's place, the downloading tip, the install-path row, the events for the web page
// and the channel release.
#include "KivGameWidgetWithH5Layer.h"
#include "PagesTest.h"

#include "ArrowTip.h"
#include "CefViewWidget.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "PathSelectWidget.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "SettingsStore.h"
#include "UserSessionModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr int kLayerGame = 69;
constexpr int kSourceGame = 12; // the catalogue entry the page's record is copied from

class H5LayerPageTest : public PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        enterGameScene();
    }
    void TearDown() override
    {
        page.reset();
        PagesTest::TearDown();
    }

    // Game 69's record (the catalogue's game 12 with `members`, and by default without its
    // extend data, which hides the downloading tip), then its page on the main window at the
    // pages' size.
    void makePage(const QJsonObject &members = {{"extend_data", QJsonObject()}})
    {
        ASSERT_TRUE(fetchCopy(kLayerGame, kSourceGame, members));
        page = std::make_unique<KivGameWidgetWithH5Layer>(kLayerGame, main);
        page->setGeometry(0, 40, kPageWidth, kPageHeight);
        page->show();
    }
    bool tipShown() const { return page->downloadingTip()->isVisibleTo(page.get()); }
    QString tipText() const { return page->downloadingTip()->textLabel()->text(); }

    // Runs `code` as a function body in the page's web view and returns its value.
    QVariant run(const QString &code)
    {
        const QString context = QStringLiteral("test-%1").arg(++m_scripts);
        std::optional<QVariant> result;
        const auto connection = QObject::connect(
            page->webView(), &QCefView::reportJavascriptResult,
            [&](int, qint64, const QString &answered, const QVariant &value) {
                if (answered == context)
                    result = value;
            });
        EXPECT_TRUE(page->webView()->executeJavascriptWithResult(0, code, {}, context));
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, kWaitMs));
        QObject::disconnect(connection);
        return result.value_or(QVariant());
    }

    std::unique_ptr<KivGameWidgetWithH5Layer> page;

private:
    int m_scripts = 0;
};

TEST_F(H5LayerPageTest, TheLaunchAreaSitsAtTheRightOfACentredBand)
{
    makePage();
    const struct
    {
        int width;
        int margin;
    } cases[] = {{900, 40}, {1280, 40}, {1400, 100}, {2000, 400}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        page->resize(c.width, kPageHeight);
        EXPECT_EQ(page->barLayout()->contentsMargins(), QMargins(c.margin, 0, c.margin, 0));
    }
}

TEST_F(H5LayerPageTest, ThePathRowHidesWhileItsGamesDownloadCheckRuns)
{
    makePage();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    emit games->sigDownloadCheckStatus(kLayerGame, 0);
    ASSERT_TRUE(page->pathRow()->isVisibleTo(page.get()));
    emit games->sigDownloadCheckStatus(kLayerGame, 2);
    EXPECT_FALSE(page->pathRow()->isVisibleTo(page.get())) << "any non-zero status";
    emit games->sigDownloadCheckStatus(kSourceGame, 0);
    EXPECT_FALSE(page->pathRow()->isVisibleTo(page.get())) << "another game's check";
    emit games->sigDownloadCheckStatus(kLayerGame, 0);
    EXPECT_TRUE(page->pathRow()->isVisibleTo(page.get()));
}

TEST_F(H5LayerPageTest, TheDownloadingTipShowsForASignedOutDownloadUntilItIsDone)
{
    makePage();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    EXPECT_FALSE(tipShown());
    EXPECT_TRUE(tipText().contains(QLatin1String("--"))) << tipText().toStdString();

    emit games->sigGameDownloadStart(kSourceGame, false);
    EXPECT_FALSE(tipShown()) << "another game";
    emit games->sigGameDownloadStart(kLayerGame, false);
    EXPECT_TRUE(tipShown());
    emit games->sigGameDownloadTimeLeft(kLayerGame, 17);
    EXPECT_TRUE(tipText().contains(QLatin1String("17"))) << tipText().toStdString();
    EXPECT_FALSE(tipText().contains(QLatin1String("--")));

    const struct
    {
        const char *name;
        std::function<void()> end;
    } ends[] = {
        {"download complete", [&] { emit games->sigGameDownloadComplete(kLayerGame); }},
        {"sign-in", [&] { signIn(); }},
        {"closed", [&] { emit page->downloadingTip()->sigClose(); }},
    };
    for (const auto &end : ends) {
        SCOPED_TRACE(end.name);
        settings::SettingsStore().remove(QStringLiteral("setting/channel/tips"));
        ASSERT_FALSE(repository()->hasChannelTips());
        page->setTipVisible(true);
        end.end();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tipShown(); }, kWaitMs));
        EXPECT_TRUE(repository()->hasChannelTips()) << "the tip does not come back";
        emit games->sigGameDownloadStart(kLayerGame, true);
        EXPECT_FALSE(tipShown());
    }
}

TEST_F(H5LayerPageTest, AGameThatHidesDownloadingTipsNeverShowsTheTip)
{
    makePage({{"extend_data", QJsonObject{{"hide_downloading_tips", true}}}});
    ASSERT_TRUE(ModelProvider::getModel<MyGamesModel>()->getHideDownloadingTips(kLayerGame));
    emit ModelProvider::getModel<MyGamesModel>()->sigGameDownloadStart(kLayerGame, false);
    EXPECT_FALSE(tipShown());
}

TEST_F(H5LayerPageTest, TheTipsSignInLinkAsksForASignIn)
{
    makePage();
    QSignalSpy asked(ModelProvider::getModel<UserSessionModel>().get(),
                     &UserSessionModel::sigRequestUserLogin);
    emit page->downloadingTip()->sigLogin();
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(H5LayerPageTest, OnlyAWhollyDecimalChannelIdOfThisGameFetchesTheListAndItsGroup)
{
    makePage();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const struct
    {
        const char *channel;
        bool fetches;
    } cases[] = {{"69", true}, {"69x", false}, {" 69", false}, {"", false}, {"12", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channel);
        setting("setting/channel/gameid", QString::fromLatin1(c.channel));
        QSignalSpy brief(games.get(), &MyGamesModel::sigFetchGamesBrief);
        QSignalSpy group(games.get(), &MyGamesModel::sigFetchAppGroup);
        page->viewModel()->onChannelRelease();
        EXPECT_EQ(brief.count(), c.fetches ? 1 : 0);
        EXPECT_EQ(group.count(), c.fetches ? 1 : 0);
        if (c.fetches)
            EXPECT_EQ(group.value(0).value(0).toInt(), kLayerGame);
    }
}

TEST_F(H5LayerPageTest, TheLibrarysHideAcknowledgementLeavesTheHiddenGamesAlone)
{
    makePage();
    auto second = std::make_unique<KivGameWidgetWithH5Layer>(kSourceGame, main);
    const auto quick = ModelProvider::getModel<QuickModel>();
    QSignalSpy hidden(quick.get(), &QuickModel::sigPrependHiddenGame);
    QSignalSpy restored(quick.get(), &QuickModel::sigRestoreGame);
    emit ModelProvider::getModel<MyGamesModel>()->sigHideGame(true, 24, 1);
    emit ModelProvider::getModel<MyGamesModel>()->sigHideGame(true, 24, 0);
    EXPECT_EQ(hidden.count(), 0);
    EXPECT_EQ(restored.count(), 0);
    EXPECT_TRUE(quick->restoredGames.isEmpty());
}

TEST_F(H5LayerPageTest, TheWebPageHearsCommunityAndRollingEvents)
{
    const QString probe
        = server->httpsUrl(QStringLiteral("/test/probe?check=true"), QStringLiteral("127.0.0.1"));
    makePage({{"activities_and_news_webview", QJsonObject{{"url", probe}}}});
    QSignalSpy success(page->webView(), &CefViewWidget::sigLoadSuccess);
    ASSERT_TRUE(QTest::qWaitFor([&] { return success.count() > 0; }, kWaitMs));
    run(QStringLiteral("probe.listen('switchToCommunity'); probe.listen('rolling');"));

    const auto state = ModelProvider::getModel<GameStateModel>();
    emit state->sigSwitchToCommunity(kSourceGame); // another game's
    emit state->sigSwitchToCommunity(kLayerGame);
    emit ModelProvider::getModel<MyGamesModel>()->sigRollUpGamesBanner(true);
    const QString expected = QStringLiteral(
        R"([{"name":"switchToCommunity","args":[{"gameID":69}]},)"
        R"({"name":"rolling","args":[{"isUp":true}]}])");
    const auto events = [&] { return run(QStringLiteral("return JSON.stringify(probe.events);")); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return events().toString() == expected; }, kWaitMs))
        << events().toString().toStdString();
}

TEST_F(H5LayerPageTest, Gallery)
{
    scriptPicture(QStringLiteral("bg/h5.png"), QColor("#1d2b53"));
    makePage({{"background_image", staticUrl(QStringLiteral("bg/h5.png"))},
              {"button_gradient", "#DC1833"}});
    ASSERT_TRUE(served(QStringLiteral("bg/h5.png")));
    emit ModelProvider::getModel<MyGamesModel>()->sigUpdate(kLayerGame); // the button's colour
    page->setTipVisible(true);
    emit ModelProvider::getModel<MyGamesModel>()->sigGameDownloadTimeLeft(kLayerGame, 12);
    roundTrip(); // the picture's answer has reached the background
    EXPECT_TRUE(saveShot(page.get(), QStringLiteral("web-layer-page-with-tip")));
}

} // namespace
