#include "PopupRouting.h"

#include "AppEnvironment.h"
#include "LinkOpener.h"

#include <QUrl>

namespace popup {

QString shopCompletionPrefix()
{
    return QString::fromStdString(AppEnvironment::instance().partnerShopUrl())
           + QStringLiteral("/#/closeMe/succ?user_id");
}

bool isShopCompletion(const QString &url)
{
    return url.startsWith(shopCompletionPrefix()) && url.contains(QLatin1String("status=done"));
}

NewWindowAction newWindowAction(const QString &url, int disposition, bool openPopupsInBrowser)
{
    if (disposition < 3 || disposition > 6)
        return NewWindowAction::NotHandled;
    if (!openPopupsInBrowser || url.startsWith(shopCompletionPrefix()))
        return NewWindowAction::LoadInView;
    return NewWindowAction::OpenInBrowser;
}

bool openInBrowser(const QString &url)
{
    return Util::openExternalLink(QUrl(url));
}

} // namespace popup
