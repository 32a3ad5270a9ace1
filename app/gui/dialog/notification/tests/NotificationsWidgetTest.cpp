// The notification list over the notifications model and the local server: what it shows of the
// cache, arrivals above and below, paging at the end of the list with its loading animation, the
// placeholder's states and retry, sign-out, and the game switches that pushes ask for.
#include "KivLottieLabel.h"
#include "KivMessageDigest.h"
#include "KivNotificationsWidget.h"
#include "KivSpecialWidget.h"
#include "MainWindow.h"
#include "MyGamesModel.h"
#include "NotificationViewTest.h"
#include "NotificationsModel.h"
#include "QtPrinters.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <limits>

namespace {

// The cases drive the list in two ways. A fetch before the list is built tests what it takes from
// the model's cache; a fetch or a hand-emitted model signal afterwards tests how it reacts while
// shown.
class NotificationsWidgetTest : public NotificationViewTest
{
protected:
    std::shared_ptr<NotificationsModel> model() const
    {
        return ModelProvider::getModel<NotificationsModel>();
    }

    // The ids of the cards, top to bottom.
    static QList<int> cardIds(const KivNotificationsWidget &list)
    {
        QList<int> ids;
        // The layout also holds items that are not cards, such as the placeholder; the cast gives
        // null for those and they are skipped.
        for (int i = 0; i < list.listLayout()->count(); ++i) {
            if (auto *card = qobject_cast<KivMessageDigest *>(list.listLayout()->itemAt(i)->widget()))
                ids << card->property("MSG_ID").toInt();
        }
        return ids;
    }
    static bool showsPlaceholder(const KivNotificationsWidget &list, int state)
    {
        // All three conditions are needed: the placeholder object outlives its place in the
        // layout, where indexOf gives -1 while cards are shown, and it keeps its state then.
        return list.listLayout()->indexOf(list.specialWidget()) >= 0 && list.specialWidget()->isVisible()
               && list.specialWidget()->state() == state;
    }
    // A scripted list reply through the model; waits for its callback.
    bool fetchScripted(const DevServer::Reply &reply, int page = 1, int size = 10)
    {
        // The script must be in place before the request goes out, or the server would answer from
        // its catalogue.
        server->script("GET", kMessages, reply);
        return fetchPage(page, size);
    }
    // Scrolls the shown list to its end.
    static void scrollToEnd(KivNotificationsWidget &list)
    {
        QScrollBar *bar = list.scrollArea()->verticalScrollBar();
        // Pending layout work has to run first, as the bar's maximum is out of date until the new
        // cards are laid out.
        QCoreApplication::processEvents();
        bar->setValue(bar->maximum());
    }
};

} // namespace

TEST_F(NotificationsWidgetTest, AnEmptyCacheShowsTheEmptyPlaceholderWithoutScrollBar)
{
    KivNotificationsWidget list;
    list.show();
    EXPECT_EQ(list.size(), QSize(638, 496));
    EXPECT_TRUE(cardIds(list).isEmpty());
    EXPECT_TRUE(showsPlaceholder(list, KivSpecialWidget::Empty));
    EXPECT_FALSE(list.scrollArea()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(list.loadingLabel()->isVisible());
    auto *text = list.findChild<QLabel *>("emptyDigestDesc");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "No message");
    EXPECT_TRUE(saveShot(&list, "KivNotificationsWidget_empty"));
}

TEST_F(NotificationsWidgetTest, OnlyListSceneNotificationsShowNewestFirst)
{
    ASSERT_TRUE(fetchPage(1, 40));
    // The expected ids are taken from the cache in the model's own order, so the test checks the
    // scene filter and the order without fixing the catalogue's ids.
    QList<int> expected;
    for (const auto &entry : model()->getOlderNotifications(std::numeric_limits<int>::max()).notifications) {
        const auto &scenes = entry.second.show_scene;
        if (std::find(scenes.begin(), scenes.end(), 1) != scenes.end())
            expected << entry.first;
    }
    // Enough cards to overflow the view, which the scroll bar check below relies on.
    ASSERT_GE(expected.size(), 20);
    KivNotificationsWidget list;
    list.show();
    EXPECT_EQ(cardIds(list), expected);
    EXPECT_FALSE(cardIds(list).contains(110)) << "a pop-up-only notification";
    EXPECT_EQ(list.listLayout()->indexOf(list.specialWidget()), -1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.scrollArea()->verticalScrollBar()->isVisible());
    EXPECT_TRUE(saveShot(&list, "KivNotificationsWidget_cards"));
}

