// The hidden-games dialog: the id list as rows, a new hidden game on top, the scroll bar past
// three rows, sign-out and sign-in, a session-ending hidden-list reply, and a restore end to
// end with a mouse click on the QML row (the library's acknowledgement played by the test, as
// the main window's view model will do it). Any QML warning fails the test.
#include "HiddenGamesDialog.h"

#include "DevServer.h"
#include "ServedDialogTest.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "ModelSessionReactions.h"
#include "ModelSources.h"
#include "MyGamesModel.h"
#include "QuickModel.h"
#include "SaveShot.h"
#include "SqlModel.h"
#include "UserSessionModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Upper limit in milliseconds for a wait. qWaitFor() returns as soon as its condition holds, so
// only a failing test takes this long.
constexpr int kWait = 30000;
// Used both to script the answer and to look up the recorded requests, so the two cannot drift
// apart.
constexpr char kHideRoute[] = "/app/v1/game_library/hidden_app";

// The visible items under `item` in the scene (delegates are not its QObject children).
QList<QQuickItem *> visibleItems(QQuickItem *item)
{
    QList<QQuickItem *> found;
    for (QQuickItem *child : item->childItems()) {
        // A hidden item is skipped together with everything under it, even if a descendant has its
        // own visible flag set.
        if (!child->isVisible())
            continue;
        // Depth first: an item comes before its descendants. This is scene-tree order, not
        // top-to-bottom order, so callers that need rows in order sort the result.
        found << child << visibleItems(child);
    }
    return found;
}

// Gives a test a fresh main window, the shared models and a server wiped of the previous test's
// state. Tests open dialogs through openDialog(), which routes QML warnings into qmlWarnings, and
// TearDown() fails the test if any arrived.
class HiddenGamesDialogTest : public ServedDialogTest
{
public:
    // The server is started once for the whole suite, which is why SetUp() has to reset it before
    // a test.
    static void SetUpTestSuite() { startServer({QStringLiteral("webapi")}); }

protected:
    void SetUp() override
    {
        // The reactions are global to RespModel, so TearDown() takes them out again and they do
        // not reach into other suites.
        RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
        // Both steps matter for the request counts: the removal test waits for exactly one request
        // to kHideRoute, and a leftover from an earlier test would upset that.
        server->command({{"cmd", "webapi.reset"}});
        server->clear();
        main = showMainWindow();
        sql = ModelProvider::getModel<SqlModel>();
        quick = ModelProvider::getModel<QuickModel>();
    }

    void TearDown() override
    {
        RespModel::setSessionReactions(nullptr);
        // Checked at the very end, so a warning raised while a dialog is changing or closing
        // counts too.
        EXPECT_TRUE(qmlWarnings.isEmpty()) << qmlWarnings.join('\n').toStdString();
    }

    // A shown dialog whose QML list is ready.
    std::unique_ptr<HiddenGamesDialog> openDialog()
    {
        auto dialog = std::make_unique<HiddenGamesDialog>(main);
        // The dialog is the context object, so the connection ends with it, while the collected
        // texts stay in the fixture for TearDown().
        QObject::connect(dialog->quickWidget()->engine(), &QQmlEngine::warnings, dialog.get(),
                [this](const QList<QQmlError> &warnings) {
                    for (const QQmlError &warning : warnings)
                        qmlWarnings << warning.toString();
                });
        dialog->showCentered();
        // The quick widget becoming visible is taken as the sign that its content is ready; with a
        // content error it stays hidden. The helpers below need this, as they go through
        // rootObject(), which is null until the QML has loaded.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->quickWidget()->isVisible(); }, kWait));
        return dialog;
    }

    static QQuickItem *list(HiddenGamesDialog *dialog)
    {
        return dialog->quickWidget()->rootObject()->findChild<QQuickItem *>("hiddenGameList");
    }

    // Reads the list's own count, which can change before the row items exist. keys() needs the
    // items themselves, so a test that has just changed the list should wait for keys().
    static int rows(HiddenGamesDialog *dialog) { return list(dialog)->property("count").toInt(); }

    static bool scrollBarShown(HiddenGamesDialog *dialog)
    {
        return dialog->quickWidget()
            ->rootObject()
            ->findChild<QQuickItem *>("hiddenGameScrollBar")
            ->isVisible();
    }

    // The keys of the rows, top first.
    static QStringList keys(HiddenGamesDialog *dialog)
    {
        QList<QQuickItem *> rowItems;
        for (QQuickItem *item : visibleItems(list(dialog))) {
            // Only row items carry a gameId property; the labels and buttons inside a row come
            // through visibleItems() as well and are dropped here.
            if (item->property("gameId").isValid())
                rowItems << item;
        }
        // Item order in the scene need not match what is on screen, so rows are ordered by height
        // in scene coordinates, which also compare correctly across different parents.
        std::sort(rowItems.begin(), rowItems.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        QStringList result;
        for (QQuickItem *item : rowItems)
            result << item->property("gameId").toString();
        return result;
    }

    // Declared first, so it exists before SetUp() asks for the models and is destroyed after the
    // shared pointers below.
    ModelSources sources;
    MainWindow *main = nullptr;
    std::shared_ptr<SqlModel> sql;
    std::shared_ptr<QuickModel> quick;
    // Gathers the warnings of all dialogs a test opens, not just the last.
    QStringList qmlWarnings;
};


} // namespace

