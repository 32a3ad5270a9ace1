// The add-friend window over the strip: which tab opens, the request pages it asks, the search
// with its debounce, load-more and empty view, the matched part's colour, approving, a failure's
// end of waiting, sign-out, and the own line's copy button.
#include "FriendListModel.h"
#include "MiscModel.h"
#include "QuickUtil.h"
#include "SaveShot.h"
#include "SidebarTestBase.h"
#include "UserSessionModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Drives the real window with key presses and clicks, and plays the server by emitting the Ack
// signals on the models. Signal spies catch the Req signals that go the other way. Most checks
// follow an emit with no wait between, so they also require the models and the view to react
// within that call. Waits are kept for what the scene does later, such as building rows and
// loading pictures.
class AddFriendViewTest : public SidebarTestBase
{
protected:
    void SetUp() override
    {
        SidebarTestBase::SetUp();
        showMainWindow();
        showSidebar();
        dialog = sidebar->rootObject()->findChild<QQuickWindow *>("addFriendDialog");
        ASSERT_TRUE(dialog);
        // Toasts are recorded as kind and text so a test can compare the whole list. The handler
        // captures this fixture.
        QuickUtil::setToastHandler([this](int kind, const QString &text) { toasts << qMakePair(kind, text); });
    }

    void TearDown() override
    {
        // The handler goes first, since it points into this fixture and must not be called once
        // the test object is gone.
        QuickUtil::setToastHandler(nullptr);
        SidebarTestBase::TearDown();
    }

    // The count is set before the window is shown, because the tab and the first request page
    // depend on it. The ASSERTs here leave only this helper; a test that calls it runs on after a
    // failure.
    void open(int pending)
    {
        friends->setFriendRequestCount(pending);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("ownAvatar")->property("loaded").toBool(); }, kViewWait));
        QMetaObject::invokeMethod(dialog, "showDialog");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }

    QQuickItem *part(const char *objectName) const { return findItem(dialog->contentItem(), objectName); }

    // Request ids run on from 9100 and stay unique across pages, while the five user ids 2030 to
    // 2034 repeat. requestPage(30, 30) gives ids 9130 to 9159, starting again at user 2030.
    static QVariantList requestPage(int first, int count)
    {
        QVariantList rows;
        for (int i = 0; i < count; ++i) {
            const QString uid = QString::number(2030 + (first + i) % 5);
            rows << QVariantMap{{"request_id", 9100 + first + i}, {"user_id", uid},
                                {"name", QStringLiteral("Sender %1").arg(first + i)},
                                {"avatar", server->httpsUrl(avatarPath(uid))}};
        }
        return rows;
    }

    // Name and email go in exactly as given, markup included. The tests below expect type 4 to
    // offer the request button, 2 to read "Request sent" and 1 "You are friends".
    static QVariantMap result(const QString &uid, const QString &name, const QString &email, int type)
    {
        return {{"uid", uid}, {"name", name}, {"email", email},
                {"avatar", server->httpsUrl(avatarPath(uid))}, {"friend_type", type}};
    }

    // Types after whatever the field already holds, then presses Enter: "d" after "abc" searches
    // "abcd". Only Latin-1 text survives the conversion to key clicks.
    void search(const QString &text)
    {
        QQuickItem *field = findItem(part("searchBar"), "searchField");
        field->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(dialog, c.toLatin1());
        QTest::keyClick(dialog, Qt::Key_Return);
    }

    QQuickWindow *dialog = nullptr;
    QList<QPair<int, QString>> toasts;
};

