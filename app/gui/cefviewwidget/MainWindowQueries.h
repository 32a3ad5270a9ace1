// What the web views ask of the main window, which sits above their library: the client installs
// the main window's answers at start (Installed<MainWindowQueries>). The base answers as a client
// without a main window does: false.
#pragma once

class MainWindowQueries
{
public:
    virtual ~MainWindowQueries() = default;
    // MainWindow::isWebVisible of the main window.
    virtual bool isWebVisible(int /*webType*/) { return false; }
    // MainWindow::canPlayBackgroundVideo of the main window.
    virtual bool canPlayBackgroundVideo(int /*gameId*/) { return false; }
};
