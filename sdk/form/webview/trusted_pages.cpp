/*
 * Reduces page addresses to one normalised text form, so that trust is decided by an exact string
 * comparison. The list of origins is rebuilt from the configuration on each call and not cached.
 */
#include "trusted_pages.h"

#include "host_config.h"
#include "tolv_config.h"

namespace TrustedPages {

QString OriginOf(const QUrl &page)
{
    if (page.host().isEmpty())
        return {};
    const QString scheme = page.scheme().toLower();
    // An address without a port gets its scheme's default, so a https page on "Host" yields the
    // host part "host:443", the same as when 443 is written out.
    const int port = page.port(scheme == QLatin1String("https") ? 443 : 80);
    return QStringLiteral("%1://%2:%3").arg(scheme, page.host().toLower()).arg(port);
}

QStringList Origins()
{
    const HostConfig &hosts = HostConfig::GetInstance();
    QStringList origins;
    const QUrl base(QString::fromStdString(hosts.GetBaseUrl()));
    if (base.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        origins << OriginOf(base);
    for (const std::string &host : hosts.GetExtraVerifyHosts()) {
        const QString origin
            = OriginOf(QUrl(QStringLiteral("https://") + QString::fromStdString(host)));
        if (!origin.isEmpty())
            origins << origin;
    }
    // A https base URL without a host has added an empty string, which would equal the empty
    // origin of a hostless https page in IsTrusted.
    origins.removeAll(QString());
    return origins;
}

bool IsTrusted(const QUrl &page)
{
    return page.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
           && Origins().contains(OriginOf(page));
}

QString CaFile()
{
    return QString::fromStdString(TolvConfig::Value("tolv/caFile"));
}

} // namespace TrustedPages
