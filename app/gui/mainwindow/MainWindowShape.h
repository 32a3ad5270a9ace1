// The main window's shape and its answers to window-state changes, as pure functions of what the
// window knows, so that each rule can be checked on its own.
#pragma once

#include <QRect>
#include <QRegion>

#include <optional>
#include <string>
#include <vector>

namespace MainWindowShape {

// What the window's shape is cut from: strip rectangles in their own coordinates (top, left, side
// panel) or in window coordinates (bottom, right), with their visibility.
struct Inputs
{
    QRect window;          // the window's rectangle
    QRect top, left, side; // own rectangles of the top strip, left strip and side panel
    QRect bottom, right;   // geometries of the bottom and right strips
    bool topHidden = false, leftHidden = false, bottomHidden = false, rightVisible = true;
    bool sidebarVisible = false;
    QRegion logo; // the logo panel's shape at (0, 0)
    bool logoShown = false;
    QRect shadow; // the float geometry grown by the shadow's margins
    bool maskAllowed = false, animationIdle = true, maximized = false;
};

// The region to mask the window with; none when the window must not be masked (no caption hit
// yet, during an animation or while maximised).
std::optional<QRegion> mask(const Inputs &in);

// The float geometry grown by the shadow's margins (13 left and right, 21 up and down).
QRect shadowRect(const QRect &floatGeometry);

// What a window-state change does: its log lines (maximised goes on through full screen to both,
// no state through active), the maximise signal's value when it is sent, and whether the
// client-UI view is recorded.
struct StateReaction
{
    std::vector<std::string> lines;
    std::optional<bool> showMaximize;
    bool recordView = false;
};
StateReaction stateReaction(int state);

// A state both full screen and maximised on a screen other than the primary one drops its
// full-screen flag (and sends nothing for that event).
bool dropsFullScreen(int state, bool onSecondaryScreen, bool guard);

} // namespace MainWindowShape
