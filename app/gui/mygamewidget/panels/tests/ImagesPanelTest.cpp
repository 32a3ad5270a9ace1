// The banner carousel, the game logo and the main activity: pictures over HTTP landing at their
// list positions, the sliding that follows the last arrival, a click that opens the clicked
// banner's own link, a list arriving during downloads shown after them, the main activity's
// heights per style and title, and the logo drawn from twice its label.
#include "KivImagesWidget.h"

#include "KivGameLogoWidget.h"
#include "KivLabels.h"
#include "KivLogoWidget.h"
#include "KivLogoLabel.h"
#include "KivMainActivityWidget.h"
#include "KivMaskWidget.h"
#include "KivSlideView.h"
#include "LinkRecorder.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "PanelsTest.h"
#include "svgbutton/GamePageButtons.h"

#include <QJsonArray>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The scripted paths that begin with 42/ belong to this game.
constexpr int kImagesGame = 42;

// An empty image makes a banner without a picture, which the news test uses.
QJsonObject banner(const QString &image, const QString &url)
{
    return {{"image", image}, {"url", url}, {"title_icon", ""}, {"title", "banner"}};
}

// Each test scripts the answers, fetches the game's record and then opens the panel, because the
// panel takes its list from the model. Pictures scripted with a gate name are held by the server
// until release() is called with it, which lets a test decide the order of arrival.
class ImagesPanelTest : public PanelsTest
{
protected:
    std::unique_ptr<KivImagesWidget> openImages()
    {
        auto panel = std::make_unique<KivImagesWidget>(main, paramsOf(kImagesGame));
        place(panel.get(), {400, 225});
        return panel;
    }

    // Compares the complete list in its order while events are processed. It succeeds at the first
    // match, so a true result does not mean that all downloads have ended.
    bool shows(const KivImagesWidget &panel, const std::vector<std::string> &addresses)
    {
        return QTest::qWaitFor([&] { return panel.shownAddresses() == addresses; }, kWaitMs);
    }

    std::string address(const QString &path) { return staticUrl(path).toStdString(); }

