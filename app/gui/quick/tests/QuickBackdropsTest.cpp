// The backdrop of translucent QML windows, painted under their content from the screen beneath
// them.
#include "QuickBackdrops.h"

#include <QApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class Filled : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// A red window, and over it a frameless transparent QML window with a small square in its middle,
// as the friends pages declare their windows.
struct Windows
{
    explicit Windows(std::function<bool()> needed)
        : backdrops(std::move(needed))
    {
        qApp->installEventFilter(&backdrops);
        below.setWindowFlags(Qt::FramelessWindowHint);
        below.setGeometry(0, 0, 400, 300);
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                          "Window { flags: Qt.Tool | Qt.FramelessWindowHint; color: \"transparent\"\n"
                          "  x: 100; y: 100; width: 200; height: 100\n"
                          "  Rectangle { anchors.centerIn: parent; width: 20; height: 20 } }",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
    }
    ~Windows() { qApp->removeEventFilter(&backdrops); }

    QuickBackdrops backdrops;
    Filled below;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST(QuickBackdropsTest, TranslucentWindowsShowTheScreenBeneathOnlyWhenNeeded)
{
    for (const bool needed : {true, false}) {
        SCOPED_TRACE(needed ? "needed" : "not needed");
        Windows windows([needed] { return needed; });
        windows.below.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows.below));
        ASSERT_TRUE(windows.window);
        windows.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.window.get()));
        // (The software scene's own grab needs a backing store that offscreen cannot give back.)
        const QImage shown
            = windows.window->screen()->grabWindow(windows.window->winId()).toImage();
        ASSERT_EQ(shown.size(), QSize(200, 100));
        // Corners of the window, which draws nothing there itself.
        EXPECT_EQ(QColor(shown.pixel(5, 5)) == QColor(Qt::red), needed);
        EXPECT_EQ(QColor(shown.pixel(195, 95)) == QColor(Qt::red), needed);
        EXPECT_EQ(QColor(shown.pixel(100, 50)), QColor(Qt::white)) << "the content is over it";
        windows.window->hide();
        EXPECT_EQ(windows.backdrops.backdrop(windows.window.get()), nullptr) << "kept once hidden";
    }
}

} // namespace
