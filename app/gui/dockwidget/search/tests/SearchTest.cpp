// The title bar's search against the local server's catalogue search: when a request goes out,
// the panel's four shapes, Enter, focus and every closing trigger, where a click on a match leads,
// the usage event, a reply overtaken by a newer search, and a broken icon.
#include "DevServer.h"
#include "KivMenuSearchResult.h"
#include "KivMenuSearchResultItem.h"
#include "KivSearch.h"
#include "KivSearchResultMenu.h"
#include "KivSearchView.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "SaveShot.h"
#include "SearchResources.h"
#include "ServedDialogTest.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Milliseconds, and only an upper limit: the waits return as soon as their condition holds.
constexpr int kWait = 30000;
constexpr char kSearchRoute[] = "/app/v1/app_search/top_n";

// Gives each case a main window with the search in a bar across its top, and the panel already
// made. The helpers drive the real widgets with clicks and keys, then read the result from the
// panel's rows, the server's record of requests and the model's signals.
class SearchTest : public ServedDialogTest
{
public:
    static void SetUpTestSuite()
    {
        startServer({QStringLiteral("webapi")});
        initSearchResources();
    }

protected:
    void SetUp() override
    {
        startServedCase(home.path());
        main = showMainWindow();
        QApplication::setActiveWindow(main);
        // A bar like the title dock's: the view right-aligned in a row that gives it its width.
        auto *bar = new QWidget(main);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 240, 0);
        // The stretch takes the free width and pushes the view against the 240 px right margin.
        row->addStretch();
        view = new KivSearchView;
        row->addWidget(view);
        bar->setGeometry(0, 12, main->width(), 32);
        bar->show();
        field = view->field();
        // The panel is made a moment after the field, and the view model drops any search that
        // comes before it exists. Without this wait a case could type into a field whose searches
        // lead nowhere.
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->viewModel()->resultMenu(); }, kWait));
        menu = field->viewModel()->resultMenu();
    }

    void TearDown() override
    {
        closeClient();
        endServedCase();
    }

    static std::shared_ptr<MyGamesModel> games() { return ModelProvider::getModel<MyGamesModel>(); }

    // Counts the requests recorded so far, so a case that searches more than once compares with a
    // number taken beforehand.
    int searches() const { return server->requestsTo(kSearchRoute).size(); }

    // Opens the field (a click on the collapsed search) unless it is open, and types `text` as a
    // player does.
    void type(const QString &text)
    {
        // An already open field is left alone, and the new keys are added to the text it holds.
        // With an empty text this helper only opens the field.
        if (!field->hasFocus())
            QTest::mouseClick(view->findChild<QPushButton *>("normalStateWig"), Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClicks(field, text);
    }

    // Types `text`, lets the pause pass and waits until the reply shaped the panel.
    void search(const QString &text)
    {
        // The spy has to exist before the typing starts. Its wait() runs the event loop, in which
        // both the pause and the reply take place.
        QSignalSpy shaped(menu, &KivSearchResultMenu::sigMenuStatus);
        type(text);
        ASSERT_TRUE(shaped.wait(kWait)) << text.toStdString();
    }

    // Every match whose icon is a picture shows it.
    bool iconsShown() const
    {
        for (QWidget *row : menu->resultList()->rows()) {
            const auto *item = qobject_cast<KivMenuSearchResultItem *>(row);
            // A ".bin" icon is the catalogue's broken one and never gets a pixmap, so waiting for
            // it would run into the time limit. Rows of another type are passed over too, and an
            // empty list counts as shown.
            if (item && !QString::fromStdString(item->item().icon).endsWith(".bin")
                && !item->iconLabel()->pixmap())
                return false;
        }
        return true;
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (QWidget *row : menu->resultList()->rows()) {
            // Only match rows pass the cast, so the size of this list is the number of matches,
            // whatever other rows the list holds.
            if (const auto *item = qobject_cast<KivMenuSearchResultItem *>(row))
                names << QString::fromStdString(item->item().display_name);
        }
        return names;
    }

    // The case's own home directory, deleted together with the fixture.
    QTemporaryDir home;
    MainWindow *main = nullptr;
    KivSearchView *view = nullptr;
    KivSearch *field = nullptr;
    KivSearchResultMenu *menu = nullptr;
};