TEST_F(NotificationsWidgetTest, ArrivalsGoAboveTheFirstAndBelowTheLastCard)
{
    ASSERT_TRUE(fetchScripted(apiReply(200, listReply({10, 11, 12}))));
    KivNotificationsWidget list;
    list.show();
    ASSERT_EQ(cardIds(list), (QList<int>{12, 11, 10}));
    // The reply mixes newer and older ids out of order: 14 and 13 must land above 12, and 6 and 5
    // below 10.
    ASSERT_TRUE(fetchScripted(apiReply(200, listReply({5, 13, 6, 14}))));
    EXPECT_EQ(cardIds(list), (QList<int>{14, 13, 12, 11, 10, 6, 5}));
    // Ids 15 and 16 would go on top by age; scene 2 alone keeps them out.
    ASSERT_TRUE(fetchScripted(apiReply(200, listReply({15, 16}, {2}))));
    EXPECT_EQ(cardIds(list), (QList<int>{14, 13, 12, 11, 10, 6, 5})) << "pop-up only";
}

TEST_F(NotificationsWidgetTest, TheEndOfTheListAsksForTheNextPageOnlyWhenItShould)
{
    ASSERT_TRUE(fetchScripted(apiReply(200, listReply({1, 2, 3, 4, 5, 6, 7, 8}))));
    KivNotificationsWidget list;
    list.show();
    ASSERT_EQ(cardIds(list).size(), 8);
    KivNotificationsWidgetViewModel *viewModel = list.viewModel();
    QScrollBar *bar = list.scrollArea()->verticalScrollBar();
    QCoreApplication::processEvents();
    ASSERT_GT(bar->maximum(), 0);

    // The flag is set until a reply brings notifications.
    ASSERT_TRUE(viewModel->isStopped());
    // Drops the fetch that filled the cache, so the log shows just what scrolling asks for.
    server->clear();
    scrollToEnd(list);
    // Gives an unwanted request time to reach the server; without this the empty log would prove
    // nothing.
    settle();
    EXPECT_FALSE(list.loadingLabel()->isVisible());
    EXPECT_TRUE(listRequests().isEmpty());

    // A scroll bar signals only a change of value, so it must leave the end before a later scroll
    // to the end can be noticed.
    bar->setValue(0);
    // Emitted by hand to clear the flag without a request; the cache and the eight cards stay as
    // they are.
    emit model()->sigMessageDigest();
    ASSERT_FALSE(viewModel->isStopped());
    // The slot is called directly with one less than the maximum, to pin down that the exact end
    // is required.
    viewModel->onSlideToBottom(bar->maximum() - 1);
    settle();
    EXPECT_TRUE(listRequests().isEmpty()) << "below the maximum";
    EXPECT_FALSE(list.loadingLabel()->isVisible());

    // The end of the list with the flag clear: the page after the eight, while loading shows.
    server->script("GET", kMessages, apiReply(200, listReply({})));
    // The spy has to exist before the scroll that leads to the signal.
    QSignalSpy empty(model().get(), &NotificationsModel::sigEmptyOnDigestMessage);
    scrollToEnd(list);
    // Checked before the event loop runs again, so the reply cannot have hidden the animation yet.
    EXPECT_TRUE(list.loadingLabel()->isVisible());
    EXPECT_FALSE(list.loadingLabel()->isStopped());
    EXPECT_TRUE(saveShot(&list, "KivNotificationsWidget_loading"));
    ASSERT_TRUE(waitUntil([&] { return empty.count() == 1; }));
    EXPECT_EQ(listRequests(), QStringList{"1/20"});

    // The empty reply: flag set, animation hidden, the cards kept.
    EXPECT_TRUE(viewModel->isStopped());
    EXPECT_FALSE(list.loadingLabel()->isVisible());
    EXPECT_TRUE(list.loadingLabel()->isStopped());
    EXPECT_EQ(cardIds(list).size(), 8);
    // The placeholder has kept the state it started with; an empty further page does not touch it.
    EXPECT_EQ(list.specialWidget()->state(), KivSpecialWidget::Empty);
    server->clear();
    bar->setValue(0);
    scrollToEnd(list);
    settle();
    EXPECT_TRUE(listRequests().isEmpty()) << "the flag is set again";
}

