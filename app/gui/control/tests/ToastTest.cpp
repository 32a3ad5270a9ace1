// The toast: sizes, the hide timer, icons, following the main window, and a toast without one.
#include "AppControlTest.h"
#include "KivLottieLabel.h"
#include "KivToast.h"
#include "MainWindow.h"
#include "MyGamesModel.h"
#include "SaveShot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimerEvent>

namespace {

// Exercises the single KivToast instance, whose showToast sets the text at once and leaves sizing,
// placing and restarting the hide timer to a delayed arrangement. The tests detect that
// arrangement by a change of the hide timer's id, and fire the timer by hand rather than wait for
// it. The dialog can go away with its main window and be built anew, so a pointer to it is good
// only while that window lives. Where a main window is wanted, it is shown before the first toast.
class ToastTest : public AppControlTest
{
protected:
    // Shows a toast and waits for its arrangement (100 ms later).
    ToastDialog *show(int kind, const QString &text)
    {
        KivToast *toast = KivToast::instance();
        // The id before the call is the baseline: it is 0 when no timer runs, and another timer's
        // id when an earlier toast is still up. Either way a different id means the arrangement is
        // done.
        const int before = toast->hideTimerId();
        toast->showToast(kind, text);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return toast->hideTimerId() != before; }));
        return toast->dialog();
    }

    // Fires the hide timer at once instead of waiting 2 s.
    void fireHideTimer()
    {
        KivToast *toast = KivToast::instance();
        // The event carries the current id so that the toast takes it for its own timer. Call this
        // only while the timer runs, as the id is 0 after hiding.
        QTimerEvent event(toast->hideTimerId());
        QCoreApplication::sendEvent(toast, &event);
    }

    // A text `width` px wide or a little more in the toast's font.
    static QString textOfWidth(const QFontMetrics &metrics, int width)
    {
        QString text;
        // Stops at the first length that reaches the width. With an m of 9 px, a width of 100
        // gives 12 letters and 108 px.
        while (metrics.horizontalAdvance(text) < width)
            text += QLatin1Char('m');
        return text;
    }
};

} // namespace

