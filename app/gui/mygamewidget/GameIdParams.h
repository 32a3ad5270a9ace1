// The game pages' shared reading of their view parameter map.
#pragma once

#include "ViewParams.h"

// When `params` has the key "gameId", its value read as a decimal integer becomes `gameId`
// (0 for a text that is no number); without the key `gameId` keeps its value.
void setGameIdFromParams(ViewParams params, int &gameId);
