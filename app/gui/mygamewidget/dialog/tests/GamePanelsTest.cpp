// The install-path error, the crash panel with its vendor table, the running-game tip and the
// title logo overlay.
#include "ControlStyle.h"
#include "FriendListModel.h"
#include "GameDialogTest.h"
#include "GraphicsVendors.h"
#include "HeterotypeDialog.h"
#include "IpcModel.h"
#include "KivDialogGameCrashed.h"
#include "KivDialogPathSelectionError.h"
#include "KivGameRunningTipDialog.h"
#include "KivLabels.h"
#include "LinkRecorder.h"
#include "MainWindow.h"
#include "MyGamesModel.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

// Supplies the tests with a main window that carries the title logo. Tests that do not need the
// logo call showMainWindow() directly.
class GamePanelsTest : public GameDialogTest
{
protected:
    // The main window with the client's title logo, shown.
    MainWindow *showMainWindowWithLogo()
    {
        // The factory is stored before showMainWindow() runs, and main->logoPanel() is used only
        // after it. The lambda captures nothing, so it may outlive this call.
        logoPanel = [](MainWindow *main) -> QWidget * {
            HeterotypeDialog *logo = HeterotypeDialog::newLogoPanel(main);
            logo->setGeometry(0, 0, 418, 111);
            return logo;
        };
        MainWindow *main = showMainWindow();
        main->logoPanel()->show();
        return main;
    }
};

// Runs `action` inside the dialog's own event loop and returns the dialog's result code. exec()
// blocks, so the action has to be queued first; the zero timer fires once the nested loop turns.
// The action must close the dialog, or exec() does not return. With the dialog as timer context, a
// destroyed dialog drops the action.
int execWith(QDialog *dialog, const std::function<void()> &action)
{
    QTimer::singleShot(0, dialog, action);
    return dialog->exec();
}

} // namespace

