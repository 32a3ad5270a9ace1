// The age-rating badges: each hidden until its picture arrives, a 404 kept hidden and bytes that
// are no picture shown empty, every library update loading them again, the age-level picture
// drawn from 88 x 88, and the age-level link taken once and opened only as a web link.
#include "LevelAndContent.h"

#include "IconWidget.h"
#include "KivLabels.h"
#include "LinkRecorder.h"
#include "MyGamesModel.h"
#include "PanelsTest.h"
#include "RectIconButton.h"

#include <QLabel>
#include <QTest>

#include <memory>

namespace {

constexpr int kBadgeGame = 42;      // three badges, an age-level link
constexpr int kNoBadges = 61;       // no address at all
constexpr int kBrokenBadges = 28;   // content bytes that are no picture, a missing level picture

class LevelAndContentTest : public PanelsTest
{
protected:
    // The row is laid out as three 44-pixel labels with two 4-pixel gaps, 3 * 44 + 2 * 4 = 140
    // wide and 56 high. The returned pointer owns the row although main is passed to it, so it
    // goes at the end of the test body, before TearDown closes the client.
    std::unique_ptr<LevelAndContent> openRow(int gameId)
    {
        auto row = std::make_unique<LevelAndContent>(gameId, main);
        place(row.get(), {3 * 44 + 2 * 4, 56});
        return row;
    }

