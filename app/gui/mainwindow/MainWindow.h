// The client's main window, a frameless window of the control library. This holds what the
// start-up and the native event filter use of it; the main window shell brings its content.
#pragma once

#include "KivBaseWindow.h"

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

private:
    QPointer<QWidget> m_logoPanel;
};
