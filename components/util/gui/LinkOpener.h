// The one way the client hands an address to the desktop: web links only. Bodies of dialogs and
// addresses from server replies reach here, so a file: or custom-scheme link never opens a local
// file or starts another program.
#pragma once

class QUrl;

namespace Util {

// Opens `url` in the system browser when its scheme is http or https (any case) and it has a
// host; anything else is refused with a warning in the log. True when the desktop took the URL.
bool openExternalLink(const QUrl &url);

} // namespace Util
