// The client's main window, a frameless window of the control library. This holds what the
// start-up and the native event filter use of it; the main window shell brings its content.
#pragma once

#include "KivBaseWindow.h"
#include "MyGamesTypes.h"
#include "WebviewWrapper.h"

#include <QPointer>

#include <functional>

class MainWindow : public KivBaseWindow
{
    Q_OBJECT

public:
    // Makes the window's logo panel, hidden, as a child of the window. The client installs it
    // at start (the panel belongs to a library above this one); without it there is none.
    using LogoPanelFactory = std::function<QWidget *(MainWindow *window)>;
    static void setLogoPanelFactory(LogoPanelFactory factory);

    explicit MainWindow(QWidget *parent = nullptr);

    // Shows the window maximised when it was, otherwise normal; activates it and fits it to its
    // screen.
    void restoreAndActivate();
    // Resizes the window to the stored default size.
    void resizeWindowByDefault();
    // Raises the window above the others once, without taking the focus.
    void flashTopmost();

    // The central page area as a global rectangle; the toast centres on it.
    QRect contentGeometry() const;
    // The area float panels cover while the window is normal, in window coordinates.
    QRect floatWidgetGeometry() const;
    // The first-sight overlay every float panel stays under; null while there is none.
    QWidget *logoPanel() const;
    // The logo panel exists and is not hidden.
    bool isLogoPanelShown() const;

    // The game scene (a game's page) is current.
    bool isGameScene() const { return m_scene == ui::SceneTypeGame; }

    // Web type 0: the store scene is current and the window is not minimised; 1: the game scene
    // is current, the window is not minimised and the game page shows a web game (stage 4).
    bool isWebVisible(int webType) const;
    // False for game 0; otherwise while the game scene is current, the window is not minimised
    // and no game runs.
    bool canPlayBackgroundVideo(int gameId) const;
    // Logs the request; false until the main window's view model downloads tool apps.
    bool downloadToolApp(int appId);

    // Makes `page` the window's central widget, filling the window's content area, stacked under
    // the logo panel and every float panel; the previous central page is deleted.
    void setCentralPage(QWidget *page);

    // The store page: the central page while the web-view runtime is up (a QCefContext exists
    // when the window is made), else null.
    WebviewWrapper *storePage() const { return m_storePage; }

protected:
    // Every window-state change reaches GlobalSignalModel::sigWindowState.
    void changeEvent(QEvent *event) override;

private:
    // The pages' requests for web windows and dialogs go to the installed opener.
    void connectWebWindowRequests();
    void createStorePage();

    QPointer<QWidget> m_logoPanel;
    // The central page while no other page replaced it (which deletes it).
    QPointer<WebviewWrapper> m_storePage;
    ui::SceneType m_scene = ui::SceneTypeStore;
    bool m_gameRunning = false;
};
