#include "BackgroundTimings.h"

namespace pages {

BackgroundTimings &BackgroundTimings::current()
{
    static BackgroundTimings timings;
    return timings;
}

} // namespace pages
