// The windows the running title and the extractor report to. Editions 1 to 3 each have a hidden
// child window of the main window, class and title "k204ptr", "k204Oct" and "k204Two", served by
// the GUI thread; edition 0 reports to the main window itself, whose native event filter hands
// the texts to WindowMessageModel. A window handle is the bus handle, in decimal on command
// lines.
#pragma once

#include "WindowBus.h"

namespace K204MessageWindow {

// Creates the edition's window on the GUI thread (queued from other threads) once the main
// window exists; for edition 0 it refreshes the known main window. Any thread.
void requestCreate(int edition);
// GUI thread: creates the window of edition 1, 2 or 3 unless it exists or there is no main
// window yet.
void createMessageWindow(int edition);
// The window known at this moment; 0 before it was created. Any thread.
HWND handle(int edition);
// The main window as last seen by the GUI thread (refreshed at once when called there).
HWND mainWindow();

// The window procedures of editions 1, 2 and 3 (GUI thread).
LRESULT StaticWndProc(const MSG &msg);
LRESULT StaticWndOctProc(const MSG &msg);
LRESULT StaticWndTwoProc(const MSG &msg);

} // namespace K204MessageWindow
