// The build tuning of a run by job kind and disk kind: the build worker groups sorted by file
// size (many workers for small files, few for large ones, each worker with its own connections),
// the write-buffer sizes, the fetch time-outs and the chunk download connections, and the two
// adjustments made after the head step. Every call installs a new tuning snapshot; a snapshot
// already handed to a task never changes.
#pragma once

#include "EngineSettings.h"

namespace fetchrelay::download {

// Sets the build mode (direct: a first download or a repair, built straight from fetched chunks;
// else an update) and installs the tuning of that mode on this kind of disk, starting afresh, so
// nothing of an earlier run's adjustments remains. The fetch queue takes the mode's time-outs.
void setDirectBuildMode(EngineSettings &settings, bool direct);

// An update on a solid-state disk with room for a second large build: two build workers.
// Nothing in the direct build mode or on a hard disk.
void setMultiBuildWorkerInUpdate(EngineSettings &settings);

// For the acceleration library's path, whose maximum of concurrent tasks is `maxTasks`: in the
// direct build mode one group of `maxTasks` workers with one connection each; in an update every
// group gets `maxTasks` connections per worker.
void setHelvoBuildWorker(EngineSettings &settings, int maxTasks);

} // namespace fetchrelay::download
