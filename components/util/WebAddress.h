// The one rule for an address that leaves the client for the web (a browser, a download engine):
// a valid http or https URL that names a host. Anything else (file:, data:, a bare path, a text
// that only begins with "http") is refused by its callers.
#pragma once

class QUrl;

namespace Util {

bool isWebAddress(const QUrl &url);

} // namespace Util
