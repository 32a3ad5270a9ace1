// The plain client dialog: Escape, dragging by its drag widgets and centring on exec.
#include "AppControlTest.h"
#include "KivNormalDialog.h"
#include "MainWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Drives a KivNormalDialog subclass with synthetic key and mouse events, and with modal exec
// loops, then checks its visibility, place and lifetime. Mouse events go straight to a chosen
// widget with global positions, so the real cursor takes no part. The dialog deletes itself when
// closed, so tests that look at it afterwards hold it in a QPointer and read its position before
// it closes.
class NormalDialogTest : public AppControlTest
{
};

class TestDialog : public KivNormalDialog
{
public:
    explicit TestDialog(QWidget *parent = nullptr)
        : KivNormalDialog(parent)
    {
        // Both labels sit in the same layout, but only this one is registered as a drag widget.
        // The other is the control that shows a plain child does not move the dialog.
        handle = new QLabel(QStringLiteral("drag here"));
        other = new QLabel(QStringLiteral("not here"));
        contentLayout()->addWidget(handle);
        contentLayout()->addWidget(other);
        addDragWidget(handle);
        // The centring test passes this same size to centredOver, so the two must change together.
        resize(400, 300);
    }
    QLabel *handle;
    QLabel *other;
};

// The local position is worked out on every call, so it stays right after an earlier event has
// moved the dialog. `held` is the button state after the event, which is why a release passes
// NoButton.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons held)
{
    QMouseEvent event(type, widget->mapFromGlobal(global), global, Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press at `from`, move to `to` and release there, all on `widget`.
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

TEST_F(NormalDialogTest, EscapeLeavesItOpen)
{
    QPointer<TestDialog> dialog = new TestDialog;
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // The label gets its own round because a key press that a child ignores travels up to its
    // parent, a second way for Escape to reach the dialog.
    for (QWidget *target : {static_cast<QWidget *>(dialog.data()), static_cast<QWidget *>(dialog->handle)}) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &escape);
        // Lets queued work run, so a close that was merely posted would show up in the checks
        // below.
        QCoreApplication::processEvents();
        ASSERT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->isVisible());
    }
    dialog->close();
    // Deletion on close is only posted, and the test never returns to an event loop, so the event
    // is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "deleted when closed";
}

TEST_F(NormalDialogTest, MovesByTheTravelOnlyWhenDraggedByADragWidget)
{
    auto *dialog = new TestDialog;
    dialog->move(100, 100);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // The place is read back after the window is exposed, since a window manager may not honour
    // move(100, 100). Later checks are relative to it.
    const QPoint start = dialog->pos();
    const QPoint press = dialog->handle->mapToGlobal(QPoint(5, 5));

    // Unequal distances of opposite sign expose swapped axes or a wrong sign: from (100, 100) the
    // dialog should land on (137, 79).
    drag(dialog->handle, press, press + QPoint(37, -21));
    EXPECT_EQ(dialog->pos(), start + QPoint(37, -21));

    const QPoint moved = dialog->pos();
    const QPoint otherPress = dialog->other->mapToGlobal(QPoint(5, 5));
    drag(dialog->other, otherPress, otherPress + QPoint(50, 50));
    EXPECT_EQ(dialog->pos(), moved);

    // A move without a press is swallowed and moves nothing.
    sendMouse(dialog->handle, QEvent::MouseMove, press + QPoint(90, 90), Qt::LeftButton);
    EXPECT_EQ(dialog->pos(), moved);
    dialog->close();
}

TEST_F(NormalDialogTest, ExecCentresOverItsParentWhenTheMainWindowExists)
{
    // The expected points are not the plain centre. For the first row that would be (400, 250),
    // and the dialog belongs 20 px left of it and 31 px below. The second parent is smaller than
    // the dialog, so the coordinates go negative.
    const struct
    {
        QRect parent;
        QPoint expected;
    } rows[] = {
        {QRect(100, 50, 1000, 700), QPoint(380, 281)},
        {QRect(0, 0, 300, 200), QPoint(-69, -18)}, // divisions truncate toward zero
    };
    for (const auto &row : rows)
        EXPECT_EQ(KivNormalDialog::centredOver(row.parent, QSize(400, 300)), row.expected);

    // At least the main window's minimum size.
    const QRect parent(100, 50, 1400, 800);
    MainWindow *main = showMainWindow(parent);
    QPointer<TestDialog> dialog = new TestDialog(main);
    QPoint shownAt;
    // Queued before exec, this runs once exec's own loop is turning, when the dialog has been
    // placed. Without the accept, exec would never return.
    QTimer::singleShot(0, dialog, [&] {
        shownAt = dialog->pos();
        dialog->accept();
    });
    EXPECT_EQ(dialog->exec(), QDialog::Accepted);
    EXPECT_EQ(shownAt, KivNormalDialog::centredOver(parent, QSize(400, 300)));
    EXPECT_TRUE(dialog.isNull()) << "deleted when closed";
}

TEST_F(NormalDialogTest, ExecLeavesThePlaceAloneWithoutAMainWindow)
{
    auto *parent = new QWidget;
    parent->setGeometry(100, 50, 1000, 700);
    QPointer<TestDialog> dialog = new TestDialog(parent);
    // With no MainWindow there is no centring, so this place must survive exec even though the
    // dialog has an ordinary parent.
    dialog->move(7, 9);
    QPoint shownAt;
    QTimer::singleShot(0, dialog, [&] {
        shownAt = dialog->pos();
        dialog->reject();
    });
    EXPECT_EQ(dialog->exec(), QDialog::Rejected);
    EXPECT_EQ(shownAt, QPoint(7, 9));
    delete parent;
}