    // The colour at rest in the middle of the carousel.
    static QColor shown(KivImagesWidget &panel)
    {
        const QImage image = panel.slideView()->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // The banners of a scripted record of the images game.
    bool useBanners(const QStringList &paths)
    {
        QJsonArray banners;
        // Each banner gets a link of its own, the picture's path with .html added, as in
        // order/x.png.html.
        for (const QString &path : paths)
            banners.append(banner(staticUrl(path), staticUrl(path + ".html")));
        return fetchVariant(kImagesGame, {{"banners", banners}});
    }
};

TEST_F(ImagesPanelTest, PicturesArrivingOutOfOrderLandAtTheirPositionsAndTheLastStartsSliding)
{
    const QStringList paths{"order/x.png", "order/y.png", "order/z.png"};
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    // Each picture's path also serves as the name of its gate.
    for (int i = 0; i < 3; ++i)
        scriptPicture(paths[i], colours[i], paths[i]);
    ASSERT_TRUE(useBanners(paths));
    auto panel = openImages();
    // All three requests must be waiting before the first release, so that the releases alone
    // decide the order of arrival.
    for (const QString &gate : paths)
        ASSERT_TRUE(server->waitHeld(gate));

    // Released from last to first. Each wait for the shown list finishes before the next release,
    // so z is alone first, y goes in front of it and x in front of both.
    server->release(paths[2]);
    ASSERT_TRUE(shows(*panel, {address(paths[2])}));
    server->release(paths[1]);
    ASSERT_TRUE(shows(*panel, {address(paths[1]), address(paths[2])}));
    EXPECT_FALSE(panel->slideView()->slideTimer()->isActive()) << "one download still runs";
    server->release(paths[0]);
    ASSERT_TRUE(shows(*panel, {address(paths[0]), address(paths[1]), address(paths[2])}));
    // The first banner arrived last and was inserted at the front, yet it is the one in view: the
    // carousel stays at position 0.
    EXPECT_EQ(panel->slideView()->currentIndex(), 0);
    EXPECT_EQ(shown(*panel), QColor(Qt::red));
    EXPECT_TRUE(panel->slideView()->slideTimer()->isActive());
    EXPECT_EQ(panel->slideView()->slideTimer()->interval(), 3000);
}

TEST_F(ImagesPanelTest, WhenTheLastDownloadFailsSlidingStaysStopped)
{
    // This picture has no gate and arrives at once, while the other is held, so that the failure
    // is certain to be the last event.
    scriptPicture(QStringLiteral("stop/p.png"), Qt::red);
    scriptMissing(QStringLiteral("stop/q.png"), QStringLiteral("q"));
    ASSERT_TRUE(useBanners({"stop/p.png", "stop/q.png"}));
    auto panel = openImages();
    ASSERT_TRUE(shows(*panel, {address("stop/p.png")}));
    server->release(QStringLiteral("q"));
    // A failed download also leaves the count of pending ones. Reaching 0 is thus not what starts
    // the sliding; a last picture that arrives is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->pendingDownloads() == 0; }, kWaitMs));
    EXPECT_FALSE(panel->slideView()->slideTimer()->isActive());
}

TEST_F(ImagesPanelTest, AClickBehindAMissingFirstBannerOpensItsOwnLinkAndReportsItsOwnPicture)
{
    ASSERT_TRUE(fetchGame(kImagesGame));
    enableUsageEvents();
    auto panel = openImages();
    const std::vector<std::string> arrived{address("42/banner-second-42.png"),
                                           address("42/banner-third-42.png")};
    ASSERT_TRUE(shows(*panel, arrived));
    // The two pictures can be shown while the first banner's request is still open, so its end is
    // awaited separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->pendingDownloads() == 0; }, kWaitMs));
    // The view model has its list after the library's next update.
    emit games()->sigUpdate(kImagesGame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->pendingDownloads() == 0
                                             && panel->shownAddresses() == arrived; },
                                kWaitMs));
    EXPECT_TRUE(shot(panel.get(), QStringLiteral("images-panel")));

    LinkRecorder links;
    // Cleared just before the click, so that earlier traffic is not mistaken for what the click
    // sends.
    server->clear();
    // Picture 0 on screen is banner 1 of the record, since the first one is missing. Using the
    // screen position as an index into the record would open the wrong link.
    QTest::mouseClick(panel->slideView()->restingPictures().at(0), Qt::LeftButton);
    EXPECT_EQ(links.urls(), QList<QUrl>{QUrl(staticUrl("42/banner-second.html"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !usageEvents().isEmpty(); }, kWaitMs));
    const QJsonObject event = usageEvents().first();
    EXPECT_EQ(event.value("event").toString(), "game_banner_click")
        << QJsonDocument(event).toJson().toStdString();
    // Searched in the text of the whole event; QJsonDocument writes slashes unescaped, so the path
    // can be matched as it stands.
    EXPECT_TRUE(QJsonDocument(event).toJson().contains("/static/42/banner-second-42.png"))
        << QJsonDocument(event).toJson().toStdString();
}

