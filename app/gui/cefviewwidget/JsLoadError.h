// Tells a web page's console lines that report a script or resource which failed to load (the
// reason to reload the page without cache) from other console output.
#pragma once

#include <QString>

// The console severities the web views receive: info, warning and error.
constexpr int kConsoleInfo = 2;
constexpr int kConsoleWarning = 3;
constexpr int kConsoleError = 4;

// The tag of the first load-error pattern the lower-cased message contains, in the order
// "chunkloaderror", "loading_chunk", "failed_to_load_resource", "syntaxerror", "uncaught",
// "script_error", "net_err", "load_script_failed", "fetch_failed"; empty when none matches or the
// level is below a warning.
QString jsLoadErrorPattern(const QString &message, int level);
