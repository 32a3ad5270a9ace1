/*
 * Turns the callback-driven load into a blocking call with a local event loop.
 */
#include "EditionLists.h"

#include "LauncherConfig.h"

#include <QEventLoop>

#include <optional>

bool loadEditionLists(LauncherConfig &config)
{
    std::optional<bool> result;
    QEventLoop loop;
    config.startInitData(&loop, [&](bool loaded) {
        result = loaded;
        loop.quit();
    });
    // A quit() before exec() has no effect, so a callback that already ran must skip the loop.
    if (!result)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *result;
}
