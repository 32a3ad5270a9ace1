// The news panel: its height by tabs and rows, repeated captions and headlines, elided titles,
// dates, what a click does (student verification, sign-in, web links only, the football title's
// usage event) and which updates it follows.
#include "news/KivNewsWidget.h"

#include "news/KivNewsItemWidget.h"
#include "KivTextEdit.h"
#include "LinkRecorder.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "PanelsTest.h"
#include "UserSessionModel.h"
#include "svgbutton/GamePageButtons.h"
#include "svgbutton/KivBasePushButton.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

constexpr int kNewsGame = 42;   // three tabs, one caption twice, one headline twice
constexpr int kFootball = 61;   // one tab; reports opened news

// Makes rows with ids counting up from firstId, so tab("B", 10, 2) holds 10 and 11. All headlines
// have the same text, and rows are told apart by id and address. The 2 is the action type and the
// 0 the release time, as in the scripted JSON of the last test.
NewsTab tab(const char *name, int firstId, int rows)
{
    NewsTab t;
    t.tab_name = name;
    t.more_url = "https://example.com/more";
    for (int i = 0; i < rows; ++i)
        t.tops.push_back({firstId + i, "Headline", "https://example.com/" + std::to_string(i), 2,
                          0});
    return t;
}

class NewsPanelTest : public PanelsTest
{
protected:
    void SetUp() override
    {
        // The zone is fixed before the base SetUp opens the window, so dates do not depend on the
        // machine. tzset makes the C library take up the changed variable.
        qputenv("TZ", "UTC");
        tzset();
        PanelsTest::SetUp();
    }

    std::unique_ptr<KivNewsWidget> openNews(int gameId)
    {
        auto panel = std::make_unique<KivNewsWidget>(main, paramsOf(gameId));
        // Just the width is fixed. The height passed to place is the one the panel chose itself,
        // which the height tests rely on.
        panel->setFixedWidth(400);
        place(panel.get(), {400, panel->height()});
        return panel;
    }

    // The index in this list is used as the row's position from the top. The pointers belong to
    // the panel, so take the list again after updateNews instead of keeping an old one.
    static QList<KivNewsItemWidget *> rows(const KivNewsWidget &panel, int tabIndex)
    {
        return panel.tabWidget()->widget(tabIndex)->findChildren<KivNewsItemWidget *>();
    }

    static QList<int> ids(const KivNewsWidget &panel, int tabIndex)
    {
        QList<int> list;
        for (const KivNewsItemWidget *row : rows(panel, tabIndex))
            list << row->item().id;
        return list;
    }
};

TEST_F(NewsPanelTest, TheHeightFollowsTheTabsAndTheRows)
{
    auto panel = openNews(kFootball);
    struct Case
    {
        const char *name;
        std::vector<NewsTab> tabs;
        int height;
        bool bar;
    };
    // One tab needs 60 + 26 per row, counting three rows at most: 86, 112, 138, and still 138 for
    // five. With the bar it is 96 + 26 per row of the longest tab, so two rows give 148. In the
    // last case the second "A" is dropped and its three rows do not count, which leaves 96 + 26 =
    // 122.
    const Case cases[] = {
        {"one tab, one row", {tab("A", 1, 1)}, 86, false},
        {"one tab, two rows", {tab("A", 1, 2)}, 112, false},
        {"one tab, three rows", {tab("A", 1, 3)}, 138, false},
        {"one tab, five rows", {tab("A", 1, 5)}, 138, false},
        {"two tabs", {tab("A", 1, 2), tab("B", 10, 1)}, 96 + 2 * 26, true},
        {"a repeated caption keeps the bar", {tab("A", 1, 1), tab("A", 10, 3)}, 96 + 26, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One panel goes through all the cases, so it also has to shrink again, from 148 to 122
        // between the last two.
        panel->updateNews(c.tabs);
        EXPECT_EQ(panel->height(), c.height);
        EXPECT_EQ(panel->maximumHeight(), c.height);
        EXPECT_EQ(panel->tabWidget()->tabBar()->isVisibleTo(panel.get()), c.bar);
    }
    panel->updateNews({tab("A", 1, 5)});
    EXPECT_EQ(rows(*panel, 0).size(), 5) << "every row is made; three fit";
    // The fifth row starts at 4 * 26 = 104, below the three that fit; rows beyond the third are
    // laid out in sequence, not left out.
    EXPECT_EQ(rows(*panel, 0).last()->y(), 4 * 26);

    // An empty list hides the panel without clearing it, so the tab widget must not be read as the
    // current news while the panel is hidden.
    panel->updateNews({});
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->tabWidget()->count(), 1) << "the old tabs stay";
}