TEST_F(SearchTest, TypingSendsOneRequestOnceThePlayerPauses)
{
    // Created before the typing, so that the trigger which follows the pause is caught.
    QSignalSpy triggered(field, &KivSearch::searchTriggered);
    type(QStringLiteral("Harb"));
    // This check runs straight after the last key, before the pause has passed, so a request sent
    // per letter would show up here.
    EXPECT_EQ(searches(), 0) << "nothing is asked while the player types";
    EXPECT_EQ(field->width(), 400);

    ASSERT_TRUE(triggered.wait(kWait));
    // The panel shows only once the reply is in, so the count below is taken after the whole round
    // trip: four keys, one request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWait));
    EXPECT_EQ(searches(), 1);
    const QJsonObject body = QJsonDocument::fromJson(server->requestsTo(kSearchRoute).at(0).body).object();
    EXPECT_EQ(body.value("keyword").toString(), "Harb");
}

TEST_F(SearchTest, ThePanelTakesTheShapeOfTheReply)
{
    struct Row
    {
        QString text;
        int height;
        int page;
        int rows;
        bool more;
        const char *shot;
    };
    // Each match takes 52 px. Tidewater has more matches than fit, so five are listed with the
    // view-more row: 5 * 52 + 53 = 313. Harbor's six fit without that row: 6 * 52 + 8 = 320. A
    // single match gives 52 + 8 = 60, and no match switches to page 0 with its fixed 48.
    const Row rows[] = {
        {"Tidewater", 5 * 52 + 53, 1, 5, true, "search-more-than-six"},
        {"Harbor", 6 * 52 + 8, 1, 6, false, "search-six"},
        {"Trial", 52 + 8, 1, 1, false, "search-one"},
        {"Nothing like it", 48, 0, 0, false, "search-none"},
    };
    for (const Row &row : rows) {
        search(row.text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWait)) << row.shot;
        EXPECT_EQ(menu->height(), row.height) << row.shot;
        EXPECT_EQ(menu->width(), 400) << row.shot;
        EXPECT_EQ(menu->currentPage(), row.page) << row.shot;
        EXPECT_EQ(rowNames().size(), row.rows) << row.shot;
        // The view-more item is null unless the reply left matches out, so its presence is
        // compared with the table's flag.
        EXPECT_EQ(menu->resultList()->moreItem() != nullptr, row.more) << row.shot;
        // The pictures arrive after the rows, so the screenshot has to wait for them. The row
        // without matches passes at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return iconsShown(); }, kWait)) << row.shot;
        EXPECT_TRUE(saveShot(main, row.shot));
        // The next text would otherwise be typed behind this one.
        field->clear();
    }
}