TEST_F(AddFriendViewTest, TheTabAndTheRequestPagesFollowThePendingCount)
{
    struct Case
    {
        int pending;
        int tab;
        QList<int> pageSizes; // the pages the server gives, in order
        int asked;            // list requests made
    };
    // 60 is the edge case: two full pages cover the count, so no third request may follow. With 65
    // the third page brings the remaining 5.
    const Case cases[] = {{0, 0, {}, 0}, {5, 1, {5}, 1}, {60, 1, {30, 30}, 2}, {65, 1, {30, 30, 5}, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pending);
        // The spy has to exist before the window opens, since opening already asks for the first
        // page.
        QSignalSpy asks(friends.get(), &FriendListModel::sigFriendRequestListReq);
        open(c.pending);
        EXPECT_EQ(part("switchBar")->property("currentIndex").toInt(), c.tab);
        int first = 0;
        for (int size : c.pageSizes) {
            // Every page before the last holds 30 rows, so first values of 0, 30 and 60 mean 1, 2
            // and 3 requests so far. Each reply must itself set off the next request.
            ASSERT_EQ(asks.count(), first / 30 + 1);
            EXPECT_EQ(asks.last().at(0).toBool(), first == 0) << "only the first page resets";
            emit friends->sigFriendRequestListAck(requestPage(first, size));
            first += size;
        }
        EXPECT_EQ(asks.count(), c.asked);
        EXPECT_EQ(part("noRequest")->isVisible(), c.pending == 0 && c.tab == 1);
        if (c.pending == 5) {
            EXPECT_EQ(part("requestTitle")->property("text").toString(), "Friend requests(5)");
            QQuickItem *list = part("requestList");
            const auto content = list->property("contentItem").value<QQuickItem *>();
            ASSERT_TRUE(QTest::qWaitFor([&] { return content->childItems().size() >= 5; }, kViewWait));
            ASSERT_TRUE(waitPicturesSettled(dialog->contentItem()));
            EXPECT_TRUE(saveShot(dialog, "AddFriend_requests"));
        }
        // The next case needs a closed window, so that showing it picks the tab afresh.
        QMetaObject::invokeMethod(dialog, "closeDialog");
    }
}

TEST_F(AddFriendViewTest, SearchesWaitForThePauseOrEnterAndKeepTheListOnAnEmptyLoadMore)
{
    signIn();
    open(0);
    QQuickItem *bar = part("searchBar");
    // A short pause keeps the wait below brief. The three keys must still fall within one pause,
    // giving a single search for "abc".
    bar->setProperty("debounceInterval", 20);
    QSignalSpy searches(friends.get(), &FriendListModel::sigUserSearchReq);
    findItem(bar, "searchField")->forceActiveFocus();
    for (const char key : {'a', 'b', 'c'})
        QTest::keyClick(dialog, key);
    EXPECT_TRUE(searches.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !searches.isEmpty(); }, kViewWait));
    // The second argument is false for a new search and true for load-more. Taking the entry out
    // empties the spy, so later counts start from zero.
    EXPECT_EQ(searches.takeFirst(), (QVariantList{"abc", false}));
    EXPECT_TRUE(part("searchLoading")->isVisible());

    QVariantList rows;
    // Ten rows are enough to make the list taller than its view, which scrolling to the end needs.
    for (int i = 0; i < 10; ++i)
        rows << result(QString::number(2002 + i), QStringLiteral("&lt;highlight&gt;abc&lt;/highlight&gt; %1").arg(i),
                       QStringLiteral("abc%1@example.org").arg(i), 4);
    emit friends->sigUserSearchAck(rows);
    QQuickItem *list = part("searchResults");
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(part("searchLoading")->isVisible());
    EXPECT_FALSE(part("selfInfo")->isVisible());
    EXPECT_EQ(list->property("count").toInt(), 10);

    // Scrolled to its very end, the list asks for more; an empty reply keeps it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("contentHeight").toReal() > list->height(); },
                                kViewWait));
    list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
    ASSERT_EQ(searches.count(), 1);
    EXPECT_EQ(searches.takeFirst(), (QVariantList{"abc", true}));
    emit friends->sigUserSearchAck(QVariantList());
    EXPECT_EQ(list->property("count").toInt(), 10);
    EXPECT_TRUE(list->isVisible());

    search("d");
    ASSERT_EQ(searches.count(), 1) << "Enter searches at once";
    EXPECT_EQ(searches.takeFirst(), (QVariantList{"abcd", false}));
    // The same empty reply that left the rows alone after a load-more must clear them here,
    // because it answers a new search.
    emit friends->sigUserSearchAck(QVariantList());
    EXPECT_TRUE(part("noSearchResult")->isVisible());
    EXPECT_FALSE(list->isVisible());
    ASSERT_TRUE(waitPicturesSettled(dialog->contentItem()));
    EXPECT_TRUE(saveShot(dialog, "AddFriend_empty"));

    QTest::mouseClick(dialog, Qt::LeftButton, {}, centreOf(findItem(bar, "searchClear")));
    EXPECT_TRUE(part("selfInfo")->isVisible()) << "a cleared search shows the own line";
    EXPECT_FALSE(part("noSearchResult")->isVisible());
    // Clearing the field sends no search for an empty text, and the pause begun by typing "d" has
    // not added a second one after Enter.
    EXPECT_TRUE(searches.isEmpty());
}

