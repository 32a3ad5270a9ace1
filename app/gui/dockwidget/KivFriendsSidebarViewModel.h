// The friends sidebar's decisions: the friend list model follows sign-in and sign-out, and a
// friend is deleted only once the player confirmed it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class ConfirmB4DeleteFriendDialog;

class KivFriendsSidebarViewModel : public QObject,
                                   public std::enable_shared_from_this<KivFriendsSidebarViewModel>
{
    Q_OBJECT

public:
    // The sidebar; the view model asks nothing of it.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivFriendsSidebarViewModel(Delegate *delegate);

public slots:
    void onLogin();
    void onLogout();
    // Opens the confirmation (made once, over the main window); a newer request replaces a
    // waiting one.
    void onDelFriend(QString userId);

private:
    void deleteConfirmed();

    Delegate *m_delegate;
    QPointer<ConfirmB4DeleteFriendDialog> m_confirmDialog;
    QString m_pendingDeleteUserId;
};
