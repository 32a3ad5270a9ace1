// The T8 page's art as Qt resources, one collection per folder.
#pragma once

// Registers every collection once; later calls do nothing. The page calls it before it builds
// its parts. GUI thread.
void initTarnfellResources();
