// The file helpers that need the desktop services (Qt Gui).
#pragma once

#include <QString>

namespace Util::File {

// Opens the folder or file `path` in the desktop's file browser, falling back to xdg-open
// when the desktop services cannot. True when either has started; both outcomes are logged.
bool openInExplorer(const QString &path);

} // namespace Util::File
