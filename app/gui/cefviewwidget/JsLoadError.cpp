#include "JsLoadError.h"

namespace {

struct LoadErrorPattern
{
    const char *text;
    const char *tag;
};

// Searched in this order: the first hit names the error.
constexpr LoadErrorPattern kLoadErrorPatterns[] = {
    {"chunkloaderror", "chunkloaderror"},
    {"loading chunk", "loading_chunk"},
    {"failed to load resource", "failed_to_load_resource"},
    {"syntaxerror", "syntaxerror"},
    {"uncaught", "uncaught"},
    {"script error", "script_error"},
    {"net::err", "net_err"},
    {"load script failed", "load_script_failed"},
    {"fetch failed", "fetch_failed"},
};

} // namespace

QString jsLoadErrorPattern(const QString &message, int level)
{
    if (level < kConsoleWarning)
        return {};
    const QString lower = message.toLower();
    for (const LoadErrorPattern &pattern : kLoadErrorPatterns) {
        if (lower.contains(QLatin1String(pattern.text)))
            return QLatin1String(pattern.tag);
    }
    return {};
}
