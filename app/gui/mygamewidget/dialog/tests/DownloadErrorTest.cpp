// The download error panel: every code of its table end to end (text, title, buttons and the
// code shown), and a long text growing the card.
#include "ControlStyle.h"
#include "GameDialogTest.h"
#include "KivDialogDownloadError.h"
#include "MainWindow.h"
#include "SaveShot.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QtMath>

#include <vector>

namespace {

class DownloadErrorTest : public GameDialogTest
{
};

// What the panel must show for one code and flag. It is written out separately from the panel's
// own table, so a wrong edit there makes a row fail.
struct Row
{
    int code;
    // Passed on as the panel's updateFlag.
    int update;
    const char *key;
    int shownCode; // 0: the text takes no code
    bool tipsTitle;
};

// Gives 37 rows: 16 written out, 16 for the codes whose text depends on the flag, and 5 for the
// read-write codes. Code 7 is not in the panel's table and stands for unknown codes, with either
// flag.
std::vector<Row> table()
{
    std::vector<Row> rows = {
        {2, 0, "download-timeout", 0, false},
        {9, 0, "disk-space-is-full", 0, false},
        {18, 0, "error-on-create-folder", 0, false},
        {32, 0, "verify_file_fail_tip", 0, false},
        {33, 0, "download_abnormal_fail_tip", 0, false},
        {208, 0, "file_access_fail_tip", 0, false},
        {209, 0, "download-param-verify-error", 209, false},
        {210, 0, "downloader-need-upgrade", 0, false},
        {306, 0, "game-verify-runtime-error", 306, false},
        {2001, 0, "nubo-install-error", 2001, false},
        {2002, 0, "nubo-apkinstall-error", 2002, false},
        {2003, 0, "nubo-launchplayer-error", 2003, true},
        {2106, 0, "nubo_neterror_tip", 6, true},
        {2128, 0, "nubo_neterror_tip", 28, true},
        {7, 0, "unknown-error", 0, false},
        {7, 1, "unknown-error", 0, false},
    };
    // These eight codes have two sentences, so each is tried as an update and as a first download.
    for (const int code : {100, 101, 301, 302, 303, 304, 305, 1001}) {
        rows.push_back({code, 1, "game-update-runtime-error", code, false});
        rows.push_back({code, 0, "game-download-runtime-error", code, false});
    }
    // The read-write rows have no separate first-download text, so the update key is expected even
    // with flag 0.
    for (const int code : {201, 202, 203, 204, 205})
        rows.push_back({code, 0, "game-update-read-write-error", code, false});
    return rows;
}

} // namespace

// Builds a new panel for each row, checks what it shows, and then presses its buttons one after
// another, opening the panel again after each press.
TEST_F(DownloadErrorTest, EveryCodeOfTheTableEndToEnd)
{
    MainWindow *main = showMainWindow();
    for (const Row &row : table()) {
        SCOPED_TRACE(QString("code %1, update %2").arg(row.code).arg(row.update).toStdString());
        KivDialogDownloadError panel(row.code, 3, row.update, main);
        panel.open();
        QString text = kivTr(row.key);
        // Code 2128 expects 28 in its sentence, and errorCode() must report the same 28.
        if (row.shownCode)
            text = text.arg(row.shownCode);
        EXPECT_EQ(panel.textEdit()->toPlainText(), text);
        EXPECT_EQ(panel.errorCode(), row.shownCode ? row.shownCode : row.code);
        EXPECT_EQ(panel.titleLabel()->text(),
                  kivTr(row.tipsTitle ? "dialog_title_tips" : "download-failure"));

        const QList<QPushButton *> buttons = rowButtons(&panel);
        // The spies live as long as the panel, so their counts add up over the reopenings:
        // feedback makes the first rejection and the close button the second. A 208 panel has no
        // feedback button and ends with one.
        QSignalSpy accepted(&panel, &KivFloatWidget::accepted);
        QSignalSpy rejected(&panel, &KivFloatWidget::rejected);
        if (row.code == 208) {
            // ASSERT rather than EXPECT, because the lines below index the list and must not run
            // on a shorter one.
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons[0]->text(), kivTr("vew_instruction"));
        } else {
            ASSERT_EQ(buttons.size(), 2);
            EXPECT_EQ(buttons[0]->text(), kivTr("retry-download"));
            EXPECT_EQ(buttons[1]->text(), kivTr("feedback"));
            EXPECT_FALSE(isRedButton(buttons[1]));
            buttons[1]->click();
            EXPECT_EQ(rejected.count(), 1) << "feedback rejects";
            panel.open();
        }
        EXPECT_TRUE(isRedButton(buttons[0]));
        buttons[0]->click();
        EXPECT_EQ(accepted.count(), 1);
        panel.open();
        // The close button belongs to the title row and is not reached through rowButtons, so it
        // is found by its object name.
        panel.findChild<QPushButton *>("closeButton")->click();
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(rejected.count(), row.code == 208 ? 1 : 2) << "the close button rejects";
    }
}

TEST_F(DownloadErrorTest, TheTwoArgumentFormIsAFirstDownload)
{
    showMainWindow();
    KivDialogDownloadError panel(100, 3, getMainWindow());
    EXPECT_EQ(panel.textEdit()->toPlainText(), kivTr("game-download-runtime-error").arg(100));
}

// Compares a one-line message (code 2) with one that wraps (code 201), so that both the line
// height and the growth of the card are covered.
TEST_F(DownloadErrorTest, TheTextKeepsItsLineHeightAndGrowsTheCard)
{
    MainWindow *main = showMainWindow();
    KivDialogDownloadError shortText(2, 3, main);
    KivDialogDownloadError longText(201, 3, main);
    for (KivDialogDownloadError *panel : {&shortText, &longText}) {
        panel->open();
        QTextDocument *document = panel->textEdit()->document();
        // The line height is a property of each text block, so every block is checked and not just
        // the first.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            EXPECT_EQ(block.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
            EXPECT_EQ(block.blockFormat().lineHeight(), 22);
        }
        EXPECT_EQ(panel->textEdit()->height(), qCeil(document->size().height()));
        EXPECT_FALSE(panel->textEdit()->verticalScrollBar()->isVisible());
    }
    // Exactly 22 holds only because the panel sets the document margin to 0; Qt's default of 4 on
    // each side would give 30.
    EXPECT_EQ(shortText.textEdit()->height(), 22) << "one line";
    EXPECT_GE(longText.textEdit()->height(), 3 * 22) << "several lines";
    EXPECT_GT(longText.card()->sizeHint().height(), shortText.card()->sizeHint().height());
}

// Takes the two looks that differ most: 208 with its single button, and 2106 with the "Tips" title
// and a replaced code. The whole main window is captured, with the panel open on it.
TEST_F(DownloadErrorTest, Gallery)
{
    MainWindow *main = showMainWindow();
    for (const int code : {208, 2106}) {
        KivDialogDownloadError panel(code, 3, main);
        panel.open();
        EXPECT_TRUE(saveShot(main, QString("KivDialogDownloadError_%1").arg(code)));
    }
}
