/*
 * Holds the one shared table, created on first use; callers get a modifiable reference, so a
 * changed duration is seen by later readers.
 */
#include "PanelTimings.h"

PanelTimings &PanelTimings::current()
{
    static PanelTimings timings;
    return timings;
}