TEST_F(NotificationsWidgetTest, AClearingEmptySignalRemovesTheCards)
{
    ASSERT_TRUE(fetchScripted(apiReply(200, listReply({1, 2, 3}))));
    KivNotificationsWidget list;
    list.show();
    // The QPointer turns null once the card is destroyed. No event loop runs between the signal
    // and the check, so the cards must be deleted at once and not by deleteLater.
    QPointer<QWidget> card = list.listLayout()->itemAt(0)->widget();
    emit model()->sigEmptyOnDigestMessage(true);
    EXPECT_TRUE(card.isNull());
    EXPECT_TRUE(cardIds(list).isEmpty());
    EXPECT_TRUE(showsPlaceholder(list, KivSpecialWidget::Empty));
    EXPECT_TRUE(list.viewModel()->isStopped());
}

TEST_F(NotificationsWidgetTest, AFailedFurtherPageEndsTheLoadingAndIsAskedForAgain)
{
    ASSERT_TRUE(fetchScripted(apiReply(200, listReply({1, 2, 3, 4, 5, 6, 7, 8}))));
    KivNotificationsWidget list;
    list.show();
    // Clears the stop flag, as the list was built after the fetch and has seen no arrival.
    emit model()->sigMessageDigest();
    QScrollBar *bar = list.scrollArea()->verticalScrollBar();
    server->clear();
    server->script("GET", kMessages, apiReply(1000));
    QSignalSpy failed(model().get(), &NotificationsModel::sigFailedOnDigestMessage);
    scrollToEnd(list);
    EXPECT_TRUE(list.loadingLabel()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));
    EXPECT_FALSE(list.loadingLabel()->isVisible());
    EXPECT_TRUE(list.loadingLabel()->isStopped());
    EXPECT_EQ(cardIds(list).size(), 8);
    // Unlike an empty reply, a failure leaves the flag clear, which is what lets the next scroll
    // ask again.
    EXPECT_FALSE(list.viewModel()->isStopped());

    server->script("GET", kMessages, apiReply(200, listReply({})));
    QSignalSpy empty(model().get(), &NotificationsModel::sigEmptyOnDigestMessage);
    bar->setValue(0);
    scrollToEnd(list);
    ASSERT_TRUE(waitUntil([&] { return empty.count() == 1; }));
    // The log was not cleared in between: the failed page and its repeat are the same one, so a
    // failure does not move the paging on.
    EXPECT_EQ(listRequests(), (QStringList{"1/20", "1/20"}));
}

TEST_F(NotificationsWidgetTest, AFailedFirstPageShowsFailedAndTheRetryLoadsTheCards)
{
    KivNotificationsWidget list;
    list.show();
    // The list is already shown with no cards, so the failure arrives by signal and takes over the
    // placeholder.
    ASSERT_TRUE(fetchScripted(apiReply(1000)));
    ASSERT_TRUE(showsPlaceholder(list, KivSpecialWidget::Failed));
    auto *text = list.findChild<QLabel *>("failDigestDesc");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "Failed to load");
    EXPECT_TRUE(saveShot(&list, "KivNotificationsWidget_failed"));

    // Removes the failed request from the log, leaving the retry's alone to be counted.
    server->clear();
    QPushButton *retry = nullptr;
    for (QPushButton *button : list.findChildren<QPushButton *>()) {
        if (button->text() == "Retry")
            retry = button;
    }
    ASSERT_TRUE(retry);
    QSignalSpy digest(model().get(), &NotificationsModel::sigMessageDigest);
    retry->click();
    // Both waits are needed: the blank state and the model's signal are separate signs that the
    // retry worked, and the cards are counted after both.
    ASSERT_TRUE(waitUntil([&] { return list.specialWidget()->state() == KivSpecialWidget::Blank; }));
    ASSERT_TRUE(waitUntil([&] { return digest.count() == 1; }));
    EXPECT_EQ(listRequests(), QStringList{"1/10"});
    // Ten were asked for and one is left out by its scene, which gives nine.
    EXPECT_EQ(cardIds(list).size(), 9) << "the catalogue's first page but its pop-up-only one";
    EXPECT_EQ(list.listLayout()->indexOf(list.specialWidget()), -1);
}

