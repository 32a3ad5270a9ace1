// The reposition button reacts only inside its inner button and never takes the focus; the
// emulator note keeps its height.
#include "PanelsTest.h"

#include "KivNuboSupportView.h"
#include "KivRepositionButton.h"

#include "ControlStyle.h"
#include "QtPrinters.h"
#include "SaveShot.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class RepositionButtonTest : public PanelsTest
{
protected:
    // A click where the player clicks: on the child under the point, else on the widget.
    static void clickAt(QWidget *widget, const QPoint &point)
    {
        QWidget *target = widget->childAt(point);
        if (!target)
            target = widget;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, point));
    }
};

TEST_F(RepositionButtonTest, OnlyAClickInsideTheInnerButtonEmitsOnce)
{
    const auto host = darkHost();
    KivRepositionButton button(host.get(), {});
    button.move(100, 100);
    button.show();
    QSignalSpy clicked(&button, &KivRepositionButton::clicked);
    for (const QPoint outside : {QPoint(10, 13), QPoint(94, 13), QPoint(160, 13)})
        clickAt(&button, outside);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(button.statusButton()->geometry(), QRect(96, 2, 56, 22));
    clickAt(&button, QPoint(120, 13));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(button.statusButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(saveShot(&button, QStringLiteral("reposition-button")));
}

TEST_F(RepositionButtonTest, TheEmulatorNoteIsOneLineOf38Px)
{
    const auto host = darkHost();
    KivNuboSupportView note(host.get());
    note.show();
    EXPECT_EQ(note.height(), 38);
    EXPECT_EQ(note.label()->text(), kivTr("nubo_support_tip"));
    EXPECT_FALSE(note.label()->wordWrap());
    EXPECT_TRUE(saveShot(&note, QStringLiteral("emulator-note")));
}

} // namespace