TEST_F(ImagesPanelTest, ActivityNewsArrivingDuringDownloadsIsShownOnceTheyEnd)
{
    // This picture arrives at once while the other request stays held, which keeps the panel in
    // the state of an unfinished download.
    scriptPicture(QStringLiteral("wait/b.png"), Qt::red);
    scriptMissing(QStringLiteral("wait/a.png"), QStringLiteral("a"));
    ASSERT_TRUE(useBanners({"wait/a.png", "wait/b.png"}));
    auto panel = openImages();
    ASSERT_TRUE(shows(*panel, {address("wait/b.png")}));

    // The activity news of the game, fetched while the first banner still downloads.
    scriptPicture(QStringLiteral("wait/news.png"), Qt::blue);
    scriptData("/app/v1/game_library/app/activity_news",
               {{"banners", QJsonArray{banner(staticUrl("wait/news.png"), staticUrl("n.html"))}}});
    // The callback sets this by reference, and the test waits for it so that the model holds the
    // news before the signal announces it.
    bool fetched = false;
    games()->getGameLibraryAppActivityNews(kImagesGame,
                                         [&](ModelResult, AppActivityNewsData) { fetched = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched; }, kWaitMs));
    emit games()->sigUpdateAppActivityNews(kImagesGame);
    // Read straight after the signal: the old banner stays because a download is still pending.
    EXPECT_EQ(panel->shownAddresses(), std::vector<std::string>{address("wait/b.png")});

    // The held request ends in a failure, and that too counts as the end of the downloads and lets
    // the waiting list through.
    server->release(QStringLiteral("a"));
    ASSERT_TRUE(shows(*panel, {address("wait/news.png")}));
    EXPECT_EQ(shown(*panel), QColor(Qt::blue));

    // A list whose pictures are all empty keeps the pictures shown.
    scriptData("/app/v1/game_library/app/activity_news",
               {{"banners", QJsonArray{banner("", staticUrl("n.html"))}}});
    // Reset, or the wait below would end at once on the result of the first fetch.
    fetched = false;
    games()->getGameLibraryAppActivityNews(kImagesGame,
                                         [&](ModelResult, AppActivityNewsData) { fetched = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched; }, kWaitMs));
    emit games()->sigUpdateAppActivityNews(kImagesGame);
    EXPECT_EQ(panel->shownAddresses(), std::vector<std::string>{address("wait/news.png")});
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(ImagesPanelTest, TheMainActivitysHeightFollowsItsStyleAndTitle)
{
    struct Case
    {
        const char *name;
        const char *style;
        const char *title;
        int height;
        QSize picture;
    };
    // The height is the picture's plus 12, and a title adds 20: 200 + 12 = 212 and 232 with a
    // title, 150 + 12 = 162 and 182.
    const Case cases[] = {
        {"v1", "v1", "", 212, {500, 200}},
        {"v1 with a title", "v1", "Harbour week", 232, {500, 200}},
        {"v2", "v2", "", 162, {500, 150}},
        {"v2 with a title", "v2", "Harbour week", 182, {500, 150}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both pictures are present in every row, so the style alone decides which one is used.
        QJsonObject activity{{"title", c.title},
                             {"image", staticUrl("42/main-activity-42.png")},
                             {"image_v2", staticUrl("42/main-activity-v2-42.png")},
                             {"url", staticUrl("42/main-activity.html")}};
        ASSERT_TRUE(fetchVariant(kImagesGame, {{"main_activity_display_style", c.style},
                                               {"main_activity", activity}}));
        KivMainActivityWidget panel(main, paramsOf(kImagesGame));
        place(&panel, {500, 232});
        // Hidden by hand, so the wait below can only end when the panel shows itself.
        panel.hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible(); }, kWaitMs));
        EXPECT_EQ(panel.height(), c.height);
        EXPECT_EQ(panel.pictureLabel()->size(), c.picture);
        // Tests the first character, which is the terminating zero for an empty title.
        EXPECT_EQ(panel.titleButton()->isVisible(), *c.title != 0);
        // The heights 232 and 182 occur only in the rows with a title, one for each style, so each
        // shot is taken once.
        if (c.height == 232) {
            EXPECT_TRUE(shot(&panel, QStringLiteral("main-activity-v1")));
        }
        if (c.height == 182) {
            EXPECT_TRUE(shot(&panel, QStringLiteral("main-activity-v2")));
        }
        LinkRecorder links;
        QTest::mouseClick(panel.clickArea(), Qt::LeftButton);
        EXPECT_EQ(links.urls(), QList<QUrl>{QUrl(staticUrl("42/main-activity.html"))});
    }
}

