// The modal dialog bases: results, placement over the main window, the logo mask, dragging,
// titles, buttons, the pop-in, body links and the gallery.
#include "DialogBase.h"
#include "DialogTest.h"
#include "FullDialogBase.h"
#include "KivDialog.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

class DialogBasesTest : public DialogTest
{
protected:
    // A Qt signal is a public member function, so the test can emit it from outside the model. The
    // logout rows below expect an open dialog of either kind to answer it by ending with result 0.
    static void passiveLogout()
    {
        emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
    }
};

// Builds the event by hand and delivers it synchronously, so the widget's handlers have finished
// when this returns. `held` is the button state after the event, which is why a release passes
// NoButton, while a move names no button of its own, as Qt expects.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses at `from` (dialog coordinates), moves by `travel`, releases.
void drag(QWidget *dialog, QPoint from, QPoint travel)
{
    sendMouse(dialog, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(dialog, QEvent::MouseMove, from + travel, Qt::LeftButton);
    // The local point is mapped to global anew for each event, so once the dialog has followed the
    // move, the release lands one more `travel` away. With a dialog at (100, 80), `from` (3, 3)
    // and `travel` (37, 23), the move is at global (140, 106) and the release at (177, 129). Tests
    // that expect `before + travel` therefore also prove that the release itself moves nothing.
    sendMouse(dialog, QEvent::MouseButtonRelease, from + travel, Qt::NoButton);
}

// `in` must be an ancestor of `widget`, as mapTo requires. The result is in the ancestor's
// coordinates because drag() sends its events to the dialog, not to the title bar.
QPoint centreOf(const QWidget *widget, const QWidget *in)
{
    return widget->mapTo(in, widget->rect().center());
}

// Runs `action` once the dialog's event loop runs, then exec; the result.
int execWith(QDialog *dialog, const std::function<void()> &action)
{
    // The zero timer has to be queued before exec(), which blocks; it fires once exec() spins its
    // event loop. The action must end the dialog by some route, or exec() never returns and the
    // test hangs.
    QTimer::singleShot(0, dialog, action);
    return dialog->exec();
}

} // namespace

TEST_F(DialogBasesTest, ExecResultsOfBothKinds)
{
    showMainWindow();
    enum Action { Confirm, Cancel, Close, Escape, Logout };
    struct Row
    {
        const char *name;
        Action action;
        int textResult;
        int kivResult; // -1: the dialog stays open
    };
    const Row rows[] = {
        {"confirm", Confirm, 1, 1}, {"cancel", Cancel, 0, 0},         {"close button", Close, 0, 0},
        {"escape", Escape, 0, -1},  {"passive logout", Logout, 0, 0},
    };
    // KivDialog has no button row: its callers accept and reject it themselves.
    const auto act = [](QDialog *dialog, Action action, QPushButton *confirm, QPushButton *cancel) {
        switch (action) {
        case Confirm:
            confirm ? confirm->click() : dialog->accept();
            break;
        case Cancel:
            cancel ? cancel->click() : dialog->reject();
            break;
        case Close:
            // The button is looked up by object name, so TextDialogBase and KivDialog both have to
            // keep a child called closeButton.
            dialog->findChild<QPushButton *>("closeButton")->click();
            break;
        case Escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        case Logout:
            passiveLogout();
            break;
        }
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row builds new dialogs, so no result or connection carries over from the row
        // before.
        TextDialogBase text(getMainWindow());
        QPushButton *confirm = text.addConfirmButton(1, "OK");
        QPushButton *cancel = text.addCancelButton(0, "Cancel");
        EXPECT_EQ(execWith(&text, [&] { act(&text, row.action, confirm, cancel); }),
                  row.textResult);

        KivDialog kiv(getMainWindow(), 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft);
        kiv.resize(400, 300);
        QStringList order;
        QObject::connect(&kiv, &KivDialog::closeButtonClicked,
                         [&] { order << "closeButtonClicked"; });
        QObject::connect(&kiv, &QDialog::rejected, [&] { order << "rejected"; });
        bool stillOpen = false;
        const int result = execWith(&kiv, [&] {
            act(&kiv, row.action, nullptr, nullptr);
            if (row.kivResult < 0) {
                // Lets a close that was only queued by the key press take effect before visibility
                // is read; otherwise a late close would pass as "still open".
                QCoreApplication::processEvents();
                stillOpen = kiv.isVisible();
                // Nothing else would end exec() in this row. QDialog emits rejected only for
                // result 0, so done(-1) leaves the loop without passing for a rejection, and the
                // result is not compared here.
                kiv.done(-1);
            }
        });
        if (row.kivResult < 0)
            EXPECT_TRUE(stillOpen) << "keys never close a KivDialog";
        else
            EXPECT_EQ(result, row.kivResult);
        // The order matters to listeners: closeButtonClicked arrives while the rejection is still
        // to come.
        if (row.action == Close) {
            EXPECT_EQ(order, QStringList({"closeButtonClicked", "rejected"}));
        }
    }
}