TEST_F(NewsPanelTest, ARepeatedCaptionIsDroppedAndAHeadlineShowsUnderItsFirstTab)
{
    ASSERT_TRUE(fetchGame(kNewsGame));
    auto panel = openNews(kNewsGame);
    // The record has three tabs, and the one repeating a caption gets no page, so the indexes
    // below are those of the remaining two.
    ASSERT_EQ(panel->tabWidget()->count(), 2);
    EXPECT_EQ(panel->tabWidget()->tabText(0), "News");
    EXPECT_EQ(panel->tabWidget()->tabText(1), "Events");
    EXPECT_EQ(ids(*panel, 0), (QList<int>{601, 602}));
    // The headline already listed under the first tab is left out here, which leaves one row. The
    // height still follows the longer first tab.
    EXPECT_EQ(ids(*panel, 1), (QList<int>{603}));
    EXPECT_EQ(panel->height(), 96 + 2 * 26);
    EXPECT_TRUE(shot(panel.get(), QStringLiteral("news-two-tabs")));
}

TEST_F(NewsPanelTest, ALongTitleIsElidedWithItsWholeTextInATip)
{
    auto panel = openNews(kFootball);
    NewsTab news = tab("A", 1, 2);
    news.tops[0].title = "Short";
    news.tops[1].title = std::string(120, 'w');
    panel->updateNews({news});
    const auto made = rows(*panel, 0);
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0]->titleButton()->text(), "Short");
    // This toolTip returns a pointer to the tip object, and a title that fits has none.
    EXPECT_EQ(made[0]->toolTip(), nullptr);
    const QFontMetrics metrics(made[1]->titleButton()->font());
    // The expected text is computed with the button's own font, so the test holds with whatever
    // font is installed. The room is 281 pixels less the width of three dots.
    EXPECT_EQ(made[1]->titleButton()->text(),
              metrics.elidedText(QString(120, 'w'), Qt::ElideRight,
                                 281 - 3 * metrics.horizontalAdvance('.')));
    ASSERT_NE(made[1]->toolTip(), nullptr);
    EXPECT_EQ(made[1]->toolTip()->body()->toPlainText(), QString(120, 'w'));
    EXPECT_TRUE(shot(panel.get(), QStringLiteral("news-one-tab-elided")));
}

TEST_F(NewsPanelTest, DatesReadMonthAndDayInTheSystemZone)
{
    // Zero is treated as a real time, the first of January 1970, and not as a missing date.
    EXPECT_EQ(KivNewsItemWidget::dateText(0, "zh_Hans"), "01/01");
    const int fifthOfMarch = int(QDateTime(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC).toSecsSinceEpoch());
    EXPECT_EQ(KivNewsItemWidget::dateText(fifthOfMarch, "zh_Hans"), "03/05");
    // The language decides the order: the same second reads 03/05 with the month first and 05/03
    // with the day first.
    EXPECT_EQ(KivNewsItemWidget::dateText(fifthOfMarch, "de"), "05/03");
}