TEST_F(GamePanelsTest, ThePathErrorShowsItsTextAndEndsWithOneOkOrNothing)
{
    showMainWindow();
    // An empty text makes the dialog fall back to its translated default; any other text is shown
    // as given.
    for (const QString &text : {QString(), QStringLiteral("D:/Games cannot be written.")}) {
        SCOPED_TRACE(text.toStdString());
        KivDialogPathSelectionError dialog(getMainWindow(), text);
        const QString expected
            = text.isEmpty()
                  ? kivTr("quaylight-will-manage-multiple-game-installs-in-a-single-folder-for-you")
                  : text;
        EXPECT_EQ(dialog.text(), expected);
        EXPECT_EQ(dialog.findChild<KivDarkOneLabel *>()->text(), expected) << "replaced completely";
        EXPECT_EQ(dialog.titleLabel()->text(), kivTr("exit-confirm-title"));
        const QList<QPushButton *> buttons = rowButtons(&dialog);
        // Fatal on purpose: the next line indexes the list, which must not be empty.
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons[0]->text(), kivTr("ok"));
    }
    struct Row
    {
        const char *name;
        // Takes the dialog as an argument because every row below gets a new one.
        std::function<void(KivDialogPathSelectionError &)> act;
        int result;
    };
    // 1 and 0 are QDialog::Accepted and QDialog::Rejected, so only the button counts as agreement,
    // while Escape and the close button both reject.
    const Row rows[] = {
        {"OK", [](KivDialogPathSelectionError &d) { rowButtons(&d).first()->click(); }, 1},
        {"Escape", [](KivDialogPathSelectionError &d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        {"close button", [](KivDialogPathSelectionError &d) { d.closeButton()->click(); }, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        KivDialogPathSelectionError dialog(getMainWindow(), QString());
        EXPECT_EQ(execWith(&dialog, [&] { row.act(dialog); }), row.result);
    }
}

TEST_F(GamePanelsTest, TheCrashPanelShowsAndOpensTheSameVendor)
{
    MainWindow *main = showMainWindow();
    struct Row
    {
        int crashType;
        const char *vendor;
    };
    // Type 3 lies past the three distinct vendors and checks the fallback: it must give the same
    // entry as type 0.
    for (const Row &row : {Row{0, "NVIDIA"}, Row{1, "Intel"}, Row{2, "AMD"}, Row{3, "NVIDIA"}}) {
        SCOPED_TRACE(row.crashType);
        const GraphicsVendor &vendor = graphicsVendorOf(row.crashType);
        // Compares the characters; the two pointers need not be equal.
        EXPECT_STREQ(vendor.name, row.vendor);
        KivDialogGameCrashed panel(row.crashType, main);
        EXPECT_EQ(panel.vendorImage()->styleSheet(),
                  QString("image:url(%1)").arg(QString::fromLatin1(vendor.image)));
        EXPECT_EQ(panel.vendorImage()->size(), QSize(440, 280));

        // The opener: accepting opens the driver page of the crash type.
        LinkRecorder links;
        // Uses the type kept by the panel, not the row's, so a panel that stored the wrong type
        // would open the wrong page and fail below.
        QObject::connect(&panel, &KivFloatWidget::accepted,
                         [&] { openDriverPage(panel.crashType()); });
        panel.open();
        const QList<QPushButton *> buttons = rowButtons(&panel);
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons[0]->text(), kivTr("go-upgrade-account"));
        EXPECT_EQ(buttons[1]->text(), kivTr("contact-customer-service"));
        buttons[0]->click();
        // Comparing the whole list also proves that one click opens exactly one link.
        EXPECT_EQ(links.urls(), QList<QUrl>({QUrl(QString::fromLatin1(vendor.driverPage))}));
        EXPECT_EQ(links.urls().first().scheme(), "https");
    }
    // The loop above takes its expected page from the same table the panel uses, so two vendors
    // sharing a page would pass there. Three distinct pages must remain here once duplicates are
    // removed. Type 3 is left out because it repeats type 0.
    QStringList pages;
    for (const int type : {0, 1, 2})
        pages << graphicsVendorOf(type).driverPage;
    pages.removeDuplicates();
    EXPECT_EQ(pages.size(), 3);
}

// Closing this panel is neither an acceptance nor a rejection: it disappears without any of the
// three end signals, so code waiting for one of them hears nothing.
TEST_F(GamePanelsTest, TheCrashPanelsCloseButtonOnlyHidesIt)
{
    MainWindow *main = showMainWindow();
    KivDialogGameCrashed panel(2, main);
    QSignalSpy accepted(&panel, &KivFloatWidget::accepted);
    QSignalSpy rejected(&panel, &KivFloatWidget::rejected);
    QSignalSpy finished(&panel, &KivFloatWidget::finished);
    panel.open();
    panel.findChild<QPushButton *>("closeButton")->click();
    EXPECT_FALSE(panel.isVisible());
    // Counts cannot be negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(accepted.count() + rejected.count() + finished.count(), 0);
}

TEST_F(GamePanelsTest, OnlyForceQuitAsksToQuitTheGames)
{
    MainWindow *main = showMainWindow();
    // The flag selects only the text, for signing out (1) or switching account (0). The buttons
    // and signals must behave alike for both.
    for (const int logout : {1, 0}) {
        SCOPED_TRACE(logout);
        KivGameRunningTipDialog panel(logout, main);
        EXPECT_EQ(panel.textEdit()->toPlainText(),
                  kivTr(logout ? "logout_exit_game_text" : "switch_account_exit_game_text"));
        // The opener: a forced quit kills the games and signs out.
        QStringList opener;
        QObject::connect(&panel, &KivGameRunningTipDialog::sigGamesKilledFinished,
                         [&] { opener << "kill and sign out"; });
        // This spy spans three closings: cancel, the close button and a passive logout. Their
        // total must be 1, so a rejection from cancel or the close button as well would show up as
        // 2 or 3.
        QSignalSpy rejected(&panel, &KivFloatWidget::rejected);
        const QList<QPushButton *> buttons = rowButtons(&panel);
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons[0]->text(), kivTr("cancel"));
        EXPECT_EQ(buttons[1]->text(), kivTr("force_exit"));

        // The panel is opened again before each closing, so every step starts from a visible
        // panel.
        panel.open();
        buttons[0]->click();
        panel.open();
        panel.findChild<QPushButton *>("closeButton")->click();
        EXPECT_FALSE(panel.isVisible());
        panel.open();
        // The panel itself listens to the session model; no button is involved in this closing.
        emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(rejected.count(), 1) << "the passive logout";
        EXPECT_TRUE(opener.isEmpty()) << "no kill, no sign-out";

        // The same panel has already been opened several times here. If open() added a connection
        // each time, the first click would record more than one entry and the size would not match
        // `click`.
        for (int click = 1; click <= 2; ++click) {
            panel.open();
            buttons[1]->click();
            EXPECT_FALSE(panel.isVisible());
            EXPECT_EQ(opener.size(), click) << "once per click";
        }
    }
}

