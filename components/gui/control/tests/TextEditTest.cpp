#include "ControlTestSupport.h"
#include "KivTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextLayout>

namespace {

class TextEditTest : public ControlTest
{
};

const QString kFiveRows = QStringLiteral(
    "one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
    "sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three twenty-four "
    "twenty-five twenty-six twenty-seven twenty-eight twenty-nine thirty thirty-one");

int rowsOf(const KivTextEdit &edit)
{
    return edit.document()->firstBlock().layout()->lineCount();
}

TEST_F(TextEditTest, ShowsAtMostItsRowsWithAnEllipsis)
{
    KivTextEdit edit;
    edit.resize(160, 200);
    edit.setPlainText(kFiveRows);
    edit.show();
    ASSERT_GE(rowsOf(edit), 5);

    edit.setMaxRows(2);
    ASSERT_TRUE(runUntil([&] { return rowsOf(edit) == 2; }));
    edit.viewport()->repaint();
    EXPECT_TRUE(edit.toPlainText().endsWith(QChar(0x2026))) << edit.toPlainText().toStdString();
    EXPECT_EQ(edit.height(), int(edit.document()->size().height() / 2 * 2));

    KivTextEdit single;
    single.resize(160, 200);
    single.setPlainText(QStringLiteral("short"));
    single.setMaxRows(2);
    single.show();
    ASSERT_TRUE(runUntil([&] { return single.property("PaintCount").toInt() > 0; }));
    EXPECT_EQ(rowsOf(single), 1);
    EXPECT_EQ(single.height(), int(single.document()->size().height()));
}

TEST_F(TextEditTest, AShortLastParagraphAfterALongFirstOneIsShownWithoutFailing)
{
    KivTextEdit edit;
    edit.resize(160, 200);
    edit.setPlainText(kFiveRows + QStringLiteral("\nshort"));
    edit.setMaxRows(2);
    edit.show();
    ASSERT_TRUE(runUntil([&] { return edit.property("PaintCount").toInt() > 1; }));
    EXPECT_EQ(edit.height(), int(edit.document()->size().height() / rowsOf(edit) * 2));
}

TEST_F(TextEditTest, StopsAdjustingAfter30PaintsButKeepsOtherConnections)
{
    KivTextEdit edit;
    edit.resize(160, 200);
    edit.setPlainText(QStringLiteral("short"));
    edit.setMaxRows(2);
    edit.show();
    ASSERT_TRUE(runUntil([&] { return edit.property("PaintCount").toInt() > 0; }));
    for (int i = 0; i < 40 && edit.property("PaintCount").toInt() <= 30; ++i)
        edit.viewport()->repaint();
    ASSERT_EQ(edit.property("PaintCount").toInt(), 31);

    QSignalSpy changed(&edit, &QTextEdit::textChanged);
    QSignalSpy painted(&edit, &KivTextEdit::paint);
    edit.setPlainText(kFiveRows); // no longer elided
    edit.viewport()->repaint();
    edit.viewport()->repaint();
    EXPECT_GE(rowsOf(edit), 3);
    EXPECT_EQ(edit.property("PaintCount").toInt(), 31);
    EXPECT_EQ(changed.count(), 1); // another object's connections still fire
    EXPECT_GE(painted.count(), 2);
}

TEST_F(TextEditTest, ToolTipWidthFollowsItsText)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    QString shortText = QStringLiteral("i");
    while (metrics.horizontalAdvance(shortText) < 100)
        shortText += QLatin1Char('i');
    KivToolTip narrow(nullptr, shortText, true);
    EXPECT_EQ(narrow.width(), metrics.horizontalAdvance(shortText) + 20);
    EXPECT_EQ(narrow.body()->height(),
              qMax(int(narrow.body()->document()->size().height() + 4), 26));

    KivToolTip wide(nullptr, kFiveRows, false);
    EXPECT_EQ(wide.width(), 330);
    EXPECT_EQ(wide.body()->height(), 30);
    EXPECT_TRUE(wide.windowFlags() & Qt::ToolTip);
}

TEST_F(TextEditTest, ToolTipShowIsCancelledByALeaveBeforeItsTimer)
{
    auto *owned = new QWidget;
    QWidget &anchor = *owned;
    anchor.resize(50, 20);
    anchor.show();
    auto *tip = new KivToolTip(&anchor, QStringLiteral("full title"), true);
    tip->setFollowCursor(false);
    sendEnter(&anchor);
    EXPECT_TRUE(tip->isShowPending());
    sendLeave(&anchor);
    EXPECT_TRUE(tip->isHidePending());
    ASSERT_TRUE(runUntil([&] { return !tip->isHidePending(); }));
    EXPECT_FALSE(tip->isShowPending());
    EXPECT_TRUE(tip->isHidden());

    sendEnter(&anchor);
    ASSERT_TRUE(runUntil([&] { return tip->isVisible(); }));
    EXPECT_EQ(tip->pos(), anchor.mapToGlobal(QPoint(0, 30)));
    sendPress(&anchor);
    EXPECT_TRUE(tip->isHidden());

    QPointer<KivToolTip> guard(tip);
    delete owned; // the tip follows its anchor
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

} // namespace
