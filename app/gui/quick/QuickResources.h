// The friends pages. Safe to call more than once.
#pragma once

void initQuickResources();
