// The game icons' loading and error art of the games strip and its more-games menu. Safe to
// call more than once.
#pragma once

void initGameStripResources();
