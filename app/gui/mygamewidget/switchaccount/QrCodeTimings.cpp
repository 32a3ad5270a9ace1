#include "QrCodeTimings.h"

QrCodeTimings &QrCodeTimings::current()
{
    static QrCodeTimings timings;
    return timings;
}
