// The game pages' confirmations: titles, close buttons and buttons with their results; the link
// and feedback dialogs open web links only when asked; keys without a text show themselves.
#include "GameConfirmDialogs.h"
#include "ControlStyle.h"
#include "GameDialogTest.h"
#include "LinkRecorder.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "SaveShot.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

class GameConfirmDialogsTest : public GameDialogTest
{
protected:
    // The language outlasts a test, and one test here switches it. Resetting it in TearDown also
    // works when a failed ASSERT leaves the test body early.
    void TearDown() override { useLanguage(QStringLiteral("en")); }
};

// One expected button: its text, the value of its "buttonStyle" property, and the dialog result
// after a click on it.
struct Button
{
    QString label;
    int style;
    int result; // 1 accepts, 0 rejects
};

// One dialog class, or one variant of it, with what it must show. The tests loop over these, so a
// new dialog needs only a new row in kinds().
struct Kind
{
    const char *name;
    // Makes a new dialog on the given parent. The caller takes ownership and puts it into a
    // unique_ptr.
    std::function<TextDialogBase *(QWidget *)> make;
    QString title;
    // Whether the close button must be visible; the button object has to exist in either case.
    bool closeButton;
    // In the order rowButtons returns them, which is also the order the test clicks through.
    std::vector<Button> buttons;
    QString body;
};

// Built anew at each call, because the expected texts come from kivTr and must match the language
// in use at that moment.
std::vector<Kind> kinds()
{
    const QString tips = kivTr("dialog_title_tips");
    const QString confirm = kivTr("confirm");
    const QString cancel = kivTr("cancel");
    const QString repair = kivTr("Missing_Game_File_Repair_Btn");
    // Some rows go against what the labels suggest. The link dialog's "Confirm" rejects and its
    // link button accepts. ConfirmDialogVersion2 must ignore the title it is given and show the
    // general one. GameLifecycleExitDialog starts without a body, and its repair button, not the
    // feedback button, accepts.
    return {
        {"CommonConfirmDialog",
         [](QWidget *p) { return new CommonConfirmDialog("Body", p, "Got it"); },
         tips,
         true,
         {{"Got it", 2, 1}},
         "Body"},
        {"CommonConfirmCancelDialog",
         [](QWidget *p) { return new CommonConfirmCancelDialog("Body", p, "Go", "Stay"); },
         tips,
         true,
         {{"Go", 2, 1}, {"Stay", 0, 0}},
         "Body"},
        {"CommonLeftConfirmTextDialog",
         [](QWidget *p) {
             return new CommonLeftConfirmTextDialog("Title", "Body", "Go", "Stay", p);
         },
         "Title",
         true,
         {{"Go", 1, 1}, {"Stay", 0, 0}},
         "Body"},
        {"CommonRepairConfirmDialog",
         [](QWidget *p) { return new CommonRepairConfirmDialog(p); },
         tips,
         true,
         {{repair, 2, 1}, {cancel, 0, 0}},
         kivTr("Missing_Game_File_Repair_Text")},
        {"CommonConfirmDialogWithLink",
         [](QWidget *p) { return new CommonConfirmDialogWithLink("Body", "Visit", p); },
         tips,
         true,
         {{confirm, 0, 0}, {"Visit", 2, 1}},
         "Body"},
        {"ConfirmDialogVersion2",
         [](QWidget *p) { return new ConfirmDialogVersion2("Unshown", "Body", false, p); },
         tips,
         false,
         {{cancel, 0, 0}, {confirm, 2, 1}},
         "Body"},
        {"ConfirmDialogVersion2 confirm-only",
         [](QWidget *p) { return new ConfirmDialogVersion2("Unshown", "Body", true, p); },
         tips,
         false,
         {{confirm, 2, 1}},
         "Body"},
        {"ConfirmDialogVersion3",
         [](QWidget *p) { return new ConfirmDialogVersion3("Title", "Body", false, p); },
         "Title",
         true,
         {{cancel, 0, 0}, {confirm, 2, 1}},
         "Body"},
        {"ConfirmDialogVersion3 confirm-only",
         [](QWidget *p) { return new ConfirmDialogVersion3("Title", "Body", true, p); },
         "Title",
         true,
         {{confirm, 2, 1}},
         "Body"},
        {"GameLifecycleExitDialog",
         [](QWidget *p) { return new GameLifecycleExitDialog(p); },
         kivTr("game_crash_title"),
         true,
         {{kivTr("game_crash_feedback"), 2, 0}, {repair, 0, 1}},
         QString()},
        {"TestAccountLimitDialog",
         [](QWidget *p) { return new TestAccountLimitDialog(u8"测试账号 limit", p); },
         tips,
         true,
         {{kivTr("download-confirm"), 2, 1}, {cancel, 0, 0}},
         QString::fromUtf8(u8"测试账号 limit")},
    };
}

} // namespace

