// The process states of a game that its state machine takes: loading, running, closed, and taken
// off the service. Header-only, like the download statuses.
#pragma once

#define ZG_GAME_STATES(X)                                                                          \
    X(Loading)                                                                                     \
    X(Started)                                                                                     \
    X(Closed)                                                                                      \
    X(ImmeLoading)                                                                                 \
    X(Offline)

namespace ui {

#define ZG_ENUMERATOR(name) name,
enum GameState : int { ZG_GAME_STATES(ZG_ENUMERATOR) };
#undef ZG_ENUMERATOR

static_assert(Offline == 4, "the game states keep their reported values");

} // namespace ui
