// The float message bases over the test main window: the card grows with its text, the layer
// swallows presses, a passive logout closes an open panel, and the gallery.
#include "DialogTest.h"
#include "FloatMessageBases.h"
#include "MainWindow.h"
#include "SaveShot.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QtMath>

namespace {

// Adds nothing to DialogTest beyond a suite name of its own; the tests take the window they build
// on from showMainWindow().
class FloatBasesTest : public DialogTest
{
};

// Counts the mouse presses delivered to the widget it is installed on, including those a child of
// that widget ignored and Qt passed up. Returning false lets the event go on, so counting changes
// nothing for the page.
struct PressCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++count;
        return false;
    }
};

} // namespace

TEST_F(FloatBasesTest, TheCardGrowsWithItsTextAndNeverScrolls)
{
    MainWindow *main = showMainWindow();
    FloatTextBase panel(main);
    panel.open();
    panel.setText(QString());
    // Read without a turn of the event loop, so setText() itself has to bring the body down to
    // zero.
    EXPECT_EQ(panel.textEdit()->height(), 0) << "an empty text gives a zero-height body";

    panel.setText("One short line.");
    // Size hints follow pending layout work; without this turn the two card heights compared below
    // could both be stale.
    QApplication::processEvents();
    const int shortCard = panel.card()->sizeHint().height();
    // The sentence has 48 characters with its trailing space, so 20 copies make 960, far more than
    // one line of the card holds.
    panel.setText(QString("A long line of text that wraps inside the card. ").repeated(20));
    QApplication::processEvents();
    EXPECT_GT(panel.card()->sizeHint().height(), shortCard);
    // The document height is fractional and the widget height is whole. Rounding up keeps the last
    // line uncut: 61.2 would need 62.
    EXPECT_EQ(panel.textEdit()->height(), qCeil(panel.textEdit()->document()->size().height()));
    EXPECT_FALSE(panel.textEdit()->verticalScrollBar()->isVisible());
}

TEST_F(FloatBasesTest, APressOnTheDimmedLayerReachesNothingBelow)
{
    MainWindow *main = showMainWindow();
    PressCounter below;
    main->centralWidget()->installEventFilter(&below);
    // The counter is shared by both passes, so it has to stay at 0 through the two of them. The
    // panel is destroyed at the end of its pass and does not lie over the next one.
    for (const bool emphasized : {false, true}) {
        SCOPED_TRACE(emphasized);
        std::unique_ptr<KivFloatWidget> panel;
        if (emphasized)
            panel = std::make_unique<EmphasizedFloatBase>(main);
        else
            panel = std::make_unique<FloatMessageBase>(main);
        panel->open();
        QApplication::processEvents();
        // The panel is a child of the main window, so its geometry is already in the coordinates
        // childAt() expects.
        const QPoint corner = panel->geometry().topLeft() + QPoint(10, 10);
        QWidget *hit = main->childAt(corner);
        // childAt() may return null. isAncestorOf(nullptr) is false, so this check also stops the
        // test before hit is dereferenced.
        ASSERT_TRUE(hit == panel.get() || panel->isAncestorOf(hit));
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(main, corner));
        EXPECT_EQ(below.count, 0) << "the page gets nothing";
        const QPoint onCard = QPoint(5, 5);
        // The flag that chose the class above also picks the cast, which keeps both casts valid.
        QWidget *card = emphasized ? static_cast<EmphasizedFloatBase *>(panel.get())->card()
                                   : static_cast<FloatMessageBase *>(panel.get())->card();
        QTest::mouseClick(card, Qt::LeftButton, {}, onCard);
        EXPECT_EQ(below.count, 0);
    }
}

TEST_F(FloatBasesTest, ButtonsAnswerAndAPassiveLogoutRejectsAnOpenPanel)
{
    MainWindow *main = showMainWindow();
    FloatMessageBase panel(main);
    QPushButton *confirm = panel.addConfirmButton(1, "Confirm");
    QPushButton *cancel = panel.addCancelButton(0, "Cancel");
    panel.open();
    QApplication::processEvents();
    EXPECT_LT(confirm->x(), cancel->x());
    EXPECT_EQ(confirm->height(), 32);

    // One list takes all three signals, so the comparison at the end checks their order as well as
    // their number.
    QStringList order;
    QObject::connect(&panel, &KivFloatWidget::accepted, [&] { order << "accepted"; });
    QObject::connect(&panel, &KivFloatWidget::rejected, [&] { order << "rejected"; });
    QObject::connect(&panel, &KivFloatWidget::finished,
                     [&](int r) { order << QString("finished %1").arg(r); });
    confirm->click();
    EXPECT_FALSE(panel.isVisible());
    // The accepted panel is opened again, which also shows that one object can be used for a
    // second round.
    panel.open();
    emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
    EXPECT_FALSE(panel.isVisible());
    // The click gives "accepted" and then the confirm button's number 1; the logout gives
    // "rejected" and then 0.
    EXPECT_EQ(order, QStringList({"accepted", "finished 1", "rejected", "finished 0"}));

    EmphasizedFloatBase emphasized(main);
    QPushButton *accept = emphasized.addAcceptButton(1, "Continue");
    QPushButton *reject = emphasized.addRejectButton(0, "Back");
    emphasized.open();
    QApplication::processEvents();
    EXPECT_LT(accept->y(), reject->y()) << "stacked in call order";
    EXPECT_EQ(accept->height(), 40);
}

TEST_F(FloatBasesTest, Gallery)
{
    MainWindow *main = showMainWindow();
    {
        FloatTextBase panel(main);
        panel.setText("The download stopped. Check the network connection and try again.");
        panel.addConfirmButton(1, "Try Again");
        panel.addCancelButton(0, "Cancel");
        panel.open();
        // The shot is of the main window, not the panel, so the dimmed page is in it. The block
        // then ends and destroys the panel before the next one opens.
        EXPECT_TRUE(saveShot(main, "FloatTextBase")) << "over the page";
    }
    {
        EmphasizedFloatBase panel(main);
        panel.addAcceptButton(1, "Continue");
        panel.addRejectButton(0, "Back");
        panel.open();
        EXPECT_TRUE(saveShot(main, "EmphasizedFloatBase"));
    }
}
