// Loads an edition's launcher and patch lists and waits for the outcome. The client never waits:
// it starts the load and goes on from its callback.
#pragma once

class LauncherConfig;

// True once both lists are loaded; false when a fetch or its reply failed.
bool loadEditionLists(LauncherConfig &config);
