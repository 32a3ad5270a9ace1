#include "LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>

#include <spdlog/spdlog.h>

namespace Util {

bool openExternalLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty()) {
        SPDLOG_WARN("refused to open link {}: only http and https links open",
                    url.toDisplayString().toStdString());
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace Util
