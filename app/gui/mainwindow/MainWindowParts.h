// What the main window holds that lives in the libraries above this one: the client installs one
// MainWindowParts at start; without it the window has its strips and an empty central cell.
#pragma once

#include <memory>

// What the main window's view model asks of the window, in the order the view model uses them.
class MainWindowViewModelDelegate
{
public:
    // Stores the window's size unless maximised or minimised; releases the tray icon and the push
    // pop-up.
    virtual void prepareForExit() = 0;
    // Slides the logo panel out (true) or folds it (false).
    virtual void animate(bool expand) = 0;
    // The shown flag follows the games strip's roll-up while the window is not maximised.
    virtual void setRolledUp(bool rolledUp) = 0;
    virtual void setShownFlag(bool shown) = 0;
    virtual void flipRollState(int gameId, bool rolled) = 0;

protected:
    ~MainWindowViewModelDelegate() = default;
};

// The main window's view model as the window uses it.
class MainWindowModel
{
public:
    virtual ~MainWindowModel() = default;
    // The view model's own set-up, the last step of the window's construction.
    virtual void init() = 0;
    // Starts the download of a tool app; false when it cannot start.
    virtual bool downloadToolApp(int toolAppId) = 0;
};