// Makes one dialog for each button of each kind, 19 in total, since a click ends the dialog and
// its result can be read only once per run.
TEST_F(GameConfirmDialogsTest, TitlesCloseButtonsAndButtonsWithTheirResults)
{
    MainWindow *main = showMainWindow();
    // Created before the first click and kept over the whole loop, so a link opened by any of the
    // dialogs would show up in the final check.
    LinkRecorder links;
    for (const Kind &kind : kinds()) {
        for (size_t pressed = 0; pressed < kind.buttons.size(); ++pressed) {
            SCOPED_TRACE(QString("%1, button %2").arg(kind.name).arg(pressed).toStdString());
            // Deleted at the end of each round, so no earlier dialog stays behind as a child of
            // the main window.
            std::unique_ptr<TextDialogBase> dialog(kind.make(main));
            // open() returns at once, unlike exec(), so the checks and the click can follow
            // directly.
            dialog->open();
            EXPECT_EQ(dialog->size(), main->contentGeometry().size()) << "fitted";
            ASSERT_TRUE(dialog->titleLabel());
            EXPECT_EQ(dialog->titleLabel()->text(), kind.title);
            EXPECT_EQ(dialog->closeButton()->isVisible(), kind.closeButton);
            EXPECT_EQ(dialog->text(), kind.body);
            const QList<QPushButton *> buttons = rowButtons(dialog.get());
            // A wrong count has to stop the test here, because the loop and the click below index
            // this list.
            ASSERT_EQ(buttons.size(), int(kind.buttons.size()));
            for (size_t i = 0; i < kind.buttons.size(); ++i) {
                EXPECT_EQ(buttons[i]->text(), kind.buttons[i].label) << i;
                EXPECT_EQ(buttons[i]->property("buttonStyle").toInt(), kind.buttons[i].style) << i;
            }
            buttons[pressed]->click();
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(dialog->result(), kind.buttons[pressed].result);
        }
    }
    // The link and feedback buttons were among those pressed, so this also shows that they open
    // nothing while no address is set.
    EXPECT_TRUE(links.urls().isEmpty()) << "no link was set";
}

TEST_F(GameConfirmDialogsTest, EscapeRejectsTheDialogWithoutACloseButton)
{
    showMainWindow();
    ConfirmDialogVersion2 dialog("Unshown", "Body", false, getMainWindow());
    // exec() blocks until the dialog closes, so the key press is queued first and delivered by the
    // dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialog.exec(), 0);
}

