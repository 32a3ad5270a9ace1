// What the K204 pipeline asks of the application above every model: the main window, which is
// the parent of the editions' message windows and edition 0's own receiving window, and the
// client's worker thread, where the pipeline managers live. The client installs its
// implementation at start with Installed<LauncherAppHost>::set; this base answers as a client
// without a main window and without a worker thread (a manager then stays on the thread that
// made it).
#pragma once

#include "WindowBus.h"

class QThread;

class LauncherAppHost
{
public:
    virtual ~LauncherAppHost() = default;
    // The main window's bus handle; 0 while there is none (start-up, shut-down). GUI thread.
    virtual HWND mainWindow() { return 0; }
    // The client's worker thread; null when there is none. Any thread.
    virtual QThread *workerThread() { return nullptr; }
};
