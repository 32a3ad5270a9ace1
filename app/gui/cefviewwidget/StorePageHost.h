// What the store page's methods ask of the client above the web views, besides the main window's
// queries (MainWindowQueries): whether the main window exists, the tool-app download, and the game
// the main window shows. The client installs its own at start (Installed<StorePageHost>); the base
// answers as a client without a main window.
#pragma once

class StorePageHost
{
public:
    virtual ~StorePageHost() = default;

    virtual bool hasMainWindow() const { return false; }
    // MainWindow::downloadToolApp; false without a main window.
    virtual bool downloadToolApp(int /*appId*/) { return false; }
    // The application's currentGameId.
    virtual void setCurrentGameId(int /*gameId*/) {}
};
