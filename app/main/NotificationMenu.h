// The main window's notification menu in its least form, until the main window shell brings its
// own: the notification list in a pop-up under the window's top-right corner, opened when a page
// asks for the message centre, and the title bar's unread-status request after each sign-in,
// which fills the list and the push pop-up.
#pragma once

#include <QObject>

class KivNotificationsWidget;
class MainWindow;
class QWidget;

class NotificationMenu : public QObject
{
    Q_OBJECT
public:
    // A child of the main window; the list exists from here on, so it answers pushed game
    // switches even while the menu is closed.
    explicit NotificationMenu(MainWindow *main);

    void open();

private:
    MainWindow *m_main;
    QWidget *m_popup;
    KivNotificationsWidget *m_list;
};