TEST_F(DialogBasesTest, AFittedDialogTakesTheCurrentContentAreaAndIsCentredOnIt)
{
    MainWindow *main = showMainWindow(40, 30);
    TextDialogBase dialog(main);
    // The window changes after the dialog was constructed, so a dialog that had stored the
    // geometry in its constructor would fail the checks below.
    main->setGeometry(100, 80, 1100, 700);
    dialog.showDialog();
    const QRect area = main->contentGeometry();
    EXPECT_EQ(dialog.size(), area.size());
    // Once the sizes match, both halves are 0 and the expected position is simply the top left
    // corner of the content area.
    EXPECT_EQ(dialog.pos(), QPoint(area.x() + (area.width() - dialog.width()) / 2,
                                   area.top() + (area.height() - dialog.height()) / 2));
    // Qt reads the colour as #AARRGGBB: black with alpha 0xB2, which is 178 of 255 or about 70
    // percent opaque. The whole string is compared, so even a change of spacing in the style sheet
    // fails here.
    EXPECT_EQ(dialog.overlay()->styleSheet(), "#dialogEffectBackground{ background: #B2000000; }");

    KivDialog kiv(main, 16, 48, QMargins(), Qt::AlignLeft);
    // Odd sizes pin down the integer division: in an area 1100 wide, (1100 - 501) / 2 gives 299,
    // not 299.5. Vertically the dialog sits 8 pixels below the centred position.
    kiv.resize(501, 301);
    kiv.centerOnMainWindow();
    EXPECT_EQ(kiv.pos(), QPoint(area.x() + (area.width() - 501) / 2,
                                area.top() + (area.height() - 301) / 2 + 8));
}

TEST_F(DialogBasesTest, WithoutAMainWindowNothingIsPlacedAndTheMaskStaysHidden)
{
    // Both model conditions for the logo mask are met here, so the mask cannot be hidden on their
    // account.
    ModelProvider::getModel<RepositoryModel>()->setLastGameId(37);
    ModelProvider::getModel<MyGamesModel>()->setRolledUp(true);
    TextDialogBase dialog(nullptr);
    dialog.move(77, 66);
    // A widget that was never resized takes its size from its layout when first shown. Settling
    // that now makes `before` a size that showDialog() has to leave alone.
    dialog.adjustSize();
    const QSize before = dialog.size();
    dialog.showDialog();
    EXPECT_EQ(dialog.pos(), QPoint(77, 66));
    EXPECT_EQ(dialog.size(), before);
    EXPECT_FALSE(dialog.logoMask()->isVisible());

    KivDialog kiv(nullptr, 16, 48, QMargins(), Qt::AlignLeft);
    kiv.move(10, 20);
    kiv.centerOnMainWindow();
    EXPECT_EQ(kiv.pos(), QPoint(10, 20));
}

