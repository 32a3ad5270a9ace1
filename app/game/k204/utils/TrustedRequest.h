// Requests of the pipeline's Qt network objects: TLS verifies the peer against the system roots
// plus the CA file of the setting "service/caFile", with the TLS library's default protocols.
#pragma once

#include <QNetworkRequest>
#include <QUrl>

// A request for `url` carrying that trust.
QNetworkRequest trustedRequest(const QUrl &url);
