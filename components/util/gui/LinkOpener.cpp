/*
 * Checks an address with isWebAddress() first, so a refused link returns false without reaching
 * QDesktopServices.
 */
#include "LinkOpener.h"

#include "WebAddress.h"

#include <QDesktopServices>
#include <QUrl>

#include <spdlog/spdlog.h>

namespace Util {

bool openExternalLink(const QUrl &url)
{
    if (!isWebAddress(url)) {
        SPDLOG_WARN("refused to open link {}: only http and https links open",
                    url.toDisplayString().toStdString());
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace Util
