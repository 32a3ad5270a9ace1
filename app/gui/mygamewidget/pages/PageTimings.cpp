#include "PageTimings.h"

namespace pages {

PageTimings &PageTimings::current()
{
    static PageTimings timings;
    return timings;
}

} // namespace pages
