// The banner tabs: which banners get a page, a tab icon drawn into its frame, the transition's
// direction at both ends, the arrow strips and timer on hover, a click on a page, and the
// activity news that replace the pages.
#include "SlideView.h"

#include "LinkRecorder.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "PanelsTest.h"
#include "SlideRouter.h"
#include "SlideViewPage.h"

#include <QApplication>
#include <QEnterEvent>
#include <QJsonArray>
#include <QPropertyAnimation>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Runs a slide view on banner lists that the local server hands out and inspects its tabs, timer
// and transition. openView loads the banners into the model before it builds the view, because the
// first pages come from there. After that the tests call the shift and timeout slots directly or
// send events, so no test waits for the timer to fire. Later news take a second route: the model
// is refilled first, and a signal then makes the view rebuild its pages.
constexpr int kBannerGame = 42;

QJsonObject titledLink(const QString &image, const QString &url, const QString &icon,
                       const QString &title)
{
    return {{"image", image}, {"url", url}, {"title_icon", icon}, {"title", title}};
}

class SlideViewTest : public PanelsTest
{
protected:
    std::unique_ptr<SlideView> openView(const QJsonArray &banners)
    {
        // A non-fatal check, because ASSERT macros only compile in functions that return void.
        EXPECT_TRUE(fetchVariant(kBannerGame, {{"banners", banners}}));
        auto view = std::make_unique<SlideView>(kBannerGame, main);
        place(view.get(), {400, 225});
        return view;
    }

    QJsonArray pages(int count)
    {
        QJsonArray banners;
        // The blank in each page address is needed by the click test, which compares the encoded
        // link with the decoded path.
        for (int i = 0; i < count; ++i)
            banners.append(titledLink(staticUrl("42/banner-second-42.png"),
                                      staticUrl(QStringLiteral("42/banner %1.html").arg(i)), "",
                                      QStringLiteral("Page %1").arg(i)));
        return banners;
    }

    // Start and end rectangle of the current slide; the view must already have a transition, since
    // the pointer is dereferenced.
    static std::pair<QRect, QRect> path(const SlideView &view)
    {
        return {view.transition()->startValue().toRect(), view.transition()->endValue().toRect()};
    }
};

TEST_F(SlideViewTest, OnlyBannersWithAPictureAndNotBothTitleAndIconGetAPage)
{
    // The first two entries are dropped, one for its empty image and one for having both title and
    // icon. The other two become tabs 0 and 1, and the icon-only one has an empty tab text.
    const QJsonArray banners{
        titledLink("", staticUrl("a.html"), "", "No picture"),
        titledLink(staticUrl("42/banner-second-42.png"), staticUrl("b.html"),
                   staticUrl("42/social-k1-icon.png"), "Both"),
        titledLink(staticUrl("42/banner-second-42.png"), staticUrl("c.html"), "", "A title"),
        titledLink(staticUrl("42/banner-third-42.png"), staticUrl("d.html"),
                   staticUrl("42/social-k2-icon.png"), ""),
    };
    auto view = openView(banners);
    ASSERT_EQ(view->tabWidget()->count(), 2);
    EXPECT_EQ(view->tabWidget()->tabText(0), "A title");
    EXPECT_EQ(view->tabWidget()->tabText(1), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->tabWidget()->tabIcon(1).isNull(); }, kWaitMs));
    // A 160 x 48 frame centred in 200 x 72 starts at x = (200 - 160) / 2 = 20 and y = (72 - 48) /
    // 2 = 12. So (10, 6) lies outside, (21, 13) just inside the corner and (100, 36) in the
    // middle.
    const QImage icon = view->tabWidget()->tabIcon(1).pixmap(200, 72).toImage();
    EXPECT_EQ(icon.size(), QSize(200, 72));
    EXPECT_EQ(icon.pixelColor(10, 6).alpha(), 0) << "outside the 160 x 48 frame";
    EXPECT_EQ(icon.pixelColor(100, 36).alpha(), 255);
    EXPECT_EQ(icon.pixelColor(21, 13).alpha(), 255);
    EXPECT_TRUE(shot(view.get(), QStringLiteral("slide-view-tab-icons")));
}