TEST_F(NotificationsWidgetTest, ThePlaceholderRebuildsOnlyForANewState)
{
    KivSpecialWidget placeholder;
    ASSERT_EQ(placeholder.state(), KivSpecialWidget::Empty);
    // The children are compared by address, so a rebuild with equal contents would still be
    // noticed.
    const QList<QWidget *> before = placeholder.findChildren<QWidget *>();
    placeholder.setState(KivSpecialWidget::Empty);
    EXPECT_EQ(placeholder.findChildren<QWidget *>(), before);

    placeholder.setState(KivSpecialWidget::Failed);
    EXPECT_TRUE(placeholder.findChild<QLabel *>("failDigestDesc"));
    placeholder.setState(KivSpecialWidget::Empty);
    EXPECT_TRUE(placeholder.findChild<QLabel *>("emptyDigestDesc"));
    // The old state's widgets must be gone as soon as setState returns, since no events are
    // processed here.
    EXPECT_FALSE(placeholder.findChild<QLabel *>("failDigestDesc"));
    EXPECT_FALSE(placeholder.findChild<QPushButton *>());
    placeholder.setState(KivSpecialWidget::Blank);
    EXPECT_FALSE(placeholder.findChild<QLabel *>());
}

TEST_F(NotificationsWidgetTest, SignOutEmptiesTheList)
{
    ASSERT_TRUE(fetchScripted(apiReply(200, listReply({1, 2, 3}))));
    KivNotificationsWidget list;
    list.show();
    ASSERT_EQ(cardIds(list).size(), 3);
    // Emits the model's signal instead of signing out on the server; the list and the
    // notifications cache must both react before the emit returns.
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_TRUE(cardIds(list).isEmpty());
    EXPECT_TRUE(showsPlaceholder(list, KivSpecialWidget::Empty));
    EXPECT_TRUE(model()->getOlderNotifications(std::numeric_limits<int>::max()).notifications.empty());
}

TEST_F(NotificationsWidgetTest, APushedGameIsSwitchedTo)
{
    MainWindow *main = showMainWindow();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Makes 207 a member of the group whose main game is 206, which the second row depends on.
    repository->setGameInfo(207, QStringLiteral(R"({"app_id":207,"group_main_app_id":206})"));
    // The list is built but not shown: a push has to be handled while the list is hidden.
    KivNotificationsWidget list;
    struct Row
    {
        const char *name;
        int gameId;
        bool minimised;
        QList<int> switched;   // games switched to
        QList<int> branchOf;   // (main, member) of the branch signal
    };
    // Each row starts from game 12. A push for 12 switches nothing but restores the window; 207
    // switches to its main game 206 and signals the branch (206, 207); 13 has no group here and is
    // switched to directly.
    const Row rows[] = {
        {"the last game, minimised", 12, true, {}, {}},
        {"a group member", 207, false, {206}, {206, 207}},
        {"a plain game", 13, false, {13}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Goes back to game 12 before the spies are made, so that this switch is not counted as
        // the push's.
        games->switchGame(12);
        if (row.minimised)
            main->showMinimized();
        QSignalSpy switched(games.get(), &MyGamesModel::sigSwitchGame);
        QSignalSpy branch(games.get(), &MyGamesModel::sigGameBranchSwitched);
        emit games->sigSwitchGameFromPush(row.gameId);
        EXPECT_FALSE(main->isMinimized());
        QList<int> ids;
        for (const QList<QVariant> &call : switched)
            ids << call.at(0).toInt();
        EXPECT_EQ(ids, row.switched);
        if (row.branchOf.isEmpty()) {
            EXPECT_EQ(branch.count(), 0);
        } else {
            // Asserted, not expected, because the lines below read the first call and there must
            // be one.
            ASSERT_EQ(branch.count(), 1);
            EXPECT_EQ(branch.at(0).at(0).toInt(), row.branchOf[0]);
            EXPECT_EQ(branch.at(0).at(1).toInt(), row.branchOf[1]);
            EXPECT_FALSE(branch.at(0).at(2).toBool());
        }
    }
}