TEST(HiddenGameIds, SplitAtCommasSkippingEmptyParts)
{
    const struct
    {
        const char *ids;
        // For ",12,,15," the parts are empty, 12, empty, 15 and empty, which leaves {12, 15}. An
        // empty string gives an empty list, not a list with a 0.
        QList<int> expected;
    } rows[] = {{"", {}}, {"7", {7}}, {",12,,15,", {12, 15}}};
    for (const auto &row : rows)
        EXPECT_EQ(HiddenGamesDialogViewModel::splitGameIds(row.ids), row.expected) << row.ids;
}

TEST_F(HiddenGamesDialogTest, RowsFollowTheHiddenTableHidesSignOutAndSignIn)
{
    // Filled before the dialog is made, so the first count checks the initial load and the later
    // hideGame() calls check live updates.
    for (const char *id : {"7", "12", "15"})
        sql->appendHiddenGame(QString::fromLatin1(id));
    const auto dialog = openDialog();
    EXPECT_EQ(rows(dialog.get()), 3);
    EXPECT_FALSE(scrollBarShown(dialog.get()));
    // The title is stored under the key spelled "tittle"; a lookup with any other spelling would
    // give an empty string.
    const QVariantMap item = HiddenGamesDialogViewModel::hiddenGameItem(12);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    EXPECT_EQ(item.value("key").toString(), "12");
    EXPECT_EQ(item.value("tittle").toString(), QString::fromStdString(games->getGameDisplayName(12)));
    EXPECT_EQ(item.value("icon").toString(), QString::fromStdString(games->getGameIcon(12)));

    // 12 is already among 7, 12 and 15, so the count stays at 3; 20 is new and makes it 4.
    quick->hideGame(12);
    EXPECT_EQ(rows(dialog.get()), 3) << "a listed game adds no row";
    quick->hideGame(20);
    EXPECT_EQ(rows(dialog.get()), 4);
    // The count is right at once, but the row item may be created later, hence the wait. value(0)
    // gives an empty string while no row is there, where at(0) would assert.
    EXPECT_TRUE(QTest::qWaitFor([&] { return keys(dialog.get()).value(0) == "20"; }, kWait))
        << "a new one goes on top";
    EXPECT_TRUE(scrollBarShown(dialog.get()));
    EXPECT_TRUE(saveShot(dialog.get(), QStringLiteral("HiddenGamesDialog-4rows")));

    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Sign-out empties the rows but not the hidden table: after sign-in the same 4 come back with
    // nothing added in between.
    emit session->sigUserDidLogout();
    EXPECT_EQ(rows(dialog.get()), 0);
    emit session->sigUserDidLogin(false, false);
    EXPECT_EQ(rows(dialog.get()), 4);
}

TEST_F(HiddenGamesDialogTest, AContentThatIsNotReadyLeavesOnlyTheTitle)
{
    HiddenGamesDialog dialog(main);
    // The status handler is called directly with an error, so no broken QML file is needed to
    // reach this case.
    dialog.onStatusChanged(QQuickWidget::Error);
    dialog.showCentered();
    EXPECT_FALSE(dialog.quickWidget()->isVisible());
}

TEST_F(HiddenGamesDialogTest, ASessionEndingHiddenListReplySignsThePlayerOut)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // The spy is set up before the request, so a sign-out that comes ahead of the callback is
    // still counted.
    QSignalSpy expired(session.get(), &UserSessionModel::sigUserSessionExpired);
    // The HTTP status is 200; only the code 2003 in the body tells that the session has ended, so
    // the reply has to be parsed to notice it.
    server->script("GET", "/app/v1/game_library/hidden_app/list",
                   {200, {{"Content-Type", "application/json"}},
                    R"({"code": 2003, "msg": "not signed in", "data": null})", false, {}});
    // An empty optional means the callback has not run yet, which a plain bool could not tell
    // apart from the expected false.
    std::optional<bool> loaded;
    sql->fetchHiddenGames([&](bool done) { loaded = done; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.has_value(); }, kWait));
    EXPECT_FALSE(*loaded);
    EXPECT_FALSE(sql->isLoaded());
    // The signal may come before or after the callback. wait() sees only new emissions, so the
    // count is looked at first; otherwise an early signal would run into the timeout.
    EXPECT_TRUE(expired.count() == 1 || expired.wait(kWait)) << "the player is signed out";
}