TEST_F(NewsPanelTest, ClicksVerifyStudentsOrOpenWebLinksAndTheFootballTitleReportsThem)
{
    ASSERT_TRUE(fetchGame(kNewsGame));
    ASSERT_TRUE(fetchGame(kFootball));
    // Reporting is configured before the first click, since the later check that no event came
    // would mean little with reporting off.
    enableUsageEvents();
    const auto eventNames = [&] {
        QStringList names;
        for (const QJsonObject &event : usageEvents())
            names << event.value("event").toString();
        return names;
    };
    {
        auto news = openNews(kNewsGame);
        QSignalSpy signIn(ModelProvider::getModel<UserSessionModel>().get(),
                          &UserSessionModel::sigRequestUserLogin);
        LinkRecorder links;
        // Signed out, a row with action 1 asks for sign-in once and leaves its own address
        // unopened.
        rows(*news, 0).at(0)->titleButton()->click(); // action 1, signed out
        EXPECT_EQ(signIn.count(), 1);
        EXPECT_TRUE(links.urls().isEmpty());
        rows(*news, 0).at(1)->titleButton()->click();
        news->tabWidget()->widget(0)->findChild<KivGameItemButton *>()->click();
        // The order matters here: the headline's address comes first, then that of the tab's
        // button for more news.
        EXPECT_EQ(links.urls(), (QList<QUrl>{QUrl(staticUrl("42/news/602.html")),
                                             QUrl(staticUrl("42/news/more-news.html"))}));
        news->updateNews({[] {
            NewsTab local = tab("Local", 1, 1);
            local.tops[0].url = "file:///etc/hostname";
            return local;
        }()});
        rows(*news, 0).at(0)->titleButton()->click();
        EXPECT_EQ(links.urls().size(), 2) << "a file address opens nothing";
    }
    // The football title reports each opening; the other game reported none.
    roundTrip();
    // The round trip before this gives an event from the first game's clicks time to reach the
    // server, so its absence is worth checking.
    EXPECT_FALSE(eventNames().contains("football_open_news_url"));
    auto football = openNews(kFootball);
    LinkRecorder links;
    rows(*football, 0).at(0)->titleButton()->click();
    football->tabWidget()->widget(0)->findChild<KivGameItemButton *>()->click();
    EXPECT_EQ(links.urls().size(), 2);
    // Events arrive after the click returns, so their count is polled. Two are due, one for the
    // headline and one for the button for more news.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return eventNames().count("football_open_news_url") == 2; }, kWaitMs))
        << eventNames().join(',').toStdString();
}

TEST_F(NewsPanelTest, ItFollowsUpdatesOfItsOwnGameAndTheActivityNews)
{
    ASSERT_TRUE(fetchGame(kFootball));
    auto panel = openNews(kFootball);
    ASSERT_EQ(ids(*panel, 0), (QList<int>{611, 612}));
    // Replaces the panel's content without touching the model. Whether "Stale" is still there then
    // tells if a signal made the panel read the model again.
    panel->updateNews({tab("Stale", 1, 1)});
    emit games()->sigUpdate(kNewsGame);
    EXPECT_EQ(panel->tabWidget()->tabText(0), "Stale") << "another game changes nothing";
    // This id is not the panel's game either, yet it makes the panel reload its own game's record.
    emit games()->sigUpdate(2147483647);
    EXPECT_EQ(ids(*panel, 0), (QList<int>{611, 612}));

    NewsTab cached = tab("Cached", 700, 2);
    QJsonArray tops;
    for (const NewsTop &top : cached.tops)
        tops.append(QJsonObject{{"id", top.id}, {"title", "Cached headline"}, {"url", "https://example.com"},
                                {"action_type", 2}, {"release_time", 0}});
    scriptData("/app/v1/game_library/app/activity_news",
               {{"activities_and_news_tabs",
                 QJsonArray{QJsonObject{{"tops", tops}, {"more_url", ""}, {"tab_name", "Cached"},
                                        {"tab_title_color", ""}}}}});
    bool fetched = false;
    games()->getGameLibraryAppActivityNews(kFootball,
                                         [&](ModelResult, AppActivityNewsData) { fetched = true; });
    // The signal below is emitted by hand, so the reply must have reached the model first. The
    // panel then has to take the news from there at once, as the checks follow without a wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched; }, kWaitMs));
    emit games()->sigUpdateAppActivityNews(kFootball);
    EXPECT_EQ(panel->tabWidget()->tabText(0), "Cached");
    EXPECT_EQ(ids(*panel, 0), (QList<int>{700, 701}));
}

} // namespace
