// The art of the game page's panels. Safe to call more than once.
#pragma once

void initPanelsResources();