TEST_F(SearchTest, TheViewMoreRowAndEnterOpenTheStoreSearchOnlyWhenThereAreMatches)
{
    // Watches the signal that carries the keyword to the store's search page; the whole case reads
    // this one spy.
    QSignalSpy storeSearches(games().get(), &MyGamesModel::sigOpenStoreSearchPage);
    search(QStringLiteral("Tidewater"));
    ASSERT_NE(menu->resultList()->moreItem(), nullptr);
    QTest::mouseClick(menu->resultList()->moreItem(), Qt::LeftButton);
    ASSERT_EQ(storeSearches.count(), 1);
    // takeFirst also removes the record, so the loop below starts counting from zero.
    EXPECT_EQ(storeSearches.takeFirst().at(0).toString(), "Tidewater");

    struct Row
    {
        QString text;
        int opened;
    };
    // Enter on Harbor opens the store page once because matches came back; the text without
    // matches must leave the spy at 0.
    for (const Row &row : {Row{"Harbor", 1}, Row{"Nothing like it", 0}}) {
        const int before = searches();
        QSignalSpy shaped(menu, &KivSearchResultMenu::sigMenuStatus);
        type(row.text);
        // Enter follows the typing directly, before the pause has run out. If the pending pause
        // were not cancelled, it would send a second request for the same text.
        QTest::keyClick(field, Qt::Key_Return);
        // Enter gives up the focus and empties the field at once, without waiting for the reply.
        EXPECT_FALSE(field->hasFocus());
        EXPECT_TRUE(field->text().isEmpty());
        // Whether the store page opens depends on the matches, so the spy can be judged only after
        // the reply has shaped the panel.
        ASSERT_TRUE(shaped.wait(kWait));
        EXPECT_EQ(searches(), before + 1) << "Enter searches at once, the pause sends nothing more";
        EXPECT_EQ(storeSearches.count(), row.opened) << row.text.toStdString();
        // The reply fills the panel even after Enter, but must not show it: the player has already
        // left the field.
        EXPECT_FALSE(menu->isVisible());
        storeSearches.clear();
    }

    const int before = searches();
    // Opens the field without typing, so Enter meets an empty text.
    type(QString());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(searches(), before) << "an empty field asks nothing";
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(SearchTest, LosingTheFocusClearsTheFieldAndClosesThePanel)
{
    // Starts from an open panel with text in the field, so each of the checks below sees a real
    // change.
    search(QStringLiteral("Harbor"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWait));
    // The checks follow without a wait: clearing, shrinking and closing all have to happen while
    // the focus change is being handled.
    field->clearFocus();
    EXPECT_TRUE(field->text().isEmpty());
    // Back from 400 to 160, the width of the collapsed button.
    EXPECT_EQ(field->width(), 160);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(field->clearAction()->isVisible());
}

TEST_F(SearchTest, AMatchLeadsToThePlayersPageOnlyWhenOwnedAndNotHidden)
{
    struct Row
    {
        QString text;
        QString name;
        bool library;
        int gameId;
    };
    // Each text finds exactly one game. Game 42 is owned and visible, so it leads to the library.
    // Game 12 is owned but hidden and game 205 is not owned, so both lead to the store's detail
    // page.
    const Row rows[] = {
        {"Native", "Native Harbor", true, 42},
        {"Quest", "Sample Quest", false, 12}, // owned, hidden
        {"Trial", "Trial Island", false, 205}, // not owned
    };
    for (const Row &row : rows) {
        // New spies for each row, so the counts start at zero; both are watched because the wrong
        // destination has to stay silent.
        QSignalSpy library(games().get(), &MyGamesModel::sigSwitchGameFromPush);
        QSignalSpy detail(games().get(), &MyGamesModel::sigOpenGameDetailPageFromSearch);
        search(row.text);
        // Makes sure the first row clicked below is the expected game and the only match.
        ASSERT_EQ(rowNames(), QStringList{row.name});
        // The click takes the focus and so empties the field; this number shows that the emptying
        // does not start a search.
        const int before = searches();
        QTest::mouseClick(menu->resultList()->rows().first(), Qt::LeftButton);
        // Runs whatever the click has posted before the results are read.
        QCoreApplication::processEvents();
        EXPECT_FALSE(menu->isVisible()) << "the field lost the focus to the row";
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_EQ(searches(), before) << "the click searches nothing again";
        // Picks the spy that has to hold the game's id; the last check of the loop covers the
        // other one.
        QSignalSpy &taken = row.library ? library : detail;
        ASSERT_EQ(taken.count(), 1) << row.name.toStdString();
        EXPECT_EQ(taken.at(0).at(0).toInt(), row.gameId);
        EXPECT_EQ((row.library ? detail : library).count(), 0);
    }
}

TEST_F(SearchTest, EveryClosingTriggerClosesThePanel)
{
    struct Row
    {
        const char *name;
        std::function<void()> close;
    };
    // The closings reach the panel by different ways: through the field, the view's roll slot, the
    // games model's signals, the main window's handle and the panel's own change event. The
    // signals are emitted directly, so no download, tray or second screen is needed. Rolling down
    // is listed although it shows the view again, because the panel closes in both directions.
    const std::vector<Row> rows = {
        {"escape", [&] { QTest::keyClick(field, Qt::Key_Escape); }},
        {"clear button", [&] { field->clearAction()->trigger(); }},
        {"strip begins rolling up", [&] { emit games()->sigBeginRolledUpAnimate(true); }},
        {"strip rolled down", [&] { emit games()->sigRolledUp(false); }},
        {"restored from the tray", [&] { emit games()->sigRetoreFromMin(); }},
        {"click outside", [&] { emit games()->sigClickOutside(); }},
        {"download menu hides", [&] { emit games()->sigHideDownloadMenu(); }},
        {"another screen", [&] { emit main->windowHandle()->screenChanged(main->screen()); }},
        {"window minimised", [&] { main->showMinimized(); }},
        {"activation changes", [&] {
             // Sent to the panel itself, because the change is handled in the panel's own
             // changeEvent.
             QEvent change(QEvent::ActivationChange);
             QApplication::sendEvent(menu, &change);
         }},
    };
    for (const Row &row : rows) {
        // Undoes what an earlier row left behind: rolling up hides the view and the minimised row
        // leaves the window minimised. In either state the next search could not be typed.
        main->showNormal();
        view->show();
        search(QStringLiteral("Harbor"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWait)) << row.name;
        row.close();
        // Waits instead of checking at once, since a trigger may take effect only when the event
        // loop runs.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, kWait)) << row.name;
        // Some triggers close the panel without touching the text, and the next row types into the
        // same field.
        field->clear();
    }
}

TEST_F(SearchTest, EachSearchIsReportedWithItsKeywordAndWhetherNothingMatched)
{
    // Comes before the first search, so that both searches are reported.
    enableUsageEvents();
    search(QStringLiteral("Harbor"));
    field->clear();
    search(QStringLiteral("Nothing like it"));
    // Reads all events again at each call, so it can be polled until both have arrived, and keeps
    // only the search ones.
    const auto reported = [&] {
        QStringList seen;
        for (const QJsonObject &event : usageEvents()) {
            if (event.value("event").toString() != QLatin1String("search_result_view"))
                continue;
            // Compact JSON has no space after the colon, so the checks can look for a pair such as
            // "no_result":false as plain text, at whatever depth it lies in the event.
            const QByteArray text = QJsonDocument(event).toJson(QJsonDocument::Compact);
            seen << QString::fromUtf8(text);
        }
        return seen;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported().size() == 2; }, kWait));
    // The events are expected in the order of the searches: Harbor with matches first, then the
    // text without any.
    EXPECT_TRUE(reported().at(0).contains(R"("keyword":"Harbor")"));
    EXPECT_TRUE(reported().at(0).contains(R"("no_result":false)"));
    EXPECT_TRUE(reported().at(1).contains(R"("keyword":"Nothing like it")"));
    EXPECT_TRUE(reported().at(1).contains(R"("no_result":true)"));
}

