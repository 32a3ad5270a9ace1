// The game scene's timer durations in one table, so that tests can shorten them. Milliseconds.
#pragma once

namespace scene {

struct SceneTimings
{
    // The strip lays its buttons out this long after the last change of its games or width.
    int relayoutMs = 200;
    // The more-games menu opens this long after the button's click.
    int moreGamesOpenMs = 100;
    // The reservation tips re-place themselves this long after the strip was shown.
    int correctPositionMs = 500;
    // The strip rolls up or down, and fades its buttons, over this time.
    int rollMs = 200;
    // The animated click on the up button that rolls the strip up on request.
    int rollUpClickMs = 100;

    static SceneTimings &current();
};

} // namespace scene
