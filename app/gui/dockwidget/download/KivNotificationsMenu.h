// The panel of the player's messages under the title bar: platform messages (the native list)
// and interactive messages (a page of the platform's web site) on two tabs. Opening it reports
// the cached messages as viewed, reloads the interactive page and shows the platform tab;
// leaving a tab clears its unread badge. It follows the notification model's requests to open
// a message, to close, and to step aside while an interactive page shows a dialog.
#pragma once

#include "KivDialog.h"

#include <QObject>

#include <memory>

class KivMessageInteractiveWidget;
class KivNotificationBarButton;
class KivNotificationsWidget;
class QButtonGroup;
class QPushButton;
class QStackedLayout;

class KivNotificationsMenuViewModel
    : public QObject,
      public std::enable_shared_from_this<KivNotificationsMenuViewModel>
{
    Q_OBJECT
public:
    // The group's local unread counter goes down by one; then the unread status is asked again
    // and sigUpdateNotification follows its reply. Nothing is marked read on the server: its
    // mark-read takes a message id, not a group.
    void markNotificationReadStatus(int type);
};

class KivNotificationsMenu : public KivDialog
{
    Q_OBJECT
public:
    explicit KivNotificationsMenu(QWidget *parent);
    ~KivNotificationsMenu() override;

    void showMenu();
    // 0 platform, 1 interactive.
    int currentTab() const { return m_currentTab; }

    KivNotificationBarButton *platformTab() const { return m_platformTab; }
    KivNotificationBarButton *interactiveTab() const { return m_interactiveTab; }
    QPushButton *menuCloseButton() const { return m_closeButton; }
    KivNotificationsWidget *platformPage() const { return m_platformPage; }
    KivMessageInteractiveWidget *interactivePage() const { return m_interactivePage; }
    QStackedLayout *pages() const { return m_pages; }

    // Hides the menu and clears the current tab's badge (the close button too).
    void hideMenu();

public slots:
    // Online: the message opens in the message centre and the menu stays; offline: the network
    // error is raised and the menu hides.
    void gotoMessageDetail(int gameId, const QString &url);
    void onCloseMessageMenuDialog();
    void onJumpToMessageCenter();

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    void connectModels();
    void selectTab(int tab);
    void markCurrentTabRead();

    std::shared_ptr<KivNotificationsMenuViewModel> m_viewModel;
    KivNotificationBarButton *m_platformTab = nullptr;
    KivNotificationBarButton *m_interactiveTab = nullptr;
    QButtonGroup *m_tabs = nullptr;
    QPushButton *m_closeButton = nullptr;
    QStackedLayout *m_pages = nullptr;
    KivNotificationsWidget *m_platformPage = nullptr;
    KivMessageInteractiveWidget *m_interactivePage = nullptr;
    int m_currentTab = 0;
    int m_webNetworkStatus = 0;
    bool m_hiddenByPage = false;
};
