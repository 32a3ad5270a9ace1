// The time-limited signature that one title's CDN requires on every download address.
#pragma once

#include <QString>

struct AriaFileTask;

namespace AriaUrlSigning {

// The address of `task` with "key1=<md5>&key2=<expiry>" appended to its query. The expiry is
// `nowSecs` (seconds since 1970-01-01 UTC) plus 12 hours in lower-case hex; key1 is the MD5 of
// key, the address's fully decoded path and that expiry, taken as UTF-8. The address text itself
// is kept as it is.
QString signUrl(const QString &key, const AriaFileTask &task, qint64 nowSecs);

} // namespace AriaUrlSigning
