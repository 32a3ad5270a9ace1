/*
 * Connects the friend list model to the session and puts a confirmation between a delete request
 * and its execution. The constructor makes the connections, skipping any model the provider does
 * not return. A delete request parks its user id and opens the dialog, whose acknowledgement sends
 * that id back to the friend list model as sigDelFriendReq.
 */
#include "KivFriendsSidebarViewModel.h"

#include "FloatConfirmTips.h"
#include "FriendListModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "UserSessionModel.h"

KivFriendsSidebarViewModel::KivFriendsSidebarViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
                &KivFriendsSidebarViewModel::onLogout);
        // The session emits only the two-argument form.
        connect(session.get(), qOverload<bool, bool>(&UserSessionModel::sigUserDidLogin), this,
                &KivFriendsSidebarViewModel::onLogin);
    }
    if (const auto friends = ModelProvider::getModel<FriendListModel>()) {
        connect(friends.get(), &FriendListModel::sigDelFriend, this,
                &KivFriendsSidebarViewModel::onDelFriend);
    }
}

void KivFriendsSidebarViewModel::onLogin()
{
    if (const auto friends = ModelProvider::getModel<FriendListModel>())
        friends->requestFriendRequestCount();
}

void KivFriendsSidebarViewModel::onLogout()
{
    if (const auto friends = ModelProvider::getModel<FriendListModel>())
        friends->clearUserData();
}

void KivFriendsSidebarViewModel::onDelFriend(QString userId)
{
    // deleteConfirmed takes no argument and reads the id from here, so it is stored before the
    // dialog opens.
    m_pendingDeleteUserId = userId;
    // The QPointer turns null when the dialog is destroyed, and the next request then builds and
    // connects a new one.
    if (!m_confirmDialog) {
        m_confirmDialog = new ConfirmB4DeleteFriendDialog(getMainWindow());
        connect(m_confirmDialog, &ConfirmB4DeleteFriendDialog::sigDelAck, this,
                &KivFriendsSidebarViewModel::deleteConfirmed);
    }
    m_confirmDialog->open();
}

void KivFriendsSidebarViewModel::deleteConfirmed()
{
    if (const auto friends = ModelProvider::getModel<FriendListModel>())
        emit friends->sigDelFriendReq(m_pendingDeleteUserId);
}
