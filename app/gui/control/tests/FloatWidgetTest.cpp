// Float panels: the dialog vocabulary, placement over the main window and the passive logout.
#include "AppControlTest.h"
#include "KivFloatWidget.h"
#include "MainWindow.h"
#include "MyGamesModel.h"
#include "UserSessionModel.h"

#include <QSignalSpy>

namespace {

class FloatWidgetTest : public AppControlTest
{
};

// The order in which the panel's signals arrive, with its visibility at each.
struct SignalLog
{
    // Signals sent before this object is made are not recorded, so create it before the action
    // under test.
    explicit SignalLog(KivFloatWidget *panel)
    {
        QObject::connect(panel, &KivFloatWidget::accepted, panel,
                         [this, panel] { add("accepted", panel); });
        QObject::connect(panel, &KivFloatWidget::rejected, panel,
                         [this, panel] { add("rejected", panel); });
        QObject::connect(panel, &KivFloatWidget::finished, panel,
                         [this, panel](int result) { add("finished " + QString::number(result), panel); });
    }
    void add(const QString &name, const QWidget *panel)
    {
        names << name;
        // Read inside the slot, so both lists grow together and entry i of one belongs to entry i
        // of the other.
        visibleAtSignal << panel->isVisible();
    }
    QStringList names;
    QList<bool> visibleAtSignal;
};

} // namespace

// done() alone reports the result and leaves the panel on screen; hiding belongs to accept() and
// reject(). Result 2 is neither accepted nor rejected and gives only finished.
TEST_F(FloatWidgetTest, DoneEmitsByResultAndNeverHides)
{
    const struct
    {
        int result;
        QStringList names;
    } rows[] = {
        {0, {"rejected", "finished 0"}},
        {1, {"accepted", "finished 1"}},
        {2, {"finished 2"}},
    };
    MainWindow *main = showMainWindow(QRect(40, 40, 900, 600));
    for (const auto &row : rows) {
        // A new panel per row, so an earlier result cannot affect the visibility check.
        KivFloatWidget panel(main);
        panel.open();
        SignalLog log(&panel);
        panel.done(row.result);
        EXPECT_EQ(log.names, row.names) << row.result;
        EXPECT_TRUE(panel.isVisible()) << row.result;
    }
}

// Both calls hide first and then signal, so each of the four recorded entries must read false.
TEST_F(FloatWidgetTest, AcceptAndRejectHideBeforeAnySignal)
{
    MainWindow *main = showMainWindow(QRect(40, 40, 900, 600));
    KivFloatWidget panel(main);
    SignalLog log(&panel);
    panel.open();
    panel.accept();
    panel.open();
    panel.reject();
    EXPECT_EQ(log.names, QStringList({"accepted", "finished 1", "rejected", "finished 0"}));
    EXPECT_EQ(log.visibleAtSignal, QList<bool>({false, false, false, false}));
}

// The panel is never opened here, yet the session's logout signal must still run the full reject
// sequence.
TEST_F(FloatWidgetTest, PassiveLogoutRejectsAHiddenPanel)
{
    MainWindow *main = showMainWindow(QRect(40, 40, 900, 600));
    KivFloatWidget panel(main);
    SignalLog log(&panel);
    emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
    EXPECT_EQ(log.names, QStringList({"rejected", "finished 0"}));
}

// A window that is not normal gives its whole rectangle; a normal one gives the corner of
// floatArea with the size of content. The offset then moves the top down and shortens the height:
// 60 + 98 = 158 and 700 - 98 = 602. The float area's own 990 x 690 must not show up in the result.
TEST(FloatWidgetPlacement, FollowsTheWindowStateAndCutsTheTopOffset)
{
    const QRect content(300, 200, 1000, 700); // global
    const QRect floatArea(10, 60, 990, 690);  // window coordinates
    const struct
    {
        bool normal;
        QRect main;
        int offset;
        QRect expected;
    } rows[] = {
        {false, QRect(0, 0, 1920, 1040), 98, QRect(0, 98, 1920, 942)},
        {false, QRect(0, 0, 1920, 1040), 0, QRect(0, 0, 1920, 1040)},
        {true, QRect(0, 0, 1100, 800), 0, QRect(10, 60, 1000, 700)},
        {true, QRect(0, 0, 1100, 800), 98, QRect(10, 158, 1000, 602)},
    };
    for (const auto &row : rows)
        EXPECT_EQ(KivFloatWidget::placement(row.normal, row.main, content, floatArea, row.offset),
                  row.expected)
            << row.normal << " " << row.offset;
}

TEST_F(FloatWidgetTest, FollowsTheMainWindowOnSyncPos)
{
    MainWindow *main = showMainWindow(QRect(40, 40, 1400, 800));
    KivFloatWidget panel(main);
    panel.setTopOffset(98);
    panel.open();
    // The float area's corner, the content area's size, less the top offset.
    const auto expected = [main] {
        const QRect area = main->floatWidgetGeometry();
        const QRect content = main->contentGeometry();
        return QRect(area.x(), area.y() + 98, content.width(), content.height() - 98);
    };
    EXPECT_EQ(panel.geometry(), expected());
    const QSize before = main->contentGeometry().size();
    main->resize(1500, 900);
    // Stops here if the content did not grow by the full 100 x 100, since the last check would
    // then prove little.
    ASSERT_EQ(main->contentGeometry().size(), before + QSize(100, 100));
    // The new area is expected once this signal has been sent; the test claims nothing about the
    // moment between resize and signal.
    emit ModelProvider::getModel<MyGamesModel>()->sigSyncPos(main->geometry());
    EXPECT_EQ(panel.geometry(), expected());
}