// Covers the link button with a web link, with no link and with two refused schemes, and the
// confirm button with a good link that must stay unopened.
TEST_F(GameConfirmDialogsTest, TheLinkDialogOpensItsWebLinkOnlyFromItsRedButton)
{
    showMainWindow();
    struct Row
    {
        const char *name;
        QString link;
        // Serves as the button's index and as the expected result too, since button 0 rejects with
        // 0 and button 1 accepts with 1.
        int pressed; // 0 "Confirm", 1 the link button
        QList<QUrl> opened;
        // True when the link must be turned down with one warning in the log.
        bool refused;
    };
    // An unset link and a refused one both open nothing, but only the refused one may log a
    // warning. In each case the click still closes the dialog with result 1.
    const Row rows[] = {
        {"link button",
         "https://help.example/guide",
         1,
         {QUrl("https://help.example/guide")},
         false},
        {"confirm button", "https://help.example/guide", 0, {}, false},
        {"no link set", QString(), 1, {}, false},
        {"a local file", "file:///etc/passwd", 1, {}, true},
        {"a custom scheme", "zorvagame://x", 1, {}, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The recorder and the log capture are made anew for each row, so the counts below belong
        // to that row alone.
        LinkRecorder links;
        LogCapture log;
        CommonConfirmDialogWithLink dialog("Body", "Visit", getMainWindow());
        dialog.setLinkUrl(row.link);
        dialog.open();
        rowButtons(&dialog)[row.pressed]->click();
        EXPECT_EQ(dialog.result(), row.pressed);
        EXPECT_EQ(links.urls(), row.opened);
        EXPECT_EQ(log.lines(spdlog::level::warn).size(), row.refused ? 1u : 0u) << log.text();
    }
}

TEST_F(GameConfirmDialogsTest, TheFeedbackButtonOpensTheAddressWhenThereIsOneAndRejects)
{
    showMainWindow();
    for (const QString &url : {QStringLiteral("https://feedback.example/form"), QString()}) {
        SCOPED_TRACE(url.toStdString());
        LinkRecorder links;
        GameLifecycleExitDialog dialog(getMainWindow());
        dialog.setText("The game stopped.");
        dialog.setFeedbackUrl(url);
        // Both signals write to one list, because separate counters could not show which came
        // first.
        QStringList order;
        QObject::connect(&dialog, &GameLifecycleExitDialog::sigFeedbackBtnClicked,
                         [&] { order << "feedback"; });
        QObject::connect(&dialog, &QDialog::rejected, [&] { order << "rejected"; });
        // The first button is the feedback button. The click is queued because exec() below does
        // not return before the dialog closes.
        QTimer::singleShot(0, &dialog, [&] { rowButtons(&dialog).first()->click(); });
        EXPECT_EQ(dialog.exec(), 0);
        if (url.isEmpty()) {
            EXPECT_TRUE(links.urls().isEmpty());
            // Without an address the feedback signal must stay away as well, so a listener never
            // hears of feedback that has nowhere to go.
            EXPECT_EQ(order, QStringList({"rejected"}));
        } else {
            EXPECT_EQ(links.urls(), QList<QUrl>({QUrl(url)}));
            EXPECT_EQ(order, QStringList({"feedback", "rejected"})) << "before the dialog closes";
        }
    }
}

// Checks first that the four keys have texts in both languages, and then that a dialog built
// without texts shows the bare keys.
TEST_F(GameConfirmDialogsTest, KeysWithoutATextShowThemselves)
{
    showMainWindow();
    const char *const starred[] = {"Missing_Game_File_Repair_Btn", "Missing_Game_File_Repair_Text",
                                   "game_crash_title", "game_crash_feedback"};
    for (const char *language : {"en", "zh_Hans"}) {
        useLanguage(QString::fromLatin1(language));
        // kivTr gives back the key itself when it finds no text, so a result equal to the key
        // means that the translation is absent.
        for (const char *key : starred)
            EXPECT_NE(kivTr(key), QString::fromLatin1(key)) << language << " " << key;
    }
    // A language name without texts. It must be set before the dialogs are built, because they are
    // checked straight after construction; TearDown restores English.
    useLanguage(QStringLiteral("none"));
    CommonRepairConfirmDialog repair(getMainWindow());
    EXPECT_EQ(repair.text(), "Missing_Game_File_Repair_Text");
    EXPECT_EQ(rowButtons(&repair).first()->text(), "Missing_Game_File_Repair_Btn");
    GameLifecycleExitDialog exit(getMainWindow());
    EXPECT_EQ(exit.titleLabel()->text(), "game_crash_title");
    EXPECT_EQ(rowButtons(&exit).first()->text(), "game_crash_feedback");
}

TEST_F(GameConfirmDialogsTest, Gallery)
{
    MainWindow *main = showMainWindow();
    for (const Kind &kind : kinds()) {
        std::unique_ptr<TextDialogBase> dialog(kind.make(main));
        // Only GameLifecycleExitDialog has no body of its own, so it gets a sample sentence for
        // the picture.
        if (kind.body.isEmpty())
            dialog->setText("The game exited unexpectedly. Repair its files or tell us about it.");
        dialog->open();
        QString name = QString::fromLatin1(kind.name);
        // Turns the variant's name into a file name without a space: "ConfirmDialogVersion3
        // confirm-only" becomes "ConfirmDialogVersion3_confirmOnly", which also keeps it apart
        // from the two-button picture.
        name.replace(" confirm-only", "_confirmOnly");
        EXPECT_TRUE(saveShot(dialog.get(), name)) << kind.name;
    }
}
