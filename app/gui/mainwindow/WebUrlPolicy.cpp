/*
 * Judges an address by its parsed, lower-cased scheme alone, so one without a scheme, such as
 * "shop/page", is refused too.
 */
#include "WebUrlPolicy.h"

#include <QUrl>

#include <spdlog/spdlog.h>

namespace WebUrlPolicy {

bool isWebUrl(const QString &url)
{
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return true;
    SPDLOG_WARN("address refused: its scheme is \"{}\"", scheme.toStdString());
    return false;
}

} // namespace WebUrlPolicy
