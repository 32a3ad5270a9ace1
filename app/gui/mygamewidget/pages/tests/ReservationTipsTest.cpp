// The reservation tips of a page: created by the strip's first point for a requested game, moved
// by the next, none for a negative point or a game not asked for, hidden while rolled up.
#include "PagesTest.h"

#include "ReservationTips.h"

#include "ArrowTip.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

// Two different ids let a case check that a point or a close for one game leaves the other's tip
// alone.
constexpr int kReserved = 60;
constexpr int kOther = 69;

// Runs each case on a fresh host page with the page unrolled. The cases play the strip's part
// themselves: they watch the model for position requests and answer them with stripAnswers.
class ReservationTipsTest : public PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        page = darkHost();
        games()->setRolledUp(false);
    }
    void TearDown() override
    {
        games()->setRolledUp(false);
        notifications()->setReserved(kReserved, false);
        notifications()->setReserved(kOther, false);
        // The page goes while the base fixture is still up, since the base teardown follows on the
        // next line.
        page.reset();
        PagesTest::TearDown();
    }

    static std::shared_ptr<NotificationsModel> notifications()
    {
        return ModelProvider::getModel<NotificationsModel>();
    }
    static void stripAnswers(const QPoint &point, int gameId)
    {
        // The signal is emitted from the test itself, and the cases check the tip on the very next
        // line, so they count on the point being handled before this call returns.
        emit notifications()->sigBuildTips(point, gameId);
    }
    // The games whose tip positions the page asked for, in order.
    static QList<int> asked(const QSignalSpy &spy, QWidget *page)
    {
        QList<int> ids;
        for (const QList<QVariant> &arguments : spy) {
            // The request carries the asking page first and the game id second. EXPECT is used
            // because an ASSERT cannot return from a function that has a result.
            EXPECT_EQ(arguments.at(0).value<QWidget *>(), page);
            ids << arguments.at(1).toInt();
        }
        return ids;
    }

    std::unique_ptr<QWidget> page;
};

TEST_F(ReservationTipsTest, FirstPointCreatesTheTipAndTheNextMovesIt)
{
    ReservationTips tips(page.get());
    // A spy records only what is emitted after its construction, so it has to exist before
    // createOrClose sends the request.
    QSignalSpy requests(notifications().get(), &NotificationsModel::sigGetTipsPosition);
    tips.createOrClose(kReserved, true);
    EXPECT_EQ(asked(requests, page.get()), QList<int>{kReserved});
    EXPECT_EQ(tips.tip(kReserved), nullptr) << "no point yet";

    // Each of these two points is negative in one coordinate only, which shows that either one is
    // enough to refuse it.
    stripAnswers({-1, 40}, kReserved);
    stripAnswers({120, -40}, kReserved);
    EXPECT_EQ(tips.tip(kReserved), nullptr) << "a strip entry not shown places nothing";
    stripAnswers({120, 40}, kOther);
    EXPECT_EQ(tips.tip(kOther), nullptr) << "not asked for";

    stripAnswers({120, 40}, kReserved);
    ArrowTip *tip = tips.tip(kReserved);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parentWidget(), page.get());
    // The point is the tip's top left corner in the page's coordinates, because the tip is a child
    // of the page.
    EXPECT_EQ(tip->geometry(), QRect(120, 40, 137, 32));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->textLabel()->text(), "Your game is out");
    EXPECT_TRUE(shot(page.get(), "ReservationTip"));

    // The pointer comparison proves that the second point moves the same tip and does not build
    // another.
    stripAnswers({300, 10}, kReserved);
    EXPECT_EQ(tips.tip(kReserved), tip);
    EXPECT_EQ(tip->pos(), QPoint(300, 10));
    stripAnswers({-50, -40}, kReserved);
    EXPECT_EQ(tip->pos(), QPoint(300, 10)) << "a negative point leaves the tip where it is";
}

TEST_F(ReservationTipsTest, TipTextFitsItsBubbleInBothLanguages)
{
    for (const char *language : {"zh_Hans", "en"}) {
        SCOPED_TRACE(language);
        useLanguage(QString::fromLatin1(language));
        // A new object per round makes the tip, and so its text, after the language was switched.
        ReservationTips tips(page.get());
        tips.createOrClose(kReserved, true);
        stripAnswers({10, 10}, kReserved);
        ASSERT_NE(tips.tip(kReserved), nullptr);
        QLabel *label = tips.tip(kReserved)->textLabel();
        // A missing translation would show as the bare key, which could fit the bubble and pass
        // the width check below.
        EXPECT_NE(label->text(), "reserved-has-launched");
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << label->text().toStdString();
    }
}

