// The backdrop of translucent windows, painted under their content from the screen beneath them.
#include "Backdrop.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Opaque and one plain colour, so red found in a window above it came from the screen beneath.
class Filled : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// A red window, and over it a frameless translucent dialog with nothing painted but its
// backdrop.
struct Windows
{
    // The dialog covers x 100 to 299 and y 100 to 199, wholly inside the 400 x 300 red window, so
    // each of its corners has red beneath it.
    explicit Windows(std::function<bool()> needed)
        : backdrops(std::move(needed))
    {
        // Installed before either window is shown, so the backdrops see their show events too.
        qApp->installEventFilter(&backdrops);
        below.setWindowFlags(Qt::FramelessWindowHint);
        below.setGeometry(0, 0, 400, 300);
        window = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
        window->setAttribute(Qt::WA_TranslucentBackground);
        window->setGeometry(100, 100, 200, 100);
    }
    ~Windows() { qApp->removeEventFilter(&backdrops); }

    // Declared first, so it outlives both windows, which are destroyed before it.
    platform::TranslucentBackdrops backdrops;
    Filled below;
    std::unique_ptr<QWidget> window;
};

TEST(BackdropTest, TranslucentWindowsShowTheScreenBeneathOnlyWhenNeeded)
{
    for (const bool needed : {true, false}) {
        SCOPED_TRACE(needed ? "needed" : "not needed");
        Windows windows([needed] { return needed; });
        windows.below.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows.below));
        windows.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.window.get()));
        // grab() renders the widget itself and does not copy the screen, so red here was painted
        // by the window and is not the lower one shining through.
        const QImage shown = windows.window->grab().toImage();
        // Corners of the window, which paints nothing there itself.
        EXPECT_EQ(QColor(shown.pixel(5, 5)) == QColor(Qt::red), needed);
        EXPECT_EQ(QColor(shown.pixel(195, 95)) == QColor(Qt::red), needed);
        EXPECT_TRUE(windows.backdrops.picture(&windows.below).isNull()) << "an opaque window";
        QWidget alone(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        alone.setAttribute(Qt::WA_TranslucentBackground);
        alone.setGeometry(150, 150, 50, 50);
        alone.show();
        EXPECT_TRUE(windows.backdrops.picture(&alone).isNull()) << "a tool window";
        windows.window->hide();
        EXPECT_TRUE(windows.backdrops.picture(windows.window.get()).isNull())
            << "no picture kept while hidden";
        windows.window->show();
        EXPECT_EQ(windows.backdrops.picture(windows.window.get()).isNull(), !needed);
        // Slid down, it paints its backdrop again, from where it now is.
        windows.window->move(100, 140);
        // At y 140 the dialog ends at y 239, still over the red window, so both corners must be
        // red again.
        const QImage moved = windows.window->grab().toImage();
        EXPECT_EQ(QColor(moved.pixel(5, 5)) == QColor(Qt::red), needed);
        EXPECT_EQ(QColor(moved.pixel(195, 95)) == QColor(Qt::red), needed);
        windows.window.reset(); // deleted while it shows
    }
}

TEST(BackdropTest, WithoutAnXDisplayTheCompositingIsThePlatformsOwn)
{
    const bool had = qEnvironmentVariableIsSet("DISPLAY");
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":65000");
    // EXPECT, not ASSERT: a failure must still reach the lines that restore DISPLAY for later
    // tests. `had` is needed because qgetenv returns an empty array for an unset variable as well
    // as for an empty one.
    EXPECT_TRUE(platform::compositingManagerRunning());
    if (had)
        qputenv("DISPLAY", display);
    else
        qunsetenv("DISPLAY");
}

} // namespace