TEST_F(ToastTest, TextAndBubbleWidthsFollowTheTextAndTheIcon)
{
    showMainWindow(QRect(0, 0, 1000, 700));
    const QFontMetrics metrics = KivToast::instance()->dialog()->textLabel()->fontMetrics();
    // The real width of the generated text, which may be above 100, so the expected label width
    // holds for whatever font is in use.
    const int hundred = metrics.horizontalAdvance(textOfWidth(metrics, 100));
    // The rows cover three cases. Text of 500 px is capped at 420, and the bubble adds 60 to make
    // 480. With an icon the bubble adds 80 instead. Text of about 30 px would give about 90, so
    // the minimum of 120 applies; its label width of -1 means not checked.
    const struct
    {
        int kind;
        int textWidth;
        int labelWidth;
        int dialogWidth;
    } rows[] = {
        {0, 500, 420, 480},
        {1, 100, hundred, hundred + 80},
        {0, 30, -1, 120},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.textWidth);
        ToastDialog *dialog = show(row.kind, textOfWidth(metrics, row.textWidth));
        if (row.labelWidth >= 0) {
            EXPECT_EQ(dialog->textLabel()->width(), row.labelWidth);
        }
        EXPECT_EQ(dialog->width(), row.dialogWidth);
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(ToastTest, ASecondToastRestartsTheHideTimerAfterItsArrangement)
{
    showMainWindow(QRect(0, 0, 1000, 700));
    KivToast *toast = KivToast::instance();
    show(1, "first");
    const int first = toast->hideTimerId();
    // Calls showToast directly because the helper would wait for the arrangement, and the next two
    // checks need the state before it.
    toast->showToast(2, "second");
    EXPECT_EQ(toast->dialog()->textLabel()->text(), "second") << "the text changes at once";
    EXPECT_EQ(toast->hideTimerId(), first) << "the timer runs on until the arrangement";
    ASSERT_TRUE(QTest::qWaitFor([&] { return toast->hideTimerId() != first; }));
    fireHideTimer();
    EXPECT_EQ(toast->hideTimerId(), 0);
    EXPECT_FALSE(toast->dialog()->isVisible());
}

TEST_F(ToastTest, ASuccessAfterALoadingToastDropsTheAnimation)
{
    showMainWindow(QRect(0, 0, 1000, 700));
    ToastDialog *dialog = show(3, "loading");
    EXPECT_TRUE(dialog->iconLabel()->viewModel()->hasAnimation());
    // isVisibleTo asks whether the label itself is hidden, whatever the state of the dialog around
    // it.
    EXPECT_TRUE(dialog->iconLabel()->isVisibleTo(dialog));
    show(1, "done");
    EXPECT_FALSE(dialog->iconLabel()->viewModel()->hasAnimation());
    EXPECT_TRUE(dialog->iconLabel()->isVisibleTo(dialog));
    show(0, "plain");
    EXPECT_FALSE(dialog->iconLabel()->isVisibleTo(dialog));
}

TEST_F(ToastTest, FollowsTheMainWindowOnlyWhileShown)
{
    MainWindow *main = showMainWindow(QRect(50, 40, 1000, 700));
    ToastDialog *dialog = show(1, "saved");
    const QRect content = main->contentGeometry();
    // Centred across the content area and 100 px below its top.
    EXPECT_EQ(dialog->pos(),
              QPoint(content.left() + (content.width() - dialog->width()) / 2, content.top() + 100));

    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Emitting the shared model's signal stands in for moving the window. The rectangle's top of
    // 300 puts the toast at 400, and a toast 180 px wide would sit at x = 200 + 310 = 510.
    emit games->sigSyncPos(QRect(200, 300, 800, 600));
    EXPECT_EQ(dialog->pos(), QPoint(200 + (800 - dialog->width()) / 2, 400));

    fireHideTimer();
    const QPoint hiddenAt = dialog->pos();
    // This rectangle differs from the last one, so a hidden toast that still followed would be
    // caught. The same one is sent again below to a shown toast.
    emit games->sigSyncPos(QRect(0, 0, 600, 400));
    EXPECT_EQ(dialog->pos(), hiddenAt);

    show(1, "again");
    emit games->sigSyncPos(QRect(0, 0, 600, 400));
    EXPECT_EQ(dialog->pos(), QPoint((600 - dialog->width()) / 2, 100)) << "a new toast follows again";
}

TEST_F(ToastTest, WithoutAMainWindowItSitsOnThePrimaryScreen)
{
    ToastDialog *dialog = show(2, "no window");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The available area may not start at (0, 0), for instance beside a taskbar, so its left and
    // top are added.
    EXPECT_EQ(dialog->pos(),
              QPoint(screen.left() + (screen.width() - dialog->width()) / 2, screen.top() + 100));
}

TEST_F(ToastTest, ADialogGoneWithItsMainWindowIsBuiltAgain)
{
    showMainWindow(QRect(0, 0, 1000, 700));
    show(1, "before");
    // Takes the toast's dialog with it while the KivToast instance lives on, so the next toast has
    // to build a dialog, this time without a parent.
    delete getMainWindow();
    ToastDialog *dialog = show(1, "after");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(dialog->textLabel()->text(), "after");
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ToastTest, Gallery)
{
    showMainWindow(QRect(0, 0, 1000, 700));
    const struct
    {
        int kind;
        const char *name;
        const char *text;
    } kinds[] = {
        {1, "KivToast-success", "保存成功"},
        {2, "KivToast-warning", "网络不稳定，请稍后再试"},
        {3, "KivToast-loading", "加载中"},
        {0, "KivToast-plain", "A toast without an icon"},
    };
    // All kinds go through the same toast, so each shot is taken before the next text replaces it.
    for (const auto &kind : kinds)
        EXPECT_TRUE(saveShot(show(kind.kind, QString::fromUtf8(kind.text)), kind.name));
}
