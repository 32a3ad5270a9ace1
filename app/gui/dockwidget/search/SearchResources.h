// The search's art. Safe to call more than once.
#pragma once

void initSearchResources();
