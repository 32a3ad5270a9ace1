// The client's process entry: application identity, one instance per user, the hand-over from a
// restarting instance, the start-up, the event loop and the teardown.
#pragma once

#include "WindowBus.h"

#include <QString>

class ApplicationSingleton;

// Everything `main` does, callable in-process; returns the process exit code: that of the event
// loop, 0 for a second instance, 1 when initialize() fails, ERROR_BAD_ENVIRONMENT (10) when the
// runtime folder cannot be used.
int clientMain(int argc, char **argv);

// Toolkit attributes and the application names; before the application object exists.
void setApplicationAttributes();

// The running client's window: the top-level window of the guard's holder, or (when the holder
// is unknown) of the first other client process of this user. 0 when there is none.
HWND findRunningInstanceWindow(const ApplicationSingleton &singleton);
// Posts 2025 to that window; false when there is none.
bool activateRunningInstance(const ApplicationSingleton &singleton);

// The restart hand-over of a secondary started with "restart": WM_QUIT to the running client,
// the wait for a same-named parent, then the first "--pid=" argument's process ended when it is
// a client process of this user. Returns the hand-over text for the log.
QString handOverFromRunningInstance(const ApplicationSingleton &singleton,
                                    const QStringList &arguments);
