// TLS trust of the client's Qt network requests: the system's roots plus the certificates of the
// extra CA file that the setting "service/caFile" names, with the peer always verified. The
// libcurl side has the same trust through TrustedRoots.
#pragma once

#include <QNetworkRequest>
#include <QSslConfiguration>

namespace Util::Net {

// The configuration above. A CA file without a certificate is logged once per call and adds
// nothing.
QSslConfiguration trustedSslConfiguration();

// `request` with the configuration above.
QNetworkRequest withTrustedTls(QNetworkRequest request);

} // namespace Util::Net