TEST_F(DialogBasesTest, TheLogoMaskShowsOnlyWhenAllFourConditionsHold)
{
    // A bare widget serves as the logo panel, owned by the main window through its parent. It
    // starts hidden, and each row then sets its visibility.
    logoPanel = [](MainWindow *main) -> QWidget * {
        auto *panel = new QWidget(main);
        panel->hide();
        return panel;
    };
    struct Row
    {
        const char *name;
        int lastGame;
        bool rolledUp;
        bool mainWindow;
        bool overlayShown;
        bool visible;
    };
    // The first row meets every condition and each later row breaks exactly one, so a failure
    // names the condition that is not being honoured.
    const Row rows[] = {
        {"all four", 37, true, true, true, true},
        {"another game", 12, true, true, true, false},
        {"not rolled up", 37, false, true, true, false},
        {"no main window", 37, true, false, true, false},
        {"overlay hidden", 37, true, true, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        MainWindow *main = showMainWindow();
        main->logoPanel()->setVisible(row.overlayShown);
        ModelProvider::getModel<RepositoryModel>()->setLastGameId(row.lastGame);
        ModelProvider::getModel<MyGamesModel>()->setRolledUp(row.rolledUp);
        // The parent is the main window in every row; only the separate main window argument
        // becomes null. The mask thus depends on that argument and not on the parent.
        DialogBase dialog(main, 16, 48, QMargins(), Qt::AlignLeft, row.mainWindow ? main : nullptr,
                          true);
        dialog.showDialog();
        EXPECT_EQ(dialog.logoMask()->isVisible(), row.visible);
        if (row.visible) {
            // The dialog is still visible at this point, so the second showDialog() must evaluate
            // the conditions again and not just on the first show.
            ModelProvider::getModel<RepositoryModel>()->setLastGameId(12);
            dialog.showDialog();
            EXPECT_FALSE(dialog.logoMask()->isVisible()) << "hidden on the next show";
        }
    }
}

TEST_F(DialogBasesTest, DraggingByTheTitleBar)
{
    MainWindow *main = showMainWindow();
    QSignalSpy outside(ModelProvider::getModel<MyGamesModel>().get(),
                       &MyGamesModel::sigClickOutside);
    const QPoint travel(37, 23);
    struct Row
    {
        const char *name;
        bool parented;
        bool moves;
    };
    // Both rows pass the main window as the separate argument, so having a parent is the only
    // thing that decides whether the title bar drags the dialog.
    for (const Row &row :
         {Row{"parented DialogBase", true, false}, Row{"parentless", false, true}}) {
        SCOPED_TRACE(row.name);
        DialogBase dialog(row.parented ? main : nullptr, 16, 48, QMargins(), Qt::AlignLeft, main,
                          true);
        dialog.setTitle("Title");
        dialog.showDialog();
        // The spy outlives the rows; clearing it keeps the counts below per dialog.
        outside.clear();
        const QPoint before = dialog.pos();
        // A point this close to the corner lies outside the panel, on the overlay that surrounds
        // it.
        drag(&dialog, QPoint(3, 3), travel);
        EXPECT_EQ(outside.count(), 1) << "a press on the overlay";
        EXPECT_EQ(dialog.pos(), before) << "the overlay never drags";
        drag(&dialog, centreOf(dialog.titleBar(), &dialog), travel);
        // The count is still 1, so a press on the title bar is not reported as a click outside.
        EXPECT_EQ(outside.count(), 1);
        EXPECT_EQ(dialog.pos(), row.moves ? before + travel : before);
    }

    KivDialog kiv(main, 16, 48, QMargins(), Qt::AlignLeft);
    kiv.resize(500, 300);
    // The pop-in includes a slide, which would still be changing the position while the drag is
    // measured.
    kiv.showWithoutAnimation();
    QPoint before = kiv.pos();
    drag(&kiv, centreOf(kiv.titleBar(), &kiv), travel);
    EXPECT_EQ(kiv.pos(), before + travel) << "a parented KivDialog drags";

    KivDialog topOnly(main, 16, 0, QMargins(), Qt::AlignLeft);
    topOnly.resize(500, 300);
    topOnly.createTopWidget(40, 0, 0, 8, 0, true);
    topOnly.showWithoutAnimation();
    // The widget spans x 50 to 449 and y 42 to 81, which leaves 50 pixels on each side of the 500
    // wide dialog. The press at (100, 60) is inside it; with any other geometry the drag would
    // prove nothing, hence the ASSERT.
    ASSERT_EQ(topOnly.topWidget()->geometry(), QRect(50, 42, 400, 40));
    before = topOnly.pos();
    drag(&topOnly, QPoint(100, 60), travel);
    EXPECT_EQ(topOnly.pos(), before + travel) << "by its top widget";
}

TEST_F(DialogBasesTest, TitleSettersRunOnceAndLongIconTitlesAreElided)
{
    showMainWindow();
    TextDialogBase dialog(getMainWindow());
    dialog.setTitle("First");
    dialog.setTitle("Second");
    // The text is ignored because a title already exists, but the close button is still hidden, so
    // the call is not entirely without effect.
    dialog.setTitleWithoutClose("Third");
    EXPECT_EQ(dialog.titleLabel()->text(), "First");
    EXPECT_EQ(dialog.windowTitle(), "First");
    EXPECT_TRUE(dialog.closeButton()->isHidden()) << "setTitleWithoutClose hides the close button";
    // Guards against later setters stacking further labels on top of the first.
    EXPECT_EQ(dialog.findChildren<QLabel *>("dialogTitleLabel").size(), 1);

    TextDialogBase icon(getMainWindow());
    // 20 characters repeated 8 times make 160, meant to be far wider than the 380 pixels allowed
    // below.
    const QString title = QString("A rather long title ").repeated(8);
    icon.setIconTitle(":/svg/none.svg", title);
    const QString shown = icon.titleLabel()->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Dropping the ellipsis must leave a prefix of the title, which shows that the text is cut at
    // its end and not in the middle.
    EXPECT_TRUE(title.startsWith(shown.chopped(1)));
    EXPECT_LE(QFontMetrics(icon.titleLabel()->font()).horizontalAdvance(shown), 380);
    icon.setIconTitle(":/svg/none.svg", "Other");
    EXPECT_EQ(icon.titleLabel()->text(), shown);
    EXPECT_EQ(icon.windowTitle(), title) << "the window keeps the whole title";

    KivDialog kiv(getMainWindow(), 16, 48, QMargins(), Qt::AlignCenter);
    kiv.setBackTitle("Back");
    // The rule that the first title wins holds across different setters too; setTitleText() below
    // is the way to change a title that exists.
    kiv.setTitle("Ignored");
    EXPECT_EQ(kiv.titleLabel()->text(), "Back");
    ASSERT_TRUE(kiv.backButton());
    QSignalSpy backward(&kiv, &KivDialog::backward);
    kiv.backButton()->click();
    EXPECT_EQ(backward.count(), 1);
    kiv.setTitleText("Changed");
    EXPECT_EQ(kiv.titleLabel()->text(), "Changed");
}

TEST_F(DialogBasesTest, ConfirmSitsLeftOfCancelAndARowlessDialogAddsNoButtons)
{
    showMainWindow();
    TextDialogBase dialog(getMainWindow());
    QPushButton *confirm = dialog.addConfirmButton(1, "Cancel game");
    QPushButton *cancel = dialog.addCancelButton(0, "Keep");
    dialog.showDialog();
    ASSERT_TRUE(confirm && cancel);
    EXPECT_LT(confirm->x(), cancel->x());
    // Maps the point just past the button's right edge into the panel, where 20 pixels must
    // remain: in a panel 400 wide it would be at x 380.
    EXPECT_EQ(cancel->mapTo(dialog.panel(), QPoint(cancel->width(), 0)).x(),
              dialog.panel()->width() - 20)
        << "at the right end";
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    confirm->click();
    EXPECT_EQ(accepted.count(), 1) << "confirm accepts whatever its label says";

    // With the last flag false there is no row to hold buttons, and both add calls return null, so
    // callers that may get such a dialog have to check the pointer.
    MessageDialogBase rowless(getMainWindow(), true, false);
    EXPECT_EQ(rowless.addConfirmButton(1, "OK"), nullptr);
    EXPECT_EQ(rowless.addCancelButton(0, "Cancel"), nullptr);
}

TEST_F(DialogBasesTest, ShowDialogTwiceOnAVisibleKivDialogPopsInOnce)
{
    showMainWindow();
    KivDialog kiv(getMainWindow(), 16, 48, QMargins(), Qt::AlignLeft);
    kiv.resize(400, 300);
    kiv.showDialog();
    const int animations = kiv.findChildren<QPropertyAnimation *>().size();
    EXPECT_EQ(animations, 2) << "slide and fade";
    kiv.showDialog();
    EXPECT_EQ(kiv.findChildren<QPropertyAnimation *>().size(), animations);
    EXPECT_TRUE(kiv.isVisible());
}

TEST_F(DialogBasesTest, BodyLinksRecolourOnHoverAndOpenOnlyOnTheWeb)
{
    showMainWindow();
    LinkRecorder links;
    LogCapture log;
    TextDialogBase dialog(getMainWindow());
    dialog.setText("See <a href='https://help.example/a' style='color:#42A9FF;'>help</a>.");
    QLabel *label = dialog.textLabel();
    emit label->linkHovered("https://help.example/a");
    EXPECT_TRUE(dialog.text().contains("style='color:#1B91FF;'"));
    EXPECT_FALSE(dialog.text().contains("#42A9FF"));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    // QLabel emits linkHovered with an empty string when the pointer leaves a link, so this must
    // restore both the colour and the cursor.
    emit label->linkHovered(QString());
    EXPECT_TRUE(dialog.text().contains("style='color:#42A9FF;'"));
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);

    for (const char *link : {"https://help.example/a", "file:///etc/passwd", "zorvagame://x"})
        emit label->linkActivated(link);
    // Comparing the full list shows that the https link opened once and that neither of the other
    // schemes was opened; those two leave a log line instead.
    EXPECT_EQ(links.urls(), QList<QUrl>({QUrl("https://help.example/a")}));
    EXPECT_EQ(log.count("refused to open link file:///etc/passwd"), 1) << log.text();
    EXPECT_EQ(log.count("refused to open link zorvagame://x"), 1) << log.text();
}

