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
    // The web game page reloads itself this often until its first load succeeds or a retry
    // limit is reached.
    int webPageRetryMs = 60000;
    // After a load error below the limit, the web game page reloads after this delay.
    int webPageShortRetryMs = 5000;
    // A page made from the locally stored game information asks for the detail this much later.
    int localPageFetchDelayMs = 3000;
    // The my-games area asks for the first brief list this long after it was made.
    int firstBriefListMs = 3000;
    // A non-empty brief list brings the game pages to the front this much later.
    int gamePagesFrontMs = 500;
    // A switch to a web game fronts the web game page this much later.
    int webPageFrontMs = 150;
    // A switch from elsewhere shows the game scene this much later.
    int elsewhereSceneMs = 500;

    static SceneTimings &current();
};

} // namespace scene