    // Polls while the event loop runs, so picture replies can be handled between two looks.
    // isVisible also depends on the row and the main window being shown, so the row must have gone
    // through place first. A false result means that at least one of the three was still missing
    // after kWaitMs.
    static bool allShown(const LevelAndContent &row)
    {
        return QTest::qWaitFor(
            [&] {
                return row.contentBadge()->isVisible() && row.levelBadge()->isVisible()
                    && row.ageLevelButton()->isVisible();
            },
            kWaitMs);
    }
};

TEST_F(LevelAndContentTest, BadgesStayHiddenUntilTheirPicturesArrive)
{
    ASSERT_TRUE(fetchGame(kBadgeGame));
    auto row = openRow(kBadgeGame);
    // Nothing waits between building the row and these checks, so they see the state before the
    // replies are handled.
    EXPECT_TRUE(row->contentBadge()->isHidden());
    EXPECT_TRUE(row->levelBadge()->isHidden());
    EXPECT_TRUE(row->ageLevelButton()->isHidden());
    ASSERT_TRUE(allShown(*row));
    EXPECT_EQ(row->height(), 56);
    EXPECT_FALSE(row->contentBadge()->label()->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_FALSE(row->levelBadge()->label()->pixmap(Qt::ReturnByValue).isNull());
    // 300 x 300 is drawn from twice the 44 x 56 label, keeping its aspect.
    EXPECT_EQ(row->ageLevelButton()->label()->pixmap(Qt::ReturnByValue).size(), QSize(88, 88));
    // The label keeps its own size while its pixmap is larger. Twice the label is 88 x 112, and a
    // square picture is limited by the width, which gives 88 x 88.
    EXPECT_EQ(row->ageLevelButton()->label()->size(), QSize(44, 56));
    EXPECT_TRUE(shot(row.get(), QStringLiteral("badge-row")));
}

TEST_F(LevelAndContentTest, NoAddressesGiveAnEmptyRowAndBrokenPicturesStayHiddenOrEmpty)
{
    ASSERT_TRUE(fetchGame(kNoBadges));
    ASSERT_TRUE(fetchGame(kBrokenBadges));
    auto empty = openRow(kNoBadges);
    auto broken = openRow(kBrokenBadges);
    // Arrival of the bytes shows the badge, not their decoding, so the wait is for visibility and
    // the null pixmap is checked afterwards.
    ASSERT_TRUE(QTest::qWaitFor([&] { return broken->contentBadge()->isVisible(); }, kWaitMs))
        << "bytes that are no picture still show the badge";
    EXPECT_TRUE(broken->contentBadge()->label()->pixmap(Qt::ReturnByValue).isNull());
    ASSERT_TRUE(served(QStringLiteral("missing/28/grac-level-28.png")));
    // served tells that the 404 left the server, not that the client has handled it. Without this
    // further request and reply, the hidden checks below could pass too early and prove nothing.
    roundTrip();
    EXPECT_TRUE(broken->levelBadge()->isHidden()) << "a 404 keeps the badge hidden";
    EXPECT_TRUE(broken->ageLevelButton()->isHidden());

    // The empty row was built before all the waits above, so a badge that wrongly appeared late
    // would be caught here. The row keeps its height of 56 even with nothing to show.
    EXPECT_EQ(empty->height(), 56);
    EXPECT_TRUE(empty->contentBadge()->isHidden());
    EXPECT_TRUE(empty->levelBadge()->isHidden());
    EXPECT_TRUE(empty->ageLevelButton()->isHidden());
}

TEST_F(LevelAndContentTest, EveryLibraryUpdateLoadsTheBadgesAgainWithTheNewIcon)
{
    ASSERT_TRUE(fetchGame(kBadgeGame));
    auto row = openRow(kBadgeGame);
    ASSERT_TRUE(allShown(*row));

    // Another game's update hides all three until their pictures are back.
    emit games()->sigUpdate(12);
    // No wait stands between the signal and these checks, so the badges must be hidden within the
    // emit itself. That also makes the allShown below meaningful: it cannot pass on the pictures
    // from before the update.
    EXPECT_TRUE(row->contentBadge()->isHidden());
    EXPECT_TRUE(row->levelBadge()->isHidden());
    EXPECT_TRUE(row->ageLevelButton()->isHidden());
    ASSERT_TRUE(allShown(*row));
    EXPECT_EQ(row->ageLevelButton()->label()->pixmap(Qt::ReturnByValue).size(), QSize(88, 88));

    // An icon change is taken at the next update.
    const QJsonObject extend{{"game_server_open_time", 0},
                             {"GRAC_icon", staticUrl("42/grac-level-42.png")},
                             {"GRAC_content_icon", staticUrl("42/grac-content-42.png")}};
    // Members are replaced whole, not merged, so extend_data has to repeat both GRAC addresses.
    // Left out, they would be gone from the record and allShown would wait for badges without a
    // picture.
    ASSERT_TRUE(fetchVariant(kBadgeGame, {{"extend_data", extend},
                                          {"cadpa_age_level_icon", staticUrl("42/main-42.png")},
                                          {"cadpa_age_level_link", staticUrl("42/age-level.html")}}));
    server->clear();
    emit games()->sigUpdate(kBadgeGame);
    ASSERT_TRUE(allShown(*row));
    // The 960 x 540 picture fitted into twice the label.
    EXPECT_EQ(row->ageLevelButton()->label()->pixmap(Qt::ReturnByValue).size(), QSize(88, 49));
}

TEST_F(LevelAndContentTest, TheAgeLevelLinkIsTakenOnceAndOpensOnlyAsAWebLink)
{
    // linkAtBuild is in the record when the row is constructed. linkLater, when given, replaces it
    // in a second fetch while the row already exists. opened is the full list of addresses the
    // click must produce.
    struct Case
    {
        const char *name;
        QString linkAtBuild;
        QString linkLater;
        QList<QUrl> opened;
    };
    const QString page = staticUrl("42/age-level.html");
    const Case cases[] = {
        {"a web link", page, QString(), {QUrl(page)}},
        {"a link added later is not used", QString(), page, {}},
        {"a file link opens nothing", QStringLiteral("file:///etc/hostname"), QString(), {}},
        {"another scheme opens nothing", QStringLiteral("zorvagames://start?app=42"), QString(),
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject extend{{"game_server_open_time", 0}};
        ASSERT_TRUE(fetchVariant(kNoBadges, {{"extend_data", extend},
                                             {"cadpa_age_level_icon", staticUrl("42/age-badge-42.png")},
                                             {"cadpa_age_level_link", c.linkAtBuild}}));
        // A new row is built for each case, since the link under test is the one the record holds
        // at construction.
        auto row = openRow(kNoBadges);
        ASSERT_TRUE(QTest::qWaitFor([&] { return row->ageLevelButton()->isVisible(); }, kWaitMs));
        if (!c.linkLater.isEmpty()) {
            ASSERT_TRUE(fetchVariant(kNoBadges, {{"extend_data", extend},
                                                 {"cadpa_age_level_icon", staticUrl("42/age-badge-42.png")},
                                                 {"cadpa_age_level_link", c.linkLater}}));
            // The row learns of the new record through this signal. Waiting for the button to come
            // back shows that the update was handled, so the click below tests a row that had its
            // chance to take the later link.
            emit games()->sigUpdate(kNoBadges);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return row->ageLevelButton()->isVisible(); }, kWaitMs));
        }
        LinkRecorder links;
        QTest::mouseClick(row->ageLevelButton(), Qt::LeftButton);
        // Whole lists are compared, so a link opened twice fails as well as a wrong or missing
        // one.
        EXPECT_EQ(links.urls(), c.opened);
    }
}

} // namespace
