// What the main window holds that lives in the libraries above this one: the client installs one
// MainWindowParts at start (Installed<MainWindowParts>); without it the window has its strips and
// an empty central cell.
#pragma once

#include <QWidget>

#include <memory>

class MainWindow;
class QSystemTrayIcon;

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

// The widget in the window's central cell: the store page or the game scene, with the tool bar.
class MainWindowCentral : public QWidget
{
public:
    using QWidget::QWidget;
    // The game scene (a game's page) is current, else the store.
    virtual bool isGameScene() const = 0;
    // Keyboard focus goes to the tool bar (a press on the window's frame).
    virtual void focusToolBar() = 0;
};

// Makes the main window's parts; the window calls each once, in its construction, in this order.
class MainWindowParts
{
public:
    virtual ~MainWindowParts() = default;
    // The view model, given the window as its delegate (which outlives it).
    virtual std::shared_ptr<MainWindowModel> makeViewModel(MainWindowViewModelDelegate &delegate)
        = 0;
    // The central scene window, child of `parent`.
    virtual MainWindowCentral *makeCentralWindow(QWidget *parent) = 0;
    // The friends sidebar, child of `parent` (the window's side panel).
    virtual QWidget *makeFriendsSidebar(QWidget *parent) = 0;
    // The logo panel, hidden, child of `window`; null when there is none.
    virtual QWidget *makeLogoPanel(MainWindow *window) = 0;
    // The tray icon, child of `window`; asked only while the system has a tray.
    virtual QSystemTrayIcon *makeTrayIcon(MainWindow *window) = 0;
    // The push pop-up, without parent and hidden; the window deletes it.
    virtual QWidget *makePushDialog() = 0;
};