TEST_F(AddFriendViewTest, OnlyTheFirstMatchedPartOfANameIsColouredAndNothingElseBecomesMarkup)
{
    open(0);
    search("ab");
    // Names arrive with their tags escaped, emails with plain tags, so the two need different
    // handling. The first name has two matches and the second has other markup ahead of its match.
    emit friends->sigUserSearchAck(QVariantList{
        result("2002", "&lt;highlight&gt;Ab&lt;/highlight&gt;by &lt;highlight&gt;ab&lt;/highlight&gt;",
               "<highlight>ab</highlight>by@example.org", 4),
        result("2003", "&lt;b&gt;Bold&lt;/b&gt; &lt;highlight&gt;ab&lt;/highlight&gt;", "", 2),
        result("2004", "Tab", "t<highlight>ab</highlight>@example.org", 1)});
    QQuickItem *list = part("searchResults");
    const auto content = list->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int made = 0;
            // The content item may hold children that are not result rows, so only those with a
            // name label count.
            for (QQuickItem *row : content->childItems())
                made += findItem(row, "resultName") != nullptr;
            return made == 3;
        },
        kViewWait));
    QList<QQuickItem *> names;
    QList<QQuickItem *> emails;
    QList<QQuickItem *> relations;
    for (QQuickItem *row : content->childItems()) {
        if (!findItem(row, "resultName"))
            continue;
        names << findItem(row, "resultName");
        emails << findItem(row, "resultEmail");
        relations << findItem(row, "relationLabel");
    }
    ASSERT_EQ(names.size(), 3);
    // Child order need not be display order, so each list is sorted by height in the scene. Index
    // 0 is then user 2002 in all three lists.
    std::sort(names.begin(), names.end(), [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    std::sort(emails.begin(), emails.end(), [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
    std::sort(relations.begin(), relations.end(), [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });

    // Only the first pair turns into a font tag; the second stays escaped and shows as literal
    // text. Unescaping the whole name would let a user's own tags be rendered.
    EXPECT_EQ(names[0]->property("text").toString(),
              "<font color=\"#F55027\">Ab</font>by &lt;highlight&gt;ab&lt;/highlight&gt;");
    EXPECT_EQ(names[1]->property("text").toString(),
              "&lt;b&gt;Bold&lt;/b&gt; <font color=\"#F55027\">ab</font>");
    EXPECT_EQ(names[2]->property("text").toString(), "Tab");
    // Emails just lose their tags and get no colour.
    EXPECT_EQ(emails[0]->property("text").toString(), "abby@example.org");
    EXPECT_FALSE(emails[1]->isVisible());
    EXPECT_EQ(emails[2]->property("text").toString(), "tab@example.org");
    EXPECT_FALSE(relations[0]->isVisible()) << "type 4 offers the request button";
    EXPECT_EQ(relations[1]->property("text").toString(), "Request sent");
    EXPECT_EQ(relations[2]->property("text").toString(), "You are friends");
    ASSERT_TRUE(waitPicturesSettled(dialog->contentItem()));
    EXPECT_TRUE(saveShot(dialog, "AddFriend_search"));

    QSignalSpy sent(friends.get(), &FriendListModel::sigAddFriendRequestReq);
    // Relies on the row layout: the button is looked up from two levels above the name label.
    const auto button = findItem(names[0]->parentItem()->parentItem(), "requestButton");
    QTest::mouseClick(dialog, Qt::LeftButton, {}, centreOf(button));
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).toString(), "2002");
    EXPECT_TRUE(part("searchLoading")->isVisible());
    emit friends->sigAddFriendRequestAck(QVariantMap{{"result", true}, {"userId", "2002"}});
    EXPECT_FALSE(part("searchLoading")->isVisible());
    // The reply carries only the user id, and the matching row changes in place. The label pointer
    // taken earlier must still belong to it.
    EXPECT_EQ(relations[0]->property("text").toString(), "Request sent");
    EXPECT_TRUE(relations[0]->isVisible());
}

TEST_F(AddFriendViewTest, ApprovingTheLastRequestShowsTheEmptyViewAndAFailureEndsTheWaiting)
{
    open(2);
    emit friends->sigFriendRequestListAck(requestPage(0, 2));
    QSignalSpy approvals(friends.get(), &FriendListModel::sigApproveFriendRequestReq);
    QSignalSpy fetches(friends.get(), &FriendListModel::sigGetFriend);
    QQuickItem *list = part("requestList");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 2; }, kViewWait));

    // Rejecting drops the row with id 9101 and must not fetch a friend. It leaves only 9100, so
    // the agree button found next can belong to no other request.
    emit friends->sigRejectFriendRequestAck(QVariantMap{{"result", true}, {"requestId", 9101}});
    EXPECT_EQ(list->property("count").toInt(), 1);
    EXPECT_TRUE(fetches.isEmpty());

    QQuickItem *face = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (face = findItem(list, "agreeFace")) != nullptr; }, kViewWait));
    QTest::mouseClick(dialog, Qt::LeftButton, {}, centreOf(face));
    ASSERT_EQ(approvals.count(), 1);
    EXPECT_EQ(approvals.at(0).at(0).toInt(), 9100);
    EXPECT_TRUE(part("requestLoading")->isVisible());
    // No approval reply comes after a failure, only this toast, so the toast has to end the
    // waiting. The request stays in the list.
    emit ModelProvider::getModel<MiscModel>()->sigServerToast("Service busy");
    EXPECT_FALSE(part("requestLoading")->isVisible()) << "a failure ends the waiting";
    EXPECT_EQ(list->property("count").toInt(), 1);

    emit friends->sigApproveFriendRequestAck(QVariantMap{{"result", true}, {"requestId", 9100}});
    EXPECT_EQ(list->property("count").toInt(), 0);
    EXPECT_TRUE(part("noRequest")->isVisible());
    ASSERT_EQ(fetches.count(), 1);
    // The reply holds no user id, so 2030 has to come from the stored row of request 9100.
    EXPECT_EQ(fetches.at(0).at(0).toString(), "2030");
    // The exact match also shows that neither the rejection nor the server toast reached this
    // handler.
    EXPECT_EQ(toasts, (QList<QPair<int, QString>>{{1, "Request accepted"}}));
}

TEST_F(AddFriendViewTest, SignOutClosesTheWindowAndTheCopyButtonCopiesTheEmailOrTheName)
{
    signIn();
    open(0);
    QQuickItem *self = part("selfInfo");
    ASSERT_TRUE(self->isVisible());
    const QString email = self->property("email").toString();
    const QString name = self->property("name").toString();
    // The fallback check below compares the clipboard with the name, which would prove little if
    // it were empty.
    ASSERT_FALSE(name.isEmpty());

    QTest::mouseClick(dialog, Qt::LeftButton, {}, centreOf(findItem(self, "copyButton")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), email.isEmpty() ? name : email);
    EXPECT_TRUE(findItem(self, "copiedTip")->isVisible());
    // Emptying the email forces the fallback to the name, whichever of the two the first click
    // copied.
    self->setProperty("email", QString());
    QTest::mouseClick(dialog, Qt::LeftButton, {}, centreOf(findItem(self, "copyButton")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), name);

    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_FALSE(dialog->isVisible());
}
