// Which of the game's top-level windows is its main window: the largest that is shown (or any,
// when hidden windows are allowed) and covers more than 143241 square pixels, a minimised one
// measured restored; ties keep the earlier window. 0 when none qualifies.
#pragma once

#include "game_windows.h"

#include <cstdint>
#include <vector>

std::uint64_t LargestGameWindow(const std::vector<GameWindow> &windows, bool hiddenAllowed);
