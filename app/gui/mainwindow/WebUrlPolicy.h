// Which outside addresses the shell loads or opens: http and https only. Anything else (a
// "javascript:" or "file:" address would run in the trusted store origin) is refused with a
// warning naming its scheme.
#pragma once

#include <QString>

namespace WebUrlPolicy {

bool isWebUrl(const QString &url);

} // namespace WebUrlPolicy
