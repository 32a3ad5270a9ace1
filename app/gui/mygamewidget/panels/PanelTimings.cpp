#include "PanelTimings.h"

namespace panels {

PanelTimings &PanelTimings::current()
{
    static PanelTimings timings;
    return timings;
}

} // namespace panels