TEST_F(SearchTest, AReplyOvertakenByANewerSearchIsDropped)
{
    LogCapture log;
    DevServer::Reply held;
    held.route = true;
    // This name ties the three steps together: the scripted reply, the wait until it is held and
    // its release further down.
    held.hold = QStringLiteral("first-search");
    server->script("POST", kSearchRoute, held);

    // Sets the text and triggers the search action directly, so the first request does not depend
    // on the focus or the typing pause.
    field->setText(QStringLiteral("Harbor"));
    field->searchAction()->trigger();
    // The older request has to be at the server before the newer search starts. Otherwise the
    // order of the two would be open, and the newer one might be held instead.
    ASSERT_TRUE(server->waitHeld(QStringLiteral("first-search")));
    field->clear();
    search(QStringLiteral("Tidewater"));
    // The newer reply has already shaped the panel here, while the older one is still held.
    ASSERT_EQ(rowNames().size(), 5);

    server->release(QStringLiteral("first-search"));
    // A dropped reply changes nothing on screen, so the log line is the only sign that it has
    // arrived. Checking the rows without this wait would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("[se] drop the reply for keyword Harbor"); },
                                kWait));
    EXPECT_TRUE(rowNames().first().startsWith("Tidewater")) << rowNames().join(", ").toStdString();
    EXPECT_EQ(rowNames().size(), 5);
    // Still the 313 px of five matches with the view-more row; Harbor's reply would have made it
    // 320.
    EXPECT_EQ(menu->height(), 5 * 52 + 53);
}

TEST_F(SearchTest, IconsShowAndABrokenOneIsLoggedAndLeftEmpty)
{
    LogCapture log;
    search(QStringLiteral("Harbor"));
    // Finds the row again at each call and gives null when no match has that name, which the
    // callers have to check.
    const auto iconOf = [&](const QString &name) -> QLabel * {
        for (QWidget *row : menu->resultList()->rows()) {
            auto *item = qobject_cast<KivMenuSearchResultItem *>(row);
            if (item && QString::fromStdString(item->item().display_name) == name)
                return item->iconLabel();
        }
        return nullptr;
    };
    // The log line tells that the broken icon has been downloaded and refused. Only after it does
    // an empty label mean "left empty" and not "still loading".
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("[se] invalid downloaded image"); }, kWait));
    EXPECT_TRUE(log.contains("search/broken-icon.bin"));
    // A good icon of the same reply has to appear in spite of the broken one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return iconOf("Native Harbor") && iconOf("Native Harbor")->pixmap(); }, kWait));
    // Checked first, since the next line uses the label.
    ASSERT_NE(iconOf("Harbor Rush"), nullptr);
    EXPECT_EQ(iconOf("Harbor Rush")->pixmap(), nullptr);
}

} // namespace
