// The art of the tray and of the round settings button. Safe to call more than once.
#pragma once

void initTrayResources();