TEST_F(ReservationTipsTest, TipsHideWhileRolledUpOrByThePagesRule)
{
    // The first two rows take the answer from the rolled-up state; the last two use a fixed rule
    // that ignores it.
    struct Case
    {
        const char *name;
        bool rolledUp;
        ReservationTips::VisibleRule rule;
        bool visible;
    };
    const Case cases[] = {
        {"unrolled", false, &ReservationTips::whileUnrolled, true},
        {"rolled-up", true, &ReservationTips::whileUnrolled, false},
        {"page-rule-hides", false, [] { return false; }, false},
        {"page-rule-shows-rolled-up", true, [] { return true; }, true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        games()->setRolledUp(row.rolledUp);
        ReservationTips tips(page.get(), row.rule);
        tips.createOrClose(kReserved, true);
        stripAnswers({10, 10}, kReserved);
        ASSERT_NE(tips.tip(kReserved), nullptr);
        EXPECT_EQ(tips.tip(kReserved)->isVisible(), row.visible);
        // Flipping the state after the tip exists separates the rules: "unrolled" goes from shown
        // to hidden, while the two fixed rules keep their answer. The next point is what makes the
        // tip ask its rule again.
        games()->setRolledUp(!row.rolledUp);
        stripAnswers({20, 10}, kReserved);
        EXPECT_EQ(tips.tip(kReserved)->isVisible(), row.rule()) << "revised at every placement";
    }
}

TEST_F(ReservationTipsTest, ShowOrHideAndReviseAskForTheReservedGames)
{
    // The reservations have to be in the model before createForReservations, which asks for a
    // position for each of them.
    notifications()->setReserved(kReserved, true);
    notifications()->setReserved(kOther, true);
    ReservationTips tips(page.get());
    QSignalSpy requests(notifications().get(), &NotificationsModel::sigGetTipsPosition);
    tips.showOrHide(true);
    EXPECT_TRUE(requests.isEmpty()) << "no tip yet";

    tips.createForReservations();
    EXPECT_EQ(asked(requests, page.get()), (QList<int>{kReserved, kOther}));
    stripAnswers({10, 10}, kReserved);
    stripAnswers({60, 10}, kOther);
    ASSERT_TRUE(tips.tip(kReserved) && tips.tip(kOther));

    tips.showOrHide(false);
    EXPECT_FALSE(tips.tip(kReserved)->isVisible());
    EXPECT_FALSE(tips.tip(kOther)->isVisible());
    // Forgets the requests of createForReservations, so the check below sees only those sent by
    // showOrHide(true).
    requests.clear();
    EXPECT_TRUE(tips.revisionPending());
    tips.showOrHide(true);
    EXPECT_EQ(asked(requests, page.get()), (QList<int>{kReserved, kOther}));
    EXPECT_FALSE(tips.revisionPending());
    // Only game 60 gets its answer, so the tip of game 69 stays hidden: each tip comes back with
    // its own point.
    stripAnswers({10, 10}, kReserved);
    EXPECT_TRUE(tips.tip(kReserved)->isVisible()) << "back through the position reply";
    EXPECT_FALSE(tips.tip(kOther)->isVisible());
}

TEST_F(ReservationTipsTest, ClosedTipIsGoneAndNotPlacedAgain)
{
    ReservationTips tips(page.get());
    tips.createOrClose(kReserved, true);
    stripAnswers({10, 10}, kReserved);
    // The guarded pointer turns null when the tip is deleted, so the check after the close can
    // read it; a raw pointer would dangle there.
    QPointer<ArrowTip> tip = tips.tip(kReserved);
    ASSERT_TRUE(tip);
    tip->hide();
    QSignalSpy requests(notifications().get(), &NotificationsModel::sigGetTipsPosition);
    tips.createOrClose(kReserved, true);
    EXPECT_TRUE(tip->isVisible()) << "an existing tip is shown again";
    EXPECT_TRUE(requests.isEmpty());

    tips.createOrClose(kReserved, false);
    EXPECT_EQ(tips.tip(kReserved), nullptr);
    // A deferred delete waits for the event loop, which does not run in this case, so it is
    // delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tip);
    stripAnswers({10, 10}, kReserved);
    EXPECT_EQ(tips.tip(kReserved), nullptr) << "a closed tip's game no longer takes positions";
    tips.createOrClose(kOther, false);
    EXPECT_TRUE(requests.isEmpty()) << "closing a game without a tip asks nothing";
}

} // namespace