TEST_F(HiddenGamesDialogTest, RemovingAGameWaitsForTheServersAcknowledgement)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    for (const char *id : {"12", "201"})
        sql->appendHiddenGame(QString::fromLatin1(id));
    // The library's answer to the un-hide request, as the main window's view model plays it.
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Context object for the connection below: the lambdas hold references to locals, and the
    // connection ends when this object leaves scope even if the model lives on.
    QObject ack;
    QObject::connect(games.get(), &MyGamesModel::sigRequestHideGame, &ack, [&](int gameId, bool hide) {
        // gameId is captured by value because the reply comes after the slot has returned and its
        // parameter is gone. Only a success reaches restoreGame(), so a refusal leaves the hidden
        // table alone.
        games->hideGameOnServer(gameId, hide, [&, gameId](ModelResult, bool success) {
            if (success)
                quick->restoreGame(gameId);
        });
    });
    const auto dialog = openDialog();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // Clicks the remove button of a row counted from the top. The buttons are found by object name
    // and sorted by scene height, as keys() sorts its rows, so both use the same numbering.
    const auto clickRemove = [&](int row) {
        QList<QQuickItem *> buttons;
        for (QQuickItem *item : visibleItems(list(dialog.get()))) {
            if (item->objectName() == QLatin1String("hiddenGameRemove"))
                buttons << item;
        }
        std::sort(buttons.begin(), buttons.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        ASSERT_GT(buttons.size(), row);
        // Scene coordinates serve as widget coordinates because the scene fills the quick widget
        // from its top left corner. A 20 by 20 button at (300, 10) is clicked at (310, 20).
        const QPointF centre = buttons[row]->mapToScene(
            {buttons[row]->width() / 2, buttons[row]->height() / 2});
        QTest::mouseClick(dialog->quickWidget(), Qt::LeftButton, {}, centre.toPoint());
    };

    // Refused: the row stays.
    server->script("POST", kHideRoute, {200, {{"Content-Type", "application/json"}},
                                        R"({"code": 500, "msg": "refused", "data": null})", false, {}});
    const QStringList before = keys(dialog.get());
    EXPECT_EQ(before, (QStringList{"12", "201"}));
    EXPECT_TRUE(saveShot(dialog.get(), QStringLiteral("HiddenGamesDialog-2rows")));
    clickRemove(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return server->requestsTo(kHideRoute).size() == 1; }, kWait));
    // The request is recorded before it is answered; a non-zero status shows that the refusal has
    // gone out.
    ASSERT_TRUE(QTest::qWaitFor([] { return server->requestsTo(kHideRoute).at(0).replyStatus; },
                                kWait));
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(dialog.get()), 2);

    // Accepted: the request stays recorded, the row goes with the acknowledgement.
    const QStringList order{"12", "201"};
    // With left at 2, mid(0) expects 12 and 201 and the click removes 12; with left at 1, mid(1)
    // expects 201 alone and the click removes it.
    for (int left = 2; left > 0; --left) {
        // The row items have to match the list before the click, or it could land on the row that
        // is just going away.
        ASSERT_TRUE(QTest::qWaitFor([&] { return keys(dialog.get()) == order.mid(2 - left); },
                                    kWait));
        // The number of requests so far is the index of the next one. The refused request holds
        // index 0, so the two accepted ones are read at 1 and 2.
        const int requests = server->requestsTo(kHideRoute).size();
        clickRemove(0);
        EXPECT_EQ(rows(dialog.get()), left) << "the row stays until the server confirms";
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows(dialog.get()) == left - 1; }, kWait));
        const QJsonObject body
            = QJsonDocument::fromJson(server->requestsTo(kHideRoute).at(requests).body).object();
        // Going through QVariant accepts the value whether it is sent as a JSON number or as a
        // string.
        EXPECT_EQ(body.value("is_hidden").toVariant().toString(), "0");
        EXPECT_EQ(body.value("app_id").toVariant().toString(), order.at(2 - left));
    }
    ASSERT_EQ(finished.count(), 1) << "the last removal closes the dialog";
    EXPECT_EQ(finished[0][0].toInt(), 0);
}

// The player may leave the list without restoring anything: by its close button, or by Escape
// wherever the focus is in it (the QML list lets the key through).
TEST_F(HiddenGamesDialogTest, TheCloseButtonAndEscapeCloseTheDialog)
{
    sql->appendHiddenGame(QStringLiteral("12"));
    // One way to leave the dialog: a name for the failure trace and the action that performs it on
    // an open dialog.
    struct Case
    {
        const char *name;
        std::function<void(HiddenGamesDialog *)> close;
    };
    const Case cases[] = {
        {"close button",
         [](HiddenGamesDialog *dialog) {
             ASSERT_TRUE(dialog->closeButton()->isVisible());
             QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
         }},
        {"Escape on the list",
         [](HiddenGamesDialog *dialog) { QTest::keyClick(dialog->quickWidget(), Qt::Key_Escape); }},
        {"Escape on the dialog",
         [](HiddenGamesDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A closed dialog is of no use to the next case, so a new one is opened; the hidden table
        // still holds its one game.
        const auto dialog = openDialog();
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        // A control for the Escape cases: if an unrelated key closed the dialog too, they would
        // prove nothing. It also leaves the spy empty, so the single signal below comes from the
        // action under test.
        QTest::keyClick(dialog.get(), Qt::Key_A);
        EXPECT_TRUE(finished.isEmpty()) << "other keys do nothing";
        c.close(dialog.get());
        // Fatal because the next line indexes the first emission.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished[0][0].toInt(), 0) << "rejected";
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(rows(dialog.get()), 1) << "nothing restored";
    }
}