TEST_F(DialogBasesTest, APlainTextKeepsItsLineBreaksAndARichOneStaysRich)
{
    showMainWindow();
    TextDialogBase dialog(getMainWindow());
    QLabel *label = dialog.textLabel();
    // Measures height at the label's current width, so text that takes more lines gives a larger
    // number without the dialog being shown.
    const auto heightOf = [&](const QString &text) {
        dialog.setText(text);
        return label->heightForWidth(label->width());
    };
    const int oneLine = heightOf("Install failed.");
    EXPECT_GT(heightOf("Install failed.\nTry again."), oneLine) << "the break shows";
    EXPECT_EQ(dialog.text(), "Install failed.\nTry again.");
    EXPECT_EQ(heightOf("Install <b>failed</b>."), oneLine) << "tags do not show as text";
    EXPECT_GT(heightOf("Install failed.<br>Try again."), oneLine);
    // In rich text a newline is ordinary white space, so it measures the same as a space. Only a
    // text treated as plain keeps it as a break.
    EXPECT_EQ(heightOf("Install failed.\n<a href='https://help.example'>Help</a>"),
              heightOf("Install failed. <a href='https://help.example'>Help</a>"))
        << "a link after a line break keeps the text rich";
}

TEST_F(DialogBasesTest, DestructorsWriteTheirDebugLines)
{
    QStringList lines;
    // Qt takes the handler as a plain function pointer, so the lambda cannot capture `lines`. A
    // static pointer can be used without capture, and it is set again on each run.
    static QStringList *sink;
    sink = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { *sink << text; });
    delete new TextDialogBase(nullptr);
    delete new FullDialogBase(nullptr, 16, 60, QMargins(), Qt::AlignLeft, nullptr, true);
    delete new KivDialog(nullptr, 16, 48, QMargins(), Qt::AlignLeft);
    // Must happen before `lines` goes out of scope, because `sink` would then dangle and the next
    // message would write through it.
    qInstallMessageHandler(previous);
    // Destructors run from the derived class to the base, so each delete adds its lines in that
    // order. KivDialog adds a single line and none from DialogBase. Every message is recorded, so
    // any other output during construction or destruction fails the comparison.
    EXPECT_EQ(lines, QStringList({"~TextDialogBase", "~MessageBoxBase", "~DialogBase",
                                  "~FullDialogBase", "~DialogBase", "~KivDialog"}));
}

