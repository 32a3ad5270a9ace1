// The art of the game scene: the more-games button, the placeholder pages' pictures, and the
// game icons' art of the strip. Safe to call more than once.
#pragma once

void initSceneResources();
