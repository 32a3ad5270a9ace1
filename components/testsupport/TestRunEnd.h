#pragma once

#include <QThreadPool>

#include <cstdio>
#include <cstdlib>

// The end of a test process. Tests start pool tasks that nobody waits for (usage events, reports
// to the local server), as the client does; the client waits for the pool before it ends, so the
// test mains do too, before the application object and the static objects those tasks use are
// destroyed. A task still running after the bound ends the process without static destructors.
inline int endTestRun(int result)
{
    if (!QThreadPool::globalInstance()->waitForDone(60000)) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
