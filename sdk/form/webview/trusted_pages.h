// The pages that may reach the library through a bridge: https pages whose origin is the API
// base URL's, or of one of the extra verification hosts of the configuration; and the CA file
// against which the web views accept a certificate error.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace TrustedPages {

// "https://host:port" of each trusted origin (an extra host on port 443).
QStringList Origins();
bool IsTrusted(const QUrl &page);
// The origin of `page` as Origins() writes it; empty without a host.
QString OriginOf(const QUrl &page);
// The configuration's "tolv/caFile".
QString CaFile();

} // namespace TrustedPages