TEST_F(GamePanelsTest, TheLogoHidesWhenThePlayerLeavesItsPage)
{
    MainWindow *main = showMainWindowWithLogo();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto friends = ModelProvider::getModel<FriendListModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto ipc = ModelProvider::getModel<IpcModel>();
    struct Row
    {
        const char *name;
        // Captures the models by reference; they are locals declared above the table and outlive
        // it.
        std::function<void()> emitIt;
        bool hides;
    };
    // The last two rows send the same signal with different ids: 37 leaves the logo up and 12
    // hides it, so the id decides, not the signal alone.
    const Row rows[] = {
        {"hide a game", [&] { emit games->sigRequestHideGame(37, true); }, true},
        {"game detail page", [&] { emit games->sigJumpToGameDetailPage(37); }, true},
        {"DLC detail page", [&] { emit games->sigJumpToDlcDetailPage(37, 3701); }, true},
        {"sign-out", [&] { emit session->sigUserDidLogout(); }, true},
        {"player page from friends", [&] { emit friends->sigOpenPlayerMainPage("u1", 37); }, true},
        {"game page from friends", [&] { emit friends->sigOpenGameDetailPage(37); }, true},
        {"running game asks for 37", [&] { emit ipc->sigSimulateUIFromCommand(37); }, false},
        {"running game asks for 12", [&] { emit ipc->sigSimulateUIFromCommand(12); }, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A hiding row leaves the logo hidden, so it is shown again for each row. The fatal check
        // then ensures that a hidden logo afterwards is the work of this row's signal.
        main->logoPanel()->show();
        ASSERT_TRUE(main->isLogoPanelShown());
        row.emitIt();
        // Read straight after the emission without processing events, so the logo has to hide
        // within the signal call itself.
        EXPECT_EQ(main->isLogoPanelShown(), !row.hides);
    }
}

TEST_F(GamePanelsTest, Gallery)
{
    MainWindow *main = showMainWindowWithLogo();
    EXPECT_TRUE(saveShot(main, "HeterotypeDialog"));
    // Later shots also capture the main window, and the logo must not appear in them.
    main->logoPanel()->hide();
    {
        // The block ends the dialog's life before the next shot is taken.
        KivDialogPathSelectionError dialog(main, QString());
        dialog.open();
        // This one is captured by itself, while the panels below are captured as part of the main
        // window.
        EXPECT_TRUE(saveShot(&dialog, "KivDialogPathSelectionError"));
    }
    for (const int type : {1, 2}) {
        // Lives for one turn of the loop, so the second shot does not contain the first panel.
        KivDialogGameCrashed panel(type, main);
        panel.open();
        EXPECT_TRUE(saveShot(main, QString("KivDialogGameCrashed_%1").arg(type)));
    }
    {
        KivGameRunningTipDialog panel(1, main);
        panel.open();
        EXPECT_TRUE(saveShot(main, "KivGameRunningTipDialog"));
    }
}