TEST_F(ImagesPanelTest, AnEmptyV2PictureHidesTheActivityAndBackToV1RestoresTheLabel)
{
    QJsonObject activity{{"title", ""},
                         {"image", staticUrl("42/main-activity-42.png")},
                         {"image_v2", staticUrl("42/main-activity-v2-42.png")},
                         {"url", "file:///etc/hostname"}};
    ASSERT_TRUE(fetchVariant(kImagesGame,
                             {{"main_activity_display_style", "v2"}, {"main_activity", activity}}));
    KivMainActivityWidget panel(main, paramsOf(kImagesGame));
    place(&panel, {500, 232});
    panel.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isVisible(); }, kWaitMs));
    // Establishes the smaller label of the second style, which the change to the first style must
    // enlarge again.
    EXPECT_EQ(panel.pictureLabel()->size(), QSize(500, 150));
    LinkRecorder links;
    QTest::mouseClick(panel.clickArea(), Qt::LeftButton);
    EXPECT_TRUE(links.urls().isEmpty()) << "a file link opens nothing";

    // insert() replaces the value under an existing key, so the rest of the activity stays as it
    // was.
    activity.insert("url", staticUrl("42/main-activity.html"));
    ASSERT_TRUE(fetchVariant(kImagesGame,
                             {{"main_activity_display_style", "v1"}, {"main_activity", activity}}));
    // The panel is already open and takes up the changed record on this signal.
    emit games()->sigUpdate(kImagesGame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.pictureLabel()->height() == 200; }, kWaitMs));
    EXPECT_EQ(panel.height(), 212);

    // The picture of the first style stays filled in, so the panel could fall back to it by
    // mistake.
    activity.insert("image_v2", "");
    ASSERT_TRUE(fetchVariant(kImagesGame,
                             {{"main_activity_display_style", "v2"}, {"main_activity", activity}}));
    emit games()->sigUpdate(kImagesGame);
    // Checked without waiting, because hiding needs no download and happens while the signal is
    // handled.
    EXPECT_TRUE(panel.isHidden()) << "the image of the first style does not stand in";
}

TEST_F(ImagesPanelTest, TheLogoIsDrawnFromTwiceItsLabelAndAMissingOneStaysHidden)
{
    ASSERT_TRUE(fetchGame(kImagesGame));
    KivGameLogoWidget logo(main, paramsOf(kImagesGame));
    // The pixmap is prepared for 400 x 200, twice this label. A picture of 320 x 180 is limited by
    // its height there: 320 x 200 / 180 is about 355.6, cut to 355.
    logo.addLogoLabel({200, 100}, Qt::AlignLeft | Qt::AlignVCenter);
    place(&logo, {200, 100});
    logo.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logo.isVisible(); }, kWaitMs));
    // 320 x 180 fitted into 400 x 200.
    EXPECT_EQ(logo.logoLabel()->pixmap(Qt::ReturnByValue).size(), QSize(355, 200));
    EXPECT_TRUE(shot(&logo, QStringLiteral("game-logo")));

    // The cards' picture with a game id shows that game's logo at the library's next update.
    KivLogoWidget card(main, paramsOf(kImagesGame));
    card.setMaskRadius(Qt::KeepAspectRatio, 1.0f);
    card.setLogoLabel({160, 90}, Qt::AlignCenter, 4);
    // Setting up the label shows nothing yet; the card appears after the update signal.
    EXPECT_TRUE(card.isHidden());
    emit games()->sigUpdate(kImagesGame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.isVisible(); }, kWaitMs));
    // The picture has the label's 16:9 ratio and fills it completely, and here the pixmap has the
    // label's own size, not twice that.
    EXPECT_EQ(card.maskLabel()->pixmap(Qt::ReturnByValue).size(), QSize(160, 90));

    ASSERT_TRUE(fetchVariant(kImagesGame,
                             {{"game_library_logo", staticUrl("missing/42/absent-logo-42.png")}}));
    KivGameLogoWidget missing(main, paramsOf(kImagesGame));
    missing.addLogoLabel({200, 100}, Qt::AlignLeft | Qt::AlignVCenter);
    // The widget is hidden before any answer too, so the test first waits for the failed request
    // and one more round trip; an earlier check would prove nothing.
    ASSERT_TRUE(served(QStringLiteral("missing/42/absent-logo-42.png")));
    roundTrip();
    EXPECT_TRUE(missing.isHidden());
}

} // namespace