TEST_F(DialogBasesTest, FullDialogBaseRejectsThroughItsBackArrow)
{
    MainWindow *main = showMainWindow();
    FullDialogBase dialog(main, 16, 60, QMargins(20, 16, 29, 16), Qt::AlignLeft, main, true);
    dialog.setContentSize(811, 500);
    dialog.setTitle("Resources");
    EXPECT_EQ(dialog.closeButton()->size(), QSize(38, 29));
    // The back arrow is reached through closeButton(), and a click on it ends exec() with 0, the
    // value of QDialog::Rejected.
    EXPECT_EQ(execWith(&dialog, [&] { dialog.closeButton()->click(); }), 0);
}

// Each dialog lives in its own block and is destroyed before the next one is built, so no earlier
// dialog is left on screen for a later shot.
TEST_F(DialogBasesTest, Gallery)
{
    MainWindow *main = showMainWindow();
    {
        TextDialogBase dialog(main);
        dialog.setTitle("Delete local files");
        dialog.setText("The game's files will be removed. "
                       "<a href='https://help.example' style='color:#42A9FF;'>Learn more</a>");
        dialog.addConfirmButton(1, "Confirm");
        dialog.addCancelButton(0, "Cancel");
        dialog.showDialog();
        EXPECT_TRUE(saveShot(&dialog, "TextDialogBase"));
    }
    {
        KivDialog dialog(main, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft);
        dialog.setBackTitle("Settings");
        auto *content = new QLabel("Content");
        content->setObjectName("DarkText1"); // the client's body text
        // Adding the label to the layout hands it to the dialog as a child, which then deletes it.
        dialog.contentLayout()->addWidget(content, 1);
        dialog.resize(600, 400);
        // Skips the slide and fade, so the shot shows the dialog in its final state.
        dialog.showWithoutAnimation();
        EXPECT_TRUE(saveShot(&dialog, "KivDialog"));
    }
    {
        FullDialogBase dialog(main, 16, 60, QMargins(20, 16, 29, 16), Qt::AlignLeft, main, true);
        dialog.setContentSize(811, 500);
        dialog.setTitle("Resource packages");
        // The stretch and alignment arguments belong to QBoxLayout, while layout() returns a plain
        // QLayout. The cast is unchecked and relies on the panel keeping a QVBoxLayout.
        static_cast<QVBoxLayout *>(dialog.panel()->layout())
            ->addWidget(new QLabel("<font color=white>Packages of the game</font>"), 1,
                        Qt::AlignCenter);
        dialog.showDialog();
        EXPECT_TRUE(saveShot(&dialog, "FullDialogBase"));
    }
}

namespace {

// Adds nothing to the real model; its distinct type is what lets the test recognise the instance.
class SessionDouble : public UserSessionModel
{
};

class DoubledSessionTest : public DialogTest
{
protected:
    // Hands the fixture a map from model id to instance; only the session id is replaced.
    DoubledSessionTest()
        : DialogTest({{UserSessionModel::kModelId, std::make_shared<SessionDouble>()}})
    {}
};

} // namespace

TEST_F(DoubledSessionTest, ADoubleStandsInForItsIdAndRealModelsServeTheRest)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Only the dynamic type tells the double from the real model, and the rest of the test would
    // prove nothing without it.
    ASSERT_TRUE(std::dynamic_pointer_cast<SessionDouble>(session));
    EXPECT_TRUE(ModelProvider::getModel<MyGamesModel>()) << "the real library model";
    TextDialogBase dialog(nullptr);
    dialog.showDialog();
    // The dialog was never given the session, so reacting to this signal shows that it is
    // connected to the instance registered under the id. No event loop is needed: the dialog is
    // already hidden and rejected when emit returns.
    emit session->sigPassiveLogout();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