TEST_F(SlideViewTest, TheTransitionRunsForwardToTheLastAndBackwardToTheFirst)
{
    auto one = openView(pages(1));
    one->onShift(1);
    one->onSlideTimeout();
    EXPECT_EQ(one->transition(), nullptr) << "one banner never slides";

    auto view = openView(pages(3));
    const int w = view->tabWidget()->widget(0)->width();
    const int h = view->tabWidget()->widget(0)->height();
    // onShift(0) steps back and wraps from page 0 to 2, yet the slide runs forward: its direction
    // follows the page indexes, not the arrow. For w = 400 the rectangle goes from x 0, width 400
    // to x -400, width 800. The step from 2 to 0 below plays the same path in reverse.
    view->onShift(0);
    EXPECT_EQ(view->tabWidget()->currentIndex(), 2);
    ASSERT_NE(view->transition(), nullptr);
    EXPECT_EQ(path(*view), std::make_pair(QRect(0, 0, w, h), QRect(-w, 0, 2 * w, h)));
    view->onShift(1);
    EXPECT_EQ(view->tabWidget()->currentIndex(), 0);
    EXPECT_EQ(path(*view), std::make_pair(QRect(-w, 0, 2 * w, h), QRect(0, 0, w, h)));
}

TEST_F(SlideViewTest, HoverShowsTheStripsAndHoldsThePageAndHiddenTicksDoNothing)
{
    auto view = openView(pages(3));
    EXPECT_TRUE(view->slideTimer()->isActive());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent() delivers synchronously, so the strips and the timer can be checked on the next
    // line.
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(view->leftRouter()->isVisible());
    EXPECT_TRUE(view->rightRouter()->isVisible());
    EXPECT_FALSE(view->slideTimer()->isActive());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_TRUE(view->leftRouter()->isHidden());
    EXPECT_TRUE(view->slideTimer()->isActive());
    EXPECT_EQ(view->slideTimer()->interval(), 4000);

    view->onSlideTimeout();
    EXPECT_EQ(view->tabWidget()->currentIndex(), 1);
    view->hide();
    // The slot is called by hand after hiding, so it is the slot itself that must ignore the tick,
    // whether or not the timer still runs.
    view->onSlideTimeout();
    EXPECT_EQ(view->tabWidget()->currentIndex(), 1) << "ticks while hidden do nothing";
}

TEST_F(SlideViewTest, AClickOpensTheLinkAndReportsItsDecodedPath)
{
    enableUsageEvents();
    auto view = openView(pages(2));
    server->clear();
    LinkRecorder links;
    QTest::mouseClick(view->tabWidget()->widget(0), Qt::LeftButton);
    // Tolerant parsing encodes the blank in the address as %20; the usage event must carry the
    // path with the plain blank instead.
    EXPECT_EQ(links.urls(), QList<QUrl>{QUrl(staticUrl("42/banner 0.html"), QUrl::TolerantMode)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !usageEvents().isEmpty(); }, kWaitMs));
    const QByteArray event = QJsonDocument(usageEvents().first()).toJson();
    EXPECT_TRUE(event.contains("game_banner_click")) << event.toStdString();
    EXPECT_TRUE(event.contains("/static/42/banner 0.html")) << event.toStdString();
}

TEST_F(SlideViewTest, ActivityNewsReplaceThePagesUnlessTheyAreEmpty)
{
    auto view = openView(pages(2));
    // Only loads the list into the model; the view is expected to change when the signal is
    // emitted, so each step below does both, in this order.
    const auto news = [&](const QJsonArray &banners) {
        scriptData("/app/v1/game_library/app/activity_news", {{"banners", banners}});
        bool fetched = false;
        games()->getGameLibraryAppActivityNews(
            kBannerGame, [&](ModelResult, AppActivityNewsData) { fetched = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return fetched; }, kWaitMs));
    };
    news({});
    emit games()->sigUpdateAppActivityNews(kBannerGame);
    EXPECT_EQ(view->tabWidget()->count(), 2) << "an empty list keeps the pages";

    news(pages(3));
    // The three new pages are already in the model here, so a count of 2 shows that the id was
    // filtered out and not that data was lacking.
    emit games()->sigUpdateAppActivityNews(12);
    EXPECT_EQ(view->tabWidget()->count(), 2) << "another game's news";
    // The largest int is no id of this view's game, but the view must accept it as it would 42.
    emit games()->sigUpdateAppActivityNews(2147483647);
    EXPECT_EQ(view->tabWidget()->count(), 3);
    EXPECT_TRUE(view->slideTimer()->isActive());
    EXPECT_EQ(view->transition(), nullptr) << "the first page after a refill shows at once";
}

} // namespace
