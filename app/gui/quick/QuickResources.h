// The shared QML controls with their pictures, and the friends pages. Safe to call more than once.
#pragma once

void initQuickResources();
