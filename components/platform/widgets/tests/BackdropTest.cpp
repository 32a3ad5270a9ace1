// A translucent window's backdrop, painted under its content from the screen beneath it.
#include "Backdrop.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Filled : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// A frameless translucent window over a red one, its margin left unpainted.
struct Windows
{
    explicit Windows(std::function<bool()> needed)
    {
        below.setWindowFlags(Qt::FramelessWindowHint);
        below.setGeometry(0, 0, 400, 300);
        below.show();
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setAttribute(Qt::WA_TranslucentBackground);
        window.setGeometry(100, 100, 200, 100);
        backdrop = new platform::Backdrop(&window, std::move(needed));
    }

    Filled below;
    QWidget window;
    platform::Backdrop *backdrop;
};

TEST(BackdropTest, PaintsTheScreenBeneathUnderTheWindowOnlyWhenNeeded)
{
    for (const bool needed : {true, false}) {
        SCOPED_TRACE(needed ? "needed" : "not needed");
        Windows windows([needed] { return needed; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows.below));
        windows.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows.window));
        const QImage shown = windows.window.grab().toImage();
        EXPECT_EQ(QColor(shown.pixel(5, 5)), needed ? QColor(Qt::red) : QColor(Qt::transparent));
        EXPECT_EQ(QColor(shown.pixel(195, 95)), needed ? QColor(Qt::red) : QColor(Qt::transparent));
        windows.window.hide();
        EXPECT_TRUE(windows.backdrop->picture().isNull()) << "no picture kept while hidden";
    }
}

TEST(BackdropTest, WithoutAnXDisplayTheCompositingIsThePlatformsOwn)
{
    const bool had = qEnvironmentVariableIsSet("DISPLAY");
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":65000");
    EXPECT_TRUE(platform::compositingManagerRunning());
    if (had)
        qputenv("DISPLAY", display);
    else
        qunsetenv("DISPLAY");
}

} // namespace
