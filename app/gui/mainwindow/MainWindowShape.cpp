/*
 * Cuts the main window's visible region out of its strip rectangles and decides what a
 * window-state value sets off. mask() moves the strips into window coordinates, subtracts the
 * see-through ones, then adds the logo and the shadow back. Nothing is kept between calls, so each
 * result depends on the arguments alone.
 */
#include "MainWindowShape.h"

namespace MainWindowShape {

std::optional<QRegion> mask(const Inputs &in)
{
    // One pixel row less than the strip is cut, and the left strip and side panel start at that
    // reduced height: a top strip 20 high gives topHeight 19.
    QRect top = in.top.adjusted(0, 0, 0, -1);
    const int topHeight = top.height();
    const QRect left = in.left.adjusted(0, 0, -1, 0).translated(0, topHeight);
    const QRect side = in.side.translated(in.window.width() - in.side.width(), topHeight);

    QRegion region(in.window);
    if (!in.bottomHidden)
        region -= in.bottom;
    if (!in.topHidden)
        region -= top;
    if (!in.leftHidden)
        region -= left;
    if (!(in.sidebarVisible || in.leftHidden))
        region -= side;

    if (!in.maskAllowed || !in.animationIdle || in.maximized)
        return std::nullopt;
    QRegion shaped = in.logoShown ? region.united(in.logo) : region;
    if (in.rightVisible)
        shaped -= QRect(in.right.x(), 0, in.right.width(), in.window.height());
    // United last, so the shadow's area stays in the mask even where a strip or the right column
    // was subtracted.
    return shaped.united(in.shadow);
}

QRect shadowRect(const QRect &floatGeometry)
{
    return floatGeometry.adjusted(-13, -21, 13, 21);
}

StateReaction stateReaction(int state)
{
    StateReaction reaction;
    // The whole value is compared, not single flags: maximised together with active matches no
    // case and gets only the default's log line.
    switch (state) {
    case Qt::WindowMaximized:
        reaction.lines.push_back("[ws] window maximized.");
        [[fallthrough]];
    case Qt::WindowFullScreen:
        reaction.lines.push_back("[ws] window full screen.");
        [[fallthrough]];
    case Qt::WindowMaximized | Qt::WindowFullScreen:
        reaction.lines.push_back("[ws] window full or maximized screen.");
        reaction.showMaximize = true;
        break;
    case Qt::WindowNoState:
        reaction.lines.push_back("[ws] window NoState.");
        reaction.showMaximize = false;
        [[fallthrough]];
    case Qt::WindowActive:
        reaction.lines.push_back("[ws] window active.");
        reaction.recordView = true;
        break;
    case Qt::WindowMinimized:
        reaction.lines.push_back("[ws] window minimized.");
        break;
    default:
        reaction.lines.push_back("[ws] window state: " + std::to_string(state));
    }
    return reaction;
}

bool dropsFullScreen(int state, bool onSecondaryScreen, bool guard)
{
    const int both = Qt::WindowFullScreen | Qt::WindowMaximized;
    return (state & both) == both && onSecondaryScreen && !guard;
}

} // namespace MainWindowShape
