/*
 * Both widget operations fetch fresh inputs from the installed source, have the pure functions
 * compute a target, then resize before they move. The source is a single static shared by the
 * whole process, so it has to be installed first: until then the window is null and both
 * operations return without effect. They touch widgets, so they belong on the GUI thread.
 */
#include "MainWindowGeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <spdlog/spdlog.h>

#include <algorithm>

namespace {

std::function<MainWindowGeometry::Inputs()> &inputSource()
{
    static std::function<MainWindowGeometry::Inputs()> source;
    return source;
}

// Calling an empty std::function throws, so with no source installed this yields default inputs,
// whose null window the callers check.
MainWindowGeometry::Inputs inputs()
{
    return inputSource() ? inputSource()() : MainWindowGeometry::Inputs{};
}

// The floor is applied last and wins over the 90% limit, so the result can exceed the area:
// 1366x728 allows 1229x655, which is raised to 1299x751.
QSize fitted(const QRect &available, const QSize &wanted, const QSize &floor)
{
    return {std::max(floor.width(), std::min(available.width() * 9 / 10, wanted.width())),
            std::max(floor.height(), std::min(available.height() * 9 / 10, wanted.height()))};
}

} // namespace

void MainWindowGeometry::setInputSource(std::function<Inputs()> source)
{
    inputSource() = std::move(source);
}

QRect MainWindowGeometry::initialGeometry(const QRect &available, const QSize &preferred,
                                          const QSize &floor)
{
    const QSize size = fitted(available, preferred, floor);
    // In a 1920 pixel wide area a 1427 wide window gets (1920 - 1427) / 2 = 246, then - 25 + 42 =
    // 263.
    const int x = available.left() + (available.width() - size.width()) / 2 - 50 / 2 + 42;
    const int y = available.top() + (available.height() - size.height()) / 2 - 82 / 2;
    // Only the left and top edges are enforced; an oversized window runs past the right and
    // bottom, which keeps its top-left corner in view.
    return QRect(QPoint(std::max(x, available.left()), std::max(y, available.top())), size);
}

MainWindowGeometry::Clamp MainWindowGeometry::clampedGeometry(const QRect &available,
                                                              const QPoint &frameTopLeft,
                                                              const QSize &current,
                                                              const QSize &floor)
{
    const QSize size = fitted(available, current, floor);
    // The test uses the fitted size, so a window that was too large may keep its corner once
    // shrunk. Centring has no lower bound here: a 1299 wide window in a 1024 wide area lands at
    // -137.
    if (available.contains(QRect(frameTopLeft, size)))
        return {size, frameTopLeft};
    return {size, QPoint(available.left() + (available.width() - size.width()) / 2,
                         available.top() + (available.height() - size.height()) / 2)};
}

void MainWindowGeometry::applyInitialGeometry()
{
    const Inputs in = inputs();
    if (!in.window)
        return;
    // screenAt() returns null when the cursor is on no screen.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        in.window->resize(in.preferred);
        return;
    }
    const QRect geometry = initialGeometry(screen->availableGeometry(), in.preferred, in.floor);
    in.window->resize(geometry.size());
    in.window->move(geometry.topLeft());
}

void MainWindowGeometry::clampToCurrentScreen(QScreen *screen)
{
    const Inputs in = inputs();
    if (!screen || !in.window || in.window->isMaximized())
        return;
    const QRect area = screen->availableGeometry();
    // move() positions the frame while resize() takes the size without it, hence the corner from
    // frameGeometry() and the size from size().
    const QRect before = in.window->frameGeometry();
    const Clamp target = clampedGeometry(area, before.topLeft(), in.window->size(), in.floor);
    if (in.window->size() != target.size)
        in.window->resize(target.size);
    if (in.window->frameGeometry().topLeft() != target.topLeft)
        in.window->move(target.topLeft);
    const QRect after = in.window->frameGeometry();
    SPDLOG_INFO("clampToCurrentScreen screen={} avail=({},{} {}x{}) before=({},{} {}x{}) "
                "after=({},{} {}x{})",
                screen->name().toStdString(), area.left(), area.top(), area.width(), area.height(),
                before.left(), before.top(), before.width(), before.height(), after.left(),
                after.top(), after.width(), after.height());
}
